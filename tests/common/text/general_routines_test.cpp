/*
 * Checks the general text routines one behaviour at a time: the host name and address, padding and
 * filtering, integer writing, rounding, and the zero date. It also covers the sequence counter
 * that reports errors into a memo, and the searches whose positions count from 1.
 */
#include "common/text/general_routines.h"

#include <QHostInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(GeneralRoutines, WorkstationNameAndAddress)
{
    // The host name is compared with the live QHostInfo value, so the test depends on the machine
    // it runs on.
    EXPECT_EQ(GetNomeComputador(), QHostInfo::localHostName());
    EXPECT_FALSE(GetNomeComputador().isEmpty());
    const QString ip = GetIPLocal();
    // Empty when the host name has no address; otherwise a dotted IPv4 address.
    if (!ip.isEmpty()) {
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{1,3}(\\.\\d{1,3}){3}$")).match(ip).hasMatch()) << ip.toStdString();
    }
}

// StrZero and CompletarZeros pad on the left with zeros but never cut a longer text.
// PreencherTexto trims first and pads on the right. RemoverCaracteres drops every character in its
// second argument.
TEST(GeneralRoutines, PaddingAndFiltering)
{
    struct {
        QString obtido;
        QString esperado;
    } casos[] = {
        {StrZero(QStringLiteral("123456"), 4), QStringLiteral("123456")},
        {StrZero(QStringLiteral("42"), 5), QStringLiteral("00042")},
        {CompletarZeros(QStringLiteral("42"), 5), QStringLiteral("00042")},
        {RepetirCaractere(QStringLiteral("7"), 3), QStringLiteral("007")},
        {StrZero(QString(), 2), QStringLiteral("00")},
        {PreencherTexto(QStringLiteral(" AB "), QLatin1Char('*'), 5), QStringLiteral("AB***")},
        {PreencherTexto(QStringLiteral(" ABCDEF "), QLatin1Char('*'), 3), QStringLiteral("ABCDEF")},
        {RemoverCaracteres(QStringLiteral("&Arquivo && Sair"), QStringLiteral("&")), QStringLiteral("Arquivo  Sair")},
        {RemoverCaracteres(QStringLiteral("a-b.c/d"), QStringLiteral("./-")), QStringLiteral("abcd")},
        {FormatarNomeCapitalizado(QStringLiteral("  CODIGO_DO CLIENTE  ")), QStringLiteral("Codigo_Do Cliente")},
        {FormatarNomeCapitalizado(QStringLiteral("_abc_def")), QStringLiteral("_abc_Def")},
        {FormatarNomeCapitalizado(QStringLiteral("DESCRIÇÃO_ÚNICA")), QStringLiteral("Descrição_única")},
        {FormatarNomeCapitalizado(QStringLiteral("nome_")), QStringLiteral("Nome_")},
        {FormatarNomeCapitalizado(QString()), QString()},
        {Iif(true, 1, 2).toString(), QStringLiteral("1")},
        {Iif(false, 1, QStringLiteral("dois")).toString(), QStringLiteral("dois")},
    };
    for (const auto& c : casos)
        EXPECT_EQ(c.obtido, c.esperado);
}

// AnexarInteiro appends to whatever the string already holds and puts the zeros after the minus
// sign. The cases reach both ends of qlonglong, including the minimum, whose size has no positive
// counterpart.
TEST(GeneralRoutines, IntegersAreWrittenAsTheirDigitsWithZerosToTheWidth)
{
    const struct {
        qlonglong valor;
        int largura;
        const char* esperado;
    } casos[] = {
        {0, 0, "0"},
        {42, 0, "42"},
        {7, 2, "07"},
        {2024, 2, "2024"},
        {-5, 3, "-05"},
        {std::numeric_limits<qlonglong>::max(), 0, "9223372036854775807"},
        {std::numeric_limits<qlonglong>::min(), 0, "-9223372036854775808"},
    };
    for (const auto& c : casos) {
        QString saida = QStringLiteral("x");
        AnexarInteiro(saida, c.valor, c.largura);
        EXPECT_EQ(saida, QLatin1String("x") + QLatin1String(c.esperado)) << c.valor;
    }
}

