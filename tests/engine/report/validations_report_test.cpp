// The validations report: its exact text in both layouts, and ExecutarValidacoes over a
// real knowledge base with a source (SQLite) and a target (Firebird): queries on each
// side, variables, comment removal by the source's kind, empty results, failing queries,
// validations of neither side, one validation alone.
#include "common/config/settings_store.h"
#include "engine/report/validations_report.h"
#include "engine/report/validations_report_text.h"
#include "richtext/rich_text.h"
#include "tests/support/kb_project.h"
#include "tests/support/knowledge_base.h"
#include "tests/support/real_databases.h"

#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

// Prologue each validations report begins with: ANSI code page 1252, Tahoma, size fs16 (8 point,
// as RTF counts half-points), bold on.
const QString kCabecalho = QStringLiteral(
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1046{\\fonttbl{\\f0\\fnil\\fcharset0 Tahoma;}}\\viewkind4\\uc1\\pard\\b\\f0\\fs16 ");
// Rule of 111 hyphens that closes each row before its "Fim Registro" line.
const QString kRegua = QString(111, QLatin1Char('-'));

}  // namespace

TEST(RelatorioValidacoes, OneColumnPerLineWithTheRowsFirstValueClosingEachRow)
{
    // Layout 0 writes each column on its own line.
    RelatorioValidacoes r(0);
    // The occurrence name is trimmed and written bold after "Ocorrência:", with ê as \'ea.
    r.ocorrencia(QStringLiteral("  Clientes duplicados  "));
    // Names and values are trimmed too ("ID " becomes "ID", " 7" becomes "7"); the row opens with
    // \par, lists "name : bold value" per column, then the rule and "Fim Registro" with the row's
    // first value.
    r.registro({QStringLiteral("ID "), QStringLiteral("NOME")}, {QStringLiteral(" 7"), QStringLiteral("Ana ")});
    // A null value still gets its line, with an empty bold run.
    r.registro({QStringLiteral("ID"), QStringLiteral("NOME")}, {QStringLiteral("9"), QString()});
    EXPECT_EQ(r.texto(), kCabecalho + QStringLiteral("\\b Ocorr\\'eancia: Clientes duplicados\\b0\\par ")
                             + QStringLiteral("\\par ID : \\b 7\\b0\\par NOME : \\b Ana\\b0\\par ") + kRegua
                             + QStringLiteral(" Fim Registro (\\b 7\\b0) \\par")
                             + QStringLiteral("\\par ID : \\b 9\\b0\\par NOME : \\b \\b0\\par ") + kRegua
                             + QStringLiteral(" Fim Registro (\\b 9\\b0) \\par") + QStringLiteral("}"));
}

TEST(RelatorioValidacoes, SideBySideBreaksEveryHundredCharactersAndTheCountRunsAcrossRows)
{
    // Layout 1 puts a row's columns side by side, breaking the line once the running width passes
    // 100.
    RelatorioValidacoes r(1);
    r.ocorrencia(QStringLiteral("Largas"));
    const QStringList colunas{QStringLiteral("COLUNA_A"), QStringLiteral("COLUNA_B"), QStringLiteral("COLUNA_C"),
                              QStringLiteral("COLUNA_D")};
    // Each piece is 8 + 6 + 20 + 6 = 40 characters: a break after the third, then the
    // fourth starts the count again and the next row's second piece breaks at 120.
    const QString valor = QString(20, QLatin1Char('x'));
    r.registro(colunas, {valor, valor, valor, valor});
    r.registro(colunas, {valor, valor, valor, valor});
    // One side-by-side piece after its column name: separator, bold value, bold off and three
    // blanks.
    const QString peca = QStringLiteral(" : \\b ") + valor + QStringLiteral("\\b0   ");
    auto p = [&](const char* coluna) { return QString::fromLatin1(coluna) + peca; };
    // Each row ends as in layout 0, with the rule and the row's first value.
    const QString fim = kRegua + QStringLiteral(" Fim Registro (\\b ") + valor + QStringLiteral("\\b0) \\par");
    EXPECT_EQ(r.texto(), kCabecalho + QStringLiteral("\\b Ocorr\\'eancia: Largas\\b0\\par ") + QStringLiteral("\\par ")
                             + p("COLUNA_A") + p("COLUNA_B") + p("COLUNA_C") + QStringLiteral("\\par ") + p("COLUNA_D")
                             + QStringLiteral("\\par ") + fim + QStringLiteral("\\par ") + p("COLUNA_A") + p("COLUNA_B")
                             + QStringLiteral("\\par ") + p("COLUNA_C") + p("COLUNA_D")
                             + QStringLiteral("\\par ") + fim + QStringLiteral("}"));
}

