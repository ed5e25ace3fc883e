/*
 * Runs ExecutarScriptSQL and ExecutarScriptSQLLog against real databases and checks the table
 * rows, the memo lines and what RecordingUiHooks recorded. Most tests go through rodar; tests that
 * need a wait window, parameters, variables or no transaction of the runner's own call the runners
 * directly. normalizar turns clock readings and database error texts in the memo into fixed
 * markers, and comoLog adds the lines the log runner writes around its statements, so whole memos
 * compare exactly. The parameterised suites repeat the all-or-nothing checks over every kind and
 * both runners.
 */
#include "common/ui/silent_cancel.h"
#include "dbaccess/script/script_runner.h"
#include "dbaccess/connection/sql_text_executor.h"
#include "dbaccess/dialect/sql_literal.h"
#include "tests/support/real_databases.h"
#include "tests/support/variables_fixture.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

enum class Runner { Comum, Log };

std::string nomeRunner(Runner r) { return r == Runner::Comum ? "ExecutarScriptSQL" : "ExecutarScriptSQLLog"; }
// Found by gtest in this namespace, so a failing parameter prints as the runner's function name
// rather than as raw bytes.
void PrintTo(Runner r, std::ostream* os) { *os << nomeRunner(r); }

const QString kCriarItens = QStringLiteral("CREATE TABLE ITENS (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(60))");

// Three statements joined by ";\r\n", the last without a terminator; the second holds a semicolon
// inside a literal, which a split must leave in the value.
const QString kScriptBom = QStringLiteral(
    "INSERT INTO ITENS VALUES (1, 'um');\r\n"
    "INSERT INTO ITENS VALUES (2, 'dois; com ponto e vírgula');\r\n"
    "INSERT INTO ITENS VALUES (3, 'três');");

// The third statement repeats a key of the first script.
const QString kScriptRuim = QStringLiteral(
    "INSERT INTO ITENS VALUES (4, 'quatro'); INSERT INTO ITENS VALUES (5, 'cinco'); "
    "INSERT INTO ITENS VALUES (1, 'repetido');");

// Runs a script in a transaction of the runner's own, without wait window or parameters.
bool rodar(Runner r, const AmbienteScriptSQL& ambiente, const QString& script, DbConnection* conexao, bool separar,
           MemoLog* memo, const QString& descricao = QStringLiteral("Teste"))
{
    // Only ExecutarScriptSQL takes the trailing transaction flag; the log runner has none.
    if (r == Runner::Comum)
        return ExecutarScriptSQL(ambiente, script, conexao, {}, {}, separar, false, memo, descricao, nullptr, false, true);
    return ExecutarScriptSQLLog(ambiente, script, conexao, {}, {}, separar, false, memo, descricao, nullptr, false);
}

int contar(BaseDeTeste& base) { return base.valor(QStringLiteral("SELECT COUNT(*) FROM ITENS")).toInt(); }

// The memo with its clock readings and the database's own error text put aside, after
// checking their form.
QStringList normalizar(const QStringList& linhas)
{
    // Dates are expected as two digits, two digits and four digits; the end line has a colon
    // between date and time. A line of any other form passes through unchanged, so a changed clock
    // format shows as a mismatch.
    static const QRegularExpression inicio(
        QStringLiteral("^Data/Hora Início Execução Script \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$"));
    static const QRegularExpression termino(
        QStringLiteral("^Data/Hora Término Execução Scripts: \\d\\d/\\d\\d/\\d{4}:\\d\\d:\\d\\d:\\d\\d$"));
    const QString erro = QStringLiteral("Ocorreu o Seguinte erro ao Processar Script: ");
    QStringList r;
    for (const QString& l : linhas) {
        if (inicio.match(l).hasMatch())
            r << QStringLiteral("<início>");
        else if (termino.match(l).hasMatch())
            r << QStringLiteral("<término>");
        else if (l.startsWith(erro) && l.size() > erro.size())
            r << erro + QStringLiteral("<erro>");
        else
            r << l;
    }
    return r;
}

QStringList comoLog(const QStringList& meio)
{
    // The log runner's frame as the tests expect it: the start line first, then after the given
    // lines a blank, the end line, a blank, the closing text and a final blank.
    return QStringList{QStringLiteral("<início>")} + meio
        + QStringList{QString(), QStringLiteral("<término>"), QString(), QStringLiteral("TÉRMINO EXECUÇÃO SCRIPT."),
                      QString()};
}

