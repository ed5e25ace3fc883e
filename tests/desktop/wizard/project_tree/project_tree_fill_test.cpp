// The project tree over a real knowledge base: how it fills (projects without folder
// first, folders with their subfolders and projects loaded at the first expansion, ids
// that coincide between folders and projects), the selection of the current project and
// what it resets, the clearing of the current project, the menu's enabling as the user
// finds it, and dragging projects onto folders.
#include "tests/desktop/wizard/project_tree/project_tree_fixture.h"

#include "desktop/wizard/project_tree/visao_arvore_projetos.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include "tests/support/gui_wait.h"

// An empty knowledge base still enables creating the first folder and the first project, while
// deleting a project and removing a folder stay disabled because there is no node to act on.
TEST_F(ProjectTreeTest, AnEmptyKnowledgeBaseShowsAnEmptyTreeThatOffersTheFirstFolderAndProject)
{
    // Loading with no rows leaves the model empty but still sets the menu's enabling, which the
    // assertions below read.
    arvore->CarregarArvore();

    EXPECT_EQ(modelo().rowCount(), 0);
    EXPECT_TRUE(arvore->item(QStringLiteral("CriarPasta1"))->isEnabled());
    EXPECT_TRUE(arvore->item(QStringLiteral("CriarUmaNovaConverso1"))->isEnabled());
    EXPECT_FALSE(arvore->item(QStringLiteral("DeletarConverso1"))->isEnabled());
    EXPECT_FALSE(arvore->item(QStringLiteral("RemoverPasta1"))->isEnabled());
}

TEST_F(ProjectTreeTest, ProjectsWithoutFolderComeFirstAndFolderContentAppearsAtTheFirstExpansion)
{
    // Folder and project ids coincide on purpose: every lookup must tell them apart.
    const int vendas = pasta(QStringLiteral("Vendas "), std::nullopt, 2);
    // The ids clash on purpose: Compras is 1 like " Solto A", Vendas is 2 like "Na pasta", and Sub
    // is 3 like "Solto B".
    const int compras = pasta(QStringLiteral("Compras"), std::nullopt, 1);
    // The subfolder's non-ASCII name must survive the round trip through the knowledge base.
    const int sub = pasta(QString::fromUtf8("Sub d'Água"), vendas, 3);
    projeto(QStringLiteral("Solto B"), std::nullopt, 3);
    projeto(QStringLiteral(" Solto A"), std::nullopt, 1);
    projeto(QStringLiteral("Na pasta"), vendas, 2);
    projeto(QString::fromUtf8("Na subpasta ção"), sub, 4);
    projeto(QStringLiteral("Em compras"), compras, 5);

    arvore->CarregarArvore();
    // Loose projects come before folders, and each group is ordered by name with its blanks
    // ignored, so " Solto A" comes first and "Vendas " shows as "Vendas". Folders show 21 and no
    // content before any expansion.
    EXPECT_EQ(arvoreComoTexto(), (QStringList{QStringLiteral("C1 [Solto A] 14"), QStringLiteral("C3 [Solto B] 14"),
                                              QStringLiteral("P1 [Compras] 21"), QStringLiteral("P2 [Vendas] 21")}));
    // After loading, the current index is row 0, which is the project C1.
    EXPECT_EQ(arvore->visao()->currentIndex(), modelo().index(0, 0)) << "the first node is selected";
    // Vendas reports children although none are loaded yet, so the view draws its expand button.
    EXPECT_TRUE(modelo().hasChildren(no(TipoNoArvore::Pasta, vendas, 0))) << "a folder shows its expand button";

    // Expanding one folder loads every folder's content. The wait message is recorded twice, and
    // the count of open waits returns to zero.
    arvore->visao()->expand(no(TipoNoArvore::Pasta, vendas, 0));
    // One expansion loads the content of every folder; the subfolder's projects are there
    // as soon as it is expanded too.
    EXPECT_EQ(ui.aguardes, (QStringList{QStringLiteral("Aguarde Consultando Projetos..."),
                                        QStringLiteral("Aguarde Consultando Projetos...")}));
    EXPECT_EQ(ui.aguardesAbertos, 0);
    // Sub is at level 1 under Vendas. Locating it by type keeps it apart from the project "Solto
    // B", which has the same id.
    arvore->visao()->expand(no(TipoNoArvore::Pasta, sub, 1));
    // Compras holds C5 although only Vendas was expanded. Inside a folder, subfolders come before
    // projects, so P3 precedes C2. The expanded folders show 20 and Compras keeps 21.
    EXPECT_EQ(arvoreComoTexto(),
              (QStringList{QStringLiteral("C1 [Solto A] 14"), QStringLiteral("C3 [Solto B] 14"),
                           QStringLiteral("P1 [Compras] 21"), QStringLiteral("  C5 [Em compras] 14"),
                           QStringLiteral("P2 [Vendas] 20"), QString::fromUtf8("  P3 [Sub d'Água] 20"),
                           QString::fromUtf8("    C4 [Na subpasta ção] 14"), QStringLiteral("  C2 [Na pasta] 14")}));

    // Expanding again adds nothing twice; collapsing shows the closed picture again.
    arvore->visao()->expand(no(TipoNoArvore::Pasta, compras, 0));
    // Expanding Compras adds nothing new. The count is 2 loose projects, 3 folders and 3 projects
    // in folders, which makes 8.
    EXPECT_EQ(modelo().todosEmOrdem().size(), 8);
    arvore->visao()->collapse(no(TipoNoArvore::Pasta, vendas, 0));
    // Collapsing Vendas gives it the closed-folder picture again.
    EXPECT_EQ(modelo().figura(no(TipoNoArvore::Pasta, vendas, 0)), FiguraNo::PastaFechada);
}

