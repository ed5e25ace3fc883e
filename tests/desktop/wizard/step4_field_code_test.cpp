// The field mapping's entry to the field-code editor: the frame's hook opens the editor
// for the given field over the frame, and its try reads the link's source rows (a table
// name or a SELECT with the project's variables) on the wizard's source connection.
#include "desktop/wizard/step4/aba_mapeamento_campos.h"
#include "desktop/wizard/step4/codigo_campo.h"
#include "desktop/wizard/step4/comandos_codigo_campo.h"
#include "desktop/wizard/step4/modelo_mapeamento_campos.h"
#include "editors/code/pascal_editor.h"
#include "editors/code/tfrm_code_implement.h"
#include "tests/desktop/wizard/step4_helpers.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include "tests/support/gui_wait.h"

namespace {

struct Step4FieldCode : ::testing::Test {
    Step4FieldCode()
    {
        CriarTabelasPadrao(p.origem, p.destino);
        p.conectar();
        ligacao = incluirLigacao(p, QStringLiteral("CLIENTES"), QStringLiteral("SELECT * FROM CLIENTES ORDER BY ID"));
        campo = p.kb.inserir(QStringLiteral("VESK_CONVERSAO_CAMPOS"),
                             {{"VESK_CONVERSAO_TABELAS_ID", ligacao}, {"VESK_CONVERSAO_CAMPO_DESTINO", "NOME"},
                              {"VESK_CONVERSAO_CAMPO_ORIGEM", "NOME"}, {"VESK_CONVERSAO_CONVERTE", "S"}});
        frame = frameEntrado(p);
    }
    ProjetoEtapa4 p;
    int ligacao = 0, campo = 0;
    std::unique_ptr<TfrmFrameGetSetSelTablesConv> frame;
};

}  // namespace

// The frame must have set its AbrirCodigoCampo hook; calling an empty callable would fail, so the
// test stops here first.
TEST_F(Step4FieldCode, TheMappingsEntryOpensTheEditorAndItsTryReadsTheLinksSourceRows)
{
    ASSERT_TRUE(static_cast<bool>(frame->AbrirCodigoCampo));
    PedidoCodigoCampo pedido;
    pedido.tabelaId = ligacao;
    pedido.campoId = campo;
    pedido.conversaoId = p.projeto;
    // The editor offers these source field names as its inputs; the check on entries below depends
    // on NOME being among them.
    pedido.camposOrigem = {QStringLiteral("ID"), QStringLiteral("NOME")};
    pedido.sqlOrigem = QStringLiteral("SELECT * FROM CLIENTES ORDER BY ID");
    pedido.campoOrigem = QStringLiteral("NOME");
    frame->AbrirCodigoCampo(pedido);
    // The editor is looked up among the frame's children, so the hook must give it the frame as
    // parent for this lookup to find it.
    auto* editor = frame->findChild<TfrmCodeImplement*>();
    ASSERT_NE(editor, nullptr);
    // The editor need not be visible as soon as the hook returns, so the test waits for it before
    // reading its title.
    WAIT_UNTIL(editor->isVisible());
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Code Implementation Field [NOME]"));
    EXPECT_TRUE(editor->editor()->fonte()->entradas().contains(QStringLiteral("NOME")));

    // The spin box sets how many rounds the try runs.
    editor->findChild<QSpinBox*>("SpEditFisrtPrevia")->setValue(5);
    editor->findChild<QToolButton*>("btnExecutar")->click();
    const QString memo = editor->findChild<QPlainTextEdit*>("memLogsCode")->toPlainText();
    // Five rounds over three rows: the last row is tried again.
    EXPECT_EQ(memo.count(QStringLiteral("Value: ")), 5) << memo.toStdString();
    // In the first round, the value read from the first row comes back unchanged as the result.
    EXPECT_TRUE(memo.contains(QStringLiteral("Value: Ana\nResult: Ana"))) << memo.toStdString();
    EXPECT_TRUE(memo.contains(QStringLiteral("Value: Bruno"))) << memo.toStdString();
    // Worked count: Ana once, Bruno once, and Carla in round three plus rounds four and five gives
    // 3, for 5 values in all.
    EXPECT_EQ(memo.count(QStringLiteral("Value: Carla")), 3) << memo.toStdString();
    editor->close();

    // A table name stands for all its rows; a source that does not exist is an error.
    EXPECT_EQ(PrimeirasLinhasOrigem(p.dm(), QStringLiteral("PEDIDOS"), 10).size(), 2u);
    // A missing source shows up as a thrown exception, not as an empty list.
    EXPECT_ANY_THROW(PrimeirasLinhasOrigem(p.dm(), QStringLiteral("NAO_EXISTE"), 10));
}

TEST_F(Step4FieldCode, TheMappingGridShowsTheSavedCodeOnceTheEditorCloses)
{
    // Link row 0 is selected before the mapping tab is shown, so the tab loads that link's fields.
    frame->selecionarLinha(0);
    frame->cxPgControl()->setCurrentIndex(static_cast<int>(PaginaEtapa4::MapeamentoCampos));
    auto* aba = dynamic_cast<AbaMapeamentoCampos*>(frame->aba(PaginaEtapa4::MapeamentoCampos));
    ASSERT_NE(aba, nullptr);
    const KbDataset& ds = aba->modelo()->dataset();
    // The field row is found by its id, not by position; before the editor runs, its code flag
    // must not yet be "S".
    const int linha = ds.localizar(QStringLiteral("VESK_CONVERSAO_CAMPOS_ID"), campo);
    ASSERT_GE(linha, 0);
    EXPECT_NE(ds.valor(linha, QStringLiteral("VESK_CONVERSAO_CAMPOS_CODE_ATV")).toString(), QStringLiteral("S"));
    // The grid's current row decides which field CodeImplementation1Click opens the editor for.
    aba->cxGridConfigCampos()->setCurrentSourceRow(linha);

    aba->CodeImplementation1Click();
    // A QPointer is used so the wait after saving can tell whether the editor was deleted or only
    // hidden.
    QPointer<TfrmCodeImplement> editor = frame->findChild<TfrmCodeImplement*>();
    ASSERT_FALSE(editor.isNull());
    WAIT_UNTIL(editor->isVisible());
    editor->editor()->setText(QStringLiteral("function fMain(_AValue: Variant):Variant;\r\nbegin\r\n"
                                             "  Result := UpperCase(_AValue);\r\nend;"));
    // While the editor is open the grid still shows what was stored before.
    editor->findChild<QAbstractButton*>(QStringLiteral("btnCompilarGatilho"))->click();
    EXPECT_NE(aba->modelo()->dataset().valor(linha, QStringLiteral("VESK_CONVERSAO_CAMPOS_CODE_ATV")).toString(),
              QStringLiteral("S"));

    // Saving closes the editor; the wait accepts either a deleted editor or a hidden one.
    editor->findChild<QAbstractButton*>(QStringLiteral("btnGravar"))->click();
    WAIT_UNTIL(!editor || !editor->isVisible());
    // The dataset is read again and the row found again, because after the save the field may sit
    // on another row; the grid's current row must follow it there.
    const KbDataset& depois = aba->modelo()->dataset();
    const int l = depois.localizar(QStringLiteral("VESK_CONVERSAO_CAMPOS_ID"), campo);
    ASSERT_GE(l, 0);
    EXPECT_EQ(depois.valor(l, QStringLiteral("VESK_CONVERSAO_CAMPOS_CODE_ATV")).toString(), QStringLiteral("S"));
    EXPECT_EQ(aba->cxGridConfigCampos()->currentSourceRow(), l);
}
