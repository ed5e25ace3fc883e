// The reading side of a CSV folder: Schema.ini sections and their absence, character
// sets, quoting, fixed widths, type guessing and the renewal of a changed file.
#include "tests/dbaccess/staged/staged_test_support.h"
#include "dbaccess/staged/staged_catalog.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QSqlField>

namespace {

// Renders a value as fixed text so rows compare as strings. Invalid or null values print NULL,
// dates print in ISO form and date-times without a T or milliseconds. Doubles use up to 15
// significant digits, so 2.5 and 3.0 print as 2.5 and 3, and bools print in lower case.
QString texto(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QStringLiteral("NULL");
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::Double:
        return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return v.toString();
    }
}

// One CSV reading case: the Schema.ini text, the data file, the delimiter given to the connection,
// and the expected columns and rows as texto renders them.
struct CasoCsv {
    const char* nome;
    QByteArray schema;      // empty: no Schema.ini
    const char* arquivo;
    QByteArray conteudo;
    const char* delimitadorConexao;
    QStringList colunas;    // "Nome:DECLARED TYPE"
    QList<QStringList> linhas;
};

// With no section the connection's delimiter is used and columns are named F1, F2 and so on, while
// a header or ColN entries supply names. The type guess reads MaxScanRows rows. With 2, the x3 of
// the third row lies past the scan, so F1 stays INTEGER and x3 comes back as text, while 0 reads
// the whole file and x makes F1 VARCHAR. In the exported case a quoted empty field reads as an
// empty string and a missing one as NULL.
const CasoCsv kCasos[] = {
    {"SemSecaoUsaODelimitadorDaConexaoSemCabecalho", {}, "dados.txt", "1|Ana|2.5|2020-01-31\n2|Bia|3|2021-02-01\n", "|",
     {"F1:INTEGER", "F2:VARCHAR(255)", "F3:DOUBLE", "F4:DATETIME"},
     {{"1", "Ana", "2.5", "2020-01-31 00:00:00"}, {"2", "Bia", "3", "2021-02-01 00:00:00"}}},
    {"TabDelimitadoComCabecalho", "[dados.tab]\nColNameHeader=True\nFormat=TabDelimited\n", "dados.tab",
     "Id\tNome\n7\tCarla\n", ";", {"Id:INTEGER", "Nome:VARCHAR(255)"}, {{"7", "Carla"}}},
    {"CampoEntreAspasComQuebraDeLinhaEAspasDobradas", "[notas.csv]\nColNameHeader=True\nFormat=Delimited(,)\n", "notas.csv",
     "Id,Texto\n1,\"linha 1\nlinha \"\"2\"\"\"\n2,simples\n", ";", {"Id:INTEGER", "Texto:VARCHAR(255)"},
     {{"1", "linha 1\nlinha \"2\""}, {"2", "simples"}}},
    {"AnsiAceitaUtf8EWindows1252", "[nomes.csv]\nColNameHeader=False\nFormat=Delimited(;)\nCharacterSet=ANSI\n", "nomes.csv",
     "Jo\xC3\xA3o;1\nJo\xE3o;2\n", ",", {"F1:VARCHAR(255)", "F2:INTEGER"}, {{"João", "1"}, {"João", "2"}}},
    {"OemUsaACodePage850", "[oem.csv]\nFormat=Delimited(;)\nCharacterSet=OEM\n", "oem.csv", "Jo\xC6o;1\n", ",",
     {"F1:VARCHAR(255)", "F2:INTEGER"}, {{"João", "1"}}},
    {"LarguraFixa", "[fixo.txt]\nFormat=FixedLength\nCol1=Cod Long Width 3\nCol2=Nome Text Width 10\nCol3=Valor Double Width 6\n",
     "fixo.txt", "001Ana       12.50\n002Bia        7.00\n", ",", {"Cod:INTEGER", "Nome:VARCHAR(10)", "Valor:DOUBLE"},
     {{"1", "Ana", "12.5"}, {"2", "Bia", "7"}}},
    {"ValorForaDoTipoAdivinhadoFicaComoTexto", "[lote.csv]\nFormat=Delimited(;)\nMaxScanRows=2\n", "lote.csv",
     "1;a\n2;b\nx3;c\n", ",", {"F1:INTEGER", "F2:VARCHAR(255)"}, {{"1", "a"}, {"2", "b"}, {"x3", "c"}}},
    {"MaxScanRowsZeroAnalisaOArquivoTodo", "[todo.csv]\nFormat=Delimited(;)\nMaxScanRows=0\n", "todo.csv",
     "1;10\n2;20\nx;30\n", ",", {"F1:VARCHAR(255)", "F2:INTEGER"}, {{"1", "10"}, {"2", "20"}, {"x", "30"}}},
    {"DefinicoesDeColunaNomeiamAsColunas",
     "[def.csv]\nColNameHeader=True\nFormat=Delimited(;)\nCol1=\"Codigo Cliente\" Short\nCol2=Ativo Bit\nCol3=Quando DateTime\n"
     "DateTimeFormat=dd.mm.yyyy hh:nn\n",
     "def.csv", "A;B;C\n5;sim;31.12.2020 23:59\n6;0;\n", ",",
     {"Codigo Cliente:SMALLINT", "Ativo:BOOLEAN", "Quando:DATETIME"},
     {{"5", "true", "2020-12-31 23:59:00"}, {"6", "false", "NULL"}}},
    {"ExportadoEmUtf8ComAspasQuebrasEVazioSeparadoDeNulo",
     "[exportado]\r\nColNameHeader=True\r\nFormat=Delimited(;)\r\nDecimalSymbol=.\r\nMaxScanRows=0\r\nCharacterSet=65001\r\n",
     "exportado",
     "Id;Texto\r\n1;\"a;b\"\r\n2;\"\"\r\n3;\r\n4;\"l1\r\nl2\nl3\"\r\n5;\"aspas \"\"duplas\"\" e 'simples'\"\r\n"
     "6;A\xC3\xA7\xC3\xA3o \xF0\x9F\x98\x80\r\n",
     ",", {"Id:INTEGER", "Texto:VARCHAR(255)"},
     {{"1", "a;b"}, {"2", ""}, {"3", "NULL"}, {"4", "l1\r\nl2\nl3"}, {"5", "aspas \"duplas\" e 'simples'"}, {"6", "Ação 😀"}}},
};

