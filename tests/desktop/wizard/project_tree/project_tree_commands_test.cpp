// The commands of the project tree's menu, run through the menu items over a real
// knowledge base: names with apostrophes and accents stored exactly (trimmed where the
// command says so), blank answers that change nothing, the refusals of folder and project
// deletion, the cascade of a deletion with the project's saved connections removed from
// Ostravelt.cfg, a rename the knowledge base refuses leaving the tree as it was, and a
// clone with its rows and its place in the tree.
#include "tests/desktop/wizard/project_tree/project_tree_fixture.h"

#include "common/config/config_file.h"
#include "desktop/wizard/project_tree/visao_arvore_projetos.h"
#include "tests/support/full_project.h"

#include <QAction>

namespace {

// Spaces at both ends, an apostrophe and accents. A new folder must store all of it as typed,
// spaces included.
const QString kAcento = QString::fromUtf8("  Pasta d'Água ção  ");

}  // namespace

// Builds on ProjectTreeTest, which supplies arvore, ui, kb and dm and the helpers pasta, projeto,
// no, clicar and modelo.
class ProjectTreeCommandsTest : public ProjectTreeTest {
protected:
    // Answers the next text question and runs the menu item.
    void executar(const char* item, std::optional<QString> resposta = std::nullopt)
    {
        // The next text question receives this answer. nullopt plays a cancelled dialog, as the
        // blank-answer loop below uses it.
        ui.respostaTexto = std::move(resposta);
        QAction* acao = arvore->item(QLatin1String(item));
        // An ASSERT inside this helper returns only from the helper: the test goes on, with the
        // failure recorded.
        ASSERT_NE(acao, nullptr) << item;
        acao->trigger();
    }

    // Reads the stored name straight from the knowledge base. A removed folder yields an empty
    // name, which the removal cases read as "gone".
    QString nomePasta(int id)
    {
        return kb.valor(QStringLiteral("SELECT VESK_CONVERSAO_NOME_PASTA FROM VESK_CONVERSAO_PASTA "
                                       "WHERE VESK_CONVERSAO_PASTA_ID = ?"),
                        {id})
            .toString();
    }
    QString nomeProjeto(int id)
    {
        return kb.valor(QStringLiteral("SELECT VESK_CONVERSAO FROM VESK_CONVERSAO WHERE VESK_CONVERSAO_ID = ?"), {id})
            .toString();
    }
    int contar(const QString& tabela)
    {
        // The table name is spliced into the SQL, so only fixed table names are passed.
        return kb.valor(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabela)).toInt();
    }
};

