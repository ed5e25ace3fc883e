// One round trip per staged file format: a file written by the test is read back through
// the real connection and query path with SELECT * and SELECT TOP 1.
#include "tests/dbaccess/staged/staged_test_support.h"
#include "tests/support/paradox_writer.h"
#include "tests/support/spreadsheet_writers.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QSqlField>
#include <functional>
extern "C" {   // pxlib's header declares no C linkage of its own
#include <paradox.h>
}

namespace {

// Expected metadata of one result column. tipo is compared with the QSqlField's meta type,
// tipoStaged with the query's stagedType, and tamanho with QSqlField::length(), where -1 stands
// where the kind reports no length.
struct ColunaEsperada {
    const char* nome;
    QMetaType::Type tipo;
    TipoCampoStaged tipoStaged;
    int tamanho;
};

// One parameter of the suite. tipoBase, delimitador and versao go to conectar in that order.
// preparar's return value is the database argument: the folder for CSV and Paradox, the file
// itself for the Excel kinds. tabela is pasted into each statement verbatim.
struct CasoFormato {
    const char* nome;
    const char* tipoBase;
    const char* versao;
    const char* delimitador;
    // Writes the fixture into the folder; returns the database argument of the connection.
    std::function<QString(const QString& pasta)> preparar;
    const char* tabela;   // as a statement writes it
    QList<ColunaEsperada> colunas;
};

// The rows every fixture holds: Codigo, Nome, Valor, Nascimento, Ativo.
const QList<QVariantList> kLinhas = {
    {1, QStringLiteral("João"), 10.5, QDate(2020, 1, 31), true},
    {2, QStringLiteral("Maria Ç"), 20.25, QDate(1999, 12, 1), false},
    {3, QStringLiteral("Zé"), QVariant(), QDate(2001, 7, 4), true},
};
// Same order as the values in each kLinhas row; the read loop takes column i's expected value as
// kLinhas[linha][i], so every fixture must give its columns in this order.
const QStringList kNomes = {QStringLiteral("Codigo"), QStringLiteral("Nome"), QStringLiteral("Valor"),
                            QStringLiteral("Nascimento"), QStringLiteral("Ativo")};

// Starts from one empty row, fills it with the column names and appends the data, giving 4 rows:
// the names in the sheet's first row, then the 3 data rows.
QList<QVariantList> comCabecalho()
{
    QList<QVariantList> linhas{{}};
    for (const QString& n : kNomes)
        linhas[0] << n;
    linhas += kLinhas;
    return linhas;
}

// The Schema.ini section is named after the data file and sets ";" as delimiter, "," as decimal
// symbol and the column types that the CSV case expects back. The database is the folder, so the
// folder is returned.
QString prepararCsv(const QString& pasta)
{
    gravarArquivo(pasta + QStringLiteral("/Schema.ini"),
                  "[clientes.csv]\r\nColNameHeader=True\r\nFormat=Delimited(;)\r\nDecimalSymbol=,\r\n"
                  "MaxScanRows=0\r\nCharacterSet=ANSI\r\nCol1=Codigo Long\r\nCol2=Nome Text Width 40\r\n"
                  "Col3=Valor Currency\r\nCol4=Nascimento DateTime\r\nCol5=Ativo Bit\r\n");
    // Values mirror kLinhas in the schema's forms: "10,5" is 10.5 with the comma decimal,
    // "31/01/2020" is day first, and row 3 leaves Valor empty to match its null.
    gravarArquivo(pasta + QStringLiteral("/clientes.csv"),
                  QStringLiteral("Codigo;Nome;Valor;Nascimento;Ativo\r\n"
                                 "1;João;10,5;31/01/2020;True\r\n"
                                 "2;\"Maria Ç\";20,25;01/12/1999;False\r\n"
                                 "3;Zé;;04/07/2001;True\r\n")
                      .toUtf8());
    return pasta;
}

// The unrelated sheet Outra comes first, so a reader that took the first sheet instead of
// [Clientes$] would return one column, not five.
QString prepararXlsx(const QString& pasta)
{
    const QString arquivo = pasta + QStringLiteral("/clientes.xlsx");
    EscreverXlsx(arquivo, {{QStringLiteral("Outra"), {{QStringLiteral("x")}}}, {QStringLiteral("Clientes"), comCabecalho()}});
    return arquivo;
}

// Here Clientes is first and Outra second, the reverse of the XLSX fixture, so both positions are
// covered.
QString prepararXls(const QString& pasta)
{
    const QString arquivo = pasta + QStringLiteral("/clientes.xls");
    EscreverXls(arquivo, {{QStringLiteral("Clientes"), comCabecalho()}, {QStringLiteral("Outra"), {{QStringLiteral("x")}}}});
    return arquivo;
}

// The file name is upper case while the case's tabela is "clientes", so the table lookup must
// ignore case. Only the Alpha field gets a size, 40, which is the length the Paradox case expects
// for Nome.
QString prepararParadox(const QString& pasta)
{
    EscreverParadox(pasta + QStringLiteral("/CLIENTES.DB"),
                    {{QStringLiteral("Codigo"), pxfLong, 0},
                     {QStringLiteral("Nome"), pxfAlpha, 40},
                     {QStringLiteral("Valor"), pxfCurrency, 0},
                     {QStringLiteral("Nascimento"), pxfDate, 0},
                     {QStringLiteral("Ativo"), pxfLogical, 0}},
                    kLinhas);
    return pasta;
}

// The expected types record what each kind reports. CSV takes Schema.ini's types (Currency as
// Double with Moeda and length 19, DateTime as QDateTime). Excel gives every number as Double/Real
// and text as length 255. Paradox dates come back as QDate.
const CasoFormato kCasos[] = {
    {"CsvComSchemaIni", "CSV", "", ";", prepararCsv, "[clientes.csv]",
     {{"Codigo", QMetaType::Int, TipoCampoStaged::Inteiro, -1},
      {"Nome", QMetaType::QString, TipoCampoStaged::Texto, 40},
      {"Valor", QMetaType::Double, TipoCampoStaged::Moeda, 19},
      {"Nascimento", QMetaType::QDateTime, TipoCampoStaged::DataHora, -1},
      {"Ativo", QMetaType::Bool, TipoCampoStaged::Logico, -1}}},
    {"Xlsx", "Excel", "XLSX", "", prepararXlsx, "[Clientes$]",
     {{"Codigo", QMetaType::Double, TipoCampoStaged::Real, -1},
      {"Nome", QMetaType::QString, TipoCampoStaged::Texto, 255},
      {"Valor", QMetaType::Double, TipoCampoStaged::Real, -1},
      {"Nascimento", QMetaType::QDate, TipoCampoStaged::Data, -1},
      {"Ativo", QMetaType::Bool, TipoCampoStaged::Logico, -1}}},
    // freexl reports a BIFF boolean cell as the integer 0 or 1.
    {"Xls", "Excel", "XLS", "", prepararXls, "[Clientes$]",
     {{"Codigo", QMetaType::Double, TipoCampoStaged::Real, -1},
      {"Nome", QMetaType::QString, TipoCampoStaged::Texto, 255},
      {"Valor", QMetaType::Double, TipoCampoStaged::Real, -1},
      {"Nascimento", QMetaType::QDate, TipoCampoStaged::Data, -1},
      {"Ativo", QMetaType::Double, TipoCampoStaged::Real, -1}}},
    {"Paradox", "Paradox", "", "", prepararParadox, "clientes",
     {{"Codigo", QMetaType::Int, TipoCampoStaged::Inteiro, -1},
      {"Nome", QMetaType::QString, TipoCampoStaged::Texto, 40},
      {"Valor", QMetaType::Double, TipoCampoStaged::Moeda, 19},
      {"Nascimento", QMetaType::QDate, TipoCampoStaged::Data, -1},
      {"Ativo", QMetaType::Bool, TipoCampoStaged::Logico, -1}}},
};

// The comparison follows the expected value's type, not the read one. Excel's Codigo 1.0 matches
// the Int 1, the CSV's QDateTime matches a QDate through toDate, and XLS's Ativo 1.0 matches true
// through toBool.
void conferirValor(const QVariant& lido, const QVariant& esperado, const QString& onde)
{
    SCOPED_TRACE(onde.toStdString());
    // Only row 3's Valor is an invalid QVariant; it demands a null read, so a reader returning 0
    // there fails.
    if (!esperado.isValid()) {
        EXPECT_TRUE(lido.isNull()) << lido.toString().toStdString();
        return;
    }
    switch (esperado.metaType().id()) {
    case QMetaType::QDate:
        EXPECT_EQ(lido.toDate(), esperado.toDate());
        break;
    case QMetaType::Bool:
        EXPECT_EQ(lido.toBool(), esperado.toBool());
        break;
    // Int and Double both compare as doubles, so 1 and 1.0 are equal and 20.25 must come back
    // exactly.
    case QMetaType::Double:
    case QMetaType::Int:
        EXPECT_DOUBLE_EQ(lido.toDouble(), esperado.toDouble());
        break;
    // Text columns land here and compare as strings, including the accented names.
    default:
        EXPECT_EQ(lido.toString(), esperado.toString());
    }
}

// Stateless parameterized fixture; each test builds its own ConexaoArquivo and temporary home.
class FormatoStaged : public ::testing::TestWithParam<CasoFormato> {};

}  // namespace

