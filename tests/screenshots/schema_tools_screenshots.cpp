/*
 * Drives the step-4 target-schema tools over two Firebird bases. The source gets three tables with
 * keys, a unique constraint, an index, a composite foreign key and one row each. The destination
 * already holds a CIDADES with a different definition. Each command then runs on the source tables
 * selected at that moment, and the window it opens is captured and closed: the script view,
 * creation and foreign-key occurrences, four confirmations answered No, the table settings, the
 * field-type replacement, and the tables defined by SQL. The selection is redone before each
 * command, because the order of steps decides which tables each one acts on.
 */
#include "tests/screenshots/schema_tools_screenshots.h"

#include "desktop/base/desktop_ui_hooks.h"
#include "desktop/wizard/step4/lista_tabelas_etapa4.h"
#include "desktop/wizard/tfrm_frame_get_set_sel_tables_conv.h"
#include "editors/code/query_result_panel.h"
#include "editors/code/sql_editor.h"
#include "editors/code/tfrm_create_table_for_sql.h"
#include "editors/code/tfrm_create_table_for_sql_fields.h"
#include "editors/mappings/tfrm_aux_subst_tipo_campo.h"
#include "editors/mappings/tfrm_config_tabelas.h"
#include "editors/project/tfrm_aux_ocorrencia.h"
#include "tests/screenshots/screenshot_capture.h"
#include "tests/support/step4_project.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

namespace {

// Clears the selection, makes row 0 current while selecting it, then marks every row. The commands
// that follow act on all the rows selected here.
void selecionarTodos(ListaTabelasEtapa4* lista)
{
    lista->clearSelection();
    lista->setCurrentRow(0, QItemSelectionModel::Select);
    for (int i = 0; i < lista->count(); ++i)
        lista->item(i)->setSelected(true);
}

// The frame keeps the occurrences window that its last command opened. When there is none, no
// picture is saved.
void salvarOcorrencia(TfrmFrameGetSetSelTablesConv& frame, const QString& nome)
{
    if (TfrmAuxOcorrencia* janela = frame.frmAuxOcorrencia()) {
        janela->resize(760, 480);
        salvarJanela(*janela, nome);
        janela->close();
    }
}

}  // namespace

