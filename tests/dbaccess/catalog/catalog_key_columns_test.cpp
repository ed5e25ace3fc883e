// A primary-key column never holds NULL, whether or not its table declares it NOT NULL
// (SQLite's usual "id integer primary key" is the row id): the required flags of a table
// and of a query read it as required on every kind, and only it.
#include "dbaccess/catalog/catalog_fields.h"
#include "tests/support/real_databases.h"

#include <gtest/gtest.h>

namespace {

class CamposChave : public ::testing::TestWithParam<BaseReal> {};

}  // namespace

TEST_P(CamposChave, KeyColumnsAreRequiredWithoutNotNull)
{
    BaseDeTeste base(GetParam());
    EXIGIR_BASE(base);
    base.executar({QStringLiteral("CREATE TABLE chaves (id integer primary key, nome varchar(20))"),
                   QStringLiteral("CREATE TABLE itens (pedido integer, item integer, obs varchar(20), "
                                  "primary key (pedido, item))")});
    struct Caso {
        const char* texto;
        QStringList obrigatorios;
    };
    const Caso casos[] = {
        {"chaves", {QStringLiteral("S"), QStringLiteral("N")}},
        {"itens", {QStringLiteral("S"), QStringLiteral("S"), QStringLiteral("N")}},
        {"SELECT i.item, i.obs FROM itens i", {QStringLiteral("S"), QStringLiteral("N")}},
    };
    RecordingUiHooks ui;
    AmbienteCatalogo ambiente(ui);
    ambiente.configuracao = [](const QString&, const QString& padrao) { return padrao; };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        // The same connection serves both layer arguments: the kind's layer picks one.
        EXPECT_EQ(GetListaCampos(QString::fromUtf8(c.texto), base.tipoBase(), &base.conexao(), ListaObrigatorios,
                                 &base.conexao(), ambiente),
                  c.obrigatorios);
    }
    EXPECT_TRUE(ui.erros.isEmpty()) << ui.erros.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Bases, CamposChave, ::testing::ValuesIn(TodasBasesReais()),
                         [](const ::testing::TestParamInfo<BaseReal>& i) { return NomeBaseReal(i.param); });
