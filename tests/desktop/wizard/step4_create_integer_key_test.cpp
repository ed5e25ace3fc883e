// Step 4's "Criar" from an SQLite table keyed as SQLite usually spells it, "id integer
// primary key": the key column is not declared NOT NULL, yet it never holds NULL (it is
// the row id). On every target kind the table is made with that column required and
// with its primary key, and a run fills it.
#include "common/runtime/dm_ostravelt.h"
#include "dbaccess/catalog/catalog_fields.h"
#include "editors/project/tfrm_aux_ocorrencia.h"
#include "tests/desktop/wizard/step4_helpers.h"
#include "tests/desktop/wizard/step4_schema_helpers.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

class Step4CreateIntegerKey : public ::testing::TestWithParam<BaseReal> {};

// The target's own name of the created table, as its list shows it.
QString nomeListado(TfrmFrameGetSetSelTablesConv& frame)
{
    for (const QString& l : frame.lstBoxTablesDest()->linhas()) {
        const QString n = ListaTabelasEtapa4::nomeTabela(l);
        if (n.compare(QLatin1String("t"), Qt::CaseInsensitive) == 0
            || n.compare(QLatin1String("public.t"), Qt::CaseInsensitive) == 0)
            return n;
    }
    return {};
}

}  // namespace

TEST_P(Step4CreateIntegerKey, TheTargetTableGetsItsKeyAndARunFillsIt)
{
    ProjetoEtapa4 p(BaseReal::SQLite, GetParam());
    EXIGIR_BASE(p.destino);
    p.origem.executar({QStringLiteral("CREATE TABLE t (id integer primary key, nome text)"),
                       QStringLiteral("INSERT INTO t (nome) VALUES ('Ana'), ('Bruno'), (NULL)")});
    p.conectar();
    auto frame = frameEntrado(p);
    ASSERT_EQ(frame->lstBoxTablesDest()->count(), 0);

    selecionarItens(frame->lstBoxTablesOrigem(), {QStringLiteral("t")});
    QTest::mouseClick(frame->botao(QStringLiteral("btnCriar")), Qt::LeftButton);
    ASSERT_NE(frame->frmAuxOcorrencia(), nullptr);
    const QStringList linhas = frame->frmAuxOcorrencia()->linhas();
    const QString texto = linhas.join(QLatin1Char('\n'));
    EXPECT_FALSE(texto.contains(QStringLiteral("Ocorreu o Seguinte erro"))) << texto.toStdString();
    EXPECT_EQ(linhas.value(linhas.size() - 1), QStringLiteral("PROCESSO FINALIZADO...")) << texto.toStdString();

    const QString tabela = nomeListado(*frame);
    ASSERT_FALSE(tabela.isEmpty()) << frame->lstBoxTablesDest()->linhas().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(EsquemaDaTabela(p.destino, tabela, false, false),
              (QStringList{QStringLiteral("COLUMNS: ID,NOME"), QStringLiteral("PK: ID")}));
    // Only the key became required.
    AmbienteCatalogo ambiente(p.t.ui);
    EXPECT_EQ(GetListaCamposDestino(p.destino.tipoBase(), tabela, ListaObrigatorios, p.dm(), ambiente),
              (QStringList{QStringLiteral("S"), QStringLiteral("N")}));

    // Linked automatically and run record by record: the target's rows are the source's.
    frame->botao(QStringLiteral("btnDataPump"))->click();
    ASSERT_EQ(frame->cdsConvTabelas().quantidade(), 1);
    const QStringList log = ConverterLigacoes(p);
    EXPECT_FALSE(log.join(QLatin1Char('\n')).contains(QStringLiteral("Erro"))) << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(ConteudoDaTabela(p.destino, tabela),
              (QStringList{QStringLiteral("1|Ana"), QStringLiteral("2|Bruno"), QStringLiteral("3|<null>")}));
    EXPECT_TRUE(p.t.ui.erros.isEmpty()) << p.t.ui.erros.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Destinos, Step4CreateIntegerKey,
                         ::testing::Values(BaseReal::Firebird, BaseReal::FirebirdServer, BaseReal::MariaDB,
                                           BaseReal::PostgreSQL),
                         [](const ::testing::TestParamInfo<BaseReal>& i) { return NomeBaseReal(i.param); });
