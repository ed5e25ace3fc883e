// The input form of variables built from a real design, with lookups on a real SQLite
// source and a PostgreSQL target: one line per active row with the control its settings
// choose (text, number, integer, date, the label alone for SQL, lookups of one and of
// several values, the tables of either side), required values refused, values that the
// replacement could not read refused, Ok writing every value, Esc and Fechar writing
// nothing, the heights by number of rows, the errors that keep the window from opening,
// and a run afterwards taking the value typed in the form.
#include "common/connection/db_connection.h"
#include "common/errors/ostravelt_error.h"
#include "common/repository/project_repository_query.h"
#include "common/runtime/dm_ostravelt.h"
#include "dbaccess/connection/access_layers.h"
#include "dbaccess/connection/module_connections.h"
#include "desktop/run/tfrm_frame_exec_conversao.h"
#include "desktop/run/tfrm_prioridade.h"
#include "editors/project/check_combo_box.h"
#include "editors/project/controles_form_variaveis.h"
#include "editors/project/tfrm_aux_form_var.h"
#include "tests/editors/project/variables_kb.h"
#include "tests/support/scheduled_project.h"
#include "tests/support/service_process.h"
#include "tests/support/step4_project.h"
#include "tests/support/step6_project.h"
#include "tests/support/gui_wait.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// A row of the design: the variable and the settings that differ from a plain text line.
struct Desenho {
    const char* nome;
    const char* tipo;
    // The variable's stored value, which its control starts with and which Ok overwrites.
    const char* valor;
    const char* label;
    int lado = 0;              // VESK_VARIAVEIS_FORM_TYPE_FIND; 0: NULL
    const char* sql = "";
    const char* retorno = "";
    // These flags are stored as the base holds them, "S" or "N".
    const char* multi = "N";
    const char* listaTabelas = "N";
    // "S" puts "*" before the label, and Gravar and Fechar then refuse an empty value.
    const char* obrigatorio = "N";
    // "N" keeps the row out of the form.
    const char* ativo = "S";
    const char* hint = "";
};