// Each instance pairs one kind with one runner.
class TransacaoPorBase : public ::testing::TestWithParam<std::tuple<BaseReal, Runner>> {};

TEST_P(TransacaoPorBase, ThreeStatementScriptCommitsAllOrNothing)
{
    const auto [tipo, runner] = GetParam();
    BaseDeTeste base(tipo);
    EXIGIR_BASE(base);
    base.executar({kCriarItens});
    RecordingUiHooks ui;
    const AmbienteScriptSQL ambiente{ui};
    MemoLista memo;

    // Splitting on: three rows, and row 2 keeps the semicolon inside its literal.
    ASSERT_TRUE(rodar(runner, ambiente, kScriptBom, &base.conexao(), true, &memo)) << memo.linhas().join('\n').toStdString();
    EXPECT_EQ(contar(base), 3);
    EXPECT_EQ(base.valor(QStringLiteral("SELECT NOME FROM ITENS WHERE ID = 2")).toString(),
              QStringLiteral("dois; com ponto e vírgula"));
    // The plain runner writes only the start and success lines; the log runner also writes each
    // statement as sent, its terminator included, followed by "...".
    if (runner == Runner::Comum)
        EXPECT_EQ(normalizar(memo.linhas()), QStringList({QStringLiteral("Iniciando Processo Teste..."),
                                                          QStringLiteral("Script Executado com Sucesso... Teste")}));
    else
        EXPECT_EQ(normalizar(memo.linhas()),
                  comoLog({QStringLiteral("Iniciando Processo Teste..."),
                           QStringLiteral("Executando Script: INSERT INTO ITENS VALUES (1, 'um');..."),
                           QStringLiteral("Executando Script: INSERT INTO ITENS VALUES (2, 'dois; com ponto e vírgula');..."),
                           QStringLiteral("Executando Script: INSERT INTO ITENS VALUES (3, 'três');..."),
                           QStringLiteral("Script Executado com Sucesso... Teste")}));

    memo.limpar();
    bool resultado = true;
    // A failing statement must come back as false, not as an exception.
    EXPECT_NO_THROW(resultado = rodar(runner, ambiente, kScriptRuim, &base.conexao(), true, &memo));
    EXPECT_FALSE(resultado);
    EXPECT_EQ(contar(base), 3);   // rows 4 and 5 were rolled back with the failure
    // The failure block: the error line, the whole script as given, a blank and the cancel line;
    // the log runner lists all three statements before it.
    const QStringList falha{QStringLiteral("Ocorreu o Seguinte erro ao Processar Script: <erro>"), kScriptRuim, QString(),
                            QStringLiteral("Operação Cancelada. Teste")};
    if (runner == Runner::Comum)
        EXPECT_EQ(normalizar(memo.linhas()), QStringList{QStringLiteral("Iniciando Processo Teste...")} + falha);
    else
        EXPECT_EQ(normalizar(memo.linhas()),
                  comoLog(QStringList{QStringLiteral("Iniciando Processo Teste..."),
                                      QStringLiteral("Executando Script: INSERT INTO ITENS VALUES (4, 'quatro');..."),
                                      QStringLiteral("Executando Script: INSERT INTO ITENS VALUES (5, 'cinco');..."),
                                      QStringLiteral("Executando Script: INSERT INTO ITENS VALUES (1, 'repetido');...")}
                          + falha));
    EXPECT_TRUE(ui.erros.isEmpty());   // with a memo nothing pops up
}

// Every kind from TodasBasesReais with both runners; each name joins the kind name and the
// runner's function name with an underscore.
INSTANTIATE_TEST_SUITE_P(Bases, TransacaoPorBase,
                         ::testing::Combine(::testing::ValuesIn(TodasBasesReais()),
                                            ::testing::Values(Runner::Comum, Runner::Log)),
                         [](const auto& info) {
                             return NomeBaseReal(std::get<0>(info.param)) + "_" + nomeRunner(std::get<1>(info.param));
                         });

class TextoInteiroPorBase : public ::testing::TestWithParam<BaseReal> {};

