// Hook scripts of a table: run in their order on the source and on the target, command by
// command, each hook in its own transaction; a failing hook stops the call; the preview
// form writes them instead; one-shot hooks are set inactive; a target hook that changes
// the dictionary is followed by the refresh.
#include "pipeline_fixture.h"

#include "common/ui/silent_cancel.h"
#include "engine/record/hook_scripts.h"
#include "tests/support/real_databases.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// Runs the query on the given connection and returns the first column of each row as trimmed text,
// in the order the query yields them. A failing statement throws `std::runtime_error` carrying the
// SQL, so the test stops with the statement in its message.
QStringList valores(DbConnection& conexao, const QString& sql)
{
    QSqlQuery q(conexao.database());
    if (!q.exec(sql))
        throw std::runtime_error(sql.toStdString());
    QStringList r;
    while (q.next())
        r << q.value(0).toString().trimmed();
    return r;
}

// Each instance of this fixture starts with the same three things: a knowledge base holding
// project 1, table 10 (target `CLIENTE`), and a fresh SQLite source file whose table `H` is empty.
// The parameter picks the real database used as the target.
class HookScripts : public ::testing::TestWithParam<BaseReal> {
protected:
    void SetUp() override
    {
        // The table row stores project 1 as its `VESK_CONVERSAO_ID`, so the project is inserted
        // first. Every hook the tests add refers to table 10.
        base_.projeto(1);
        base_.tabela(10, 1, QStringLiteral("CLIENTE"));
        // The file lives in the temporary folder, so no rows in `H` carry over from one test to
        // the next.
        const QString arquivo = createSqliteFile(pasta_.path(), QStringLiteral("origem.sqlite"));
        execOnSqlite(arquivo, {QStringLiteral("CREATE TABLE H (ID INTEGER, TXT VARCHAR(20))")});
        ConnectionSettings s;
        s.kind = QStringLiteral("SQLite");
        s.database = arquivo;
        origem_.open(s);
    }
    void TearDown() override { origem_.close(); }

    // Builds the input for one `ExecutarGatilhos` call. `tipo` selects which hooks run (side and
    // before/after). `conexao` is where they run, and it may be null. Thread id 5 is the number
    // that ends every log line as "Thread (5)". The source kind is always `SQLite`, while the
    // target kind comes from the caller.
    ParametrosGatilhos parametros(int tipo, DbConnection* conexao, const QString& tipoDestino)
    {
        ParametrosGatilhos p;
        p.tabelaId = 10;
        p.tipo = tipo;
        p.conexao = conexao;
        p.log = &log_;
        p.baseConhecimento = &base_.kb();
        p.threadId = 5;
        p.tipoDestino = tipoDestino;
        p.tipoOrigem = QStringLiteral("SQLite");
        p.conversaoId = 1;
        p.ui = &ui_;
        return p;
    }

    QTemporaryDir pasta_;
    BaseProjetoTeste base_;
    DbConnection origem_{Layer::Zeos, QStringLiteral("ZConnectionOrigem")};
    MemoLista log_;
    RecordingUiHooks ui_;
};

