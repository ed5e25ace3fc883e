/*
 * Checks that TabelaMemoria round-trips through XML and that its reader enforces limits. A table
 * of typed, sized columns is saved to a file or to XML and read back with its texts, integers,
 * date-times and nulls intact. Empty, truncated or malformed documents must raise
 * TabelaMemoriaErro. The reader must also refuse any DTD, rows that come before the columns, and
 * columns, rows, cells or column names beyond the LimitesTabelaMemoria caps. The helper documento
 * lays out raw documents, and recusa turns a refusal into its text, giving an empty text when the
 * document reads.
 */
#include "common/files/memory_table.h"
#include "tests/support/test_environment.h"

#include <QDateTime>
#include <QDir>
#include <gtest/gtest.h>

namespace {
// Builds the five columns of the depara table. Sizes are text widths and must survive the file, as
// the round trip checks for the 4000 of OVT_SOURCE.
TabelaMemoria tabelaDepara()
{
    TabelaMemoria t;
    t.adicionarColuna(QStringLiteral("OVT_SOURCE_DISPLAY"), TipoColuna::Texto, 1000);
    t.adicionarColuna(QStringLiteral("OVT_SOURCE"), TipoColuna::Texto, 4000);
    t.adicionarColuna(QStringLiteral("OVT_QTDE"), TipoColuna::Inteiro);
    t.adicionarColuna(QStringLiteral("OVT_DATA_CHANGED"), TipoColuna::DataHora);
    t.adicionarColuna(QStringLiteral("ID_CIDADE"), TipoColuna::Texto, 1000);
    return t;
}
}  // namespace

TEST(TabelaMemoria, AnyTextSurvivesTheFileUnchanged)
{
    TempHome home;
    // Texts that stress an XML writer: bare CR and CR LF, control characters, a NUL, markup signs
    // and a closing CDATA marker, characters outside the BMP, spaces at both ends, and a leading
    // zero that must stay text.
    const QString textos[] = {
        QStringLiteral("simples"),
        QString(),                                  // empty, not null
        QStringLiteral("linha1\rlinha2\r\nlinha3\n"),
        QStringLiteral("tab\tsino\x07nulo") + QChar(0) + QStringLiteral("fim"),
        QStringLiteral("aspas ' \" <tag> & ]]>"),
        QStringLiteral("São Paulo – Grüße € Ω 😀 ﾃｽﾄ"),
        QStringLiteral("  espaços nas pontas  "),
        QStringLiteral("01"),
    };
    TabelaMemoria t = tabelaDepara();
    for (const QString& texto : textos) {
        const int l = t.adicionarLinha();
        t.definir(l, QStringLiteral("OVT_SOURCE"), texto);
        // Each row holds its index plus one, so row 0 holds 1 and the read-back check can compare
        // with i + 1.
        t.definir(l, QStringLiteral("OVT_QTDE"), l + 1);
    }
    // This extra row sets only the date-time, so its OVT_SOURCE stays null and is told apart from
    // the empty text written in row 1.
    const int comNulo = t.adicionarLinha();
    // A leap day with milliseconds shows that the date-time keeps full precision through the file.
    t.definir(comNulo, QStringLiteral("OVT_DATA_CHANGED"), QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 123)));
    const QString caminho = home.file(QStringLiteral("Depara/cidades.xml"));
    QDir().mkpath(home.file(QStringLiteral("Depara")));
    t.salvarArquivo(caminho);

    const TabelaMemoria lida = TabelaMemoria::carregarArquivo(caminho);
    ASSERT_EQ(lida.colunas().size(), 5);
    EXPECT_EQ(lida.colunas()[1].nome, QStringLiteral("OVT_SOURCE"));
    EXPECT_EQ(lida.colunas()[1].tamanho, 4000);
    ASSERT_EQ(lida.quantidadeLinhas(), t.quantidadeLinhas());
    for (int i = 0; i < static_cast<int>(std::size(textos)); ++i) {
        SCOPED_TRACE(i);
        // Every text row must read back as non-null, including the empty QString at index 1.
        EXPECT_FALSE(lida.valor(i, QStringLiteral("OVT_SOURCE")).isNull());
        // The lowercase name here shows that lookup by column name ignores letter case.
        EXPECT_EQ(lida.valor(i, QStringLiteral("ovt_source")).toString(), textos[i]);
        EXPECT_EQ(lida.valor(i, QStringLiteral("OVT_QTDE")).toInt(), i + 1);
        // ID_CIDADE is never set, so every row's cell must stay null after the file.
        EXPECT_TRUE(lida.valor(i, QStringLiteral("ID_CIDADE")).isNull());
    }
    EXPECT_TRUE(lida.valor(comNulo, QStringLiteral("OVT_SOURCE")).isNull());
    EXPECT_EQ(lida.valor(comNulo, QStringLiteral("OVT_DATA_CHANGED")).toDateTime(),
              QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 123)));
}

