// The tab "&4 - Gatilhos" of step 4 over a real knowledge base and real SQLite sides: hooks
// created, ordered, duplicated, switched and removed through the tab, then a real
// conversion run of the table that executes exactly the active hooks of each kind.
#include "common/config/settings_store.h"
#include "dbaccess/catalog/catalog_fields.h"
#include "dbaccess/repository/project_repository_field_mapping.h"
#include "desktop/wizard/step4/aba_gatilhos.h"
#include "editors/code/sql_editor.h"
#include "editors/code/tfrm_execute_script.h"
#include "tests/desktop/wizard/step4_helpers.h"
#include "tests/desktop/wizard/step4_run.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Fixture for the hook tab over one link. Both sides get the standard tables plus a HOOK_LOG
// table. The CLIENTES→CLIENTES link is written at order 1, then the frame is entered with that
// link current and the hook tab open. The panel, tree and editor pointers are looked up once, so
// every test starts with the four kind headers loaded for that link.
struct Step4Hooks : ::testing::Test {
    // The finished flag of the fixture's link defaults to "N"; Step4HooksFinished passes "S"
    // through this constructor to get a read-only tab.
    explicit Step4Hooks(const QString& verificado = QStringLiteral("N"))
    {
        CriarTabelasPadrao(p.origem, p.destino);
        // HOOK_LOG exists on both sides so a hook script can append a label to whichever side it
        // runs on, and linhasLog can later tell which side ran it and in what order.
        for (BaseDeTeste* b : {&p.origem, &p.destino})
            b->executar({QStringLiteral("CREATE TABLE HOOK_LOG (TEXTO VARCHAR(40))")});
        p.conectar();
        // The link id is kept in `tabela`: gatilhos() filters on it, and converter() builds the
        // run name "CLIENTES(id)" from it.
        tabela = incluirLigacao(p, QStringLiteral("CLIENTES"), QStringLiteral("CLIENTES"), verificado, 1);
        frame = frameEntrado(p);
        // The link was written straight into the knowledge base, so the grid is reloaded before
        // row 0 can be made current. The hook tab creates hooks only under a current link, as
        // NewHookWithoutACurrentLinkWarnsAndGoesToTheFirstTab shows.
        frame->reabrirLigacoes();
        frame->selecionarLinha(0);
        frame->cxPgControl()->setCurrentIndex(static_cast<int>(PaginaEtapa4::Gatilhos));
        painel = frame->findChild<PainelGatilhos*>();
        arvore = frame->findChild<QTreeWidget*>(QStringLiteral("TreeViewGatilhos"));
        editor = frame->findChild<SqlEditor*>(QStringLiteral("cxMemScript"));
        // In Warning mode a model inconsistency is reported as a Qt warning rather than a fatal
        // failure. The tester lives as long as the fixture, so it watches every rebuild of the
        // tree.
        testador = std::make_unique<QAbstractItemModelTester>(arvore->model(),
                                                              QAbstractItemModelTester::FailureReportingMode::Warning);
    }

