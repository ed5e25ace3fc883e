// The literal of a receiving field by type code and target kind, with the default date and
// time formats of each kind and with changed format settings.
#include "pipeline_fixture.h"

#include "common/connection/database_kind.h"
#include "common/text/datetime_format.h"
#include "engine/record/value_literals.h"
#include "tests/support/test_environment.h"

#include <QDateTime>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using enum TFieldType;

QVector<ColunaFixa> colunasPadrao()
{
    const QDateTime momento(QDate(2024, 3, 7), QTime(8, 9, 10));
    return {
        {QStringLiteral("TXT"), ftString, QStringLiteral("D'Ávila \\ x")},
        {QStringLiteral("INT"), ftInteger, 42},
        {QStringLiteral("NUM"), ftFMTBcd, QStringLiteral("1234.50")},
        {QStringLiteral("DBL"), ftFloat, 0.1},
        {QStringLiteral("BOO"), ftBoolean, true},
        {QStringLiteral("DAT"), ftDate, QDate(2024, 3, 7)},
        {QStringLiteral("HOR"), ftTime, QTime(8, 9, 10)},
        {QStringLiteral("DTH"), ftDateTime, momento},
        {QStringLiteral("TSM"), ftTimeStamp, momento},
        {QStringLiteral("MEIA"), ftTimeStamp, QDateTime(QDate(2024, 3, 7), QTime(0, 0))},
        {QStringLiteral("BLO"), ftBlob, QByteArray("abc")},
        {QStringLiteral("NULO"), ftString, QVariant(QMetaType(QMetaType::QString))},
        {QStringLiteral("NULOI"), ftInteger, QVariant(QMetaType(QMetaType::Int))},
        {QStringLiteral("NULOD"), ftDate, QVariant(QMetaType(QMetaType::QDate))},
        {QStringLiteral("NULOB"), ftBoolean, QVariant(QMetaType(QMetaType::Bool))},
        {QStringLiteral("TEXTO"), ftString, QString()},
        {QStringLiteral("MEMO"), ftMemo, QStringLiteral("linha 1\r\nlinha 2")},
    };
}

ResultadoLiteral literal(LinhaFixa& linha, const FormatosConversao& f, const QString& tipo, const QString& origem,
                         std::optional<QString> padrao = std::nullopt, const LogsRegistro& logs = LogsRegistro())
{
    EntradaLiteral e;
    e.tipo = tipo;
    e.campoOrigem = origem;
    e.padrao = std::move(padrao);
    e.gravados = 5;
    return LiteralCampo(e, linha.linha(), f, logs);
}

// What every kind writes for the same row with its default formats.
struct LiteraisDoTipo {
    const char* tipo;
    const char* S;
    const char* B;
    const char* D;
    const char* T;
    const char* DT;
    const char* TS;
};

