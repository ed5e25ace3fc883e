#pragma once
// The field types by which the system names a column's type: the members of the
// platform's dataset field-type enumeration, in its order and with its names, so that
// the type tables compare line by line with the rules. TFieldDef is what an opened
// query reports of one column (see field_type_mappers.h for how each driver fills it).
#include <QList>
#include <QString>
#include <optional>

enum class TFieldType {
    ftUnknown, ftString, ftSmallint, ftInteger, ftWord, ftBoolean, ftFloat, ftCurrency, ftBCD, ftDate, ftTime,
    ftDateTime, ftBytes, ftVarBytes, ftAutoInc, ftBlob, ftMemo, ftGraphic, ftFmtMemo, ftParadoxOle, ftDBaseOle,
    ftTypedBinary, ftCursor, ftFixedChar, ftWideString, ftLargeint, ftADT, ftArray, ftReference, ftDataSet,
    ftOraBlob, ftOraClob, ftVariant, ftInterface, ftIDispatch, ftGuid, ftTimeStamp, ftFMTBcd, ftFixedWideChar,
    ftWideMemo, ftOraTimeStamp, ftOraInterval, ftLongWord, ftShortint, ftByte, ftExtended, ftConnection, ftParams,
    ftStream, ftTimeStampOffset, ftObject, ftSingle
};

// "ftString", "ftVariant", ... as the messages name them.
QString NomeFieldType(TFieldType tipo);
std::optional<TFieldType> FieldTypeDoNome(const QString& nome);
// Every member, in order (for tests and type tables).
QList<TFieldType> TodosFieldTypes();

// Families of field types, as the value rules name them.
bool EhTipoInteiro(TFieldType tipo);      // small, integer, word, auto-increment, large and the byte-sized ones
bool EhTipoNumeroReal(TFieldType tipo);   // float, currency, BCD, FMT BCD, extended, single
bool EhTipoDataHora(TFieldType tipo);     // date, time, date-time, timestamp (and Oracle's)
bool EhTipoTextoLongo(TFieldType tipo);   // memo, formatted memo, wide memo, Oracle CLOB
bool EhTipoBinarioLongo(TFieldType tipo); // blob, graphic, typed binary, Oracle BLOB
// The field types that hold text (strings and memos), and those that hold bytes.
bool EhTipoTexto(TFieldType tipo);
bool EhTipoBinario(TFieldType tipo);

// One column of an opened query.
struct TFieldDef {
    QString FieldName;
    TFieldType DataType = TFieldType::ftUnknown;
    int Size = 0;        // characters of a string; decimals of a BCD/FMTBcd; 0 otherwise
    int Precision = 0;   // total digits of a BCD/FMTBcd; 0 otherwise
    bool Required = false;
    int FractionalSeconds = -1;   // decimals of a second a time column keeps (catalogue); -1 unknown
    QString CharacterSet;         // a text column's character set (catalogue, Firebird); empty unknown
};

using TFields = QList<TFieldDef>;
