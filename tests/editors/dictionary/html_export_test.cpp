// The HTML data dictionary over a real knowledge base: the selected tables matched by name
// in any letter case, their blocks in name order with live columns by position, the
// exact row and head texts, and every stored text escaped, so that a comment holding
// markup, script, quotes or accents reads back as that text and never as markup. The
// file is written in UTF-8, as its head declares; a table documented by its comment alone
// prints the columns the live table has.
#include "common/text/rtf_writer.h"
#include "editors/dictionary/dicionario_dados_base.h"
#include "editors/dictionary/vesk_export_html.h"
#include "tests/support/kb_project.h"
#include "tests/support/test_environment.h"

#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// Each test builds a fresh knowledge base and a recorder of UI hooks. Errors reported during an
// export collect in `ui.erros`, so a test can check that an export reported nothing.
class DicionarioHtml : public ::testing::Test {
protected:
    // Adds one dictionary header row, which documents a table with an RTF comment. The returned
    // value is what `item` takes as the `VESK_DICIONARIO_ID` of that table's columns.
    int entrada(const QString& tabela, const QString& comentarioRtf)
    {
        return kb.inserir(QStringLiteral("VESK_DICIONARIO"), {{QStringLiteral("VESK_DICIONARIO_TABELA"), tabela},
                                                              {QStringLiteral("VESK_DICIONARIO_DESCRICAO"), comentarioRtf}});
    }
    // Adds one documented column. `excluido` "S" marks it deleted and `chave` "S` marks it as a
    // key, both defaulting to "N". Passing `QVariant()` as `comentario` stores a null comment.
    void item(int dicionario, int pos, const QString& campo, const QString& tipo, const QString& obrig,
              const QVariant& comentario, const QString& excluido = QStringLiteral("N"),
              const QString& chave = QStringLiteral("N"))
    {
        kb.inserir(QStringLiteral("VESK_DICIONARIO_ITEM"), {{QStringLiteral("VESK_DICIONARIO_ID"), dicionario},
                                                            {QStringLiteral("VESK_DICIONARIO_ITEM_POS"), pos},
                                                            {QStringLiteral("VESK_DICIONARIO_ITEM_CAMPO"), campo},
                                                            {QStringLiteral("VESK_DICIONARIO_ITEM_TPCP"), tipo},
                                                            {QStringLiteral("VESK_DICIONARIO_ITEM_OBRIG"), obrig},
                                                            {QStringLiteral("VESK_DICIONARIO_ITEM_DESCRICAO"), comentario},
                                                            {QStringLiteral("VESK_DICIONARIO_ITEM_EXCLUIDO"), excluido},
                                                            {QStringLiteral("VESK_DICIONARIO_ITEM_KEY"), chave}});
    }
    QString exportar(const QStringList& linhas) { return ExportarDicionarioDadosHtml(linhas, kb.conexao(), ui); }

    BaseConhecimentoDeTeste kb;
    RecordingUiHooks ui;
};

// The head and every block separate their lines with a bare carriage return. The head test checks
// that no `\n` appears.
const QString CR = QStringLiteral("\r");

}  // namespace

TEST_F(DicionarioHtml, HeadIsTheFixedTextWithItsFourStyles)
{
    const QString cabecalho = GetCabecalhoHtml();
    const QStringList linhas = cabecalho.split(CR);
    // The first six lines are fixed: the doctype, the opening tags, the title, the UTF-8 charset
    // declaration and the style opener.
    EXPECT_EQ(linhas.mid(0, 6),
              (QStringList{QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">"),
                           QStringLiteral("<HTML>"), QStringLiteral("<HEAD>"),
                           QStringLiteral("<TITLE>Dicionário de Dados Tabelas</TITLE>"),
                           QStringLiteral("<META http-equiv=\"content-type\" content=\"text/html; charset=UTF-8\">"),
                           QStringLiteral("<STYLE TYPE=\"text/css\"><!--")}));
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(linhas.at(6 + 2 * i).startsWith(QStringLiteral(".Style%1 { border-style: solid;").arg(i)));
        EXPECT_TRUE(linhas.at(7 + 2 * i).isEmpty());
    }
    EXPECT_TRUE(linhas.at(7).isEmpty());
    // The final `QString()` shows that the head ends with a CR after `<BODY>`, which makes the
    // split yield a last empty element.
    EXPECT_EQ(linhas.mid(14), (QStringList{QStringLiteral("--></STYLE>"), QStringLiteral("</HEAD>"), QStringLiteral("<BODY>"),
                                            QString()}));
    EXPECT_FALSE(cabecalho.contains(QLatin1Char('\n')));
}