const LiteraisDoTipo kPorTipo[] = {
    {"Firebird", "'D''Ávila \\ x'", "TRUE", "'03/07/2024'", "'08:09:10'", "'03/07/2024 08:09:10'",
     "'03/07/2024 08:09:10'"},
    {"Interbase", "'D''Ávila \\ x'", "TRUE", "'03/07/2024'", "'08:09:10'", "'03/07/2024 08:09:10'",
     "'03/07/2024 08:09:10'"},
    {"SQLServer", "N'D''Ávila \\ x'", "1", "'20240307'", "'08:09:10'", "'20240307 08:09:10'",
     "'20240307 08:09:10'"},
    {"MySQL", "'D''Ávila \\\\ x'", "1", "'2024-03-07'", "'08:09:10'", "'2024-03-07 08:09:10'",
     "'2024-03-07 08:09:10'"},
    {"PostgreSQL", "E'D''Ávila \\\\ x'", "'1'", "'2024-03-07'", "'08:09:10'", "'2024-03-07 08:09:10'",
     "'2024-03-07 08:09:10'"},
    {"Oracle", "'D''Ávila \\ x'", "1", "'2024-03-07 00:00:00'", "'30/12/1899 08:09:10'", "'2024-03-07 08:09:10.000'",
     "TO_TIMESTAMP('2024-03-07 08:09:10.000', 'YYYY-MM-DD HH24:MI:SS.FF')"},
    {"SQLite", "'D''Ávila \\ x'", "1", "'2024-03-07'", "'08:09:10'", "'2024-03-07 08:09:10'",
     "'2024-03-07 08:09:10'"},
    {"SyBase90", "'D''Ávila \\ x'", "1", "'07/03/2024'", "'30/12/1899 08:09:10'", "'07/03/2024 08:09:10'",
     "'07/03/2024 08:09:10'"},
    {"Access", "'D''Ávila \\ x'", "1", "'03/07/2024'", "'08:09:10'", "'03/07/2024 08:09:10'",
     "'03/07/2024 08:09:10'"},
    {"Excel", "'D''Ávila \\ x'", "1", "'07/03/2024'", "'30/12/1899 08:09:10'", "'07/03/2024 08:09:10'",
     "'07/03/2024 08:09:10'"},
    {"Paradox", "'D''Ávila \\ x'", "1", "'07/03/2024'", "'30/12/1899 08:09:10'", "'07/03/2024 08:09:10'",
     "'07/03/2024 08:09:10'"},
    {"CSV", "'D''Ávila \\ x'", "1", "'07/03/2024'", "'30/12/1899 08:09:10'", "'07/03/2024 08:09:10'",
     "'07/03/2024 08:09:10'"},
    {"ODBC", "'D''Ávila \\ x'", "1", "'2024-03-07'", "'08:09:10'", "'2024-03-07 08:09:10'",
     "'2024-03-07 08:09:10'"},
};

TEST(ValueLiterals, EveryTypeCodeForEveryTargetKindWithTheDefaultFormats)
{
    ASSERT_EQ(std::size(kPorTipo), size_t(NomesTiposBase().size()));
    for (const LiteraisDoTipo& k : kPorTipo) {
        SCOPED_TRACE(k.tipo);
        const FormatosConversao f = FormatosConversaoPadrao(QString::fromLatin1(k.tipo));
        LinhaFixa linha(colunasPadrao());
        const struct {
            const char* codigo;
            const char* origem;
            QString esperado;
            bool parametro;
        } casos[] = {
            {"S", "TXT", QString::fromUtf8(k.S), false},
            {"I", "INT", QStringLiteral("42"), false},
            {"N", "NUM", QStringLiteral("1234.50"), false},
            {"N", "DBL", QStringLiteral("0.1"), false},
            {"B", "BOO", QString::fromUtf8(k.B), false},
            {"D", "DAT", QString::fromUtf8(k.D), false},
            {"T", "HOR", QString::fromUtf8(k.T), false},
            {"DT", "DTH", QString::fromUtf8(k.DT), false},
            {"TS", "TSM", QString::fromUtf8(k.TS), false},
            {"BL", "BLO", QStringLiteral(":BLO"), true},
            {"X", "TXT", QString(), false},
        };
        for (const auto& c : casos) {
            SCOPED_TRACE(c.codigo);
            const ResultadoLiteral r = literal(linha, f, QString::fromLatin1(c.codigo), QString::fromLatin1(c.origem));
            EXPECT_EQ(r.valor, c.esperado);
            EXPECT_EQ(r.parametro, c.parametro);
        }
    }
}

struct Caso {
    const char* nome;
    const char* tipoDestino;
    const char* codigo;
    const char* origem;
    std::optional<QString> padrao;
    QString esperado;
};

