// The catalogue routines on the file kinds, connected the way the wizard connects them:
// a CSV folder with its Schema.ini, an XLSX workbook and a Paradox folder. The table list
// is the connection's own (file names, sheets), field sizes come from what the files
// declare, and the statements go through the ADO layer with its brackets.
#include "dbaccess/catalog/catalog_count.h"
#include "dbaccess/catalog/catalog_fields.h"
#include "dbaccess/catalog/catalog_tables.h"
#include "tests/dbaccess/staged/staged_test_support.h"
#include "tests/support/paradox_writer.h"
#include "tests/support/spreadsheet_writers.h"

#include <QDate>
#include <QDir>
#include <functional>
extern "C" {   // pxlib's header declares no C linkage of its own
#include <paradox.h>
}

namespace {

LeitorConfiguracao configuracaoPadrao()
{
    return [](const QString&, const QString& padrao) { return padrao; };
}

const QList<QVariantList> kLinhas = {
    {1, QStringLiteral("João"), 10.5, QDate(2020, 1, 31), true},
    {2, QStringLiteral("Maria Ç"), 20.25, QDate(1999, 12, 1), false},
    {3, QStringLiteral("Zé"), QVariant(), QDate(2001, 7, 4), true},
};

QString prepararCsv(const QString& pasta)
{
    gravarArquivo(pasta + QStringLiteral("/Schema.ini"),
                  "[clientes.csv]\r\nColNameHeader=True\r\nFormat=Delimited(;)\r\nDecimalSymbol=,\r\n"
                  "MaxScanRows=0\r\nCharacterSet=ANSI\r\nCol1=Codigo Long\r\nCol2=Nome Text Width 40\r\n"
                  "Col3=Valor Currency\r\nCol4=Nascimento DateTime\r\nCol5=Ativo Bit\r\n"
                  "[Itens Pedido.csv]\r\nColNameHeader=True\r\nFormat=Delimited(;)\r\n");
    gravarArquivo(pasta + QStringLiteral("/clientes.csv"),
                  QStringLiteral("Codigo;Nome;Valor;Nascimento;Ativo\r\n"
                                 "1;João;10,5;31/01/2020;True\r\n"
                                 "2;\"Maria Ç\";20,25;01/12/1999;False\r\n"
                                 "3;Zé;;04/07/2001;True\r\n")
                      .toUtf8());
    // A name with a blank, listed and counted as it is; a text file that the list leaves out.
    gravarArquivo(pasta + QStringLiteral("/Itens Pedido.csv"), "Item;Qtd\r\n1;2\r\n2;5\r\n");
    gravarArquivo(pasta + QStringLiteral("/notas.txt"), "Nota\r\nx\r\n");
    return pasta;
}

QString prepararXlsx(const QString& pasta)
{
    QList<QVariantList> linhas{{QStringLiteral("Codigo"), QStringLiteral("Nome"), QStringLiteral("Valor"),
                                QStringLiteral("Nascimento"), QStringLiteral("Ativo")}};
    linhas += kLinhas;
    const QString arquivo = pasta + QStringLiteral("/clientes.xlsx");
    EscreverXlsx(arquivo, {{QStringLiteral("Clientes"), linhas}, {QStringLiteral("Outra"), {{QStringLiteral("x")}, {1}}}});
    return arquivo;
}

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

struct CasoArquivo {
    const char* nome;
    const char* tipoBase;
    const char* versao;
    const char* delimitador;
    std::function<QString(const QString& pasta)> preparar;
    QStringList tabelas;              // as listed
    QString tabela;                   // the clients table, as listed
    QStringList tipos;                // type names of its fields
    QString consulta;                 // a SELECT of two fields
    QStringList tiposConsulta;
    QMap<QString, qint64> contagens;  // listed table -> rows
};

void PrintTo(const CasoArquivo& c, std::ostream* os) { *os << c.nome; }

const QStringList kNomes{QStringLiteral("Codigo"), QStringLiteral("Nome"), QStringLiteral("Valor"),
                         QStringLiteral("Nascimento"), QStringLiteral("Ativo")};

std::vector<CasoArquivo> casos()
{
    return {
        {"Csv", "CSV", "", ";", prepararCsv, {"clientes.csv", "Itens Pedido.csv"}, "clientes.csv",
         {"INTEGER", "STRING(40)", "CURRENCY", "DATETIME", "BOOLEAN"},
         "SELECT DISTINCT Nome, Valor FROM [clientes.csv]", {"STRING(40)", "CURRENCY"},
         {{"clientes.csv", 3}, {"Itens Pedido.csv", 2}}},
        // A cell column is as wide as the workbook lets a text be.
        {"Xlsx", "Excel", "XLSX", "", prepararXlsx, {"Clientes$", "Outra$"}, "Clientes$",
         {"FLOAT", "STRING(255)", "FLOAT", "DATE", "BOOLEAN"},
         "SELECT Nome, Valor FROM [Clientes$]", {"STRING(255)", "FLOAT"},
         {{"Clientes$", 3}, {"Outra$", 1}}},
        // The type names have no column for Paradox: they are empty, without a message.
        {"Paradox", "Paradox", "", "", prepararParadox, {"CLIENTES"}, "CLIENTES",
         {"", "", "", "", ""},
         "SELECT Nome, Valor FROM CLIENTES", {"", ""},
         {{"CLIENTES", 3}}},
    };
}

class CatalogoArquivo : public ::testing::TestWithParam<CasoArquivo> {
protected:
    void SetUp() override
    {
        const QString pasta = c_.home.file(QStringLiteral("dados"));
        QDir().mkpath(pasta);
        const CasoArquivo& caso = GetParam();
        ASSERT_TRUE(c_.conectar(QLatin1String(caso.tipoBase), caso.preparar(pasta), QLatin1String(caso.delimitador),
                                QLatin1String(caso.versao)))
            << c_.ui.erros.join(QLatin1Char('\n')).toStdString();
    }
    DbConnection* ado() { return &c_.dm.ADOConectionOrigem(); }
    QStringList campos(const QString& texto, int opcao)
    {
        AmbienteCatalogo ambiente(c_.ui);
        ambiente.configuracao = configuracaoPadrao();
        return GetListaCampos(texto, QLatin1String(GetParam().tipoBase), ado(), opcao, nullptr, ambiente);
    }
    ConexaoArquivo c_;
};

TEST_P(CatalogoArquivo, ListsTheTablesOfTheFilesAsTheKindNamesThem)
{
    EXPECT_EQ(ListaTabelas(QLatin1String(GetParam().tipoBase), ado(), nullptr, configuracaoPadrao()), GetParam().tabelas);
}

TEST_P(CatalogoArquivo, FieldListsCarryTheTypesAndWidthsTheFilesDeclare)
{
    const CasoArquivo& caso = GetParam();
    EXPECT_EQ(campos(caso.tabela, ListaNomes), kNomes);
    EXPECT_EQ(campos(caso.tabela, ListaTipos), caso.tipos);
    EXPECT_EQ(campos(caso.tabela, ListaObrigatorios), QStringList(kNomes.size(), QStringLiteral("N")));
    EXPECT_EQ(campos(caso.consulta, ListaNomes), (QStringList{QStringLiteral("Nome"), QStringLiteral("Valor")}));
    EXPECT_EQ(campos(caso.consulta, ListaTipos), caso.tiposConsulta);
    EXPECT_TRUE(c_.ui.erros.isEmpty()) << c_.ui.erros.join(QLatin1Char('\n')).toStdString();
}

TEST_P(CatalogoArquivo, CountsEveryListedTableInBracketsAndWithABoundFilter)
{
    const CasoArquivo& caso = GetParam();
    const QString tipo = QLatin1String(caso.tipoBase);
    for (const QString& tabela : ListaTabelas(tipo, ado(), nullptr, configuracaoPadrao())) {
        SCOPED_TRACE(tabela.toStdString());
        EXPECT_EQ(GetQtdRegistros(tabela, tipo, ado(), QString(), true, nullptr), caso.contagens.value(tabela, -1));
    }
    EXPECT_EQ(GetQtdRegistros(caso.tabela, tipo, ado(), QStringLiteral("Codigo > ?"), true, nullptr, {1}), 2);
}

INSTANTIATE_TEST_SUITE_P(CadaFormato, CatalogoArquivo, ::testing::ValuesIn(casos()),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
