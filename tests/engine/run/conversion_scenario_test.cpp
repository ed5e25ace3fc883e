// A project of four tables converts from one real database kind to another and the target
// rows equal the expected rows exactly: a cleared table with a value mapping, field code
// and a default with a variable, hooks before and after it; an update-or-insert table; a
// keep-and-insert table; an update-only table.
#include "conversion_fixture.h"

#include "common/files/memory_table.h"
#include "common/config/settings_store.h"

#include <QDir>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {

// A column for ddl: its name and a generic type code that tipoNaBase turns into each database's
// SQL type.
struct Coluna {
    const char* nome;
    const char* tipo;   // INT, TXT60, TXT200, NUM, DATA, TS
};

// Any code the earlier checks do not match, such as TS, becomes a timestamp type: DATETIME on
// MariaDB, TIMESTAMP elsewhere. TXT codes keep their length, so TXT60 becomes VARCHAR(60).
QString tipoNaBase(BaseReal base, const QString& generico)
{
    if (generico == QLatin1String("INT"))
        return QStringLiteral("INTEGER");
    if (generico.startsWith(QLatin1String("TXT")))
        return QStringLiteral("VARCHAR(%1)").arg(generico.mid(3));
    if (generico == QLatin1String("NUM"))
        return QStringLiteral("NUMERIC(12,2)");
    if (generico == QLatin1String("DATA"))
        return QStringLiteral("DATE");
    return base == BaseReal::MariaDB ? QStringLiteral("DATETIME") : QStringLiteral("TIMESTAMP");
}

// Only the first column gets NOT NULL PRIMARY KEY. For example, {ID INT, QTD INT} on table ESTOQUE
// gives "CREATE TABLE ESTOQUE (ID INTEGER NOT NULL PRIMARY KEY, QTD INTEGER)".
QString ddl(BaseReal base, const QString& tabela, std::initializer_list<Coluna> colunas)
{
    QStringList partes;
    bool primeira = true;
    for (const Coluna& c : colunas) {
        QString p = QLatin1String(c.nome) + QLatin1Char(' ') + tipoNaBase(base, QLatin1String(c.tipo));
        if (primeira)
            p += QStringLiteral(" NOT NULL PRIMARY KEY");
        primeira = false;
        partes << p;
    }
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(tabela, partes.join(QStringLiteral(", ")));
}

// One text per value, whichever way the database hands it back; "N" columns are exact
// numerics written with their two places.
QString canonico(const QVariant& v, QChar tipo)
{
    // An invalid or null value becomes the text NULL, so a missing value and an empty string stay
    // distinct.
    if (!v.isValid() || v.isNull())
        return QStringLiteral("NULL");
    // 'N' columns go through text and then double with two decimals. For example, "1234.560" and
    // 1234.56 both give "1234.56", and 7 gives "7.00", whatever type the driver returned.
    if (tipo == QLatin1Char('N'))
        return QString::number(v.toString().toDouble(), 'f', 2);
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        // A date-time is written to the second, with no fraction or zone, so drivers that add
        // milliseconds still compare equal.
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::Double:
        return QString::number(v.toDouble(), 'f', 2);
    // Bytes are decoded as UTF-8, so text a driver returns as bytes compares like text.
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        break;
    }
    return v.toString();
}

// The rows of a query; tipos holds one letter per column ("N" for exact numerics).
QStringList linhas(BaseDeTeste& base, const QString& sql, const QString& tipos)
{
    // High precision keeps exact numerics as the driver's text rather than rounding them to double
    // early. A failed query is only reported as expected-but-failed, so the empty list then fails
    // the row comparison along with the run log.
    QSqlQuery q(base.conexao().database());
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
    QStringList resultado;
    while (q.next()) {
        QStringList valores;
        // Only the letter 'N' changes how a value is handled; the other letters in tipos are
        // labels. A tipos string shorter than the column count gives a null QChar, which means
        // default handling.
        for (int i = 0; i < q.record().count(); ++i)
            valores << canonico(q.value(i), i < tipos.size() ? tipos.at(i) : QChar());
        resultado << valores.join(QLatin1Char('|'));
    }
    return resultado;
}