TEST(RelatorioValidacoes, ValuesFromTheDatabaseCannotChangeTheDocument)
{
    RelatorioValidacoes r(0);
    r.ocorrencia(QStringLiteral("Chaves {x}"));
    // A value made of RTF control words and braces; it must arrive as literal text, not as markup.
    r.registro({QStringLiteral("OBS")}, {QStringLiteral("}\\par{\\rtf1 \\b injetado")});
    // An error entry: the SQL's CRLF becomes separate lines in the plain text, and the braces of
    // the message survive.
    r.erro(QStringLiteral("SELECT *\r\nFROM T"), QStringLiteral("Erro {1}"));
    // Plain text is compared, so any unescaped brace or control word would show as missing or
    // changed characters.
    const QString plain = richtext::rtfToPlainText(r.texto());
    EXPECT_EQ(plain, QStringLiteral("Ocorrência: Chaves {x}\n\nOBS : }\\par{\\rtf1 \\b injetado\n") + kRegua
                         + QStringLiteral(" Fim Registro (}\\par{\\rtf1 \\b injetado) \nErro ao Executar SQL:\nSELECT *\n"
                                          "FROM T\nErro {1}"));
}

namespace {

// Each test gets a fresh knowledge base with project "Vendas", an SQLite source with three clients
// (two named Ana in Belém) and a Firebird target with two orders, one pointing at client 99, which
// does not exist.
class ExecutarValidacoesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        projeto_ = kb_.criarProjeto(QStringLiteral("Vendas"));
        origem_.executar({QStringLiteral("CREATE TABLE CLIENTES (ID INTEGER, NOME VARCHAR(60), CIDADE VARCHAR(60))"),
                          QStringLiteral("INSERT INTO CLIENTES VALUES (1, 'Ana', 'Belém')"),
                          QStringLiteral("INSERT INTO CLIENTES VALUES (2, 'João', 'Santos')"),
                          QStringLiteral("INSERT INTO CLIENTES VALUES (3, 'Ana', 'Belém')")});
        destino_.executar({QStringLiteral("CREATE TABLE PEDIDOS (ID INTEGER NOT NULL, CLIENTE INTEGER, "
                                          "VALOR NUMERIC(12,2))"),
                           QStringLiteral("INSERT INTO PEDIDOS VALUES (10, 1, 15.5)"),
                           QStringLiteral("INSERT INTO PEDIDOS VALUES (11, 99, 1234.25)")});
    }

    // Adds a validation to the project and returns its id; lado picks where it runs: the tests use
    // 1 for the source, 2 for the target and 3 for a side that is never run.
    int validacao(const QString& descricao, const QString& sql, int lado)
    {
        return kb_.inserir(QStringLiteral("VESK_VALIDACOES"), {{QStringLiteral("VESK_CONVERSAO_ID"), projeto_},
                                                               {QStringLiteral("VESK_VALIDACOES_DESC"), descricao},
                                                               {QStringLiteral("VESK_VALIDACOES_SQL"), sql},
                                                               {QStringLiteral("VESK_VALIDACOES_TYPE_FIND"), lado}});
    }

    // ExecutarValidacoes takes each side's connection in one of three slots by layer; this puts
    // the connection into its layer's slot and nulls the other two, with any layer other than
    // DbExpress or Ado going to the Zeos slot.
    static void naCamada(DbConnection& c, DbConnection*& dbx, DbConnection*& ado, DbConnection*& zeos)
    {
        dbx = ado = zeos = nullptr;
        (c.layer() == Layer::DbExpress ? dbx : c.layer() == Layer::Ado ? ado : zeos) = &c;
    }

    // An id of 0 runs every validation of the project; tipoOrigem overrides only the source kind
    // passed in, which decides how comments are removed.
    QString executar(int validacaoId = 0, const QString& tipoOrigem = QString())
    {
        DbConnection *oDbx, *oAdo, *oZeos, *dDbx, *dAdo, *dZeos;
        naCamada(origem_.conexao(), oDbx, oAdo, oZeos);
        naCamada(destino_.conexao(), dDbx, dAdo, dZeos);
        // Cleared so each call counts only the reports it showed.
        exibidos_.clear();
        return ExecutarValidacoes(projeto_, tipoOrigem.isEmpty() ? origem_.tipoBase() : tipoOrigem, oDbx, kb_.conexao(),
                                  oAdo, validacaoId, oZeos, destino_.tipoBase(), dDbx, dAdo, dZeos, ui_,
                                  [this](const QString& rtf) { exibidos_ << rtf; });
    }

    BaseConhecimentoDeTeste kb_;
    BaseDeTeste origem_{BaseReal::SQLite};
    BaseDeTeste destino_{BaseReal::Firebird};
    RecordingUiHooks ui_;
    QStringList exibidos_;
    int projeto_ = 0;
};

}  // namespace

