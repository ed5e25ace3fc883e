// The input-form designer on a real knowledge base, with its lookups tried on a real SQLite
// source and a PostgreSQL target: the grid of the project's and the public rows, a new
// row's defaults and next order, saving, the refusals of Gravar (side, SQL, return field,
// a variable already designed, the required title), the table-list switch, "Executar SQL"
// and "Limpar SQL", and the grid's commands that open the form and the variables window.
#include "common/kb/kb_dataset.h"
#include "common/repository/project_repository_query.h"
#include "common/runtime/dm_ostravelt.h"
#include "desktop/base/grid_view.h"
#include "desktop/base/kb_dataset_model.h"
#include "editors/code/query_result_panel.h"
#include "editors/code/sql_editor.h"
#include "editors/project/tfrm_aux_form_var.h"
#include "editors/project/tfrm_cad_variaveis.h"
#include "editors/project/tfrm_variaveis_form.h"
#include "tests/editors/project/nota_form_variaveis.h"
#include "tests/editors/project/variables_kb.h"
#include "tests/support/step4_project.h"
#include "tests/support/gui_wait.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each test starts from three design rows: the public EMPRESA at order 2, with no side, required
// and active; the project's CIDADE at order 5, on side 1, neither required nor active; and
// DE_OUTRO of another project at order 40, on side 2. It also has LIMITE, a variable of the
// project with no row yet, and FILTRO of type S.
class DesenhoForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without both real bases SetUp creates nothing. Every test begins with EXIGIR_BASES,
        // which checks the same two bases before the fixture's ids are used.
        if (!p.disponivel())
            return;
        // The source's CIDADES table is what the lookup SQL of every row with a side reads, and
        // what "Executar SQL" runs against on side 1.
        p.origem.executar({QStringLiteral("CREATE TABLE CIDADES (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(60))"),
                           QStringLiteral("INSERT INTO CIDADES VALUES (1, 'São Paulo')"),
                           QStringLiteral("INSERT INTO CIDADES VALUES (2, 'Rio')")});
        // The target's STATUS table serves the side-2 runs; one row is enough because only its
        // columns are checked.
        p.destino.executar({QStringLiteral("CREATE TABLE STATUS (COD VARCHAR(1) NOT NULL PRIMARY KEY, DESCR VARCHAR(20))"),
                            QStringLiteral("INSERT INTO STATUS VALUES ('A', 'Ativo')")});
        // Connects only after both tables are created and filled.
        p.conectar();
        // A second project, so that the tests can show its row is neither listed nor counted for
        // the next order.
        outro = InserirProjetoKb(kb(), QStringLiteral("Outro"));
        // Project 0 makes the variable public; the designer lists it together with the project's
        // own rows.
        publica = variavel(QStringLiteral("EMPRESA"), QStringLiteral("C"), 0);
        cidade = variavel(QStringLiteral("CIDADE"), QStringLiteral("I"), p.projeto);
        livre = variavel(QStringLiteral("LIMITE"), QStringLiteral("N"), p.projeto);
        // Its value is never read; its type S alone keeps it out of the new row's variable list.
        variavel(QStringLiteral("FILTRO"), QStringLiteral("S"), p.projeto);   // never offered
        deOutro = variavel(QStringLiteral("DE_OUTRO"), QStringLiteral("C"), outro);
        // Orders 2 and 5 are the highest shown for this project, so a new row gets 5 + 1 = 6. The
        // 40 of DE_OUTRO belongs to the other project.
        linha(publica, "Empresa", 2, 0, "S", "S");
        // Side 1 gives CIDADE the cities lookup with return field ID. The grid shows the side as
        // "Origem" and its two flags as unchecked.
        linha(cidade, "Cidade", 5, 1, "N", "N");
        linha(deOutro, "De Outro", 40, 2, "N", "S");
    }
    // The knowledge-base connection of the data module; every read and write of the fixture goes
    // through it.
    DbConnection& kb() { return p.dm().SQLConectionBaseOstravelt(); }
    RecordingUiHooks& ui() { return p.t.ui; }
    // Inserts the variable with value "1" and returns its new id, which is also the key of its
    // design row.
    int variavel(const QString& nome, const QString& tipo, int proj)
    {
        return InserirVariavelKb(kb(), nome, tipo, QStringLiteral("1"), proj);
    }
    // A row of the design; with a side, the lookup of the cities by their id.
    void linha(int id, const char* label, int ordem, int lado, const char* obrigatorio, const char* ativo)
    {
        // With side 0 the SQL and return field are empty strings. The two "N" are multi-select and
        // table list, in the column order the insert helper takes; no hint is given.
        InserirLinhaFormKb(kb(), {id, label, ordem, lado, lado ? "SELECT ID, NOME FROM CIDADES" : "", lado ? "ID" : "", "N",
                                  "N", obrigatorio, ativo});
    }
    // "VARIABLE|LABEL|SIDE|SQL|RETURN|ORDER|MULTI|ACTIVE|REQUIRED|HINT|TABLES" of a variable's row.
    QString naBase(int variavelId)
    {
        // Reads the eleven columns in the order of the comment above, so each test compares a
        // whole row in one string.
        QSqlQuery q = ExecutarNaBase(kb(), QStringLiteral("SELECT VESK_VARIAVEIS_ID, VESK_VARIAVEIS_FORM_LABEL, "
                                                          "VESK_VARIAVEIS_FORM_TYPE_FIND, VESK_VARIAVEIS_FORM_SQL_FIND, "
                                                          "VESK_VARIAVEIS_FORM_FIELD_GET, VESK_VARIAVEIS_FORM_ORDEM, "
                                                          "VESK_VARIAVEIS_FORM_MULT_SELECT, VESK_VARIAVEIS_FORM_ATIVO, "
                                                          "VESK_VARIAVEIS_FORM_REQUIRED, VESK_VARIAVEIS_FORM_HINT, "
                                                          "VESK_VARIAVEIS_FORM_LIST_TABLES FROM VESK_VARIAVEIS_FORM "
                                                          "WHERE VESK_VARIAVEIS_ID = ?"),
                                     {variavelId});
        // A missing row yields a readable marker, so the expectation shows the absence instead of
        // a failure inside the helper.
        if (!ProximoRegistro(q))
            return QStringLiteral("<sem linha>");
        QStringList c;
        // NULL is spelled out so it differs from an empty text. Byte arrays are decoded as UTF-8
        // and other values trimmed, so trailing blanks do not enter the comparison; a side of 2
        // reads "2".
        for (int i = 0; i < 11; ++i) {
            const QVariant v = q.value(i);
            c << (v.isNull() ? QStringLiteral("NULL")
                             : (v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString().trimmed()));
        }
        return c.join(QLatin1Char('|'));
    }
    int linhasNaBase()
    {
        // -1 when the count query gives no row, which keeps it apart from a real count of zero.
        QSqlQuery q = ExecutarNaBase(kb(), QStringLiteral("SELECT COUNT(*) FROM VESK_VARIAVEIS_FORM"));
        return ProximoRegistro(q) ? q.value(0).toInt() : -1;
    }

    std::unique_ptr<TfrmVariaveisForm> abrir()
    {
        // The table lists go in as CRLF-separated text, target first ("STATUS") then source
        // ("CIDADES"), followed by the target's and the source's base types in the same order.
        auto j = std::make_unique<TfrmVariaveisForm>(p.dm(), p.projeto, QStringLiteral("STATUS\r\n"),
                                                     QStringLiteral("CIDADES\r\n"), p.destino.tipoBase(), p.origem.tipoBase());
        // Shown and exposed before returning, so that the visibility and focus checks in the tests
        // mean something.
        j->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(j.get()));
        return j;
    }
    template <typename W>
    static W* c(QWidget& j, const char* nome)
    {
        // Looks the widget up by object name; when none matches, the test fails with that name and
        // null is returned.
        W* w = j.findChild<W*>(QLatin1String(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }
    static void clicar(QWidget& j, const char* nome) { QTest::mouseClick(c<QAbstractButton>(j, nome), Qt::LeftButton); }
    // Picks the item whose data equals the value. When no item matches, findData gives -1, which
    // leaves the combo with no current item; the "no variable" case relies on this.
    static void escolher(QComboBox* combo, const QVariant& dado) { combo->setCurrentIndex(combo->findData(dado)); }
    // Novo, the variable and the title.
    void novo(TfrmVariaveisForm& j, int variavelId, const QString& titulo)
    {
        // Novo comes first because the variable combo and the title are filled for the row that
        // Novo starts.
        clicar(j, "btnNovo");
        escolher(c<QComboBox>(j, "cmbVariavel"), variavelId);
        c<QLineEdit>(j, "edtTitulo")->setText(titulo);
    }

    // A SQLite source and a PostgreSQL target; the ids below are zero until SetUp runs with both
    // bases available.
    ProjetoEtapa4 p{BaseReal::SQLite, BaseReal::PostgreSQL};
    int outro = 0, publica = 0, cidade = 0, livre = 0, deOutro = 0;
};

#define EXIGIR_BASES()       \
    EXIGIR_BASE(p.origem);   \
    EXIGIR_BASE(p.destino)

}  // namespace

