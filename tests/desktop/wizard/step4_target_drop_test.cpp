// Step 4's commands that remove from the target: drop tables, drop foreign keys, drop
// indexes and uniques, delete rows (of the selected tables and of the grid's table), and
// clear the table-creation settings; each asks first, a No changes nothing, and one
// failing table does not stop the rest.
#include "common/runtime/dm_ostravelt.h"
#include "editors/project/tfrm_aux_ocorrencia.h"
#include "tests/desktop/wizard/step4_helpers.h"
#include "tests/desktop/wizard/step4_schema_helpers.h"

#include <gtest/gtest.h>

namespace {

// Joins a report's lines with newlines, so a failed expectation prints the whole occurrence log
// and not just the line it looked for.
QString texto(const QStringList& linhas) { return linhas.join(QLatin1Char('\n')); }

}  // namespace

// The steps depend on each other in order. The drop leaves CIDADES because it is still referenced.
// Dropping the foreign keys is what later lets the row deletion empty CIDADES and CLIENTES.
// PEDIDOS keeps its rows until the grid's own command at the end.
TEST(Step4TargetDrop, RemovalsAskFirstAndOneFailingTableDoesNotStopTheRest)
{
    ProjetoEtapa4 p(BaseReal::Firebird, BaseReal::Firebird);
    // Both sides get the same chained schema before connecting, so the target already has the
    // tables, keys and rows that the commands remove.
    CriarEsquemaEncadeado(p.origem);
    CriarEsquemaEncadeado(p.destino);
    p.conectar();
    auto frame = frameEntrado(p);
    ListaTabelasEtapa4* destino = frame->lstBoxTablesDest();

    // No: nothing changes and no window opens.
    p.t.ui.resposta = false;
    // CIDADES is selected so each command gets past the nothing-selected warning and reaches its
    // question, where the No stops it.
    selecionarItens(destino, {QStringLiteral("CIDADES")});
    for (const char* item : {"RemoverTabela1", "LimparDadosTabelasSelecionadas1",
                             "RemoverForeignKeyTabelasSelecionadasDropConstraint1",
                             "RemoverIndicesUniquesTabelasSelecionadasDropIndexUnique1"})
        frame->acao(QLatin1String(item))->trigger();
    // There is one question per command, in trigger order, which shows that every one of the four
    // commands asked and none was skipped.
    EXPECT_EQ(p.t.ui.perguntas,
              (QStringList{QStringLiteral("Deseja Realmente Remover a(s) Tabela(s) Selecionada(s)?"),
                           QStringLiteral("Deseja Realmente Excluir os Dados da(s) Tabela(s) Selecionada(s)?"),
                           QStringLiteral("Deseja Realmente Remover a(s) Foreign Key das Tabela(s) Selecionada(s)?"),
                           QStringLiteral("Deseja Realmente Remover o(s) Indices/Uniques das Tabela(s) Selecionada(s)?")}));
    // No occurrence window was created and CIDADES still has its two rows, so each No stopped its
    // command before any script ran.
    EXPECT_EQ(frame->frmAuxOcorrencia(), nullptr);
    EXPECT_EQ(ConteudoDaTabela(p.destino, QStringLiteral("CIDADES")).size(), 2);
    // Every question from here on is answered Yes.
    p.t.ui.resposta = true;

    // Nothing selected: the warning only.
    destino->clearSelection();
    frame->acao(QStringLiteral("RemoverTabela1"))->trigger();
    // The warning is the only message recorded and no occurrence window opens, so an empty
    // selection stops the drop before it asks.
    EXPECT_EQ(p.t.ui.avisos,
              QStringList{QStringLiteral("Selecione uma Tabela para ser Removida. Selecione em (Tabelas Base de Destino).")});
    EXPECT_EQ(frame->frmAuxOcorrencia(), nullptr);

    // CIDADES is still referenced: its drop fails, PEDIDOS_ITENS after it is dropped.
    selecionarItens(destino, {QStringLiteral("CIDADES"), QStringLiteral("PEDIDOS_ITENS")});
    frame->acao(QStringLiteral("RemoverTabela1"))->trigger();
    // CIDADES is listed first and its drop is cancelled, yet PEDIDOS_ITENS after it is still
    // dropped, and the log still ends with the finishing line.
    const QStringList drop = frame->frmAuxOcorrencia()->linhas();
    EXPECT_TRUE(drop.contains(QStringLiteral("Operação Cancelada. Tabela: CIDADES"))) << texto(drop).toStdString();
    EXPECT_TRUE(drop.contains(QStringLiteral("Script Executado com Sucesso... Tabela: PEDIDOS_ITENS")))
        << texto(drop).toStdString();
    EXPECT_EQ(drop.last(), QStringLiteral("PROCESSO FINALIZADO..."));
    // The target list loses only PEDIDOS_ITENS; CIDADES stays because its drop failed.
    EXPECT_EQ(nomesComparaveis(destino),
              (QStringList{QStringLiteral("CIDADES"), QStringLiteral("CLIENTES"), QStringLiteral("PEDIDOS")}));

    // Foreign keys: a table without any says so; the others lose theirs.
    selecionarItens(destino, {QStringLiteral("CIDADES"), QStringLiteral("CLIENTES"), QStringLiteral("PEDIDOS")});
    frame->acao(QStringLiteral("RemoverForeignKeyTabelasSelecionadasDropConstraint1"))->trigger();
    const QStringList fks = frame->frmAuxOcorrencia()->linhas();
    // CIDADES has no foreign key of its own, so it gets this line instead of an error.
    EXPECT_TRUE(fks.contains(QStringLiteral("Não à Foreign Key para a Tabela: (CIDADES)"))) << texto(fks).toStdString();
    EXPECT_TRUE(fks.contains(QStringLiteral("Script Executado com Sucesso... Chave Estrangeira: FK_CLIENTES_CIDADES - "
                                            "Tabela: CLIENTES")))
        << texto(fks).toStdString();
    // No error line anywhere in the log, so every table that had keys lost them without a failure.
    EXPECT_FALSE(texto(fks).contains(QStringLiteral("Ocorreu o Seguinte erro"))) << texto(fks).toStdString();
    EXPECT_EQ(fks.last(), QStringLiteral("PROCESSO FINALIZADO..."));
    // Filtering the schema dump on "FK " leaves nothing for either table that had a foreign key.
    EXPECT_TRUE(EsquemaDaTabela(p.destino, QStringLiteral("CLIENTES"), false, true).filter(QStringLiteral("FK ")).isEmpty());
    EXPECT_TRUE(EsquemaDaTabela(p.destino, QStringLiteral("PEDIDOS"), false, true).filter(QStringLiteral("FK ")).isEmpty());

    // Indexes and uniques of CLIENTES and PEDIDOS go; their primary keys stay.
    selecionarItens(destino, {QStringLiteral("CLIENTES"), QStringLiteral("PEDIDOS")});
    frame->acao(QStringLiteral("RemoverIndicesUniquesTabelasSelecionadasDropIndexUnique1"))->trigger();
    const QStringList idx = frame->frmAuxOcorrencia()->linhas();
    EXPECT_FALSE(texto(idx).contains(QStringLiteral("Ocorreu o Seguinte erro"))) << texto(idx).toStdString();
    // Only the columns and the primary key remain, so indexes and uniques were dropped while "PK:
    // ID" was kept.
    EXPECT_EQ(EsquemaDaTabela(p.destino, QStringLiteral("CLIENTES"), true, false),
              (QStringList{QStringLiteral("COLUMNS: ID,NOME,EMAIL,UF,CIDADE"), QStringLiteral("PK: ID")}));
    EXPECT_EQ(EsquemaDaTabela(p.destino, QStringLiteral("PEDIDOS"), true, false),
              (QStringList{QStringLiteral("COLUMNS: ID,NUMERO,CLIENTE,VALOR"), QStringLiteral("PK: ID")}));

    // Rows: now that no key holds them, CIDADES and CLIENTES are emptied.
    selecionarItens(destino, {QStringLiteral("CIDADES"), QStringLiteral("CLIENTES")});
    // The deletes only succeed because the keys that held these rows were dropped above; without
    // that step CIDADES would be refused as in the drop.
    frame->acao(QStringLiteral("LimparDadosTabelasSelecionadas1"))->trigger();
    const QStringList del = frame->frmAuxOcorrencia()->linhas();
    EXPECT_TRUE(del.contains(QStringLiteral("Excluindo Dados Tabela: CIDADES..."))) << texto(del).toStdString();
    EXPECT_TRUE(ConteudoDaTabela(p.destino, QStringLiteral("CIDADES")).isEmpty());
    EXPECT_TRUE(ConteudoDaTabela(p.destino, QStringLiteral("CLIENTES")).isEmpty());
    // PEDIDOS was not selected, so its two rows are untouched.
    EXPECT_EQ(ConteudoDaTabela(p.destino, QStringLiteral("PEDIDOS")).size(), 2);

    // The grid's table: its own question, then the runner's confirmation of the transaction.
    incluirLigacao(p, QStringLiteral("PEDIDOS"), QStringLiteral("PEDIDOS"));
    frame->reabrirLigacoes();
    frame->selecionarLinha(0);
    // Clears the earlier questions so the expectation below sees exactly the two that this command
    // asks.
    p.t.ui.perguntas.clear();
    frame->acao(QStringLiteral("ExcluirDadosTabelasSelecionadas1"))->trigger();
    EXPECT_EQ(p.t.ui.perguntas, (QStringList{QStringLiteral("Deseja Realmente Remover(Limpar) os Dados da Tabela [PEDIDOS]?"),
                                             QStringLiteral("Confirma Transação?")}));
    EXPECT_TRUE(ConteudoDaTabela(p.destino, QStringLiteral("PEDIDOS")).isEmpty());
    // No error was reported at any point in the test, including the failed drop of CIDADES, which
    // went to the log instead.
    EXPECT_TRUE(p.t.ui.erros.isEmpty()) << texto(p.t.ui.erros).toStdString();
}