TEST_F(ExecutarValidacoesTest, ReportHoldsEachValidationsRowsFromItsSideInBothLayouts)
{
    // Project variable CIDADE with value Belém; the Ana rows 1 and 3 are expected only if @CIDADE
    // in the query is replaced by it.
    kb_.inserir(QStringLiteral("VESK_VARIAVEIS"), {{QStringLiteral("VESK_VARIAVEIS_TIPO"), 2},
                                                   {QStringLiteral("VESK_VARIAVEIS_VAR"), QStringLiteral("CIDADE")},
                                                   {QStringLiteral("VESK_VARIAVEIS_TYPE"), QStringLiteral("C")},
                                                   {QStringLiteral("VESK_VARIAVEIS_VALOR"), QStringLiteral("Belém")},
                                                   {QStringLiteral("VESK_CONVERSAO_ID"), projeto_}});
    // Runs on the source, and begins with a "--" comment line.
    validacao(QStringLiteral("Clientes duplicados"),
              QStringLiteral("-- nomes repetidos\nSELECT ID, NOME FROM CLIENTES WHERE NOME = 'Ana' AND CIDADE = @CIDADE "
                             "ORDER BY ID"),
              1);
    validacao(QStringLiteral("Pedidos órfãos"), QStringLiteral("SELECT ID, CLIENTE, VALOR FROM PEDIDOS WHERE CLIENTE > 50"), 2);
    // Matches nothing: the occurrence is still listed, with no rows under it.
    validacao(QStringLiteral("Nada a apontar"), QStringLiteral("SELECT ID FROM CLIENTES WHERE ID < 0"), 1);
    // Side 3: absent from the expected report, so it never runs.
    validacao(QStringLiteral("Lado nenhum"), QStringLiteral("SELECT 1 FROM CLIENTES"), 3);

    // What the three validations that run return, in the layout asked for.
    auto esperado = [](int layout) {
        // The expected text is built with the report class itself, so this test pins which rows
        // arrive and in what order, not the formatting again.
        RelatorioValidacoes r(layout);
        r.ocorrencia(QStringLiteral("Clientes duplicados"));
        r.registro({QStringLiteral("ID"), QStringLiteral("NOME")}, {QStringLiteral("1"), QStringLiteral("Ana")});
        r.registro({QStringLiteral("ID"), QStringLiteral("NOME")}, {QStringLiteral("3"), QStringLiteral("Ana")});
        r.ocorrencia(QStringLiteral("Pedidos órfãos"));
        r.registro({QStringLiteral("ID"), QStringLiteral("CLIENTE"), QStringLiteral("VALOR")},
                   {QStringLiteral("11"), QStringLiteral("99"), QStringLiteral("1234,25")});
        r.ocorrencia(QStringLiteral("Nada a apontar"));
        return r.texto();
    };
    const QString relatorio = executar();
    EXPECT_EQ(relatorio, esperado(0));
    // The report is handed to the display callback exactly once, with the same text that is
    // returned.
    EXPECT_EQ(exibidos_, QStringList{relatorio}) << "the report is shown once";
    EXPECT_TRUE(ui_.erros.isEmpty());

    // Storing DEFAULT_REGIST_VALID = "1" in the knowledge base makes the next run use the
    // side-by-side layout.
    SetConfiguracao(QStringLiteral("DEFAULT_REGIST_VALID"), QStringLiteral("1"), kb_.conexao(), ui_);
    EXPECT_EQ(executar(), esperado(1));
    // Without this, equal layouts would let the previous check pass without proving the setting
    // was read.
    EXPECT_NE(esperado(1), esperado(0));
}

