// The record pipeline against real targets: a small source table (every common type,
// NULLs, Portuguese text, quotes, backslashes) read from SQLite, each record's statement
// built by the pipeline and executed on PostgreSQL, MariaDB, Firebird and SQLite; the
// target rows hold exactly the source values. Then the same with a value mapping file, a
// default with a variable, field code, a keep condition and a skip rule.
#include "pipeline_fixture.h"

#include "common/files/memory_table.h"
#include "dbaccess/connection/connection_query.h"
#include "engine/record/record_values.h"
#include "engine/script/code_implement.h"
#include "engine/record/value_mappings.h"
#include "tests/support/real_databases.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// The columns the first test maps each to itself and compares between ORIGEM and DESTINO, in the
// same order as kTipos; the source's COD column is left out, so it is read only through the
// placeholder default in the mapping test.
const QStringList kColunas = {
    QStringLiteral("ID"),    QStringLiteral("NOME"), QStringLiteral("OBS"),  QStringLiteral("VALOR"),
    QStringLiteral("PRECO"), QStringLiteral("QTD"),  QStringLiteral("ATIVO"), QStringLiteral("NASC"),
    QStringLiteral("HORA"),  QStringLiteral("CRIADO"), QStringLiteral("DADOS")};

// The stored type name of each target field, as the field mapping keeps it.
const char* const kTipos[] = {"INTEGER", "STRING(60)", "BLOB", "NUMBER", "FLOAT", "INTEGER",
                              "BOOLEAN", "DATE",       "TIME", "TIMESTAMP", "BLOB"};

// Four source rows: row 1 fills every column, with a CR LF joined through char(13) || char(10), a
// doubled apostrophe and a backslash that SQLite keeps as written; row 2 gives only ID, so every
// other column is NULL; row 3 has negative numbers, a large float and both kinds of quotes; row 4
// mixes NULLs with values. The last value of each full row is COD: 'A', 'C' and 'B', with row 2's
// left NULL.
QStringList linhasOrigem()
{
    return {
        QStringLiteral("INSERT INTO ORIGEM VALUES (1, 'José D''Ávila', 'Linha 1' || char(13) || char(10) || "
                       "'Linha 2 com \\ barra', 1234.5, 0.1, 10, 1, '2024-03-07', '08:09:10', '2024-03-07 08:09:10', "
                       "X'00FF10', 'A')"),
        QStringLiteral("INSERT INTO ORIGEM (ID) VALUES (2)"),
        QStringLiteral("INSERT INTO ORIGEM VALUES (3, 'O''Brien \\n ação', 'aspas \"duplas\" e ''simples''', -0.01, "
                       "10000000000.5, -5, 0, '1999-12-31', '23:59:59', '2000-01-01 00:00:00', X'41', 'C')"),
        QStringLiteral("INSERT INTO ORIGEM VALUES (4, 'Ângela Übersee', NULL, 0, 2.5, 7, NULL, '2001-02-03', NULL, "
                       "'2001-02-03 04:05:06', NULL, 'B')"),
    };
}

