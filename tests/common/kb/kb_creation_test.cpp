// Creation of a knowledge base on real Firebird files: the messages of every refusal,
// safe quoting, and a new base holding exactly the base schema.
#include "common/connection/db_connection.h"
#include "common/kb/firebird_create.h"
#include "common/kb/kb_creation.h"
#include "tests/common/kb/kb_catalogue.h"
#include "tests/support/knowledge_base.h"
#include "tests/support/test_environment.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Default values make a complete creation request, so each case changes one field and any refusal
// comes from that field alone. database has no default, so every test sets it before calling
// criar.
struct Argumentos {
    QString database, usuario = QStringLiteral("SYSDBA"), senha = QStringLiteral("masterkey"),
                      pageSize = QStringLiteral("8192"), charSet = QStringLiteral("ISO8859_1"),
                      dialeto = QStringLiteral("3");
};

// Passes the fields in the order CriarBaseConhecimento takes them and returns only its success
// flag. Errors, notices, wait messages and questions are recorded in ui for the test to inspect.
bool criar(const Argumentos& a, RecordingUiHooks& ui)
{
    return CriarBaseConhecimento(a.database, a.usuario, a.senha, a.pageSize, a.charSet, a.dialeto, ui);
}

// First line of the failure dialog, followed by the engine's own text. Validation refusals use
// other messages, so this prefix marks a refusal made during the creation itself.
const QString kPrefixoFalha = QStringLiteral("Ocorreu o Seguinte erro ao Criar Base de conhecimento: ");

}  // namespace

// Blank arguments are refused before anything touches the disk. Text made only of spaces or tabs
// counts as blank. The checks run in a fixed order: database, user, password, page size, charset,
// dialect. Each refusal gives exactly one message.
TEST(KbCreation, EmptyArgumentsAreRefusedInOrderWithTheirMessage)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("kb.fdb"));
    // One refusal case: a label, a function that blanks fields of otherwise valid arguments, and
    // the only error message expected.
    struct Caso {
        const char* nome;
        void (*limpar)(Argumentos&);
        const char* mensagem;
    };
    // The "user and password" row blanks two fields but expects only the user message. That shows
    // the checks stop at the first blank field in the order above.
    const Caso casos[] = {
        {"database", [](Argumentos& a) { a.database = QStringLiteral("   "); },
         "Atenção Informe o Caminho da Base de Dados a Ser Criada."},
        {"user", [](Argumentos& a) { a.usuario.clear(); }, "Atenção Informe o Usuário da Base de Dados a Ser Criada."},
        {"user and password", [](Argumentos& a) { a.usuario = QStringLiteral(" "), a.senha.clear(); },
         "Atenção Informe o Usuário da Base de Dados a Ser Criada."},
        {"password", [](Argumentos& a) { a.senha = QStringLiteral("\t"); },
         "Atenção Informe a Senha da Base de Dados a Ser Criada."},
        {"page size", [](Argumentos& a) { a.pageSize.clear(); },
         "Atenção Informe o PageSize da Base de Dados a Ser Criada."},
        {"charset", [](Argumentos& a) { a.charSet.clear(); }, "Atenção Informe o CharSet da Base de Dados a Ser Criada."},
        {"dialect", [](Argumentos& a) { a.dialeto = QStringLiteral("  "); },
         "Atenção Informe o Dialeto da Base de Dados a Ser Criada."},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Fresh defaults on each pass, so only the fields this case clears are blank.
        Argumentos a;
        a.database = caminho;
        caso.limpar(a);
        RecordingUiHooks ui;
        EXPECT_FALSE(criar(a, ui));
        EXPECT_EQ(ui.erros, QStringList{QString::fromUtf8(caso.mensagem)});
        EXPECT_TRUE(ui.informacoes.isEmpty());
        // The wait notice is recorded once even when the request is refused.
        EXPECT_EQ(ui.aguardes, QStringList{QStringLiteral("Aguarde Criando Base de Conhecimento")});
        // A refused request leaves no file at the path.
        EXPECT_FALSE(QFileInfo::exists(caminho));
    }
}