TEST_P(TextoInteiroPorBase, UnsplitMultiStatementTextIsAlsoAllOrNothing)
{
    BaseDeTeste base(GetParam());
    EXIGIR_BASE(base);
    base.executar({kCriarItens});
    RecordingUiHooks ui;
    const AmbienteScriptSQL ambiente{ui};
    MemoLista memo;
    // With splitting off the whole text goes as one, and the result must still be all or nothing:
    // three rows after the good text and still three after the bad one.
    EXPECT_TRUE(rodar(Runner::Comum, ambiente, kScriptBom, &base.conexao(), false, &memo))
        << memo.linhas().join('\n').toStdString();
    EXPECT_EQ(contar(base), 3);
    EXPECT_FALSE(rodar(Runner::Comum, ambiente, kScriptRuim, &base.conexao(), false, &memo));
    EXPECT_EQ(contar(base), 3);
    // A later statement's failure is seen as such, also without a transaction to commit.
    memo.limpar();
    // The last argument false runs without a transaction of the runner's own; the call must still
    // return false and put the error on the second memo line. value(1) gives an empty text if that
    // line is missing, which fails the comparison.
    EXPECT_FALSE(ExecutarScriptSQL(AmbienteScriptSQL{ui}, kScriptRuim, &base.conexao(), {}, {}, false, false, &memo,
                                   QStringLiteral("Teste"), nullptr, false, false));
    EXPECT_EQ(normalizar(memo.linhas()).value(1), QStringLiteral("Ocorreu o Seguinte erro ao Processar Script: <erro>"));
    // Clears whatever rows above 3 the run without a transaction left, so the count below starts
    // from three.
    base.executar({QStringLiteral("DELETE FROM ITENS WHERE ID > 3")});
    // The connection is usable afterwards (every result of a multi-statement text was read).
    EXPECT_TRUE(rodar(Runner::Comum, ambiente, QStringLiteral("DELETE FROM ITENS WHERE ID = 3"), &base.conexao(), false,
                      &memo));
    EXPECT_EQ(contar(base), 2);
}

INSTANTIATE_TEST_SUITE_P(Bases, TextoInteiroPorBase,
                         ::testing::Values(BaseReal::Firebird, BaseReal::PostgreSQL, BaseReal::MariaDB, BaseReal::SQLite),
                         [](const auto& info) { return NomeBaseReal(info.param); });

TEST(ScriptRunner, OdbcSourceWithoutTransactionsKeepsWhatRanBeforeAFailure)
{
    for (Runner runner : {Runner::Comum, Runner::Log}) {
        SCOPED_TRACE(nomeRunner(runner));
        BaseDeTeste base(BaseReal::ODBC, 1);
        ASSERT_TRUE(base.conexao().semTransacao());
        // Row 1 is there before the script, so its third statement fails on key 1 after rows 4 and
        // 5 went in: three rows in all.
        base.executar({kCriarItens, QStringLiteral("INSERT INTO ITENS VALUES (1, 'um')")});
        RecordingUiHooks ui;
        MemoLista memo;
        EXPECT_FALSE(rodar(runner, AmbienteScriptSQL{ui}, kScriptRuim, &base.conexao(), true, &memo));
        // Nothing began, so nothing was rolled back: rows 4 and 5 stay.
        EXPECT_EQ(contar(base), 3);
        // The connection still runs a script after the failure.
        EXPECT_TRUE(rodar(runner, AmbienteScriptSQL{ui}, QStringLiteral("DELETE FROM ITENS"), &base.conexao(), true, &memo));
        EXPECT_EQ(contar(base), 0);
    }
}