// DESTINO has the source columns without COD, plus CLIENTE and SISTEMA, which only the mapping
// test fills; each server gets its own type names for long text, bytes, booleans and timestamps,
// and the default branch serves SQLite.
QString ddlDestino(BaseReal base)
{
    switch (base) {
    case BaseReal::PostgreSQL:
        return QStringLiteral("CREATE TABLE DESTINO (ID INTEGER PRIMARY KEY, NOME VARCHAR(60), OBS TEXT, VALOR "
                              "NUMERIC(12,2), PRECO DOUBLE PRECISION, QTD INTEGER, ATIVO BOOLEAN, NASC DATE, HORA TIME, "
                              "CRIADO TIMESTAMP, DADOS BYTEA, CLIENTE INTEGER, SISTEMA VARCHAR(60))");
    case BaseReal::MariaDB:
        return QStringLiteral("CREATE TABLE DESTINO (ID INTEGER PRIMARY KEY, NOME VARCHAR(60), OBS MEDIUMTEXT, VALOR "
                              "NUMERIC(12,2), PRECO DOUBLE, QTD INTEGER, ATIVO TINYINT(1), NASC DATE, HORA TIME, "
                              "CRIADO DATETIME, DADOS LONGBLOB, CLIENTE INTEGER, SISTEMA VARCHAR(60))");
    case BaseReal::Firebird:
        return QStringLiteral("CREATE TABLE DESTINO (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(60), OBS BLOB "
                              "SUB_TYPE TEXT, VALOR NUMERIC(12,2), PRECO DOUBLE PRECISION, QTD INTEGER, ATIVO BOOLEAN, "
                              "NASC DATE, HORA TIME, CRIADO TIMESTAMP, DADOS BLOB SUB_TYPE 0, CLIENTE INTEGER, "
                              "SISTEMA VARCHAR(60))");
    default:
        return QStringLiteral("CREATE TABLE DESTINO (ID INTEGER PRIMARY KEY, NOME VARCHAR(60), OBS TEXT, VALOR "
                              "NUMERIC(12,2), PRECO DOUBLE, QTD INTEGER, ATIVO BOOLEAN, NASC DATE, HORA TIME, CRIADO "
                              "TIMESTAMP, DADOS BLOB, CLIENTE INTEGER, SISTEMA VARCHAR(60))");
    }
}

