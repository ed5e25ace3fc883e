// Source tables named by a reserved word of their own kind (SQLite or MariaDB order and
// group, Firebird ORDER and USER, PostgreSQL user): " Re&lac. Tabelas" links them under the
// name the source list shows, bare, as links always held it; "&Contar Registros" counts
// their rows; and a record-by-record run and a bulk insert of those links read the source
// tables whole, each beside an ordinary table.
#include "common/config/settings_store.h"
#include "common/kb/firebird_environment.h"
#include "editors/project/tfrm_aux_ocorrencia.h"
#include "tests/desktop/wizard/step4_helpers.h"
#include "tests/desktop/wizard/step4_run.h"
#include "tests/support/gui_wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Timeout in milliseconds (20 s) for the row count to finish.
constexpr int kEspera = 20000;

// One case per pair of source and target kinds, named by nome for gtest.
struct CasoOrigemReservada {
    const char* nome;
    BaseReal origem;
    BaseReal destino;
    QStringList tabelasOrigem;     // a reserved-word table of 3 rows, an ordinary one of 2
    QStringList tabelasDestino;    // the same two, empty
    QStringList ligacoes;          // "TARGET|SOURCE" of the links, sorted
    QStringList contagens;         // the source list once counted
    // destinoReservado is quoted in a way the target accepts, while destinoComum is the ordinary
    // table's name as the target takes it bare.
    QString destinoReservado;      // the two target tables as a statement on the target names them
    QString destinoComum;
};
// Makes gtest print the case's name rather than the struct's bytes.
void PrintTo(const CasoOrigemReservada& c, std::ostream* os) { *os << c.nome; }

class Step4ReservedSourceNames : public ::testing::TestWithParam<CasoOrigemReservada> {};

// Both buttons are enabled again once counting ends, so this works as the end-of-count signal.
bool botoesLivres(TfrmFrameGetSetSelTablesConv& frame)
{
    return frame.botao(QStringLiteral("btnAtualizar"))->isEnabled() && frame.botao(QStringLiteral("btnContar"))->isEnabled();
}

// Every link of the project, run in a mode (1 record by record, 2 bulk insert); the log.
QString executarLigacoes(ProjetoEtapa4& p, int tipoExecucao)
{
    QStringList linhas;
    // Ordering by VESK_CONVERSAO_ORDEM makes the run follow the links' own order. The destination
    // name is trimmed before use.
    for (const QVariantList& l : p.kb.linhas(QStringLiteral("SELECT VESK_CONVERSAO_TABELA_DESTINO, VESK_CONVERSAO_TABELAS_ID "
                                                            "FROM VESK_CONVERSAO_TABELAS WHERE VESK_CONVERSAO_ID = ? "
                                                            "ORDER BY VESK_CONVERSAO_ORDEM"),
                                             {p.projeto}))
        linhas << QStringLiteral("%1(%2)").arg(l[0].toString().trimmed(), l[1].toString());
    return ExecutarLigacoesNaThread(p, linhas.join(QLatin1Char('\r')), tipoExecucao);
}

// The bulk work folder of the run: where the embedded engine may read external files (under
// the bulk folder of the program folder it started with), or a private folder for
// PostgreSQL, which is sent the file through the connection.
class PastaBulk {
public:
    // Points the bulk-path settings of the target's kind at a fresh temporary folder.
    explicit PastaBulk(ProjetoEtapa4& p)
    {
        const bool firebird = p.destino.tipoBase() == QLatin1String("Firebird");
        // For Firebird the folder lies under the bulk subfolder of the application folder; for any
        // other kind it lies under the system temp folder.
        const QString base = firebird ? QCoreApplication::applicationDirPath() + QLatin1Char('/')
                                            + QLatin1String(kSubpastaBulkFirebird)
                                      : QDir::tempPath();
        // QTemporaryDir does not create missing parents, so the base is made first.
        QDir().mkpath(base);
        // XXXXXX is replaced by unique characters.
        pasta_ = std::make_unique<QTemporaryDir>(base + QStringLiteral("/reservadas-XXXXXX"));
        const QString sufixo = firebird ? QStringLiteral("FB") : QStringLiteral("POSTGRES");
        // The physical and the mapped path keys both get the same folder, under the suffix of the
        // target's kind.
        for (const QString& chave : {QStringLiteral("BLKINS_CAMARQ_FISICO_"), QStringLiteral("BLKINS_CAMARQ_MAPEADO_")}) {
            GetConfiguracao(chave + sufixo, p.kb.conexao(), p.t.ui);
            SetConfiguracao(chave + sufixo, pasta_->path(), p.kb.conexao(), p.t.ui);
        }
    }

private:
    // Destroying the object deletes the folder and its files, so a PastaBulk must outlive the bulk
    // run that uses it.
    std::unique_ptr<QTemporaryDir> pasta_;
};

}  // namespace