TEST_F(DesenhoForm, TheGridListsThePublicAndTheProjectsRowsByOrder)
{
    EXIGIR_BASES();
    auto j = abrir();
    EXPECT_EQ(j->windowTitle(), QStringLiteral("Configurações Form - Variáveis"));
    // A fatal tester aborts the test on any breach of the model's contract while the grid is read.
    QAbstractItemModel* m = j->grid()->model();
    QAbstractItemModelTester verificador(m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QStringList titulos;
    for (int col = 0; col < m->columnCount(); ++col)
        titulos << m->headerData(col, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, (QStringList{QStringLiteral("Variável"), QStringLiteral("Label"), QStringLiteral("Tipo Conexão"),
                                    QStringLiteral("Ordem"), QStringLiteral("Obrigatório"), QStringLiteral("Ativo")}));
    // DE_OUTRO is left out because it belongs to the other project. EMPRESA comes before CIDADE
    // because their orders are 2 and 5.
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->index(0, 0).data().toString().trimmed(), QStringLiteral("EMPRESA"));
    // A row with no side shows an empty Tipo Conexão, while side 1 shows "Origem" in the same
    // column.
    EXPECT_EQ(m->index(0, 2).data().toString(), QString());
    // "S" in the required and active columns shows as a checked box, and "N" as unchecked.
    EXPECT_EQ(m->index(0, 4).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(m->index(0, 5).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(m->index(1, 0).data().toString().trimmed(), QStringLiteral("CIDADE"));
    EXPECT_EQ(m->index(1, 2).data().toString(), QStringLiteral("Origem"));
    EXPECT_EQ(m->index(1, 4).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(m->index(1, 5).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
}

// A form designed here is asked on entering step 4 only while an option that is off by
// default is ticked: the designer says so, over its list and while a row is edited.
TEST_F(DesenhoForm, TheDesignerSaysWhenTheFormAppearsAndWhichOptionTurnsItOn)
{
    EXIGIR_BASES();
    auto j = abrir();
    // The note is checked first over the list, then again after Novo, while a row is being edited.
    const QLabel* nota = j->findChild<QLabel*>(QStringLiteral("lblFormEtapa4"));
    EsperarNotaFormEtapa4(p.dm(), nota);
    clicar(*j, "btnNovo");
    ASSERT_TRUE(j->editando());
    EXPECT_TRUE(nota->isVisible());
    // Cancels the pending insert before the window is destroyed.
    clicar(*j, "btnCancelar");
}

TEST_F(DesenhoForm, ANewRowTakesTheNextOrderAndStartsActiveSingleAndWithoutTables)
{
    EXIGIR_BASES();
    auto j = abrir();
    clicar(*j, "btnNovo");
    // Novo puts the dataset into insert mode; Gravar returns it to browsing at the end of this
    // test.
    EXPECT_EQ(j->dataset().estado(), KbDataset::Estado::Inserindo);
    // The next order is the highest order among the public rows and this project's rows plus one:
    // max(2, 5) + 1 = 6.
    EXPECT_EQ(c<QSpinBox>(*j, "spnOrdem")->value(), 6);   // the other project's order 40 does not count
    EXPECT_TRUE(c<QCheckBox>(*j, "chkAtivo")->isChecked());
    EXPECT_FALSE(c<QCheckBox>(*j, "chkObrigatorio")->isChecked());
    EXPECT_FALSE(c<QCheckBox>(*j, "chkMultiSelecao")->isChecked());
    EXPECT_FALSE(c<QCheckBox>(*j, "chkListaTabelas")->isChecked());
    EXPECT_EQ(j->focusWidget(), c<QComboBox>(*j, "cmbVariavel"));
    // The result panel stays hidden until the SQL is run.
    EXPECT_FALSE(j->painelResultado()->isVisible());
    // The variables offered: the public and the project's, SQL ones left out, by name.
    QComboBox* variaveis = c<QComboBox>(*j, "cmbVariavel");
    QStringList nomes;
    for (int i = 0; i < variaveis->count(); ++i)
        nomes << variaveis->itemText(i);
    // Sorted by name. CIDADE and EMPRESA are offered although they already have rows; the refusal
    // comes at Gravar, as GravarRefuses shows.
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("CIDADE"), QStringLiteral("EMPRESA"), QStringLiteral("LIMITE")}));

    escolher(variaveis, livre);
    // An apostrophe and accents in the title, which must reach the base unchanged.
    c<QLineEdit>(*j, "edtTitulo")->setText(QStringLiteral("Limite d'água"));
    c<QLineEdit>(*j, "edtHint")->setText(QStringLiteral("Valor máximo"));
    clicar(*j, "btnGravar");
    EXPECT_TRUE(ui().avisos.isEmpty()) << ui().avisos.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(j->dataset().estado(), KbDataset::Estado::Navegando);
    // Reading the expected row: no side, SQL or return field, so all three are NULL; order 6;
    // multi N, active S, required N; the hint; table list N.
    EXPECT_EQ(naBase(livre), QStringLiteral("%1|Limite d'água|NULL|NULL|NULL|6|N|S|N|Valor máximo|N").arg(livre));
    // The saved row joins EMPRESA and CIDADE in the grid.
    EXPECT_EQ(j->grid()->model()->rowCount(), 3);
}

TEST_F(DesenhoForm, GravarRefusesWhatTheFormCouldNotUse)
{
    EXIGIR_BASES();
    struct Caso {
        const char* nome;
        std::function<void(TfrmVariaveisForm&)> preencher;
        const char* aviso;
    } casos[] = {
        {"table list without a side",
         [&](TfrmVariaveisForm& j) {
             novo(j, livre, QStringLiteral("Limite"));
             // Turning on a table list requires a side, so the warning names Tipo Conexão.
             c<QCheckBox>(j, "chkListaTabelas")->setChecked(true);
         },
         "Campo Tipo Conexão Obrigatório o preenchimento."},
        {"a side without SQL",
         [&](TfrmVariaveisForm& j) {
             novo(j, livre, QStringLiteral("Limite"));
             escolher(c<QComboBox>(j, "cmbTipoConexao"), 1);
         },
         "Campo SQL Obrigatório o preenchimento."},
        {"an SQL without a return field",
         [&](TfrmVariaveisForm& j) {
             novo(j, livre, QStringLiteral("Limite"));
             // Side 2 with an SQL but an empty return field.
             escolher(c<QComboBox>(j, "cmbTipoConexao"), 2);
             j.editorSQL()->setText(QStringLiteral("SELECT COD FROM STATUS"));
         },
         "Favor informe o Campo de retorno para a variável."},
        {"a variable another row designs",
         [&](TfrmVariaveisForm& j) { novo(j, cidade, QStringLiteral("Outra Cidade")); },
         "Atenção a variável informa já esta sendo utilizada."},
        {"no title", [&](TfrmVariaveisForm& j) { novo(j, livre, QStringLiteral("  ")); },
         "O campo em foco não pode ser nulo !"},
        {"no variable", [&](TfrmVariaveisForm& j) { novo(j, 0, QStringLiteral("Sem variável")); },
         "O campo em foco não pode ser nulo !"},
    };
    auto j = abrir();
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Cleared for each case, so each expectation sees only the warnings of its own Gravar.
        ui().avisos.clear();
        caso.preencher(*j);
        clicar(*j, "btnGravar");
        EXPECT_EQ(ui().avisos, QStringList{QString::fromUtf8(caso.aviso)});
        EXPECT_EQ(j->dataset().estado(), KbDataset::Estado::Inserindo);
        clicar(*j, "btnCancelar");
    }
    // Still only the three rows SetUp wrote: none of the refused cases reached the base.
    EXPECT_EQ(linhasNaBase(), 3);
}