    // Looks up a child of the frame by object name. A missing object records a non-fatal failure
    // naming it, so the test keeps running.
    template <typename T>
    T* filho(const char* nome) const
    {
        T* w = frame->findChild<T*>(QLatin1String(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }
    QAction* acao(const char* nome) const { return filho<QAction>(nome); }

    // Searches only the children of the top-level headers, which are two levels deep, for the item
    // whose UserRole holds the hook id. Returns null when no hook has that id.
    QTreeWidgetItem* no(int id) const
    {
        for (int i = 0; i < arvore->topLevelItemCount(); ++i)
            for (int j = 0; j < arvore->topLevelItem(i)->childCount(); ++j)
                if (arvore->topLevelItem(i)->child(j)->data(0, Qt::UserRole).toInt() == id)
                    return arvore->topLevelItem(i)->child(j);
        return nullptr;
    }
    // Headers sit in kind order, so kind 1 is top-level item 0 and kind 4 is item 3.
    void selecionarCabecalho(int tipo) { arvore->setCurrentItem(arvore->topLevelItem(tipo - 1)); }
    void selecionar(int id)
    {
        QTreeWidgetItem* item = no(id);
        // ASSERT_NE in a void helper returns only from this helper. The calling test continues,
        // with the failure recorded.
        ASSERT_NE(item, nullptr) << id;
        arvore->setCurrentItem(item);
    }
    // "Novo Gatilho" under the header of the kind; the new hook's id.
    int criar(int tipo, const QString& nome)
    {
        // The header is made current first because a new hook takes the kind (and side) of the
        // header or hook that is current.
        selecionarCabecalho(tipo);
        // This is the text the fake UI returns from the name prompt. An empty optional stands for
        // a cancelled prompt.
        p.t.ui.respostaTexto = nome;
        acao("NovoGatilho1")->trigger();
        // The id is read back by the trimmed name, using MAX so that a repeated name yields the
        // newest hook.
        return p.kb.valor(QStringLiteral("SELECT MAX(VESK_CONVERSAO_GATILHOS_ID) FROM VESK_CONVERSAO_GATILHOS "
                                         "WHERE TRIM(VESK_CONVERSAO_GATILHOS_NOME) = ?"),
                          {nome})
            .toInt();
    }
    // Selects the hook, types into the editor and saves with the button (confirmed).
    void editar(int id, const QString& script, int posicao)
    {
        selecionar(id);
        editor->setText(script);
        filho<QSpinBox>("rxSpindPosit")->setValue(posicao);
        // The save asks a question first, so the Yes answer must be set before the click.
        p.t.ui.resposta = true;
        QTest::mouseClick(filho<QToolButton>("btnCompilarGatilho"), Qt::LeftButton);
    }
    // "NAME|SIDE|KIND|POSITION|ACTIVE" of the link's hooks, by kind and position.
    QStringList gatilhos()
    {
        QStringList r;
        for (const QVariantList& l : p.kb.linhas(
                 QStringLiteral("SELECT TRIM(VESK_CONVERSAO_GATILHOS_NOME), VESK_CONVERSAO_GATILHOS_EX_BAS, "
                                "VESK_CONVERSAO_GATILHOS_TIPO, VESK_CONVERSAO_GATILHOS_ORDEM, VESK_CONVERSAO_GATILHOS_ATIVO "
                                "FROM VESK_CONVERSAO_GATILHOS WHERE VESK_CONVERSAO_TABELAS_ID = ? "
                                "ORDER BY VESK_CONVERSAO_GATILHOS_TIPO, VESK_CONVERSAO_GATILHOS_ORDEM, "
                                "VESK_CONVERSAO_GATILHOS_ID"),
                 {tabela}))
            r << QStringLiteral("%1|%2|%3|%4|%5").arg(l[0].toString(), l[1].toString(), l[2].toString(),
                                                      l[3].toString(), l[4].toString());
        return r;
    }
    // The texts under a header, in tree order.
    QStringList nos(int tipo) const
    {
        QStringList r;
        QTreeWidgetItem* cab = arvore->topLevelItem(tipo - 1);
        for (int j = 0; j < cab->childCount(); ++j)
            r << cab->child(j)->text(0);
        return r;
    }
    // SQLite's rowid follows insertion, so the list shows the order in which the hooks ran on that
    // side.
    static QStringList linhasLog(BaseDeTeste& base)
    {
        QStringList r;
        QSqlQuery q(base.conexao().database());
        q.exec(QStringLiteral("SELECT TEXTO FROM HOOK_LOG ORDER BY rowid"));
        while (q.next())
            r << q.value(0).toString();
        return r;
    }

    // A real conversion run of the link, in the conversion thread; its log.
    QString converter()
    {
        // The catalog environment reads its configuration from the knowledge base, which
        // AtualizarCamposConversao needs for the mapping.
        AmbienteCatalogo catalogo(p.t.ui);
        catalogo.configuracao = LeitorConfiguracaoBase(p.kb.conexao(), p.t.ui);
        DbConnection* o = &p.origem.conexao();
        DbConnection* d = &p.destino.conexao();
        // Each connection goes into either the Zeos slot or the other slot of
        // AtualizarCamposConversao, depending on its layer. The unused slot gets null.
        const bool zo = o->layer() == Layer::Zeos;
        const bool zd = d->layer() == Layer::Zeos;
        // The field mapping of CLIENTES→CLIENTES is refreshed before the run, because the fixture
        // wrote the link with no fields.
        AtualizarCamposConversao(tabela, QStringLiteral("CLIENTES"), QStringLiteral("CLIENTES"), p.destino.tipoBase(),
                                 p.origem.tipoBase(), true, zo ? nullptr : o, zd ? nullptr : d, p.kb.conexao(), false,
                                 true, zo ? o : nullptr, zd ? d : nullptr, catalogo);
        // The run is identified as "CLIENTES(<link id>)" and executes in the conversion thread.
        // The returned log is attached to failing expectations.
        return ExecutarLigacoesNaThread(p, QStringLiteral("CLIENTES(%1)").arg(tabela));
    }

    // Members are destroyed in reverse order. The tester goes before the frame whose tree model it
    // watches, and the frame goes before `p`, whose data module it was built on.
    ProjetoEtapa4 p;
    int tabela = 0;
    std::unique_ptr<TfrmFrameGetSetSelTablesConv> frame;
    // These three are borrowed pointers into the frame's children and are never deleted here.
    PainelGatilhos* painel = nullptr;
    QTreeWidget* arvore = nullptr;
    SqlEditor* editor = nullptr;
    std::unique_ptr<QAbstractItemModelTester> testador;
};

// Same fixture, but the link is saved as finished ("S").
struct Step4HooksFinished : Step4Hooks {
    Step4HooksFinished() : Step4Hooks(QStringLiteral("S")) {}
};

// Each hook inserts one fixed label. The label tells which hook ran, and the table it lands in
// tells the side.
const QString kInsertLog = QStringLiteral("INSERT INTO HOOK_LOG (TEXTO) VALUES ('%1');");

}  // namespace

TEST_F(Step4Hooks, EnteringShowsTheFourKindHeadersAndNoEditor)
{
    // The panel and the four headers come from the frame itself, with no hook in the knowledge
    // base yet.
    ASSERT_NE(painel, nullptr);
    ASSERT_EQ(arvore->topLevelItemCount(), 4);
    const QStringList esperados = {"Antes de Converter Base de Dados Origem", "Depois de Converter Base de Dados Origem",
                                   "Antes de Converter Base de Dados Destino", "Depois de Converter Base de Dados Destino"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(arvore->topLevelItem(i)->text(0), esperados[i]);
    // With a header current and no hook selected, the editing panel stays hidden behind the
    // "select a hook" panel.
    EXPECT_FALSE(filho<QWidget>("Panel12")->isVisible());
    EXPECT_TRUE(filho<QWidget>("pnlSelecioneGatilho")->isVisible());
    EXPECT_EQ(frame->cxPgControl()->tabText(static_cast<int>(PaginaEtapa4::Gatilhos)), QStringLiteral("&4 - Gatilhos"));
}

TEST_F(Step4Hooks, NewHooksTakeTheSideOfTheirHeaderAndCancelAddsNothing)
{
    // Kinds 1–2 are the source's before/after and kinds 3–4 the target's. The expected SIDE column
    // is therefore 1,1,2,2. New hooks start active at position 999.
    for (int tipo = 1; tipo <= 4; ++tipo)
        criar(tipo, QStringLiteral("G%1").arg(tipo));
    EXPECT_EQ(gatilhos(), (QStringList{"G1|1|1|999|S", "G2|1|2|999|S", "G3|2|3|999|S", "G4|2|4|999|S"}));
    for (int tipo = 1; tipo <= 4; ++tipo)
        EXPECT_EQ(nos(tipo), QStringList{QStringLiteral("G%1").arg(tipo)});
    EXPECT_EQ(p.t.ui.perguntasTexto.last(), QStringLiteral("Gatilho:"));

    // A hook selected under the first header: the new one goes under that hook's own header,
    // not under the header expanded last.
    arvore->setCurrentItem(arvore->topLevelItem(0)->child(0));
    p.t.ui.respostaTexto = QStringLiteral("G1b");
    acao("NovoGatilho1")->trigger();
    EXPECT_EQ(nos(1), (QStringList{"G1", "G1b"}));

    // Both a cancelled prompt and a blank name create nothing. The count stays at 5 (G1..G4 plus
    // G1b), and no warning is raised.
    for (const std::optional<QString>& resposta : {std::optional<QString>(), std::optional<QString>(QStringLiteral("  "))}) {
        p.t.ui.respostaTexto = resposta;
        acao("NovoGatilho1")->trigger();
    }
    EXPECT_EQ(gatilhos().size(), 5);
    EXPECT_TRUE(p.t.ui.avisos.isEmpty()) << p.t.ui.avisos.join('|').toStdString();
}

TEST_F(Step4Hooks, SaveWritesTheEditorAndNoKeepsTheRowAsItWas)
{
    // Kind 3 makes the hook a target-side (2) hook, as the expected "Limpar|2|3|999|S" shows.
    const int id = criar(3, QStringLiteral("Limpar"));
    selecionar(id);
    EXPECT_TRUE(filho<QWidget>("Panel12")->isVisible());
    EXPECT_EQ(filho<QLineEdit>("EditNomeTabela")->text(), QStringLiteral("CLIENTES"));
    EXPECT_EQ(filho<QLineEdit>("EditCodGatilho")->text(), QString::number(id));
    EXPECT_TRUE(filho<QCheckBox>("Ativo")->isChecked());
    // Loading a hook opens a wait message, and aguardesAbertos at 0 shows that every wait opened
    // was also closed.
    EXPECT_TRUE(p.t.ui.aguardes.contains(QStringLiteral("Aguarde Carregando Dados Gatilho...")));
    EXPECT_EQ(p.t.ui.aguardesAbertos, 0);

    // Declined: nothing is written.
    editor->setText(QStringLiteral("DELETE FROM CLIENTES;"));
    // The apostrophe checks that the name is bound rather than pasted into the SQL. The question
    // quotes the edited name, not the stored one.
    filho<QLineEdit>("EditNomeGatilho")->setText(QStringLiteral("Limpar D'Ávila"));
    p.t.ui.resposta = false;
    QTest::mouseClick(filho<QToolButton>("btnCompilarGatilho"), Qt::LeftButton);
    EXPECT_EQ(p.t.ui.perguntas.last(), QStringLiteral("Comitar Gatilho [Limpar D'Ávila] ?"));
    EXPECT_EQ(gatilhos(), QStringList{"Limpar|2|3|999|S"});

    // Confirmed: name (with its quote), position, script, flags; the tree is rebuilt.
    filho<QSpinBox>("rxSpindPosit")->setValue(4);
    filho<QCheckBox>("chkInativaGatilhoPosExec")->setChecked(true);
    p.t.ui.resposta = true;
    acao("CompilarGatilho1")->trigger();
    EXPECT_EQ(gatilhos(), QStringList{"Limpar D'Ávila|2|3|4|S"});
    EXPECT_EQ(p.kb.valor(QStringLiteral("SELECT VESK_CONVERSAO_GATILHOS_SCRIPT || '|' || VESK_CONVERSAO_GATILHOS_INPEX "
                                        "FROM VESK_CONVERSAO_GATILHOS WHERE VESK_CONVERSAO_GATILHOS_ID = ?"),
                         {id})
                  .toString(),
              QStringLiteral("DELETE FROM CLIENTES;|S"));
    EXPECT_EQ(nos(3), QStringList{"Limpar D'Ávila"});
    // After the save the tree is rebuilt with no hook selected, so the editing panel hides again.
    EXPECT_FALSE(filho<QWidget>("Panel12")->isVisible());

    // An empty name is refused with a warning.
    selecionar(id);
    // A name of spaces only counts as empty.
    filho<QLineEdit>("EditNomeGatilho")->setText(QStringLiteral("  "));
    acao("CompilarGatilho1")->trigger();
    EXPECT_EQ(p.t.ui.avisos.last(), QStringLiteral("Atenção Informe o Nome do Gatilho."));
}

TEST_F(Step4Hooks, MovingToAnotherNodeOrLeavingTheTabSavesAnEditedScriptAfterAsking)
{
    const int a = criar(1, QStringLiteral("A"));
    const int b = criar(1, QStringLiteral("B"));
    selecionar(a);
    editor->setText(QStringLiteral("SELECT 1;"));
    // setText alone is not enough: the editor must be flagged modified for leaving the hook to ask
    // about saving.
    editor->setModified(true);
    // Answers are consumed in order. The single No discards A's edit, so its SCRIPT column stays
    // null.
    p.t.ui.respostas = {false};   // No: the edit is discarded
    selecionar(b);
    EXPECT_EQ(p.t.ui.perguntas.last(), QStringLiteral("Comitar Gatilho [A] ?"));
    EXPECT_TRUE(p.kb.valor(QStringLiteral("SELECT VESK_CONVERSAO_GATILHOS_SCRIPT FROM VESK_CONVERSAO_GATILHOS "
                                          "WHERE VESK_CONVERSAO_GATILHOS_ID = ?"),
                           {a})
                    .isNull());
    EXPECT_EQ(filho<QLineEdit>("EditNomeGatilho")->text(), QStringLiteral("B"));

    editor->setText(QStringLiteral("SELECT 2;"));
    editor->setModified(true);
    p.t.ui.resposta = true;
    // Leaving the tab triggers the same save question as moving to another node, and the Yes
    // answer writes B's script.
    frame->cxPgControl()->setCurrentIndex(0);
    EXPECT_EQ(p.t.ui.perguntas.last(), QStringLiteral("Comitar Gatilho [B] ?"));
    EXPECT_EQ(p.kb.valor(QStringLiteral("SELECT VESK_CONVERSAO_GATILHOS_SCRIPT FROM VESK_CONVERSAO_GATILHOS "
                                        "WHERE VESK_CONVERSAO_GATILHOS_ID = ?"),
                         {b})
                  .toString(),
              QStringLiteral("SELECT 2;"));
}

TEST_F(Step4Hooks, MenuItemsFollowWhetherAHookOrAHeaderIsSelected)
{
    const int id = criar(2, QStringLiteral("X"));
    // With no node selected, the per-hook actions are disabled.
    EXPECT_FALSE(acao("RemoverGatilho1")->isEnabled());
    EXPECT_FALSE(acao("DuplicarGatilho1")->isEnabled());
    struct Caso {
        bool gatilho;
    };
    // A hook enables the four per-hook actions and disables the two all-of-kind ones; a header
    // does the opposite.
    for (const Caso c : {Caso{true}, Caso{false}}) {
        SCOPED_TRACE(c.gatilho);
        if (c.gatilho)
            selecionar(id);
        else
            selecionarCabecalho(2);
        for (const char* nome : {"RemoverGatilho1", "AtivarGatilho1", "InativarGatilho1", "DuplicarGatilho1"})
            EXPECT_EQ(acao(nome)->isEnabled(), c.gatilho) << nome;
        for (const char* nome : {"AtivarTodosGatilhos1", "InativarTodosGatilhos1"})
            EXPECT_EQ(acao(nome)->isEnabled(), !c.gatilho) << nome;
    }
}

TEST_F(Step4Hooks, SwitchingAllOfAKindTouchesOnlyThatKindOfThisLink)
{
    // A second link with its own kind-3 hook checks that switching all hooks of a kind stays
    // inside the current link.
    const int outra = incluirLigacao(p, QStringLiteral("PEDIDOS"), QStringLiteral("PEDIDOS"));
    p.kb.inserir(QStringLiteral("VESK_CONVERSAO_GATILHOS"),
                 {{"VESK_CONVERSAO_TABELAS_ID", outra}, {"VESK_CONVERSAO_GATILHOS_NOME", QStringLiteral("Outra")},
                  {"VESK_CONVERSAO_GATILHOS_EX_BAS", 2}, {"VESK_CONVERSAO_GATILHOS_TIPO", 3},
                  {"VESK_CONVERSAO_GATILHOS_ATIVO", QStringLiteral("S")}});
    criar(3, QStringLiteral("T1"));
    criar(3, QStringLiteral("T2"));
    criar(4, QStringLiteral("T4"));
    // The header picks the kind. Only T1 and T2 (kind 3) go to "N"; T4 (kind 4) and the other
    // link's hook keep "S".
    selecionarCabecalho(3);
    acao("InativarTodosGatilhos1")->trigger();
    EXPECT_EQ(p.t.ui.informacoes.last(), QStringLiteral("Gatilhos Inativados com sucesso."));
    EXPECT_EQ(gatilhos(), (QStringList{"T1|2|3|999|N", "T2|2|3|999|N", "T4|2|4|999|S"}));
    EXPECT_EQ(p.kb.valor(QStringLiteral("SELECT VESK_CONVERSAO_GATILHOS_ATIVO FROM VESK_CONVERSAO_GATILHOS "
                                        "WHERE VESK_CONVERSAO_TABELAS_ID = ?"),
                         {outra})
                  .toString(),
              QStringLiteral("S"));
    // Inactive hooks are drawn silver, active ones black.
    ASSERT_EQ(nos(3).size(), 2);
    // Inactive hooks are drawn silver and active ones black.
    EXPECT_EQ(arvore->topLevelItem(2)->child(0)->foreground(0).color(), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(arvore->topLevelItem(3)->child(0)->foreground(0).color(), QColor(Qt::black));

    selecionarCabecalho(3);
    acao("AtivarTodosGatilhos1")->trigger();
    EXPECT_EQ(p.t.ui.informacoes.last(), QStringLiteral("Gatilhos Ativados com sucesso."));
    EXPECT_EQ(gatilhos(), (QStringList{"T1|2|3|999|S", "T2|2|3|999|S", "T4|2|4|999|S"}));
}

TEST_F(Step4Hooks, HooksWrittenOrderedDuplicatedSwitchedAndRemovedRunAsTheTabLeftThem)
{
    // Seven hooks across all four kinds. Positions are set afterwards so that the creation order
    // (B, A, inactive) differs from the run order.
    const int oB = criar(1, QStringLiteral("origem antes B"));
    const int oA = criar(1, QStringLiteral("origem antes A"));
    const int oInativo = criar(1, QStringLiteral("origem antes inativo"));
    const int oDepois = criar(2, QStringLiteral("origem depois"));
    const int removido = criar(2, QStringLiteral("removido"));
    const int dAntes = criar(3, QStringLiteral("destino antes"));
    const int dDepois = criar(4, QStringLiteral("destino depois"));
    // Source before-hooks get positions B=2, A=1 and inactive=0, so the tree lists them as
    // inactive, A, B.
    editar(oB, kInsertLog.arg(QStringLiteral("o-antes-B")), 2);
    editar(oA, kInsertLog.arg(QStringLiteral("o-antes-A")), 1);
    editar(oInativo, kInsertLog.arg(QStringLiteral("o-inativo")), 0);
    editar(oDepois, kInsertLog.arg(QStringLiteral("o-depois")), 1);
    editar(removido, kInsertLog.arg(QStringLiteral("removido")), 0);
    editar(dAntes, QStringLiteral("INSERT INTO HOOK_LOG (TEXTO) SELECT 'd-antes-' || COUNT(*) FROM CLIENTES;"), 1);
    editar(dDepois, QStringLiteral("INSERT INTO HOOK_LOG (TEXTO) SELECT 'd-depois-' || COUNT(*) FROM CLIENTES;"), 1);
    EXPECT_EQ(nos(1), (QStringList{"origem antes inativo", "origem antes A", "origem antes B"}));

    // "Inativar Gatilho" (with its save question) switches one hook off.
    selecionar(oInativo);
    // The inactive hook keeps position 0 but gets ACTIVE "N", so the run skips it even though it
    // would come first.
    acao("InativarGatilho1")->trigger();
    // A duplicate of the target's after-hook runs too, after the original (position 999).
    selecionar(dDepois);
    // The copy gets the prefix "Copy " and position 999, so it sorts and runs after the original
    // at position 1.
    acao("DuplicarGatilho1")->trigger();
    EXPECT_EQ(nos(4), (QStringList{"destino depois", "Copy destino depois"}));
    // Removed after confirming.
    selecionar(removido);
    p.t.ui.resposta = true;
    acao("RemoverGatilho1")->trigger();
    EXPECT_EQ(p.t.ui.perguntas.last(), QStringLiteral("Deseja Realmente Excluir o Gatilho (removido) Selecionado?"));
    EXPECT_EQ(gatilhos(), (QStringList{"origem antes inativo|1|1|0|N", "origem antes A|1|1|1|S", "origem antes B|1|1|2|S",
                                       "origem depois|1|2|1|S", "destino antes|2|3|1|S", "destino depois|2|4|1|S",
                                       "Copy destino depois|2|4|999|S"}));
    // After removal no hook is current, so the hook id field is cleared.
    EXPECT_EQ(filho<QLineEdit>("EditCodGatilho")->text(), QString());

    // Expected origin log: A (pos 1), B (pos 2), then the after-hook; the inactive and removed
    // hooks never run. On the target, the before-hook sees 0 CLIENTES rows and both after-hooks
    // see the 3 converted rows.
    const QString log = converter();
    EXPECT_EQ(LinhasDaTabela(p.destino, QStringLiteral("CLIENTES")), 3) << log.toStdString();
    EXPECT_EQ(linhasLog(p.origem), (QStringList{"o-antes-A", "o-antes-B", "o-depois"})) << log.toStdString();
    EXPECT_EQ(linhasLog(p.destino), (QStringList{"d-antes-0", "d-depois-3", "d-depois-3"})) << log.toStdString();
}

TEST_F(Step4Hooks, RunningAHookNowUsesItsSideAndAFailureIsShown)
{
    // A kind-2 hook runs on the source and a kind-4 hook on the target. The target one references
    // a table that does not exist.
    const int origem = criar(2, QStringLiteral("agora origem"));
    const int destino = criar(4, QStringLiteral("agora destino"));
    editar(origem, kInsertLog.arg(QStringLiteral("agora-o")), 1);
    editar(destino, QStringLiteral("INSERT INTO TABELA_QUE_NAO_EXISTE VALUES (1);"), 1);

    selecionar(origem);
    p.t.ui.resposta = true;
    p.t.ui.perguntas.clear();
    QTest::mouseClick(filho<QToolButton>("btnExecGatilho"), Qt::LeftButton);
    // Running asks two questions, for the execution and for the transaction. The label lands only
    // in the source's HOOK_LOG.
    EXPECT_EQ(p.t.ui.perguntas, (QStringList{"Confirma a Execução do Gatilho?", "Confirma Transação?"}));
    EXPECT_EQ(linhasLog(p.origem), QStringList{"agora-o"});
    EXPECT_TRUE(linhasLog(p.destino).isEmpty());
    EXPECT_EQ(p.t.ui.aguardesAbertos, 0);

    selecionar(destino);
    acao("ExecutarGatilho1")->trigger();
    // The failed script is reported through the error dialog, with the database's message naming
    // the missing table.
    ASSERT_FALSE(p.t.ui.erros.isEmpty());
    EXPECT_TRUE(p.t.ui.erros.last().startsWith(QStringLiteral("Ocorreu o Seguinte erro ao Processar Script: ")))
        << p.t.ui.erros.last().toStdString();
    EXPECT_TRUE(p.t.ui.erros.last().contains(QStringLiteral("TABELA_QUE_NAO_EXISTE"))) << p.t.ui.erros.last().toStdString();

    // Declined, inactive and empty hooks run nothing.
    selecionar(origem);
    // The first run is declined. The second is refused as inactive because the box was unchecked,
    // and the third is refused because the script is blank after trimming.
    p.t.ui.respostas = {false};
    acao("ExecutarGatilho1")->trigger();
    filho<QCheckBox>("Ativo")->setChecked(false);
    acao("ExecutarGatilho1")->trigger();
    EXPECT_EQ(p.t.ui.avisos.last(), QStringLiteral("Atenção Gatilho Inativo. Não é possivel executa-lo."));
    filho<QCheckBox>("Ativo")->setChecked(true);
    editor->setText(QStringLiteral("  \n"));
    p.t.ui.resposta = true;
    acao("ExecutarGatilho1")->trigger();
    EXPECT_EQ(p.t.ui.avisos.last(), QStringLiteral("Não à Script para ser Executado."));
    EXPECT_EQ(linhasLog(p.origem), QStringList{"agora-o"});
    // Running from the tab leaves the row as it was.
    EXPECT_EQ(gatilhos(), (QStringList{"agora origem|1|2|1|S", "agora destino|2|4|1|S"}));
}

TEST_F(Step4Hooks, NewHookWithoutACurrentLinkWarnsAndGoesToTheFirstTab)
{
    // Deleting the link behind the frame's back and reloading leaves the grid without a current
    // link.
    p.kb.executar(QStringLiteral("DELETE FROM VESK_CONVERSAO_TABELAS WHERE VESK_CONVERSAO_TABELAS_ID = ?"), {tabela});
    frame->reabrirLigacoes();
    frame->cxPgControl()->setCurrentIndex(static_cast<int>(PaginaEtapa4::Gatilhos));
    selecionarCabecalho(1);
    p.t.ui.respostaTexto = QStringLiteral("sem tabela");
    acao("NovoGatilho1")->trigger();
    EXPECT_EQ(p.t.ui.avisos.last(), QStringLiteral("Atenção Selecione uma Tabela para Inserir um novo Gatilho."));
    // The warning sends the user back to tab 0, where links are chosen.
    EXPECT_EQ(frame->cxPgControl()->currentIndex(), 0);
}

TEST_F(Step4HooksFinished, AFinishedLinkIsReadOnlyAndAClickOnTheTreeSaysWhy)
{
    // A finished link makes the editor read-only, removes the tree's context menu and tints the
    // tree light yellow (FFFFE0).
    EXPECT_TRUE(editor->isReadOnly());
    EXPECT_EQ(arvore->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_EQ(arvore->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xE0));
    // A click on the first header is enough to raise the explanation.
    QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {}, arvore->visualItemRect(arvore->topLevelItem(0)).center());
    ASSERT_FALSE(p.t.ui.avisos.isEmpty());
    EXPECT_EQ(p.t.ui.avisos.last(),
              QStringLiteral("Só é possivel Criar Gatilhos com Status de Não Finalizado. Caso queira criar um gatilho \r\n"
                             "Desmarque o Campo Finalizado na Aba [Tabelas Destino]."));
}

TEST_F(Step4Hooks, ExecutarScriptsOpensTheProjectsSavedScriptsModally)
{
    // A saved script of this project is inserted so the window has one entry to list.
    p.kb.inserir(QStringLiteral("VESK_EXEC_SCRIPT"), {{"VESK_CONVERSAO_ID", p.projeto},
                                                     {"VESK_EXEC_SCRIPT_NAME", QStringLiteral("Do projeto")},
                                                     {"VESK_EXEC_SCRIPT_TYPE_CONECT", 1}});
    QPushButton* botao = frame->botao(QStringLiteral("btnExecutarScript"));
    ASSERT_NE(botao, nullptr);
    EXPECT_TRUE(botao->isEnabled());
    botao->click();
    auto* janela = frame->findChild<TfrmExecuteScript*>();
    ASSERT_NE(janela, nullptr);
    // The script window opens modal, and reject() closes it so the test does not block.
    EXPECT_TRUE(janela->isModal());
    EXPECT_TRUE(janela->isVisible());
    ASSERT_EQ(janela->cdsScript().size(), 1u);
    EXPECT_EQ(janela->cdsScript().front().SCRIPT_NAME, QStringLiteral("Do projeto"));
    janela->reject();
}

TEST_F(Step4Hooks, FailedWritesAreReportedAndLoseNothing)
{
    // A copy of a name of 198 characters does not fit the name column: no copy is made.
    const QString longo(198, QLatin1Char('g'));
    const int id = criar(1, longo);
    selecionar(id);
    acao("DuplicarGatilho1")->trigger();
    ASSERT_FALSE(p.t.ui.erros.isEmpty());
    EXPECT_TRUE(p.t.ui.erros.last().startsWith(QStringLiteral("Ocorreu o Seguinte erro ao Processar Script: ")));
    // The failed insert leaves only the original hook.
    EXPECT_EQ(gatilhos().size(), 1);

    // A save the knowledge base refuses (a character its character set cannot hold) keeps
    // the editor as it was typed.
    selecionar(id);
    p.t.ui.erros.clear();
    // The euro sign makes the knowledge base refuse the update. The typed name, script and open
    // panel all survive, and the row keeps the old name.
    filho<QLineEdit>("EditNomeGatilho")->setText(QStringLiteral("Custo em €"));
    editor->setText(QStringLiteral("SELECT 1;"));
    acao("CompilarGatilho1")->trigger();
    ASSERT_FALSE(p.t.ui.erros.isEmpty());
    EXPECT_TRUE(filho<QWidget>("Panel12")->isVisible());
    EXPECT_EQ(editor->text(), QStringLiteral("SELECT 1;"));
    EXPECT_EQ(filho<QLineEdit>("EditNomeGatilho")->text(), QStringLiteral("Custo em €"));
    EXPECT_EQ(gatilhos(), QStringList{longo + QStringLiteral("|1|1|999|S")});
}