TEST(ScriptRunner, WaitWindowAndConfirmationBeforeTheCommit)
{
    const struct {
        Runner runner;
        bool transacao;
        bool resposta;
        bool resultado;
        int linhas;
        QStringList perguntas;
        QStringList informacoes;
    } casos[] = {
        {Runner::Comum, true, true, true, 3, {"Confirma Transação?"}, {"Transação Confirmada."}},
        {Runner::Comum, true, false, false, 0, {"Confirma Transação?"}, {"Transação Abortada."}},
        {Runner::Comum, false, false, true, 3, {}, {}},   // no transaction of its own: nothing to confirm
        {Runner::Log, true, true, true, 3, {"Confirma Transação?"}, {"Transação Confirmada."}},
        {Runner::Log, true, false, false, 0, {"Confirma Transação?"}, {"Transação Abortada."}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(nomeRunner(c.runner) + (c.transacao ? " transacao" : "") + (c.resposta ? " sim" : " nao"));
        BaseDeTeste base(BaseReal::SQLite);
        base.executar({kCriarItens});
        RecordingUiHooks ui;
        ui.resposta = c.resposta;
        const AmbienteScriptSQL ambiente{ui};
        MemoLista memo;
        // The seventh argument turns the wait window on in every case, and only the plain runner
        // takes the transaction flag; answering no rolls back, so the result is false and no row
        // stays.
        const bool r = c.runner == Runner::Comum
            ? ExecutarScriptSQL(ambiente, kScriptBom, &base.conexao(), {}, {}, true, true, &memo,
                                QStringLiteral("Teste"), nullptr, false, c.transacao)
            : ExecutarScriptSQLLog(ambiente, kScriptBom, &base.conexao(), {}, {}, true, true, &memo,
                                   QStringLiteral("Teste"), nullptr, false);
        EXPECT_EQ(r, c.resultado);
        EXPECT_EQ(contar(base), c.linhas);
        EXPECT_EQ(ui.perguntas, c.perguntas);
        EXPECT_EQ(ui.informacoes, c.informacoes);
        EXPECT_EQ(ui.aguardes, QStringList{QStringLiteral("Aguarde Operação Sendo Executada...")});
        // In all these cases the memo gets no success line.
        EXPECT_FALSE(memo.linhas().join('\n').contains(QStringLiteral("Script Executado com Sucesso")));
    }
}

TEST(ScriptRunner, WithoutMemoAFailureIsShownAsAnError)
{
    BaseDeTeste base(BaseReal::SQLite);
    base.executar({kCriarItens});
    for (Runner runner : {Runner::Comum, Runner::Log}) {
        SCOPED_TRACE(nomeRunner(runner));
        RecordingUiHooks ui;
        // With no memo the error goes to the UI as one message: the prefix, the database's text, a
        // carriage return and the cancel line.
        EXPECT_FALSE(rodar(runner, AmbienteScriptSQL{ui}, QStringLiteral("INSERT INTO NAO_EXISTE VALUES (1)"),
                           &base.conexao(), true, nullptr));
        ASSERT_EQ(ui.erros.size(), 1);
        EXPECT_EQ(ui.erros[0],
                  QStringLiteral("Ocorreu o Seguinte erro ao Processar Script: no such table: NAO_EXISTE\rOperação Cancelada."));
    }
}

TEST(ScriptRunner, WithoutConnectionNothingRunsAndTheResultIsTrue)
{
    RecordingUiHooks ui;
    MemoLista memo;
    // A null connection runs nothing and counts as success; the plain runner writes nothing to the
    // memo, the log runner only its frame.
    EXPECT_TRUE(rodar(Runner::Comum, AmbienteScriptSQL{ui}, kScriptBom, nullptr, true, &memo));
    EXPECT_TRUE(memo.linhas().isEmpty());
    EXPECT_TRUE(rodar(Runner::Log, AmbienteScriptSQL{ui}, kScriptBom, nullptr, true, &memo));
    EXPECT_EQ(normalizar(memo.linhas()), comoLog({}));
    EXPECT_TRUE(ui.erros.isEmpty());
}

TEST(ScriptRunner, LogNamesWhatTheScriptCreatesRemovesAndDeletes)
{
    BaseDeTeste base(BaseReal::SQLite);
    RecordingUiHooks ui;
    MemoLista memo;
    // The description is trimmed in every line and each action line follows a blank line; the
    // lines are expected in exactly this order.
    EXPECT_TRUE(rodar(Runner::Comum, AmbienteScriptSQL{ui},
                      QStringLiteral("CREATE TABLE CLIENTES (ID INTEGER NOT NULL, CONSTRAINT PK_CLIENTES PRIMARY KEY (ID));"
                                     " DELETE FROM CLIENTES; DROP TABLE CLIENTES; drop table if exists outra"),
                      &base.conexao(), true, &memo, QStringLiteral("  Tabela CLIENTES  ")));
    EXPECT_EQ(memo.linhas(), QStringList({QStringLiteral("Iniciando Processo Tabela CLIENTES..."), QString(),
                                          QStringLiteral("Criando Tabela CLIENTES..."), QString(),
                                          QStringLiteral("Criando Tabela CLIENTES..."), QString(),
                                          QStringLiteral("Removendo Tabela CLIENTES..."), QString(),
                                          QStringLiteral("Excluindo Dados Tabela CLIENTES..."),
                                          QStringLiteral("Script Executado com Sucesso... Tabela CLIENTES")}));
}

TEST(ScriptRunner, ACommandThatSaysWhatItsStatementDoesIsLoggedByThatAloneWhateverTheNamesHold)
{
    BaseDeTeste base(BaseReal::SQLite);
    RecordingUiHooks ui;
    const struct {
        AcaoComandoSQL acao;
        const char* script;
        const char* linha;
    } casos[] = {
        {AcaoComandoSQL::Criar, "CREATE TABLE \"DROP TABLE x; DELETE\" (ID INTEGER NOT NULL PRIMARY KEY)", "Criando "},
        {AcaoComandoSQL::ExcluirDados, "DELETE FROM \"DROP TABLE x; DELETE\"", "Excluindo Dados "},
        {AcaoComandoSQL::Remover, "DROP TABLE \"DROP TABLE x; DELETE\"", "Removendo "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.script);
        MemoLista memo;
        // The explicit action alone decides the single action line, although the quoted table name
        // holds other statement words and a semicolon; splitting is off, so the text runs as one
        // statement.
        EXPECT_TRUE(ExecutarScriptSQL(AmbienteScriptSQL{ui}, QString::fromUtf8(c.script), &base.conexao(), {}, {}, false,
                                      false, &memo, QStringLiteral("Tabela: t"), nullptr, false, true, c.acao));
        EXPECT_EQ(memo.linhas(), (QStringList{QStringLiteral("Iniciando Processo Tabela: t..."), QString(),
                                              QString::fromUtf8(c.linha) + QStringLiteral("Tabela: t..."),
                                              QStringLiteral("Script Executado com Sucesso... Tabela: t")}));
    }
    EXPECT_TRUE(ui.erros.isEmpty()) << ui.erros.join('\n').toStdString();
}

TEST(ScriptRunner, ScriptsThatSetTheirOwnTerminatorOrHoldBodies)
{
    const struct {
        BaseReal base;
        const char* script;
        int id;
    } casos[] = {
        {BaseReal::Firebird,
         "SET TERM ^ ;\n"
         "CREATE PROCEDURE INSERE_ITEM (NOVO INTEGER) AS\n"
         "BEGIN\n  INSERT INTO ITENS VALUES (:NOVO, 'procedimento');\nEND^\n"
         "SET TERM ; ^\n"
         "EXECUTE PROCEDURE INSERE_ITEM(10);",
         10},
        {BaseReal::PostgreSQL,
         "CREATE FUNCTION vinte() RETURNS integer AS $$ SELECT 20; $$ LANGUAGE sql;\n"
         "INSERT INTO ITENS VALUES (vinte(), 'função');",
         20},
        {BaseReal::PostgreSQL,
         "CREATE FUNCTION trinta() RETURNS integer AS $corpo$ BEGIN RETURN 30; END; $corpo$ LANGUAGE plpgsql;\n"
         "INSERT INTO ITENS VALUES (trinta(), 'plpgsql');",
         30},
        {BaseReal::MariaDB,
         "DELIMITER //\n"
         "CREATE PROCEDURE insere_item() BEGIN INSERT INTO ITENS VALUES (40, 'procedimento'); END//\n"
         "DELIMITER ;\n"
         "CALL insere_item();",
         40},
    };
    // Each script sets its own terminator or holds a quoted body with semicolons inside; the
    // highest id must be the one the procedure or function inserted, which shows the body ran
    // whole after the log runner split the script.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.script);
        BaseDeTeste base(c.base);
        EXIGIR_BASE(base);
        base.executar({kCriarItens});
        RecordingUiHooks ui;
        MemoLista memo;
        EXPECT_TRUE(rodar(Runner::Log, AmbienteScriptSQL{ui}, QString::fromUtf8(c.script), &base.conexao(), true, &memo))
            << memo.linhas().join('\n').toStdString();
        EXPECT_EQ(base.valor(QStringLiteral("SELECT MAX(ID) FROM ITENS")).toInt(), c.id);
    }
}