// One form for a value, whichever way the database hands it back.
QString canonico(const QString& coluna, const QVariant& v)
{
    // A NULL from any driver, typed or not, reads as NULL, so row 2's empty columns compare equal
    // on every target.
    if (!v.isValid() || v.isNull())
        return QStringLiteral("NULL");
    // Whole numbers go through toLongLong, so an int, a 64-bit value or a numeric text all print
    // alike, e.g. -5.
    if (coluna == QLatin1String("ID") || coluna == QLatin1String("QTD") || coluna == QLatin1String("CLIENTE"))
        return QString::number(v.toLongLong());
    // When a driver hands a text back as a QByteArray it is decoded as UTF-8, so it compares with
    // the same text read as a string.
    if (coluna == QLatin1String("OBS") || coluna == QLatin1String("NOME") || coluna == QLatin1String("SISTEMA"))
        return v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
    // VALOR goes through its text to a double printed with two decimals, so 1234.5, 1234.50 and
    // '1234.5' all give 1234.50, and -0.01 stays -0.01.
    if (coluna == QLatin1String("VALOR"))
        return QString::number(v.toString().toDouble(), 'f', 2);
    // PRECO keeps 17 significant digits, enough to tell any two doubles apart: 0.1 prints
    // 0.10000000000000001, so a value that lost precision on the way shows up as a difference.
    if (coluna == QLatin1String("PRECO"))
        return QString::number(v.toDouble(), 'g', 17);
    // ATIVO compares as true or false, whether it comes back as a BOOLEAN or as MariaDB's
    // TINYINT(1) holding 1 or 0.
    if (coluna == QLatin1String("ATIVO"))
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // A date held as text, as SQLite keeps it, is parsed as ISO and printed again, while a QDate
    // is printed directly; both give 2024-03-07.
    if (coluna == QLatin1String("NASC"))
        return v.typeId() == QMetaType::QString ? QDate::fromString(v.toString(), Qt::ISODate).toString(Qt::ISODate)
                                                 : v.toDate().toString(Qt::ISODate);
    // Times follow the same rule: '08:09:10' as text or as a QTime both give 08:09:10.
    if (coluna == QLatin1String("HORA"))
        return v.typeId() == QMetaType::QString ? QTime::fromString(v.toString(), Qt::ISODate).toString(Qt::ISODate)
                                                 : v.toTime().toString(Qt::ISODate);
    if (coluna == QLatin1String("CRIADO")) {
        // A timestamp held as text must be 'yyyy-MM-dd HH:mm:ss' with a space, the way the source
        // rows write it; both forms print back in that format, so milliseconds are not compared.
        const QDateTime d = v.typeId() == QMetaType::QString
            ? QDateTime::fromString(v.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"))
            : v.toDateTime();
        return d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    // Bytes compare as lower-case hex: X'00FF10' gives 00ff10 and X'41' gives 41.
    if (coluna == QLatin1String("DADOS"))
        return QString::fromLatin1(v.toByteArray().toHex());
    // Any other column compares by its text.
    return v.toString();
}

// Reads the listed columns ordered by ID, each turned by canonico into one text, so source and
// target rows compare as plain lists; a failed query throws with its SQL and the database's
// message, which fails the test.
QList<QStringList> linhas(DbConnection& conexao, const QStringList& colunas, const QString& tabela)
{
    QSqlQuery q(conexao.database());
    const QString sql = QStringLiteral("SELECT %1 FROM %2 ORDER BY ID").arg(colunas.join(", "), tabela);
    if (!q.exec(sql))
        throw std::runtime_error((sql + " -> " + q.lastError().text()).toStdString());
    QList<QStringList> resultado;
    while (q.next()) {
        QStringList l;
        for (int i = 0; i < colunas.size(); ++i)
            l << canonico(colunas.at(i), q.value(i));
        resultado << l;
    }
    return resultado;
}

// Each test gets a fresh SQLite source file in its own temporary folder and a knowledge base with
// project 1 and table 10 for DESTINO; the test writes its fields and, where needed, a value
// mapping before calling converter.
class RecordPipelineTargets : public ::testing::TestWithParam<BaseReal> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta_.isValid());
        const QString arquivo = createSqliteFile(pasta_.path(), QStringLiteral("origem.sqlite"));
        // The source table carries COD beyond the mapped columns; linhasOrigem fills it and only
        // the mapping test's default reads it.
        QStringList setup = {QStringLiteral(
            "CREATE TABLE ORIGEM (ID INTEGER PRIMARY KEY, NOME VARCHAR(60), OBS TEXT, VALOR NUMERIC(12,2), PRECO DOUBLE, "
            "QTD INTEGER, ATIVO BOOLEAN, NASC DATE, HORA TIME, CRIADO TIMESTAMP, DADOS BLOB, COD VARCHAR(5))")};
        setup << linhasOrigem();
        execOnSqlite(arquivo, setup);
        ConnectionSettings s;
        s.kind = QStringLiteral("SQLite");
        s.database = arquivo;
        // The source is opened through the Zeos layer declared for origem_, and converter reads it
        // with a query on that connection.
        origem_.open(s);
        base_.projeto(1);
        // Table 10 of project 1 in mode 1: the id under which every test writes its fields.
        base_.tabela(10, 1, QStringLiteral("DESTINO"), 1);
    }
    void TearDown() override { origem_.close(); }

    // Every record of the source through the pipeline into the target; returns the skipped ids.
    QStringList converter(BaseDeTeste& destino, TCodeImplement* script, const DeparaTabela* depara)
    {
        formatos_ = FormatosConversaoPadrao(destino.tipoBase());
        // Formats come from the target's kind; for SQLite they are replaced by ISO texts, so the
        // dates written read back in the form canonico parses.
        if (GetParam() == BaseReal::SQLite) {
            // SQLite keeps dates as the texts it is given: ISO texts read back as the source's.
            formatos_.data = QStringLiteral("yyyy-mm-dd");
            formatos_.hora = QStringLiteral("hh:nn:ss");
            formatos_.dataHora = formatos_.timestamp = QStringLiteral("yyyy-mm-dd hh:nn:ss");
        }
        AmbienteRegistros a;
        a.tabela = QStringLiteral("DESTINO");
        a.conversaoId = 1;
        a.threadId = 2;
        a.tipoOrigem = QStringLiteral("SQLite");
        // The environment takes addresses of fixture members, which outlive the RegistrosTabela
        // built here.
        a.formatos = &formatos_;
        a.baseConhecimento = &base_.kb();
        a.ui = &ui_;
        a.logs = {&log_, {}};
        a.script = script;
        a.depara = depara;
        // The field list is read at this point, so the test's campos call must come before
        // converter.
        RegistrosTabela registros(LerCamposTabelaConversao(10, base_.kb()), a);

        ConnectionQuery consulta(origem_.layer(), &origem_);
        consulta.setSQL(QStringLiteral("SELECT * FROM ORIGEM ORDER BY ID"));
        // Forward-only: the rows are read once, in ID order, the same order linhas compares.
        consulta.setForwardOnly(true);
        consulta.open();
        // LinhaOrigem is made once, before the first next, and handed to every montar, so it reads
        // whatever row the query is on.
        LinhaOrigem linha(consulta);
        QStringList ignorados;
        int gravados = 0;
        while (consulta.next()) {
            // The second argument is the count of records written so far, not of rows read.
            const RegistroMontado r = registros.montar(linha, gravados);
            // A record not taken, through a keep condition or a Skip in field code, is neither
            // written nor counted; its ID is returned.
            if (!r.tomado) {
                ignorados << consulta.value(0).toString();
                continue;
            }
            // A failed statement is reported with its text but does not stop the loop, so the
            // remaining rows are still written and compared.
            try {
                RegistrosTabela::executar(r, destino.conexao());
            } catch (const std::exception& e) {
                ADD_FAILURE() << r.comando.toStdString() << " -> " << e.what();
            }
            ++gravados;
        }
        return ignorados;
    }

    QTemporaryDir pasta_;
    DbConnection origem_{Layer::Zeos, QStringLiteral("ZConnectionOrigem")};
    BaseProjetoTeste base_;
    FormatosConversao formatos_;
    RecordingUiHooks ui_;
    MemoLista log_;
};

