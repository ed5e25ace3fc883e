/*
 * Builds a value-mapping scenario over two SQLite bases, adds two mappings to the knowledge base,
 * then opens the mapping windows one after another and saves a picture of each state. The settings
 * window is walked through its tabs, once while editing the stored mapping and once for a new one,
 * and both edits are cancelled. The editor of the first mapping writes its pairs to a file in a
 * temporary folder. A row of the lookup is then deleted, and loading that file back opens the
 * result grid. Last, every mapping is made active for the window of all mappings and for the
 * step-4 tab. Each window lives in its own block, so it is destroyed before the next one opens.
 */
#include "tests/screenshots/mappings_screenshots.h"

#include "desktop/wizard/step4/aba_depara.h"
#include "desktop/wizard/tfrm_frame_get_set_sel_tables_conv.h"
#include "editors/mappings/tfrm_from_to_all.h"
#include "editors/mappings/tfrm_from_to_setting.h"
#include "editors/mappings/tfrm_from_to_user.h"
#include "editors/mappings/tfrm_result_grid.h"
#include "tests/screenshots/screenshot_capture.h"
#include "tests/support/value_mapping_project.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Finds a descendant of w by object name and type. It returns null when nothing matches, and
// several callers dereference the result directly, so every name used here must exist in the
// window.
template <typename T>
T* filho(QWidget& w, const char* nome)
{
    return w.findChild<T*>(QLatin1String(nome));
}

// Sends a real left-button click through QTest instead of calling the slot, so the window runs the
// same handlers that a user's click would.
void clicar(QWidget& w, const char* nome) { QTest::mouseClick(filho<QAbstractButton>(w, nome), Qt::LeftButton); }

}  // namespace

