/*
 * Builds one shared scenario and saves pictures of the notes, validations, rich-text editor, data
 * dictionary and documentation windows from it. The scenario holds a knowledge base with a
 * three-table project, notes, run times, validations and documents, plus an SQLite target with a
 * CLIENTES table. Cenario's constructor seeds the data, connects the data module to both bases,
 * sets the execution context to the project and opens the table-links dataset; its destructor
 * closes the target connections. salvarJanelasDocumentacao runs the four groups in order on that
 * one scenario, so rows one group inserts stay for the later ones, and dicionario changes the
 * target table's columns.
 */
#include "tests/screenshots/docs_screenshots.h"

#include "common/kb/kb_dataset.h"
#include "desktop/base/rich_text_editor.h"
#include "desktop/base/rich_text_find_bar.h"
#include "desktop/base/rich_text_printing.h"
#include "desktop/base/tfrm_edit_rich_text.h"
#include "editors/dictionary/modelo_itens_dicionario.h"
#include "editors/dictionary/tfrm_dicionario_dados.h"
#include "editors/dictionary/tfrm_teste_integracao.h"
#include "editors/dictionary/vesk_export_html.h"
#include "editors/project/tfrm_anotacoes_tabelas.h"
#include "editors/project/tfrm_cad_doc_padrao.h"
#include "editors/project/tfrm_cad_validacoes.h"
#include "editors/project/tfrm_cons_doc_padrao.h"
#include "editors/project/tfrm_cons_documentacao.h"
#include "editors/project/tfrm_editor_documentos.h"
#include "tests/screenshots/screenshot_capture.h"
#include "tests/support/desktop_fixture.h"
#include "tests/support/kb_project.h"
#include "tests/support/real_databases.h"

#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <cstdio>

namespace {

// Rich-text notes written to the first table's annotation column, so the notes and editor windows
// have formatted text to show.
const QString kNotasClientes = QStringLiteral(
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Tahoma;}}{\\colortbl;\\red192\\green0\\blue0;}"
    "\\f0\\fs20{\\b Regras da tabela CLIENTES}\\par "
    "\\li360 - O CPF vem sem m\\'e1scara da origem; gravar apenas d\\'edgitos.\\par "
    "- Clientes inativos h\\'e1 mais de {\\cf1\\b 5 anos} n\\'e3o s\\'e3o migrados.\\par "
    "\\li0 {\\i Conferido com o setor financeiro em 12/03.}\\par}");

// What the windows are filled from: a knowledge base with one project of three links, its
// notes, run stamps, validations, documents and dictionary, and an SQLite target.
struct Cenario {
    // Members are built in declaration order, so the knowledge base and the fixture exist before
    // the constructor body links them.
    BaseConhecimentoDeTeste kb;
    DesktopFixture t;
    // Target base for the windows that read real tables.
    BaseDeTeste destino{BaseReal::SQLite};
    // Parent for the windows, sized 1366 by 768 and shown only while some pictures are taken.
    QWidget principal;
    int projeto = 0;
    // Link ids in insertion order: CLIENTES, PEDIDOS, ITENS_PEDIDO, so index 0 is CLIENTES.
    QList<int> tabelas;

