/*
 * Seeds the knowledge base with groups, users and permissions, then opens each administration
 * window in turn and saves a picture of it. Buttons, combo boxes and line edits are found by
 * object name and driven to reach each state. salvarJanelasAdministracao fixes the order: users go
 * in first so the group, user and permission windows have rows to list. Options, the register
 * windows, login and version history follow, and step 1 comes last because it closes the
 * knowledge-base connection. Every helper works through the fixture's data module and its
 * knowledge-base connection, and a failed statement is only reported on stderr.
 */
#include "tests/screenshots/admin_screenshots.h"

#include "common/users/password_hash.h"
#include "desktop/admin/tfrm_aut_senha_login.h"
#include "desktop/admin/tfrm_cad_grupo_usuarios.h"
#include "desktop/admin/tfrm_cad_usuarios.h"
#include "desktop/admin/tfrm_login.h"
#include "desktop/admin/tfrm_mostra_atualizacoes.h"
#include "desktop/admin/tfrm_opcoes.h"
#include "desktop/admin/tfrm_permissao.h"
#include "desktop/wizard/tfrm_frame_source_database.h"
#include "tests/screenshots/screenshot_capture.h"
#include "tests/support/desktop_fixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

namespace {

// Runs one statement, binding the values in list order to its positional placeholders. A failure
// only prints the SQL to stderr, so the run goes on and later pictures may simply lack those rows.
void executar(DbConnection& kb, const QString& sql, const QVariantList& valores = {})
{
    QSqlQuery q(kb.database());
    q.prepare(sql);
    for (const QVariant& v : valores)
        q.addBindValue(v);
    if (!q.exec())
        std::fprintf(stderr, "fixture statement failed: %s\n", qPrintable(sql));
}

// Finds a descendant of type T by object name and returns null when none matches. Callers use the
// result without checking, so every name passed in must exist in that window.
template <typename T>
T* filho(QWidget& w, const char* nome)
{
    return w.findChild<T*>(QLatin1String(nome));
}

// Clicks through QTest with the left button, so the button's own click handlers run as they would
// for a user.
void clicar(QWidget& w, const char* nome) { QTest::mouseClick(filho<QAbstractButton>(w, nome), Qt::LeftButton); }

// Two groups with a user each; the operators may open part of the menu and three steps.
void preencherUsuarios(DbConnection& kb)
{
    // Groups must exist first: the user and permission inserts below look up VESK_GRUPO_ID by
    // group name with INSERT ... SELECT. If a name matches no group, that insert adds no row.
    for (const char* grupo : {"Administradores", "Operadores"})
        executar(kb, QStringLiteral("INSERT INTO VESK_GRUPO (VESK_GRUPO_NOME) VALUES (?)"), {QString::fromUtf8(grupo)});
    // The values bind in this order: login, name, password hash, change-password flag, and then
    // the group name for the WHERE.
    const QString usuario = QStringLiteral(
        "INSERT INTO VESK_USUARIO (VESK_GRUPO_ID, VESK_USUARIO_LOGIN, VESK_USUARIO_NOME, VESK_USUARIO_SENHA, "
        "VESK_USUARIO_ALT_SENHA) SELECT VESK_GRUPO_ID, ?, ?, ?, ? FROM VESK_GRUPO WHERE VESK_GRUPO_NOME = ?");
    executar(kb, usuario,
             {QStringLiteral("admin"), QStringLiteral("Administrador do Sistema"), hashPassword(QStringLiteral("x")),
              QStringLiteral("N"), QStringLiteral("Administradores")});
    // This user is stored with the flag 'S', where the first user has 'N'.
    executar(kb, usuario,
             {QStringLiteral("ana.souza"), QStringLiteral("Ana Souza"), hashPassword(QStringLiteral("x")),
              QStringLiteral("S"), QStringLiteral("Operadores")});
    // Only type, name and description are bound per row. The action column is fixed to 'S' and the
    // group to Operadores inside the SQL.
    const QString permissao = QStringLiteral(
        "INSERT INTO VESK_PERMISSAO (VESK_GRUPO_ID, VESK_PERMISSAO_TIPO, VESK_PERMISSAO_NAME, VESK_PERMISSAO_DESC, "
        "VESK_PERMISSAO_ACTION) SELECT VESK_GRUPO_ID, ?, ?, ?, 'S' FROM VESK_GRUPO WHERE VESK_GRUPO_NOME = 'Operadores'");
    for (const char* item : {"Sair1", "Verses1", "Contato1"})
        executar(kb, permissao, {1, QString::fromUtf8(item), QString::fromUtf8(item)});
    for (const char* etapa : {"Etapa1de6", "Etapa2de6", "Etapa3de6"})
        executar(kb, permissao, {2, QString::fromUtf8(etapa), QString::fromUtf8(etapa)});
}

// Saves the window as first shown, then clicks each page button and saves after each click. The
// pair list ties each button to its picture name.
void salvarOpcoes(DesktopFixture& t)
{
    TfrmOpcoes janela(t.dm);
    salvarJanela(janela, QStringLiteral("opcoes_firebird"));
    for (const auto& [botao, nome] : {std::pair{"btnSQLServer", "opcoes_sqlserver"}, std::pair{"btnOracle", "opcoes_oracle"},
                                      std::pair{"btnGeral", "opcoes_geral"}}) {
        clicar(janela, botao);
        salvarJanela(janela, QString::fromLatin1(nome));
    }
    janela.hide();
}

void salvarCadastros(DesktopFixture& t, QMenuBar* menu)
{
    {
        TfrmCadGrupoUsuarios janela(t.dm);
        salvarJanela(janela, QStringLiteral("grupos_usuarios"));
    }
    {
        TfrmCadUsuarios janela(t.dm);
        salvarJanela(janela, QStringLiteral("usuarios"));
        clicar(janela, "btnAlterar");
        salvarJanela(janela, QStringLiteral("usuarios_alterar"));
        // Both edit mode and new-record mode are left through btnCancelar before the next button
        // is clicked.
        clicar(janela, "btnCancelar");
        clicar(janela, "btnNovo");
        salvarJanela(janela, QStringLiteral("usuarios_novo"));
        clicar(janela, "btnCancelar");
    }
    {
        TfrmPermissao janela(t.dm, menu);
        assentarJanela(janela);
        auto* grupos = filho<QComboBox>(janela, "DBLookupComboBox1");
        // Selects the Operadores group by its text, then calls the combo's click handler directly,
        // as a user's click would.
        grupos->setCurrentIndex(grupos->findText(QStringLiteral("Operadores")));
        janela.DBLookupComboBox1Click();
        salvarJanela(janela, QStringLiteral("permissoes"));
    }
}

void salvarLogin(DesktopFixture& t)
{
    {
        TfrmLogin janela(t.dm, nullptr);
        // Only the form is pictured. No button is clicked, and the typed password is not the one
        // hashed into VESK_USUARIO.
        filho<QLineEdit>(janela, "edtLogin")->setText(QStringLiteral("ana.souza"));
        filho<QLineEdit>(janela, "edtSenha")->setText(QStringLiteral("segredo"));
        salvarJanela(janela, QStringLiteral("login"));
    }
    {
        TfrmAutSenhaLogin janela(t.dm, QStringLiteral("segredo"), QStringLiteral("ana.souza"));
        salvarJanela(janela, QStringLiteral("alterar_senha"));
    }
}

void salvarVersoes(DesktopFixture& t)
{
    DbConnection& kb = t.dm.SQLConectionBaseOstravelt();
    // The newest step failed, to see its mark at the top; put back afterwards.
    const QString ultimo = QStringLiteral("(SELECT MAX(VESK_VERSAO_ID) FROM VESK_VERSAO)");
    executar(kb, QStringLiteral("UPDATE VESK_VERSAO SET VESK_ERRO = 'S', VESK_MSG = ? WHERE VESK_VERSAO_ID = ") + ultimo,
             {QStringLiteral("Ocorreu o Seguinte Erro: Table unknown VESK_PROJETO_X")});
    TfrmMostraAtualizacoes janela(t.dm);
    // The history is loaded explicitly after the UPDATE, so the picture shows the marked row.
    janela.carregarHistorico();
    salvarJanela(janela, QStringLiteral("versoes"));
    // Restores fixed values (flag 'N' and a success message) rather than values read beforehand,
    // so any earlier message on that row is not kept.
    executar(kb, QStringLiteral("UPDATE VESK_VERSAO SET VESK_ERRO = 'N', VESK_MSG = ? WHERE VESK_VERSAO_ID = ") + ultimo,
             {QStringLiteral("Atualização Executada Com Sucesso")});
}

// Step 1 on its own: empty, then creating a new base (the history of the steps applied to
// it), then connected.
void salvarEtapa1(DesktopFixture& t)
{
    // The knowledge-base connection is closed before the frame is built. Nothing after this in
    // salvarJanelasAdministracao uses it.
    t.dm.SQLConectionBaseOstravelt().close();
    // The temporary folder, and the base created in it, is removed when the function returns,
    // including on the early return.
    QTemporaryDir pasta;
    TfrmFrameSourceDatabase frame(t.dm);
    frame.resize(760, 520);
    salvarJanela(frame, QStringLiteral("etapa1_vazia"));

    filho<QLineEdit>(frame, "edtDataBase")->setText(pasta.filePath(QStringLiteral("Ostravelt.FDB")));
    filho<QLineEdit>(frame, "edtUsuario")->setText(QStringLiteral("SYSDBA"));
    filho<QLineEdit>(frame, "edtSenha")->setText(QStringLiteral("masterkey"));
    salvarJanela(frame, QStringLiteral("etapa1_preenchida"));
    // btnCriar should leave the frame's version history visible. If it is not, the fixture's
    // collected UI errors are printed and the remaining step 1 pictures are skipped.
    clicar(frame, "btnCriar");
    TfrmMostraAtualizacoes& historico = frame.historicoVersoes();
    if (!historico.isVisible()) {
        std::fprintf(stderr, "creating showed no history: %s\n", qPrintable(t.ui.erros.join(QLatin1Char('\n'))));
        return;
    }
    salvarJanela(historico, QStringLiteral("etapa1_criando_historico"));
    // Closing the history with btnFechar returns to the frame for the connected picture.
    clicar(historico, "btnFechar");
    salvarJanela(frame, QStringLiteral("etapa1_conectada"));
}

}  // namespace

void salvarJanelasAdministracao(DesktopFixture& t, QMenuBar* menu)
{
    // The menu pointer is used only by the permissions window in salvarCadastros.
    preencherUsuarios(t.dm.SQLConectionBaseOstravelt());
    salvarOpcoes(t);
    salvarCadastros(t, menu);
    salvarLogin(t);
    salvarVersoes(t);
    salvarEtapa1(t);
}
