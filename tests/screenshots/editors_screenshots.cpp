/*
 * Builds two SQLite files, connects them as the data module's source and target, and captures the
 * SQL editor with its result panel, its completion list, the table data browser and the
 * target-table diagram. The source file gets three tables and 240 client rows, and the target file
 * gets only the three empty tables. The connection and context setup in salvarJanelasEditores runs
 * before the three capture functions, which share that data module. The module's Z connections of
 * both sides are closed at the end.
 */
#include "tests/screenshots/editors_screenshots.h"

#include "common/kb/kb_dataset.h"
#include "common/kb/kb_dataset_definitions.h"
#include "desktop/base/grid_view.h"
#include "editors/code/completion_source.h"
#include "editors/code/query_result_panel.h"
#include "editors/code/sql_editor.h"
#include "editors/dictionary/diagram_items.h"
#include "editors/dictionary/diagram_view.h"
#include "editors/dictionary/tfrm_diagrama.h"
#include "editors/project/tfrm_aux_consulta_dados.h"
#include "tests/screenshots/screenshot_capture.h"
#include "tests/support/desktop_fixture.h"
#include "tests/support/kb_project.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <QVBoxLayout>

namespace {

const QStringList kCidades{QStringLiteral("São Paulo"), QStringLiteral("Curitiba"), QStringLiteral("Recife"),
                           QStringLiteral("Belo Horizonte"), QStringLiteral("Porto Alegre"), QStringLiteral("Goiânia")};
const QStringList kUfs{QStringLiteral("SP"), QStringLiteral("PR"), QStringLiteral("PE"),
                       QStringLiteral("MG"), QStringLiteral("RS"), QStringLiteral("GO")};
const QStringList kNomes{QStringLiteral("Ana Beatriz Souza"), QStringLiteral("Carlos Eduardo Lima"),
                         QStringLiteral("Fernanda Oliveira"), QStringLiteral("João Pedro Martins"),
                         QStringLiteral("Mariana Costa"), QStringLiteral("Ricardo Almeida"),
                         QStringLiteral("Patrícia Gomes"), QStringLiteral("Luiz Fernando Rocha")};

// The first three statements create the tables, and the rest insert the clients, so the target
// file is built from the first three alone.
QStringList tabelasDeExemplo()
{
    QStringList c{QStringLiteral("CREATE TABLE CLIENTES (ID INTEGER PRIMARY KEY, NOME VARCHAR(60), CIDADE VARCHAR(40), "
                                 "UF CHAR(2), DATA_CADASTRO DATE, LIMITE_CREDITO NUMERIC(12,2))"),
                  QStringLiteral("CREATE TABLE PEDIDOS (ID INTEGER PRIMARY KEY, CLIENTE_ID INTEGER, EMISSAO DATE, "
                                 "VALOR_TOTAL NUMERIC(12,2), SITUACAO CHAR(1))"),
                  QStringLiteral("CREATE TABLE PRODUTOS (ID INTEGER PRIMARY KEY, DESCRICAO VARCHAR(80), UNIDADE CHAR(2))")};
    // Name, city and date cycle by index. For i = 9, the name is kNomes[1] + " 9", city Curitiba
    // with UF PR, date 2023-10-10 and limit 500 + 1233 = 1733. Names past the eighth get the
    // number so no two repeat.
    for (int i = 1; i <= 240; ++i)
        c << QStringLiteral("INSERT INTO CLIENTES VALUES (%1, '%2', '%3', '%4', '2023-%5-%6', %7)")
                 .arg(i)
                 .arg(kNomes[i % kNomes.size()] + (i > kNomes.size() ? QStringLiteral(" ") + QString::number(i) : QString()))
                 .arg(kCidades[i % kCidades.size()], kUfs[i % kUfs.size()])
                 .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                 .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                 .arg(500 + (i * 137) % 9000);
    return c;
}

// The editor with its completion list drawn over it where it shows.
QPixmap comListaAberta(SqlEditor& editor)
{
    // With no visible list among the editor's children, the plain editor image is returned;
    // otherwise the last visible one is drawn.
    const QPixmap fundo = editor.grab();
    QListWidget* lista = nullptr;
    for (QListWidget* l : editor.findChildren<QListWidget*>())
        if (l->isVisible())
            lista = l;
    if (!lista)
        return fundo;
    const QPixmap desenho = lista->grab();
    // The list's offset is taken in global coordinates, so it is right even when the list is a
    // top-level popup outside the editor's geometry.
    const QPoint origem = lista->mapToGlobal(QPoint()) - editor.mapToGlobal(QPoint());
    // The canvas covers the editor and the list together, so a list that reaches past the editor's
    // edge is not cut; uncovered parts stay white.
    QPixmap imagem(fundo.rect().united(QRect(origem, desenho.size())).size());
    imagem.fill(Qt::white);
    QPainter p(&imagem);
    p.drawPixmap(0, 0, fundo);
    p.drawPixmap(origem, desenho);
    p.end();
    return imagem;
}

void salvarEditorEPainel(TDMOstravelt& dm)
{
    // The completion source of the Origem side is loaded before the editor is made.
    FonteCompletarSQL::doLado(dm, QStringLiteral("Origem")).carregarDoLado(QString(), true);
    QWidget janela;
    janela.setWindowTitle(QStringLiteral("Editor SQL"));
    auto* layout = new QVBoxLayout(&janela);
    auto* divisor = new QSplitter(Qt::Vertical, &janela);
    layout->addWidget(divisor);
    auto* editor = new SqlEditor(dm, QStringLiteral("Origem"), divisor);
    auto* painel = new PainelResultadoConsulta(divisor);
    painel->ligar(dm, QStringLiteral("Origem"));
    // The panel reads the editor's text at the moment Execute is clicked, so each later setText
    // changes what the next click runs.
    painel->textoConsulta = [editor] { return editor->text(); };
    divisor->setSizes({170, 330});
    janela.resize(820, 520);
    editor->setText(QStringLiteral("SELECT C.ID, C.NOME, C.CIDADE, C.UF, C.LIMITE_CREDITO\n"
                                   "FROM CLIENTES C\n"
                                   "WHERE C.UF = 'SP' -- somente São Paulo\n"
                                   "  AND C.LIMITE_CREDITO > 1000\n"
                                   "ORDER BY C.NOME"));
    assentarJanela(janela);
    painel->rxFirst()->setText(QStringLiteral("50"));
    QTest::mouseClick(painel->btnExecutar(), Qt::LeftButton);
    QTest::qWait(50);
    salvarCaptura(janela.grab(), QStringLiteral("editors_query_panel_rows"));

    // The completion list after an alias and a point.
    editor->setFocus();
    // Column 21 is the length of "SELECT C.ID, C.NOME, ", which puts the cursor just before
    // C.CIDADE on the first line.
    editor->setCursorPosition(0, static_cast<int>(QStringLiteral("SELECT C.ID, C.NOME, ").size()));
    QTest::keyClicks(editor, QStringLiteral("C."));
    QTest::qWait(50);
    salvarCaptura(comListaAberta(*editor), QStringLiteral("editors_sql_editor_completion"));
    // Escape closes the list before the text is replaced for the error capture.
    QTest::keyClick(editor, Qt::Key_Escape);

    // The sample files have PEDIDOS but no PEDIDO, so this query fails and the panel shows its
    // error.
    editor->setText(QStringLiteral("SELECT P.ID, P.EMISSAO, P.VALOR_TOTAL\nFROM PEDIDO P\nWHERE P.SITUACAO = 'A'"));
    QTest::mouseClick(painel->btnExecutar(), Qt::LeftButton);
    QTest::qWait(50);
    salvarCaptura(janela.grab(), QStringLiteral("editors_query_panel_error"));
}

void salvarNavegador(TDMOstravelt& dm)
{
    auto* janela = new TfrmAuxConsultaDados(dm, QStringLiteral("CLIENTES(240)"), QStringLiteral("Origem"));
    assentarJanela(*janela);
    // The button's object name is looked up as the form spells it.
    QTest::mouseClick(janela->findChild<QPushButton*>(QStringLiteral("brnGetRecord")), Qt::LeftButton);
    QTest::qWait(50);
    salvarCaptura(janela->grab(), QStringLiteral("editors_data_browser"));
    delete janela;
}

void salvarDiagrama(TDMOstravelt& dm)
{
    // The diagram's tables come from a knowledge base of its own, not from the SQLite files.
    BaseConhecimentoDeTeste kb;
    const int projeto = kb.criarProjeto(QStringLiteral("Migração ERP"));
    const QStringList tabelas{QStringLiteral("UNIDADES_MEDIDA"), QStringLiteral("CLIENTES"), QStringLiteral("FORNECEDORES"),
                              QStringLiteral("PRODUTOS"),        QStringLiteral("TABELA_PRECOS"), QStringLiteral("PEDIDOS"),
                              QStringLiteral("ITENS_PEDIDO"),    QStringLiteral("NOTAS_FISCAIS"), QStringLiteral("TITULOS_RECEBER")};
    for (int i = 0; i < tabelas.size(); ++i)
        kb.incluirTabela(projeto, {tabelas[i], tabelas[i], i < 4 ? QStringLiteral("S") : QStringLiteral("N"), i + 1});
    // The dataset is limited to this project's tables by the VESK_CONVERSAO_ID parameter and
    // opened on the test base's connection.
    KbDataset links(*DatasetBaseConhecimento(QStringLiteral("cdsConvTabelas")));
    links.setParametro(QStringLiteral("VESK_CONVERSAO_ID"), projeto);
    links.abrir(kb.conexao());
    auto* janela = new TfrmDiagrama(dm, links);
    assentarJanela(*janela);
    // Selecting the second table node makes the selection show in the capture.
    janela->nosTabelas()[1]->setSelected(true);
    QTest::qWait(50);
    salvarCaptura(janela->grab(), QStringLiteral("editors_diagram"));
    delete janela;
}

}  // namespace