TEST_F(ProjectTreeTest, SelectingAProjectMakesItCurrentAndResetsWhatDependsOnIt)
{
    const int p = pasta(QStringLiteral("Pasta"));
    const int a = projeto(QString::fromUtf8("Projeto d'Ávila"));
    const int b = projeto(QStringLiteral("Outro"), p);
    // Setting the language first makes the caption built below come out in Portuguese.
    dm.contexto().alterar([](ContextoExecucao& c) { c.IdiomaSistema = QStringLiteral("Português(Brasil)"); });
    arvore->CarregarArvore();
    // The spies start after loading, so they count only the signals caused by the clicks and keys
    // below.
    QSignalSpy legendas(arvore.get(), &ArvoreProjetos::legendaProjetoAlterada);
    QSignalSpy selecoes(arvore.get(), &ArvoreProjetos::projetoSelecionado);

    // A double click on the project's row.
    const QModelIndex noA = no(TipoNoArvore::Projeto, a, 0);
    // The row's centre is a point inside the shown viewport. It depends on the widget being sized
    // and shown in SetUp.
    const QPoint centro = arvore->visao()->visualRect(noA).center();
    QTest::mouseClick(arvore->visao()->viewport(), Qt::LeftButton, {}, centro);
    // The single click and the double click together give exactly one projetoSelecionado, as
    // checked below.
    QTest::mouseDClick(arvore->visao()->viewport(), Qt::LeftButton, {}, centro);

    EXPECT_EQ(dm.contexto().snapshot().ConversaoAtualId, a);
    EXPECT_EQ(dm.contexto().snapshot().NomeConversaoAtual, QString::fromUtf8("Projeto d'Ávila"));
    // The caption reads the prefix, the project id, " - " and the name, exactly as stored.
    const QString legenda = QStringLiteral("Conversão Selecionada: %1 - Projeto d'Ávila").arg(a);
    EXPECT_EQ(dm.contexto().snapshot().CaptionConversaoSelecionada, legenda);
    ASSERT_FALSE(legendas.isEmpty());
    EXPECT_EQ(legendas.last().at(0).toString(), legenda);
    EXPECT_EQ(modelo().figura(noA), FiguraNo::ProjetoAtual);
    EXPECT_EQ(selecoes.size(), 1);

    // Enter on a project of a folder: the previous one loses its mark.
    arvore->visao()->expand(no(TipoNoArvore::Pasta, p, 0));
    const QModelIndex noB = no(TipoNoArvore::Projeto, b, 1);
    arvore->visao()->setCurrentIndex(noB);
    // Return on the current project selects it as the double click did. The id of a moves to
    // ConversaoAnteriorId.
    QTest::keyClick(arvore->visao(), Qt::Key_Return);
    EXPECT_EQ(dm.contexto().snapshot().ConversaoAtualId, b);
    EXPECT_EQ(dm.contexto().snapshot().ConversaoAnteriorId, a);
    EXPECT_EQ(modelo().figura(noA), FiguraNo::Projeto);
    EXPECT_EQ(modelo().figura(noB), FiguraNo::ProjetoAtual);
    EXPECT_EQ(selecoes.size(), 2);

    // A folder leaves no project current, and what depends on the project starts again.
    arvore->visao()->setCurrentIndex(no(TipoNoArvore::Pasta, p, 0));
    arvore->SelecionarProjeto();
    EXPECT_EQ(dm.contexto().snapshot().ConversaoAtualId, 0);
    EXPECT_EQ(dm.contexto().snapshot().ConversaoAnteriorId, b);
    EXPECT_EQ(modelo().figura(noB), FiguraNo::Projeto);
    EXPECT_EQ(selecoes.size(), 3);
}