// No code and no mapping: each row must be written as it is, with nothing skipped, logged or shown
// as an error, and the target rows must equal the source rows column by column.
TEST_P(RecordPipelineTargets, TheTargetHoldsExactlyTheSourceValues)
{
    BaseDeTeste destino(GetParam());
    EXIGIR_BASE(destino);
    destino.executar({ddlDestino(GetParam())});
    QVector<CampoDeTeste> campos;
    // Each field maps a column to the same name with the type from kTipos; every other setting
    // keeps CampoDeTeste's default.
    for (int i = 0; i < kColunas.size(); ++i)
        campos.push_back({kColunas.at(i), kColunas.at(i), QString::fromLatin1(kTipos[i])});
    base_.campos(10, campos);

    EXPECT_TRUE(converter(destino, nullptr, nullptr).isEmpty());
    EXPECT_TRUE(log_.linhas().isEmpty()) << log_.linhas().join('\n').toStdString();
    EXPECT_TRUE(ui_.erros.isEmpty()) << ui_.erros.join('\n').toStdString();
    EXPECT_EQ(linhas(destino.conexao(), kColunas, QStringLiteral("DESTINO")), linhas(origem_, kColunas, QStringLiteral("ORIGEM")));
}

TEST_P(RecordPipelineTargets, MappingsVariablesCodeKeepConditionsAndSkipRules)
{
    BaseDeTeste destino(GetParam());
    EXIGIR_BASE(destino);
    destino.executar({ddlDestino(GetParam())});

    // A value-mapping file: OVT_SOURCE holds the source value and CLIENTE the mapped one, so COD
    // 'A' maps to 501 and 'B' to 502; OVT_SOURCE_DISPLAY stays empty.
    TabelaMemoria mapa;
    for (const char* c : {"OVT_SOURCE_DISPLAY", "OVT_SOURCE", "CLIENTE"})
        mapa.adicionarColuna(QString::fromLatin1(c), TipoColuna::Texto, 1000);
    for (const auto& [chave, valor] : {std::pair{"A", "501"}, std::pair{"B", "502"}}) {
        const int i = mapa.adicionarLinha();
        mapa.definir(i, QStringLiteral("OVT_SOURCE"), QString::fromLatin1(chave));
        mapa.definir(i, QStringLiteral("CLIENTE"), QString::fromLatin1(valor));
    }
    const QString arquivo = pasta_.filePath(QStringLiteral("clientes.xml"));
    mapa.salvarArquivo(arquivo);
    // Mapping 1 for table 10 of project 1, over field CLIENTE, active, with its other settings at
    // their defaults.
    base_.depara(1, 1, 10, QStringLiteral("CLIENTE"), arquivo);
    // A text variable SISTEMA for project 1, read by the default @SISTEMA.
    base_.variavel(1, QStringLiteral("SISTEMA"), QStringLiteral("S"), QStringLiteral("Legado São Paulo"), 1);

    CampoDeTeste nome{QStringLiteral("NOME"), QStringLiteral("NOME"), QStringLiteral("STRING(60)")};
    nome.codigoAtivo = QStringLiteral("S");
    // NOME's code upper-cases the value: José D'Ávila becomes JOSÉ D'ÁVILA.
    nome.codigo = QStringLiteral("function fMain(Value: Variant): Variant;\nbegin\n  Result := AnsiUpperCase(VarToStr(Value));\nend;");
    CampoDeTeste qtd{QStringLiteral("QTD"), QStringLiteral("QTD"), QStringLiteral("INTEGER")};
    qtd.codigoAtivo = QStringLiteral("S");
    // QTD's code sets Skip when the value reads -5, which drops row 3 whole.
    qtd.codigo = QStringLiteral(
        "function fMain(Value: Variant): Variant;\nbegin\n  if VarToStr(Value) = '-5' then Skip := True;\n  Result := Value;\nend;");
    CampoDeTeste nasc{QStringLiteral("NASC"), QStringLiteral("NASC"), QStringLiteral("DATE")};
    // Keep condition 2 takes a record only when NASC is not null, which drops row 2.
    nasc.manter = 2;
    // CLIENTE has no source field; its default {<COD>} takes the mapped value of COD. SISTEMA's
    // default is the variable.
    base_.campos(10, {{QStringLiteral("ID"), QStringLiteral("ID"), QStringLiteral("INTEGER")},
                      nome,
                      qtd,
                      nasc,
                      {QStringLiteral("CLIENTE"), QString(), QStringLiteral("INTEGER"), QStringLiteral("{<COD>}")},
                      {QStringLiteral("SISTEMA"), QString(), QStringLiteral("STRING(60)"), QStringLiteral("@SISTEMA")}});

    MemoLista logScript;
    TCodeImplement script(DonoScript::Aplicacao, &logScript, 1, 0, &base_.kb(), 7100 + int(GetParam()), true);
    // The mapping is loaded here, before converter; loading writes the one log line expected
    // below, with the thread 2 passed as the last argument.
    const DeparaTabela depara = CarregarDeparaTabela(10, 1, base_.kb(), {&log_, {}}, 2);
    // Row 2 has no date (keep condition), row 3 is skipped by the code.
    EXPECT_EQ(converter(destino, &script, &depara), QStringList({QStringLiteral("2"), QStringLiteral("3")}));
    // Loading the mapping is the only line: no field failed.
    EXPECT_EQ(log_.linhas(), QStringList({QStringLiteral("Carregando Arquivo Depara: ") + arquivo + QStringLiteral(" Thread (2)")}));
    EXPECT_TRUE(logScript.linhas().isEmpty()) << logScript.linhas().join('\n').toStdString();
    // Only rows 1 and 4 are written; QTD passes through the code unchanged, NASC is kept, CLIENTE
    // comes from the mapping and SISTEMA keeps its non-ASCII text.
    const QList<QStringList> esperado = {
        {QStringLiteral("1"), QStringLiteral("JOSÉ D'ÁVILA"), QStringLiteral("10"), QStringLiteral("2024-03-07"),
         QStringLiteral("501"), QStringLiteral("Legado São Paulo")},
        {QStringLiteral("4"), QStringLiteral("ÂNGELA ÜBERSEE"), QStringLiteral("7"), QStringLiteral("2001-02-03"),
         QStringLiteral("502"), QStringLiteral("Legado São Paulo")},
    };
    EXPECT_EQ(linhas(destino.conexao(),
                     {QStringLiteral("ID"), QStringLiteral("NOME"), QStringLiteral("QTD"), QStringLiteral("NASC"),
                      QStringLiteral("CLIENTE"), QStringLiteral("SISTEMA")},
                     QStringLiteral("DESTINO")),
              esperado);
}

// Both tests run once on each of the four targets, named by NomeBaseReal.
INSTANTIATE_TEST_SUITE_P(Alvos, RecordPipelineTargets,
                         ::testing::Values(BaseReal::PostgreSQL, BaseReal::MariaDB, BaseReal::Firebird, BaseReal::SQLite),
                         [](const auto& info) { return NomeBaseReal(info.param); });

}  // namespace
