/*
 * Renders the wizard's steps 2, 3 and 5 inside the main window into pictures handed to salvar,
 * using a project whose source and target sections and reminder are written here. Two SQLite files
 * are created first and saved as the project's connection sections, and the reminder goes onto the
 * project's row in VESK_CONVERSAO. The window is then shown and the code waits for the knowledge
 * base to connect before making the project current, because that connection empties the current
 * project. Each btnNextClick moves one step forward. Widgets are filled by object name and resized
 * before each grab.
 */
#include "tests/screenshots/wizard_screenshots.h"

#include "common/config/config_file.h"
#include "common/connection/db_connection.h"
#include "common/runtime/dm_ostravelt.h"
#include "desktop/app/main_window.h"
#include "desktop/wizard/lista_tabelas_converte.h"
#include "desktop/wizard/paineis_conexao.h"
#include "desktop/wizard/tfrm_aux_get_ini_setting_sc_tg.h"
#include "desktop/wizard/tfrm_frame_database_origem_destino.h"
#include "desktop/wizard/tfrm_frame_lembrete.h"
#include "desktop/wizard/tfrm_frame_sel_tabelas_converte.h"
#include "tests/support/test_environment.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

namespace {

// Sets the text of the QLineEdit named nome anywhere under raiz. When no child has that name
// nothing happens, so a renamed field leaves its box empty in the picture instead of stopping the
// run.
void texto(QWidget& raiz, const char* nome, const QString& valor)
{
    if (auto* e = raiz.findChild<QLineEdit*>(QLatin1String(nome)))
        e->setText(valor);
}

// Shows w at the given size and waits until it is exposed. It then waits 50 ms more so queued
// layout and paint events run before anything grabs it.
void mostrar(QWidget& w, int largura, int altura)
{
    w.resize(largura, altura);
    w.show();
    QTest::qWaitForWindowExposed(&w);
    QTest::qWait(50);
}

}  // namespace