TEST_F(DicionarioHtml, SelectedTablesAreMatchedInAnyCaseAndPrintedByNameWithLiveColumnsByPosition)
{
    // The table name is stored in mixed case, with an RTF comment split by `\par`.
    const int clientes = entrada(QStringLiteral("Clientes"), QStringLiteral("{\\rtf1\\ansi Cadastro\\par de clientes\\par}"));
    item(clientes, 1, QStringLiteral("NOME"), QStringLiteral("VARCHAR(60)"), QStringLiteral("S"), QStringLiteral("Nome"));
    // ID is inserted after NOME but has position 0, so the output order follows position and not
    // insertion. It is marked as the key.
    item(clientes, 0, QStringLiteral("ID"), QStringLiteral("INTEGER"), QStringLiteral("S"), QVariant(), QStringLiteral("N"),
         QStringLiteral("S"));
    // FAX is marked deleted and appears nowhere in the expected Clientes block.
    item(clientes, 2, QStringLiteral("FAX"), QStringLiteral("VARCHAR(20)"), QStringLiteral("N"), QVariant(), QStringLiteral("S"));
    const int agenda = entrada(QStringLiteral("AGENDA"), QString());
    item(agenda, 0, QStringLiteral("DIA"), QStringLiteral("DATE"), QStringLiteral("N"), QVariant());
    // This table is documented but not selected, so it must not be printed.
    entrada(QStringLiteral("NAO_ESCOLHIDA"), QString());

    // The entry " CLIENTES(12) " has spaces around it and a parenthesised suffix, yet it still
    // selects "Clientes". The entry "agenda" selects AGENDA. SEM_ENTRADA has no dictionary row, so
    // it adds nothing and, as the next line checks, raises no error.
    const QString html = exportar({QStringLiteral(" CLIENTES(12) "), QStringLiteral("agenda"), QStringLiteral("SEM_ENTRADA")});
    EXPECT_TRUE(ui.erros.isEmpty()) << ui.erros.join(QLatin1Char('\n')).toStdString();
    const QString linha = QStringLiteral("<TD ALIGN=\"LEFT\" CLASS=\"Style3\" HEIGHT=\"18px\">");
    const QString posicao = QStringLiteral("<TD ALIGN=\"RIGHT\" CLASS=\"Style2\" HEIGHT=\"18px\">");
    QString cabecalhoTabela;
    // The first row of every block is an empty sizing row with six column widths and zero height.
    for (const char* largura : {"25", "20", "200", "140", "60", "400"})
        cabecalhoTabela += QStringLiteral("<TD WIDTH=\"%1\" HEIGHT=\"0\"></TD>").arg(QLatin1String(largura)) + CR;
    QString titulos;
    for (const char* titulo : {"#", "PK", "Campo", "Tipo Campo", "Obrigatório", "Comentário"})
        titulos += QStringLiteral("<TD ALIGN=\"LEFT\" CLASS=\"Style1\" HEIGHT=\"0px\">") + QString::fromUtf8(titulo)
                   + QStringLiteral("</TD>") + CR;
    // A block prints the table name as stored, then its comment as plain text. For Clientes, the
    // RTF `\par` between the two phrases becomes "\n" inside a single CR-separated line.
    const auto abertura = [&](const QString& tabela, const QString& comentario) {
        return QStringLiteral("<TABLE BORDER=\"0\" CELLSPACING=\"0\" WIDTH=\"845\">") + CR + QStringLiteral("Tabela: <b>")
               + tabela + QStringLiteral("</b> <br/>") + CR + comentario + CR + QStringLiteral("<TR>") + CR + cabecalhoTabela
               + QStringLiteral("</TR>") + CR + QStringLiteral("<TR>") + CR + titulos + QStringLiteral("</TR>") + CR;
    };
    // A row holds a right-aligned position cell, then PK, field, type, required and comment. A
    // null comment gives an empty cell.
    const auto linhaCampo = [&](const QString& pos, const QStringList& valores) {
        QString l = QStringLiteral("<TR>") + CR + posicao + pos + QStringLiteral("</TD>") + CR;
        for (const QString& v : valores)
            l += linha + v + QStringLiteral("</TD>") + CR;
        return l + QStringLiteral("</TR>") + CR;
    };
    // AGENDA comes before Clientes even though CLIENTES was selected first, so blocks follow name
    // order. Blocks are joined by CR `</TABLE>` CR `<br/>`. The last block closes straight into
    // `</BODY>` and `</HTML>`, with no trailing CR.
    const QString esperado =
        GetCabecalhoHtml() + abertura(QStringLiteral("AGENDA"), QString())
        + linhaCampo(QStringLiteral("0"), {QStringLiteral("N"), QStringLiteral("DIA"), QStringLiteral("DATE"),
                                           QStringLiteral("N"), QString()})
        + CR + QStringLiteral("</TABLE>") + CR + QStringLiteral("<br/>")
        + abertura(QStringLiteral("Clientes"), QStringLiteral("Cadastro\nde clientes"))
        + linhaCampo(QStringLiteral("0"), {QStringLiteral("S"), QStringLiteral("ID"), QStringLiteral("INTEGER"),
                                           QStringLiteral("S"), QString()})
        + linhaCampo(QStringLiteral("1"), {QStringLiteral("N"), QStringLiteral("NOME"), QStringLiteral("VARCHAR(60)"),
                                           QStringLiteral("S"), QStringLiteral("Nome")})
        + CR + QStringLiteral("</TABLE>") + CR + QStringLiteral("</BODY>") + CR + QStringLiteral("</HTML>");
    EXPECT_EQ(html, esperado);
}

