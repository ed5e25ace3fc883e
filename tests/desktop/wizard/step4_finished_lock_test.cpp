// A finished link in step 4 inside the real main window: its tabs stay read-only, and the
// line above the tabs says why and how to change the link again.
#include "desktop/app/main_window.h"
#include "desktop/wizard/step4/modelo_ligacoes.h"
#include "editors/code/sql_editor.h"
#include "tests/desktop/wizard/step4_helpers.h"
#include "tests/support/gui_wait.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

const QString kAvisoClientes = QStringLiteral(
    "Tabela CLIENTES com o Status \"Finalizado\": somente leitura. Para alterá-la desmarque o Campo \"Finalizado?\" "
    "na Aba [1 - Tabelas Destino].");

struct JanelaComLigacaoFinalizada {
    JanelaComLigacaoFinalizada()
    {
        CriarTabelasPadrao(p.origem, p.destino);
        p.gravarSecoes();
        const int clientes = incluirLigacao(p, QStringLiteral("CLIENTES"), QStringLiteral("CLIENTES"), QStringLiteral("S"), 1);
        // A mapped field, so that the link may be finished again once unticked.
        p.kb.inserir(QStringLiteral("VESK_CONVERSAO_CAMPOS"),
                     {{QStringLiteral("VESK_CONVERSAO_TABELAS_ID"), clientes},
                      {QStringLiteral("VESK_CONVERSAO_CAMPO_ORIGEM"), QStringLiteral("ID")},
                      {QStringLiteral("VESK_CONVERSAO_CAMPO_DESTINO"), QStringLiteral("ID")},
                      {QStringLiteral("VESK_CONVERSAO_CONVERTE"), QStringLiteral("S")},
                      {QStringLiteral("VESK_CONVERSAO_CAMPO_DEST_POSI"), 0}});
        incluirLigacao(p, QStringLiteral("PEDIDOS"), QStringLiteral("PEDIDOS"), QStringLiteral("N"), 2);
        const int id = p.projeto;
        p.dm().contexto().alterar([id](ContextoExecucao& c) {
            c.ConversaoAtualId = id;
            c.CaptionConversaoSelecionada = QStringLiteral("Projeto: Etapa 4");
        });
        janela.show();
        while (janela.etapaAtual() < 4) {
            const int antes = janela.etapaAtual();
            janela.findChild<QToolButton*>(QStringLiteral("btnNext"))->click();
            if (janela.etapaAtual() <= antes)
                break;
        }
    }
    TfrmFrameGetSetSelTablesConv* etapa4() { return janela.frmFrameGetSetSelTables; }
    QLabel* aviso() { return etapa4()->findChild<QLabel*>(QStringLiteral("lblLigacaoFinalizada")); }
    void linha(int l) { etapa4()->selecionarLinha(l); }

    ProjetoEtapa4 p;
    TfrmPrincipalOstravelt janela{p.dm()};
};

}  // namespace

TEST(Step4FinishedLink, TheTabsOfAFinishedLinkSayWhyTheyAreReadOnly)
{
    JanelaComLigacaoFinalizada w;
    ASSERT_EQ(w.janela.etapaAtual(), 4) << w.p.t.ui.mensagens().join(QLatin1Char('\n')).toStdString();
    ASSERT_NE(w.aviso(), nullptr);
    QTabWidget* paginas = w.etapa4()->cxPgControl();
    w.linha(0);
    ASSERT_TRUE(w.etapa4()->ligacaoFinalizada());

    // The grid's page shows the box itself; every other page says why it is locked.
    struct Caso {
        int pagina;
        bool aviso;
    };
    for (const Caso c : {Caso{0, false}, Caso{1, true}, Caso{2, true}, Caso{3, true}, Caso{4, true}}) {
        SCOPED_TRACE(c.pagina);
        paginas->setCurrentIndex(c.pagina);
        EXPECT_EQ(w.aviso()->isVisible(), c.aviso);
        if (c.aviso) {
            EXPECT_EQ(w.aviso()->text(), kAvisoClientes);
            // Above the tabs, at its full height.
            EXPECT_GE(w.aviso()->height(), w.aviso()->heightForWidth(w.aviso()->width()));
        }
    }

    // The lock stays: typing into the source SQL changes nothing.
    paginas->setCurrentIndex(1);
    auto* editor = w.etapa4()->findChild<SqlEditor*>(QStringLiteral("cxDBMemEditorSQL"));
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isReadOnly());
    const QString antes = editor->text();
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("xyz"));
    EXPECT_EQ(editor->text(), antes);

    // Another link, not finished: nothing to say, and the editor takes the typing.
    paginas->setCurrentIndex(0);
    w.linha(1);
    paginas->setCurrentIndex(1);
    EXPECT_FALSE(w.aviso()->isVisible());
    EXPECT_FALSE(editor->isReadOnly());

    // Unticking "Finalizado?" on the first link takes the line away there too.
    paginas->setCurrentIndex(0);
    w.linha(0);
    QAbstractItemModel* grade = w.etapa4()->wwDBGrid1()->model();
    ASSERT_TRUE(grade->setData(grade->index(0, ModeloLigacoes::ColVerificado), Qt::Unchecked, Qt::CheckStateRole));
    paginas->setCurrentIndex(1);
    EXPECT_FALSE(w.etapa4()->ligacaoFinalizada());
    EXPECT_FALSE(w.aviso()->isVisible());
    EXPECT_FALSE(editor->isReadOnly());
    // Ticking it again brings the line back at once, on the page shown.
    paginas->setCurrentIndex(0);
    ASSERT_TRUE(grade->setData(grade->index(0, ModeloLigacoes::ColVerificado), Qt::Checked, Qt::CheckStateRole));
    paginas->setCurrentIndex(2);
    EXPECT_TRUE(w.aviso()->isVisible());
    EXPECT_EQ(w.aviso()->text(), kAvisoClientes);
}