TEST_P(Step4ReservedSourceNames, AreLinkedCountedAndReadWholeByARunAndByABulkInsert)
{
    const CasoOrigemReservada& c = GetParam();
    ProjetoEtapa4 p(c.origem, c.destino);
    EXIGIR_BASE(p.origem);
    EXIGIR_BASE(p.destino);
    p.origem.executar(c.tabelasOrigem);
    p.destino.executar(c.tabelasDestino);
    p.conectar();
    auto frame = frameEntrado(p);

    // The links hold the source list's names, bare: what links saved before always held.
    QTest::mouseClick(frame->botao(QStringLiteral("btnDataPump")), Qt::LeftButton);
    EXPECT_TRUE(p.t.ui.erros.isEmpty()) << p.t.ui.erros.join(QLatin1Char('\n')).toStdString();
    // The occurrence window must exist. It is closed before the links are checked.
    ASSERT_NE(frame->frmAuxOcorrencia(), nullptr);
    frame->frmAuxOcorrencia()->close();
    // The later steps depend on these links, so a mismatch stops the test here.
    ASSERT_EQ(ligacoesOrdenadas(p), c.ligacoes);
    // The total is 3 + 1: the reserved table's id, descr and qtd, plus the ordinary table's id.
    EXPECT_EQ(p.kb.valor(QStringLiteral("SELECT COUNT(*) FROM VESK_CONVERSAO_CAMPOS C JOIN VESK_CONVERSAO_TABELAS T "
                                        "ON T.VESK_CONVERSAO_TABELAS_ID = C.VESK_CONVERSAO_TABELAS_ID "
                                        "WHERE T.VESK_CONVERSAO_ID = ? AND C.VESK_CONVERSAO_CONVERTE = 'S'"),
                         {p.projeto})
                  .toInt(),
              3 + 1)
        << "every target field is fed by its same-named source field";

    // Counting finishes asynchronously. The wait ends once both buttons are enabled again, or
    // fails after kEspera.
    frame->btnContarClick();
    WAIT_UNTIL_FOR(botoesLivres(*frame), kEspera);
    // Each source line becomes "name(rows)", e.g. "order(3)".
    EXPECT_EQ(frame->lstBoxTablesOrigem()->linhas(), c.contagens);

    // Reads the row counts of the two target tables, reserved first, then ordinary.
    auto linhasDestino = [&] {
        return QStringList{p.destino.valor(QStringLiteral("SELECT COUNT(*) FROM ") + c.destinoReservado).toString(),
                           p.destino.valor(QStringLiteral("SELECT COUNT(*) FROM ") + c.destinoComum).toString()};
    };
    // Mode 1 runs record by record, and must copy all 3 and 2 rows.
    const QString execucao = executarLigacoes(p, 1);
    EXPECT_EQ(linhasDestino(), (QStringList{QStringLiteral("3"), QStringLiteral("2")})) << execucao.toStdString();
    EXPECT_FALSE(execucao.contains(QStringLiteral("PROCESSO ABORTADO"))) << execucao.toStdString();

    // Both target tables are emptied, so the counts after the bulk insert show its rows alone.
    p.destino.executar({QStringLiteral("DELETE FROM ") + c.destinoReservado, QStringLiteral("DELETE FROM ") + c.destinoComum});
    // The folder and settings must exist before the bulk run and stay alive through it.
    const PastaBulk pasta(p);
    const QString bulk = executarLigacoes(p, 2);
    EXPECT_EQ(linhasDestino(), (QStringList{QStringLiteral("3"), QStringLiteral("2")})) << bulk.toStdString();
    // The log's end line of the bulk insert shows the process reached its end.
    EXPECT_TRUE(bulk.contains(QStringLiteral("TÉRMINO PROCESSO BULK INSERT"))) << bulk.toStdString();
}