class FormVariaveis : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!p.disponivel())
            return;
        p.origem.executar({QStringLiteral("CREATE TABLE CIDADES (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(60))"),
                           QStringLiteral("INSERT INTO CIDADES VALUES (1, 'São Paulo')"),
                           QStringLiteral("INSERT INTO CIDADES VALUES (2, 'Rio')"),
                           QStringLiteral("INSERT INTO CIDADES VALUES (12, 'Recife')")});
        p.destino.executar({QStringLiteral("CREATE TABLE STATUS (COD VARCHAR(1) NOT NULL PRIMARY KEY, DESCR VARCHAR(20))"),
                            QStringLiteral("INSERT INTO STATUS VALUES ('A', 'Ativo')"),
                            QStringLiteral("INSERT INTO STATUS VALUES ('I', 'Inativo')"),
                            QStringLiteral("INSERT INTO STATUS VALUES ('X', 'Excluído')")});
        p.conectar();
    }
    DbConnection& kb() { return p.dm().SQLConectionBaseOstravelt(); }
    RecordingUiHooks& ui() { return p.t.ui; }

    int variavel(const QString& nome, const QString& tipo, const QString& valor, int proj)
    {
        return InserirVariavelKb(kb(), nome, tipo, valor, proj);
    }
    // The variable (private of the project unless publica) and its design row; its id.
    int desenhar(const Desenho& d, int ordem, bool publica = false, int proj = 0)
    {
        // A public variable gets project 0. Otherwise the variable goes to the project passed in,
        // or to this test's project when none is passed.
        const int id = variavel(QLatin1String(d.nome), QLatin1String(d.tipo), QString::fromUtf8(d.valor),
                                publica ? 0 : (proj ? proj : p.projeto));
        // The design row copies every setting of the Desenho in the column order the insert helper
        // takes.
        InserirLinhaFormKb(kb(), {id, d.label, ordem, d.lado, d.sql, d.retorno, d.multi, d.listaTabelas, d.obrigatorio,
                                  d.ativo, d.hint});
        return id;
    }
    // The design every test of the controls uses; the ids by variable name.
    void desenhoCompleto()
    {
        // The cities lookup of CIDADE, ordered by id so that the combo's rows follow 1, 2, 12.
        const char* cidades = "SELECT ID, NOME FROM CIDADES ORDER BY ID";
        // The array order becomes the orders 1 to 10, so form line i belongs to nomes[i] in the
        // first test. Only NOME_EMPRESA is required and has a hint.
        const Desenho linhas[] = {
            {"NOME_EMPRESA", "C", "ACME", "Empresa", 0, "", "", "N", "N", "S", "S", "Nome da empresa"},
            {"LIMITE", "N", "1.234,56", "Limite"},
            {"QTD", "I", "5", "Quantidade"},
            {"DATA_CORTE", "D", "31/12/2017", "Data de Corte"},
            {"FILTRO", "S", "X = 1", "Filtro"},
            {"CIDADE", "I", "2", "Cidade", 1, cidades, "ID"},
            // An item reads "return value - first column".
            {"CIDADES", "R", "1,12", "Cidades", 1, "SELECT NOME, ID FROM CIDADES ORDER BY ID", "ID", "S"},
            {"SITUACAO", "C", "A", "Situação", 2, "SELECT COD, DESCR FROM STATUS WHERE COD <> @EXCLUIR ORDER BY COD", "cod"},
            {"TAB_ORIGEM", "C", "CIDADES", "Tabela Origem", 1, "", "", "N", "S"},
            {"TAB_DESTINO", "C", "x", "Tabela Destino", 2, "SELECT nada FROM lugar_nenhum", "", "N", "S"},
        };
        int ordem = 1;
        for (const Desenho& d : linhas)
            ids.insert(QLatin1String(d.nome), desenhar(d, ordem++, QLatin1String(d.nome) == QLatin1String("NOME_EMPRESA")));
        // EXCLUIR has no design row; it exists only to be replaced inside SITUACAO's query.
        variavel(QStringLiteral("EXCLUIR"), QStringLiteral("C"), QStringLiteral("X"), 0);
        // Neither an inactive row nor another project's variable shows.
        Desenho inativa{"INATIVA", "C", "z", "Inativa"};
        inativa.ativo = "N";
        // Order 0 would put these rows first if they were shown; the ten lines expected below
        // prove that they are not.
        desenhar(inativa, 0);
        outroProjeto = InserirProjetoKb(kb(), QStringLiteral("Outro"));
        desenhar(Desenho{"DE_OUTRO", "C", "w", "De Outro"}, 0, false, outroProjeto);
    }
    std::unique_ptr<TfrmAuxFormVar> montar()
    {
        // The target's base type comes before the source's, as in the designer. MontarForm builds
        // the lines before the form is shown.
        auto f = std::make_unique<TfrmAuxFormVar>(p.dm(), p.projeto, p.destino.tipoBase(), p.origem.tipoBase());
        f->MontarForm();
        f->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(f.get()));
        return f;
    }
    template <typename W>
    W* controle(TfrmAuxFormVar& f, const char* nome)
    {
        // The control is found by the object name nomeCampo(id), and its label by "lbl" plus that
        // name. qobject_cast gives null when the control is of another type, and the check reports
        // the variable's name.
        W* w = qobject_cast<W*>(f.findChild<QWidget*>(TfrmAuxFormVar::nomeCampo(ids.value(QLatin1String(nome)))));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }
    QString naBase(const char* nome)
    {
        // Reads back the value stored for the variable; "<sem linha>" marks a variable that is
        // gone.
        QSqlQuery q = ExecutarNaBase(kb(), QStringLiteral("SELECT VESK_VARIAVEIS_VALOR FROM VESK_VARIAVEIS WHERE VESK_VARIAVEIS_ID = ?"),
                                     {ids.value(QLatin1String(nome))});
        return ProximoRegistro(q) ? q.value(0).toString() : QStringLiteral("<sem linha>");
    }
    QStringList todosNaBase()
    {
        QStringList r;
        // QMap iterates in key order, so the list is sorted by variable name, which is the order
        // the Ok test expects.
        for (auto i = ids.cbegin(); i != ids.cend(); ++i)
            r << i.key() + QLatin1Char('=') + naBase(i.key().toLatin1().constData());
        return r;
    }
    static void clicar(TfrmAuxFormVar& f, const char* botao)
    {
        QTest::mouseClick(f.findChild<QPushButton*>(QLatin1String(botao)), Qt::LeftButton);
    }

    ProjetoEtapa4 p{BaseReal::SQLite, BaseReal::PostgreSQL};
    QMap<QString, int> ids;
    int outroProjeto = 0;
};

#define EXIGIR_BASES()       \
    EXIGIR_BASE(p.origem);   \
    EXIGIR_BASE(p.destino)

}  // namespace