class ArquivoCsv : public ::testing::TestWithParam<CasoCsv> {};

}  // namespace

TEST_P(ArquivoCsv, IsReadAsItsSchemaIniSectionSays)
{
    const CasoCsv& caso = GetParam();
    ConexaoArquivo c;
    // The files go into a csv subfolder of the connection's home, which has to be created first.
    const QString pasta = c.home.file(QStringLiteral("csv"));
    QDir().mkpath(pasta);
    if (!caso.schema.isEmpty())
        gravarArquivo(pasta + QStringLiteral("/schema.INI"), caso.schema);   // found without regard to case
    gravarArquivo(pasta + QLatin1Char('/') + QLatin1String(caso.arquivo), caso.conteudo);
    // Rows whose section sets a Format pass a different delimiter here, so the section's own
    // delimiter is what the expected rows depend on.
    ASSERT_TRUE(c.conectar(QStringLiteral("CSV"), pasta, QLatin1String(caso.delimitadorConexao)));

    auto q = c.abrir(QStringLiteral("SELECT * FROM [%1]").arg(QLatin1String(caso.arquivo)));
    QStringList colunas;
    // Each column is compared as name:declared type, so the naming and the type guess are both
    // checked.
    for (int i = 0; i < q->fieldCount(); ++i)
        colunas << q->record().fieldName(i) + QLatin1Char(':') + q->declaredType(i);
    EXPECT_EQ(colunas, caso.colunas);
    QList<QStringList> linhas;
    while (q->next()) {
        QStringList l;
        for (int i = 0; i < q->fieldCount(); ++i)
            l << texto(q->value(i));
        linhas << l;
    }
    EXPECT_EQ(linhas, caso.linhas);
}

// Each instance is named after the case's nome, so a failure shows the case by name.
INSTANTIATE_TEST_SUITE_P(Casos, ArquivoCsv, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nome); });

// The .csv and .txt files and the extensionless file with a section are listed with the dot shown
// as #, in the order A#TXT, b#csv, semextensao. The image and Schema.ini are left out.
TEST(PastaCsv, ListsItsFilesAsTheTextDriverDoes)
{
    ConexaoArquivo c;
    const QString pasta = c.home.path();
    gravarArquivo(pasta + QStringLiteral("/b.csv"), "1\n");
    gravarArquivo(pasta + QStringLiteral("/A.TXT"), "1\n");
    gravarArquivo(pasta + QStringLiteral("/semextensao"), "1\n");
    gravarArquivo(pasta + QStringLiteral("/imagem.png"), "x");
    gravarArquivo(pasta + QStringLiteral("/Schema.ini"), "[semextensao]\nFormat=CSVDelimited\n");
    ASSERT_TRUE(c.conectar(QStringLiteral("CSV"), pasta, QStringLiteral(";")));
    EXPECT_EQ(ListarTabelasStaged(c.dm.ADOConectionOrigem()),
              (QStringList{QStringLiteral("A#TXT"), QStringLiteral("b#csv"), QStringLiteral("semextensao")}));
}