TEST_P(FormatoStaged, SelectAllAndTopOneGiveTheRowsWithTheirFieldTypes)
{
    const CasoFormato& caso = GetParam();
    ConexaoArquivo c;
    // The fixture writers write into this folder, so it must exist before preparar runs.
    const QString pasta = c.home.file(QStringLiteral("dados"));
    QDir().mkpath(pasta);
    const QString base = caso.preparar(pasta);
    // The connection must open before any query; on failure the messages gathered by the recording
    // UI hooks are printed.
    ASSERT_TRUE(c.conectar(QLatin1String(caso.tipoBase), base, QLatin1String(caso.delimitador), QLatin1String(caso.versao)))
        << c.ui.erros.join(QStringLiteral("\n")).toStdString();

    // The two statements differ only by TOP 1. ORDER BY Codigo makes rows come back in kLinhas
    // order, so TOP 1 must give Codigo 1.
    for (const QString& sql : {QStringLiteral("SELECT * FROM %1 ORDER BY Codigo").arg(QLatin1String(caso.tabela)),
                               QStringLiteral("SELECT TOP 1 * FROM %1 ORDER BY Codigo").arg(QLatin1String(caso.tabela))}) {
        SCOPED_TRACE(sql.toStdString());
        const bool top = sql.contains(QLatin1String("TOP"));
        auto q = c.abrir(sql);
        const QSqlRecord r = q->record();
        // The count is checked first because the loop below indexes caso.colunas[i] for every
        // field of the record.
        ASSERT_EQ(r.count(), caso.colunas.size());
        for (int i = 0; i < r.count(); ++i) {
            SCOPED_TRACE(caso.colunas[i].nome);
            EXPECT_EQ(r.fieldName(i), QLatin1String(caso.colunas[i].nome));
            EXPECT_EQ(r.field(i).metaType().id(), caso.colunas[i].tipo);
            EXPECT_EQ(r.field(i).length(), caso.colunas[i].tamanho);
            // stagedType is dereferenced on the next line, so its presence is asserted first.
            ASSERT_TRUE(q->stagedType(i).has_value());
            EXPECT_EQ(q->stagedType(i)->tipo, caso.colunas[i].tipoStaged);
        }
        int linha = 0;
        while (q->next()) {
            // Stops before kLinhas[linha] would read past the 3 fixture rows if the query returned
            // more.
            ASSERT_LT(linha, kLinhas.size());
            for (int i = 0; i < kNomes.size(); ++i)
                conferirValor(q->value(i), kLinhas[linha][i], QStringLiteral("linha %1 coluna %2").arg(linha).arg(kNomes[i]));
            ++linha;
        }
        // TOP 1 must give exactly 1 row, the full SELECT all 3.
        EXPECT_EQ(linha, top ? 1 : kLinhas.size());
    }
    // No error may have been reported anywhere in the run, including ones that did not fail a
    // call.
    EXPECT_TRUE(c.ui.erros.isEmpty());
}