TEST_P(HookScripts, HooksRunInOrderOnTheSourceAndOnTheTarget)
{
    BaseDeTeste destino(GetParam());
    EXIGIR_BASE(destino);
    destino.executar({QStringLiteral("CREATE TABLE H (ID INTEGER, TXT VARCHAR(20))")});
    // Variable `LOJA` of project 1 holds a quote. After `@LOJA` is replaced in hook Primeiro, `H`
    // must hold the text `Loja d'Oeste` unchanged.
    base_.variavel(1, QStringLiteral("LOJA"), QStringLiteral("C"), QStringLiteral("Loja d'Oeste"), 1);
    // Source hooks before the table (type 1), in their order; an inactive one and a hook of
    // another type do not run.
    base_.gatilho(1, 10, QStringLiteral(" Segundo "), 1, 1, 2, QStringLiteral("INSERT INTO H VALUES (3, 'c')"));
    // The semicolon inside `'a;b'` must not split the command, and the comment line must not run.
    // This gives two inserts here, plus the one from Segundo (order 2).
    base_.gatilho(2, 10, QStringLiteral("Primeiro"), 1, 1, 1,
                  QStringLiteral("INSERT INTO H VALUES (1, 'a;b');\n-- comentário\nINSERT INTO H VALUES (2, @LOJA)"));
    // Active flag `N`, so this hook never runs and row 9 never appears.
    base_.gatilho(3, 10, QStringLiteral("Inativo"), 1, 1, 0, QStringLiteral("INSERT INTO H VALUES (9, 'x')"),
                  QStringLiteral("N"));
    // Type 2 is the source hook after the table, so a before-table call skips it even though it
    // has order 0.
    base_.gatilho(4, 10, QStringLiteral("Depois"), 1, 2, 0, QStringLiteral("INSERT INTO H VALUES (8, 'x')"));
    // Target hooks before the table (type 3).
    base_.gatilho(5, 10, QStringLiteral("Alvo"), 2, 3, 1,
                  QStringLiteral("INSERT INTO H VALUES (10, 'x');\nUPDATE H SET TXT = 'y;z' WHERE ID = 10;"));

    // Expected rows by ID are 1 `a;b`, 2 `Loja d'Oeste`, 3 `c`. Primeiro (order 1) ran before "
    // Segundo " (order 2).
    ExecutarGatilhos(parametros(kGatilhoOrigemAntes, &origem_, destino.tipoBase()));
    EXPECT_EQ(valores(origem_, QStringLiteral("SELECT TXT FROM H ORDER BY ID")),
              QStringList({QStringLiteral("a;b"), QStringLiteral("Loja d'Oeste"), QStringLiteral("c")}));
    // The target hook is split on the `;` outside quotes. The insert of 10 with `x` is then
    // updated to `y;z`, so a single row is left.
    ExecutarGatilhos(parametros(kGatilhoDestinoAntes, &destino.conexao(), destino.tipoBase()));
    EXPECT_EQ(valores(destino.conexao(), QStringLiteral("SELECT TXT FROM H ORDER BY ID")), QStringList({QStringLiteral("y;z")}));

    // Each call logs an empty line and a header naming the side and the moment. Each hook then
    // gets a start line and a success line. The name is trimmed, so " Segundo " is logged as
    // "Segundo".
    EXPECT_EQ(log_.linhas(),
              QStringList({QString(), QStringLiteral("Executando Gatilhos Base de Dados de Origem (Antes de Converter) Thread (5)"),
                           QStringLiteral("Executando Gatilho :Primeiro"),
                           QStringLiteral("Gatilho: Primeiro Executado Com Sucesso. Thread (5)"),
                           QStringLiteral("Executando Gatilho :Segundo"),
                           QStringLiteral("Gatilho: Segundo Executado Com Sucesso. Thread (5)"), QString(),
                           QStringLiteral("Executando Gatilhos Base de Dados Destino (Antes de Converter) Thread (5)"),
                           QStringLiteral("Executando Gatilho :Alvo"),
                           QStringLiteral("Gatilho: Alvo Executado Com Sucesso. Thread (5)")}));
}

TEST_P(HookScripts, AFailingHookStopsTheCallAndLeavesTheEarlierHooksCommitted)
{
    BaseDeTeste destino(GetParam());
    EXIGIR_BASE(destino);
    destino.executar({QStringLiteral("CREATE TABLE H (ID INTEGER, TXT VARCHAR(20))")});
    // All three hooks are target-after hooks (side 2, type 4), ordered 1 to 3.
    base_.gatilho(1, 10, QStringLiteral("Bom"), 2, 4, 1, QStringLiteral("INSERT INTO H VALUES (1, 'a')"));
    const QString ruim = QStringLiteral("INSERT INTO H VALUES (2, 'b');\nINSERT INTO NAOEXISTE VALUES (3)");
    base_.gatilho(2, 10, QStringLiteral("Ruim"), 2, 4, 2, ruim);
    base_.gatilho(3, 10, QStringLiteral("Depois"), 2, 4, 3, QStringLiteral("INSERT INTO H VALUES (4, 'd')"));

    // The failure reaches the caller as `CancelamentoSilencioso`, not as a driver error.
    EXPECT_THROW(ExecutarGatilhos(parametros(kGatilhoDestinoDepois, &destino.conexao(), destino.tipoBase())),
                 CancelamentoSilencioso);
    // Only row 1 is left. Bom committed; Ruim's own first insert (ID 2) was rolled back together
    // with its failing command; Depois (ID 4) never ran.
    EXPECT_EQ(valores(destino.conexao(), QStringLiteral("SELECT ID FROM H ORDER BY ID")), QStringList({QStringLiteral("1")}));
    const QStringList l = log_.linhas();
    // Nine lines in total. The failing command is logged with a `;` the script does not have. The
    // driver's message at index 6 differs per database, so only its prefix and suffix are checked.
    // The whole script closes the log.
    ASSERT_EQ(l.size(), 9) << l.join('\n').toStdString();
    EXPECT_EQ(l[1], QStringLiteral("Executando Gatilhos Base de Dados Destino (Depois de Converter) Thread (5)"));
    EXPECT_EQ(l[4], QStringLiteral("Executando Gatilho :Ruim"));
    EXPECT_EQ(l[5], QStringLiteral("Erro ao Executar Script: INSERT INTO NAOEXISTE VALUES (3); Thread (5)"));
    EXPECT_TRUE(l[6].startsWith(QStringLiteral("Erro("))) << l[6].toStdString();
    EXPECT_TRUE(l[6].endsWith(QStringLiteral(") Operação Abortada Thread (5)"))) << l[6].toStdString();
    EXPECT_EQ(l[7], QStringLiteral("Erro(Operação cancelada.) Operação Abortada Thread (5)"));
    EXPECT_EQ(l[8], ruim);
}

