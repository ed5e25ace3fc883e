// Grid exports: every format written from a model holding nulls, quotes, markup
// characters, accents, emoji, numbers and dates, then read back with an independent
// reader of that format, equal to what the grid holds.
#include "common/files/memory_table.h"
#include "dbaccess/staged/staged_sheet_table.h"
#include "dbaccess/staged/staged_xlsx.h"
#include "desktop/base/grid_export.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// The second title holds a quote, '<', '&' and '>', so each format must also escape its header
// row.
const QStringList kTitulos{QStringLiteral("Código"), QStringLiteral("Descrição \"<&>\""), QStringLiteral("Data")};

// Two text rows of awkward values and one with nulls; the first column a number.
QStandardItemModel* modeloDeTeste(QObject* dono)
{
    // The model is owned by dono. It has three rows and three columns, and the first column holds
    // numbers.
    auto* m = new QStandardItemModel(3, 3, dono);
    m->setHorizontalHeaderLabels(kTitulos);
    // The third row is made of invalid variants. It checks that nulls are written as empty cells
    // and not dropped or printed as text.
    const QVariant linhas[3][3] = {
        {1, QStringLiteral("Aspas \"duplas\" e 'simples' <tag> & ação çãõ 😀"), QDate(2024, 2, 29)},
        {22, QStringLiteral("tab\taqui e\nquebra"), QDate(1999, 12, 31)},
        {QVariant(), QVariant(), QVariant()},
    };
    for (int l = 0; l < 3; ++l)
        for (int c = 0; c < 3; ++c)
            m->setData(m->index(l, c), linhas[l][c], Qt::EditRole);
    return m;
}

// What a text format should read back: nulls become empty, dates as the grid shows them.
QList<QStringList> comoTexto()
{
    // The expected read-back is the header row plus three rows, with each date written dd/MM/yyyy.
    // For example, QDate(2024, 2, 29) becomes "29/02/2024", and the null row becomes three empty
    // strings.
    return {kTitulos,
            {QStringLiteral("1"), QStringLiteral("Aspas \"duplas\" e 'simples' <tag> & ação çãõ 😀"),
             QStringLiteral("29/02/2024")},
            {QStringLiteral("22"), QStringLiteral("tab\taqui e\nquebra"), QStringLiteral("31/12/1999")},
            {QString(), QString(), QString()}};
}

QString lerArquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Tab-separated text with quoted values, as a spreadsheet reads it.
QList<QStringList> lerTxt(const QString& caminho)
{
    // A quote toggles quoted mode, and inside quotes a doubled quote stands for one literal quote.
    // A tab or newline ends a field only outside quotes, which is how "tab\taqui e\nquebra"
    // survives. A row is kept only when a newline ends it, so the export must end every row,
    // including the last, with a newline.
    const QString texto = lerArquivo(caminho);
    QList<QStringList> linhas;
    QStringList atual;
    QString campo;
    bool aspas = false;
    for (int i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (aspas) {
            // The i + 1 bound stops a closing quote at the very end of the file from being read as
            // the first half of a doubled quote.
            if (c == QLatin1Char('"') && i + 1 < texto.size() && texto[i + 1] == QLatin1Char('"')) {
                campo += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                aspas = false;
            } else {
                campo += c;
            }
        } else if (c == QLatin1Char('"')) {
            aspas = true;
        } else if (c == QLatin1Char('\t')) {
            atual << campo;
            campo.clear();
        } else if (c == QLatin1Char('\n')) {
            atual << campo;
            linhas << atual;
            atual.clear();
            campo.clear();
        } else {
            campo += c;
        }
    }
    return linhas;
}

QList<QStringList> lerHtml(const QString& caminho)
{
    // The file is parsed as XML, so the HTML export must be well-formed XML, or hasError fails the
    // test. Each tr opens a row, and each td or th is appended to the most recent row.
    // readElementText turns entities back into characters.
    QXmlStreamReader xml(lerArquivo(caminho));
    QList<QStringList> linhas;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("tr"))
            linhas << QStringList();
        else if (xml.isStartElement() && (xml.name() == QLatin1String("td") || xml.name() == QLatin1String("th")))
            linhas.last() << xml.readElementText();
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return linhas;
}

QList<QStringList> lerXlsx(const QString& caminho)
{
    // Only the first sheet is read. PlanilhasXlsx lists the sheets and value(0) takes the first
    // one.
    auto leitor = AbrirPlanilhaXlsx(caminho, PlanilhasXlsx(caminho).value(0));
    QList<QStringList> linhas;
    while (auto linha = leitor->proxima()) {
        QStringList textos;
        // Only the three model columns are read from each spreadsheet row.
        for (int c = 0; c < 3; ++c) {
            const QVariant v = linha->value(c);
            // Date cells come back as dates, so they are formatted dd/MM/yyyy to compare with the
            // text formats. Every other cell goes through TextoDaCelula.
            textos << (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime
                           ? v.toDate().toString(QStringLiteral("dd/MM/yyyy"))
                           : TextoDaCelula(v));
        }
        linhas << textos;
    }
    // Trailing rows of nulls are not stored by a spreadsheet.
    while (linhas.size() < 4)
        linhas << QStringList{QString(), QString(), QString()};
    return linhas;
}

// Holds one parameter per format: the name, used in the file name and the test name, the export
// format, and the reader that turns the written file back into rows of text.
struct Formato {
    const char* nome;
    GridExportFormat formato;
    QList<QStringList> (*ler)(const QString&);
};

