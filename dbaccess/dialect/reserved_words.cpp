/*
 * Builds each kind's reserved-word list as a fresh QStringList from fixed arrays, and kUsos
 * chooses which list serves a kind for each use. PalavrasReservadas copies a list into a set and
 * uses it to wrap reserved column names in double quotes, comparing upper-cased.
 */
#include "dbaccess/dialect/reserved_words.h"

#include "dbaccess/dialect/reserved_words_lists.h"

#include <array>

namespace {

// Each call builds a new list in array order; every entry is read as Latin-1.
template <std::size_t N>
QStringList paraLista(const std::array<const char*, N>& entradas)
{
    QStringList lista;
    lista.reserve(static_cast<qsizetype>(N));
    for (const char* entrada : entradas)
        lista << QString::fromLatin1(entrada);
    return lista;
}

enum class Lista { Nenhuma, SQLite, Firebird, SQLServer, MySQL, Access, PostgreSQL, Oracle };

// Which list serves which kind, per use. Kinds not in this table have none.
struct UsoDoTipo {
    const char* tipo;
    Lista editor;
    Lista gravacao;
    Lista createTable;
};
// The declared count must match the number of rows. Kind names are compared exactly and
// case-sensitively, so only "SyBase90" is listed among the Sybase names, and every unlisted name
// gets no list.
constexpr std::array<UsoDoTipo, 13> kUsos{{
    {"Firebird", Lista::Firebird, Lista::Firebird, Lista::Firebird},
    {"Interbase", Lista::Firebird, Lista::Nenhuma, Lista::Nenhuma},
    {"SQLServer", Lista::SQLServer, Lista::SQLServer, Lista::SQLServer},
    {"MySQL", Lista::MySQL, Lista::Nenhuma, Lista::Nenhuma},
    {"PostgreSQL", Lista::PostgreSQL, Lista::Nenhuma, Lista::Nenhuma},
    {"Oracle", Lista::Oracle, Lista::Nenhuma, Lista::Nenhuma},
    {"SQLite", Lista::SQLite, Lista::Nenhuma, Lista::Nenhuma},
    {"CSV", Lista::Access, Lista::Nenhuma, Lista::Nenhuma},
    {"Excel", Lista::Access, Lista::Nenhuma, Lista::Nenhuma},
    {"Access", Lista::Access, Lista::Nenhuma, Lista::Nenhuma},
    {"ODBC", Lista::Access, Lista::Access, Lista::Nenhuma},
    {"SyBase90", Lista::Nenhuma, Lista::Nenhuma, Lista::Nenhuma},
    {"Paradox", Lista::Nenhuma, Lista::Nenhuma, Lista::Nenhuma},
}};

// Lista::Nenhuma, and any other value not handled, gives an empty list.
QStringList listaDe(Lista lista)
{
    switch (lista) {
    case Lista::SQLite: return GetPalavrasReservadasSQLite();
    case Lista::Firebird: return GetPalavrasReservadasFirebird();
    case Lista::SQLServer: return GetPalavrasReservadasSQLServer();
    case Lista::MySQL: return GetPalavrasReservadasMySQL();
    case Lista::Access: return GetPalavrasReservadasAccess();
    case Lista::PostgreSQL: return GetPalavrasReservadasPostgreSQL();
    case Lista::Oracle: return GetPalavrasReservadasOracle();
    case Lista::Nenhuma: break;
    }
    return {};
}

}  // namespace

QStringList GetPalavrasReservadasSQLite() { return paraLista(palavras_reservadas::kSQLite); }
QStringList GetPalavrasReservadasFirebird() { return paraLista(palavras_reservadas::kFirebird); }
QStringList GetPalavrasReservadasSQLServer() { return paraLista(palavras_reservadas::kSQLServer); }
QStringList GetPalavrasReservadasMySQL() { return paraLista(palavras_reservadas::kMySQL); }
QStringList GetPalavrasReservadasAccess() { return paraLista(palavras_reservadas::kAccess); }
QStringList GetPalavrasReservadasPostgreSQL() { return paraLista(palavras_reservadas::kPostgreSQL); }
QStringList GetPalavrasReservadasOracle() { return paraLista(palavras_reservadas::kOracle); }

// The first row whose name matches decides. For example, "MySQL" with GravacaoRegistro gives an
// empty list, so its write statements quote nothing.
QStringList PalavrasReservadasDoTipo(const QString& tipo, UsoPalavrasReservadas uso)
{
    for (const UsoDoTipo& u : kUsos) {
        if (tipo != QLatin1String(u.tipo))
            continue;
        switch (uso) {
        case UsoPalavrasReservadas::EditorSQL: return listaDe(u.editor);
        case UsoPalavrasReservadas::GravacaoRegistro: return listaDe(u.gravacao);
        case UsoPalavrasReservadas::CreateTable: return listaDe(u.createTable);
        }
    }
    return {};
}

// The set drops duplicate entries. Entries are stored as given, not upper-cased, so only an
// upper-case entry can ever match a lookup.
PalavrasReservadas::PalavrasReservadas(const QStringList& lista)
{
    entradas_.reserve(lista.size());
    for (const QString& entrada : lista)
        entradas_.insert(entrada);
}

PalavrasReservadas PalavrasReservadas::DoTipo(const QString& tipo, UsoPalavrasReservadas uso)
{
    return PalavrasReservadas(PalavrasReservadasDoTipo(tipo, uso));
}

bool PalavrasReservadas::contem(const QString& nome) const
{
    // For example, "select" is looked up as "SELECT". An empty set answers false at once.
    return !entradas_.isEmpty() && entradas_.contains(nome.toUpper());
}

// The quoted result keeps the name's own case: "user" gives "\"user\"".
QString PalavrasReservadas::citar(const QString& nome) const
{
    // No entry holds a double quote, so a quoted reserved word needs no escaping inside.
    return contem(nome) ? QLatin1Char('"') + nome + QLatin1Char('"') : nome;
}