void salvarJanelasEditores()
{
    DesktopFixture t;
    const QString origem = createSqliteFile(t.home.path(), QStringLiteral("erp_legado.sqlite"));
    execOnSqlite(origem, tabelasDeExemplo());
    const QString destino = createSqliteFile(t.home.path(), QStringLiteral("erp_novo.sqlite"));
    execOnSqlite(destino, tabelasDeExemplo().mid(0, 3));
    // Each file is connected to its own side's connections. A failure is only reported, and the
    // captures still run.
    for (const auto& [arquivo, lado] : {std::pair{origem, true}, std::pair{destino, false}}) {
        if (!t.dm.ConectarBase(QStringLiteral("SQLite"), {}, arquivo, {}, {}, {}, {},
                               lado ? &t.dm.SQLConectionBaseOrigem() : &t.dm.SQLConectionBaseDestino(), false, false, {},
                               lado ? &t.dm.ZConnectionOrigem() : &t.dm.ZConnectionDestino(),
                               lado ? &t.dm.ADOConectionOrigem() : &t.dm.ADOConectionDestino()))
            std::fprintf(stderr, "the editors' databases did not connect: %s\n", qPrintable(t.ui.erros.join('\n')));
    }
    // Both sides are set to SQLite in the execution context to match the files just connected.
    t.dm.contexto().alterar([](ContextoExecucao& c) {
        c.TipoBaseOrigem = QStringLiteral("SQLite");
        c.TipoBaseDestino = QStringLiteral("SQLite");
    });
    salvarEditorEPainel(t.dm);
    salvarNavegador(t.dm);
    salvarDiagrama(t.dm);
    for (DbConnection* c : {&t.dm.ZConnectionOrigem(), &t.dm.ZConnectionDestino()})
        c->close();
}