TEST_F(FormVariaveis, EachActiveRowGetsItsLabelAndTheControlItsSettingsChoose)
{
    EXIGIR_BASES();
    desenhoCompleto();
    auto f = montar();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Configurações Iniciais - Variáveis"));
    // The wait message is shown while the form is built, and it is closed again by the end (none
    // left open).
    EXPECT_TRUE(ui().aguardes.contains(QStringLiteral("Aguarde criando Form...")));
    EXPECT_EQ(ui().aguardesAbertos, 0);
    EXPECT_TRUE(ui().mensagens().isEmpty()) << ui().mensagens().join(QLatin1Char('\n')).toStdString();
    // Ten lines: the inactive row and the other project's row are left out.
    ASSERT_EQ(f->linhas().size(), 10);
    // The height chosen for ten lines; TheHeightFollowsTheNumberOfRows covers other counts.
    EXPECT_EQ(f->height(), 350);

    // Labels and places: one line per row in order, the control beside its label.
    auto* grade = qobject_cast<QGridLayout*>(f->gridPanelVar()->layout());
    const char* nomes[] = {"NOME_EMPRESA", "LIMITE", "QTD", "DATA_CORTE", "FILTRO", "CIDADE", "CIDADES", "SITUACAO",
                           "TAB_ORIGEM", "TAB_DESTINO"};
    // A required label starts with four spaces and "*", the others with five spaces, so the texts
    // line up; each ends with ": ".
    const char* rotulos[] = {"    * Empresa: ", "     Limite: ", "     Quantidade: ", "     Data de Corte: ",
                             "     Filtro: ", "     Cidade: ", "     Cidades: ", "     Situação: ",
                             "     Tabela Origem: ", "     Tabela Destino: "};
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(nomes[i]);
        const int id = ids.value(QLatin1String(nomes[i]));
        auto* rotulo = f->findChild<QLabel*>(QStringLiteral("lbl") + TfrmAuxFormVar::nomeCampo(id));
        ASSERT_NE(rotulo, nullptr);
        EXPECT_EQ(rotulo->text(), QString::fromUtf8(rotulos[i]));
        // Line i holds its label in column 0 and its control in column 1.
        EXPECT_EQ(grade->itemAtPosition(i, 0)->widget(), rotulo);
        QWidget* c = f->findChild<QWidget*>(TfrmAuxFormVar::nomeCampo(id));
        if (QLatin1String(nomes[i]) == QLatin1String("FILTRO")) {
            EXPECT_EQ(c, nullptr);   // an SQL variable without a lookup: the label alone
            EXPECT_EQ(grade->itemAtPosition(i, 1), nullptr);
            continue;
        }
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(grade->itemAtPosition(i, 1)->widget(), c);
    }

    EXPECT_EQ(controle<TDBEditVesk>(*f, "NOME_EMPRESA")->text(), QStringLiteral("ACME"));
    EXPECT_EQ(controle<TDBEditVesk>(*f, "NOME_EMPRESA")->toolTip(), QStringLiteral("Nome da empresa"));
    EXPECT_EQ(controle<TDBEditVesk>(*f, "NOME_EMPRESA")->VariavelId(), ids.value(QStringLiteral("NOME_EMPRESA")));
    EXPECT_EQ(controle<TDBMaskEditVesk>(*f, "LIMITE")->text(), QStringLiteral("1.234,56"));
    EXPECT_EQ(controle<TDBSpinEditVesk>(*f, "QTD")->value(), 5);
    EXPECT_EQ(controle<TDBDateVesk>(*f, "DATA_CORTE")->text(), QStringLiteral("31/12/2017"));

    // One value from the source's query, kept from its return column.
    TLookupComboVesk* cidade = controle<TLookupComboVesk>(*f, "CIDADE");
    ASSERT_NE(cidade, nullptr);
    QAbstractItemModelTester t1(cidade->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(cidade->model()->rowCount(), 3);
    // The lookup's model keeps the query's columns, so column 1 is NOME.
    EXPECT_EQ(cidade->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("NOME"));
    // The value "2" is matched in the return column ID, which selects row 1 of the ordered ids 1,
    // 2, 12.
    EXPECT_EQ(cidade->valor(), QStringLiteral("2"));
    EXPECT_EQ(cidade->currentIndex(), 1);
    EXPECT_EQ(cidade->width(), 290);

    // Several values: the items the variable's value names as whole words start checked.
    CheckComboBox* varias = controle<CheckComboBox>(*f, "CIDADES");
    ASSERT_NE(varias, nullptr);
    QAbstractItemModelTester t2(varias->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(varias->count(), 3);
    // The query is "SELECT NOME, ID": the text is the return value ID, then " - ", then the first
    // column NOME.
    EXPECT_EQ(varias->itemText(0), QStringLiteral("1 - São Paulo"));
    EXPECT_EQ(varias->itemText(2), QStringLiteral("12 - Recife"));
    EXPECT_TRUE(varias->isChecked(0));
    EXPECT_FALSE(varias->isChecked(1));
    // Item 2 stays unchecked because the match is on whole values: "12" holds "2" only as a
    // substring.
    EXPECT_TRUE(varias->isChecked(2));
    // The text lists the checked return values, joined by commas.
    EXPECT_EQ(varias->currentText(), QStringLiteral("1,12"));

    // The target's query, its variable replaced as a literal of the target.
    TLookupComboVesk* situacao = controle<TLookupComboVesk>(*f, "SITUACAO");
    ASSERT_NE(situacao, nullptr);
    EXPECT_EQ(situacao->model()->rowCount(), 2);
    EXPECT_EQ(situacao->valor(), QStringLiteral("A"));

    // Table lists of both sides; the SQL of a table list is not run.
    QStringList origem, destino;
    TComboBoxVesk* tabOrigem = controle<TComboBoxVesk>(*f, "TAB_ORIGEM");
    TComboBoxVesk* tabDestino = controle<TComboBoxVesk>(*f, "TAB_DESTINO");
    ASSERT_TRUE(tabOrigem && tabDestino);
    for (int i = 0; i < tabOrigem->count(); ++i)
        origem << tabOrigem->itemText(i);
    for (int i = 0; i < tabDestino->count(); ++i)
        destino << tabDestino->itemText(i).toUpper();
    EXPECT_TRUE(origem.contains(QStringLiteral("CIDADES"))) << origem.join(QLatin1Char(',')).toStdString();
    // Upper-cased because of PostgreSQL's name folding: the target offers STATUS once and none of
    // the source's tables.
    EXPECT_TRUE(destino.filter(QStringLiteral("STATUS")).size() == 1) << destino.join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(destino.filter(QStringLiteral("CIDADES")).size() > 0);
    EXPECT_EQ(tabOrigem->currentText(), QStringLiteral("CIDADES"));
    // The stored "x" stays as the current text even though it is in no list: the table list
    // ignores the row's SQL, which names a table that does not exist.
    EXPECT_EQ(tabDestino->currentText(), QStringLiteral("x"));

    // The bottom panel is 37 high, the same 37 passed to AlturaFormVariaveis below.
    EXPECT_EQ(f->findChild<QWidget*>(QStringLiteral("pnBottonFormVar"))->height(), 37);
    EXPECT_EQ(f->findChild<QLabel*>(QStringLiteral("lblObrigatorio"))->text(),
              QStringLiteral("(*) Campo Obrigatório o Preenchimento"));
}

TEST_F(FormVariaveis, CheckingAnotherItemStoresTheCheckedValuesInTheItemsOrder)
{
    EXIGIR_BASES();
    desenhoCompleto();
    auto f = montar();
    CheckComboBox* varias = controle<CheckComboBox>(*f, "CIDADES");
    ASSERT_NE(varias, nullptr);
    varias->showPopup();
    QAbstractItemView* lista = varias->view();
    WAIT_UNTIL(lista->isVisible());
    // Clicks the center of item 1 ("2 - Rio") inside the open list.
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualRect(varias->model()->index(1, 0)).center());
    EXPECT_TRUE(lista->isVisible());   // the list stays open while items are checked
    EXPECT_TRUE(varias->isChecked(1));
    varias->hidePopup();
    // After the popup closes, the values follow the items' order, 1,2,12, and not the order of the
    // clicks.
    EXPECT_EQ(varias->currentText(), QStringLiteral("1,2,12"));
    // valorCampo gives the value that Ok would write for the variable.
    EXPECT_EQ(f->valorCampo(ids.value(QStringLiteral("CIDADES"))), QStringLiteral("1,2,12"));
    // Unchecking all three leaves an empty text, whatever order they are unchecked in.
    varias->setChecked(0, false);
    varias->setChecked(2, false);
    varias->setChecked(1, false);
    EXPECT_TRUE(varias->currentText().isEmpty());
}