// One prepared INSERT per row, with one placeholder per value, so quotes and backslashes reach the
// source untouched. A failed ASSERT returns only from this helper.
void inserirLinhas(BaseDeTeste& base, const QString& tabela, const QList<QVariantList>& linhasValores)
{
    for (const QVariantList& valores : linhasValores) {
        QSqlQuery q(base.conexao().database());
        QStringList marcas;
        for (int i = 0; i < valores.size(); ++i)
            marcas << QStringLiteral("?");
        ASSERT_TRUE(q.prepare(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(tabela, marcas.join(QLatin1Char(',')))));
        for (const QVariant& v : valores)
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
}

struct Direcao {
    BaseReal origem;
    BaseReal destino;
};

// Parameterised by a direction, a source kind and a target kind, so the same scenario runs between
// several pairs of databases.
class ConversionScenario : public ::testing::TestWithParam<Direcao> {};

TEST_P(ConversionScenario, TargetRowsEqualTheExpectedRows)
{
    ConversaoDeTeste t(GetParam().origem, GetParam().destino);
    EXIGIR_BASE(t.origem());
    EXIGIR_BASE(t.destino());
    const BaseReal o = GetParam().origem;
    const BaseReal d = GetParam().destino;

    // Source tables are built with each kind's types; the literal INSERTs hold only plain values.
    t.origem().executar({
        ddl(o, QStringLiteral("CLIENTES"), {{"ID", "INT"}, {"NOME", "TXT60"}, {"CIDADE", "TXT60"}, {"LIMITE", "NUM"},
                                             {"NASC", "DATA"}, {"CRIADO", "TS"}, {"OBS", "TXT200"}}),
        ddl(o, QStringLiteral("PRODUTOS"), {{"ID", "INT"}, {"DESCRICAO", "TXT60"}, {"PRECO", "NUM"}}),
        QStringLiteral("INSERT INTO PRODUTOS VALUES (1, 'Caneta', 2.50)"),
        QStringLiteral("INSERT INTO PRODUTOS VALUES (2, 'Lápis', 1.10)"),
        QStringLiteral("INSERT INTO PRODUTOS VALUES (3, 'Régua 30cm', 7.00)"),
        ddl(o, QStringLiteral("PEDIDOS"), {{"ID", "INT"}, {"CLIENTE", "INT"}, {"PRODUTO", "INT"}, {"QTD", "INT"}, {"DATA", "DATA"}}),
        QStringLiteral("INSERT INTO PEDIDOS VALUES (1, 1, 2, 10, '2024-05-06')"),
        QStringLiteral("INSERT INTO PEDIDOS VALUES (2, 2, 3, 1, '2024-05-07')"),
        ddl(o, QStringLiteral("ESTOQUE"), {{"ID", "INT"}, {"QTD", "INT"}}),
        QStringLiteral("INSERT INTO ESTOQUE VALUES (1, 15)"),
        QStringLiteral("INSERT INTO ESTOQUE VALUES (2, 0)"),
        QStringLiteral("INSERT INTO ESTOQUE VALUES (3, 42)"),
    });
    // Source rows go in with bound values, so that what the source holds is exactly this.
    inserirLinhas(t.origem(), QStringLiteral("CLIENTES"),
                  {{1, QStringLiteral("José D'Ávila"), QStringLiteral("São Paulo"), QStringLiteral("1234.56"), QDate(1980, 2, 29),
                    QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)), QStringLiteral("aspas \"duplas\" e barra \\ invertida")},
                   {2, QStringLiteral("Ângela Übersee"), QStringLiteral("Rio"), QStringLiteral("-0.01"), QDate(2000, 12, 31),
                    QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)), QVariant()},
                   {3, QVariant(), QStringLiteral("Rio"), QStringLiteral("9999999999.99"), QVariant(), QVariant(),
                    QStringLiteral("ação")}});
    // The target holds rows that each mode must handle: CLIENTES row 999 must be cleared away,
    // PRODUTOS row 1 updated and 50 kept, PEDIDOS row 100 kept, and ESTOQUE rows 1–3 updated while
    // 4 keeps 7.
    t.destino().executar({
        ddl(d, QStringLiteral("CLIENTES"), {{"ID", "INT"}, {"NOME", "TXT60"}, {"CIDADE_ID", "INT"}, {"LIMITE", "NUM"},
                                             {"NASC", "DATA"}, {"CRIADO", "TS"}, {"OBS", "TXT200"}, {"SISTEMA", "TXT60"}}),
        QStringLiteral("INSERT INTO CLIENTES (ID, NOME) VALUES (999, 'antigo')"),
        ddl(d, QStringLiteral("PRODUTOS"), {{"ID", "INT"}, {"DESCRICAO", "TXT60"}, {"PRECO", "NUM"}}),
        QStringLiteral("INSERT INTO PRODUTOS VALUES (1, 'Velho', 1.00)"),
        QStringLiteral("INSERT INTO PRODUTOS VALUES (50, 'Outro', 5.00)"),
        ddl(d, QStringLiteral("PEDIDOS"), {{"ID", "INT"}, {"CLIENTE", "INT"}, {"PRODUTO", "INT"}, {"QTD", "INT"}, {"DATA", "DATA"}}),
        QStringLiteral("INSERT INTO PEDIDOS VALUES (100, 9, 9, 9, '2020-01-01')"),
        ddl(d, QStringLiteral("ESTOQUE"), {{"ID", "INT"}, {"QTD", "INT"}}),
        QStringLiteral("INSERT INTO ESTOQUE VALUES (1, 0)"),
        QStringLiteral("INSERT INTO ESTOQUE VALUES (2, 3)"),
        QStringLiteral("INSERT INTO ESTOQUE VALUES (3, 0)"),
        QStringLiteral("INSERT INTO ESTOQUE VALUES (4, 7)"),
        ddl(d, QStringLiteral("HOOK_LOG"), {{"ID", "INT"}, {"ETAPA", "TXT60"}}),
    });

    // Names as each catalogue lists them: PostgreSQL folds unquoted names to lower case.
    auto nome = [](BaseReal base, const char* n) {
        // Only PostgreSQL lower-cases the name; every other kind keeps the name as written.
        return base == BaseReal::PostgreSQL ? QString::fromLatin1(n).toLower() : QString::fromLatin1(n);
    };
    // Modes by table: CLIENTES 1 (clear), PRODUTOS 3 (update or insert), PEDIDOS 2 (keep and
    // insert), ESTOQUE 4 (update only). The order numbers 1–4 set the sequence of the tables in
    // the run.
    const int clientes = t.tabela(nome(d, "CLIENTES"), nome(o, "CLIENTES"), 1, 1);
    const int produtos = t.tabela(nome(d, "PRODUTOS"), nome(o, "PRODUTOS"), 2, 3);
    const int pedidos = t.tabela(nome(d, "PEDIDOS"), nome(o, "PEDIDOS"), 3, 2);
    const int estoque = t.tabela(nome(d, "ESTOQUE"), nome(o, "ESTOQUE"), 4, 4);
    if (d == BaseReal::PostgreSQL) {
        // The PostgreSQL update-or-insert form updates the fields ticked as "match".
        t.kb().editarCampo(produtos, QStringLiteral("descricao"), {{"VESK_CONVERSAO_CAMPOS_MATCH", QStringLiteral("S")}});
        t.kb().editarCampo(produtos, QStringLiteral("preco"), {{"VESK_CONVERSAO_CAMPOS_MATCH", QStringLiteral("S")}});
    }
    // SQLite keeps dates as the text the run writes: the seeded formats are ISO dates.
    if (d == BaseReal::SQLite)
        CriarConfiguracoesPadrao(t.kb().conexao(), t.ui());
    Q_UNUSED(produtos);
    Q_UNUSED(pedidos);
    Q_UNUSED(estoque);

    // The value mapping city name -> city id, as the value-mapping editor saves it.
    TabelaMemoria mapa;
    // Columns of the value-mapping file. The last one, CIDADE_ID, is named after the target field
    // and holds the mapped value.
    for (const auto& [nome, tipo, tamanho] : {std::tuple{"OVT_SOURCE_DISPLAY", TipoColuna::Texto, 1000},
                                              {"OVT_SOURCE", TipoColuna::Texto, 4000},
                                              {"OVT_QTDE", TipoColuna::Inteiro, 0},
                                              {"OVT_TARGET_DESCRICAO", TipoColuna::Texto, 4000},
                                              {"OVT_AUTOMATICO", TipoColuna::Texto, 1},
                                              {"OVT_TARGET_TABLE", TipoColuna::Texto, 300},
                                              {"OVT_TARGET_TABLE_ID", TipoColuna::Inteiro, 0},
                                              {"OVT_DATA_CHANGED", TipoColuna::DataHora, 0},
                                              {"CIDADE_ID", TipoColuna::Texto, 1000}})
        mapa.adicionarColuna(QLatin1String(nome), tipo, tamanho);
    // "São Paulo" maps to 10 and "Rio" to 20, so clients 2 and 3, both in Rio, get 20.
    for (const auto& [cidade, id] : {std::pair{"São Paulo", "10"}, {"Rio", "20"}}) {
        const int l = mapa.adicionarLinha();
        mapa.definir(l, QStringLiteral("OVT_SOURCE"), QString::fromUtf8(cidade));
        mapa.definir(l, QStringLiteral("CIDADE_ID"), QString::fromUtf8(id));
    }
    // The file is saved in the fixture's folder, and its path is stored in the active mapping row
    // for the CLIENTES table.
    const QString arquivoMapa = t.kb().pasta() + QStringLiteral("/cidades.xml");
    mapa.salvarArquivo(arquivoMapa);
    t.kb().inserir(QStringLiteral("VESK_FROMTO_SETTINGS"),
                   {{"VESK_CONVERSAO_ID", t.projeto()},
                    {"VESK_FROMTO_SETTINGS_ALIAS", QStringLiteral("Cidades")},
                    {"VESK_CONVERSAO_TABELAS_ID", clientes},
                    {"VESK_FROMTO_SETTINGS_TABLE_T", QStringLiteral("CIDADES")},
                    {"VESK_FROMTO_SETTINGS_FIELD_T_GT", QStringLiteral("CIDADE_ID")},
                    {"VESK_FROMTO_SETTINGS_TP_T_ST", 1},
                    {"VESK_FROMTO_SETTINGS_FIELD_T_DP", QStringLiteral("NOME")},
                    {"VESK_FROMTO_SETTINGS_TP_S_FIND", 1},
                    {"VESK_FROMTO_SETTINGS_SQLFD_S", QStringLiteral("SELECT CIDADE FROM CLIENTES")},
                    {"VESK_FROMTO_SETTINGS_FIELD_S_GT", QStringLiteral("CIDADE")},
                    {"VESK_FROMTO_SETTINGS_FIELD_S_DP", QStringLiteral("CIDADE")},
                    {"VESK_FROMTO_SETTINGS_PATHFILE", arquivoMapa},
                    {"VESK_FROMTO_SETTINGS_ACTIVE", QStringLiteral("S")},
                    {"VESK_FROMTO_SETTINGS_CL_PATH", QStringLiteral("N")}});
    // The CIDADE_ID default names the source field CIDADE with the convert flag set, so the
    // mapping turns the city name into its id.
    t.kb().editarCampo(clientes, QStringLiteral("CIDADE_ID"),
                       {{"VESK_CONVERSAO_CAMPO_DEFAULT", QStringLiteral("{<CIDADE>}")}, {"VESK_CONVERSAO_CONVERTE", QStringLiteral("S")}});
    // A default with a variable, and field code on the name.
    t.kb().inserir(QStringLiteral("VESK_VARIAVEIS"), {{"VESK_VARIAVEIS_TIPO", 2},
                                                      {"VESK_VARIAVEIS_VAR", QStringLiteral("SISTEMA")},
                                                      {"VESK_VARIAVEIS_TYPE", QStringLiteral("R")},
                                                      {"VESK_VARIAVEIS_VALOR", QStringLiteral("Ostravelt 5")},
                                                      {"VESK_CONVERSAO_ID", t.projeto()}});
    // The default @SISTEMA takes the project variable SISTEMA inserted above, so every CLIENTES
    // row gets that value.
    t.kb().editarCampo(clientes, QStringLiteral("SISTEMA"),
                       {{"VESK_CONVERSAO_CAMPO_DEFAULT", QStringLiteral("@SISTEMA")}, {"VESK_CONVERSAO_CONVERTE", QStringLiteral("S")}});
    // Field code on NOME: an empty value becomes 'SEM NOME', and anything else is trimmed and
    // wrapped in brackets. Client 3 has a NULL name and therefore gets 'SEM NOME'. UPPER matches
    // the field whatever case the catalogue listed it in.
    t.kb().executar(QStringLiteral("UPDATE VESK_CONVERSAO_CAMPOS SET VESK_CONVERSAO_CAMPOS_CODE_ATV = 'S', "
                                   "VESK_CONVERSAO_CAMPOS_CODE = ? WHERE VESK_CONVERSAO_TABELAS_ID = ? AND "
                                   "UPPER(VESK_CONVERSAO_CAMPO_DESTINO) = 'NOME'"),
                    {QStringLiteral("function fMain(_AValue: Variant): Variant;\nbegin\n"
                                    "  if VarToStr(_AValue) = '' then Result := 'SEM NOME'\n"
                                    "  else Result := '[' + Trim(VarToStr(_AValue)) + ']';\nend;"),
                     clientes});
    // (The target's own letter case of names is kept: PostgreSQL folds them to lower case.)
    // Hooks on the target, before and after the first table.
    const QVariantList gatilhos[] = {{QStringLiteral("Antes"), 3, 1, QStringLiteral("INSERT INTO HOOK_LOG (ID, ETAPA) VALUES (1, 'antes')")},
                                     {QStringLiteral("Depois"), 4, 1, QStringLiteral("INSERT INTO HOOK_LOG (ID, ETAPA) VALUES (2, 'depois');\nUPDATE HOOK_LOG SET ETAPA = 'antes!' WHERE ID = 1")}};
    // Both hooks are attached to CLIENTES: type 3 before the table and type 4 after it. The after
    // hook holds two statements; the expected HOOK_LOG row 1 reading 'antes!' shows that the
    // before hook ran first and that both after statements ran.
    for (const QVariantList& g : gatilhos)
        t.kb().inserir(QStringLiteral("VESK_CONVERSAO_GATILHOS"), {{"VESK_CONVERSAO_TABELAS_ID", clientes},
                                                                   {"VESK_CONVERSAO_GATILHOS_NOME", g[0]},
                                                                   {"VESK_CONVERSAO_GATILHOS_EX_BAS", 2},
                                                                   {"VESK_CONVERSAO_GATILHOS_TIPO", g[1]},
                                                                   {"VESK_CONVERSAO_GATILHOS_ORDEM", g[2]},
                                                                   {"VESK_CONVERSAO_GATILHOS_SCRIPT", g[3]},
                                                                   {"VESK_CONVERSAO_GATILHOS_ATIVO", QStringLiteral("S")},
                                                                   {"VESK_CONVERSAO_GATILHOS_INPEX", QStringLiteral("N")}});

    // Any occurrence of "Erro" in the log fails the test, not only the per-record error lines.
    const ResultadoExecucao r = t.executar({});
    ASSERT_TRUE(r.terminou);
    const std::string log = r.textoLog().toStdString();
    // The full log is kept as one string and attached to every comparison that follows.
    EXPECT_FALSE(r.textoLog().contains(QStringLiteral("Erro"))) << log;

    // In "IXINDDTX" only the N at LIMITE matters, so 9999999999.99 and -0.01 come back with
    // exactly two places.
    EXPECT_EQ(linhas(t.destino(), QStringLiteral("SELECT ID, NOME, CIDADE_ID, LIMITE, NASC, CRIADO, OBS, SISTEMA FROM CLIENTES ORDER BY ID"), QStringLiteral("IXINDDTX")),
              QStringList({QStringLiteral("1|[José D'Ávila]|10|1234.56|1980-02-29|2024-01-02 03:04:05|aspas \"duplas\" e barra \\ invertida|Ostravelt 5"),
                           QStringLiteral("2|[Ângela Übersee]|20|-0.01|2000-12-31|1999-12-31 23:59:59|NULL|Ostravelt 5"),
                           QStringLiteral("3|SEM NOME|20|9999999999.99|NULL|NULL|ação|Ostravelt 5")}))
        << log;
    // Products 1–3 come from the source; row 1 was updated over 'Velho' and row 50 was left
    // untouched.
    EXPECT_EQ(linhas(t.destino(), QStringLiteral("SELECT ID, DESCRICAO, PRECO FROM PRODUTOS ORDER BY ID"), QStringLiteral("IXN")),
              QStringList({QStringLiteral("1|Caneta|2.50"), QStringLiteral("2|Lápis|1.10"), QStringLiteral("3|Régua 30cm|7.00"),
                           QStringLiteral("50|Outro|5.00")}))
        << log;
    EXPECT_EQ(linhas(t.destino(), QStringLiteral("SELECT ID, CLIENTE, PRODUTO, QTD, DATA FROM PEDIDOS ORDER BY ID"), QStringLiteral("IIIID")),
              QStringList({QStringLiteral("1|1|2|10|2024-05-06"), QStringLiteral("2|2|3|1|2024-05-07"),
                           QStringLiteral("100|9|9|9|2020-01-01")}))
        << log;
    // Update only: ids 1–3 take the source quantities, and id 4, which is not in the source, keeps
    // 7.
    EXPECT_EQ(linhas(t.destino(), QStringLiteral("SELECT ID, QTD FROM ESTOQUE ORDER BY ID"), QStringLiteral("II")),
              QStringList({QStringLiteral("1|15"), QStringLiteral("2|0"), QStringLiteral("3|42"), QStringLiteral("4|7")}))
        << log;
    EXPECT_EQ(linhas(t.destino(), QStringLiteral("SELECT ID, ETAPA FROM HOOK_LOG ORDER BY ID"), QStringLiteral("IX")),
              QStringList({QStringLiteral("1|antes!"), QStringLiteral("2|depois")}))
        << log;
}

// Four directions, with each kind used once as source and once as target. Each instance name joins
// the source and target names with "To".
INSTANTIATE_TEST_SUITE_P(Kinds, ConversionScenario,
                         ::testing::Values(Direcao{BaseReal::SQLite, BaseReal::PostgreSQL},
                                           Direcao{BaseReal::PostgreSQL, BaseReal::MariaDB},
                                           Direcao{BaseReal::MariaDB, BaseReal::Firebird},
                                           Direcao{BaseReal::Firebird, BaseReal::SQLite}),
                         [](const ::testing::TestParamInfo<Direcao>& info) {
                             return NomeBaseReal(info.param.origem) + "To" + NomeBaseReal(info.param.destino);
                         });

}  // namespace
