/*
 * Fills a project's knowledge base in stages and captures the variables windows at each stage.
 * First come the windows with no variables. Then global and project variables are added and the
 * tree and editor are captured. Last, a form design is added and the designer and the input form
 * built from it are captured. variavel and linhaForm write rows directly, and the ids variavel
 * returns are what tie each form row to its variable. Windows made inside a block are destroyed at
 * the end of that block. Input forms are built inside try, so a failure is printed and the rest
 * still runs.
 */
#include "tests/screenshots/variables_screenshots.h"

#include "common/repository/project_repository_query.h"
#include "editors/project/check_combo_box.h"
#include "editors/project/tfrm_aux_cad_variaveis.h"
#include "editors/project/tfrm_aux_form_var.h"
#include "editors/project/tfrm_cad_variaveis.h"
#include "editors/project/tfrm_variaveis_form.h"
#include "desktop/base/grid_view.h"
#include "common/kb/kb_dataset.h"
#include "tests/screenshots/screenshot_capture.h"
#include "tests/support/step4_project.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPushButton>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <cstdio>

namespace {

// Inserts one variable and returns its id from RETURNING, or 0 when no row comes back. A projeto
// of 0 makes it global: TIPO 1 with a null CONVERSAO_ID. Any other value gives TIPO 2 and that
// project id. For example, EMPRESA with 0 is stored as TIPO 1 and NULL, while LIMITE_CREDITO with
// the project is stored as TIPO 2 and the project's id.
int variavel(DbConnection& kb, const char* nome, const char* tipo, const char* valor, int projeto, const char* descricao)
{
    QSqlQuery q = ExecutarNaBase(kb,
                                 QStringLiteral("INSERT INTO VESK_VARIAVEIS (VESK_VARIAVEIS_TIPO, VESK_VARIAVEIS_VAR, "
                                                "VESK_VARIAVEIS_TYPE, VESK_VARIAVEIS_VALOR, VESK_CONVERSAO_ID, VESK_VARIAVEIS_DESC) "
                                                "VALUES (?, ?, ?, ?, ?, ?) RETURNING VESK_VARIAVEIS_ID"),
                                 {projeto ? 2 : 1, QLatin1String(nome), QLatin1String(tipo), QString::fromUtf8(valor),
                                  projeto ? QVariant(projeto) : QVariant(QMetaType::fromType<int>()),
                                  QString::fromUtf8(descricao)});
    return ProximoRegistro(q) ? q.value(0).toInt() : 0;
}

// Writes one row of the input form's design for the variable with that id. Every row is stored
// active ('S'). A lado of 0 is stored as a null TYPE_FIND. The values follow the column list, not
// the parameter order: ordem goes after retorno, and tabelas goes last into LIST_TABLES.
void linhaForm(DbConnection& kb, int id, const char* label, int ordem, int lado, const char* sql, const char* retorno,
               const char* multi, const char* tabelas, const char* obrigatorio, const char* hint)
{
    ExecutarNaBase(kb,
                   QStringLiteral("INSERT INTO VESK_VARIAVEIS_FORM (VESK_VARIAVEIS_ID, VESK_VARIAVEIS_FORM_LABEL, "
                                  "VESK_VARIAVEIS_FORM_TYPE_FIND, VESK_VARIAVEIS_FORM_SQL_FIND, VESK_VARIAVEIS_FORM_FIELD_GET, "
                                  "VESK_VARIAVEIS_FORM_ORDEM, VESK_VARIAVEIS_FORM_MULT_SELECT, VESK_VARIAVEIS_FORM_ATIVO, "
                                  "VESK_VARIAVEIS_FORM_REQUIRED, VESK_VARIAVEIS_FORM_HINT, VESK_VARIAVEIS_FORM_LIST_TABLES) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, 'S', ?, ?, ?)"),
                   {id, QString::fromUtf8(label), lado ? QVariant(lado) : QVariant(QMetaType::fromType<int>()),
                    QString::fromUtf8(sql), QLatin1String(retorno), ordem, QLatin1String(multi),
                    QLatin1String(obrigatorio), QString::fromUtf8(hint), QLatin1String(tabelas)});
}

// The window with the check combo's list open beneath it, drawn over its picture.
QPixmap comListaAberta(QWidget& janela, CheckComboBox& combo)
{
    // The open list is a window of its own, so janela.grab() misses it. It is grabbed separately
    // and drawn under the combo, on a canvas tall enough to hold it. For example, a 300-pixel
    // window with the combo's bottom at y 250 and a 120-pixel list gives a 370-pixel canvas, and
    // the part below the window is white. The width stays the window's width, so any part of the
    // list beyond it is cut off.
    combo.showPopup();
    QTest::qWait(50);
    QWidget* lista = combo.view()->window();
    const QPixmap fundo = janela.grab();
    const QPixmap imagemLista = lista->grab();
    const QPoint origem = combo.mapTo(&janela, QPoint(0, combo.height()));
    QPixmap r(fundo.width(), std::max(fundo.height(), origem.y() + imagemLista.height()));
    r.fill(Qt::white);
    QPainter p(&r);
    p.drawPixmap(0, 0, fundo);
    p.drawPixmap(origem, imagemLista);
    p.end();
    // The list is closed only after both grabs, and only then is the picture returned.
    combo.hidePopup();
    return r;
}

}  // namespace