TEST(ValueLiterals, RulesOfEachTypeCode)
{
    const Caso casos[] = {
        {"Boolean true on PostgreSQL", "PostgreSQL", "B", "BOO", {}, QStringLiteral("'1'")},
        {"Boolean true on Firebird", "Firebird", "B", "BOO", {}, QStringLiteral("TRUE")},
        {"Boolean true on MySQL", "MySQL", "B", "BOO", {}, QStringLiteral("1")},
        {"Boolean null stays null", "MySQL", "B", "NULOB", {}, QStringLiteral("NULL")},
        {"Boolean text that is no Boolean is quoted", "MySQL", "B", "TXT", {}, QStringLiteral("'D''Ávila \\\\ x'")},
        {"Boolean default as it is", "MySQL", "B", "", QStringLiteral("0"), QStringLiteral("0")},
        {"string null", "PostgreSQL", "S", "NULO", {}, QStringLiteral("NULL")},
        {"string empty is no null", "PostgreSQL", "S", "TEXTO", {}, QStringLiteral("''")},
        {"string default trimmed", "PostgreSQL", "S", "", QStringLiteral("  abc  "), QStringLiteral("'abc'")},
        {"memo with line breaks", "SQLite", "S", "MEMO", {}, QStringLiteral("'linha 1\r\nlinha 2'")},
        {"integer null is empty", "PostgreSQL", "I", "NULOI", {}, QString()},
        {"integer default", "PostgreSQL", "I", "", QStringLiteral(" 7 "), QStringLiteral("7")},
        {"integer default with placeholder gives nothing", "PostgreSQL", "I", "", QStringLiteral("[(SELECT 1)]"),
         QString()},
        {"integer default with mapping gives nothing", "PostgreSQL", "I", "", QStringLiteral("{<COD>}"), QString()},
        {"integer from a numeric column", "PostgreSQL", "I", "DBL", {}, QStringLiteral("0.1")},
        {"numeric default with decimal comma", "PostgreSQL", "N", "", QStringLiteral("1,5"), QStringLiteral("1.5")},
        {"numeric null is empty", "PostgreSQL", "N", "NULOI", {}, QString()},
        {"date null", "PostgreSQL", "D", "NULOD", {}, QStringLiteral("NULL")},
        {"date default read in the regional format", "PostgreSQL", "D", "", QStringLiteral("25/12/2024"),
         QStringLiteral("'2024-12-25'")},
        {"date default with mapping gives nothing", "PostgreSQL", "D", "", QStringLiteral("{<COD>}"), QString()},
        {"date from a date-time column keeps the day", "PostgreSQL", "D", "TSM", {}, QStringLiteral("'2024-03-07'")},
        {"date-time default", "Firebird", "DT", "", QStringLiteral("25/12/2024 10:11:12"),
         QStringLiteral("'12/25/2024 10:11:12'")},
        {"timestamp default", "PostgreSQL", "TS", "", QStringLiteral("25/12/2024 10:11:12"),
         QStringLiteral("'2024-12-25 10:11:12'")},
        {"timestamp null", "PostgreSQL", "TS", "NULOD", {}, QStringLiteral("NULL")},
        {"timestamp of a bare date on Oracle", "Oracle", "TS", "MEIA", {},
         QStringLiteral("TO_DATE('2024-03-07 00:00:00', 'YYYY-MM-DD HH24:MI:SS')")},
        {"time default", "PostgreSQL", "T", "", QStringLiteral("10:11:12"), QStringLiteral("'10:11:12'")},
        {"time from a column that carries a date takes the regional time", "PostgreSQL", "T", "DTH", {},
         QStringLiteral("'08:09:10'")},
        {"time null", "PostgreSQL", "T", "NULOD", {}, QStringLiteral("NULL")},
        {"blob default quoted", "PostgreSQL", "BL", "", QStringLiteral(" x'y "), QStringLiteral("'x''y'")},
        {"blob null", "PostgreSQL", "BL", "NULO", {}, QStringLiteral("NULL")},
        {"a field without source nor default has no value", "PostgreSQL", "S", "", {}, QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        LinhaFixa linha(colunasPadrao());
        const FormatosConversao f = FormatosConversaoPadrao(QString::fromLatin1(c.tipoDestino));
        EXPECT_EQ(literal(linha, f, QString::fromLatin1(c.codigo), QString::fromLatin1(c.origem), c.padrao).valor,
                  c.esperado);
    }
}

TEST(ValueLiterals, NumbersFromLooselyTypedColumnsAreCheckedBeforeTheyAreWrittenUnquoted)
{
    const struct {
        const char* codigo;
        QVariant texto;
        QString esperado;   // empty: refused
    } casos[] = {
        {"I", QStringLiteral("12"), QStringLiteral("12")},
        {"I", QStringLiteral(" -12 "), QStringLiteral("-12")},
        {"I", QStringLiteral("1); DROP TABLE X; --"), QString()},
        {"I", QStringLiteral("12abc"), QString()},
        {"I", QStringLiteral("1,5"), QStringLiteral("1.5")},
        {"N", QStringLiteral("1,5"), QStringLiteral("1.5")},
        {"N", QStringLiteral("2.5E3"), QStringLiteral("2.5E3")},
        {"N", QStringLiteral("1 OR 1=1"), QString()},
        {"N", QStringLiteral("1.234,56"), QString()},
        {"N", QStringLiteral("abc"), QString()},
    };
    const FormatosConversao f = FormatosConversaoPadrao(QStringLiteral("SQLite"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto.toString().toStdString());
        LinhaFixa linha({{QStringLiteral("V"), ftString, c.texto}});
        if (c.esperado.isEmpty()) {
            try {
                literal(linha, f, QString::fromLatin1(c.codigo), QStringLiteral("V"));
                ADD_FAILURE() << "accepted";
            } catch (const ErroValorCampo& e) {
                EXPECT_EQ(e.texto(), QStringLiteral("O valor '%1' do campo V não é um número.").arg(c.texto.toString()));
            }
        } else {
            EXPECT_EQ(literal(linha, f, QString::fromLatin1(c.codigo), QStringLiteral("V")).valor, c.esperado);
        }
    }
}

TEST(ValueLiterals, ChangedFormatSettingsAreUsed)
{
    FormatosConversao f = FormatosConversaoPadrao(QStringLiteral("PostgreSQL"));
    f.data = QStringLiteral("dd.mm.yyyy");
    f.hora = QStringLiteral("hh:nn");
    f.dataHora = QStringLiteral("yyyy/mm/dd hh:nn");
    f.timestamp = QStringLiteral("yyyy-mm-dd hh:nn:ss.zzz");
    f.caixaTexto = QStringLiteral("UpperCase");
    f.blobComoTexto = true;
    LinhaFixa linha(colunasPadrao());
    const struct {
        const char* codigo;
        const char* origem;
        QString esperado;
    } casos[] = {
        {"D", "DAT", QStringLiteral("'07.03.2024'")},
        {"T", "HOR", QStringLiteral("'08:09'")},
        {"DT", "DTH", QStringLiteral("'2024/03/07 08:09'")},
        {"TS", "TSM", QStringLiteral("'2024-03-07 08:09:10.000'")},
        {"S", "TXT", QStringLiteral("E'D''ÁVILA \\\\ X'")},
        {"S", "NULO", QStringLiteral("NULL")},
        {"BL", "BLO", QStringLiteral("'abc'")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        const ResultadoLiteral r = literal(linha, f, QString::fromLatin1(c.codigo), QString::fromLatin1(c.origem));
        EXPECT_EQ(r.valor, c.esperado);
        EXPECT_FALSE(r.parametro);
    }
    f.caixaTexto = QStringLiteral("LowerCase");
    EXPECT_EQ(literal(linha, f, QStringLiteral("S"), QStringLiteral("TXT")).valor, QStringLiteral("E'd''ávila \\\\ x'"));

    // Dates typed by users are read in the regional settings given.
    f.regional.ShortDateFormat = QStringLiteral("mm/dd/yyyy");
    EXPECT_EQ(literal(linha, f, QStringLiteral("D"), QString(), QStringLiteral("12/25/2024")).valor,
              QStringLiteral("'25.12.2024'"));
}

TEST(ValueLiterals, FormatSettingsAreReadFromTheKnowledgeBaseOfTheTargetKind)
{
    BaseProjetoTeste base;
    base.inserir(QStringLiteral("VESK_CONFIGURACAO"), {{"VESK_CONFIGURACAO_ID", 90001},
                                                       {"VESK_CONFIGURACAO_NOME", QStringLiteral("FORMATDATE_MYSQL")},
                                                       {"VESK_CONFIGURACAO_VALOR", QStringLiteral(" dd-mm-yyyy ")}});
    RecordingUiHooks ui;
    const FormatosConversao mysql = LerFormatosConversao(QStringLiteral("MySQL"), base.kb(), ui);
    EXPECT_EQ(mysql.data, QStringLiteral("dd-mm-yyyy"));
    EXPECT_EQ(mysql.hora, QStringLiteral("hh:mm:ss"));
    EXPECT_EQ(mysql.timestamp, QStringLiteral("yyyy-mm-dd hh:mm:ss"));
    EXPECT_EQ(mysql.caixaTexto, QStringLiteral("Normal"));
    EXPECT_FALSE(mysql.blobComoTexto);
    const FormatosConversao oracle = LerFormatosConversao(QStringLiteral("Oracle"), base.kb(), ui);
    EXPECT_TRUE(oracle.hora.isEmpty());
    EXPECT_EQ(oracle.toTimestampOracle, QStringLiteral("YYYY-MM-DD HH24:MI:SS.FF"));
    EXPECT_TRUE(ui.erros.isEmpty()) << ui.erros.join('\n').toStdString();
}

TEST(ValueLiterals, AnUnreadableDateIsLoggedAndGivesNoValue)
{
    LinhaFixa linha({{QStringLiteral("NASC"), ftDate, QStringLiteral("31/02/2024")},
                     {QStringLiteral("ISO"), ftDate, QStringLiteral("2024-03-07")}});
    const FormatosConversao f = FormatosConversaoPadrao(QStringLiteral("PostgreSQL"));
    MemoLista memo;
    LogsRegistro logs{&memo, {}};
    EXPECT_EQ(literal(linha, f, QStringLiteral("D"), QStringLiteral("NASC"), std::nullopt, logs).valor, QString());
    EXPECT_EQ(memo.linhas(),
              QStringList({QStringLiteral("Ocorreu o Seguinte erro ao Formatar Campo do Tipo Data: '31/02/2024' não é uma "
                                          "data e hora válida"),
                           QStringLiteral("Registro (5)"), QStringLiteral("Campo: NASC Valor: 31/02/2024")}));
    memo.limpar();
    EXPECT_EQ(literal(linha, f, QStringLiteral("DT"), QString(), QStringLiteral("amanhã"), logs).valor, QString());
    EXPECT_EQ(memo.linhas(), QStringList({QStringLiteral("Ocorreu o Seguinte erro ao Formatar Campo do Tipo Data/Hora: "
                                                         "'amanhã' não é uma data e hora válida"),
                                          QStringLiteral("Registro (5)")}));
    // Databases without date types keep ISO texts.
    EXPECT_EQ(literal(linha, f, QStringLiteral("D"), QStringLiteral("ISO")).valor, QStringLiteral("'2024-03-07'"));
}

TEST(ValueLiterals, ATextHoldingNulCannotBeWritten)
{
    LinhaFixa linha({{QStringLiteral("V"), ftString, QString(QStringLiteral("a")) + QChar(0) + QStringLiteral("b")}});
    const FormatosConversao f = FormatosConversaoPadrao(QStringLiteral("PostgreSQL"));
    EXPECT_THROW(literal(linha, f, QStringLiteral("S"), QStringLiteral("V")), ErroValorCampo);
}

TEST(ValueLiterals, AMissingSourceFieldIsAnError)
{
    LinhaFixa linha(colunasPadrao());
    const FormatosConversao f = FormatosConversaoPadrao(QStringLiteral("PostgreSQL"));
    try {
        literal(linha, f, QStringLiteral("S"), QStringLiteral("NAOEXISTE"));
        FAIL() << "accepted";
    } catch (const ErroValorCampo& e) {
        EXPECT_EQ(e.texto(), QStringLiteral("Campo 'NAOEXISTE' não encontrado."));
    }
}

}  // namespace

// Dates kept as ISO text are read record after record: every form gives the value of the
// general ISO reading, broken ones keep their error, and a regional setting that can read
// the text itself still comes first.
TEST(ValueLiterals, IsoDateTextsReadLikeTheGeneralIsoReading)
{
    const RegionalSettings pt;
    auto valor = [](int a, int m, int d, int h = 0, int n = 0, int s = 0, int z = 0) {
        return DataHoraDeQt(QDateTime(QDate(a, m, d), QTime(h, n, s, z), Qt::UTC));
    };
    const struct {
        const char* texto;
        std::optional<double> dataHora;   // nullopt: not a date
    } casos[] = {
        {"2024-03-07", valor(2024, 3, 7)},
        {"2024-03-07 08:09:10", valor(2024, 3, 7, 8, 9, 10)},
        {"2024-03-07T08:09:10.123", valor(2024, 3, 7, 8, 9, 10, 123)},
        {"2024-03-07 08:09", valor(2024, 3, 7, 8, 9)},            // forms left to the general reading
        {"2024-03-07T08:09:10.5", valor(2024, 3, 7, 8, 9, 10, 500)},
        {"1800-01-01 12:00:00", valor(1800, 1, 1, 12)},          // before day zero
        {"2024-02-29", valor(2024, 2, 29)},
        {"2023-02-29", std::nullopt},
        {"2024-13-01", std::nullopt},
        {"0000-01-01", std::nullopt},
        {"2024-03-07 25:00:00", std::nullopt},
        {"2024-03-07 08:09:10.12x", std::nullopt},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        const QString texto = QString::fromLatin1(c.texto);
        if (!c.dataHora) {
            EXPECT_THROW(LerTextoDataHora(texto, LeituraData::DataHora, pt), ErroValorCampo);
            EXPECT_THROW(LerTextoDataHora(texto, LeituraData::Data, pt), ErroValorCampo);
            continue;
        }
        EXPECT_EQ(LerTextoDataHora(texto, LeituraData::DataHora, pt), *c.dataHora);
        EXPECT_EQ(LerTextoDataHora(texto, LeituraData::Data, pt), std::floor(*c.dataHora));
    }

    RegionalSettings anoDiaMes;
    anoDiaMes.ShortDateFormat = QStringLiteral("yyyy-dd-mm");
    anoDiaMes.DateSeparator = QLatin1Char('-');
    EXPECT_EQ(LerTextoDataHora(QStringLiteral("2024-03-07"), LeituraData::Data, anoDiaMes), valor(2024, 7, 3));
}

TEST(ValueLiterals, DatePatternsReadAheadForATableGiveTheSameLiterals)
{
    const QVector<ColunaFixa> colunas = {
        {QStringLiteral("DAT"), ftDate, QDate(2024, 3, 7)},
        {QStringLiteral("DTX"), ftString, QStringLiteral("1999-12-31")},
        {QStringLiteral("HOR"), ftTime, QTime(8, 9, 10, 250)},
        {QStringLiteral("TSM"), ftTimeStamp, QDateTime(QDate(2024, 3, 7), QTime(23, 59, 59, 7))},
        {QStringLiteral("TSX"), ftString, QStringLiteral("2010-01-01 00:00:37")},
        {QStringLiteral("MEIA"), ftTimeStamp, QDateTime(QDate(1850, 3, 7), QTime(0, 0))},
        {QStringLiteral("NULO"), ftTimeStamp, QVariant(QMetaType(QMetaType::QDateTime))},
    };
    LinhaFixa linha(colunas);
    const char* padroes[] = {"", "dd/mm/yyyy", "yyyy-mm-dd hh:nn:ss", "yyyy-mm-dd hh:nn:ss.zzz", "d 'de' mmmm",
                             "hh:nn am/pm", "dd/mm/yyyy hh:nn"};
    RegionalSettings aspas;
    aspas.DateSeparator = QLatin1Char('\'');
    aspas.TimeSeparator = QLatin1Char('\\');
    for (const char* tipo : {"SQLite", "MySQL", "PostgreSQL", "SQLServer", "Firebird"}) {
        for (const RegionalSettings& regional : {RegionalSettings(), aspas}) {
            for (const char* padrao : padroes) {
                SCOPED_TRACE(std::string(tipo) + " " + padrao);
                FormatosConversao f = FormatosConversaoPadrao(QString::fromLatin1(tipo), regional);
                f.data = f.dataHora = QString::fromUtf8(padrao);
                f.timestamp = QStringLiteral("yyyy-mm-dd hh:nn:ss");
                const PadroesDataConversao lidos(f);
                for (const auto& [codigo, origem] : {std::pair{"D", "DAT"}, {"D", "DTX"}, {"DT", "TSM"}, {"DT", "HOR"},
                                                     {"TS", "TSM"}, {"TS", "TSX"}, {"DT", "MEIA"}, {"TS", "NULO"},
                                                     {"T", "HOR"}}) {
                    SCOPED_TRACE(origem);
                    EntradaLiteral e;
                    e.tipo = QString::fromLatin1(codigo);
                    e.campoOrigem = QString::fromLatin1(origem);
                    const QString semPadroes = LiteralCampo(e, linha.linha(), f, LogsRegistro()).valor;
                    e.padroesData = &lidos;
                    EXPECT_EQ(LiteralCampo(e, linha.linha(), f, LogsRegistro()).valor, semPadroes);
                }
            }
        }
    }
}

TEST(ValueLiterals, APatternReadOnceForAFileWritesWhatTheConversionFormatterWrites)
{
    RegionalSettings aspas;
    aspas.DateSeparator = QLatin1Char('\'');
    aspas.TimeSeparator = QLatin1Char('\\');
    RegionalSettings semSegundos;
    semSegundos.LongTimeFormat = QStringLiteral("hh:nn");
    const char* padroes[] = {"", "dd/mm/yyyy", "yyyy-mm-dd hh:nn:ss", "yyyy-mm-dd hh:nn:ss.zzz", "hh:nn:ss 'h'",
                             "d 'de' mmmm", "hh:nn am/pm", "hh:nn:ss am/pm", "c", "tt", "dd/mm/yyyy hh:nn", "s"};
    const double valores[] = {0.0, 45356.0, 45356.58969, 45356.999999999, 45356.0000115740, -1.25, 0.34011574074,
                              2958465.99999};
    for (const RegionalSettings& regional : {RegionalSettings(), semSegundos, aspas}) {
        for (const char* padrao : padroes) {
            SCOPED_TRACE(padrao);
            const QString formato = QString::fromUtf8(padrao);
            const FormatoDataConversao lido(formato, regional);
            for (const double v : valores) {
                SCOPED_TRACE(v);
                QString texto = QStringLiteral(";");
                lido.anexar(texto, v);
                EXPECT_EQ(texto, QStringLiteral(";") + FormatarDataConversao(formato, v, regional));
            }
        }
    }
}