TEST_F(FormVariaveis, OkWritesEveryValueAsTypedAndCloses)
{
    EXIGIR_BASES();
    desenhoCompleto();
    auto f = montar();
    // A text with quotes, a semicolon and a comment marker must be stored exactly as typed; the
    // expectation below checks it.
    controle<TDBEditVesk>(*f, "NOME_EMPRESA")->setText(QStringLiteral("O'Brien'); DELETE FROM VESK_VARIAVEIS; --"));
    controle<TDBMaskEditVesk>(*f, "LIMITE")->setText(QStringLiteral("2,5"));
    controle<TDBSpinEditVesk>(*f, "QTD")->setValue(7);
    controle<TDBDateVesk>(*f, "DATA_CORTE")->setText(QStringLiteral("01/02/2020"));
    // Index 2 is the third city, so the value becomes 12.
    controle<TLookupComboVesk>(*f, "CIDADE")->setCurrentIndex(2);
    // Unchecking 1 leaves only 12 checked.
    controle<CheckComboBox>(*f, "CIDADES")->setChecked(0, false);
    controle<TLookupComboVesk>(*f, "SITUACAO")->setValor(QStringLiteral("I"));
    // A table name typed into the table combo is taken as it stands.
    controle<TComboBoxVesk>(*f, "TAB_DESTINO")->setEditText(QStringLiteral("STATUS"));
    clicar(*f, "btnGravar");
    EXPECT_EQ(ui().informacoes, QStringList{QStringLiteral("Salvo com Sucesso.")});
    EXPECT_TRUE(ui().avisos.isEmpty()) << ui().avisos.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(f->result(), QDialog::Accepted);
    // Sorted by name, as the QMap gives it. FILTRO keeps "X = 1" although it has no control, and
    // TAB_ORIGEM keeps CIDADES.
    EXPECT_EQ(todosNaBase(),
              (QStringList{QStringLiteral("CIDADE=12"), QStringLiteral("CIDADES=12"), QStringLiteral("DATA_CORTE=01/02/2020"),
                           QStringLiteral("FILTRO=X = 1"), QStringLiteral("LIMITE=2,5"),
                           QStringLiteral("NOME_EMPRESA=O'Brien'); DELETE FROM VESK_VARIAVEIS; --"),
                           QStringLiteral("QTD=7"), QStringLiteral("SITUACAO=I"), QStringLiteral("TAB_DESTINO=STATUS"),
                           QStringLiteral("TAB_ORIGEM=CIDADES")}));
}