    Cenario()
    {
        projeto = kb.criarProjeto(QStringLiteral("Migração Clientes ERP"));
        const char* nomes[] = {"CLIENTES", "PEDIDOS", "ITENS_PEDIDO"};
        // Each link uses the same source and target name, with order 1 to 3.
        for (int i = 0; i < 3; ++i) {
            TabelaDeTeste tabela;
            tabela.destino = QLatin1String(nomes[i]);
            tabela.origem = tabela.destino;
            tabela.ordem = i + 1;
            tabelas << kb.incluirTabela(projeto, tabela);
        }
        const auto em = [](const char* t) { return QDateTime::fromString(QLatin1String(t), QStringLiteral("yyyy-MM-dd HH:mm:ss")); };
        // Each pair is a start and an end stamp for one link, written to its INI_CNV and TER_CNV
        // columns. Each start comes one second after the previous end.
        const QList<QPair<QDateTime, QDateTime>> tempos{{em("2024-03-11 23:48:10"), em("2024-03-11 23:56:42")},
                                                        {em("2024-03-11 23:56:43"), em("2024-03-12 00:31:05")},
                                                        {em("2024-03-12 00:31:06"), em("2024-03-12 01:02:59")}};
        for (int i = 0; i < 3; ++i)
            kb.executar(QStringLiteral("UPDATE VESK_CONVERSAO_TABELAS SET VESK_CONVERSAO_TABELAS_INI_CNV = ?, "
                                       "VESK_CONVERSAO_TABELAS_TER_CNV = ? WHERE VESK_CONVERSAO_TABELAS_ID = ?"),
                        {tempos[i].first, tempos[i].second, tabelas[i]});
        kb.executar(QStringLiteral("UPDATE VESK_CONVERSAO_TABELAS SET VESK_CONVERSAO_TABELAS_ANOT = ? WHERE "
                                   "VESK_CONVERSAO_TABELAS_ID = ?"),
                    {kNotasClientes, tabelas[0]});
        // The second table gets a shorter note of its own; the third gets none.
        kb.executar(QStringLiteral("UPDATE VESK_CONVERSAO_TABELAS SET VESK_CONVERSAO_TABELAS_ANOT = ? WHERE "
                                   "VESK_CONVERSAO_TABELAS_ID = ?"),
                    {QStringLiteral("{\\rtf1\\ansi {\\b Regras da tabela PEDIDOS}\\par Valores em reais, duas casas; "
                                    "pedidos cancelados ficam com SITUACAO = 'C'.\\par}"),
                     tabelas[1]});

        // Both CLIENTES rows have a NULL CPF, so the "Clientes sem CPF" validation added later
        // finds rows.
        destino.executar({QStringLiteral("CREATE TABLE CLIENTES (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(80) NOT "
                                         "NULL, CPF VARCHAR(14), NASCIMENTO DATE, CIDADE VARCHAR(60), UF CHAR(2))"),
                          QStringLiteral("INSERT INTO CLIENTES VALUES (1, 'Ana Souza', NULL, '1980-02-01', 'Belém', 'PA')"),
                          QStringLiteral("INSERT INTO CLIENTES VALUES (2, 'João Lima', NULL, '1975-07-19', 'Santos', 'SP')")});
        // The knowledge base is connected first; then the target's own settings are reused to
        // connect the data module's target connection objects.
        conectarBaseConhecimento(t.dm, kb.arquivo());
        const ConnectionSettings& s = destino.conexao().settings();
        t.dm.ConectarBase(s.kind, s.server, s.database, s.user, s.password, s.charSet, s.dialect,
                          &t.dm.SQLConectionBaseDestino(), false, false, QString(), &t.dm.ZConnectionDestino(),
                          &t.dm.ADOConectionDestino());
        // The context names the project and base types, so windows that read the current project
        // see this one.
        t.dm.contexto().alterar([&](ContextoExecucao& c) {
            c.ConversaoAtualId = projeto;
            c.NomeConversaoAtual = QStringLiteral("Migração Clientes ERP");
            c.TipoBaseOrigem = QStringLiteral("SQLite");
            c.TipoBaseDestino = QStringLiteral("SQLite");
        });
        // The project parameter is set before abrir, so the dataset opens on this project's links.
        KbDataset& ligacoes = t.dm.datasets().cdsConvTabelas();
        ligacoes.setParametro(QStringLiteral("VESK_CONVERSAO_ID"), projeto);
        ligacoes.abrir(t.dm.SQLConectionBaseOstravelt());
        principal.resize(1366, 768);
    }
    ~Cenario()
    {
        // Both target connections are closed before the members are destroyed.
        t.dm.SQLConectionBaseDestino().close();
        t.dm.ZConnectionDestino().close();
    }
};

// The validations window: its list, a validation being edited with its query tried, and
// the report of all of them in the notes window.
void validacoes(Cenario& c, TfrmAnotacoesTabelas& notas)
{
    // Both table lists are passed as newline-separated names.
    TfrmCadValidacoes janela(c.t.dm, QStringLiteral("CLIENTES\nPEDIDOS\nITENS_PEDIDO"),
                             QStringLiteral("CLIENTES\nPEDIDOS\nITENS_PEDIDO"), c.projeto, &c.principal);
    janela.setWindowTitle(QStringLiteral("Validações Cadastras para Conversão.: Migração Clientes ERP"));
    salvarJanela(janela, QStringLiteral("docs_validations"));
    // btnAlterar puts a validation in edit mode, and ExecutarSQL runs its query, so the result
    // appears in the picture.
    janela.findChild<QAbstractButton*>(QStringLiteral("btnAlterar"))->click();
    janela.ExecutarSQL();
    salvarJanela(janela, QStringLiteral("docs_validations_edit"));
    janela.findChild<QAbstractButton*>(QStringLiteral("btnCancelar"))->click();
    // Runs every validation of the project. The report is pictured in the notes window passed in,
    // not in the validations window.
    janela.ExecutarValidacoesProjeto(false);
    salvarJanela(notas, QStringLiteral("docs_validations_report"));
    notas.reject();
}

