// An ODBC target is written by the rules of the server behind the driver: a MariaDB
// server reads backslashes in string literals as escapes, so its values get them
// doubled, as a MySQL target's do; nothing is changed on the way, and no value can end
// its literal early.
#include "conversion_fixture.h"

#include "common/config/settings_store.h"

#include <gtest/gtest.h>

TEST(OdbcTarget, AMariaDbServerBehindTheDriverGetsItsValuesExactly)
{
    ConversaoDeTeste t(BaseReal::SQLite, BaseReal::OdbcMariaDB);
    EXIGIR_BASE(t.destino());
    EXPECT_EQ(t.destino().conexao().tipoLiterais(), QStringLiteral("MySQL"));
    const QStringList valores = {
        QStringLiteral("C:\\novo\\teste"),      // \n and \t would become a line break and a tab
        QStringLiteral("termina em \\"),        // would escape the closing quote
        QStringLiteral("a\\'); DELETE FROM TEXTOS; --"),
        QStringLiteral("\\\\dupla e 100\\%"),
        QStringLiteral("aspas 'simples' e \"duplas\""),
    };
    t.origem().executar({QStringLiteral("CREATE TABLE TEXTOS (ID INTEGER PRIMARY KEY, TEXTO VARCHAR(100))")});
    for (int i = 0; i < valores.size(); ++i) {
        QString literal = valores[i];
        literal.replace(QLatin1Char('\''), QStringLiteral("''"));   // SQLite reads backslashes as they are
        t.origem().executar({QStringLiteral("INSERT INTO TEXTOS VALUES (%1, '%2')").arg(i + 1).arg(literal)});
    }
    t.destino().executar({QStringLiteral("CREATE TABLE TEXTOS (ID INTEGER PRIMARY KEY, TEXTO VARCHAR(100))")});
    // MariaDB reads no square brackets around names: the data source is set up without them.
    GetConfiguracao(QStringLiteral("DEFAULT_COLCHET_ODBC_ORG"), t.kb().conexao(), t.ui());
    SetConfiguracao(QStringLiteral("DEFAULT_COLCHET_ODBC_ORG"), QStringLiteral("N"), t.kb().conexao(), t.ui());
    t.tabela(QStringLiteral("TEXTOS"), QStringLiteral("TEXTOS"), 1);

    const ResultadoExecucao r = t.executar({});
    ASSERT_TRUE(r.terminou);
    EXPECT_EQ(t.destino().valor(QStringLiteral("SELECT COUNT(*) FROM TEXTOS")).toInt(), valores.size()) << r.textoLog().toStdString();
    for (int i = 0; i < valores.size(); ++i) {
        SCOPED_TRACE(valores[i].toStdString());
        EXPECT_EQ(t.destino().valor(QStringLiteral("SELECT TEXTO FROM TEXTOS WHERE ID = %1").arg(i + 1)).toString(), valores[i]);
    }
}

TEST(OdbcTarget, EachDriverNamesTheServerWhoseRulesApply)
{
    const struct {
        BaseReal base;
        const char* tipo;
    } casos[] = {{BaseReal::ODBC, "SQLite"}, {BaseReal::OdbcMariaDB, "MySQL"}, {BaseReal::MariaDB, "MySQL"},
                 {BaseReal::SQLite, "SQLite"}, {BaseReal::PostgreSQL, "PostgreSQL"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(NomeBaseReal(c.base));
        BaseDeTeste base(c.base);
        EXIGIR_BASE(base);
        EXPECT_EQ(base.conexao().tipoLiterais(), QString::fromUtf8(c.tipo));
    }
}
