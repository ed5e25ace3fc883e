// Values that a target would change are refused, naming the field and the value; the rest
// are written so that they read back exactly: floats per target kind (NaN, infinities,
// negative zero, values below Firebird's literals), decimals in SQLite and against the
// target column's digits, texts against the column's length, fractions of a second, and
// values bound as parameters (empty kept apart from NULL, bytes and texts as the column
// takes them, NUL refused).
#include "pipeline_fixture.h"

#include "common/text/datetime_format.h"
#include "engine/record/target_columns.h"
#include "engine/record/value_literals.h"
#include "engine/record/value_refusal.h"
#include "tests/support/test_environment.h"

#include <QDateTime>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

using enum TFieldType;

constexpr double kInf = std::numeric_limits<double>::infinity();
const char* const kRecusado = "refused";
const char* const kVinculado = "bound";

// The literal, "bound" (the value goes as a parameter) or "refused" with a message that
// names the field and the value.
QString literalFlutuante(double valor, const char* tipo)
{
    try {
        const auto l = LiteralFlutuante(valor, QString::fromLatin1(tipo), QStringLiteral("DBL"));
        return l ? *l : QString::fromLatin1(kVinculado);
    } catch (const ErroValorRecusado& e) {
        EXPECT_TRUE(e.texto().contains(QStringLiteral("do campo DBL"))) << e.texto().toStdString();
        return QString::fromLatin1(kRecusado);
    }
}

TEST(ValueFidelity, FloatsAreWrittenAsTheTargetKindKeepsThemOrRefused)
{
    const struct {
        double valor;
        const char* PostgreSQL;
        const char* MySQL;
        const char* Firebird;
        const char* SQLite;
    } casos[] = {
        {0.1, "0.1", "0.1", "0.1", "0.1"},
        {1.0 / 3.0, "0.3333333333333333", "0.3333333333333333", "0.3333333333333333", "0.3333333333333333"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308", "1.7976931348623157e+308",
         "1.7976931348623157e+308", "1.7976931348623157e+308"},
        {-std::numeric_limits<double>::min(), "-2.2250738585072014e-308", "-2.2250738585072014e-308", kVinculado,
         "-2.2250738585072014e-308"},
        {std::numeric_limits<double>::denorm_min(), "5e-324", "5e-324", kVinculado, "5e-324"},
        {0.0, "0", "0", "0", "0"},
        {-0.0, "'-0'", kRecusado, "-0e0", kRecusado},
        {kInf, "'Infinity'", kRecusado, kRecusado, "9e999"},
        {-kInf, "'-Infinity'", kRecusado, kRecusado, "-9e999"},
        {std::numeric_limits<double>::quiet_NaN(), "'NaN'", kRecusado, kRecusado, kRecusado},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        EXPECT_EQ(literalFlutuante(c.valor, "PostgreSQL"), QString::fromLatin1(c.PostgreSQL));
        EXPECT_EQ(literalFlutuante(c.valor, "MySQL"), QString::fromLatin1(c.MySQL));
        EXPECT_EQ(literalFlutuante(c.valor, "Firebird"), QString::fromLatin1(c.Firebird));
        EXPECT_EQ(literalFlutuante(c.valor, "Interbase"), QString::fromLatin1(c.Firebird));
        EXPECT_EQ(literalFlutuante(c.valor, "SQLite"), QString::fromLatin1(c.SQLite));
    }
}

TEST(ValueFidelity, TheRefusalOfAFloatNamesFieldValueAndTarget)
{
    try {
        LiteralFlutuante(kInf, QStringLiteral("MySQL"), QStringLiteral("DBL"));
        FAIL() << "written";
    } catch (const ErroValorRecusado& e) {
        EXPECT_EQ(e.texto(), QStringLiteral("Registro recusado: o valor Infinity do campo DBL não pode ser gravado sem "
                                            "alteração: a base MySQL não guarda o infinito."));
    }
}

