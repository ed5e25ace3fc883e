// The project picker of "Copiar Tabela para Conversão...": every project listed unchecked
// at each showing, "Marcar Todos"/"Desmarcar Todos", the refusal without a checked
// project, the question, and the link copied with its fields into each checked project
// (the current one too) at order 999.
#include "common/runtime/dm_ostravelt.h"
#include "desktop/base/grid_view.h"
#include "editors/project/tfrm_sel_conversao.h"
#include "tests/support/desktop_fixture.h"
#include "tests/support/kb_project.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The knowledge base gets projects A, B and C and one link in A at order 3 with one field. kb is
// declared before t, so both exist before this body runs. A failed connection throws, so no test
// runs on an unconnected base.
struct ProjectPicker : ::testing::Test {
    ProjectPicker()
    {
        projetoA = kb.criarProjeto(QStringLiteral("Projeto A"));
        projetoB = kb.criarProjeto(QStringLiteral("Projeto B"));
        projetoC = kb.criarProjeto(QStringLiteral("Projeto C"));
        TabelaDeTeste l;
        l.destino = QStringLiteral("CLIENTES");
        l.origem = QStringLiteral("SELECT ID, NOME FROM CLIENTES");
        l.verificado = QStringLiteral("N");
        l.ordem = 3;
        ligacao = kb.incluirTabela(projetoA, l);
        kb.inserir(QStringLiteral("VESK_CONVERSAO_CAMPOS"),
                   {{QStringLiteral("VESK_CONVERSAO_TABELAS_ID"), ligacao},
                    {QStringLiteral("VESK_CONVERSAO_CAMPO_ORIGEM"), QStringLiteral("NOME")},
                    {QStringLiteral("VESK_CONVERSAO_CAMPO_DESTINO"), QStringLiteral("NOME")},
                    {QStringLiteral("VESK_CONVERSAO_CONVERTE"), QStringLiteral("S")},
                    {QStringLiteral("VESK_CONVERSAO_CAMPO_DEST_POSI"), 1}});
        if (!conectarBaseConhecimento(t.dm, kb.arquivo()))
            throw std::runtime_error("knowledge base not connected");
    }
    // Column 1 holds the project's code. The result is -1 when no row matches.
    int linhaDoProjeto(TfrmSelConversao& j, int projeto)
    {
        QAbstractItemModel* m = j.grid()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 1).data().toInt() == projeto)
                return r;
        return -1;
    }
    void marcar(TfrmSelConversao& j, int projeto)
    {
        QAbstractItemModel* m = j.grid()->model();
        // A -1 row from linhaDoProjeto gives an invalid index, so setData fails and the assertion
        // stops the test.
        ASSERT_TRUE(m->setData(m->index(linhaDoProjeto(j, projeto), 0), Qt::Checked, Qt::CheckStateRole));
    }
    // "DESTINO|ORIGEM|ORDEM" of a project's links and its field count.
    QStringList ligacoes(int projeto)
    {
        QStringList r;
        // Rows are ordered by link id, so an original comes before its copies. The fourth part is
        // the field count from the subquery, for example "CLIENTES|SELECT ID, NOME FROM
        // CLIENTES|3|1".
        for (const QVariantList& l : kb.linhas(
                 QStringLiteral("SELECT T.VESK_CONVERSAO_TABELA_DESTINO, T.VESK_CONVERSAO_TABELA_ORIGEM, T.VESK_CONVERSAO_ORDEM, "
                                "(SELECT COUNT(*) FROM VESK_CONVERSAO_CAMPOS C WHERE C.VESK_CONVERSAO_TABELAS_ID = "
                                "T.VESK_CONVERSAO_TABELAS_ID) FROM VESK_CONVERSAO_TABELAS T WHERE T.VESK_CONVERSAO_ID = ? "
                                "ORDER BY T.VESK_CONVERSAO_TABELAS_ID"),
                 {projeto}))
            r << QStringLiteral("%1|%2|%3|%4").arg(l[0].toString(), l[1].toString(), l[2].toString(), l[3].toString());
        return r;
    }

    BaseConhecimentoDeTeste kb;
    DesktopFixture t;
    // These are the ids returned by criarProjeto and incluirTabela, filled in by the constructor.
    int projetoA = 0, projetoB = 0, projetoC = 0, ligacao = 0;
};

}  // namespace