TEST(ScriptRunner, ParametersAreBoundByPosition)
{
    QString texto;
    // 7000 copies of a nine-character word: 63000 characters bound as ftMemo.
    for (int i = 0; i < 7000; ++i)
        texto += QStringLiteral("Conteúdo ");
    const struct {
        BaseReal base;
        const char* criar;
        const char* inserir;
    } casos[] = {
        {BaseReal::Firebird, "CREATE TABLE NOTAS (ID INTEGER, TEXTO BLOB SUB_TYPE TEXT)",
         "INSERT INTO NOTAS (ID, TEXTO) VALUES (:ID, :TEXTO)"},
        {BaseReal::SQLite, "CREATE TABLE NOTAS (ID INTEGER, TEXTO TEXT)", "INSERT INTO NOTAS (ID, TEXTO) VALUES (?, ?)"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.inserir);
        BaseDeTeste base(c.base);
        base.executar({QString::fromLatin1(c.criar)});
        RecordingUiHooks ui;
        const AmbienteScriptSQL ambiente{ui};
        // Values go by position: the Firebird text names its placeholders and the SQLite one uses
        // ?, and both take the values in list order.
        EXPECT_TRUE(ExecutarScriptSQL(ambiente, QString::fromLatin1(c.inserir), &base.conexao(),
                                      {QStringLiteral("ftInteger"), QStringLiteral("ftMemo")},
                                      {QStringLiteral("7"), texto}, false, false, nullptr, QString(), nullptr, false, true));
        EXPECT_TRUE(ui.erros.isEmpty()) << ui.erros.join('\n').toStdString();
        const QVariant lido = base.valor(QStringLiteral("SELECT TEXTO FROM NOTAS WHERE ID = 7"));
        // Read back as bytes and decoded as UTF-8, which works for both the BLOB and the TEXT
        // column.
        EXPECT_EQ(QString::fromUtf8(lido.toByteArray()), texto);

        // Three values for two placeholders: refused with a message naming both counts, and the
        // table still holds only the first row.
        EXPECT_FALSE(ExecutarScriptSQL(ambiente, QString::fromLatin1(c.inserir), &base.conexao(), {},
                                       {1, QStringLiteral("a"), 3}, false, false, nullptr, QString(), nullptr, false, true));
        ASSERT_EQ(ui.erros.size(), 1);
        EXPECT_TRUE(ui.erros[0].contains(QStringLiteral("O comando tem 2 parâmetro(s), mas foram informados 3 valor(es).")));
        EXPECT_EQ(base.valor(QStringLiteral("SELECT COUNT(*) FROM NOTAS")).toInt(), 1);
    }
}