TEST_F(DicionarioHtml, NothingSelectedThatIsDocumentedGivesTheHeadAndTheEnd)
{
    entrada(QStringLiteral("CLIENTES"), QString());
    // A selection matching no dictionary row, or an empty selection, yields only the head plus the
    // closing tags.
    EXPECT_EQ(exportar({QStringLiteral("PEDIDOS")}), GetCabecalhoHtml() + QStringLiteral("</BODY>") + CR + QStringLiteral("</HTML>"));
    EXPECT_EQ(exportar({}), GetCabecalhoHtml() + QStringLiteral("</BODY>") + CR + QStringLiteral("</HTML>"));
}

TEST_F(DicionarioHtml, StoredTextsCannotInjectMarkupAndReadBackAsTheirText)
{
    const QString script = QStringLiteral("<script>alert('x')</script>");
    // The knowledge base holds Latin-1 text.
    const QString aspas = QStringLiteral("Observação \"crítica\" & 'aspas'");
    RtfWriter comentario;
    // The comment's text part is written through `text()`, so the markup and script reach the RTF
    // as words, while `raw()` supplies the RTF control words.
    comentario.raw(QStringLiteral("{\\rtf1\\ansi ")).text(QStringLiteral("Tabela <b>de</b> ") + script).raw(QStringLiteral("\\par}"));
    // Even the table name carries a tag, so the table heading must escape it too.
    const int id = entrada(QStringLiteral("NOTAS<i>"), comentario.result());
    // The field name tries to close an attribute and open an `img` element with a handler.
    item(id, 0, QStringLiteral("OBS\"><img src=x onerror=alert(1)>"), QStringLiteral("VARCHAR(10)"), QStringLiteral("N"),
         script + QLatin1Char(' ') + aspas);
    const QString html = exportar({QStringLiteral("notas<i>")});
    EXPECT_FALSE(html.contains(QStringLiteral("<script")));
    EXPECT_FALSE(html.contains(QStringLiteral("<img")));
    EXPECT_FALSE(html.contains(QStringLiteral("<i>")));
    // Apostrophes are escaped as `&#39;`, along with the angle brackets.
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;")));

    // Written to a file and read back as a browser would: the texts are text.
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("dicionario.HTML"));
    // An empty string from `GravarArquivoHtml` means the write succeeded. Any other text stops the
    // test.
    ASSERT_EQ(GravarArquivoHtml(arquivo, html), QString());
    const QByteArray bytes = readFile(arquivo);
    // Accented letters must appear as multi-byte UTF-8 sequences, matching the charset the head
    // declares.
    EXPECT_TRUE(bytes.contains("Dicion\xc3\xa1rio de Dados")) << "UTF-8";
    EXPECT_TRUE(bytes.contains("Observa\xc3\xa7\xc3\xa3o &quot;cr\xc3\xadtica&quot; &amp; &#39;aspas&#39;"));
    // The exported string ends at `</HTML>`, but the file on disk ends with a newline after it.
    EXPECT_TRUE(bytes.endsWith("</HTML>\n"));
    const QString lido = QString::fromUtf8(bytes);
    QTextDocument pagina;
    // `QTextDocument` parses the page as HTML. Its plain text must show every stored text
    // literally, which proves the entities decode back to the original characters.
    pagina.setHtml(lido);
    const QString texto = pagina.toPlainText();
    EXPECT_TRUE(texto.contains(QStringLiteral("NOTAS<i>"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Tabela <b>de</b> ") + script));
    EXPECT_TRUE(texto.contains(QStringLiteral("OBS\"><img src=x onerror=alert(1)>")));
    EXPECT_TRUE(texto.contains(script + QLatin1Char(' ') + aspas));
    // Re-serialising the parsed page must still contain no `img` element, meaning no element was
    // created from the stored data.
    EXPECT_FALSE(pagina.toHtml().contains(QStringLiteral("<img")));
}

TEST_F(DicionarioHtml, UnreadableKnowledgeBaseIsReportedAndGivesTheHeadAlone)
{
    entrada(QStringLiteral("CLIENTES"), QString());
    // With the connection closed, the read fails inside the export.
    kb.conexao().close();
    // A failed read returns the head without `</BODY>` or `</HTML>`, and reports exactly one error
    // whose last line is "PROCESSO ABORTADO.".
    EXPECT_EQ(exportar({QStringLiteral("CLIENTES")}), GetCabecalhoHtml());
    ASSERT_EQ(ui.erros.size(), 1);
    EXPECT_TRUE(ui.erros[0].endsWith(QStringLiteral("\rPROCESSO ABORTADO.")));
}

TEST(EscaparHtml, EntitiesForMarkupAndReferencesBeyondTheCodePage)
{
    // `<`, `>`, `&`, `"` and `'` become entities. é and € stay literal. Ω becomes its code point,
    // 937, and the emoji becomes 128512, a single full code point rather than two surrogate
    // halves.
    EXPECT_EQ(EscaparHtml(QStringLiteral("a<b>&\"c\"'d' é € Ω 😀")),
              QStringLiteral("a&lt;b&gt;&amp;&quot;c&quot;&#39;d&#39; é € &#937; &#128512;"));
}

TEST(ItensParaExportar, LiveColumnsByPositionWithTheirStoredCommentsElseTheStoredItems)
{
    const QList<ItemDicionario> guardados{
        ItemDicionario{0, QStringLiteral("N"), QStringLiteral("NOME"), QStringLiteral("VARCHAR(10)"), QStringLiteral("N"),
                       QStringLiteral("Nome completo"), QStringLiteral("N")},
        ItemDicionario{1, QStringLiteral("N"), QStringLiteral("FAX"), QStringLiteral("VARCHAR(20)"), QStringLiteral("N"),
                       QString(), QStringLiteral("S")},
    };
    TabelaViva viva;
    viva.campos = {CampoTabelaViva{QStringLiteral("ID"), QStringLiteral("INTEGER"), QStringLiteral("S")},
                   CampoTabelaViva{QStringLiteral("NOME"), QStringLiteral("VARCHAR(60)"), QStringLiteral("N")}};
    viva.chavePrimaria = {QStringLiteral("ID")};
    // Output follows the live columns by position: ID at 0, NOME at 1. ID takes "S" as key from
    // `chavePrimaria` and takes its required flag from the live column. NOME takes the live type
    // VARCHAR(60) over the stored VARCHAR(10), but keeps its stored comment, matched by name. FAX
    // is stored but not live, so it is dropped.
    const QList<ItemDicionario> itens = ItensParaExportar(guardados, viva);
    ASSERT_EQ(itens.size(), 2);
    EXPECT_EQ(itens[0].posicao, 0);
    EXPECT_EQ(itens[0].campo, QStringLiteral("ID"));
    EXPECT_EQ(itens[0].chave, QStringLiteral("S"));
    EXPECT_EQ(itens[0].obrigatorio, QStringLiteral("S"));
    EXPECT_TRUE(itens[0].comentario.isEmpty());
    EXPECT_EQ(itens[1].posicao, 1);
    EXPECT_EQ(itens[1].tipo, QStringLiteral("VARCHAR(60)"));
    EXPECT_EQ(itens[1].comentario, QStringLiteral("Nome completo"));

    // A table that cannot be read: the stored columns not marked deleted.
    const QList<ItemDicionario> semTabela = ItensParaExportar(guardados, TabelaViva{});
    ASSERT_EQ(semTabela.size(), 1);
    EXPECT_EQ(semTabela[0].campo, QStringLiteral("NOME"));
}
