// Tables created in another real kind by the DDL routines hold every value of their source:
// a PostgreSQL numeric without precision keeps its fractions, an SQLite INTEGER its 64
// bits. The rows are converted by the conversion run; each value arrives equal, or its
// record is refused naming field and value, never written rounded.
#include "tests/engine/run/conversion_fixture.h"

#include "common/config/settings_store.h"
#include "dbaccess/catalog/catalog_tables.h"
#include "dbaccess/ddl/create_table.h"
#include "dbaccess/dialect/qualified_names.h"
#include "dbaccess/dialect/target_identifiers.h"
#include "engine/record/value_literals.h"
#include "tests/support/qt_printers.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <gtest/gtest.h>

namespace {


QString nomeSimples(const QString& listado) { return NomeSemAspas(ParteAposPonto(listado)).toUpper(); }

// The table as a side lists it, found by its bare upper-case name.
QString listada(BaseDeTeste& base, const QString& tabela, const LeitorConfiguracao& config)
{
    DbConnection& c = base.conexao();
    const bool zeos = c.layer() == Layer::Zeos;
    for (const QString& n : ListaTabelas(base.tipoBase(), zeos ? nullptr : &c, zeos ? &c : nullptr, config))
        if (nomeSimples(n) == tabela.toUpper())
            return n;
    return {};
}

// Creates the target table from the source table as the table-linking step does, and
// gives both names as their sides list them.
void criarNoDestino(ConversaoDeTeste& t, const QString& tabela, QString& nomeOrigem, QString& nomeDestino)
{
    RecordingUiHooks ui;
    const LeitorConfiguracao config = LeitorConfiguracaoBase(t.kb().conexao(), ui);
    nomeOrigem = listada(t.origem(), tabela, config);
    ASSERT_FALSE(nomeOrigem.isEmpty());
    AmbienteCreateTable ambiente(ui);
    ambiente.configuracao = config;
    ambiente.conversaoAtualId = t.projeto();
    ambiente.tipoBaseOrigem = t.origem().tipoBase();
    ambiente.driverVersaoOrigem = QStringLiteral("5");
    DbConnection& origem = t.origem().conexao();
    const bool zeos = origem.layer() == Layer::Zeos;
    QString create;
    MontarCreateTable(t.origem().tipoBase(), t.destino().tipoBase(), nomeOrigem, nomeOrigem, t.kb().conexao(),
                      zeos ? nullptr : &origem, CreateTableConfigurada, nullptr, zeos ? &origem : nullptr, QString(),
                      QString(), create, ambiente);
    ASSERT_TRUE(create.startsWith(QLatin1String("CREATE TABLE "))) << create.toStdString();
    ASSERT_NO_THROW(t.destino().executar({create.chopped(1)})) << create.toStdString();
    EXPECT_TRUE(ui.erros.isEmpty()) << ui.erros.join(QLatin1Char('\n')).toStdString();
    nomeDestino = listada(t.destino(), tabela, config);
    ASSERT_FALSE(nomeDestino.isEmpty()) << create.toStdString();
}

// ID -> the value column as decimal text, NULL as "NULL".
QMap<int, QString> valores(BaseDeTeste& base, const QString& tabela)
{
    QSqlQuery q(base.conexao().database());
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT ID, V FROM %1 ORDER BY ID").arg(tabela))) << q.lastError().text().toStdString();
    QMap<int, QString> lidos;
    while (q.next())
        lidos.insert(q.value(0).toInt(), q.value(1).isNull() ? QStringLiteral("NULL") : DecimalCanonico(q.value(1).toString()));
    return lidos;
}

bool recusado(const ResultadoExecucao& r, const QString& valor)
{
    return std::any_of(r.log.begin(), r.log.end(), [&](const QString& l) {
        return l.contains(QStringLiteral("Registro recusado")) && l.contains(valor)
            && l.contains(QStringLiteral(" V "), Qt::CaseInsensitive);
    });
}

// Converts every row of the created table and checks it row by row: the refused ones are
// named in the log with their value and missing from the target; the others equal.
void converterEConferir(ConversaoDeTeste& t, const QString& nomeOrigem, const QString& nomeDestino,
                        const QMap<int, QString>& textos, const QList<int>& recusados)
{
    t.tabela(nomeDestino, nomeOrigem, 1);
    OpcoesExecucao opcoes;
    opcoes.abortar = false;
    opcoes.maxErros = 100;
    const ResultadoExecucao r = t.executar(opcoes);
    ASSERT_TRUE(r.terminou);

    const QMap<int, QString> origem = valores(t.origem(), nomeOrigem);
    const QMap<int, QString> destino = valores(t.destino(), nomeDestino);
    ASSERT_EQ(origem.size(), textos.size());
    for (auto i = textos.constBegin(); i != textos.constEnd(); ++i) {
        SCOPED_TRACE(i.value().toStdString());
        EXPECT_EQ(origem.value(i.key()), i.value() == QLatin1String("NULL") ? i.value() : DecimalCanonico(i.value()));
        if (recusados.contains(i.key())) {
            EXPECT_FALSE(destino.contains(i.key())) << destino.value(i.key()).toStdString();
            EXPECT_TRUE(recusado(r, i.value())) << r.textoLog().toStdString();
        } else {
            EXPECT_EQ(destino.value(i.key(), QStringLiteral("(missing)")), origem.value(i.key())) << r.textoLog().toStdString();
        }
    }
}

QStringList insercoes(const QString& tabela, const QMap<int, QString>& textos)
{
    QStringList comandos;
    for (auto i = textos.constBegin(); i != textos.constEnd(); ++i)
        comandos << QStringLiteral("INSERT INTO %1 (ID, V) VALUES (%2, %3)").arg(tabela).arg(i.key()).arg(i.value());
    return comandos;
}

// ---- a PostgreSQL numeric without precision ----

struct NumericoSemPrecisao {
    BaseReal destino;
    QList<int> recusados;   // the ids whose values the created column cannot hold
};

void PrintTo(const NumericoSemPrecisao& c, std::ostream* os) { *os << NomeBaseReal(c.destino); }

const QMap<int, QString> kNumeros{
    {1, QStringLiteral("0.5")},
    {2, QStringLiteral("-12345.678901")},
    {3, QStringLiteral("99999999.999999")},
    {4, QStringLiteral("0.000001")},
    {5, QStringLiteral("42")},
    {6, QStringLiteral("NULL")},
    {7, QStringLiteral("1.1234567")},                          // 7 decimals
    {8, QStringLiteral("3.14159265358979323846")},             // 21 digits, 20 decimals
    {9, QStringLiteral("1.0000000000000000000000000000001")},  // 31 decimals
    {10, QStringLiteral("123456789012345678901234567890.5")},  // 30 digits before the point
};

class NumericoSemPrecisaoCriado : public ::testing::TestWithParam<NumericoSemPrecisao> {};

std::string nomeNumerico(const ::testing::TestParamInfo<NumericoSemPrecisao>& info)
{
    return NomeBaseReal(info.param.destino);
}

}  // namespace