TEST(ValueFidelity, DecimalCanonicalTextHasNoExponentNoLeadingAndNoTrailingZeros)
{
    const struct {
        const char* entrada;
        const char* canonico;
    } casos[] = {
        {"1234.5000", "1234.5"},   {"-0.0001", "-0.0001"}, {"1e+14", "100000000000000"}, {"-1.5e-3", "-0.0015"},
        {"000.100", "0.1"},        {"-0", "0"},            {"-0.000", "0"},              {"+7", "7"},
        {"99999999999999.9999", "99999999999999.9999"},    {"5e-5", "0.00005"},          {"12.", "12"},
        // Texts already canonical are kept; the forms next to them are rewritten.
        {"0", "0"},                {"-0.5", "-0.5"},       {"0.5", "0.5"},               {"-12345.67", "-12345.67"},
        {"7", "7"},                {"-7", "-7"},           {"10", "10"},                 {"0.50", "0.5"},
        {"00", "0"},               {"-00.5", "-0.5"},      {".5", "0.5"},                {"-.5", "-0.5"},
        {" 1.5", "1.5"},           {"1.5 ", "1.5"},        {"1.0", "1"},                 {"1.05", "1.05"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(DecimalCanonico(QString::fromLatin1(c.entrada)), QString::fromLatin1(c.canonico)) << c.entrada;
}

TEST(ValueFidelity, SqliteRefusesDecimalsItWouldKeepAsAnotherDouble)
{
    const auto sqlite = QStringLiteral("SQLite");
    for (const char* aceito : {"1234.5678", "0.0001", "100000000000000", "-9223372036854775808", "0.1",
                               "123456789012345"})
        EXPECT_EQ(LiteralDecimal(QString::fromLatin1(aceito), sqlite, QStringLiteral("NUM")), QString::fromLatin1(aceito));
    for (const char* recusado : {"99999999999999.9999", "-12345678901234.5678", "9223372036854775808.5"})
        EXPECT_THROW(LiteralDecimal(QString::fromLatin1(recusado), sqlite, QStringLiteral("NUM")), ErroValorRecusado)
            << recusado;
    // Other kinds read the decimal text exactly.
    EXPECT_EQ(LiteralDecimal(QStringLiteral("99999999999999.9999"), QStringLiteral("PostgreSQL"), QStringLiteral("NUM")),
              QStringLiteral("99999999999999.9999"));
}

TFieldDef colunaExata(int precisao, int escala)
{
    TFieldDef c;
    c.FieldName = QStringLiteral("NUM");
    c.DataType = ftFMTBcd;
    c.Precision = precisao;
    c.Size = escala;
    return c;
}

bool cabeNaColuna(const char* numero, const TFieldDef& coluna, const char* tipo)
{
    try {
        VerificarDecimalNaColuna(QString::fromLatin1(numero), coluna, QString::fromLatin1(tipo), QStringLiteral("NUM"));
        return true;
    } catch (const ErroValorRecusado& e) {
        EXPECT_TRUE(e.texto().contains(QString::fromLatin1(numero))) << e.texto().toStdString();
        return false;
    }
}

TEST(ValueFidelity, ADecimalTheColumnWouldRoundOrCannotHoldIsRefused)
{
    const TFieldDef n184 = colunaExata(18, 4);
    const TFieldDef n92 = colunaExata(9, 2);
    const TFieldDef n42 = colunaExata(4, 2);
    const struct {
        const char* numero;
        const TFieldDef* coluna;
        bool PostgreSQL;   // also MySQL
        bool Firebird;     // an integer of the scale's units, by the declared precision
        bool SQLite;       // no limit of its own
    } casos[] = {
        {"99999999999999.9999", &n184, true, true, true},
        {"100000000000000", &n184, false, true, true},
        {"922337203685477.5807", &n184, false, true, true},
        {"922337203685477.5808", &n184, false, false, true},
        {"1.23456", &n184, false, false, true},
        {"-0.0001", &n184, true, true, true},
        {"1.50000", &n184, true, true, true},
        {"9999999.99", &n92, true, true, true},
        {"21474836.47", &n92, false, true, true},
        {"21474836.48", &n92, false, false, true},
        {"327.67", &n42, false, true, true},
        {"-327.68", &n42, false, true, true},
        {"327.68", &n42, false, false, true},
        {"99.99", &n42, true, true, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        EXPECT_EQ(cabeNaColuna(c.numero, *c.coluna, "PostgreSQL"), c.PostgreSQL);
        EXPECT_EQ(cabeNaColuna(c.numero, *c.coluna, "MySQL"), c.PostgreSQL);
        EXPECT_EQ(cabeNaColuna(c.numero, *c.coluna, "Firebird"), c.Firebird);
        EXPECT_EQ(cabeNaColuna(c.numero, *c.coluna, "SQLite"), c.SQLite);
    }
}

TEST(ValueFidelity, AFractionForAnIntegerColumnIsRefusedAndZerosAfterThePointPass)
{
    // Firebird reports its NUMERIC(p,0) as the integer that keeps it.
    const struct {
        const char* numero;
        bool cabe;   // PostgreSQL, MySQL and Firebird; SQLite keeps every one as it is
    } casos[] = {
        {"5", true},   {"5.000", true}, {"-12.0", true},     {"1e+15", true},           {"9223372036854775807", true},
        {"0.5", false}, {"-0.5", false}, {"1.001", false},   {"99999999.999999", false}, {"1.5e-3", false},
        {"2.25", false},
    };
    for (const TFieldType tipo : {ftSmallint, ftInteger, ftLargeint}) {
        TFieldDef coluna;
        coluna.DataType = tipo;
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.numero) + " " + NomeFieldType(tipo).toStdString());
            for (const char* kind : {"PostgreSQL", "MySQL", "Firebird"})
                EXPECT_EQ(cabeNaColuna(c.numero, coluna, kind), c.cabe) << kind;
            EXPECT_TRUE(cabeNaColuna(c.numero, coluna, "SQLite"));
        }
    }
}