TEST_F(ProjectTreeTest, ClearingTheCurrentProjectShowsQuestionMarksInTheLanguageOfTheInterface)
{
    // Only one project is created, so each pass of the loop below reuses it.
    const int a = projeto(QStringLiteral("Alfa"));
    const struct {
        const char* idioma;
        const char* selecionada;
        const char* limpa;
    } casos[] = {
        {"Português(Brasil)", "Conversão Selecionada: %1 - Alfa", "Conversão Selecionada: ???"},
        {"Inglês", "Conversion Selected: %1 - Alfa", "Conversion Selected: ???"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.idioma);
        // Each language is set before reloading, so both the selected caption and the cleared
        // caption use it.
        dm.contexto().alterar([&](ContextoExecucao& x) { x.IdiomaSistema = QString::fromUtf8(c.idioma); });
        arvore->CarregarArvore();
        // The spy is created inside the loop, so each language counts only its own disconnection.
        QSignalSpy desconectado(arvore.get(), &ArvoreProjetos::projetoDesconectado);
        arvore->visao()->setCurrentIndex(no(TipoNoArvore::Projeto, a, 0));
        arvore->SelecionarProjeto();
        EXPECT_EQ(dm.contexto().snapshot().CaptionConversaoSelecionada, QString::fromUtf8(c.selecionada).arg(a));

        // The disconnect entry is fired by its object name, just as its shortcut or the menu would
        // fire it.
        arvore->item(QStringLiteral("DesconectarConverso1"))->trigger();

        EXPECT_EQ(dm.contexto().snapshot().CaptionConversaoSelecionada, QString::fromUtf8(c.limpa));
        EXPECT_EQ(dm.contexto().snapshot().ConversaoAtualId, 0);
        EXPECT_TRUE(dm.contexto().snapshot().NomeConversaoAtual.isEmpty());
        EXPECT_EQ(modelo().figura(no(TipoNoArvore::Projeto, a, 0)), FiguraNo::Projeto);
        EXPECT_EQ(desconectado.size(), 1);
    }
}