// An existing file at the path gets its own message. It is never opened for writing, which the
// unchanged size confirms.
TEST(KbCreation, ExistingFileIsNeverReplaced)
{
    QTemporaryDir dir;
    Argumentos a;
    a.database = createFirebirdFile(dir.path(), QStringLiteral("existente.fdb"));
    // The size is taken before the call and compared after it. A rewrite of the file would change
    // it.
    const qint64 tamanho = QFileInfo(a.database).size();
    RecordingUiHooks ui;
    EXPECT_FALSE(criar(a, ui));
    EXPECT_EQ(ui.erros, QStringList{QStringLiteral("Atenção Já Existe uma Base de dados no Caminho informado e não "
                                                   "poderá ser substituída. \r\nRemova a Base ou Selecione outro "
                                                   "caminho.")});
    EXPECT_EQ(QFileInfo(a.database).size(), tamanho);
}

// These refusals are found only while creating, by the engine or by the page-size parse. Each one
// ends in the 14-line failure dialog, with the cause somewhere in its text.
TEST(KbCreation, RefusalsOfTheEngineEndInTheFailureDialog)
{
    QTemporaryDir dir;
    struct Caso {
        const char* nome;
        Argumentos argumentos;
        const char* trecho;   // part of the engine's (or our) message after the prefix
    };
    // Each case starts from the defaults. The path and the one field under test are set below,
    // because they depend on the temporary folder.
    Caso casos[] = {
        {"unknown character set", {}, "KLINGON"},
        {"page size that is no number", {}, "PageSize inválido: 8k"},
        {"folder that does not exist", {}, "nao-existe"},
        {"server named in front of an existing file", {}, "127.0.0.1"},
    };
    casos[0].argumentos.database = dir.filePath(QStringLiteral("a.fdb"));
    casos[0].argumentos.charSet = QStringLiteral("KLINGON");
    casos[1].argumentos.database = dir.filePath(QStringLiteral("b.fdb"));
    casos[1].argumentos.pageSize = QStringLiteral("8k");
    casos[2].argumentos.database = dir.filePath(QStringLiteral("nao-existe/c.fdb"));
    // A server address and a port that closedLocalPort returns are put in front of an existing
    // local file. The refusal must then name that address.
    casos[3].argumentos.database =
        QStringLiteral("127.0.0.1/%1:").arg(closedLocalPort()) + createFirebirdFile(dir.path(), QStringLiteral("d.fdb"));
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        RecordingUiHooks ui;
        EXPECT_FALSE(criar(caso.argumentos, ui));
        ASSERT_EQ(ui.erros.size(), 1);
        // The dialog's lines are separated by a bare '\r'. The 14 lines are the error line plus
        // the 13 fixed lines checked in the next test.
        const QStringList linhas = ui.erros.first().split(QLatin1Char('\r'));
        ASSERT_EQ(linhas.size(), 14);
        EXPECT_TRUE(linhas[0].startsWith(kPrefixoFalha));
        // The searched text may be anywhere in the dialog, so the whole message is checked, not
        // just its first line.
        EXPECT_TRUE(ui.erros.first().contains(QString::fromUtf8(caso.trecho))) << ui.erros.first().toStdString();
        EXPECT_TRUE(ui.informacoes.isEmpty());
    }
}

// MensagemFalhaCriacaoBase appends the given error to the prefix, then adds a fixed list of
// possible causes. Lines are joined with '\r' only.
TEST(KbCreation, FailureDialogHasTheFixedLinesOfPossibleCauses)
{
    const QString texto = MensagemFalhaCriacaoBase(QStringLiteral("erro X"));
    const QStringList esperado = {
        QStringLiteral("Ocorreu o Seguinte erro ao Criar Base de conhecimento: erro X"),
        QStringLiteral("Possíveis Causa."),
        QStringLiteral("1 - Verifique se a biblioteca cliente (libfbclient.so.2) é compativel com a Versão Instalada do Firebird."),
        QStringLiteral("2 - Verifique se os pacotes libfbclient2 e firebird3.0-server-core encontram-se instalados."),
        QStringLiteral("3 - Verifique no firewall (nftables/ufw) do servidor se a porta 3050 a mesma esta com permissão de acesso."),
        QStringLiteral("4 - Verifique se a versão do Firebird é igual ou superior a versão 2.0 "),
        QStringLiteral("5 - Verifique se existe a instalação do Interbase caso exista deverá remove-la. "),
        QStringLiteral("6 - Verifique se a Base de Conhecimento já existe no caminho informado acima, "),
        QStringLiteral("      caso exista não será possivel recria-la."),
        QStringLiteral("7 - Verifique se existe duas instalação do Firebird na mesma estação caso exista"),
        QStringLiteral("      deverá remover as duas instalar somente uma. "),
        QStringLiteral("8 - Verifique se o usuário que executa o Ostravelt tem permissão de escrita na pasta da Base "),
        QStringLiteral("      de Conhecimento (num servidor Firebird, o usuário firebird do servidor)."),
        QStringLiteral("Dúvidas entre em contato no seguinte e-mail suporte@ostravelt.com.br"),
    };
    // The comparison is exact, trailing spaces included, so any change to the wording breaks it.
    EXPECT_EQ(texto.split(QLatin1Char('\r')), esperado);
    EXPECT_FALSE(texto.contains(QLatin1Char('\n')));
}

