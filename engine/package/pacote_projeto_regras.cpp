/*
 * Holds the package rules as two constant arrays, looked up by name with the name trimmed and
 * letter case ignored. A table not listed in the conditions gets "VESK_CONVERSAO_ID = ?". The
 * entry and generator names are the trimmed table name with fixed text around it.
 */
#include "engine/package/pacote_projeto_regras.h"

#include <array>

namespace {

struct CondicaoTabela {
    const char* tabela;
    const char* condicao;
};

// Tables whose rows hang from another row of the project rather than from the project
// itself; every other table names the project in VESK_CONVERSAO_ID. Variables: the
// project's and every public one.
constexpr std::array<CondicaoTabela, 5> kCondicoes{{
    {"VESK_CONVERSAO_CAMPOS",
     "VESK_CONVERSAO_TABELAS_ID IN (SELECT T.VESK_CONVERSAO_TABELAS_ID FROM VESK_CONVERSAO_TABELAS T "
     "WHERE T.VESK_CONVERSAO_ID = ?)"},
    {"VESK_CONVERSAO_GATILHOS",
     "VESK_CONVERSAO_TABELAS_ID IN (SELECT T.VESK_CONVERSAO_TABELAS_ID FROM VESK_CONVERSAO_TABELAS T "
     "WHERE T.VESK_CONVERSAO_ID = ?)"},
    {"VESK_CREATE_TABLE_CAMPOS",
     "VESK_CREATE_TABLE_SQL_ID IN (SELECT S.VESK_CREATE_TABLE_SQL_ID FROM VESK_CREATE_TABLE_SQL S "
     "WHERE S.VESK_CONVERSAO_ID = ?)"},
    {"VESK_VARIAVEIS_FORM",
     "VESK_VARIAVEIS_ID IN (SELECT V.VESK_VARIAVEIS_ID FROM VESK_VARIAVEIS V WHERE V.VESK_CONVERSAO_ID = ?)"},
    {"VESK_VARIAVEIS", "VESK_CONVERSAO_ID = ? OR VESK_CONVERSAO_ID IS NULL"},
}};

struct Referencia {
    const char* coluna;
    const char* tabela;
};

constexpr std::array<Referencia, 4> kReferencias{{
    {"VESK_CONVERSAO_ID", "VESK_CONVERSAO"},
    {"VESK_CONVERSAO_TABELAS_ID", "VESK_CONVERSAO_TABELAS"},
    {"VESK_CREATE_TABLE_SQL_ID", "VESK_CREATE_TABLE_SQL"},
    {"VESK_VARIAVEIS_ID", "VESK_VARIAVEIS"},
}};

// Only a is trimmed; b is always one of the constant names.
bool mesmoNome(const QString& a, const char* b) { return a.trimmed().compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

}  // namespace

QString CondicaoLinhasDoProjeto(const QString& tabela)
{
    for (const CondicaoTabela& c : kCondicoes)
        if (mesmoNome(tabela, c.tabela))
            return QLatin1String(c.condicao);
    return QStringLiteral("VESK_CONVERSAO_ID = ?");
}

QString TabelaReferida(const QString& tabela, const QString& coluna)
{
    for (const Referencia& r : kReferencias)
        if (mesmoNome(coluna, r.coluna) && !mesmoNome(tabela, r.tabela))
            return QLatin1String(r.tabela);
    return {};
}

QString NomeEntradaPacote(const QString& tabela) { return tabela.trimmed() + QStringLiteral(".xml"); }

// Letter case is kept as given: " VESK_VARIAVEIS " gives GEN_VESK_VARIAVEIS_ID.
QString GeradorDaTabela(const QString& tabela) { return QStringLiteral("GEN_") + tabela.trimmed() + QStringLiteral("_ID"); }