// Each test of the fixture runs once per target: PostgreSQL, MariaDB, Firebird and SQLite. Each
// instance is named by `NomeBaseReal`.
INSTANTIATE_TEST_SUITE_P(Alvos, HookScripts,
                         ::testing::Values(BaseReal::PostgreSQL, BaseReal::MariaDB, BaseReal::Firebird, BaseReal::SQLite),
                         [](const auto& info) { return NomeBaseReal(info.param); });

// A plain subclass lets `TEST_F` reuse the setup without a parameter. `GetParam` is never called,
// so these tests use only the SQLite source.
class HookScriptsSqlite : public HookScripts {};

TEST_F(HookScriptsSqlite, ThePreviewFormWritesTheHooksInsteadOfRunningThemAndSetsOneShotHooksInactive)
{
    // A target-before hook, active and marked one-shot (last argument `S`). The empty line between
    // its two commands must not become a command.
    base_.gatilho(1, 10, QStringLiteral("Limpeza"), 2, 3, 1,
                  QStringLiteral("DELETE FROM H WHERE ID = 1;\n\nDELETE FROM H WHERE ID = 2;"), QStringLiteral("S"),
                  QStringLiteral("S"));
    QStringList arquivo;
    ParametrosGatilhos p = parametros(kGatilhoDestinoAntes, &origem_, QStringLiteral("SQLite"));
    // Setting `escreverArquivo` switches to preview. Each command is written after a comment line
    // naming the side; nothing runs.
    p.escreverArquivo = [&](const QString& l) { arquivo << l; };
    // Row 1 exists only to show that the written `DELETE` was not executed.
    execOnSqlite(origem_.settings().database, {QStringLiteral("INSERT INTO H VALUES (1, 'a')")});
    ExecutarGatilhos(p);
    EXPECT_EQ(arquivo, QStringList({QStringLiteral("--Script à ser executado banco de dados Destino"),
                                    QStringLiteral("DELETE FROM H WHERE ID = 1;"),
                                    QStringLiteral("--Script à ser executado banco de dados Destino"),
                                    QStringLiteral("DELETE FROM H WHERE ID = 2;")}));
    EXPECT_EQ(valores(origem_, QStringLiteral("SELECT ID FROM H")), QStringList({QStringLiteral("1")}));
    // After the preview the one-shot hook is stored as inactive.
    EXPECT_EQ(base_.valor(QStringLiteral("SELECT VESK_CONVERSAO_GATILHOS_ATIVO FROM VESK_CONVERSAO_GATILHOS WHERE "
                                         "VESK_CONVERSAO_GATILHOS_ID = 1"))
                  .toString(),
              QStringLiteral("N"));
    // Once inactive it is not read again.
    arquivo.clear();
    // The second call finds no active hook, so nothing is written and no error is shown.
    ExecutarGatilhos(p);
    EXPECT_TRUE(arquivo.isEmpty());
    EXPECT_TRUE(ui_.erros.isEmpty()) << ui_.erros.join('\n').toStdString();
}

TEST_F(HookScriptsSqlite, AProceduralBlockRunsAsOneCommandAndOracleGetsNoTerminator)
{
    const QString bloco = QStringLiteral("CREATE TRIGGER TR AFTER INSERT ON H BEGIN UPDATE H SET TXT = 'tr;x' WHERE ID = "
                                         "NEW.ID; END;");
    // The trigger body holds `;` both inside quotes and before `END`. It must stay one command.
    base_.gatilho(1, 10, QStringLiteral("Bloco"), 1, 1, 1, bloco);
    // Two commands separated by `;` with no line break become two commands.
    base_.gatilho(2, 10, QStringLiteral("Dois"), 1, 1, 2, QStringLiteral("INSERT INTO H VALUES (1, 'a');INSERT INTO H VALUES (2, 'b')"));
    QStringList arquivo;
    // With target kind `Oracle` the written plain commands lose their trailing `;`, while the
    // block keeps its `END;`. Compare the SQLite preview above, which kept `;`.
    ParametrosGatilhos p = parametros(kGatilhoOrigemAntes, &origem_, QStringLiteral("Oracle"));
    p.escreverArquivo = [&](const QString& l) { arquivo << l; };
    ExecutarGatilhos(p);
    const QString comentario = QStringLiteral("--Script à ser executado banco de dados Origem");
    EXPECT_EQ(arquivo, QStringList({comentario, bloco, comentario, QStringLiteral("INSERT INTO H VALUES (1, 'a')"), comentario,
                                    QStringLiteral("INSERT INTO H VALUES (2, 'b')")}));
    // Run for real, the block creates the trigger that the next hook fires.
    ExecutarGatilhos(parametros(kGatilhoOrigemAntes, &origem_, QStringLiteral("SQLite")));
    // The block created the trigger, so both inserts of Dois were rewritten to `tr;x`. Nothing was
    // inserted during the Oracle preview, so IDs 1 and 2 appear once.
    EXPECT_EQ(valores(origem_, QStringLiteral("SELECT TXT FROM H ORDER BY ID")),
              QStringList({QStringLiteral("tr;x"), QStringLiteral("tr;x")}));
}