TEST_F(FormVariaveis, ARequiredValueLeftEmptyIsNamedAndNothingIsWritten)
{
    EXIGIR_BASES();
    desenhoCompleto();
    auto f = montar();
    const QStringList antes = todosNaBase();
    controle<TDBSpinEditVesk>(*f, "QTD")->setValue(9);
    // Spaces only count as empty for the required NOME_EMPRESA.
    controle<TDBEditVesk>(*f, "NOME_EMPRESA")->setText(QStringLiteral("   "));
    clicar(*f, "btnGravar");
    // One warning names the label; the form stays open, and QTD's 9 is not written either.
    EXPECT_EQ(ui().avisos, QStringList{QStringLiteral("Campo [Empresa] Obrigatório o Preenchimento.")});
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(todosNaBase(), antes);

    // Fechar lists it and asks; No stays, Yes leaves without writing.
    ui().avisos.clear();
    // The answers are used in order: the first question gets No, the second Yes.
    ui().respostas = {false, true};
    clicar(*f, "btnFechar");
    // Fechar first lists each empty required label followed by "\r", then asks whether to cancel.
    EXPECT_EQ(ui().avisos, QStringList{QStringLiteral("O(s) Seguinte(s) Campo(s) são Obrigatório(s): \rEmpresa\r")});
    EXPECT_EQ(ui().perguntas, QStringList{QStringLiteral("Deseja Realmente Cancelar?")});
    EXPECT_TRUE(f->isVisible());
    // The second Fechar gets Yes and closes the form without writing.
    clicar(*f, "btnFechar");
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(todosNaBase(), antes);
    EXPECT_TRUE(ui().informacoes.isEmpty());
}

TEST_F(FormVariaveis, EscAndFecharLeaveWithoutWriting)
{
    EXIGIR_BASES();
    desenhoCompleto();
    const QStringList antes = todosNaBase();
    {
        auto f = montar();
        controle<TDBEditVesk>(*f, "NOME_EMPRESA")->setText(QStringLiteral("Outra"));
        // Escape inside a field closes the form; the block then destroys it before the next one is
        // built.
        QTest::keyClick(controle<TDBEditVesk>(*f, "NOME_EMPRESA"), Qt::Key_Escape);
        EXPECT_FALSE(f->isVisible());
    }
    auto f = montar();
    controle<TDBSpinEditVesk>(*f, "QTD")->setValue(11);
    clicar(*f, "btnFechar");   // nothing required is empty: no question
    EXPECT_FALSE(f->isVisible());
    // No message of any kind: no warning and no question, since nothing required is empty.
    EXPECT_TRUE(ui().mensagens().isEmpty());
    EXPECT_EQ(todosNaBase(), antes);
}