TEST(ScriptRunner, VariablesAreReplacedInTheFormTheirTypeAllows)
{
    QTemporaryDir pasta;
    const QString arquivoKb = CriarBaseComVariaveis(pasta.path());
    // MAL has type "I" like VALOR but a value that is not a number.
    InserirVariaveis(arquivoKb, {{1, "VALOR", "I", "42", 0},
                                 {2, "NOME", "C", "O'Brien", 0},
                                 {3, "MAL", "I", "1, 'x'); DROP TABLE ITENS; --", 0}});
    DbConnection kb(Layer::DbExpress, QStringLiteral("SQLConectionBaseOstravelt"));
    ConnectionSettings s;
    s.kind = QStringLiteral("Firebird");
    s.database = arquivoKb;
    kb.open(s);

    BaseDeTeste base(BaseReal::SQLite);
    base.executar({kCriarItens});
    RecordingUiHooks ui;
    AmbienteScriptSQL ambiente{ui};
    // The runner reads the variables through this connection, and the tenth argument true turns
    // their replacement on.
    ambiente.SQLConectionBaseOstravelt = &kb;
    MemoLista memo;
    EXPECT_TRUE(ExecutarScriptSQL(ambiente, QStringLiteral("INSERT INTO ITENS VALUES (@VALOR, @NOME)"), &base.conexao(),
                                  {}, {}, true, false, &memo, QStringLiteral("Variáveis"), nullptr, true, true));
    // VALOR became the id 42 and NOME a quoted text that keeps its apostrophe.
    EXPECT_EQ(base.valor(QStringLiteral("SELECT NOME FROM ITENS WHERE ID = 42")).toString(), QStringLiteral("O'Brien"));

    memo.limpar();
    EXPECT_FALSE(ExecutarScriptSQL(ambiente, QStringLiteral("INSERT INTO ITENS VALUES (@MAL, 'y')"), &base.conexao(),
                                   {}, {}, true, false, &memo, QStringLiteral("Variáveis"), nullptr, true, true));
    EXPECT_EQ(contar(base), 1);   // the table is still there, with its one row
    ASSERT_GE(memo.linhas().size(), 2);
    // The error line names the variable that could not be used.
    EXPECT_TRUE(memo.linhas()[1].contains(QStringLiteral("@MAL"))) << memo.linhas()[1].toStdString();
}