TEST(TabelaMemoria, EmptyTableKeepsItsColumns)
{
    // An empty table converted to XML and back keeps all five columns and has zero rows.
    const TabelaMemoria lida = TabelaMemoria::deXml(tabelaDepara().paraXml());
    EXPECT_EQ(lida.colunas().size(), 5);
    EXPECT_EQ(lida.quantidadeLinhas(), 0);
}

TEST(TabelaMemoria, DamagedFilesGiveAClearError)
{
    // The cases in order: no bytes, a wrong root element, text in an integer column, an unknown
    // column type, more values than columns, and a document cut off mid-element.
    const QByteArray casos[] = {
        "",
        "<outra/>",
        "<TabelaMemoria><Colunas><Coluna nome=\"A\" tipo=\"inteiro\"/></Colunas><Linhas><L><V>x</V></L></Linhas></TabelaMemoria>",
        "<TabelaMemoria><Colunas><Coluna nome=\"A\" tipo=\"estranho\"/></Colunas></TabelaMemoria>",
        "<TabelaMemoria><Colunas><Coluna nome=\"A\" tipo=\"texto\"/></Colunas><Linhas><L><V>a</V><V>b</V></L></Linhas></TabelaMemoria>",
        "<TabelaMemoria><Colunas>",
    };
    for (const QByteArray& xml : casos) {
        SCOPED_TRACE(xml.toStdString());
        EXPECT_THROW(TabelaMemoria::deXml(xml), TabelaMemoriaErro);
    }
    // A missing file raises the same error type.
    EXPECT_THROW(TabelaMemoria::carregarArquivo(QStringLiteral("/nao/existe.xml")), TabelaMemoriaErro);
}

namespace {

// A table of the given columns (texts) followed by rows, as the writer lays it out but
// with the rows given as raw XML.
QByteArray documento(int colunas, const QByteArray& linhas, const QByteArray& prologo = {})
{
    // prologo is placed before the root element, so a test can put a DOCTYPE ahead of the table.
    QByteArray xml = prologo + "<TabelaMemoria versao=\"1\"><Colunas>";
    for (int i = 0; i < colunas; ++i)
        xml += "<Coluna nome=\"C" + QByteArray::number(i) + "\" tipo=\"texto\" tamanho=\"10\"/>";
    return xml + "</Colunas><Linhas>" + linhas + "</Linhas></TabelaMemoria>";
}

// Returns the refusal text, or an empty string when the document reads. An error of any other type
// propagates to the test.
QString recusa(const QByteArray& xml, const LimitesTabelaMemoria& limites = {})
{
    try {
        TabelaMemoria::deXml(xml, limites);
    } catch (const TabelaMemoriaErro& e) {
        return e.texto();
    }
    return {};
}

}  // namespace

TEST(TabelaMemoria, ADocumentWithADtdIsRefusedBeforeAnyEntityIsExpanded)
{
    // A few hundred bytes that would expand to hundreds of millions of characters.
    QByteArray referencias;
    // 100000 references to a 4000-character entity would expand to 400 million characters from
    // roughly 300 KB of input.
    for (int i = 0; i < 100000; ++i)
        referencias += "&x;";
    const QByteArray prologo = "<?xml version=\"1.0\"?><!DOCTYPE TabelaMemoria [<!ENTITY x \""
                               + QByteArray(4000, 'a') + "\">]>";
    const QString motivo = recusa(documento(1, "<L><V>" + referencias + "</V></L>", prologo));
    // The refusal must name the DTD as its reason.
    EXPECT_TRUE(motivo.contains(QStringLiteral("DTD"))) << motivo.toStdString();
    // Any DTD at all, also one that declares nothing.
    EXPECT_FALSE(recusa(documento(1, "<L><V>a</V></L>", "<!DOCTYPE TabelaMemoria>")).isEmpty());
}