TEST_F(FormVariaveis, AValueTheReplacementCouldNotReadIsRefused)
{
    EXIGIR_BASES();
    desenhoCompleto();
    const QStringList antes = todosNaBase();
    auto f = montar();
    struct Caso {
        std::function<void()> preencher;
        const char* aviso;
    } casos[] = {
        {[&] { controle<TDBMaskEditVesk>(*f, "LIMITE")->setText(QStringLiteral("dez")); },
         "Campo [Limite]: Valor Inválido para a Variável do Tipo N-Número. Informe um número, por exemplo 1.234,56."},
        {[&] { controle<TDBDateVesk>(*f, "DATA_CORTE")->clear(); },
         "Campo [Data de Corte]: Valor Inválido para a Variável do Tipo D-Date. Informe uma data no formato dd/mm/yyyy."},
        {[&] { controle<TLookupComboVesk>(*f, "CIDADE")->setEditText(QStringLiteral("dois")); },
         "Campo [Cidade]: Valor Inválido para a Variável do Tipo I-Integer. Informe um número inteiro."},
        {[&] { controle<TDBEditVesk>(*f, "NOME_EMPRESA")->setText(QStringLiteral("x @NOME_EMPRESA")); },
         "Campo [Empresa]: Atenção o Valor da Variável @NOME_EMPRESA não pode conter a própria variável (@NOME_EMPRESA)."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.aviso);
        // The value is set first and the warnings cleared after, so only Gravar's warning is
        // compared.
        c.preencher();
        ui().avisos.clear();
        clicar(*f, "btnGravar");
        EXPECT_EQ(ui().avisos, QStringList{QString::fromUtf8(c.aviso)});
        EXPECT_TRUE(f->isVisible());
        // Each case gets a fresh form, so an earlier bad value cannot mask the next one. The
        // lambdas capture f by reference and so see the new form.
        f->close();
        f = montar();
    }
    // No case wrote anything.
    EXPECT_EQ(todosNaBase(), antes);
}

TEST_F(FormVariaveis, WithoutActiveRowsTheFormWarnsAndStaysEmpty)
{
    EXIGIR_BASES();
    Desenho inativa{"INATIVA", "C", "z", "Inativa"};
    inativa.ativo = "N";
    // Only an inactive row exists, so the form has no line to show.
    desenhar(inativa, 1);
    // Even with nothing to show, AbrirFormVariaveis returns the window, shows it and warns.
    TfrmAuxFormVar* f = AbrirFormVariaveis(p.dm(), p.projeto, p.destino.tipoBase(), p.origem.tipoBase(), nullptr);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(ui().avisos, QStringList{QStringLiteral("Não à configurações cadastradas para ser exibido no Form.")});
    EXPECT_EQ(ui().aguardesAbertos, 0);
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->linhas().isEmpty());
    // No line of a variable; one line saying where the form's lines come from.
    const QList<QLabel*> rotulos = f->gridPanelVar()->findChildren<QLabel*>();
    ASSERT_EQ(rotulos.size(), 1);
    EXPECT_EQ(rotulos.first()->objectName(), QStringLiteral("lblFormVazio"));
    EXPECT_TRUE(rotulos.first()->text().contains(QStringLiteral("\"Configurar Váriaveis para Form\"")));
    QPointer<TfrmAuxFormVar> aberto(f);
    clicar(*f, "btnFechar");
    // The QPointer becomes null only once the form is deleted, so the wait ends after the
    // deletion.
    WAIT_UNTIL(aberto.isNull());   // closed at once and deleted
}

TEST_F(FormVariaveis, TheFormOpensWithTheFocusInItsFirstFieldAndTabFollowsTheLines)
{
    EXIGIR_BASES();
    // The first line (an SQL variable) shows its label alone: the first field is the next line's.
    desenhar(Desenho{"FILTRO", "S", "X = 1", "Filtro"}, 1);
    ids.insert(QStringLiteral("NOME_EMPRESA"), desenhar(Desenho{"NOME_EMPRESA", "C", "ACME", "Empresa"}, 2));
    ids.insert(QStringLiteral("QTD"), desenhar(Desenho{"QTD", "I", "5", "Quantidade"}, 3));
    // Opened over an active window, as the wizard opens it.
    QWidget janela;
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    QPointer<TfrmAuxFormVar> f = AbrirFormVariaveis(p.dm(), p.projeto, p.destino.tipoBase(), p.origem.tipoBase(), &janela);
    ASSERT_FALSE(f.isNull());
    WAIT_UNTIL(QApplication::activeWindow() == f.data());
    QWidget* primeiro = f->findChild<QWidget*>(TfrmAuxFormVar::nomeCampo(ids.value(QStringLiteral("NOME_EMPRESA"))));
    ASSERT_NE(primeiro, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), primeiro);
    // Its value comes selected: what is typed replaces it.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Nova Empresa"));
    EXPECT_EQ(f->valorCampo(ids.value(QStringLiteral("NOME_EMPRESA"))), QStringLiteral("Nova Empresa"));
    // Tab follows the lines in order, from the name to QTD, and then reaches Gravar.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f->findChild<QWidget*>(TfrmAuxFormVar::nomeCampo(ids.value(QStringLiteral("QTD")))));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f->findChild<QPushButton*>(QStringLiteral("btnGravar")));
    f->close();
}

