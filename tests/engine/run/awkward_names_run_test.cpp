// A run into tables and columns whose names are awkward on the target (a reserved word,
// a quote, a blank, " (", a twin that differs only in letter case): the field mapping is
// made from the real catalogues, the target is cleared and written under exactly the
// linked name, and every value and column name arrives as it is.
#include "conversion_fixture.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {

class NomesDificeisNaExecucao : public ::testing::TestWithParam<BaseReal> {};

QString nomeNaBase(BaseReal base, const QString& nome)
{
    if (base == BaseReal::MariaDB)
        return QLatin1Char('`') + QString(nome).replace(QLatin1Char('`'), QStringLiteral("``")) + QLatin1Char('`');
    return QLatin1Char('"') + QString(nome).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QStringList linhas(BaseDeTeste& b, const QString& sql)
{
    QSqlQuery q(b.conexao().database());
    if (!q.exec(sql))
        return {QStringLiteral("ERRO: ") + q.lastError().text()};
    QStringList r;
    while (q.next()) {
        QStringList valores;
        for (int i = 0; i < q.record().count(); ++i)
            valores << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
        r << valores.join(QLatin1Char('|'));
    }
    return r;
}

TEST_P(NomesDificeisNaExecucao, ValuesAndNamesArriveExactlyInTheLinkedTable)
{
    const BaseReal base = GetParam();
    ConversaoDeTeste t(BaseReal::SQLite, base);
    EXIGIR_BASE(t.destino());
    t.origem().executar({QStringLiteral("CREATE TABLE \"order\" (id INTEGER PRIMARY KEY, \"x\"\"y\" VARCHAR(20), "
                                        "\"Nome Cliente\" VARCHAR(30), \"a (b)\" VARCHAR(10))"),
                         QStringLiteral("INSERT INTO \"order\" VALUES (1, 'a\"b', 'Ana', 'p'), (2, 'x;y', 'João D''Ávila', NULL)")});
    auto n = [base](const char* nome) { return nomeNaBase(base, QString::fromUtf8(nome)); };
    const QString colunas = QStringLiteral("(id INTEGER, %1 VARCHAR(20), %2 VARCHAR(30), %3 VARCHAR(10))")
                                .arg(n("x\"y"), n("Nome Cliente"), n("a (b)"));
    t.destino().executar({QStringLiteral("CREATE TABLE %1 %2").arg(n("order"), colunas),
                          QStringLiteral("INSERT INTO %1 (id) VALUES (99)").arg(n("order"))});
    // A twin in upper case where the target tells the two apart: never touched.
    const bool gemeo = base != BaseReal::SQLite;
    if (gemeo)
        t.destino().executar({QStringLiteral("CREATE TABLE %1 %2").arg(n("ORDER"), colunas),
                              QStringLiteral("INSERT INTO %1 (id) VALUES (7)").arg(n("ORDER"))});

    // The target table as the target's list names it.
    const QString listado = base == BaseReal::Firebird     ? QStringLiteral("\"order\"")
                          : base == BaseReal::PostgreSQL ? QStringLiteral("public.order")
                                                         : QStringLiteral("order");
    t.tabela(listado, QStringLiteral("SELECT * FROM \"order\""), 1);
    const ResultadoExecucao r = t.executar({});
    ASSERT_TRUE(r.terminou);
    const QString selecao = QStringLiteral("SELECT id, %1, %2, %3 FROM %4 ORDER BY id")
                                .arg(n("x\"y"), n("Nome Cliente"), n("a (b)"), n("order"));
    EXPECT_EQ(linhas(t.destino(), selecao),
              (QStringList{QStringLiteral("1|a\"b|Ana|p"), QStringLiteral("2|x;y|João D'Ávila|<null>")}))
        << r.textoLog().toStdString();
    if (gemeo)
        EXPECT_EQ(linhas(t.destino(), QStringLiteral("SELECT id FROM %1").arg(n("ORDER"))), QStringList{QStringLiteral("7")});
}

INSTANTIATE_TEST_SUITE_P(Destinos, NomesDificeisNaExecucao,
                         ::testing::Values(BaseReal::SQLite, BaseReal::Firebird, BaseReal::PostgreSQL, BaseReal::MariaDB),
                         [](const ::testing::TestParamInfo<BaseReal>& i) { return NomeBaseReal(i.param); });

}  // namespace