TEST_F(ProjectTreeCommandsTest, FoldersAreCreatedRenamedAndNamedExactlyAsTyped)
{
    // The tree must be loaded from the knowledge base before any menu item can act on it.
    arvore->CarregarArvore();
    executar("CriarPasta1", kAcento);
    ASSERT_EQ(modelo().rowCount(), 1);
    const QModelIndex pastaNo = modelo().index(0, 0);
    const int pastaId = modelo().id(pastaNo);
    EXPECT_EQ(nomePasta(pastaId), kAcento) << "a new folder keeps the name as typed";
    EXPECT_EQ(modelo().figura(pastaNo), FiguraNo::PastaFechada);
    EXPECT_EQ(ui.perguntasTexto, QStringList{QStringLiteral("Pasta:")});

    clicar(pastaNo);
    executar("CriarSubPasta1", QStringLiteral("Sub'1"));
    executar("CriarSubPasta1", QStringLiteral("Sub'2"));
    ASSERT_EQ(modelo().rowCount(pastaNo), 2);
    // The later subfolder, Sub'2, is at row 0: a new subfolder is placed before its siblings.
    EXPECT_EQ(modelo().nome(modelo().index(0, 0, pastaNo)), QStringLiteral("Sub'2")) << "a subfolder comes first";
    const int sub = modelo().id(modelo().index(0, 0, pastaNo));
    EXPECT_EQ(kb.valor(QStringLiteral("SELECT VESK_CONVERSAO_PASTA_ID_PAI FROM VESK_CONVERSAO_PASTA "
                                      "WHERE VESK_CONVERSAO_PASTA_ID = ?"),
                       {sub})
                  .toInt(),
              pastaId);

    // From a second-level node the subfolder goes beside it, under the same folder.
    clicar(modelo().index(0, 0, pastaNo));
    // The node clicked is Sub'2 at the second level, so Sub 3 becomes its sibling and the folder
    // ends with three children.
    executar("CriarSubPasta1", QStringLiteral("Sub 3"));
    EXPECT_EQ(modelo().rowCount(pastaNo), 3);

    clicar(pastaNo);
    // The knowledge base gets the trimmed name, while the tree node keeps the text as typed,
    // spaces and all.
    executar("RenomearPasta1", QString::fromUtf8("  Renomeada d'Ávila "));
    EXPECT_EQ(nomePasta(pastaId), QString::fromUtf8("Renomeada d'Ávila")) << "a rename stores the trimmed name";
    EXPECT_EQ(modelo().nome(pastaNo), QString::fromUtf8("  Renomeada d'Ávila "));

    // Cancelled or blank answers change nothing.
    for (const std::optional<QString>& resposta : {std::optional<QString>(), std::optional<QString>(QStringLiteral("   "))}) {
        SCOPED_TRACE(resposta ? "blank" : "cancelled");
        const int pastas = contar(QStringLiteral("VESK_CONVERSAO_PASTA"));
        const QStringList antes = arvoreComoTexto();
        executar("CriarPasta1", resposta);
        executar("CriarSubPasta1", resposta);
        executar("RenomearPasta1", resposta);
        EXPECT_EQ(contar(QStringLiteral("VESK_CONVERSAO_PASTA")), pastas);
        EXPECT_EQ(arvoreComoTexto(), antes);
        EXPECT_EQ(nomePasta(pastaId), QString::fromUtf8("Renomeada d'Ávila"));
    }
    EXPECT_TRUE(ui.erros.isEmpty()) << ui.erros.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ProjectTreeCommandsTest, ARenameTheKnowledgeBaseRefusesLeavesTheTreeAsItWas)
{
    const int p = pasta(QStringLiteral("Pasta"));
    const int c = projeto(QStringLiteral("Projeto"));
    arvore->CarregarArvore();
    const QStringList antes = arvoreComoTexto();
    // 101 characters, one over what the name columns hold, so the knowledge base refuses both
    // renames.
    const QString longo(101, QLatin1Char('x'));   // the names hold 100 characters

    clicar(no(TipoNoArvore::Pasta, p, 0));
    executar("RenomearPasta1", longo);
    clicar(no(TipoNoArvore::Projeto, c, 0));
    executar("RenomearConverso1", longo);

    // One error for each refused rename. The tree must not show the new name for either.
    EXPECT_EQ(ui.erros.size(), 2);
    EXPECT_EQ(arvoreComoTexto(), antes);
    EXPECT_EQ(nomePasta(p), QStringLiteral("Pasta"));
    EXPECT_EQ(nomeProjeto(c), QStringLiteral("Projeto"));
}

TEST_F(ProjectTreeCommandsTest, ANewProjectGoesIntoTheFolderClickedLastOrToTheTop)
{
    const int p = pasta(QStringLiteral("Pasta"));
    const int outra = pasta(QStringLiteral("Outra"));
    arvore->CarregarArvore();

    // The folder was clicked: the project goes into it, trimmed in the knowledge base.
    clicar(no(TipoNoArvore::Pasta, p, 0));
    // The click on the folder names the target. The name is stored trimmed, and the project is
    // created unlocked (VESK_BLOQUEADO 'N').
    executar("CriarUmaNovaConverso1", QString::fromUtf8(" Projeto d'Ávila "));
    ASSERT_EQ(modelo().rowCount(no(TipoNoArvore::Pasta, p, 0)), 1);
    const QModelIndex novo = modelo().index(0, 0, no(TipoNoArvore::Pasta, p, 0));
    EXPECT_EQ(modelo().figura(novo), FiguraNo::Projeto);
    EXPECT_EQ(nomeProjeto(modelo().id(novo)), QString::fromUtf8("Projeto d'Ávila"));
    EXPECT_EQ(pastaDoProjeto(modelo().id(novo)), p);
    EXPECT_EQ(kb.valor(QStringLiteral("SELECT VESK_BLOQUEADO FROM VESK_CONVERSAO WHERE VESK_CONVERSAO_ID = ?"),
                       {modelo().id(novo)})
                  .toString(),
              QStringLiteral("N"));

    // Selected without the click that names it (the keyboard): no folder.
    arvore->visao()->setCurrentIndex(no(TipoNoArvore::Pasta, outra, 0));
    executar("CriarUmaNovaConverso1", QStringLiteral("Solto"));
    const QModelIndex solto = modelo().index(modelo().rowCount() - 1, 0);
    EXPECT_EQ(modelo().nome(solto), QStringLiteral("Solto"));
    EXPECT_EQ(pastaDoProjeto(modelo().id(solto)), 0);

    // The proposed name is the Part's.
    EXPECT_EQ(ui.perguntasTexto.last(), QStringLiteral("Nome Projeto Conversão:"));
}