class GridExportFormats : public ::testing::TestWithParam<Formato> {};

}  // namespace

TEST_P(GridExportFormats, ReadsBackWhatTheGridHolds)
{
    QObject dono;
    QStandardItemModel* modelo = modeloDeTeste(&dono);
    // Fatal mode stops the test as soon as the model breaks the item-model rules.
    QAbstractItemModelTester verificador(modelo, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QTemporaryDir pasta;
    // The file name contains a space and accented letters, and it has no extension. This checks
    // that exportGrid accepts such a path as given.
    const QString arquivo = pasta.filePath(QStringLiteral("exportação %1").arg(QLatin1String(GetParam().nome)));
    // An empty column list writes every column in model order, as the expected rows show.
    exportGrid(*modelo, {}, GetParam().formato, arquivo);
    EXPECT_EQ(GetParam().ler(arquivo), comoTexto());
}

// The last argument names each instance after nome, so a failure reports txt, html or xlsx.
INSTANTIATE_TEST_SUITE_P(EachFormat, GridExportFormats,
                         ::testing::Values(Formato{"txt", GridExportFormat::Txt, lerTxt},
                                           Formato{"html", GridExportFormat::Html, lerHtml},
                                           Formato{"xlsx", GridExportFormat::Xlsx, lerXlsx}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST(GridExport, XmlKeepsNullsApartFromEmptyTextAndTheValuesTypes)
{
    QObject dono;
    QStandardItemModel* modelo = modeloDeTeste(&dono);
    // This is a valid variant holding an empty string, unlike the invalid variants in the other
    // two cells of row 2. The XML export has to keep the two apart.
    modelo->setData(modelo->index(2, 1), QString(), Qt::EditRole);   // empty, not null
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("grade.xml"));
    exportGrid(*modelo, {}, GridExportFormat::Xml, arquivo);
    // The file is read back by the in-memory table, which takes column types from the file. Column
    // 0 must come back as integer and column 2 as date.
    const TabelaMemoria lida = TabelaMemoria::carregarArquivo(arquivo);
    ASSERT_EQ(lida.colunas().size(), 3);
    EXPECT_EQ(lida.colunas()[1].nome, kTitulos[1]);
    EXPECT_EQ(lida.colunas()[0].tipo, TipoColuna::Inteiro);
    EXPECT_EQ(lida.colunas()[2].tipo, TipoColuna::Data);
    ASSERT_EQ(lida.quantidadeLinhas(), 3);
    EXPECT_EQ(lida.valor(0, 1).toString(), QStringLiteral("Aspas \"duplas\" e 'simples' <tag> & ação çãõ 😀"));
    EXPECT_EQ(lida.valor(1, 1).toString(), QStringLiteral("tab\taqui e\nquebra"));
    EXPECT_EQ(lida.valor(0, 2).toDate(), QDate(2024, 2, 29));
    EXPECT_EQ(lida.valor(1, 0).toInt(), 22);
    // Row 2, column 0 kept its invalid variant and reloads as null. Column 1 reloads as a non-null
    // empty string.
    EXPECT_TRUE(lida.valor(2, 0).isNull());
    EXPECT_FALSE(lida.valor(2, 1).isNull());
    EXPECT_EQ(lida.valor(2, 1).toString(), QString());
}

TEST(GridExport, WritesOnlyTheGivenColumnsInTheirOrder)
{
    QObject dono;
    QStandardItemModel* modelo = modeloDeTeste(&dono);
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("colunas.txt"));
    // With the list {2, 0}, only these columns are written, in the order given: Data first, then
    // Código, and column 1 is left out.
    exportGrid(*modelo, {2, 0}, GridExportFormat::Txt, arquivo);
    const QList<QStringList> linhas = lerTxt(arquivo);
    // There are four lines: the header plus three rows. The all-null row is still written as a
    // line of empty fields.
    ASSERT_EQ(linhas.size(), 4);
    EXPECT_EQ(linhas[0], (QStringList{QStringLiteral("Data"), QStringLiteral("Código")}));
    EXPECT_EQ(linhas[1], (QStringList{QStringLiteral("29/02/2024"), QStringLiteral("1")}));
}

TEST(GridExport, RefusesWhatItCannotWriteAndLeavesNoFile)
{
    QObject dono;
    QStandardItemModel* modelo = modeloDeTeste(&dono);
    QTemporaryDir pasta;
    // The text is one character longer than kXlsxMaxText, and the error message is expected to
    // name the limit 32767.
    modelo->setData(modelo->index(0, 1), QString(kXlsxMaxText + 1, QLatin1Char('a')), Qt::EditRole);
    const QString planilha = pasta.filePath(QStringLiteral("longa.xlsx"));
    try {
        exportGrid(*modelo, {}, GridExportFormat::Xlsx, planilha);
        FAIL() << "a text longer than a cell holds was written";
    } catch (const GridExportError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("32767")));
    }
    // A refused export leaves no partial file at the target path.
    EXPECT_FALSE(QFile::exists(planilha));
    // The folder "nada" does not exist in the temporary directory. Failing to create the file is
    // reported as a GridExportError, not ignored.
    EXPECT_THROW(exportGrid(*modelo, {}, GridExportFormat::Txt, pasta.filePath(QStringLiteral("nada/x.txt"))),
                 GridExportError);
}