TEST_F(ProjectPicker, EveryProjectIsListedUncheckedAtEachShowingAndTheMenuChecksOrUnchecksThemAll)
{
    TfrmSelConversao janela(t.dm);
    // The tester watches the model for inconsistent signals and indexes for the whole test.
    QAbstractItemModelTester tester(janela.grid()->model());
    janela.definirTabela(ligacao, QStringLiteral("CLIENTES"));
    janela.show();
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Selecione a Conversão"));
    QAbstractItemModel* m = janela.grid()->model();
    // There is one row for each of the three projects created by the fixture.
    ASSERT_EQ(m->rowCount(), 3);
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Cód. Conversão"));
    EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Conversão"));
    // Sorted by the project's code; only the check is editable.
    EXPECT_EQ(m->index(0, 1).data().toInt(), projetoA);
    EXPECT_EQ(m->index(2, 2).data().toString(), QStringLiteral("Projeto C"));
    // The name column is not editable; only column 0 carries the check.
    EXPECT_FALSE(m->flags(m->index(0, 2)) & Qt::ItemIsEditable);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(m->index(r, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);

    // The popup menu's actions are looked up by object name and triggered directly, without
    // opening the menu.
    janela.popMenu()->findChild<QAction*>(QStringLiteral("MarcarTodos1"))->trigger();
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(m->index(r, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    janela.popMenu()->findChild<QAction*>(QStringLiteral("DesmarcarTodos1"))->trigger();
    EXPECT_EQ(m->index(1, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);

    marcar(janela, projetoB);
    // Hiding and showing again must clear the check that marcar set on B.
    janela.hide();
    janela.show();
    EXPECT_EQ(m->index(linhaDoProjeto(janela, projetoB), 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    // The checks live in the window only.
    EXPECT_EQ(kb.valor(QStringLiteral("SELECT COUNT(*) FROM VESK_CONVERSAO")).toInt(), 3);
}

TEST_F(ProjectPicker, OkWithoutACheckedProjectRefusesAndNoToTheQuestionCopiesNothing)
{
    TfrmSelConversao janela(t.dm);
    // The name is given with a trailing space, yet the question at 211 reads "Tabela
    // CLIENTES\r\npara", so the name is trimmed before it is shown.
    janela.definirTabela(ligacao, QStringLiteral("CLIENTES "));
    janela.show();
    // With nothing checked, OK only warns, and the window stays open.
    janela.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    EXPECT_EQ(t.ui.avisos, QStringList{QStringLiteral("Atenção Selecione pelo menos uma conversão para copiar a Tabela Selecionada.")});
    EXPECT_TRUE(janela.isVisible());
    marcar(janela, projetoB);
    // Answering No to the confirmation must leave project B without any link.
    t.ui.resposta = false;
    janela.btnOKClick();
    EXPECT_EQ(t.ui.perguntas, QStringList{QStringLiteral("Deseja Realmente Copiar os Dados da Tabela CLIENTES\r\npara as "
                                                         "conversões selecionadas?")});
    EXPECT_TRUE(ligacoes(projetoB).isEmpty());
    janela.findChild<QPushButton*>(QStringLiteral("btnCancelar"))->click();
    EXPECT_FALSE(janela.isVisible());
}

TEST_F(ProjectPicker, OkCopiesTheLinkWithItsFieldsIntoEachCheckedProjectTheCurrentOneIncluded)
{
    TfrmSelConversao janela(t.dm);
    janela.definirTabela(ligacao, QStringLiteral("CLIENTES"));
    janela.show();
    // A is the link's own project, so the copy goes into the project the link already belongs to,
    // and into C.
    marcar(janela, projetoA);
    marcar(janela, projetoC);
    janela.btnOKClick();
    EXPECT_EQ(t.ui.informacoes, QStringList{QStringLiteral("Processo Efetuado com Sucesso.")});
    EXPECT_TRUE(t.ui.erros.isEmpty()) << t.ui.erros.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(janela.isVisible());
    // The copy keeps destination, origin and its one field, but its order becomes 999 instead of
    // 3.
    const QString original = QStringLiteral("CLIENTES|SELECT ID, NOME FROM CLIENTES|3|1");
    const QString copia = QStringLiteral("CLIENTES|SELECT ID, NOME FROM CLIENTES|999|1");
    // Because rows are ordered by id, A lists the original first and then its copy.
    EXPECT_EQ(ligacoes(projetoA), (QStringList{original, copia}));
    EXPECT_TRUE(ligacoes(projetoB).isEmpty());
    EXPECT_EQ(ligacoes(projetoC), QStringList{copia});
}
