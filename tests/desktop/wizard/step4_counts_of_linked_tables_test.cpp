// "&Contar Registros" over linked target tables: a counted item is still drawn as a linked
// table beside its count, and counts still shown when step 4 is entered again are read
// again there, so that the rows a run wrote meanwhile show instead of the old "(0)".
#include "desktop/wizard/step4/desenho_item_lista.h"
#include "editors/project/tfrm_aux_ocorrencia.h"
#include "tests/desktop/wizard/step4_helpers.h"
#include "tests/desktop/wizard/step4_schema_helpers.h"
#include "tests/support/gui_wait.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr int kEspera = 20000;

bool contagemLivre(TfrmFrameGetSetSelTablesConv& frame)
{
    return frame.botao(QStringLiteral("btnContar"))->isEnabled() && frame.botao(QStringLiteral("btnAtualizar"))->isEnabled();
}

// "TEXT" of each target item, with "*" after it when it is drawn as a linked table.
QStringList itensDestino(TfrmFrameGetSetSelTablesConv& frame)
{
    ListaTabelasEtapa4* lista = frame.lstBoxTablesDest();
    auto* desenho = qobject_cast<DesenharItemLista*>(lista->itemDelegate());
    QStringList r;
    for (int i = 0; i < lista->count(); ++i) {
        const QListWidgetItem* item = lista->item(i);
        const bool riscado = desenho && desenho->riscado(PartesDoItem(item->text(), ListaTabelasEtapa4::nomeDoItem(item)));
        r << item->text() + (riscado ? QStringLiteral("*") : QString());
    }
    return r;
}

}  // namespace

TEST(Step4CountsOfLinkedTables, CountedLinkedTablesStayMarkedAndEnteringTheStepAgainReadsTheCountsAnew)
{
    ProjetoEtapa4 p;
    CriarTabelasPadrao(p.origem, p.destino);
    p.conectar();
    auto frame = frameEntrado(p);
    QTest::mouseClick(frame->botao(QStringLiteral("btnDataPump")), Qt::LeftButton);
    ASSERT_NE(frame->frmAuxOcorrencia(), nullptr);
    frame->frmAuxOcorrencia()->close();
    ASSERT_EQ(ligacoesDoProjeto(p).size(), 3);
    EXPECT_EQ(itensDestino(*frame), (QStringList{QStringLiteral("CLIENTES*"), QStringLiteral("FORNECEDORES"),
                                                 QStringLiteral("PEDIDOS*"), QStringLiteral("PRODUTOS*")}));

    // Counted: every linked table keeps its mark beside its count.
    WAIT_UNTIL(frame->botao(QStringLiteral("btnContar"))->isEnabled());
    QTest::mouseClick(frame->botao(QStringLiteral("btnContar")), Qt::LeftButton);
    WAIT_UNTIL_FOR(contagemLivre(*frame), kEspera);
    EXPECT_EQ(itensDestino(*frame), (QStringList{QStringLiteral("CLIENTES(0)*"), QStringLiteral("FORNECEDORES(0)"),
                                                 QStringLiteral("PEDIDOS(0)*"), QStringLiteral("PRODUTOS(0)*")}));

    // A run fills the linked tables while the wizard stands on another step; coming back
    // shows their rows, not the counts read before the run.
    const QStringList run = ConverterLigacoes(p);
    ASSERT_FALSE(run.join(QLatin1Char('\n')).contains(QStringLiteral("Erro"))) << run.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(LinhasDaTabela(p.destino, QStringLiteral("CLIENTES")), 3);
    frame->entrarEtapa4({});
    WAIT_UNTIL_FOR(contagemLivre(*frame), kEspera);
    EXPECT_EQ(itensDestino(*frame), (QStringList{QStringLiteral("CLIENTES(3)*"), QStringLiteral("FORNECEDORES(0)"),
                                                 QStringLiteral("PEDIDOS(2)*"), QStringLiteral("PRODUTOS(0)*")}));
    EXPECT_EQ(frame->lstBoxTablesOrigem()->linhas(),
              (QStringList{QStringLiteral("CLIENTES(3)"), QStringLiteral("LOG_ORIGEM(0)"), QStringLiteral("PEDIDOS(2)"),
                           QStringLiteral("PRODUTOS(0)")}));

    // Rows written straight into the target show at the next count.
    p.destino.executar({QStringLiteral("INSERT INTO PRODUTOS (ID, DESCRICAO) VALUES (1, 'Caneta')")});
    QTest::mouseClick(frame->botao(QStringLiteral("btnContar")), Qt::LeftButton);
    WAIT_UNTIL_FOR(contagemLivre(*frame), kEspera);
    EXPECT_EQ(itensDestino(*frame), (QStringList{QStringLiteral("CLIENTES(3)*"), QStringLiteral("FORNECEDORES(0)"),
                                                 QStringLiteral("PEDIDOS(2)*"), QStringLiteral("PRODUTOS(1)*")}));

    // Entering the step with lists that show no count counts nothing.
    frame->btnAtualizar1Click();
    frame->entrarEtapa4({});
    EXPECT_TRUE(contagemLivre(*frame));
    EXPECT_EQ(itensDestino(*frame), (QStringList{QStringLiteral("CLIENTES*"), QStringLiteral("FORNECEDORES"),
                                                 QStringLiteral("PEDIDOS*"), QStringLiteral("PRODUTOS*")}));
}