void salvarJanelasFerramentasEsquema()
{
    ProjetoEtapa4 p(BaseReal::Firebird, BaseReal::Firebird);
    p.origem.executar({
        QStringLiteral("CREATE TABLE CIDADES (UF CHAR(2) NOT NULL, CODIGO INTEGER NOT NULL, NOME VARCHAR(60) NOT NULL, "
                       "CONSTRAINT PK_CIDADES PRIMARY KEY (UF, CODIGO))"),
        QStringLiteral("CREATE TABLE CLIENTES (ID INTEGER NOT NULL, NOME VARCHAR(60), EMAIL VARCHAR(80), UF CHAR(2), "
                       "CIDADE INTEGER, CONSTRAINT PK_CLIENTES PRIMARY KEY (ID), CONSTRAINT UNQ_CLIENTES_EMAIL UNIQUE (EMAIL))"),
        QStringLiteral("CREATE INDEX IDX_CLIENTES_NOME ON CLIENTES (NOME)"),
        QStringLiteral("ALTER TABLE CLIENTES ADD CONSTRAINT FK_CLIENTES_CIDADES FOREIGN KEY (UF, CIDADE) "
                       "REFERENCES CIDADES (UF, CODIGO)"),
        QStringLiteral("CREATE TABLE PEDIDOS (ID INTEGER NOT NULL, NUMERO VARCHAR(20) NOT NULL, CLIENTE INTEGER NOT NULL, "
                       "VALOR NUMERIC(12,2), CONSTRAINT PK_PEDIDOS PRIMARY KEY (ID))"),
        QStringLiteral("INSERT INTO CIDADES VALUES ('SP', 1, 'São Paulo')"),
        QStringLiteral("INSERT INTO CLIENTES VALUES (1, 'Ana', 'ana@x.br', 'SP', 1)"),
        QStringLiteral("INSERT INTO PEDIDOS VALUES (10, 'P-10', 1, 10.50)"),
    });
    // Unlike CLIENTES and PEDIDOS, which the destination lacks, CIDADES exists there with nullable
    // columns, no key and a 10-character NOME.
    p.destino.executar({QStringLiteral("CREATE TABLE CIDADES (UF CHAR(2), CODIGO INTEGER, NOME VARCHAR(10))")});
    // Connects both bases before the frame is built and enters its step.
    p.conectar();
    TfrmFrameGetSetSelTablesConv frame(p.dm());
    frame.resize(1366, 700);
    assentarJanela(frame);
    frame.entrarEtapa();

    // The statements only shown, then run.
    selecionarTodos(frame.lstBoxTablesOrigem());
    frame.acao(QStringLiteral("CopiarDDL1"))->trigger();
    salvarOcorrencia(frame, QStringLiteral("schema_create_scripts"));
    selecionarTodos(frame.lstBoxTablesOrigem());
    frame.botao(QStringLiteral("btnCriar"))->click();
    salvarOcorrencia(frame, QStringLiteral("schema_create_occurrences"));
    selecionarTodos(frame.lstBoxTablesOrigem());
    frame.acao(QStringLiteral("CriarForeignKeyTabelasSelecionadas1"))->trigger();
    salvarOcorrencia(frame, QStringLiteral("schema_foreign_keys_occurrences"));

    // The questions as the desktop asks them.
    DesktopUiHooks desktop(&frame);
    // Pairs of a file name and the exact question text that is shown.
    const QPair<QString, QString> perguntas[] = {
        {QStringLiteral("schema_drop_tables_question"), QStringLiteral("Deseja Realmente Remover a(s) Tabela(s) Selecionada(s)?")},
        {QStringLiteral("schema_drop_foreign_keys_question"),
         QStringLiteral("Deseja Realmente Remover a(s) Foreign Key das Tabela(s) Selecionada(s)?")},
        {QStringLiteral("schema_delete_rows_question"),
         QStringLiteral("Deseja Realmente Excluir os Dados da(s) Tabela(s) Selecionada(s)?")},
        {QStringLiteral("schema_type_replacement_question"),
         QStringLiteral("Deseja Substituir todos os tipos de campos de \"VARCHAR(60)\" para \"VARCHAR(90)\" . \r\n"
                        "Confirma a alteração para todas as tabelas selecionadas?")},
    };
    // Each question is asked through the desktop hooks inside salvarDialogosDoComando, which
    // captures the message box and answers No. The init-capture copies texto, because a structured
    // binding cannot be captured by name before C++20.
    for (const auto& [arquivo, texto] : perguntas)
        salvarDialogosDoComando([&desktop, texto = texto] { desktop.perguntar(texto); }, {{arquivo, QMessageBox::No}});

    // The table-creation settings of CLIENTES and the type replacement.
    frame.lstBoxTablesOrigem()->clearSelection();
    // Only row 1 is selected, so the settings window opens for that one table.
    frame.lstBoxTablesOrigem()->setCurrentRow(1, QItemSelectionModel::Select);
    frame.acao(QStringLiteral("MostrarCamposTabelaDestino1"))->trigger();
    // The window is closed with reject, so no table setting is stored.
    if (auto* config = frame.findChild<TfrmConfigTabelas*>()) {
        salvarJanela(*config, QStringLiteral("schema_table_settings"));
        config->reject();
    }
    selecionarTodos(frame.lstBoxTablesOrigem());
    frame.acao(QStringLiteral("SubstituirTiposdeCamposTabelasSelecionadas1"))->trigger();
    if (auto* troca = frame.findChild<TfrmAuxSubstTipoCampo*>()) {
        // The types searched and substituted match the ones that the confirmation above quotes.
        troca->cbbTipoCampoFind()->setCurrentText(QStringLiteral("VARCHAR(60)"));
        troca->cbbTipoCampoSubst()->setCurrentText(QStringLiteral("VARCHAR(90)"));
        salvarJanela(*troca, QStringLiteral("schema_type_replacement"));
        troca->reject();
    }

    // Tables defined by SQL: a definition with its preview, then its columns.
    frame.acao(QStringLiteral("CriarTabeladeSQL1"))->trigger();
    if (auto* janela = frame.findChild<TfrmCreateTableForSQL*>()) {
        janela->resize(1100, 640);
        // A short pause lets the resized window lay out before its empty state is captured.
        QTest::qWait(50);
        salvarJanela(*janela, QStringLiteral("schema_sql_tables_empty"));
        // The text answer is queued on the fixture's ui before the action that asks for a name, so
        // the new definition is called RESUMO_PEDIDOS.
        p.t.ui.respostasTexto = {QStringLiteral("RESUMO_PEDIDOS")};
        janela->popMenuTabelas()->findChild<QAction*>(QStringLiteral("CriarConfiguracaoTabeladeSQL1"))->trigger();
        // Selecting the new row first makes the SQL typed next belong to that definition.
        janela->lstTabelas()->setCurrentRow(0);
        janela->SelecionarTabela();
        janela->MemoSQL()->setText(QStringLiteral("SELECT P.ID, P.NUMERO, C.NOME AS CLIENTE_NOME, P.VALOR\n"
                                                  "FROM PEDIDOS P\nJOIN CLIENTES C ON C.ID = P.CLIENTE"));
        // Runs the join against the source. The 100 ms pause lets the preview fill before the
        // picture.
        janela->ExecutarSQL();
        QTest::qWait(100);
        salvarJanela(*janela, QStringLiteral("schema_sql_tables"));
        janela->popMenuTabelas()->findChild<QAction*>(QStringLiteral("ConfigurarCampos1"))->trigger();
        if (TfrmCreateTableForSQLFields* campos = janela->frmCampos()) {
            salvarJanela(*campos, QStringLiteral("schema_sql_table_fields"));
            campos->reject();
        }
        // Creation acts on the selected items, so item 0 is selected before btnCriarTabela.
        janela->lstTabelas()->item(0)->setSelected(true);
        janela->findChild<QPushButton*>(QStringLiteral("btnCriarTabela"))->click();
        if (TfrmAuxOcorrencia* log = janela->frmAuxOcorrencia()) {
            log->resize(760, 420);
            salvarJanela(*log, QStringLiteral("schema_sql_tables_occurrences"));
            log->close();
        }
        janela->reject();
    }
}