TEST(PastaCsv, FiltersWithDateLiteralsAndConcatenatesWithAmpersand)
{
    ConexaoArquivo c;
    gravarArquivo(c.home.file(QStringLiteral("Schema.ini")),
                  "[vendas.csv]\nColNameHeader=True\nFormat=Delimited(;)\nCol1=Cliente Text\nCol2=Data DateTime\n"
                  "Col3=Total Currency\n");
    gravarArquivo(c.home.file(QStringLiteral("vendas.csv")),
                  "Cliente;Data;Total\nAna;2020-12-30;10\nBia;2020-12-31;20\nCaio;2021-01-01 08:00:00;30\n");
    ASSERT_TRUE(c.conectar(QStringLiteral("CSV"), c.home.path(), QStringLiteral(";")));
    // & concatenates, #12/31/2020# is a month-first date literal, and [vendas#csv] names the file.
    // Ana's 30 December is filtered out, and Caio's value with a time still passes. After ordering
    // by date, TOP 2 keeps Bia and Caio.
    auto q = c.abrir(QStringLiteral("SELECT TOP 2 v.Cliente & '/' & v.Total AS Rotulo FROM [vendas#csv] v "
                                    "WHERE v.Data >= #12/31/2020# ORDER BY v.Data"));
    QStringList rotulos;
    while (q->next())
        rotulos << q->value(QStringLiteral("ROTULO")).toString();
    EXPECT_EQ(rotulos, (QStringList{QStringLiteral("Bia/20"), QStringLiteral("Caio/30")}));
}

TEST(PastaCsv, AChangedFileIsStagedAgainAndBadFilesGiveClearMessages)
{
    ConexaoArquivo c;
    const QString arquivo = c.home.file(QStringLiteral("itens.csv"));
    gravarArquivo(arquivo, "1\n2\n");
    ASSERT_TRUE(c.conectar(QStringLiteral("CSV"), c.home.path(), QStringLiteral(";")));
    auto contar = [&] {
        auto q = c.abrir(QStringLiteral("SELECT COUNT(*) FROM [itens.csv]"));
        return q->next() ? q->value(0).toInt() : -1;
    };
    EXPECT_EQ(contar(), 2);
    // Rewriting the file without reconnecting must move the count from 2 to 3, so a changed file
    // is staged again.
    gravarArquivo(arquivo, "1\n2\n3\n");
    EXPECT_EQ(contar(), 3);

    const struct {
        QByteArray schema;
        QByteArray conteudo;
        const char* mensagem;
    } ruins[] = {
        {"[itens.csv]\nCol1=X Bogus\n", "1\n", "Schema.ini: tipo de coluna desconhecido \"Bogus\" em Col1=X Bogus"},
        {"[itens.csv]\nColNameHeader=Talvez\n", "1\n", "Schema.ini: ColNameHeader deve ser True ou False em [itens.csv]"},
        {"[itens.csv]\nFormat=FixedLength\nCol1=X Long\n", "1\n", "Schema.ini: a coluna Col1 precisa de Width em [itens.csv]"},
        {"[itens.csv]\nCharacterSet=KLINGON\n", "1\n", "Conjunto de caracteres não suportado: 'KLINGON'."},
        {{}, "1;\"aberto\n", nullptr},
    };
    for (const auto& r : ruins) {
        SCOPED_TRACE(r.conteudo.toStdString());
        gravarArquivo(c.home.file(QStringLiteral("Schema.ini")), r.schema);
        gravarArquivo(arquivo, r.conteudo);
        const QString esperado = r.mensagem ? QString::fromUtf8(r.mensagem)
                                            : QStringLiteral("Arquivo '%1': aspas sem fechamento a partir da linha 1.").arg(arquivo);
        try {
            contar();
            // Reached only if contar did not throw.
            ADD_FAILURE() << "read";
        } catch (const ErroExecucaoSQL& e) {
            EXPECT_EQ(e.texto(), esperado);
        }
    }
}

TEST(PastaCsv, StagingAnotherTableWhileAResultIsOpenKeepsThatResultWhole)
{
    ConexaoArquivo c;
    // 500 rows leave the first result plenty still to read when the second table is staged.
    QByteArray muitas;
    for (int i = 1; i <= 500; ++i)
        muitas += QByteArray::number(i) + '\n';
    gravarArquivo(c.home.file(QStringLiteral("a.csv")), muitas);
    gravarArquivo(c.home.file(QStringLiteral("b.csv")), "x\ny\n");
    ASSERT_TRUE(c.conectar(QStringLiteral("CSV"), c.home.path(), QStringLiteral(";")));
    auto a = c.abrir(QStringLiteral("SELECT * FROM [a.csv]"));
    ASSERT_TRUE(a->next());
    auto b = c.abrir(QStringLiteral("SELECT COUNT(*) FROM [b.csv]"));
    ASSERT_TRUE(b->next());
    EXPECT_EQ(b->value(0).toInt(), 2);
    // Starts at 1 for the row read before b was opened, and all 500 rows must still arrive.
    int linhas = 1;
    while (a->next())
        ++linhas;
    EXPECT_EQ(linhas, 500);
}