TEST_P(NumericoSemPrecisaoCriado, FractionsArriveEqualAndValuesTheColumnCannotHoldAreRefused)
{
    ConversaoDeTeste t(BaseReal::PostgreSQL, GetParam().destino, QStringLiteral("UTF8"));
    EXIGIR_BASE(t.origem());
    EXIGIR_BASE(t.destino());
    t.origem().executar(QStringList{QStringLiteral("CREATE TABLE VALORES (ID INTEGER NOT NULL PRIMARY KEY, V NUMERIC)")}
                        + insercoes(QStringLiteral("VALORES"), kNumeros));
    QString nomeOrigem, nomeDestino;
    criarNoDestino(t, QStringLiteral("VALORES"), nomeOrigem, nomeDestino);
    ASSERT_FALSE(HasFatalFailure());
    converterEConferir(t, nomeOrigem, nomeDestino, kNumeros, GetParam().recusados);
}

INSTANTIATE_TEST_SUITE_P(
    Destinos, NumericoSemPrecisaoCriado,
    ::testing::Values(
        // SQLite keeps decimals as doubles: beyond 15 digits a value would change.
        NumericoSemPrecisao{BaseReal::SQLite, {8, 9, 10}},
        // DECIMAL(65,30).
        NumericoSemPrecisao{BaseReal::MariaDB, {9}},
        // NUMERIC(18,6).
        NumericoSemPrecisao{BaseReal::Firebird, {7, 8, 9, 10}}),
    nomeNumerico);

// ---- an SQLite INTEGER at the limits of 64 bits ----

namespace {

const QMap<int, QString> kInteiros{
    {1, QStringLiteral("9223372036854775807")},
    {2, QStringLiteral("-9223372036854775808")},
    {3, QStringLiteral("2147483648")},
    {4, QStringLiteral("-2147483649")},
    {5, QStringLiteral("0")},
    {6, QStringLiteral("NULL")},
};

class InteiroSQLiteCriado : public ::testing::TestWithParam<ParBases> {};

}  // namespace

TEST_P(InteiroSQLiteCriado, SixtyFourBitValuesArriveEqual)
{
    ConversaoDeTeste t(GetParam().origem, GetParam().destino, QStringLiteral("UTF8"));
    EXIGIR_BASE(t.origem());
    EXIGIR_BASE(t.destino());
    t.origem().executar(QStringList{QStringLiteral("CREATE TABLE INTEIROS (ID INTEGER NOT NULL PRIMARY KEY, V INTEGER)")}
                        + insercoes(QStringLiteral("INTEIROS"), kInteiros));
    QString nomeOrigem, nomeDestino;
    criarNoDestino(t, QStringLiteral("INTEIROS"), nomeOrigem, nomeDestino);
    ASSERT_FALSE(HasFatalFailure());
    converterEConferir(t, nomeOrigem, nomeDestino, kInteiros, {});
}

INSTANTIATE_TEST_SUITE_P(Destinos, InteiroSQLiteCriado,
                         ::testing::Values(ParBases{BaseReal::SQLite, BaseReal::PostgreSQL},
                                           ParBases{BaseReal::SQLite, BaseReal::MariaDB},
                                           ParBases{BaseReal::SQLite, BaseReal::Firebird}),
                         NomeParBases);