// Dialects "1" and "2" are refused, and so is "3a", which shows the value is not read leniently as
// a number. Each gets the dialect message, and no file is created.
TEST(KbCreation, OnlyDialectThreeIsCreated)
{
    QTemporaryDir dir;
    // All passes share one path. That works only because no pass creates the file, which each one
    // asserts.
    for (const char* dialeto : {"1", "2", "3a"}) {
        SCOPED_TRACE(dialeto);
        Argumentos a;
        a.database = dir.filePath(QStringLiteral("kb.fdb"));
        a.dialeto = QString::fromLatin1(dialeto);
        RecordingUiHooks ui;
        EXPECT_FALSE(criar(a, ui));
        ASSERT_EQ(ui.erros.size(), 1);
        EXPECT_TRUE(ui.erros.first().startsWith(QStringLiteral("Atenção Somente o Dialeto 3")));
        EXPECT_FALSE(QFileInfo::exists(a.database));
    }
}

// The apostrophes in the path and the password must reach the engine as plain characters. The new
// base must match the reference schema after step 0, hold no version rows, and use the requested
// page size and charset.
TEST(KbCreation, NewKnowledgeBaseHoldsTheBaseSchemaOnly)
{
    QTemporaryDir dir;
    Argumentos a;
    // Quotes in the path and the password can neither break nor change the statement.
    a.database = dir.filePath(QStringLiteral("d'Ávila kb.fdb"));
    a.senha = QStringLiteral("se'nha");
    // Spaces around the page size are accepted; the stored page size is checked to be 8192 below.
    a.pageSize = QStringLiteral(" 8192 ");
    RecordingUiHooks ui;
    ASSERT_TRUE(criar(a, ui)) << ui.erros.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(ui.informacoes, QStringList{QStringLiteral("Base de Conhecimento Criada com Sucesso.")});
    EXPECT_TRUE(ui.erros.isEmpty());
    ASSERT_TRUE(QFileInfo::exists(a.database));

    DbConnection conexao(Layer::DbExpress, QStringLiteral("SQLConectionBaseOstravelt"));
    conexao.open(knowledgeBaseSettings(a.database));
    // EsquemaDeReferencia(0) describes the schema up to step 0, the state before any upgrade step.
    // CompararEsquemas gives one line per part that differs, printed when the check fails.
    const QStringList diferencas = CompararEsquemas(EsquemaDeReferencia(0), LerEsquemaDoCatalogo(conexao.database()));
    EXPECT_TRUE(diferencas.isEmpty()) << diferencas.join(QLatin1Char('\n')).toStdString();
    QSqlQuery q(conexao.database());
    // One row returns the count of VESK_VERSAO, the page size from the monitoring table, and the
    // charset name. TRIM is needed because the catalogue pads names with spaces.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*), (SELECT MON$PAGE_SIZE FROM MON$DATABASE), "
                                      "(SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE) FROM VESK_VERSAO")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 0) << "the upgrade steps run at the first connection";
    EXPECT_EQ(q.value(1).toInt(), 8192);
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("ISO8859_1"));
}

// CriarBancoFirebird creates the file, then runs the statements in order. The second statement
// repeats the first, so it is refused and the third never runs. The error is returned, and the
// file keeps what was made before the refusal.
TEST(KbCreation, StatementRefusedAfterTheCreationLeavesTheFileAndReportsFailure)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("meio.fdb"));
    const QString erro = CriarBancoFirebird({caminho, QStringLiteral("SYSDBA"), QStringLiteral("masterkey")},
                                            {QStringLiteral("CREATE TABLE A (ID INTEGER)"),
                                             QStringLiteral("CREATE TABLE A (ID INTEGER)"),
                                             QStringLiteral("CREATE TABLE B (ID INTEGER)")});
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(caminho)) << "the database stays as far as the script got";
    DbConnection conexao(Layer::DbExpress, QStringLiteral("c"));
    conexao.open(knowledgeBaseSettings(caminho));
    // Only A exists, so statements after the refused one are not run.
    EXPECT_EQ(conexao.database().tables(), QStringList{QStringLiteral("A")});
}