namespace {

// The reserved table gets three rows and artigo two, matching the counts each case expects.
const QStringList kSQLite{QStringLiteral("CREATE TABLE \"order\" (id integer primary key, descr text, qtd integer)"),
                          QStringLiteral("INSERT INTO \"order\" (descr, qtd) VALUES ('a', 1), ('b', 2), ('c', 3)"),
                          QStringLiteral("CREATE TABLE artigo (id integer primary key)"),
                          QStringLiteral("INSERT INTO artigo VALUES (1), (2)")};
const QStringList kMariaDB{QStringLiteral("CREATE TABLE `group` (id INTEGER NOT NULL PRIMARY KEY, descr VARCHAR(20), qtd INTEGER)"),
                           QStringLiteral("INSERT INTO `group` VALUES (1, 'a', 1), (2, 'b', 2), (3, 'c', 3)"),
                           QStringLiteral("CREATE TABLE artigo (id INTEGER NOT NULL PRIMARY KEY)"),
                           QStringLiteral("INSERT INTO artigo VALUES (1), (2)")};
// Firebird's list shows ORDER bare: its catalogue holds it in upper case.
const QStringList kFirebird{QStringLiteral("CREATE TABLE \"ORDER\" (ID INTEGER NOT NULL PRIMARY KEY, DESCR VARCHAR(20), QTD INTEGER)"),
                            QStringLiteral("INSERT INTO \"ORDER\" VALUES (1, 'a', 1)"),
                            QStringLiteral("INSERT INTO \"ORDER\" VALUES (2, 'b', 2)"),
                            QStringLiteral("INSERT INTO \"ORDER\" VALUES (3, 'c', 3)"),
                            QStringLiteral("CREATE TABLE ARTIGO (ID INTEGER NOT NULL PRIMARY KEY)"),
                            QStringLiteral("INSERT INTO ARTIGO VALUES (1)"), QStringLiteral("INSERT INTO ARTIGO VALUES (2)")};
const QStringList kPostgreSQL{QStringLiteral("CREATE TABLE \"user\" (id INTEGER NOT NULL PRIMARY KEY, descr VARCHAR(20), qtd INTEGER)"),
                              QStringLiteral("INSERT INTO \"user\" VALUES (1, 'a', 1), (2, 'b', 2), (3, 'c', 3)"),
                              QStringLiteral("CREATE TABLE artigo (id INTEGER NOT NULL PRIMARY KEY)"),
                              QStringLiteral("INSERT INTO artigo VALUES (1), (2)")};

// The reserved name is quoted in the case given, so its target table keeps that exact case. ARTIGO
// is bare and upper case.
QStringList destinoFirebird(const QString& reservada)
{
    return {QStringLiteral("CREATE TABLE \"%1\" (ID INTEGER NOT NULL PRIMARY KEY, DESCR VARCHAR(20), QTD INTEGER)").arg(reservada),
            QStringLiteral("CREATE TABLE ARTIGO (ID INTEGER NOT NULL PRIMARY KEY)")};
}
// Here artigo is bare and in lower case, so destinoComum names it bare as "artigo".
QStringList destinoPostgreSQL(const QString& reservada)
{
    return {QStringLiteral("CREATE TABLE \"%1\" (id INTEGER NOT NULL PRIMARY KEY, descr VARCHAR(20), qtd INTEGER)").arg(reservada),
            QStringLiteral("CREATE TABLE artigo (id INTEGER NOT NULL PRIMARY KEY)")};
}

}  // namespace

// Each case's nome becomes the test's suffix. The PostgreSQL targets list their tables with the
// "public." schema prefix.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Step4ReservedSourceNames,
    ::testing::Values(
        CasoOrigemReservada{"SQLiteToFirebird", BaseReal::SQLite, BaseReal::Firebird, kSQLite, destinoFirebird("order"),
                            {"\"order\"|order", "ARTIGO|artigo"}, {"artigo(2)", "order(3)"}, "\"order\"", "ARTIGO"},
        CasoOrigemReservada{"SQLiteToPostgreSQL", BaseReal::SQLite, BaseReal::PostgreSQL, kSQLite,
                            destinoPostgreSQL("order"), {"public.ARTIGO|artigo", "public.ORDER|order"},
                            {"artigo(2)", "order(3)"}, "\"order\"", "artigo"},
        CasoOrigemReservada{"MariaDBToFirebird", BaseReal::MariaDB, BaseReal::Firebird, kMariaDB, destinoFirebird("group"),
                            {"\"group\"|group", "ARTIGO|artigo"}, {"artigo(2)", "group(3)"}, "\"group\"", "ARTIGO"},
        CasoOrigemReservada{"MariaDBToPostgreSQL", BaseReal::MariaDB, BaseReal::PostgreSQL, kMariaDB,
                            destinoPostgreSQL("group"), {"public.ARTIGO|artigo", "public.GROUP|group"},
                            {"artigo(2)", "group(3)"}, "\"group\"", "artigo"},
        CasoOrigemReservada{"FirebirdToFirebird", BaseReal::Firebird, BaseReal::Firebird, kFirebird, destinoFirebird("ORDER"),
                            {"ARTIGO|ARTIGO", "ORDER|ORDER"}, {"ARTIGO(2)", "ORDER(3)"}, "\"ORDER\"", "ARTIGO"},
        CasoOrigemReservada{"FirebirdToPostgreSQL", BaseReal::Firebird, BaseReal::PostgreSQL, kFirebird,
                            destinoPostgreSQL("order"), {"public.ARTIGO|ARTIGO", "public.ORDER|ORDER"},
                            {"ARTIGO(2)", "ORDER(3)"}, "\"order\"", "artigo"},
        CasoOrigemReservada{"PostgreSQLToFirebird", BaseReal::PostgreSQL, BaseReal::Firebird, kPostgreSQL,
                            destinoFirebird("user"), {"\"user\"|public.user", "ARTIGO|public.artigo"},
                            {"public.artigo(2)", "public.user(3)"}, "\"user\"", "ARTIGO"}),
    [](const ::testing::TestParamInfo<CasoOrigemReservada>& i) { return std::string(i.param.nome); });