TEST_F(DesenhoForm, ATableListNeedsOnlyItsSideAndClearingTheSideNeedsNoSQL)
{
    EXIGIR_BASES();
    auto j = abrir();
    novo(*j, livre, QStringLiteral("Tabela"));
    c<QCheckBox>(*j, "chkListaTabelas")->setChecked(true);
    // Checking the table list disables the SQL tab; a table list needs its side and nothing else.
    EXPECT_FALSE(c<QWidget>(*j, "tbsSQLValorPesquisa")->isEnabled());
    escolher(c<QComboBox>(*j, "cmbTipoConexao"), 2);
    clicar(*j, "btnGravar");
    EXPECT_TRUE(ui().avisos.isEmpty()) << ui().avisos.join(QLatin1Char('\n')).toStdString();
    // Stored with side 2, SQL and return field NULL, hint NULL because none was typed, and table
    // list S.
    EXPECT_EQ(naBase(livre), QStringLiteral("%1|Tabela|2|NULL|NULL|6|N|S|N|NULL|S").arg(livre));

    // The row of CIDADE keeps its variable when saved again; without a side it needs no SQL.
    j->grid()->setCurrentSourceRow(j->dataset().localizar(QStringLiteral("VESK_VARIAVEIS_ID"), cidade));
    // Alterar loads the row's stored SQL and return field into the editors.
    clicar(*j, "btnAlterar");
    EXPECT_EQ(j->editorSQL()->text(), QStringLiteral("SELECT ID, NOME FROM CIDADES"));
    QComboBox* retorno = c<QComboBox>(*j, "cmbCampoRetorno");
    EXPECT_EQ(retorno->currentText(), QStringLiteral("ID"));
    // Two items, ID and NOME: the columns of the stored SELECT.
    EXPECT_EQ(retorno->count(), 2);   // the SQL's fields, read on the source
    // Clears the side by passing a null int; the row is then saved with its side NULL.
    escolher(c<QComboBox>(*j, "cmbTipoConexao"), QVariant(QMetaType::fromType<int>()));
    // With no side, an empty SQL no longer blocks Gravar.
    j->editorSQL()->setText(QString());
    clicar(*j, "btnGravar");
    EXPECT_TRUE(ui().avisos.isEmpty()) << ui().avisos.join(QLatin1Char('\n')).toStdString();
    // The return field ID stays stored although the side and the SQL are now NULL; order 5 and the
    // unchecked flags are unchanged.
    EXPECT_EQ(naBase(cidade), QStringLiteral("%1|Cidade|NULL|NULL|ID|5|N|N|N|NULL|N").arg(cidade));
}

