#include "engine/script/editor_lists.h"

#include "engine/script/script_functions.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

const char* const kAutoCompletar[] = {
    "and", "array", "begin", "case", "const", "div", "do", "downto", "else", "end", "file", "for", "function",
    "goto", "if", "in", "label", "mod", "nil", "not", "of", "or", "packed", "procedure", "program", "record",
    "repeat", "set", "then", "to", "type", "until", "var", "while", "with", "Integer", "Cardinal", "Shortint",
    "Smallint", "Longint", "Int64", "Byte", "Word", "Longword", "Character", "Real", "Currency", "Boolean",
    "Enumerated", "String", "Absolute", "Self", "dispose", "exit", "false", "new", "true", "as", "class", "except",
    "exports", "finalization", "finally", "initialization", "inline", "is", "library", "on", "out", "packed",
    "property", "raise", "try", "break", "Result", "Inc", "IntToStr", "StrToInt", "FloatToStr", "StrToFloat",
    "VarToStr", "fStrZeroStr", "Copy", "fGetValueField", "fOnlyNumber", "fOnlyCharacter", "_AValue",
    "fFormatDateTime", "TDateTime", "DayOfWeek", "Date", "Time", "Now", "DateToStr", "StrToDate", "fReplaceWords",
    "rfReplaceAll", "rfIgnoreCase", "fRaiseException", "fStringReplace", "fiif", "Trim", "Length", "Forward",
    "fRPad", "fLPad", "Skip", "fGetCompareValue", "GetIdCurrentConnection", "QuotedStr",
};

const char* const kHintsPadrao[] = {
    "IntToStr(Value: Integer): String;",
    "StrToInt(const S: String): Integer;",
    "FloatToStr(Value: Extended): String;",
    "StrToFloat(const S: String): Extended;",
    "VarToStr(const V: Variant): String;",
    "Copy(const S: ShortString; Index, Count: Integer): ShortString;",
    "VarToStr(const V: Variant): String;",
    "DayOfWeek(const DateTime: TDateTime): Word;",
    "DateToStr(D: TDateTime): String;",
    "StrToDate(const s: String): TDateTime;",
    "Trim(const S: string): string;",
    "AnsiPos(const Substr, S: string): Integer;",
    "QuotedStr(const S: string): string;",
};

QStringList ColunaDasFuncoes(DbConnection* conexao, int convId, const char* coluna)
{
    QStringList lista;
    if (!conexao)
        return lista;
    const QString c = QString::fromLatin1(coluna);
    QSqlQuery q(conexao->database());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT F.%1 FROM VESK_FUNCOES F WHERE F.VESK_CONVERSAO_ID = :VESK_CONVERSAO_ID "
                             "UNION ALL SELECT F.%1 FROM VESK_FUNCOES F WHERE F.VESK_CONVERSAO_ID IS NULL ORDER BY 1")
                  .arg(c));
    q.bindValue(QStringLiteral(":VESK_CONVERSAO_ID"), convId);
    if (!q.exec())
        throw DbConnectionError(q.lastError().text().toStdString());
    while (q.next())
        lista << q.value(0).toString();
    return lista;
}

}   // namespace

QStringList ListaAutoCompletarCode(const QStringList* extra, DbConnection* conexaoVesk, int convId)
{
    QStringList lista;
    for (const char* p : kAutoCompletar)
        lista << QString::fromLatin1(p);
    if (extra)
        lista << *extra;
    lista << ColunaDasFuncoes(conexaoVesk, convId, "VESK_FUNCOES_NAME");
    return lista;
}

QStringList ListaHintsCode(DbConnection* conexaoVesk, int convId)
{
    QStringList lista;
    for (const char* p : kHintsPadrao)
        lista << QString::fromLatin1(p);
    const QStringList declaracoes = script::DeclaracoesFuncoesScript();
    for (qsizetype k = 0; k < 12; ++k) {
        QString d = declaracoes[k];
        if (d.startsWith(QLatin1String("function ")))
            d = d.mid(9);
        else if (d.startsWith(QLatin1String("procedure ")))
            d = d.mid(10);
        lista << d;
    }
    lista << QStringLiteral("GetIdCurrentConnection: Integer;");
    lista << ColunaDasFuncoes(conexaoVesk, convId, "VESK_FUNCOES_HEADER");
    return lista;
}