void SalvarTelasAssistente(TDMOstravelt& dm, int projeto,
                           const std::function<void(const QPixmap&, const QString&)>& salvar)
{
    // Holds both SQLite files and lives until the function returns, so the files still exist when
    // step 2 later reloads the saved sections and connects to them.
    QTemporaryDir pasta;
    const ConfigFile cfg = dm.config();
    ArgumentosConexao origem;
    origem._ATipoConexao = QStringLiteral("SQLite");
    origem._ACaminhoNomeBase = createSqliteFile(pasta.path(), QStringLiteral("clientes_legado.sqlite"));
    // A copy of origem, so only the file differs and both sections are of the SQLite kind.
    ArgumentosConexao destino = origem;
    destino._ACaminhoNomeBase = createSqliteFile(pasta.path(), QStringLiteral("erp_novo.sqlite"));
    // Written to the data module's configuration before the window exists, so
    // CarregaValoresOrigDestDataBase further down reads these two sections back.
    GravarSecaoConexao(cfg, SecaoOrigem(projeto), origem);
    GravarSecaoConexao(cfg, SecaoDestino(projeto), destino);
    QSqlQuery q(dm.SQLConectionBaseOstravelt().database());
    // The reminder is stored as RTF text on the project's row, and step 3 shows it. The result of
    // exec is not checked.
    q.prepare(QStringLiteral("UPDATE VESK_CONVERSAO SET VESK_CONVERSAO_LEMBRETE = ? WHERE VESK_CONVERSAO_ID = ?"));
    q.addBindValue(QStringLiteral(
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue128;}"
        "\\f0\\fs24{\\b\\cf1 Antes de converter}\\par\\fs20 - Conferir os CPFs duplicados na tabela CLIENTES.\\par"
        "- A tabela PRODUTOS usa a unidade {\\i UN} quando vazia.\\par - Avisar o financeiro ao terminar.\\par}"));
    q.addBindValue(projeto);
    q.exec();
    // Releases the statement on the knowledge-base connection before the window starts using that
    // connection.
    q.clear();

    TfrmPrincipalOstravelt janela(dm);
    mostrar(janela, 448, 720);
    // The window connects the knowledge base after its first showing, which empties the
    // current project: the project is chosen once that is done.
    QTest::qWaitFor([&] { return dm.SQLConectionBaseOstravelt().connected(); }, 20000);
    QTest::qWait(100);
    // Set only after the wait above, so the emptying done by the first connection cannot undo it.
    // The click that follows moves the wizard to step 2 with this project.
    dm.contexto().alterar([&](ContextoExecucao& c) { c.ConversaoAtualId = projeto; });
    janela.btnNextClick();
    TfrmFrameDataBaseOrigemDestino& passo2 = *janela.frmDabaseOrigemDestino;

    // PostgreSQL source, Firebird target.
    passo2.escolherTipo(TTypeConnection::tcOrigem, QStringLiteral("PostgreSQL"));
    texto(passo2, "edtServerPostgreOrig", QStringLiteral("servidor-legado"));
    texto(passo2, "edtBasePostgreOrig", QStringLiteral("clientes"));
    texto(passo2, "edtUserPostgreOrig", QStringLiteral("migracao"));
    texto(passo2, "edtSenhaPostgreOrig", QStringLiteral("segredo"));
    passo2.escolherTipo(TTypeConnection::tcDestino, QStringLiteral("Firebird"));
    texto(passo2, "edtServDest", QStringLiteral("localhost"));
    texto(passo2, "edtDataBaseDest", QStringLiteral("/dados/erp_novo.fdb"));
    texto(passo2, "edtUserDest", QStringLiteral("SYSDBA"));
    texto(passo2, "edtSenhaDest", QStringLiteral("masterkey"));
    QTest::qWait(50);
    // escolherTipo comes before each group of fields so that the panel of the chosen kind holds
    // the edits named here.
    salvar(janela.grab(), QStringLiteral("step2_postgresql_firebird"));

    // ODBC source, CSV folder target, side by side in a wide window.
    passo2.escolherTipo(TTypeConnection::tcOrigem, QStringLiteral("ODBC"));
    passo2.escolherTipo(TTypeConnection::tcDestino, QStringLiteral("CSV"));
    texto(passo2, "edtDirectoryCSVDest", QStringLiteral("/dados/exportacao"));
    // Wide enough for the source and target panels to sit side by side.
    janela.resize(1000, 620);
    QTest::qWait(50);
    salvar(janela.grab(), QStringLiteral("step2_odbc_csv"));

    // The saved sections back, the SQLite source connected.
    passo2.CarregaValoresOrigDestDataBase(projeto, TTypeConnection::tcAll);
    passo2.btnConectarClick();
    QTest::qWait(50);
    salvar(janela.grab(), QStringLiteral("step2_sqlite_connected"));
    passo2.btnConectarClick();

    {
        // Scoped so the dialog is destroyed once its picture is saved, before the main window
        // moves on.
        TfrmAuxGetIniSettingScTg dialogo(dm, QStringLiteral("Org"));
        mostrar(dialogo, 620, 360);
        // Row 0 is selected only when the list exists and has rows. Otherwise the dialog is
        // pictured with nothing selected.
        if (auto* lista = dialogo.findChild<QListWidget*>(QStringLiteral("lstConexoes")); lista && lista->count() > 0)
            lista->setCurrentRow(0);
        QTest::qWait(50);
        salvar(dialogo.grab(), QStringLiteral("saved_connection_settings"));
    }

    janela.btnNextClick();
    janela.resize(1000, 620);
    QTest::qWait(50);
    salvar(janela.grab(), QStringLiteral("step3_reminder"));

    // The first of these clicks leaves the reminder step and the second reaches the table
    // selection step.
    janela.btnNextClick();
    janela.btnNextClick();
    TfrmFrameSelTabelasConverte& passo5 = *janela.frmFrameSelTabelasConvertePrinc;
    // Emptied first so the two lists hold only the names added below, whatever the project's
    // source would have offered.
    passo5.esvaziarListas();
    passo5.lstBoxTablesNacConverte()->addItems({QStringLiteral("LOG_ACESSOS(31)"), QStringLiteral("TEMP_IMPORT(32)")});
    passo5.lstBoxTablesConverte()->addItems({QStringLiteral("CLIENTES(12)"), QStringLiteral("PRODUTOS(13)"),
                                            QStringLiteral("VENDAS(2020)(14)"), QStringLiteral("ITENS_VENDA(15)"),
                                            QStringLiteral("FORNECEDORES(16)")});
    // Row 1 selects PRODUTOS(13) so the picture shows a selection. entrarEtapa runs once both
    // lists are filled.
    passo5.lstBoxTablesConverte()->setCurrentRow(1);
    passo5.entrarEtapa();
    janela.resize(795, 560);
    QTest::qWait(50);
    salvar(janela.grab(), QStringLiteral("step5_tables"));
    // Hidden before the window goes out of scope at the end of the function.
    janela.hide();
}