TEST_F(DesenhoForm, ExecutarSQLNeedsASideAndShowsTheRowsAndTheReturnFields)
{
    EXIGIR_BASES();
    auto j = abrir();
    novo(*j, livre, QStringLiteral("Limite"));
    j->editorSQL()->setText(QStringLiteral("SELECT ID, NOME FROM CIDADES ORDER BY ID"));
    // With no side chosen, the run is refused with a warning, the panel stays hidden and the focus
    // moves to the side combo.
    clicar(*j, "btnExecutarSQL");
    EXPECT_EQ(ui().avisos, QStringList{QStringLiteral("Informe o Tipo de Conexão antes de executar o SQL abaixo.")});
    EXPECT_FALSE(j->painelResultado()->isVisible());
    EXPECT_EQ(j->focusWidget(), c<QComboBox>(*j, "cmbTipoConexao"));

    escolher(c<QComboBox>(*j, "cmbTipoConexao"), 1);
    // Set before the run; the checks below count columns, not rows.
    c<QLineEdit>(*j, "edtPrimeiros")->setText(QStringLiteral("1"));
    // F9 in the SQL editor runs the query just as the button does.
    QTest::keyClick(j->editorSQL(), Qt::Key_F9);
    PainelResultadoConsulta* painel = j->painelResultado();
    EXPECT_TRUE(painel->isVisible());
    EXPECT_FALSE(painel->mostrandoErro());
    ASSERT_NE(painel->grade()->model(), nullptr);
    // The grid has the SELECT's two columns, and the return combo is refilled with those columns
    // in order, so item 1 is NOME.
    EXPECT_EQ(painel->grade()->model()->columnCount(), 2);
    QComboBox* retorno = c<QComboBox>(*j, "cmbCampoRetorno");
    EXPECT_EQ(retorno->count(), 2);
    // Compared in upper case because PostgreSQL folds unquoted names to lower case, and the same
    // checks run on either side.
    EXPECT_EQ(retorno->itemText(1).toUpper(), QStringLiteral("NOME"));

    // The target side on PostgreSQL; a failing SQL shows its error in place of the grid.
    escolher(c<QComboBox>(*j, "cmbTipoConexao"), 2);
    j->editorSQL()->setText(QStringLiteral("SELECT COD, DESCR FROM STATUS"));
    clicar(*j, "btnExecutarSQL");
    // Side 2 runs the query on the PostgreSQL target, and its first column becomes the first
    // return item.
    EXPECT_FALSE(painel->mostrandoErro());
    EXPECT_EQ(retorno->itemText(0).toUpper(), QStringLiteral("COD"));
    // An invalid SQL puts the error memo with its text in place of the grid.
    j->editorSQL()->setText(QStringLiteral("SELECT FROM NADA"));
    clicar(*j, "btnExecutarSQL");
    EXPECT_TRUE(painel->mostrandoErro());
    EXPECT_FALSE(painel->memoErros()->toPlainText().isEmpty());

    // Limpar SQL empties the editor and hides the result panel.
    clicar(*j, "btnLimparSQL");
    EXPECT_TRUE(j->editorSQL()->text().isEmpty());
    EXPECT_FALSE(painel->isVisible());
}