TEST_F(ProjectTreeCommandsTest, ProjectsAreRenamedFoundAndTakenOutOfTheirFolder)
{
    const int p = pasta(QStringLiteral("Pasta"));
    const int alfa = projeto(QStringLiteral("Alfa"), p);
    const int beta = projeto(QString::fromUtf8("Ávila Beta"), p);
    projeto(QString::fromUtf8("Ávila no topo"));
    arvore->CarregarArvore();

    // Only projects already loaded at the second level are found: not the one at the top.
    clicar(no(TipoNoArvore::Pasta, p, 0));
    // Before the folder is expanded, its projects are not loaded, and the top-level Ávila project
    // is never searched, so the selection stays on the folder.
    executar("LocalizarConverso1", QString::fromUtf8("ávila"));
    EXPECT_EQ(arvore->visao()->currentIndex(), no(TipoNoArvore::Pasta, p, 0));
    expandirTudo();
    // After expanding, the answer matches despite its spaces and lower-case accent, and the first
    // match is Ávila Beta at level 1.
    executar("LocalizarConverso1", QString::fromUtf8(" ávila "));
    EXPECT_EQ(arvore->visao()->currentIndex(), no(TipoNoArvore::Projeto, beta, 1));
    const QModelIndex antes = arvore->visao()->currentIndex();
    executar("LocalizarConverso1", QStringLiteral("nada"));
    EXPECT_EQ(arvore->visao()->currentIndex(), antes) << "no match changes nothing";

    clicar(no(TipoNoArvore::Projeto, alfa, 1));
    executar("RenomearConverso1", QStringLiteral(" O'Brien "));
    EXPECT_EQ(nomeProjeto(alfa), QStringLiteral("O'Brien"));
    EXPECT_EQ(modelo().nome(no(TipoNoArvore::Projeto, alfa, 1)), QStringLiteral(" O'Brien "));

    clicar(no(TipoNoArvore::Projeto, alfa, 1));
    // Taking the project out of its folder clears its folder in the knowledge base and moves the
    // node to the last row of the top level.
    executar("RemoverConversoPasta1");
    EXPECT_EQ(pastaDoProjeto(alfa), 0);
    const QModelIndex fora = no(TipoNoArvore::Projeto, alfa, 0);
    ASSERT_TRUE(fora.isValid());
    EXPECT_EQ(fora.row(), modelo().rowCount() - 1) << "at the end of the top level";
    EXPECT_EQ(modelo().figura(fora), FiguraNo::Projeto);
}