void salvarJanelasVariaveis()
{
    ProjetoEtapa4 p;
    // The city ids 1, 2 and 12 are the ones the variable values refer to later: "2" for the
    // default city and "1,12" for the cities served.
    p.origem.executar({QStringLiteral("CREATE TABLE CIDADES (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(60))"),
                       QStringLiteral("INSERT INTO CIDADES VALUES (1, 'São Paulo')"),
                       QStringLiteral("INSERT INTO CIDADES VALUES (2, 'Rio de Janeiro')"),
                       QStringLiteral("INSERT INTO CIDADES VALUES (12, 'Recife')"),
                       QStringLiteral("CREATE TABLE CLIENTES (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(60))")});
    p.destino.executar({QStringLiteral("CREATE TABLE CLIENTES (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(60))"),
                        QStringLiteral("CREATE TABLE PEDIDOS (ID INTEGER NOT NULL PRIMARY KEY, CLIENTE INTEGER)")});
    p.conectar();
    // This connection is the knowledge base that variavel and linhaForm write into directly.
    DbConnection& kb = p.dm().SQLConectionBaseOstravelt();
    const int projeto = p.projeto;

    // A project without variables: each window says how to add the first one.
    {
        TfrmCadVariaveis janela(p.dm(), 0, projeto);
        janela.resize(380, 420);
        assentarJanela(janela);
        QTest::qWait(50);
        salvarCaptura(janela.grab(), QStringLiteral("variables_window_empty"));
        janela.hide();
    }
    {
        // The first list matches the tables made in the target and the second those made in the
        // source, each name ended by CRLF.
        TfrmVariaveisForm desenho(p.dm(), projeto, QStringLiteral("CLIENTES\r\nPEDIDOS\r\n"),
                                  QStringLiteral("CIDADES\r\nCLIENTES\r\n"), p.destino.tipoBase(), p.origem.tipoBase());
        assentarJanela(desenho);
        salvarCaptura(desenho.grab(), QStringLiteral("variables_form_designer_empty"));
        // With no variables yet, Novo shows the designer's state without a variable. Cancelar then
        // leaves without saving.
        desenho.findChild<QAbstractButton*>(QStringLiteral("btnNovo"))->click();
        QTest::qWait(50);
        salvarCaptura(desenho.grab(), QStringLiteral("variables_form_designer_no_variable"));
        desenho.findChild<QAbstractButton*>(QStringLiteral("btnCancelar"))->click();
        desenho.hide();
    }
    try {
        TfrmAuxFormVar form(p.dm(), projeto, p.destino.tipoBase(), p.origem.tipoBase());
        form.MontarForm();
        salvarJanela(form, QStringLiteral("variables_input_form_empty"));
        form.hide();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "the empty input form could not be built: %s\n", e.what());
    }

    // Two variables are global (projeto 0) and the rest belong to the project. The kept ids are
    // the ones the form rows are attached to.
    const int empresa = variavel(kb, "EMPRESA", "C", "Comercial Alfa Ltda", 0, "Razão social impressa nos relatórios");
    variavel(kb, "DATA_BASE", "D", "01/01/2024", 0, "");
    const int limite = variavel(kb, "LIMITE_CREDITO", "N", "15.000,00", projeto, "");
    const int lote = variavel(kb, "TAMANHO_LOTE", "I", "500", projeto, "");
    const int corte = variavel(kb, "DATA_CORTE", "D", "31/12/2023", projeto, "");
    const int cidade = variavel(kb, "CIDADE_PADRAO", "I", "2", projeto, "");
    const int cidades = variavel(kb, "CIDADES_ATENDIDAS", "R", "1,12", projeto, "");
    const int tabela = variavel(kb, "TABELA_DESTINO", "C", "CLIENTES", projeto, "");
    variavel(kb, "FILTRO_CLIENTES", "S", "SELECT ID, NOME FROM CLIENTES WHERE ATIVO = 'S'", projeto,
             "Filtro da consulta de origem");

    {
        TfrmCadVariaveis janela(p.dm(), 0, projeto);
        janela.resize(380, 420);
        assentarJanela(janela);
        QTreeWidget* arvore = janela.arvore();
        // The tree is expanded first so the chosen child of the second group shows as selected in
        // the capture.
        arvore->expandAll();
        arvore->setCurrentItem(arvore->topLevelItem(1)->child(2));
        QTest::qWait(50);
        salvarCaptura(janela.grab(), QStringLiteral("variables_window"));
        janela.hide();
    }
    {
        // Opens the editor on the existing EMPRESA variable.
        TfrmAuxCadVariaveis editor(p.dm(), 1, projeto, empresa);
        salvarJanela(editor, QStringLiteral("variable_editor"));
        editor.hide();
    }
    {
        // Opens with a variable id of 0, then fills in a new SQL-type variable whose text refers
        // to @DATA_CORTE, and captures it without saving.
        TfrmAuxCadVariaveis editor(p.dm(), 2, projeto, 0);
        assentarJanela(editor);
        editor.findChild<QLineEdit*>(QStringLiteral("edtVariavel"))->setText(QStringLiteral("FILTRO_PEDIDOS"));
        editor.findChild<QRadioButton*>(QStringLiteral("rdgTipoCampoS"))->click();
        editor.findChild<QPlainTextEdit*>(QStringLiteral("MemoSQL"))
            ->setPlainText(QStringLiteral("SELECT P.ID, P.CLIENTE\nFROM PEDIDOS P\nWHERE P.DATA >= @DATA_CORTE"));
        QTest::qWait(50);
        salvarCaptura(editor.grab(), QStringLiteral("variable_editor_sql"));
        editor.hide();
    }

    // Rows are ordered 1 to 7. lado 0 gives plain fields. lado 1 gives lookups whose SQL runs on
    // CIDADES and returns ID, with multiple selection only for CIDADES_ATENDIDAS. lado 2 with
    // tabelas "S" gives the table list.
    linhaForm(kb, empresa, "Empresa", 1, 0, "", "", "N", "N", "S", "Razão social");
    linhaForm(kb, limite, "Limite de Crédito", 2, 0, "", "", "N", "N", "N", "");
    linhaForm(kb, lote, "Registros por Lote", 3, 0, "", "", "N", "N", "N", "");
    linhaForm(kb, corte, "Data de Corte", 4, 0, "", "", "N", "N", "S", "");
    linhaForm(kb, cidade, "Cidade Padrão", 5, 1, "SELECT ID, NOME FROM CIDADES ORDER BY NOME", "ID", "N", "N", "N", "");
    linhaForm(kb, cidades, "Cidades Atendidas", 6, 1, "SELECT NOME, ID FROM CIDADES ORDER BY ID", "ID", "S", "N", "N", "");
    linhaForm(kb, tabela, "Tabela de Destino", 7, 2, "", "", "N", "S", "N", "");
    {
        // The designer, the row of the city lookup in edit with its SQL tried on the source.
        TfrmVariaveisForm desenho(p.dm(), projeto, QStringLiteral("CLIENTES\r\nPEDIDOS\r\n"),
                                  QStringLiteral("CIDADES\r\nCLIENTES\r\n"), p.destino.tipoBase(), p.origem.tipoBase());
        assentarJanela(desenho);
        salvarCaptura(desenho.grab(), QStringLiteral("variables_form_designer"));
        // localizar finds the dataset row of the city variable. The grid is moved to it before
        // Alterar, so the edit and the SQL run act on that row.
        desenho.grid()->setCurrentSourceRow(desenho.dataset().localizar(QStringLiteral("VESK_VARIAVEIS_ID"), cidade));
        desenho.findChild<QAbstractButton*>(QStringLiteral("btnAlterar"))->click();
        desenho.findChild<QPushButton*>(QStringLiteral("btnExecutarSQL"))->click();
        QTest::qWait(50);
        salvarCaptura(desenho.grab(), QStringLiteral("variables_form_designer_sql"));
        desenho.findChild<QAbstractButton*>(QStringLiteral("btnCancelar"))->click();
        desenho.hide();
    }
    try {
        TfrmAuxFormVar form(p.dm(), projeto, p.destino.tipoBase(), p.origem.tipoBase());
        form.MontarForm();
        salvarJanela(form, QStringLiteral("variables_input_form"));
        // nomeCampo(cidades) gives the object name of the control made for that variable. The
        // open-list picture is saved only if such a check combo is found.
        if (auto* combo = form.findChild<CheckComboBox*>(TfrmAuxFormVar::nomeCampo(cidades)))
            salvarCaptura(comListaAberta(form, *combo), QStringLiteral("variables_input_form_multi"));
        form.hide();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "the input form could not be built: %s\n", e.what());
    }
}