TEST(ValueFidelity, ATextLongerThanItsColumnIsRefusedCountingCharactersNotUnits)
{
    TFieldDef c;
    c.DataType = ftString;
    c.Size = 3;
    const QString emojis = QString::fromUtf8("😀😀😀");   // 3 characters, 6 UTF-16 units
    EXPECT_NO_THROW(VerificarTextoNaColuna(emojis, c, QStringLiteral("PostgreSQL"), QStringLiteral("TXT")));
    EXPECT_THROW(VerificarTextoNaColuna(QStringLiteral("abcd"), c, QStringLiteral("PostgreSQL"), QStringLiteral("TXT")),
                 ErroValorRecusado);
    // SQLite keeps any length whatever its declared size.
    EXPECT_NO_THROW(VerificarTextoNaColuna(QStringLiteral("abcd"), c, QStringLiteral("SQLite"), QStringLiteral("TXT")));
}

TEST(ValueFidelity, ATextOutsideItsColumnsSingleByteCharacterSetIsRefused)
{
    TFieldDef latin1;
    latin1.DataType = ftMemo;
    latin1.CharacterSet = QStringLiteral("ISO8859_1");
    TFieldDef ascii = latin1;
    ascii.CharacterSet = QStringLiteral("ASCII");
    TFieldDef utf8 = latin1;
    utf8.CharacterSet = QStringLiteral("UTF8");
    const QString fb = QStringLiteral("Firebird");
    const struct {
        const char* texto;
        bool latin1;
        bool ascii;
    } casos[] = {{"Ação ÿ", true, false}, {"plain", true, true}, {"Ωμέγα", false, false}, {"😀", false, false},
                 {"€", false, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        const QString t = QString::fromUtf8(c.texto);
        auto aceita = [&](const TFieldDef& coluna) {
            try {
                VerificarTextoNaColuna(t, coluna, fb, QStringLiteral("TXT"));
                return true;
            } catch (const ErroValorRecusado& e) {
                EXPECT_TRUE(e.texto().contains(t) && e.texto().contains(QStringLiteral("TXT"))) << e.texto().toStdString();
                return false;
            }
        };
        EXPECT_EQ(aceita(latin1), c.latin1);
        EXPECT_EQ(aceita(ascii), c.ascii);
        EXPECT_TRUE(aceita(utf8));
    }
}

TEST(ValueFidelity, BoundValuesKeepEmptyApartFromNullAndTakeTheColumnsKind)
{
    TFieldDef texto;
    texto.DataType = ftMemo;
    TFieldDef binario;
    binario.DataType = ftBlob;
    const QString pg = QStringLiteral("PostgreSQL");

    // A driver hands an empty blob or text over as a null QByteArray or QString: still empty.
    const QVariant blobVazio = ValorParaColuna(QVariant(QByteArray()), &binario, pg, QStringLiteral("BIN"));
    ASSERT_EQ(blobVazio.typeId(), QMetaType::QByteArray);
    EXPECT_FALSE(blobVazio.toByteArray().isNull());
    const QVariant textoVazio = ValorParaColuna(QVariant(QString()), nullptr, pg, QStringLiteral("MEMO"));
    EXPECT_FALSE(textoVazio.toString().isNull());
    EXPECT_TRUE(ValorParaColuna(QVariant(QMetaType(QMetaType::QByteArray)), &binario, pg, QStringLiteral("BIN")).isNull());

    // Bytes for a text column are read as UTF-8; a text for a binary column is its UTF-8.
    EXPECT_EQ(ValorParaColuna(QByteArray("Ol\xc3\xa1"), &texto, pg, QStringLiteral("MEMO")), QVariant(QString::fromUtf8("Olá")));
    EXPECT_EQ(ValorParaColuna(QString::fromUtf8("Olá"), &binario, pg, QStringLiteral("BIN")), QVariant(QByteArray("Ol\xc3\xa1")));
    // Bytes with zeros stay bytes for a binary column.
    EXPECT_EQ(ValorParaColuna(QByteArray("a\0b", 3), &binario, pg, QStringLiteral("BIN")), QVariant(QByteArray("a\0b", 3)));

    // Refused: bytes that are no UTF-8 for a text column, and NUL in any text.
    EXPECT_THROW(ValorParaColuna(QByteArray("\xff\xfe"), &texto, pg, QStringLiteral("MEMO")), ErroValorRecusado);
    const QString comNulo = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    EXPECT_THROW(ValorParaColuna(comNulo, nullptr, pg, QStringLiteral("MEMO")), ErroValorRecusado);
    EXPECT_THROW(ValorParaColuna(QByteArray("a\0b", 3), &texto, pg, QStringLiteral("MEMO")), ErroValorRecusado);
}

TEST(ValueFidelity, APatternEndingWithTheSecondsKeepsTheMilliseconds)
{
    const RegionalSettings r;
    const double comFracao = DataHoraDeQt(QDateTime(QDate(2024, 1, 31), QTime(8, 9, 10, 120)));
    const double semFracao = DataHoraDeQt(QDateTime(QDate(2024, 1, 31), QTime(8, 9, 10)));
    const struct {
        const char* formato;
        double valor;
        const char* texto;
    } casos[] = {
        {"yyyy-mm-dd hh:nn:ss", comFracao, "2024-01-31 08:09:10.120"},
        {"mm/dd/yyyy hh:mm:ss", comFracao, "01/31/2024 08:09:10.120"},
        {"hh:mm:ss", comFracao, "08:09:10.120"},
        {"yyyy-mm-dd hh:nn:ss", semFracao, "2024-01-31 08:09:10"},
        {"yyyy-mm-dd hh:nn:ss.zzz", comFracao, "2024-01-31 08:09:10.120"},
        {"hh:nn", comFracao, "08:09"},
        {"mm/dd/yyyy", comFracao, "01/31/2024"},
        {"", comFracao, "31/01/2024 08:09:10.120"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FormatarDataConversao(QString::fromLatin1(c.formato), c.valor, r), QString::fromLatin1(c.texto))
            << c.formato;
}

TEST(ValueFidelity, AFractionOfASecondTheColumnWouldCutRefusesTheRecord)
{
    LinhaFixa linha({{QStringLiteral("TSP"), ftTimeStamp, QDateTime(QDate(2024, 1, 31), QTime(8, 9, 10, 120))},
                     {QStringLiteral("HOR"), ftTime, QTime(8, 9, 10, 500)},
                     {QStringLiteral("INTEIRO"), ftTimeStamp, QDateTime(QDate(2024, 1, 31), QTime(8, 9, 10))}});
    const FormatosConversao f = FormatosConversaoPadrao(QStringLiteral("MySQL"));
    auto literalNaColuna = [&](const char* tipo, const char* campo, int fracao) {
        TFieldDef coluna;
        coluna.DataType = ftDateTime;
        coluna.FractionalSeconds = fracao;
        EntradaLiteral e;
        e.tipo = QString::fromLatin1(tipo);
        e.campoOrigem = QString::fromLatin1(campo);
        e.colunaDestino = &coluna;
        try {
            return LiteralCampo(e, linha.linha(), f, LogsRegistro()).valor;
        } catch (const ErroValorRecusado& erro) {
            EXPECT_TRUE(erro.texto().contains(QString::fromLatin1(campo))) << erro.texto().toStdString();
            return QString::fromLatin1(kRecusado);
        }
    };
    const struct {
        const char* tipo;
        const char* campo;
        int fracao;   // decimals of a second the column keeps; -1 unknown
        const char* literal;
    } casos[] = {
        {"TS", "TSP", 3, "'2024-01-31 08:09:10.120'"},
        {"TS", "TSP", 2, "'2024-01-31 08:09:10.120'"},
        {"TS", "TSP", 1, kRecusado},
        {"DT", "TSP", 0, kRecusado},
        {"DT", "TSP", -1, "'2024-01-31 08:09:10.120'"},
        {"T", "HOR", 1, "'08:09:10.500'"},
        {"T", "HOR", 0, kRecusado},
        {"TS", "INTEIRO", 0, "'2024-01-31 08:09:10'"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(literalNaColuna(c.tipo, c.campo, c.fracao), QString::fromLatin1(c.literal))
            << c.tipo << " " << c.campo << " " << c.fracao;
}

TEST(ValueFidelity, TimeTextsReadToTheMillisecondAndFinerOnesRefuseTheRecord)
{
    // As MariaDB hands TIME(6) over and SQLite keeps what it was given: texts.
    const FormatosConversao f = FormatosConversaoPadrao(QStringLiteral("PostgreSQL"));
    const struct {
        const char* tipo;
        TFieldType tipoCampo;
        const char* texto;
        const char* literal;
    } casos[] = {
        {"T", ftTime, "08:09:10.123000", "'08:09:10.123'"},
        {"T", ftTime, "23:59:59.999000000", "'23:59:59.999'"},
        {"T", ftTime, "00:00:00.000000", "'00:00:00'"},
        {"T", ftTime, "08:09:10.000001", kRecusado},
        {"TS", ftString, "2024-01-31 08:09:10.500000", "'2024-01-31 08:09:10.500'"},
        {"TS", ftString, "2024-01-31 08:09:10.123456", kRecusado},
        {"DT", ftString, "0001-01-01 00:00:00.0001", kRecusado},
        {"DT", ftString, "9999-12-31 23:59:59.999000", "'9999-12-31 23:59:59.999'"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.texto);
        LinhaFixa linha({{QStringLiteral("V"), c.tipoCampo, QString::fromLatin1(c.texto)}});
        EntradaLiteral e;
        e.tipo = QString::fromLatin1(c.tipo);
        e.campoOrigem = QStringLiteral("V");
        try {
            EXPECT_EQ(LiteralCampo(e, linha.linha(), f, LogsRegistro()).valor, QString::fromLatin1(c.literal));
        } catch (const ErroValorRecusado& erro) {
            EXPECT_EQ(kRecusado, std::string(c.literal));
            EXPECT_TRUE(erro.texto().contains(QStringLiteral("o valor %1 do campo V").arg(QString::fromLatin1(c.texto))))
                << erro.texto().toStdString();
        }
    }
}

TEST(ValueFidelity, MessagesShowControlCharactersByCodeAndCutLongValues)
{
    EXPECT_EQ(ValorParaMensagem(QStringLiteral("a") + QChar(0) + QStringLiteral("b\r\n")), QStringLiteral("a#0b#13#10"));
    EXPECT_EQ(ValorParaMensagem(QString(70, QLatin1Char('x'))), QString(60, QLatin1Char('x')) + QStringLiteral("..."));
    EXPECT_EQ(ValorParaMensagem(QString::fromUtf8("Ação 😀")), QString::fromUtf8("Ação 😀"));
}

TEST(ValueFidelity, BytesWrittenAsTextAreReadAsUtf8OrRefused)
{
    LinhaFixa linha({{QStringLiteral("UTF"), ftBlob, QByteArray("Ol\xc3\xa1")},
                     {QStringLiteral("LIXO"), ftBlob, QByteArray("\xff\xfe")}});
    const FormatosConversao f = FormatosConversaoPadrao(QStringLiteral("PostgreSQL"));
    EntradaLiteral e;
    e.tipo = QStringLiteral("S");
    e.campoOrigem = QStringLiteral("UTF");
    EXPECT_EQ(LiteralCampo(e, linha.linha(), f, LogsRegistro()).valor, QString::fromUtf8("'Olá'"));
    e.campoOrigem = QStringLiteral("LIXO");
    EXPECT_THROW(LiteralCampo(e, linha.linha(), f, LogsRegistro()), ErroValorRecusado);
}

TEST(ValueFidelity, AStringHoldingNulRefusesTheRecordNamingFieldAndValue)
{
    LinhaFixa linha({{QStringLiteral("V"), ftString, QStringLiteral("a") + QChar(0) + QStringLiteral("b")}});
    const FormatosConversao f = FormatosConversaoPadrao(QStringLiteral("SQLite"));
    EntradaLiteral e;
    e.tipo = QStringLiteral("S");
    e.campoOrigem = QStringLiteral("V");
    e.campoDestino = QStringLiteral("DESTINO_V");
    try {
        LiteralCampo(e, linha.linha(), f, LogsRegistro());
        FAIL() << "written";
    } catch (const ErroValorRecusado& erro) {
        EXPECT_TRUE(erro.texto().contains(QStringLiteral("o valor a#0b do campo DESTINO_V"))) << erro.texto().toStdString();
    }
}

}  // namespace