TEST_F(FormVariaveis, TheHeightFollowsTheNumberOfRows)
{
    EXIGIR_BASES();
    // The height of a form that was never built, with empty table lists; a form with one line
    // keeps it.
    const int projetada = TfrmAuxFormVar(p.dm(), p.projeto, QString(), QString()).height();
    // Pairs of line count and expected height; the rows accumulate from one case to the next.
    const std::pair<int, int> casos[] = {{1, projetada}, {2, 137}, {3, 148}, {4, 177}, {5, 190}, {7, 245}};
    int linhas = 0;
    for (const auto& [n, altura] : casos) {
        SCOPED_TRACE(n);
        while (linhas < n) {
            // Adds rows V0, V1, … up to n, each with its index as order.
            const QByteArray nome = "V" + QByteArray::number(linhas);
            desenhar(Desenho{nome.constData(), "C", "x", nome.constData()}, linhas);
            ++linhas;
        }
        // A new form for each case reads every row added so far.
        auto f = montar();
        EXPECT_EQ(f->height(), altura);
    }
    // Called directly: with 0 lines it gives back the 150 it was passed, and with 12 lines it
    // gives 420.
    EXPECT_EQ(AlturaFormVariaveis(0, 150, 37), 150);
    EXPECT_EQ(AlturaFormVariaveis(12, 150, 37), 420);
}

