/*
 * Builds a value-mapping scenario over two SQLite bases and adds two user functions. It then opens
 * the field-code editor on the field whose target is NOME and saves pictures of completion, a
 * compile error, a preview run, the history and a comparison. Finally it does the same for the
 * function editor. The completion list is a top-level pop-up of its own, so comListaCompletar
 * paints it onto the window grab. Three saved versions feed the history grid and the comparison,
 * and the steps run in a fixed order because each picture depends on the editor text the previous
 * step left.
 */
#include "tests/screenshots/code_editors_screenshots.h"

#include "desktop/base/grid_view.h"
#include "desktop/wizard/step4/comandos_codigo_campo.h"
#include "editors/code/pascal_editor.h"
#include "editors/code/tfrm_aux_code_function.h"
#include "editors/code/tfrm_code_implement.h"
#include "editors/code/tfrm_compare_vesk.h"
#include "tests/screenshots/screenshot_capture.h"
#include "tests/support/value_mapping_project.h"

#include <QApplication>
#include <QPainter>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// The window with the editor's completion list (a pop-up of its own) drawn where it shows.
QPixmap comListaCompletar(QWidget& janela)
{
    // Grabs the window, then paints every other visible top-level pop-up over it at that pop-up's
    // top-left, mapped from global to window coordinates. Any part of a pop-up outside the window
    // is clipped away.
    QPixmap fundo = janela.grab();
    QPainter p(&fundo);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &janela && w->isVisible() && (w->windowFlags() & Qt::Popup) == Qt::Popup)
            p.drawPixmap(janela.mapFromGlobal(w->mapToGlobal(QPoint(0, 0))), w->grab());
    p.end();
    return fundo;
}

// Puts a line with the text before the editor's line and opens the completion list after it.
void abrirCompletar(PascalEditor& editor, int linha, const QString& texto)
{
    // Focus is set first, so the Ctrl+Space key click reaches the editor.
    editor.setFocus();
    // Inserting at column 0 pushes the old line down, and the trailing "\r\n" makes the text a
    // line of its own.
    editor.insertAt(texto + QStringLiteral("\r\n"), linha, 0);
    // The column is the UTF-8 byte length of the text. For "  Result := fOn" that is 15, so the
    // cursor sits right after the typed prefix; characters outside ASCII would count as more than
    // one.
    editor.setCursorPosition(linha, int(texto.toUtf8().size()));
    QTest::keyClick(&editor, Qt::Key_Space, Qt::ControlModifier);
    // The 50 ms wait lets the event loop show the pop-up before it is captured.
    QTest::qWait(50);
}

}  // namespace