TEST_F(ProjectTreeTest, TheMenuFollowsTheSelectedNodeAndItsLevel)
{
    const int p = pasta(QStringLiteral("Pasta"));
    const int s = pasta(QStringLiteral("Sub"), p);
    const int solto = projeto(QStringLiteral("Solto"));
    const int naSub = projeto(QStringLiteral("Na sub"), s);
    arvore->CarregarArvore();
    // Everything is expanded so that the subfolder and its project exist before they are looked up
    // by level.
    expandirTudo();
    const struct {
        const char* caso;
        QModelIndex no;
        QStringList habilitados;
        QStringList desabilitados;
        bool projeto;
    } casos[] = {
        {"top-level folder", no(TipoNoArvore::Pasta, p, 0),
         {QStringLiteral("RemoverPasta1"), QStringLiteral("RenomearPasta1"), QStringLiteral("ImportarProjeto1"),
          QStringLiteral("CriarSubPasta1"), QStringLiteral("CriarPasta1")},
         {QStringLiteral("DeletarConverso1"), QStringLiteral("ExportarProjeto1")}, false},
        {"subfolder", no(TipoNoArvore::Pasta, s, 1),
         {QStringLiteral("RemoverPasta1"), QStringLiteral("CriarSubPasta1")}, {QStringLiteral("ClonarConverso1")}, false},
        {"project at the top", no(TipoNoArvore::Projeto, solto, 0),
         {QStringLiteral("DeletarConverso1"), QStringLiteral("ExportarProjeto1"), QStringLiteral("AtivarTodosGatilhos1"),
          QStringLiteral("LocalizarConverso1")},
         {QStringLiteral("CriarSubPasta1"), QStringLiteral("RemoverPasta1"), QStringLiteral("ImportarProjeto1")}, true},
        {"project in a subfolder", no(TipoNoArvore::Projeto, naSub, 2),
         {QStringLiteral("ClonarConverso1"), QStringLiteral("RemoverConversoPasta1")}, {QStringLiteral("CriarSubPasta1")}, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // An invalid index would make the case check a click on nothing, so the case stops here
        // instead.
        ASSERT_TRUE(c.no.isValid());
        // The click handler recomputes the menu for the node and its level, and the loops below
        // read the result.
        clicar(c.no);
        for (const QString& nome : c.habilitados)
            EXPECT_TRUE(arvore->item(nome)->isEnabled()) << nome.toStdString();
        for (const QString& nome : c.desabilitados)
            EXPECT_FALSE(arvore->item(nome)->isEnabled()) << nome.toStdString();
        // The schedules, documents and variables of a project are offered with the project,
        // never on a folder.
        for (const char* nome : {"AgendarConverso1", "Documentao1", "VariveisdeEntrada1"})
            EXPECT_EQ(arvore->item(QLatin1String(nome))->isEnabled(), c.projeto) << nome;
    }

    // Disconnected, nothing but the submenus' own entries is enabled.
    arvore->LimparArvore();
    // The tree is cleared and the data module's connection is closed, so the next recomputation
    // sees a disconnected base.
    dm.SQLConectionBaseOstravelt().close();
    // Even the creation entries, which an empty but connected base enables, must now be disabled.
    arvore->AtualizarMenu();
    EXPECT_FALSE(arvore->item(QStringLiteral("CriarPasta1"))->isEnabled());
    EXPECT_FALSE(arvore->item(QStringLiteral("CriarUmaNovaConverso1"))->isEnabled());
}

TEST_F(ProjectTreeTest, TheMenuCarriesItsShortcutsWhileTheTreeHasTheFocus)
{
    const struct {
        const char* item;
        QKeySequence atalho;
    } casos[] = {
        {"CriarPasta1", QKeySequence(Qt::CTRL | Qt::Key_N)},
        {"CriarSubPasta1", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N)},
        {"RenomearPasta1", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"CriarUmaNovaConverso1", QKeySequence(Qt::Key_Insert)},
        {"RemoverConversoPasta1", QKeySequence(Qt::CTRL | Qt::Key_E)},
        {"DeletarConverso1", QKeySequence(Qt::CTRL | Qt::Key_D)},
        {"RenomearConverso1", QKeySequence(Qt::CTRL | Qt::Key_R)},
        {"LocalizarConverso1", QKeySequence(Qt::CTRL | Qt::Key_F)},
        {"ClonarConverso1", QKeySequence(Qt::CTRL | Qt::Key_C)},
        {"DesconectarConverso1", QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {"AgendarConverso1", QKeySequence(Qt::CTRL | Qt::Key_H)},
        {"Documentao1", QKeySequence(Qt::CTRL | Qt::Key_P)},
        {"VariveisdeEntrada1", QKeySequence(Qt::CTRL | Qt::Key_G)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.item);
        QAction* acao = arvore->item(QLatin1String(c.item));
        // A missing object name would make the next line dereference null, so the case stops
        // first.
        ASSERT_NE(acao, nullptr);
        EXPECT_EQ(acao->shortcut(), c.atalho);
        // Each action must belong to the tree widget itself, or its shortcut would not reach it
        // while the tree has focus.
        EXPECT_TRUE(arvore->actions().contains(acao));
    }

    // Insert on the focused tree asks for a new project's name.
    arvore->CarregarArvore();
    // A keyboard shortcut needs the window to be active and the view to have focus. Focus arrives
    // through the event loop, so the test waits for it.
    QApplication::setActiveWindow(arvore.get());
    arvore->visao()->setFocus();
    WAIT_UNTIL(arvore->visao()->hasFocus());
    // No answer is prepared for the name prompt, so the test checks only that the question was
    // asked.
    ui.respostaTexto = std::nullopt;
    QTest::keyClick(arvore->visao(), Qt::Key_Insert);
    // Insert asks exactly once, with this question.
    EXPECT_EQ(ui.perguntasTexto, QStringList{QStringLiteral("Nome Projeto Conversão:")});
}

// Drops of one project on each kind of node: where the project lands in the tree and in
// the knowledge base, or that nothing moves.
TEST_F(ProjectTreeTest, DroppingAProjectMovesItOnlyIntoAFolder)
{
    const int a = pasta(QStringLiteral("A"));
    const int s = pasta(QStringLiteral("S"), a);
    const int b = pasta(QStringLiteral("B"));
    const int emA = projeto(QStringLiteral("Em A"), a);
    const int emS = projeto(QStringLiteral("Em S"), s);
    const int solto = projeto(QStringLiteral("Solto"));
    // This is the only project that gets dropped. Solto serves as a loose target, while Em A and
    // Em S are targets inside a folder.
    const int arrastado = projeto(QStringLiteral("Arrastado"));
    const struct {
        const char* caso;
        TipoNoArvore tipo;
        int id;
        int nivel;
        int pastaEsperada;   // 0: stays out of every folder
        int nivelEsperado;
    } casos[] = {
        {"onto a top-level folder", TipoNoArvore::Pasta, a, 0, a, 1},
        {"onto an empty folder", TipoNoArvore::Pasta, b, 0, b, 1},
        {"onto a subfolder", TipoNoArvore::Pasta, s, 1, s, 2},
        {"onto a project of a top-level folder", TipoNoArvore::Projeto, emA, 1, a, 1},
        {"onto a project of a subfolder", TipoNoArvore::Projeto, emS, 2, 0, 0},
        {"onto a project at the top", TipoNoArvore::Projeto, solto, 0, 0, 0},
        {"onto no node", TipoNoArvore::Projeto, -1, 0, 0, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The dragged project is reset to no folder before every case, so each drop starts at
        // level 0 and does not depend on the case before it.
        kb.executar(QStringLiteral("UPDATE VESK_CONVERSAO SET VESK_CONVERSAO_PASTA_ID = NULL WHERE VESK_CONVERSAO_ID = ?"),
                    {arrastado});
        arvore->CarregarArvore();
        // The tree is reloaded and expanded so that targets at levels 1 and 2 can be located.
        expandirTudo();
        const QModelIndex origem = no(TipoNoArvore::Projeto, arrastado, 0);
        ASSERT_TRUE(origem.isValid());
        // An id of -1 marks the "no node" case, which passes an empty index as the target.
        const QModelIndex alvo = c.id < 0 ? QModelIndex() : no(c.tipo, c.id, c.nivel);
        ASSERT_EQ(alvo.isValid(), c.id >= 0);

        // Dropping on a project in a top-level folder moves the dragged project into that folder.
        // Dropping on a project in a subfolder, on a loose project, or on no node leaves it loose.
        arvore->SoltarProjeto(origem, alvo);

        EXPECT_EQ(pastaDoProjeto(arrastado), c.pastaEsperada);
        const QModelIndex depois =
            no(TipoNoArvore::Projeto, arrastado, c.nivelEsperado);
        ASSERT_TRUE(depois.isValid());
        if (c.pastaEsperada != 0) {
            EXPECT_EQ(modelo().id(depois.parent()), c.pastaEsperada);
            // The moved project is appended to the folder. In the empty folder B it lands at row
            // 0.
            EXPECT_EQ(depois.row(), modelo().rowCount(depois.parent()) - 1) << "the last child of the folder";
        }
    }

    // A folder is never dragged.
    arvore->CarregarArvore();
    expandirTudo();
    // Folders carry no drag flag, but projects do.
    EXPECT_FALSE(modelo().flags(no(TipoNoArvore::Pasta, s, 1)) & Qt::ItemIsDragEnabled);
    EXPECT_TRUE(modelo().flags(no(TipoNoArvore::Projeto, solto, 0)) & Qt::ItemIsDragEnabled);
    // Passing a folder as the source moves nothing, so S keeps A as its parent in the knowledge
    // base.
    arvore->SoltarProjeto(no(TipoNoArvore::Pasta, s, 1), no(TipoNoArvore::Pasta, b, 0));
    EXPECT_EQ(kb.valor(QStringLiteral("SELECT VESK_CONVERSAO_PASTA_ID_PAI FROM VESK_CONVERSAO_PASTA WHERE "
                                      "VESK_CONVERSAO_PASTA_ID = ?"),
                       {s})
                  .toInt(),
              a);
}

TEST_F(ProjectTreeTest, ADropEventOnTheViewMovesTheProjectUnderTheCursor)
{
    const int b = pasta(QStringLiteral("Destino"));
    const int arrastado = projeto(QStringLiteral("Arrastado"));
    arvore->CarregarArvore();
    const QModelIndex alvo = no(TipoNoArvore::Pasta, b, 0);
    QMimeData dados;
    // The payload is the dragged project's id written as decimal text under the tree's own MIME
    // type.
    dados.setData(QLatin1String(kMimeProjetoArvore), QByteArray::number(arrastado));
    const QPoint ponto = arvore->visao()->visualRect(alvo).center();
    // The application delivers a drop to the widget that accepted the drag's entry.
    QDragEnterEvent entrar(ponto, Qt::MoveAction, &dados, Qt::LeftButton, Qt::NoModifier);
    // The viewport must accept the drag's entry first. The drop is checked only after that.
    QCoreApplication::sendEvent(arvore->visao()->viewport(), &entrar);
    ASSERT_TRUE(entrar.isAccepted());
    QDropEvent soltar(ponto, Qt::MoveAction, &dados, Qt::LeftButton, Qt::NoModifier);

    QCoreApplication::sendEvent(arvore->visao()->viewport(), &soltar);

    EXPECT_TRUE(ui.erros.isEmpty()) << ui.erros.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(soltar.isAccepted());
    // The drop under the cursor moves the project into Destino, where it appears at level 1.
    EXPECT_EQ(pastaDoProjeto(arrastado), b);
    EXPECT_TRUE(no(TipoNoArvore::Projeto, arrastado, 1).isValid());
}

TEST_F(ProjectTreeTest, ADragThatEndsWithoutADropMovesNothingAndExpansionLoadsAgainAfterwards)
{
    const int p = pasta(QStringLiteral("Pasta"));
    const int dentro = projeto(QStringLiteral("Dentro"), p);
    const int arrastado = projeto(QStringLiteral("Arrastado"));
    arvore->CarregarArvore();

    // While a project is dragged, expanding a folder loads nothing.
    emit arvore->visao()->arrasteIniciado(no(TipoNoArvore::Projeto, arrastado, 0));
    arvore->visao()->expand(no(TipoNoArvore::Pasta, p, 0));
    // While a drag is under way, expanding loads nothing: no content appears and no wait message
    // is shown.
    EXPECT_FALSE(no(TipoNoArvore::Projeto, dentro, 1).isValid());
    EXPECT_TRUE(ui.aguardes.isEmpty());

    // Released outside the tree: nothing moved, and the next expansion loads.
    emit arvore->visao()->arrasteEncerrado();
    EXPECT_EQ(pastaDoProjeto(arrastado), 0);
    arvore->visao()->collapse(no(TipoNoArvore::Pasta, p, 0));
    // After collapsing and expanding again, the folder loads because the earlier expansion loaded
    // nothing.
    arvore->visao()->expand(no(TipoNoArvore::Pasta, p, 0));
    EXPECT_TRUE(no(TipoNoArvore::Projeto, dentro, 1).isValid());
}