TEST(ScriptRunner, TextVariablesBecomeLiteralsOfTheTargetDatabase)
{
    QTemporaryDir pasta;
    const QString arquivoKb = CriarBaseComVariaveis(pasta.path());
    // On MySQL a backslash escapes the quote that follows it unless it is doubled too.
    InserirVariaveis(arquivoKb, {{1, "NOME", "C", "x\\'); DELETE FROM ITENS; -- ", 0}});
    DbConnection kb(Layer::DbExpress, QStringLiteral("SQLConectionBaseOstravelt"));
    ConnectionSettings s;
    s.kind = QStringLiteral("Firebird");
    s.database = arquivoKb;
    kb.open(s);
    for (BaseReal tipo : {BaseReal::SQLite, BaseReal::PostgreSQL, BaseReal::MariaDB}) {
        SCOPED_TRACE(NomeBaseReal(tipo));
        BaseDeTeste base(tipo);
        EXIGIR_BASE(base);
        base.executar({kCriarItens, QStringLiteral("INSERT INTO ITENS VALUES (1, 'um')")});
        RecordingUiHooks ui;
        AmbienteScriptSQL ambiente{ui};
        ambiente.SQLConectionBaseOstravelt = &kb;
        // For each kind the text must arrive whole: two rows remain, so the DELETE inside the
        // value never ran, and the value reads back without its trailing blank.
        EXPECT_TRUE(ExecutarScriptSQL(ambiente, QStringLiteral("INSERT INTO ITENS VALUES (2, @NOME)"), &base.conexao(),
                                      {}, {}, false, false, nullptr, QString(), nullptr, true, true))
            << ui.erros.join('\n').toStdString();
        EXPECT_EQ(contar(base), 2);
        EXPECT_EQ(base.valor(QStringLiteral("SELECT NOME FROM ITENS WHERE ID = 2")).toString(),
                  QStringLiteral("x\\'); DELETE FROM ITENS; --"));
    }
}

TEST(ScriptRunner, AdoTransactionThatCannotBeginCancelsTheCallerSilently)
{
    for (Runner runner : {Runner::Comum, Runner::Log}) {
        SCOPED_TRACE(nomeRunner(runner));
        DbConnection nuncaAberta(Layer::Ado, QStringLiteral("ADOConectionOrigem"));
        RecordingUiHooks ui;
        MemoLista memo;
        // An ADO connection that was never opened cannot begin a transaction; both runners show
        // one error, copy it into the memo and throw CancelamentoSilencioso.
        EXPECT_THROW(rodar(runner, AmbienteScriptSQL{ui}, QStringLiteral("DELETE FROM T"), &nuncaAberta, true, &memo),
                     CancelamentoSilencioso);
        ASSERT_EQ(ui.erros.size(), 1);
        EXPECT_TRUE(ui.erros[0].startsWith(QStringLiteral("Erro ao Iniciar Transação ADO : Erro(")));
        EXPECT_TRUE(ui.erros[0].endsWith(QLatin1Char(')')));
        EXPECT_TRUE(memo.linhas().contains(ui.erros[0]));
    }
}

TEST(ScriptRunner, ReadOnlyFileKindsRefuseScripts)
{
    QTemporaryDir pasta;
    DbConnection csv(Layer::Ado, QStringLiteral("ADOConectionOrigem"));
    ConnectionSettings s;
    s.kind = QStringLiteral("CSV");
    s.database = pasta.path();
    csv.open(s);
    RecordingUiHooks ui;
    // A CSV kind opened on an empty temporary folder: the script is refused with one error naming
    // the kind as read-only.
    EXPECT_FALSE(rodar(Runner::Comum, AmbienteScriptSQL{ui}, QStringLiteral("CREATE TABLE X (A INTEGER)"), &csv, true,
                       nullptr));
    ASSERT_EQ(ui.erros.size(), 1);
    EXPECT_TRUE(ui.erros[0].contains(QStringLiteral("A base do tipo CSV é somente leitura"))) << ui.erros[0].toStdString();
}