// 0.125 is exact in binary, so it goes to the even 0.12. 1.005 is stored just below the half, so
// it gives 1.0. Negative decimals leave 7.0 as it is, while 10 decimals or 1e300 throw
// ErroConversao.
TEST(GeneralRoutines, RoundingGoesToTheEvenNeighbourOnExactHalves)
{
    const struct {
        double valor;
        int decimais;
        double esperado;
    } casos[] = {{2.5, 0, 2.0}, {3.5, 0, 4.0}, {2.345, 1, 2.3}, {-2.5, 0, -2.0}, {1.005, 2, 1.0},
                 {1234.5678, 2, 1234.57}, {7.0, -3, 7.0}, {0.125, 2, 0.12}, {1.0, 9, 1.0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.valor) + " " + std::to_string(c.decimais));
        EXPECT_DOUBLE_EQ(ArredondarDecimais(c.valor, c.decimais), c.esperado);
    }
    EXPECT_THROW(ArredondarDecimais(1.0, 10), ErroConversao);
    EXPECT_THROW(ArredondarDecimais(1e300, 2), ErroConversao);
}

TEST(GeneralRoutines, TimeOfDayAloneLandsOnTheZeroDate)
{
    const QDateTime momento(QDate(2017, 12, 31), QTime(13, 45, 10, 250));
    // Only the clock time is kept, moved onto 1899-12-30, the zero date of the day counts.
    EXPECT_EQ(GetSomenteHora(momento), QDateTime(QDate(1899, 12, 30), QTime(13, 45, 10, 250)));
}

// The number at indice goes up by one and is written back padded to largura. The cases set valor
// to text for width 4 and to a qint64 for widths 0 and 1. A flag of " N " changes nothing. A
// non-integer entry or an index outside the list leaves both untouched and adds one line to the
// memo.
TEST(GeneralRoutines, SequenceCounterOfAutoIncrementFields)
{
    struct Caso {
        QString entrada;
        int indice;
        int largura;
        QString flag;
        QString entradaDepois;
        QVariant valorDepois;
        QString linhaMemo;
    };
    const QVariant antes = QStringLiteral("antes");
    const Caso casos[] = {
        {QStringLiteral("0041"), 0, 4, QStringLiteral("S"), QStringLiteral("0042"), QStringLiteral("0042"), {}},
        {QStringLiteral("0041"), 0, 0, QStringLiteral("S"), QStringLiteral("42"), qint64(42), {}},
        {QStringLiteral("9"), 0, 1, QStringLiteral("S"), QStringLiteral("10"), qint64(10), {}},
        {QStringLiteral("0041"), 0, 4, QStringLiteral(" N "), QStringLiteral("0041"), antes, {}},
        {QStringLiteral("abc"), 0, 4, QStringLiteral("S"), QStringLiteral("abc"), antes,
         QStringLiteral("Ocorreu o Seguinte erro ao Retornar Seq. Tabela Conv: 'abc' não é um valor inteiro válido")},
        {QStringLiteral("1"), 3, 4, QStringLiteral("S"), QStringLiteral("1"), antes,
         QStringLiteral("Ocorreu o Seguinte erro ao Retornar Seq. Tabela Conv: Índice da lista fora dos limites (3)")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.entrada.toStdString() + " " + std::to_string(c.largura));
        QStringList lista{c.entrada};
        QVariant valor = antes;
        MemoLista memo;
        IncSeqTabelaConv(lista, c.indice, c.largura, valor, c.flag, &memo);
        EXPECT_EQ(lista.at(0), c.entradaDepois);
        EXPECT_EQ(valor, c.valorDepois);
        EXPECT_EQ(memo.linhas(), c.linhaMemo.isEmpty() ? QStringList() : QStringList{c.linhaMemo});
    }
    QStringList lista{QStringLiteral("x")};
    QVariant valor;
    IncSeqTabelaConv(lista, 0, 2, valor, QStringLiteral("S"), nullptr);   // no memo: the error is only swallowed
    EXPECT_EQ(lista.at(0), QStringLiteral("x"));
}

