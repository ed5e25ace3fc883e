#include "engine/script/editor_lists.h"

#include "engine/script/script_functions.h"
#include "engine/script/symbols.h"

#include <algorithm>

#include <QSqlError>
#include <QSqlQuery>

namespace {

// The reserved words a field code or a user function is written with (each one the
// lexer reserves and the parser takes).
const char* const kPalavrasReservadas[] = {
    "and",  "array", "begin", "case", "const",  "div",  "do",  "downto", "else",   "end",  "except",
    "finally", "for", "function", "if", "in",   "is",   "mod", "nil",    "not",    "of",   "or",
    "procedure", "raise", "record", "repeat", "set", "shl", "shr", "then", "to",   "try",  "type",
    "until", "var", "while", "xor",
};

// The names every fMain sees beyond the SYSTEM unit: its result, its parameter and the
// function the user-function prefix ends with, and the Skip flag of every program.
const char* const kNomesDoCodigo[] = {"Result", "_AValue", "Skip", "GetIdCurrentConnection"};

// Signatures of the built-ins the compiler resolves by their arguments (they have no
// declaration of their own); only those the compiler knows are offered.
const char* const kDicasIntrinsecas[] = {
    "Copy(const S: String; Index, Count: Integer): String;",
    "Length(const S: String): Integer;",
    "Inc(var X: Integer; N: Integer);",
    "Dec(var X: Integer; N: Integer);",
};

// A declaration without its leading "function " or "procedure ".
QString SemPalavraInicial(QString d)
{
    if (d.startsWith(QLatin1String("function "), Qt::CaseInsensitive))
        return d.mid(9);
    if (d.startsWith(QLatin1String("procedure "), Qt::CaseInsensitive))
        return d.mid(10);
    return d;
}

// The names of the SYSTEM unit, sorted without regard to case.
QStringList NomesDoSistema()
{
    QStringList nomes = script::Sistema().escopo.nomes();
    std::sort(nomes.begin(), nomes.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return nomes;
}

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

QStringList PalavrasReservadasCode()
{
    QStringList lista;
    for (const char* p : kPalavrasReservadas)
        lista << QString::fromLatin1(p);
    return lista;
}

QStringList NomesConhecidosCode()
{
    QStringList lista = NomesDoSistema();
    for (const char* p : kNomesDoCodigo)
        lista << QString::fromLatin1(p);
    return lista;
}

QStringList ListaAutoCompletarCode(const QStringList* extra, DbConnection* conexaoVesk, int convId)
{
    QStringList lista = PalavrasReservadasCode() + NomesConhecidosCode();
    if (extra)
        lista << *extra;
    lista << ColunaDasFuncoes(conexaoVesk, convId, "VESK_FUNCOES_NAME");
    return lista;
}

QStringList ListaHintsCode(DbConnection* conexaoVesk, int convId)
{
    QStringList lista;
    const script::Escopo& sistema = script::Sistema().escopo;
    for (const char* p : kDicasIntrinsecas) {
        const QString dica = QString::fromLatin1(p);
        if (sistema.buscar(dica.left(dica.indexOf(QLatin1Char('('))).toUpper()))
            lista << dica;
    }
    // The program's own functions first, in the order the editors list them, then every
    // other registered routine.
    for (const QString& d : script::DeclaracoesFuncoesScript())
        lista << SemPalavraInicial(d);
    for (const auto& r : script::Sistema().rotinas) {
        const QString d = SemPalavraInicial(r->declaracao);
        if (!lista.contains(d))
            lista << d;
    }
    lista << QStringLiteral("GetIdCurrentConnection: Integer;");
    lista << ColunaDasFuncoes(conexaoVesk, convId, "VESK_FUNCOES_HEADER");
    return lista;
}