TEST_F(DesenhoForm, TheLookupSQLIsStoredAsTyped)
{
    EXIGIR_BASES();
    auto j = abrir();
    novo(*j, livre, QStringLiteral("Limite"));
    escolher(c<QComboBox>(*j, "cmbTipoConexao"), 1);
    // A newline, doubled quotes and accents: the stored text must match what was typed character
    // for character.
    const QString sql = QStringLiteral("SELECT ID, NOME FROM CIDADES\nWHERE NOME <> 'Recife' AND NOME <> 'D''Ávila'");
    j->editorSQL()->setText(sql);
    // The return field is typed into the editable combo, so the SQL does not have to be run first.
    c<QComboBox>(*j, "cmbCampoRetorno")->setEditText(QStringLiteral("ID"));
    c<QCheckBox>(*j, "chkMultiSelecao")->setChecked(true);
    clicar(*j, "btnGravar");
    EXPECT_TRUE(ui().avisos.isEmpty()) << ui().avisos.join(QLatin1Char('\n')).toStdString();
    // The SQL has no "%n" markers, so the second arg places it verbatim. Stored with side 1 and
    // multi S.
    EXPECT_EQ(naBase(livre), QStringLiteral("%1|Limite|1|%2|ID|6|S|S|N|NULL|N").arg(livre).arg(sql));
}