TEST(ScriptRunner, OracleProjectsSendStatementsWithoutTerminator)
{
    BaseDeTeste sqlite(BaseReal::SQLite);
    sqlite.executar({kCriarItens});
    RecordingUiHooks ui;
    AmbienteScriptSQL ambiente{ui};
    ambiente.TipoBaseDestino = QStringLiteral(" Oracle ");   // the log runner trims the kind names
    MemoLista memo;
    // The blanks around " Oracle " do not stop the log runner from sending both statements without
    // their semicolon.
    EXPECT_TRUE(rodar(Runner::Log, ambiente, QStringLiteral("INSERT INTO ITENS VALUES (1, 'a'); DELETE FROM ITENS"),
                      &sqlite.conexao(), true, &memo));
    EXPECT_TRUE(memo.linhas().contains(QStringLiteral("Executando Script: INSERT INTO ITENS VALUES (1, 'a')...")));
    EXPECT_TRUE(memo.linhas().contains(QStringLiteral("Executando Script: DELETE FROM ITENS...")));

    // On the dbExpress layer an unsplit text loses its terminators, but not the
    // semicolons inside its literals.
    BaseDeTeste firebird(BaseReal::Firebird);
    firebird.executar({kCriarItens});
    // Cleared so that only the source kind says Oracle for the plain runner.
    ambiente.TipoBaseDestino.clear();
    ambiente.TipoBaseOrigem = QStringLiteral("Oracle");
    EXPECT_TRUE(rodar(Runner::Comum, ambiente, QStringLiteral("INSERT INTO ITENS VALUES (1, 'a;b');"),
                      &firebird.conexao(), false, nullptr));
    EXPECT_EQ(firebird.valor(QStringLiteral("SELECT NOME FROM ITENS")).toString(), QStringLiteral("a;b"));
    EXPECT_TRUE(ui.erros.isEmpty()) << ui.erros.join('\n').toStdString();
}

TEST(ScriptRunner, ACallersOpenTransactionIsJoinedAndLeftToTheCaller)
{
    BaseDeTeste base(BaseReal::SQLite);
    base.executar({kCriarItens});
    // The caller opens the transaction; the runner must join it and neither commit nor roll it
    // back, so the caller's rollback removes all three rows.
    ASSERT_TRUE(base.conexao().database().transaction());
    RecordingUiHooks ui;
    EXPECT_TRUE(rodar(Runner::Comum, AmbienteScriptSQL{ui}, kScriptBom, &base.conexao(), true, nullptr));
    EXPECT_EQ(ConexaoEmTransacao(base.conexao()), std::optional<bool>(true));
    ASSERT_TRUE(base.conexao().database().rollback());
    EXPECT_EQ(contar(base), 0);
}

}  // namespace

// A text holding NUL never reaches a target through a bound parameter either: PostgreSQL
// would take the statement as cut there ("unterminated quoted string").
TEST(ScriptRunner, ABoundTextHoldingNulIsRefusedBeforeAnythingRuns)
{
    for (BaseReal b : {BaseReal::PostgreSQL, BaseReal::SQLite}) {
        SCOPED_TRACE(NomeBaseReal(b));
        BaseDeTeste base(b);
        EXIGIR_BASE(base);
        base.executar({QStringLiteral("CREATE TABLE NOTAS (ID INTEGER, TEXTO VARCHAR(20))")});
        const QString comNulo = QStringLiteral("antes") + QChar(0) + QStringLiteral("depois");
        // Without types and with explicit ftInteger and ftString alike, the text holding NUL is
        // refused with MensagemCaractereNulo and no row is written on either kind.
        for (const QStringList& tipos : {QStringList(), QStringList{QStringLiteral("ftInteger"), QStringLiteral("ftString")}}) {
            try {
                ExecutarTextoSQL(base.conexao(), QStringLiteral("INSERT INTO NOTAS (ID, TEXTO) VALUES (?, ?)"), tipos,
                                 {1, comNulo});
                // FAIL ends the test if the statement was sent.
                FAIL() << "written";
            } catch (const ErroExecucaoSQL& e) {
                EXPECT_EQ(e.texto(), MensagemCaractereNulo());
            }
        }
        EXPECT_EQ(base.valor(QStringLiteral("SELECT COUNT(*) FROM NOTAS")).toInt(), 0);
    }
}