void notas(Cenario& c)
{
    // instancia returns a shared notes window by reference. The same window is opened and rejected
    // three times here, then passed on to validacoes.
    TfrmAnotacoesTabelas& janela = TfrmAnotacoesTabelas::instancia(c.t.dm, &c.principal);
    janela.AbrirAnotacoesTabela(c.tabelas[0], QStringLiteral("CLIENTES"));
    salvarJanela(janela, QStringLiteral("docs_notes_table"));
    janela.reject();
    // idsTabelasConversao gathers the link ids through the data module for the all-notes and
    // elapsed-times views.
    janela.AbrirTodasAnotacoes(TfrmAnotacoesTabelas::idsTabelasConversao(c.t.dm));
    salvarJanela(janela, QStringLiteral("docs_notes_all"));
    janela.reject();
    janela.AbrirTemposDecorridos(TfrmAnotacoesTabelas::idsTabelasConversao(c.t.dm), c.projeto);
    salvarJanela(janela, QStringLiteral("docs_elapsed_times"));
    janela.reject();

    // The validations are inserted only after the notes pictures and before validacoes, which
    // lists them. Both use find type 2.
    c.kb.inserir(QStringLiteral("VESK_VALIDACOES"), {{QStringLiteral("VESK_CONVERSAO_ID"), c.projeto},
                                                     {QStringLiteral("VESK_VALIDACOES_DESC"), QStringLiteral("Clientes sem CPF")},
                                                     {QStringLiteral("VESK_VALIDACOES_SQL"),
                                                      QStringLiteral("SELECT ID, NOME, CIDADE FROM CLIENTES WHERE CPF IS NULL")},
                                                     {QStringLiteral("VESK_VALIDACOES_TYPE_FIND"), 2}});
    c.kb.inserir(QStringLiteral("VESK_VALIDACOES"), {{QStringLiteral("VESK_CONVERSAO_ID"), c.projeto},
                                                     {QStringLiteral("VESK_VALIDACOES_DESC"), QStringLiteral("Pedidos sem cliente")},
                                                     {QStringLiteral("VESK_VALIDACOES_SQL"),
                                                      QStringLiteral("SELECT P.ID FROM PEDIDOS P WHERE P.CLIENTE IS NULL")},
                                                     {QStringLiteral("VESK_VALIDACOES_TYPE_FIND"), 2}});
    validacoes(c, janela);
}

void editorRico(Cenario& c)
{
    // The same shared notes window is reopened on CLIENTES for the editor pictures.
    TfrmAnotacoesTabelas& janela = TfrmAnotacoesTabelas::instancia(c.t.dm, &c.principal);
    janela.AbrirAnotacoesTabela(c.tabelas[0], QStringLiteral("CLIENTES"));
    assentarJanela(janela);
    RichTextEditor* editor = janela.editor();
    // Shows the replace row, fills the find and replace fields, and finds the first CPF, so the
    // picture shows a match with the replacement ready.
    editor->findBar()->showReplace();
    editor->findBar()->findChild<QLineEdit*>(QStringLiteral("edtLocalizar"))->setText(QStringLiteral("CPF"));
    editor->findBar()->findChild<QLineEdit*>(QStringLiteral("edtSubstituir"))->setText(QStringLiteral("CPF/CNPJ"));
    editor->findBar()->findNext();
    salvarJanela(janela, QStringLiteral("docs_find_replace"));

    // The main window is shown before the large editor opens. That editor is found as a child of
    // the notes editor, and its picture is skipped if none exists.
    c.principal.show();
    editor->openLargeEditor();
    if (auto* ampliado = editor->findChild<TfrmEditRichText*>()) {
        ampliado->resize(1000, 640);
        salvarJanela(*ampliado, QStringLiteral("docs_edit_rich_text"));
        ampliado->reject();
    }
    // A printed page: the notes printed to a PDF file through the print path, drawn as a PNG.
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("notas.pdf"));
    // Exports the document through the print path to a PDF. pdftoppm then renders page 1 at 70 dpi
    // into one PNG named docs_printed_page in the captures folder; -singlefile leaves out the page
    // suffix, so the file ends in .png.
    exportRichTextPdf(*editor->textEdit()->document(), pdf, editor->pageLayout());
    QProcess pdftoppm;
    pdftoppm.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("70"),
                                                QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-singlefile"), pdf,
                                                QDir(pastaCapturas()).filePath(QStringLiteral("docs_printed_page"))});
    // Waits up to 60 seconds. A timeout, a failed start or a nonzero exit prints pdftoppm's
    // stderr; success prints the PNG path to stdout.
    if (!pdftoppm.waitForFinished(60000) || pdftoppm.exitCode() != 0)
        std::fprintf(stderr, "pdftoppm failed: %s\n", pdftoppm.readAllStandardError().constData());
    else
        std::printf("%s\n", qPrintable(QDir(pastaCapturas()).filePath(QStringLiteral("docs_printed_page.png"))));
    janela.reject();
    c.principal.hide();
}