TEST_F(ProjectTreeCommandsTest, AFolderWithProjectsOrSubfoldersIsNotRemoved)
{
    const int comProjeto = pasta(QStringLiteral("Com projeto"));
    projeto(QStringLiteral("Dentro"), comProjeto);
    const int comSub = pasta(QStringLiteral("Com sub"));
    const int sub = pasta(QStringLiteral("Sub"), comSub);
    const int vazia = pasta(QStringLiteral("Vazia"));
    arvore->CarregarArvore();
    expandirTudo();
    // The cases run in order and share state. "answered No" must leave Vazia in place for the last
    // case, and Sub is removed only after "with a subfolder" has been refused because of it.
    const struct {
        const char* caso;
        QModelIndex no;
        bool resposta;
        const char* aviso;
        bool removida;
    } casos[] = {
        {"with a project", no(TipoNoArvore::Pasta, comProjeto, 0), true,
         "Atenção não será possivel Remover a pasta pois existem Projetos Vinculadas a mesma.", false},
        {"with a subfolder", no(TipoNoArvore::Pasta, comSub, 0), true,
         "Atenção não será possivel Remover a pasta pois existem SubPastas Vinculadas verifique.", false},
        {"answered No", no(TipoNoArvore::Pasta, vazia, 0), false, "", false},
        {"an empty subfolder", no(TipoNoArvore::Pasta, sub, 1), true, "", true},
        {"an empty folder", no(TipoNoArvore::Pasta, vazia, 0), true, "", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ASSERT_TRUE(c.no.isValid());
        // The id and level are read before the command runs, since the node is gone afterwards.
        const int id = modelo().id(c.no);
        const int nivel = modelo().nivel(c.no);
        ui.avisos.clear();
        ui.perguntas.clear();
        ui.resposta = c.resposta;
        clicar(c.no);
        executar("RemoverPasta1");
        // The question is asked in every case. The refusals come only after a Yes, and a No gives
        // no warning.
        EXPECT_EQ(ui.perguntas, QStringList{QStringLiteral("Deseja remover a pasta selecionada?")});
        EXPECT_EQ(ui.avisos, *c.aviso ? QStringList{QString::fromUtf8(c.aviso)} : QStringList{});
        EXPECT_EQ(nomePasta(id).isEmpty(), c.removida);
        EXPECT_EQ(modelo().localizar(TipoNoArvore::Pasta, id, nivel).isValid(), !c.removida);
    }
}

TEST_F(ProjectTreeCommandsTest, AProjectWithDocumentsOrSchedulesIsNotDeleted)
{
    // The project is built with documentation and a schedule. Documents are checked first; the
    // schedule is reached only once the documents are cleared.
    const int projetoId = CriarProjetoCompleto(kb, QString::fromUtf8("Com documentação"), false);
    arvore->CarregarArvore();
    const QMap<QString, int> antes = ContagemDeLinhas(kb);
    const struct {
        const char* caso;
        const char* aviso;
        const char* limpar;
    } casos[] = {
        {"documents", "Atenção não é possivel excluir a Conversão selecionada, pois há documentação lançada.\r\nVerifique.",
         "DELETE FROM VESK_DOCUMENTACAO WHERE VESK_CONVERSAO_ID = ?"},
        {"schedules", "Atenção não é possivel excluir a Conversão selecionada, pois há Agendamento lançado.\r\nVerifique.",
         nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ui.avisos.clear();
        clicar(no(TipoNoArvore::Projeto, projetoId, 0));
        executar("DeletarConverso1");
        EXPECT_EQ(ui.avisos, QStringList{QString::fromUtf8(c.aviso)});
        EXPECT_TRUE(no(TipoNoArvore::Projeto, projetoId, 0).isValid());
        if (c.limpar) {
            // A refused deletion removes no row from any table.
            EXPECT_EQ(ContagemDeLinhas(kb), antes);
            // Clearing the documents lets the next pass get past that check and reach the schedule
            // refusal.
            kb.executar(QString::fromUtf8(c.limpar), {projetoId});
        }
    }
}

TEST_F(ProjectTreeCommandsTest, DeletingAProjectTakesItsRowsAndItsSavedConnectionsAndClearsTheCurrentProject)
{
    const int outro = CriarProjetoCompleto(kb, QStringLiteral("Outro"), false);
    const int alvo = CriarProjetoCompleto(kb, QStringLiteral("Alvo"), false);
    // Without documents or schedules, nothing blocks the deletion of alvo.
    kb.executar(QStringLiteral("DELETE FROM VESK_DOCUMENTACAO WHERE VESK_CONVERSAO_ID = ?"), {alvo});
    kb.executar(QStringLiteral("DELETE FROM VESK_AGENDAMENTO WHERE VESK_CONVERSAO_ID = ?"), {alvo});
    // Both projects get saved source and destination sections, so the test can show that only the
    // deleted project's sections go.
    const ConfigFile cfg = dm.config();
    for (int id : {alvo, outro}) {
        cfg.SetIni(SecaoOrigem(id), QStringLiteral("SQLite"), QString(), QStringLiteral("/tmp/o.db"), QString(), QString(),
                   QString(), QString(), QStringLiteral("N"), QString());
        cfg.SetIni(SecaoDestino(id), QStringLiteral("SQLite"), QString(), QStringLiteral("/tmp/d.db"), QString(), QString(),
                   QString(), QString(), QStringLiteral("N"), QString());
    }
    dm.contexto().alterar([](ContextoExecucao& c) { c.IdiomaSistema = QStringLiteral("Português(Brasil)"); });
    arvore->CarregarArvore();
    clicar(no(TipoNoArvore::Projeto, alvo, 0));
    // Making alvo the current project lets the test check that deletion resets the current project
    // and its caption.
    arvore->SelecionarProjeto();
    ASSERT_EQ(dm.contexto().snapshot().ConversaoAtualId, alvo);

    // Answered No: nothing happens at all.
    ui.resposta = false;
    executar("DeletarConverso1");
    EXPECT_EQ(dm.contexto().snapshot().ConversaoAtualId, alvo);
    EXPECT_EQ(nomeProjeto(alvo), QStringLiteral("Alvo"));

    ui.resposta = true;
    ui.perguntas.clear();
    executar("DeletarConverso1");

    EXPECT_EQ(ui.perguntas, QStringList{QStringLiteral("Deseja Realmente Excluir a Conversão Selecionada?")});
    EXPECT_TRUE(ui.erros.isEmpty()) << ui.erros.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(dm.contexto().snapshot().CaptionConversaoSelecionada, QStringLiteral("Conversão Selecionada: ???"));
    EXPECT_EQ(dm.contexto().snapshot().ConversaoAtualId, 0);
    EXPECT_FALSE(no(TipoNoArvore::Projeto, alvo, 0).isValid());
    // The remembered previous node is cleared too, so no command later points at the deleted node.
    EXPECT_FALSE(arvore->noAnterior().isValid());
    for (const QString& tabela : TabelasDoPacote(kb)) {
        SCOPED_TRACE(tabela.toStdString());
        // VESK_VARIAVEIS is left out of the emptiness check for the deleted project, but the other
        // project must still have rows there, as in every table.
        if (tabela != QLatin1String("VESK_VARIAVEIS")) {
            EXPECT_TRUE(ConteudoDoProjeto(kb, alvo, tabela).isEmpty());
        }
        EXPECT_FALSE(ConteudoDoProjeto(kb, outro, tabela).isEmpty());
    }
    // A removed section still reads back as line breaks, so these are stripped before the
    // emptiness check.
    EXPECT_TRUE(cfg.GetIni(SecaoOrigem(alvo)).remove(QStringLiteral("\r\n")).isEmpty());
    EXPECT_TRUE(cfg.GetIni(SecaoDestino(alvo)).remove(QStringLiteral("\r\n")).isEmpty());
    EXPECT_TRUE(cfg.GetIni(SecaoOrigem(outro)).contains(QStringLiteral("/tmp/o.db")));
    EXPECT_TRUE(cfg.GetIni(SecaoDestino(outro)).contains(QStringLiteral("/tmp/d.db")));
}

TEST_F(ProjectTreeCommandsTest, ARefusedDeletionKeepsTheSavedConnections)
{
    // The schedule is kept and only the documents are removed, so the deletion is refused on the
    // schedule.
    const int alvo = CriarProjetoCompleto(kb, QStringLiteral("Agendado"), false);
    kb.executar(QStringLiteral("DELETE FROM VESK_DOCUMENTACAO WHERE VESK_CONVERSAO_ID = ?"), {alvo});
    const ConfigFile cfg = dm.config();
    cfg.SetIni(SecaoOrigem(alvo), QStringLiteral("SQLite"), QString(), QStringLiteral("/tmp/o.db"), QString(), QString(),
               QString(), QString(), QStringLiteral("N"), QString());
    arvore->CarregarArvore();
    clicar(no(TipoNoArvore::Projeto, alvo, 0));

    executar("DeletarConverso1");

    // One warning, the refusal, and the saved section is still there.
    EXPECT_EQ(ui.avisos.size(), 1);
    EXPECT_TRUE(cfg.GetIni(SecaoOrigem(alvo)).contains(QStringLiteral("/tmp/o.db")));
}

TEST_F(ProjectTreeCommandsTest, AClonedProjectCarriesItsRowsAndSitsBesideTheOriginal)
{
    const int p = pasta(QStringLiteral("Pasta"));
    const int original = CriarProjetoCompleto(kb, QString::fromUtf8("Vendas d'Água"), false);
    // Putting the original in a folder makes the copy's placement checkable: it must appear at
    // level 1 in the same folder.
    kb.executar(QStringLiteral("UPDATE VESK_CONVERSAO SET VESK_CONVERSAO_PASTA_ID = ? WHERE VESK_CONVERSAO_ID = ?"),
                {p, original});
    arvore->CarregarArvore();
    expandirTudo();
    clicar(no(TipoNoArvore::Projeto, original, 1));

    executar("ClonarConverso1");

    EXPECT_TRUE(ui.erros.isEmpty()) << ui.erros.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(ui.aguardes.last(), QStringLiteral("Aguarde Clonando..."));
    const QModelIndex pastaNo = no(TipoNoArvore::Pasta, p, 0);
    ASSERT_EQ(modelo().rowCount(pastaNo), 2);
    // The copy comes right after the original, as row 1 of the folder.
    const QModelIndex copia = modelo().index(1, 0, pastaNo);
    const int novo = modelo().id(copia);
    EXPECT_NE(novo, original);
    // The copy is named "Copy ", then the original name, then the new id in parentheses; both the
    // tree and the knowledge base must show it.
    const QString nome = QString::fromUtf8("Copy Vendas d'Água(%1)").arg(novo);
    EXPECT_EQ(modelo().nome(copia), nome);
    EXPECT_EQ(nomeProjeto(novo), nome);
    EXPECT_EQ(pastaDoProjeto(novo), p) << "the copy keeps the folder";
    const auto contagem = [&](const char* sql, int projeto) { return kb.valor(QLatin1String(sql), {projeto}).toInt(); };
    for (const char* sql :
         {"SELECT COUNT(*) FROM VESK_CONVERSAO_TABELAS WHERE VESK_CONVERSAO_ID = ?",
          "SELECT COUNT(*) FROM VESK_CONVERSAO_CAMPOS C JOIN VESK_CONVERSAO_TABELAS T ON "
          "T.VESK_CONVERSAO_TABELAS_ID = C.VESK_CONVERSAO_TABELAS_ID WHERE T.VESK_CONVERSAO_ID = ?",
          "SELECT COUNT(*) FROM VESK_CONVERSAO_GATILHOS G JOIN VESK_CONVERSAO_TABELAS T ON "
          "T.VESK_CONVERSAO_TABELAS_ID = G.VESK_CONVERSAO_TABELAS_ID WHERE T.VESK_CONVERSAO_ID = ?",
          "SELECT COUNT(*) FROM VESK_VARIAVEIS WHERE VESK_CONVERSAO_ID = ?",
          "SELECT COUNT(*) FROM VESK_FUNCOES WHERE VESK_CONVERSAO_ID = ?",
          "SELECT COUNT(*) FROM VESK_EXCEPTION_IGNORE WHERE VESK_CONVERSAO_ID = ?"}) {
        SCOPED_TRACE(sql);
        // The original must have rows in each table, so equal counts cannot pass as zero against
        // zero.
        EXPECT_GT(contagem(sql, original), 0);
        EXPECT_EQ(contagem(sql, novo), contagem(sql, original));
    }
    // The copy's fields point at the copy's own tables.
    EXPECT_EQ(ConteudoDoProjeto(kb, novo, QStringLiteral("VESK_CONVERSAO_CAMPOS")),
              ConteudoDoProjeto(kb, original, QStringLiteral("VESK_CONVERSAO_CAMPOS")));
}

TEST_F(ProjectTreeCommandsTest, HooksOfTheProjectAreSwitchedOnAndOffTogether)
{
    const int projetoId = CriarProjetoCompleto(kb, QStringLiteral("Gatilhos"), false);
    arvore->CarregarArvore();
    // Counts the project's hooks whose active flag has the given value, reached through their
    // tables.
    const auto ativos = [&](const char* valor) {
        return kb.valor(QStringLiteral("SELECT COUNT(*) FROM VESK_CONVERSAO_GATILHOS G JOIN VESK_CONVERSAO_TABELAS T ON "
                                       "T.VESK_CONVERSAO_TABELAS_ID = G.VESK_CONVERSAO_TABELAS_ID "
                                       "WHERE T.VESK_CONVERSAO_ID = ? AND G.VESK_CONVERSAO_GATILHOS_ATIVO = ?"),
                        {projetoId, QLatin1String(valor)})
            .toInt();
    };
    // The total counts only S and N flags, so after each command every hook must hold the one
    // value.
    const int total = ativos("S") + ativos("N");
    ASSERT_GT(total, 0);
    clicar(no(TipoNoArvore::Projeto, projetoId, 0));

    // Deactivating turns all the hooks off at once, and each command ends with its own success
    // message.
    executar("InativarTodosGatilhos1");
    EXPECT_EQ(ativos("N"), total);
    EXPECT_EQ(ui.informacoes.last(), QStringLiteral("Gatilhos Inativados com Sucesso."));
    executar("AtivarTodosGatilhos2");
    EXPECT_EQ(ativos("S"), total);
    EXPECT_EQ(ui.informacoes.last(), QStringLiteral("Gatilhos Ativados com Sucesso."));
}