TEST(Step4TargetDrop, ClearingTheSettingsOfTablesWithoutAnyStillReportsSuccess)
{
    // Only the source gets the schema, since the settings being cleared belong to the source
    // list's tables.
    ProjetoEtapa4 p(BaseReal::SQLite, BaseReal::SQLite);
    CriarEsquemaEncadeado(p.origem);
    p.conectar();
    auto frame = frameEntrado(p);
    // Gives CIDADES one settings row in this project and CLIENTES none, so the command meets one
    // table with settings and one without.
    p.kb.executar(QStringLiteral("INSERT INTO VESK_TMP_CONFIG_TABELAS (VESK_CONVERSAO_ID, VESK_TMP_CONFIG_TABELA, "
                                 "VESK_TMP_CONFIG_TABELA_RECRIAR, VESK_TMP_CONFIG_TABELA_CRIA_PK) VALUES (?, 'CIDADES', "
                                 "'N', 'N')"),
                  {p.projeto});
    selecionarItens(frame->lstBoxTablesOrigem(), {QStringLiteral("CIDADES"), QStringLiteral("CLIENTES")});
    frame->acao(QStringLiteral("LimparConfiguraesTabela1"))->trigger();
    EXPECT_EQ(p.t.ui.perguntas,
              QStringList{QStringLiteral("Deseja Realmente Limpar as Configurações de Campos das Tabelas Selecionadas?")});
    EXPECT_EQ(p.t.ui.informacoes, QStringList{QStringLiteral("Configurações Removidas Com Sucesso.")});
    // The table ends empty: the single CIDADES row is gone, and CLIENTES, having none, did not
    // turn the success into an error.
    EXPECT_EQ(p.kb.valor(QStringLiteral("SELECT COUNT(*) FROM VESK_TMP_CONFIG_TABELAS")).toInt(), 0);
    // Every wait dialog the command opened was closed again.
    EXPECT_EQ(p.t.ui.aguardesAbertos, 0);
}