TEST(TabelaMemoria, RowsLeftShortCannotMultiplyIntoCellsTheDocumentNeverHeld)
{
    // 500 columns, then empty rows of four bytes each: every row would cost 500 values.
    QByteArray vazias;
    // 20000 empty rows times 500 columns would make 10 million cells from about 80 KB. The default
    // limits must refuse this on the cell count.
    for (int i = 0; i < 20000; ++i)
        vazias += "<L/>";
    const QString motivo = recusa(documento(500, vazias));
    EXPECT_TRUE(motivo.contains(QStringLiteral("excedem o máximo"))) << motivo.toStdString();
}

TEST(TabelaMemoria, RowsBeforeTheColumnsAreRefusedAtTheFirstRow)
{
    // Rows ahead of the columns cost no cell of the budget: the first is refused at once,
    // whatever the row limit.
    QByteArray vazias;
    // The row limit is raised to 16M, so the 200000 rows fit it. Only the rule that columns come
    // first can stop them.
    for (int i = 0; i < 200000; ++i)
        vazias += "<L/>";
    const QByteArray xml = "<TabelaMemoria versao=\"1\"><Linhas>" + vazias
                         + "</Linhas><Colunas><Coluna nome=\"A\" tipo=\"texto\"/></Colunas></TabelaMemoria>";
    LimitesTabelaMemoria limites;
    limites.linhas = 16 * 1024 * 1024;
    const QString motivo = recusa(xml, limites);
    // The whole message is compared, so its wording and the position it reports are fixed by this
    // test.
    EXPECT_EQ(motivo, QStringLiteral("Arquivo de tabela inválido (linha 1): linha sem colunas declaradas antes dela"))
        << motivo.toStdString();
    // A table without columns or rows still reads back.
    EXPECT_EQ(TabelaMemoria::deXml(TabelaMemoria().paraXml()).quantidadeLinhas(), 0);
}

TEST(TabelaMemoria, ColumnsRowsCellsAndNamesPastTheLimitsAreRefused)
{
    // Each row holds two values, matching the two columns of documento(2, ...).
    const QByteArray umaLinha = "<L><V>a</V><V>b</V></L>";
    const QByteArray nomeLongo = "<TabelaMemoria><Colunas><Coluna nome=\"" + QByteArray(300, 'N')
                                 + "\" tipo=\"texto\"/></Colunas></TabelaMemoria>";
    // The first case has 2 columns and 2 rows, making 4 cells, against the limits {2, 255, 2, 4},
    // so meeting a limit exactly still reads. The cell case has 3 rows, making 6 cells, against a
    // cap of 5.
    const struct Caso {
        const char* nome;
        QByteArray xml;
        LimitesTabelaMemoria limites;
        const char* motivo;   // empty: read
    } casos[] = {
        {"within every limit", documento(2, umaLinha + umaLinha), {2, 255, 2, 4}, ""},
        {"one column too many", documento(3, {}), {2, 255, 0, 0}, "mais de 2 colunas"},
        {"one row too many", documento(2, umaLinha + umaLinha + umaLinha), {10, 255, 2, 0}, "mais de 2 linhas"},
        {"one cell too many", documento(2, umaLinha + umaLinha + umaLinha), {10, 255, 0, 5}, "excedem o máximo de 5"},
        {"a name longer than the cap", nomeLongo, {}, "um nome de coluna com 300 caracteres; o máximo é 255"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString motivo = recusa(c.xml, c.limites);
        if (QByteArray(c.motivo).isEmpty())
            EXPECT_TRUE(motivo.isEmpty()) << motivo.toStdString();
        else
            EXPECT_TRUE(motivo.contains(QString::fromUtf8(c.motivo))) << motivo.toStdString();
    }
}

TEST(TabelaMemoria, WhatTheWriterWritesAlwaysReadsBackWithinTheDocumentBound)
{
    // The narrowest cells the writer makes (empty texts and nulls) in many columns.
    TabelaMemoria t;
    for (int c = 0; c < 40; ++c)
        t.adicionarColuna(QStringLiteral("C%1").arg(c), c % 2 ? TipoColuna::Texto : TipoColuna::Inteiro);
    for (int l = 0; l < 300; ++l) {
        const int linha = t.adicionarLinha();
        // For c = 0, 4, ..., 36 this sets columns 1, 5, ..., 37, all of them text, to an empty
        // text. Every other cell stays null.
        for (int c = 0; c < 40; c += 4)
            t.definir(linha, c + 1, QString());
    }
    // 300 rows by 40 columns makes 12000 cells, and this must read back under the default limits.
    const TabelaMemoria lida = TabelaMemoria::deXml(t.paraXml());
    EXPECT_EQ(lida.quantidadeLinhas(), 300);
    EXPECT_EQ(lida.colunas().size(), 40);
}