void salvarJanelasEditoresCodigo()
{
    CenarioDepara c(BaseReal::SQLite, BaseReal::SQLite);
    // Only the second function carries the scenario's project in VESK_CONVERSAO_ID; the first has
    // no project set.
    c.kb.inserir(QStringLiteral("VESK_FUNCOES"),
                 {{"VESK_FUNCOES_TYPE", 1}, {"VESK_FUNCOES_NAME", "DigitoVerificador"},
                  {"VESK_FUNCOES_HEADER", "DigitoVerificador(S: String): Integer;"},
                  {"VESK_FUNCOES_CODE", "function DigitoVerificador(S: String): Integer;\r\nbegin\r\n  Result := Length(S) mod 10;\r\nend;"}});
    c.kb.inserir(QStringLiteral("VESK_FUNCOES"),
                 {{"VESK_FUNCOES_TYPE", 2}, {"VESK_FUNCOES_NAME", "NomeProprio"}, {"VESK_CONVERSAO_ID", c.projeto},
                  {"VESK_FUNCOES_HEADER", "NomeProprio(S: String): String;"},
                  {"VESK_FUNCOES_CODE", "function NomeProprio(S: String): String;\r\nbegin\r\n  Result := Trim(S);\r\nend;"}});
    // Id of the mapping field whose target is NOME in the scenario's table. toInt gives 0 if the
    // query returns nothing.
    const int campo = c.kb.valor(QStringLiteral("SELECT VESK_CONVERSAO_CAMPOS_ID FROM VESK_CONVERSAO_CAMPOS "
                                                "WHERE VESK_CONVERSAO_TABELAS_ID = ? AND VESK_CONVERSAO_CAMPO_DESTINO = 'NOME'"),
                                 {c.tabela})
                          .toInt();
    // The parent widget outlives the editor window, since both live until the function ends.
    QWidget pai;
    TfrmCodeImplement janela(c.dm(), c.tabela, campo, c.projeto, &pai);
    // The source field list, field name and row provider are set directly on the window.
    // ClientDataSet returns the first n rows of CLIENTES from the source base, so the preview runs
    // over real rows.
    janela.ListFieldsSource() = {QStringLiteral("ID"), QStringLiteral("NOME"), QStringLiteral("ESTADO"), QStringLiteral("CIDADE")};
    janela.FieldName = QStringLiteral("NOME");
    janela.ClientDataSet = [&c](int n) { return PrimeirasLinhasOrigem(c.dm(), QStringLiteral("CLIENTES"), n); };
    janela.resize(1000, 620);
    assentarJanela(janela);
    PascalEditor& editor = *janela.editor();

    // Three saved versions, so that the history holds two.
    const QString v1 = QStringLiteral("{Função Ponto de Entrada e Retorno Ostravelt}\r\nfunction fMain(_AValue: Variant):Variant;\r\n"
                                      "begin\r\n  Result := UpperCase(_AValue);\r\nend;");
    const QString v2 = QStringLiteral("{Função Ponto de Entrada e Retorno Ostravelt}\r\nfunction fMain(_AValue: Variant):Variant;\r\n"
                                      "begin\r\n  Result := NomeProprio(_AValue) + ' - ' +\r\n"
                                      "    VarToStr(fGetValueField('CIDADE', GetIdCurrentConnection));\r\nend;");
    const QString v3 = QStringLiteral("{Função Ponto de Entrada e Retorno Ostravelt}\r\nfunction fMain(_AValue: Variant):Variant;\r\n"
                                      "var\r\n  Cidade: String;\r\nbegin\r\n"
                                      "  Cidade := VarToStr(fGetValueField('CIDADE', GetIdCurrentConnection));\r\n"
                                      "  Result := fiif(Cidade = '', UpperCase(_AValue), _AValue + ' (' + Cidade + ')');\r\nend;");
    // Each version is placed in the editor and saved with GravarCode in turn. v3 is saved last, so
    // it is both the editor text and the latest save.
    for (const QString& v : {v1, v2, v3}) {
        editor.setText(v);
        janela.GravarCode(campo, true);
    }
    janela.findChild<QTreeWidget*>("twFuncoes")->expandAll();

    abrirCompletar(editor, 7, QStringLiteral("  Result := fOn"));
    salvarCaptura(comListaCompletar(janela), QStringLiteral("code_implement_completar"));
    QTest::keyClick(&editor, Qt::Key_Escape);

    // A comparison without its right-hand side.
    editor.setText(QString(v3).replace(QStringLiteral("Cidade = ''"), QStringLiteral("Cidade = ")));
    janela.CompilarCode();
    salvarJanela(janela, QStringLiteral("code_implement_erro_compilacao"));

    // v3 is put back before the spin box is set to 4 and btnExecutar runs the preview.
    editor.setText(v3);
    janela.findChild<QSpinBox*>("SpEditFisrtPrevia")->setValue(4);
    janela.findChild<QToolButton*>("btnExecutar")->click();
    salvarJanela(janela, QStringLiteral("code_implement_previa"));

    auto* abas = janela.findChild<QTabWidget*>("pgcCode");
    // Tab 1 holds the history grid. Its first row is selected for the history picture, then every
    // row is selected before CompareSQL.
    abas->setCurrentIndex(1);
    auto* grade = janela.findChild<GridView*>("grdHistorico");
    grade->selectRow(0);
    salvarJanela(janela, QStringLiteral("code_implement_historico"));
    grade->selectAll();
    janela.CompareSQL();
    // The comparison window is looked up as a child of the editor window; if none exists, that
    // picture is skipped.
    if (auto* compare = janela.findChild<TfrmCompareVesk*>()) {
        compare->resize(1100, 520);
        assentarJanela(*compare);
        salvarJanela(*compare, QStringLiteral("code_implement_compare"));
        compare->close();
    }
    abas->setCurrentIndex(0);

    // The function editor opens in create mode with arguments 0 and 2, the project, and the code
    // editor window as parent.
    TfrmAuxCodeFunction funcao(c.dm(), TTypeActionFunc::taCreate, 0, 2, c.projeto, &janela);
    funcao.resize(760, 520);
    assentarJanela(funcao);
    abrirCompletar(*funcao.editor(), 3, QStringLiteral("  Result := fStr"));
    salvarCaptura(comListaCompletar(funcao), QStringLiteral("aux_code_function_completar"));
    QTest::keyClick(funcao.editor(), Qt::Key_Escape);
    // Two functions in one text are given to CompilarFuncao for the error picture.
    funcao.editor()->setText(QStringLiteral("function fSemPrefixo(S: String): String;\r\nbegin\r\n  Result := S;\r\nend;\r\n"
                                            "function Outra: Integer;\r\nbegin\r\n  Result := 1;\r\nend;"));
    funcao.CompilarFuncao();
    salvarJanela(funcao, QStringLiteral("aux_code_function_erro"));
}