TEST_F(FormVariaveis, ABuildErrorReachesTheCallerAndNoWindowOpens)
{
    EXIGIR_BASES();
    struct Caso {
        const char* nome;
        Desenho linha;
        std::function<void()> antes;
        const char* trecho;   // part of the error's text
    } casos[] = {
        {"lookup on a missing table", {"A", "C", "1", "A", 1, "SELECT ID FROM NAO_EXISTE", "ID"}, {}, "NAO_EXISTE"},
        {"return column not in the result", {"B", "C", "1", "B", 1, "SELECT ID FROM CIDADES", "CODIGO"}, {},
         "O Campo Retorno (CODIGO) da variável [B] não está no resultado do SQL de pesquisa."},
        {"a date that is no date",
         {"C", "C", "1", "C", 1, "SELECT ID FROM CIDADES WHERE ID <> @C", "ID"},
         [this] { variavel(QStringLiteral("RUIM"), QStringLiteral("D"), QStringLiteral("31/02/2017"), 0); },
         "não é uma data válida"},
        {"the source not connected", {"D", "C", "1", "D", 1, "SELECT ID FROM CIDADES", "ID"},
         [this] { ConexaoDoModulo(p.dm(), *GetClasseConexao(p.origem.tipoBase()), true).close(); },
         "A base de Origem não está conectada"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // All variables are deleted before each case, so the previous case's variable is gone.
        ExecutarNaBase(kb(), QStringLiteral("DELETE FROM VESK_VARIAVEIS"));
        desenhar(c.linha, 1);
        if (c.antes)
            c.antes();
        QString erro;
        try {
            // The error comes out of AbrirFormVariaveis as an exception; TextoErro gives its text.
            AbrirFormVariaveis(p.dm(), p.projeto, p.destino.tipoBase(), p.origem.tipoBase(), nullptr);
        } catch (const std::exception& e) {
            erro = TextoErro(e);
        }
        EXPECT_TRUE(erro.contains(QString::fromUtf8(c.trecho))) << erro.toStdString();
        EXPECT_EQ(ui().aguardesAbertos, 0);
        // Runs the pending deferred deletions, so a form scheduled for deletion is gone before the
        // top-level windows are checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_EQ(qobject_cast<TfrmAuxFormVar*>(w), nullptr);
    }
}

TEST_F(FormVariaveis, ControlsArePlacedOnlyInsideTheGrid)
{
    EXIGIR_BASES();
    desenhar(Desenho{"A", "C", "1", "A"}, 1);
    auto f = montar();
    auto* grade = qobject_cast<QGridLayout*>(f->gridPanelVar()->layout());
    auto* novo = new QLabel(QStringLiteral("novo"), f->gridPanelVar());
    // The grid has one line and two columns: column 2 or -1, or row 2 or -1, is refused with an
    // ErroOstravelt that names the cell and 'gridPanelVar'.
    for (const auto& [coluna, linha] : {std::pair{2, 0}, {-1, 0}, {0, 2}, {1, -1}}) {
        QString erro;
        try {
            f->PosicionarControleGrid(novo, coluna, linha, 1, 1, false);
        } catch (const ErroOstravelt& e) {
            erro = e.texto();
        }
        EXPECT_EQ(erro, QStringLiteral("Valor [%1,%2] Fora da Faixa 'gridPanelVar'.").arg(coluna).arg(linha));
    }
    QWidget* antigo = grade->itemAtPosition(0, 1)->widget();
    // With true, the new widget takes the cell and the old control leaves the layout.
    f->PosicionarControleGrid(novo, 1, 0, 1, 1, true);
    EXPECT_EQ(grade->itemAtPosition(0, 1)->widget(), novo);
    EXPECT_EQ(grade->indexOf(antigo), -1);
    // The row below the lines is in range too.
    f->PosicionarControleGrid(novo, 0, 1, 1, 1, false);
    EXPECT_EQ(grade->itemAtPosition(1, 0)->widget(), novo);
}

TEST(FormVariaveisExecucao, ARunAfterOkTakesTheValueTypedForADefault)
{
    ProjetoEtapa6 p(3, 0);
    // NOME is no longer read from the source: its default names a variable of the form (of
    // type R: its value goes in as the field's value; a C value would be an SQL literal).
    p.kb.executar(QStringLiteral("UPDATE VESK_CONVERSAO_CAMPOS SET VESK_CONVERSAO_CAMPO_ORIGEM = NULL, "
                                 "VESK_CONVERSAO_CAMPO_DEFAULT = '@NOME_PADRAO' WHERE VESK_CONVERSAO_TABELAS_ID = ? "
                                 "AND VESK_CONVERSAO_CAMPO_DESTINO = 'NOME'"),
                  {p.tabelaClientes});
    // Type R, with the stored value "antigo" that the form must show first.
    const int id = p.kb.inserir(QStringLiteral("VESK_VARIAVEIS"), {{QStringLiteral("VESK_VARIAVEIS_TIPO"), 2},
                                                                  {QStringLiteral("VESK_VARIAVEIS_VAR"), QStringLiteral("NOME_PADRAO")},
                                                                  {QStringLiteral("VESK_VARIAVEIS_TYPE"), QStringLiteral("R")},
                                                                  {QStringLiteral("VESK_VARIAVEIS_VALOR"), QStringLiteral("antigo")},
                                                                  {QStringLiteral("VESK_CONVERSAO_ID"), p.projeto}});
    // A design row with only label, order and required set; every other column is left at its
    // default.
    p.kb.inserir(QStringLiteral("VESK_VARIAVEIS_FORM"), {{QStringLiteral("VESK_VARIAVEIS_ID"), id},
                                                        {QStringLiteral("VESK_VARIAVEIS_FORM_LABEL"), QStringLiteral("Nome")},
                                                        {QStringLiteral("VESK_VARIAVEIS_FORM_ORDEM"), 1},
                                                        {QStringLiteral("VESK_VARIAVEIS_FORM_REQUIRED"), QStringLiteral("S")}});
    // Both sides are SQLite in this project.
    TfrmAuxFormVar* f = AbrirFormVariaveis(p.dm(), p.projeto, QStringLiteral("SQLite"), QStringLiteral("SQLite"), nullptr);
    auto* nome = f->findChild<TDBEditVesk*>(TfrmAuxFormVar::nomeCampo(id));
    ASSERT_NE(nome, nullptr);
    EXPECT_EQ(nome->text(), QStringLiteral("antigo"));
    // An apostrophe and an accent, which must reach the destination rows unchanged.
    nome->setText(QStringLiteral("Cliente D'Ávila"));
    QTest::mouseClick(f->findChild<QPushButton*>(QStringLiteral("btnGravar")), Qt::LeftButton);
    // The value is saved before the run starts, and the run reads it from there.
    ASSERT_EQ(p.t.ui.informacoes, QStringList{QStringLiteral("Salvo com Sucesso.")});

    TfrmFrameExecConversao frame(p.dm());
    frame.show();
    frame.entrarEtapa();
    // The run is started from the step's frame, and the priority dialog that opens must be
    // confirmed.
    frame.ExecutarConversao(QStringLiteral("btnExecutar"));
    TfrmPrioridade* d = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (d = frame.findChild<TfrmPrioridade*>()) != nullptr && d->isVisible(); }, 5s));
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnExecutar")), Qt::LeftButton);
    // Waits until no run is active, up to 120 seconds.
    ASSERT_TRUE(waitUntil([&] { return frame.execucoesAtivas() == 0; }, 120s));
    // Each of the three clients gets the typed value as NOME, in place of "antigo".
    EXPECT_EQ(clientesSqlite(p.destino),
              (QStringList{QStringLiteral("1|Cliente D'Ávila"), QStringLiteral("2|Cliente D'Ávila"),
                           QStringLiteral("3|Cliente D'Ávila")}));
}