TEST_F(ExecutarValidacoesTest, FailingQueryIsReportedWithItsSqlAndTheOthersStillRun)
{
    // An unknown column, so Firebird rejects the query.
    validacao(QStringLiteral("Quebrada"), QStringLiteral("SELECT NAO_EXISTE FROM PEDIDOS"), 2);
    // No variable is defined, so @SEM_VALOR is left in and the query fails.
    validacao(QStringLiteral("Variável desconhecida"), QStringLiteral("SELECT ID FROM PEDIDOS WHERE CLIENTE = @SEM_VALOR"), 2);
    validacao(QStringLiteral("Boa"), QStringLiteral("SELECT ID FROM PEDIDOS WHERE ID = 10"), 2);
    // The report is reduced to plain lines so each occurrence can be found by its heading.
    const QString plain = richtext::rtfToPlainText(executar());
    const QStringList linhas = plain.split(QLatin1Char('\n'));
    const qsizetype quebrada = linhas.indexOf(QStringLiteral("Ocorrência: Quebrada"));
    ASSERT_GE(quebrada, 0) << plain.toStdString();
    EXPECT_EQ(linhas.value(quebrada + 1), QStringLiteral("Erro ao Executar SQL:"));
    EXPECT_EQ(linhas.value(quebrada + 2), QStringLiteral("SELECT NAO_EXISTE FROM PEDIDOS"));
    // After the heading come the error title, the SQL as written, then the database's own message
    // naming the column.
    EXPECT_TRUE(linhas.mid(quebrada + 3).join(QLatin1Char(' ')).contains(QStringLiteral("NAO_EXISTE")))
        << "the database's message follows";
    const qsizetype variavel = linhas.indexOf(QStringLiteral("Ocorrência: Variável desconhecida"));
    ASSERT_GT(variavel, quebrada) << plain.toStdString();
    EXPECT_EQ(linhas.value(variavel + 1), QStringLiteral("Erro ao Executar SQL:"));
    EXPECT_EQ(linhas.value(variavel + 2), QStringLiteral("SELECT ID FROM PEDIDOS WHERE CLIENTE = @SEM_VALOR"))
        << "an unknown variable keeps its @";
    // The last validation still ran after two failures: its heading, a blank line, its one column
    // and the row's closing rule.
    EXPECT_EQ(linhas.mid(linhas.size() - 4, 4),
              (QStringList{QStringLiteral("Ocorrência: Boa"), QString(), QStringLiteral("ID : 10"),
                           kRegua + QStringLiteral(" Fim Registro (10)")}));
}

TEST_F(ExecutarValidacoesTest, CommentsAreRemovedByTheSourceKindWhicheverSideRuns)
{
    // A brace-delimited block inside the query, run on the target side.
    validacao(QStringLiteral("Alvo"), QStringLiteral("SELECT ID {comentário de CSV} FROM PEDIDOS WHERE ID = 11"), 2);
    RelatorioValidacoes esperado(0);
    esperado.ocorrencia(QStringLiteral("Alvo"));
    esperado.registro({QStringLiteral("ID")}, {QStringLiteral("11")});
    // With the source kind CSV the block is stripped, although the query runs on the target.
    EXPECT_EQ(executar(0, QStringLiteral("CSV")), esperado.texto());
    // With SQLite as source kind the braces stay, and the target rejects the query.
    EXPECT_NE(executar(0, QStringLiteral("SQLite")), esperado.texto()) << "other kinds keep the braces, which fail";
}

TEST_F(ExecutarValidacoesTest, OneValidationRunsAlone)
{
    validacao(QStringLiteral("Primeira"), QStringLiteral("SELECT ID FROM CLIENTES WHERE ID = 1"), 1);
    const int segunda = validacao(QStringLiteral("Segunda"), QStringLiteral("SELECT ID FROM CLIENTES WHERE ID = 2"), 1);
    RelatorioValidacoes esperado(0);
    esperado.ocorrencia(QStringLiteral("Segunda"));
    esperado.registro({QStringLiteral("ID")}, {QStringLiteral("2")});
    // Passing an id runs only that validation; "Primeira" is absent from the report.
    EXPECT_EQ(executar(segunda), esperado.texto());
}

TEST_F(ExecutarValidacoesTest, ProjectWithoutValidationsShowsAnEmptyReport)
{
    // No validations: the report equals an empty report's text and is still shown once.
    EXPECT_EQ(executar(), RelatorioValidacoes(0).texto());
    EXPECT_EQ(exibidos_.size(), 1);
}

TEST_F(ExecutarValidacoesTest, UnreadableValidationsStillShowWhatWasBuiltBeforeTheErrorReachesTheCaller)
{
    validacao(QStringLiteral("Qualquer"), QStringLiteral("SELECT 1 FROM CLIENTES"), 1);
    // Closing the knowledge base makes reading the validations fail.
    kb_.conexao().close();
    // The failure reaches the caller as an exception.
    EXPECT_ANY_THROW(executar());
    // The report built up to that point was still shown before the exception left.
    EXPECT_EQ(exibidos_.size(), 1);
    // Reopens the knowledge base from its file's settings, leaving the fixture as SetUp built it.
    kb_.conexao().open(knowledgeBaseSettings(kb_.arquivo()));
}