void dicionario(Cenario& c)
{
    {
        // The first window opens on "CLIENTES(12)" as Destino, and its description is set straight
        // into the editor as HTML.
        TfrmDicionarioDados janela(c.t.dm, QStringLiteral("CLIENTES(12)"), QStringLiteral("Destino"));
        janela.editor()->textEdit()->setHtml(
            QStringLiteral("<p><b>Cadastro de clientes</b> pessoas físicas e jurídicas do ERP.</p>"
                           "<p>Alimentada pela carga de <i>CLIENTES</i> da origem; o CPF é obrigatório a partir de 2024.</p>"));
        salvarJanela(janela, QStringLiteral("docs_dictionary_table"));
        janela.findChild<QTabWidget*>(QStringLiteral("cxPageControl1"))->setCurrentIndex(1);
        ModeloItensDicionario& itens = janela.itens();
        const QStringList comentarios{QStringLiteral("Código do cliente"), QStringLiteral("Nome completo"),
                                      QStringLiteral("CPF sem máscara, só dígitos"), QString(),
                                      QStringLiteral("Cidade do endereço principal")};
        // Tab 1 lists the columns. Comments go on the first rows, stopping at whichever of the
        // comment list or the model is shorter; the fourth comment is empty.
        for (int i = 0; i < comentarios.size() && i < itens.rowCount(); ++i)
            itens.setComentario(i, comentarios[i]);
        // btnOK ends the first window inside its block, before the target table is altered.
        janela.findChild<QAbstractButton*>(QStringLiteral("btnOK"))->click();
    }
    // Dropping UF and adding EMAIL changes the real columns, and the second window, opened on
    // "CLIENTES", reads the altered table.
    c.destino.executar({QStringLiteral("ALTER TABLE CLIENTES DROP COLUMN UF"),
                        QStringLiteral("ALTER TABLE CLIENTES ADD COLUMN EMAIL VARCHAR(120)")});
    TfrmDicionarioDados janela(c.t.dm, QStringLiteral("CLIENTES"), QStringLiteral("Destino"));
    janela.resize(900, 420);
    janela.findChild<QTabWidget*>(QStringLiteral("cxPageControl1"))->setCurrentIndex(1);
    salvarJanela(janela, QStringLiteral("docs_dictionary_columns"));

    // The HTML export as a browser shows it.
    const QString html = ExportarDicionarioDadosHtml({QStringLiteral("CLIENTES(12)")}, c.t.dm.SQLConectionBaseOstravelt(),
                                                     c.t.dm.ui());
    QTextBrowser navegador;
    navegador.setHtml(html);
    navegador.resize(900, 420);
    salvarJanela(navegador, QStringLiteral("docs_dictionary_html"));

    // Allocated with new and no parent. It gets the table, the CPF column, its type and the
    // project, and is closed after its picture.
    TfrmTesteIntegracao* teste = new TfrmTesteIntegracao(c.t.dm, QStringLiteral("CLIENTES"), QStringLiteral("CPF"),
                                                         QStringLiteral("VARCHAR(14)"), c.projeto);
    salvarJanela(*teste, QStringLiteral("docs_integration_test"));
    teste->close();
}

