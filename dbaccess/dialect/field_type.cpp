/*
 * Names each field-type member through one table indexed by the member's numeric value, and groups
 * members into families by switches. The table must keep the enumeration's order; the
 * static_assert checks only that the counts agree.
 */
#include "dbaccess/dialect/field_type.h"

#include <array>

namespace {

// kNomes[i] is the name of the member whose value is i.
constexpr std::array<const char*, 52> kNomes = {
    "ftUnknown", "ftString", "ftSmallint", "ftInteger", "ftWord", "ftBoolean", "ftFloat", "ftCurrency", "ftBCD",
    "ftDate", "ftTime", "ftDateTime", "ftBytes", "ftVarBytes", "ftAutoInc", "ftBlob", "ftMemo", "ftGraphic",
    "ftFmtMemo", "ftParadoxOle", "ftDBaseOle", "ftTypedBinary", "ftCursor", "ftFixedChar", "ftWideString",
    "ftLargeint", "ftADT", "ftArray", "ftReference", "ftDataSet", "ftOraBlob", "ftOraClob", "ftVariant",
    "ftInterface", "ftIDispatch", "ftGuid", "ftTimeStamp", "ftFMTBcd", "ftFixedWideChar", "ftWideMemo",
    "ftOraTimeStamp", "ftOraInterval", "ftLongWord", "ftShortint", "ftByte", "ftExtended", "ftConnection",
    "ftParams", "ftStream", "ftTimeStampOffset", "ftObject", "ftSingle"};

// ftSingle is the last member, so its value plus one is the member count, 52.
static_assert(kNomes.size() == static_cast<size_t>(TFieldType::ftSingle) + 1, "one name per member");

}  // namespace

QString NomeFieldType(TFieldType tipo)
{
    const auto i = static_cast<size_t>(tipo);
    // A value outside 0..51, reachable only through a cast, gives an empty string.
    return i < kNomes.size() ? QString::fromLatin1(kNomes[i]) : QString();
}

std::optional<TFieldType> FieldTypeDoNome(const QString& nome)
{
    // Exact, case-sensitive match over the table, so "ftstring" gives nullopt.
    for (size_t i = 0; i < kNomes.size(); ++i)
        if (nome == QLatin1String(kNomes[i]))
            return static_cast<TFieldType>(i);
    return std::nullopt;
}

QList<TFieldType> TodosFieldTypes()
{
    QList<TFieldType> todos;
    // Relies on the members' values running from 0 without gaps.
    for (size_t i = 0; i < kNomes.size(); ++i)
        todos << static_cast<TFieldType>(i);
    return todos;
}

// Also counts the memos and ftOraClob, so every type for which EhTipoTextoLongo holds is text here
// too.
bool EhTipoTexto(TFieldType tipo)
{
    switch (tipo) {
    case TFieldType::ftString:
    case TFieldType::ftWideString:
    case TFieldType::ftFixedChar:
    case TFieldType::ftFixedWideChar:
    case TFieldType::ftMemo:
    case TFieldType::ftWideMemo:
    case TFieldType::ftFmtMemo:
    case TFieldType::ftOraClob: return true;
    default: return false;
    }
}

// EhTipoBinarioLongo is this set without ftBytes and ftVarBytes.
bool EhTipoBinario(TFieldType tipo)
{
    switch (tipo) {
    case TFieldType::ftBytes:
    case TFieldType::ftVarBytes:
    case TFieldType::ftBlob:
    case TFieldType::ftGraphic:
    case TFieldType::ftTypedBinary:
    case TFieldType::ftOraBlob: return true;
    default: return false;
    }
}

// ftBoolean is not in this family.
bool EhTipoInteiro(TFieldType tipo)
{
    using enum TFieldType;
    switch (tipo) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftLargeint:
    case ftLongWord:
    case ftShortint:
    case ftByte: return true;
    default: return false;
    }
}

// Currency and both BCD kinds count as real numbers here.
bool EhTipoNumeroReal(TFieldType tipo)
{
    using enum TFieldType;
    switch (tipo) {
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd:
    case ftExtended:
    case ftSingle: return true;
    default: return false;
    }
}

bool EhTipoDataHora(TFieldType tipo)
{
    using enum TFieldType;
    // ftTimeStampOffset and ftOraInterval are outside this family.
    return tipo == ftDate || tipo == ftTime || tipo == ftDateTime || tipo == ftTimeStamp || tipo == ftOraTimeStamp;
}

bool EhTipoTextoLongo(TFieldType tipo)
{
    using enum TFieldType;
    return tipo == ftMemo || tipo == ftFmtMemo || tipo == ftWideMemo || tipo == ftOraClob;
}

bool EhTipoBinarioLongo(TFieldType tipo)
{
    using enum TFieldType;
    return tipo == ftBlob || tipo == ftGraphic || tipo == ftTypedBinary || tipo == ftOraBlob;
}