TEST_F(DesenhoForm, TheGridMenuOpensTheFormAndTheVariablesWindow)
{
    EXIGIR_BASES();
    auto j = abrir();
    QMenu* menu = j->popMenuGrid();
    QStringList itens;
    for (QAction* a : menu->actions())
        itens << a->text() + QLatin1Char('|') + a->shortcut().toString();
    EXPECT_EQ(itens, (QStringList{QStringLiteral("Testar Form - Variáveis|Ctrl+T"), QStringLiteral("Variáveis de Entrada|Ctrl+G")}));

    // Ctrl+T on the grid opens the input form as a child of the designer.
    QTest::keyClick(j->grid(), Qt::Key_T, Qt::ControlModifier);
    TfrmAuxFormVar* form = j->findChild<TfrmAuxFormVar*>();
    ASSERT_NE(form, nullptr);
    WAIT_UNTIL(form->isVisible());
    // CIDADE's row is inactive and DE_OUTRO belongs to the other project, so only EMPRESA's line
    // is built.
    EXPECT_EQ(form->linhas().size(), 1);   // the active row of the public variable
    // Closed before the next shortcut, so only one dialog is open at a time.
    form->reject();

    // Ctrl+G opens the variables window in the same way.
    QTest::keyClick(j->grid(), Qt::Key_G, Qt::ControlModifier);
    TfrmCadVariaveis* variaveis = j->findChild<TfrmCadVariaveis*>();
    ASSERT_NE(variaveis, nullptr);
    WAIT_UNTIL(variaveis->isVisible());
    variaveis->reject();
}