// Both TEST_P bodies in this suite are instantiated once per kCasos entry, named by nome, e.g.
// CadaFormato/FormatoStaged.WritingIsRefusedWithTheKindsMessage/Paradox.
INSTANTIATE_TEST_SUITE_P(CadaFormato, FormatoStaged, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_P(FormatoStaged, WritingIsRefusedWithTheKindsMessage)
{
    const CasoFormato& caso = GetParam();
    ConexaoArquivo c;
    const QString pasta = c.home.file(QStringLiteral("dados"));
    QDir().mkpath(pasta);
    ASSERT_TRUE(c.conectar(QLatin1String(caso.tipoBase), caso.preparar(pasta), QLatin1String(caso.delimitador),
                           QLatin1String(caso.versao)));
    const QString tabela = QLatin1String(caso.tabela);
    const struct {
        QString sql;
        const char* instrucao;
    } escritas[] = {
        {QStringLiteral("INSERT INTO %1 (Codigo) VALUES (9)").arg(tabela), "INSERT"},
        {QStringLiteral("UPDATE %1 SET Codigo = 9").arg(tabela), "UPDATE"},
        {QStringLiteral("DELETE FROM %1").arg(tabela), "DELETE"},
        {QStringLiteral("DROP TABLE %1").arg(tabela), "DROP"},
    };
    for (const auto& e : escritas) {
        SCOPED_TRACE(e.sql.toStdString());
        // A fresh query per statement, made for the case's kind. It runs through exec() rather
        // than c.abrir, which only opens.
        auto q = CriarQueryConexao(GetClasseConexao(QLatin1String(caso.tipoBase)), 1);
        q->setSQL(e.sql);
        try {
            q->exec();
            // Reached only when exec returned without throwing.
            ADD_FAILURE() << "the statement ran";
        } catch (const ErroExecucaoSQL& erro) {
            // The message names the kind and the statement's keyword, e.g. CSV and INSERT. An
            // exception of any other type escapes and fails the test.
            EXPECT_EQ(erro.texto(), QStringLiteral("A base de dados do tipo %1 é somente leitura: a instrução %2 não pode ser executada.")
                                        .arg(QLatin1String(caso.tipoBase), QLatin1String(e.instrucao)));
        }
    }
    // The rows are all still there.
    auto q = c.abrir(QStringLiteral("SELECT * FROM %1").arg(tabela));
    // Counting afterwards shows the refused statements left all 3 rows in place.
    int linhas = 0;
    while (q->next())
        ++linhas;
    EXPECT_EQ(linhas, kLinhas.size());
}

// The file is 4096 bytes of 'x'. Connecting accepts it; the failure must appear when a query
// opens, and the message names only the file name, not the path.
TEST(FonteAccess, AFileThatIsNoAccessDatabaseGivesAClearMessage)
{
    // No program on this platform writes Access files, so only the failure path of the
    // real reader is exercised here; staging itself is shared with the other kinds.
    ConexaoArquivo c;
    const QString arquivo = c.home.file(QStringLiteral("vendas.mdb"));
    gravarArquivo(arquivo, QByteArray(4096, 'x'));
    ASSERT_TRUE(c.conectar(QStringLiteral("Access"), arquivo, {}, QStringLiteral("MDB")));
    auto q = CriarQueryConexao(GetClasseConexao(QStringLiteral("Access")), 1);
    q->setSQL(QStringLiteral("SELECT * FROM Clientes"));
    try {
        q->open();
        ADD_FAILURE() << "opened";
    } catch (const ErroExecucaoSQL& e) {
        EXPECT_EQ(e.texto(), QStringLiteral("O arquivo 'vendas.mdb' não é um banco de dados Access válido."));
    }
}

TEST(PlanilhaXlsx, ASheetLargerThanOneReadChunkStreamsWhole)
{
    // Several hundred kilobytes of sheet and shared-string XML: elements and texts fall
    // across the chunks in which the zip entry is inflated.
    ConexaoArquivo c;
    // The first row holds the column names that the statements below use.
    QList<QVariantList> linhas{{QStringLiteral("N"), QStringLiteral("Texto"), QStringLiteral("Quando")}};
    for (int i = 1; i <= 6000; ++i)
        linhas << QVariantList{i, QStringLiteral("linha número %1 com algum texto para encher").arg(i),
                               QDateTime(QDate(2020, 1, 1).addDays(i % 365), QTime(i % 24, 30))};
    const QString arquivo = c.home.file(QStringLiteral("grande.xlsx"));
    EscreverXlsx(arquivo, {{QStringLiteral("Dados"), linhas}});
    ASSERT_TRUE(c.conectar(QStringLiteral("Excel"), arquivo, {}, QStringLiteral("XLSX")));
    // Aggregates over the whole sheet show that no row was lost or split where the inflated chunks
    // meet.
    auto q = c.abrir(QStringLiteral("SELECT COUNT(*), SUM(N), MAX(Texto) FROM [Dados$]"));
    ASSERT_TRUE(q->next());
    EXPECT_EQ(q->value(0).toInt(), 6000);
    // 1 + 2 + ... + 6000 = 6000 * 6001 / 2 = 18,003,000.
    EXPECT_EQ(q->value(1).toLongLong(), 6000LL * 6001 / 2);
    // Descending on N with TOP 1 gives the row written last, i = 6000.
    auto ultima = c.abrir(QStringLiteral("SELECT TOP 1 * FROM [Dados$] ORDER BY N DESC"));
    ASSERT_TRUE(ultima->next());
    EXPECT_EQ(ultima->value(1).toString(), QStringLiteral("linha número 6000 com algum texto para encher"));
    // For i = 6000, 6000 % 365 = 160 days after 2020-01-01 and 6000 % 24 = 0 hours, so 00:30; the
    // time part must survive the read.
    EXPECT_EQ(ultima->value(2).toDateTime(), QDateTime(QDate(2020, 1, 1).addDays(6000 % 365), QTime(0, 30)));
}