void documentos(Cenario& c)
{
    // Two standard documents, the second with empty content, for the picker and register windows.
    c.kb.inserir(QStringLiteral("VESK_DOCUMENTACAO_PAD"),
                 {{QStringLiteral("VESK_DOCUMENTACAO_TITULO"), QStringLiteral("Questionário de levantamento")},
                  {QStringLiteral("VESK_DOCUMENTO_PADRAO"),
                   QStringLiteral("{\\rtf1\\ansi {\\b\\fs28 Question\\'e1rio de levantamento}\\par\\par "
                                  "1. Quais sistemas alimentam a base de origem?\\par "
                                  "2. Quem aprova o mapeamento de cada tabela?\\par "
                                  "3. Qual a janela de parada para a carga final?\\par}")}});
    c.kb.inserir(QStringLiteral("VESK_DOCUMENTACAO_PAD"), {{QStringLiteral("VESK_DOCUMENTACAO_TITULO"), QStringLiteral("Ata de reunião")},
                                                           {QStringLiteral("VESK_DOCUMENTO_PADRAO"), QString()}});
    // Inserts a project document and returns inserir's result, which is later passed to the editor
    // as the document id.
    const auto documento = [&](const QString& titulo, const QString& conteudo) {
        return c.kb.inserir(QStringLiteral("VESK_DOCUMENTACAO"), {{QStringLiteral("VESK_CONVERSAO_ID"), c.projeto},
                                                                  {QStringLiteral("VESK_TITULO"), titulo},
                                                                  {QStringLiteral("VESK_DOCUMENTO"), conteudo}});
    };
    const int requisitos = documento(
        QStringLiteral("Requisitos da migração"),
        QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs22{\\b\\fs32 Requisitos da migra\\'e7\\'e3o}\\par\\par "
                       "{\\b Escopo:} clientes, pedidos e itens dos \\'faltimos cinco anos.\\par "
                       "{\\b Prazo:} carga final no fim de semana de 16/03.\\par "
                       "{\\b Respons\\'e1vel:} equipe de dados.\\par}"));
    // This content is a tagged text rather than RTF, and it is pictured as the older-format case.
    const int antigo = documento(QStringLiteral("Questionário (versão anterior)"),
                                 QStringLiteral("<!WPTools_Format V=612/>\n<StandardValues/>\n<div>Levantamento feito em "
                                                "2019 &amp; revisado em 2020.</div>\n<div>Tabelas: CLIENTES, PEDIDOS.</div>"));
    Q_UNUSED(requisitos)
    c.principal.show();
    // Allocated with new and parented to principal, so principal owns it; it is closed at the end.
    auto* lista = new TfrmConsDocumentacao(c.t.dm, c.projeto, QStringLiteral("Migração Clientes ERP"), &c.principal);
    salvarJanela(*lista, QStringLiteral("docs_documents_list"));
    {
        // Each document editor lives in its own block, so it is destroyed before the next one
        // opens.
        TfrmEditorDocumentos editor(c.t.dm, c.projeto, requisitos, QStringLiteral("Requisitos da migração"));
        editor.resize(1366, 768);
        salvarJanela(editor, QStringLiteral("docs_document_editor"));
    }
    {
        TfrmEditorDocumentos editor(c.t.dm, c.projeto, antigo, QStringLiteral("Questionário (versão anterior)"));
        editor.resize(1100, 560);
        salvarJanela(editor, QStringLiteral("docs_document_old_format"));
    }
    {
        TfrmConsDocPadrao seletor(c.t.dm);
        salvarJanela(seletor, QStringLiteral("docs_standard_picker"));
    }
    {
        TfrmCadDocPadrao cadastro(c.t.dm);
        salvarJanela(cadastro, QStringLiteral("docs_standard_documents"));
        // Edit mode is pictured and then left with btnCancelar.
        cadastro.findChild<QAbstractButton*>(QStringLiteral("btnAlterar"))->click();
        salvarJanela(cadastro, QStringLiteral("docs_standard_documents_edit"));
        cadastro.findChild<QAbstractButton*>(QStringLiteral("btnCancelar"))->click();
    }
    lista->close();
    c.principal.hide();
}

}  // namespace

void salvarJanelasDocumentacao()
{
    // One scenario serves all four groups, which must run in this order because each builds on the
    // rows and target columns the previous ones left.
    Cenario c;
    notas(c);
    editorRico(c);
    dicionario(c);
    documentos(c);
}