TEST(GeneralRoutines, SpecialCharactersOfNames)
{
    // In these cases, letters A to Z, digits, underscore, space and the empty string pass.
    // Accented letters, punctuation, quotes, brackets and symbols such as ´ ¨ º count as special.
    for (const char* nome : {"CLIENTE_NOVO", "Cliente Novo", "ABC123", ""})
        EXPECT_FALSE(ContemCaracteresEspeciais(QString::fromUtf8(nome))) << nome;
    for (const char* nome : {"AÇÃO", "cód", "a-b", "a.b", "a;b", "a´b", "a¨b", "aºb", "a\"b", "a\\b", "a[b", "ü"})
        EXPECT_TRUE(ContemCaracteresEspeciais(QString::fromUtf8(nome))) << nome;
}

TEST(GeneralRoutines, TextsBetweenSquareBrackets)
{
    // Each text found ends with a CR, and text without brackets gives an empty string.
    EXPECT_EQ(GetTextosEntreColchetes(QStringLiteral("[A] e [B]")), QStringLiteral("A\rB\r"));
    EXPECT_EQ(GetTextosEntreColchetes(QStringLiteral("[A][B]")), QStringLiteral("A\r\r"));
    EXPECT_EQ(GetTextosEntreColchetes(QStringLiteral("sem colchetes")), QString());
    EXPECT_EQ(GetTextosEntreColchetes(QString()), QString());
    EXPECT_TRUE(EhColchete(QLatin1Char('[')));
    EXPECT_TRUE(EhColchete(QLatin1Char(']')));
    EXPECT_FALSE(EhColchete(QLatin1Char('(')));
}

TEST(GeneralRoutines, StringSearches)
{
    const QString vendas = QStringLiteral("Vendas 2017");
    // Positions count from 1 and 0 means not found. With only value 1 set, 201 is not found inside
    // 2017, while the whole 2017 is found at 8. Value 2 lets partial text such as das match at 4.
    EXPECT_EQ(LocalizarStr(QStringLiteral("ven"), vendas, 3), 1);
    EXPECT_EQ(LocalizarStr(QStringLiteral("2017"), vendas, 1), 8);
    EXPECT_EQ(LocalizarStr(QStringLiteral("201"), vendas, 1), 0);
    EXPECT_EQ(LocalizarStr(QStringLiteral("ven"), vendas, 2), 0);   // case matters without bit 1
    EXPECT_EQ(LocalizarStr(QStringLiteral("das"), vendas, 2), 4);

    // pos is both input and output: it gives the start of the search and receives the 1-based
    // match. Starting at 3 misses the A at 1, and a pos of 0 finds nothing.
    int pos = 1;
    EXPECT_TRUE(LocalizarPalavraDelimitada(QStringLiteral("B"), QStringLiteral("A B"), pos, QLatin1Char(' ')));
    EXPECT_EQ(pos, 3);
    pos = 3;
    EXPECT_FALSE(LocalizarPalavraDelimitada(QStringLiteral("A"), QStringLiteral("A B"), pos, QLatin1Char(' ')));
    pos = 0;
    EXPECT_FALSE(LocalizarPalavraDelimitada(QStringLiteral("A"), QStringLiteral("A B"), pos, QLatin1Char(' ')));
    pos = 1;
    EXPECT_TRUE(LocalizarPalavraDelimitada(QStringLiteral("c"), QStringLiteral("a;bb;c"), pos, QLatin1Char(';')));
    EXPECT_EQ(pos, 6);

    pos = 2;
    EXPECT_TRUE(LocalizarSubTexto(QStringLiteral("ab"), QStringLiteral("abcab"), pos));
    EXPECT_EQ(pos, 4);
    pos = 6;
    EXPECT_FALSE(LocalizarSubTexto(QStringLiteral("ab"), QStringLiteral("abcab"), pos));
    pos = 1;
    EXPECT_FALSE(LocalizarSubTexto(QString(), QStringLiteral("abc"), pos));
    pos = 2;
    // LocalizarCaractere reports the same pos when the character already sits there.
    EXPECT_TRUE(LocalizarCaractere(QStringLiteral("a.b.c"), pos, QLatin1Char('.')));
    EXPECT_EQ(pos, 2);
    pos = 3;
    EXPECT_TRUE(LocalizarCaractere(QStringLiteral("a.b.c"), pos, QLatin1Char('.')));
    EXPECT_EQ(pos, 4);
}

}  // namespace