void salvarJanelasDepara()
{
    CenarioDepara c(BaseReal::SQLite, BaseReal::SQLite);
    // Keeps the id of the first mapping. It is later handed to both editors and used to find the
    // step-4 editor by its object name "frmFromToUser_Tab<id>". The second mapping is inserted
    // inactive and is only switched on further down.
    const int estados = c.incluirDepara(
        {{QStringLiteral("VESK_FROMTO_SETTINGS_NOTE"), QStringLiteral("Código do estado do cliente pelo nome do estado.")},
         {QStringLiteral("VESK_FROMTO_SETTINGS_COMPUTED"), QStringLiteral("COUNT(1) AS [TOTAL]")}});
    c.incluirDepara({{QStringLiteral("VESK_FROMTO_SETTINGS_ALIAS"), QStringLiteral("Locais")},
                     {QStringLiteral("VESK_FROMTO_SETTINGS_FIELD_T_GT"), QStringLiteral("NOME")},
                     {QStringLiteral("VESK_FROMTO_SETTINGS_FIELD_T_DP"), QStringLiteral("CIDADE||ESTADO")},
                     {QStringLiteral("VESK_FROMTO_SETTINGS_SQLFD_S"), QStringLiteral("SELECT CIDADE, ESTADO, UF_ID FROM LOCAIS")},
                     {QStringLiteral("VESK_FROMTO_SETTINGS_FIELD_S_DP"), QStringLiteral("CIDADE||ESTADO")},
                     {QStringLiteral("VESK_FROMTO_SETTINGS_ACTIVE"), QStringLiteral("N")}});
    {
        // The three table names travel as a single string with carriage-return separators.
        TfrmFromToSetting janela(c.dm(), c.projeto, QStringLiteral("CLIENTES\rESTADOS\rLOCAIS"),
                                 QStringLiteral("CLIENTES"), c.tipoDestino(), c.tipoOrigem(), QStringLiteral("CLIENTES"),
                                 QStringLiteral("CLIENTES"), c.tabela);
        salvarJanela(janela, QStringLiteral("mappings_settings_grid"));
        // Editing the selected mapping fills the tabs that the next pictures show.
        clicar(janela, "btnAlterar");
        salvarJanela(janela, QStringLiteral("mappings_settings_destino"));
        filho<QTabWidget>(janela, "pgDepara")->setCurrentIndex(1);
        // Runs the source query on tab 1 before the picture, so the grid shows its result and not
        // an empty set.
        clicar(janela, "btnExecutarSQL");
        salvarJanela(janela, QStringLiteral("mappings_settings_origem"));
        filho<QTabWidget>(janela, "pgDepara")->setCurrentIndex(2);
        salvarJanela(janela, QStringLiteral("mappings_settings_depara"));
        filho<QTabWidget>(janela, "pgDeparaInterno")->setCurrentIndex(1);
        salvarJanela(janela, QStringLiteral("mappings_settings_condicao"));
        // Cancelling leaves the stored mapping as it was inserted, so the editors below read the
        // same settings.
        clicar(janela, "btnCancelar");
        // A new mapping: the lists say how they get their fields.
        clicar(janela, "btnNovo");
        filho<QTabWidget>(janela, "pgDepara")->setCurrentIndex(1);
        salvarJanela(janela, QStringLiteral("mappings_settings_novo_origem"));
        filho<QTabWidget>(janela, "pgDepara")->setCurrentIndex(2);
        filho<QTabWidget>(janela, "pgDeparaInterno")->setCurrentIndex(0);
        salvarJanela(janela, QStringLiteral("mappings_settings_novo_depara"));
        clicar(janela, "btnCancelar");
    }
    // Declared outside the editor blocks, so the file that the first editor writes is still
    // present when the second editor loads it. The folder and its contents go away when the
    // function returns.
    QTemporaryDir pasta;
    {
        TfrmFromToUser editor(c.dm(), estados, c.projeto, c.tipoDestino(), c.tipoOrigem());
        editor.show();
        clicar(editor, "btnAutomatico");
        filho<QLineEdit>(editor, "edtPesquisa")->setText(QStringLiteral("São Paulo"));
        QTest::keyClick(filho<QLineEdit>(editor, "edtPesquisa"), Qt::Key_Return);
        // The file name is placed on the scenario's ui before the save, so the file lands in the
        // temporary folder.
        c.ui().arquivo = pasta.filePath(QStringLiteral("estados.xml"));
        editor.SalvarArquivoDepara();
        salvarJanela(editor, QStringLiteral("mappings_editor"));
    }
    // The lookup loses a state: loading the saved file back unlinks its key.
    c.destino().executar({QStringLiteral("DELETE FROM ESTADOS WHERE UF_ID = 41")});
    {
        TfrmFromToUser editor(c.dm(), estados, c.projeto, c.tipoDestino(), c.tipoOrigem());
        editor.show();
        editor.CarregarArquivoDeparaGrid(false);
        // The result grid is looked up among the editor's children. If loading opened none, no
        // picture is saved.
        if (TfrmResultGrid* resultado = editor.findChild<TfrmResultGrid*>()) {
            resultado->resize(900, 300);
            salvarJanela(*resultado, QStringLiteral("mappings_result_grid"));
            resultado->close();
        }
    }
    // Switches every mapping to 'S', including the second one that was inserted as 'N', before the
    // window of all mappings is opened.
    c.kb.executar(QStringLiteral("UPDATE VESK_FROMTO_SETTINGS SET VESK_FROMTO_SETTINGS_ACTIVE = 'S'"));
    {
        TfrmFromToAll todos(c.dm());
        todos.GetOpenAllFromTo(QStringLiteral("Out_"));
        salvarJanela(todos, QStringLiteral("mappings_all"));
    }
    {
        // The step-4 tab "&6 - Depara" shown for the link, its editor loaded.
        c.dm().contexto().alterar([](ContextoExecucao& x) {
            // Set in the shared context before the step-4 frame is built.
            x.CaptionConversaoSelecionada = QStringLiteral("Projeto Selecionado: Projeto De/Para");
        });
        TfrmFrameGetSetSelTablesConv etapa4(c.dm());
        etapa4.resize(1300, 700);
        // The frame is shown and exposed before the step is entered, so the tab is filled on a
        // visible window.
        assentarJanela(etapa4);
        etapa4.entrarEtapa();
        AtualizarAbaDepara(etapa4, false);
        etapa4.selecionarLinha(0);
        etapa4.cxPgControl()->setCurrentWidget(etapa4.paginaDepara());
        // When no editor with that name is found, the tab is still captured without the refresh.
        if (auto* editor = etapa4.paginaDepara()->findChild<TfrmFromToUser*>(QStringLiteral("frmFromToUser_Tab%1").arg(estados)))
            editor->AtualizarDepara(estados, true, QStringLiteral("||"), 0, true);
        salvarJanela(etapa4, QStringLiteral("mappings_step4_tab"));
    }
}