TEST_F(HookScriptsSqlite, ATargetHookThatChangesTheDictionaryIsFollowedByTheRefresh)
{
    // `RDB$FIELDS` lets the hook's update succeed on SQLite. `CLIENTE` (`ID`, `NOVO`) is the table
    // the refreshed mapping must match.
    execOnSqlite(origem_.settings().database,
                 {QStringLiteral("CREATE TABLE \"RDB$FIELDS\" (X INTEGER)"),
                  QStringLiteral("CREATE TABLE CLIENTE (ID INTEGER NOT NULL PRIMARY KEY, NOVO VARCHAR(10))")});
    // The mapping starts with a single field, `ANTIGO`, which the refresh must replace.
    base_.campos(10, {{QStringLiteral("ANTIGO"), QStringLiteral("ANTIGO"), QStringLiteral("STRING(5)")}});
    // The hook is written in lower case and still counts as a dictionary change, since the refresh
    // follows.
    base_.gatilho(1, 10, QStringLiteral("Dominio"), 2, 3, 1, QStringLiteral("update RDB$FIELDS set X = 1"));
    ParametrosGatilhos p = parametros(kGatilhoDestinoAntes, &origem_, QStringLiteral("SQLite"));
    // Both connections point at the same SQLite file, which holds `CLIENTE`.
    p.conexaoOrigem = &origem_;
    const QString campos = QStringLiteral("SELECT TRIM(VESK_CONVERSAO_CAMPO_DESTINO) FROM VESK_CONVERSAO_CAMPOS WHERE "
                                          "VESK_CONVERSAO_TABELAS_ID = 10 ORDER BY VESK_CONVERSAO_CAMPO_DEST_POSI");
    // A silent cancel here would hide the cause, so it is turned into a failure that prints the
    // log.
    try {
        ExecutarGatilhos(p);
    } catch (const CancelamentoSilencioso&) {
        FAIL() << log_.linhas().join('\n').toStdString();
    }
    // The mapping now follows the target table.
    QStringList nomes;
    QSqlQuery q(base_.kb().database());
    ASSERT_TRUE(q.exec(campos));
    while (q.next())
        nomes << q.value(0).toString();
    // After the refresh, table 10 maps `ID` and `NOVO` in `CLIENTE`'s column order, and `ANTIGO`
    // is gone.
    EXPECT_EQ(nomes, QStringList({QStringLiteral("ID"), QStringLiteral("NOVO")}));
    const QStringList l = log_.linhas();
    ASSERT_GE(l.size(), 2);
    EXPECT_EQ(l.mid(l.size() - 2), QStringList({QStringLiteral("Atualizando Dicionário de Dados Ostravelt..."),
                                                QStringLiteral("Dicionário de Dados Atualizado Ostravelt.")}));
    // A hook after the table does not refresh.
    log_.limpar();
    // The same kind of statement as a target-after hook (type 4) must not trigger the refresh.
    base_.gatilho(2, 10, QStringLiteral("Depois"), 2, 4, 1, QStringLiteral("UPDATE RDB$FIELDS SET X = 2"));
    p.tipo = kGatilhoDestinoDepois;
    ExecutarGatilhos(p);
    EXPECT_FALSE(log_.linhas().contains(QStringLiteral("Atualizando Dicionário de Dados Ostravelt...")));
}

TEST_F(HookScriptsSqlite, WithoutAConnectionTheHooksAreOnlyReadAndLogged)
{
    base_.gatilho(1, 10, QStringLiteral("Nada"), 1, 1, 1, QStringLiteral("INSERT INTO H VALUES (1, 'a')"));
    // With no connection the hook is read and logged as run, but `H` stays empty. Index 3 is the
    // success line, after the empty line, the header and the start line.
    ExecutarGatilhos(parametros(kGatilhoOrigemAntes, nullptr, QStringLiteral("SQLite")));
    EXPECT_TRUE(valores(origem_, QStringLiteral("SELECT ID FROM H")).isEmpty());
    EXPECT_EQ(log_.linhas().value(3), QStringLiteral("Gatilho: Nada Executado Com Sucesso. Thread (5)"));
}

}  // namespace
