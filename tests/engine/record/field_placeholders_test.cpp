// SubstituirCamposSQL: placeholders filled with the record's values in one pass, and the
// variables of the text.
#include "pipeline_fixture.h"

#include "common/text/variables.h"
#include "engine/record/field_placeholders.h"
#include "engine/record/value_literals.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

using enum TFieldType;

// The columns cover each field type. MARCA holds complete markers, ABERTO an unclosed marker,
// VAZIO a typed null integer, and TEXTO text that looks like an SQL statement.
QVector<ColunaFixa> colunas()
{
    return {
        {QStringLiteral("COD"), ftInteger, 7},
        {QStringLiteral("NOME"), ftString, QStringLiteral("O'Neil")},
        {QStringLiteral("MARCA"), ftString, QStringLiteral("<:COD:> e <:NOME:>")},
        {QStringLiteral("ABERTO"), ftString, QStringLiteral("<:COD")},
        {QStringLiteral("VALOR"), ftFMTBcd, QStringLiteral("10.25")},
        {QStringLiteral("NASC"), ftDate, QDate(2001, 2, 3)},
        {QStringLiteral("HORA"), ftTime, QTime(4, 5, 6)},
        {QStringLiteral("MOMENTO"), ftDateTime, QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6))},
        {QStringLiteral("CARIMBO"), ftTimeStamp, QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6))},
        {QStringLiteral("ATIVO"), ftBoolean, true},
        {QStringLiteral("DADOS"), ftBlob, QByteArray("x'y")},
        {QStringLiteral("VAZIO"), ftInteger, QVariant(QMetaType(QMetaType::Int))},
        {QStringLiteral("TEXTO"), ftString, QStringLiteral("12; DELETE FROM T")},
    };
}

TEST(FieldPlaceholders, EachPlaceholderIsReplacedOnceByItsFieldsLiteral)
{
    const FormatosConversao f = FormatosConversaoPadrao(QStringLiteral("PostgreSQL"));
    // Each case names what it covers, gives a text and gives the expected text after one pass
    // under the PostgreSQL formats.
    const struct {
        const char* nome;
        QString texto;
        QString esperado;
    } casos[] = {
        {"empty text", QString(), QString()},
        {"sub-select of the default", QStringLiteral("[(SELECT X FROM T WHERE ID = <:COD:>)]"),
         QStringLiteral("(SELECT X FROM T WHERE ID = 7)")},
        {"the same field twice", QStringLiteral("<:COD:> + <:COD:>"), QStringLiteral("7 + 7")},
        {"blanks around the name", QStringLiteral("<: COD :>"), QStringLiteral("7")},
        {"text quoted", QStringLiteral("N = <:NOME:>"), QStringLiteral("N = 'O''Neil'")},
        {"a value holding markers is not read again", QStringLiteral("<:MARCA:>"),
         QStringLiteral("'<:COD:> e <:NOME:>'")},
        {"a value holding an opening marker", QStringLiteral("<:ABERTO:>"), QStringLiteral("'<:COD'")},
        {"numeric", QStringLiteral("<:VALOR:>"), QStringLiteral("10.25")},
        {"date, time, date-time, timestamp", QStringLiteral("<:NASC:>|<:HORA:>|<:MOMENTO:>|<:CARIMBO:>"),
         QStringLiteral("'2001-02-03'|'04:05:06'|'2001-02-03 04:05:06'|'2001-02-03 04:05:06'")},
        {"a field type without a rule gets its text quoted", QStringLiteral("<:ATIVO:> <:DADOS:>"),
         QStringLiteral("'True' 'x''y'")},
        {"null", QStringLiteral("ID = <:VAZIO:>"), QStringLiteral("ID = NULL")},
        {"brackets removed", QStringLiteral("[A] [B]"), QStringLiteral("A B")},
    };
    LinhaFixa linha(colunas());
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Empty parameters leave variable replacement off and empty logs record nothing, so only
        // placeholders and brackets change.
        EXPECT_EQ(SubstituirCamposSQL(c.texto, {}, linha.linha(), f, {}), c.esperado);
    }
}

// Each case must throw ErroValorCampo with an exact message: an unclosed marker, an unknown field,
// or a non-numeric value in an integer column.
TEST(FieldPlaceholders, TextsThatCannotBeFilledEndWithAClearError)
{
    const FormatosConversao f = FormatosConversaoPadrao(QStringLiteral("MySQL"));
    const struct {
        QString texto;
        QString mensagem;
    } casos[] = {
        {QStringLiteral("ID = <:COD"), QStringLiteral("O campo iniciado por \"<:\" não termina com \":>\": <:COD")},
        {QStringLiteral("ID = <:NAOEXISTE:>"), QStringLiteral("Campo 'NAOEXISTE' não encontrado.")},
        {QStringLiteral("ID = <:TEXTO:>"), QStringLiteral("O valor '12; DELETE FROM T' do campo TEXTO não é um número.")},
    };
    // TEXTO is declared ftInteger but holds non-numeric text, so it must be rejected rather than
    // pasted unquoted into the SQL.
    LinhaFixa linha({{QStringLiteral("COD"), ftInteger, 1},
                     {QStringLiteral("TEXTO"), ftInteger, QStringLiteral("12; DELETE FROM T")}});
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        try {
            SubstituirCamposSQL(c.texto, {}, linha.linha(), f, {});
            // Reaching this line means the text was filled instead of refused.
            ADD_FAILURE() << "accepted";
        } catch (const ErroValorCampo& e) {
            EXPECT_EQ(e.texto(), c.mensagem);
        }
    }
}

TEST(FieldPlaceholders, VariablesAreReplacedBeforeTheValuesGoIn)
{
    BaseProjetoTeste base;
    base.projeto(1);
    base.variavel(1, QStringLiteral("LOJA"), QStringLiteral("I"), QStringLiteral("3"));
    base.variavel(2, QStringLiteral("CIDADE"), QStringLiteral("C"), QStringLiteral("São João d'El-Rei"), 1);
    const FormatosConversao f = FormatosConversaoPadrao(QStringLiteral("MySQL"));
    // The row's text holds "@LOJA": it is data and stays as it is.
    LinhaFixa linha({{QStringLiteral("EMAIL"), ftString, QStringLiteral("a@LOJA.com")}});
    // The variable pass runs only with substituirVariaveis set; threadId 9 is the number shown in
    // the message about variables that were not found.
    ParametrosCamposSQL p;
    p.conversaoId = 1;
    p.threadId = 9;
    p.baseConhecimento = &base.kb();
    p.substituirVariaveis = true;
    MemoLista memo;
    QString agendamento;
    // The logs send each message to the memo and to a callback, which here joins the lines with
    // '\r' so the test can compare everything it received.
    LogsRegistro logs{&memo, [&](const QString& l) { agendamento += l + QLatin1Char('\r'); }};
    // LOJA comes out as 3 unquoted, and CIDADE comes out quoted with its apostrophe doubled. The
    // "@LOJA" inside the EMAIL value stays because values are filled in after the variables are
    // replaced.
    EXPECT_EQ(SubstituirCamposSQL(QStringLiteral("LOJA = @LOJA AND CIDADE = @CIDADE AND EMAIL = <:EMAIL:>"), p,
                                  linha.linha(), f, logs),
              QStringLiteral("LOJA = 3 AND CIDADE = 'São João d''El-Rei' AND EMAIL = 'a@LOJA.com'"));
    // A text whose variables all resolve logs nothing.
    EXPECT_TRUE(memo.linhas().isEmpty());

    // An unknown variable is left as written. The memo gets the message followed by an empty line,
    // and the callback sees an empty line and then the message.
    EXPECT_EQ(SubstituirCamposSQL(QStringLiteral("X = @NADA"), p, linha.linha(), f, logs), QStringLiteral("X = @NADA"));
    EXPECT_EQ(memo.linhas(), QStringList({QStringLiteral("Existem Variáveis não encontrada na sintax informada Thread (9)"),
                                          QString()}));
    EXPECT_EQ(agendamento, QStringLiteral("\rExistem Variáveis não encontrada na sintax informada Thread (9)\r"));

    // Without the flag variables stay.
    p.substituirVariaveis = false;
    EXPECT_EQ(SubstituirCamposSQL(QStringLiteral("@LOJA"), p, linha.linha(), f, logs), QStringLiteral("@LOJA"));
}

// A expands to @B and B back to @A, so the pass must stop with an '@' still in the text and log
// that variables were not found.
TEST(FieldPlaceholders, VariablesThatNameEachOtherInACircleEnd)
{
    BaseProjetoTeste base;
    base.variavel(1, QStringLiteral("A"), QStringLiteral("S"), QStringLiteral("@B"));
    base.variavel(2, QStringLiteral("B"), QStringLiteral("S"), QStringLiteral("@A"));
    const FormatosConversao f = FormatosConversaoPadrao(QStringLiteral("SQLite"));
    MemoLista memo;
    // Called directly with conversion id 0 and thread 4; the thread number appears in the logged
    // message.
    const QString r = TrocarVariaveisSQL(QStringLiteral("X = @A"), 0, 4, base.kb(), f, {&memo, {}});
    EXPECT_TRUE(r.contains(QLatin1Char('@')));
    EXPECT_EQ(memo.linhas().value(0), QStringLiteral("Existem Variáveis não encontrada na sintax informada Thread (4)"));
}

// A expands to "@A @A". The expected result is a single expansion, so the pass stops at once
// instead of doubling the text on every round.
TEST(FieldPlaceholders, AVariableThatRepeatsItselfEndsAtOnceWithoutGrowing)
{
    BaseProjetoTeste base;
    base.variavel(1, QStringLiteral("A"), QStringLiteral("S"), QStringLiteral("@A @A"));
    const FormatosConversao f = FormatosConversaoPadrao(QStringLiteral("SQLite"));
    MemoLista memo;
    EXPECT_EQ(TrocarVariaveisSQL(QStringLiteral("X = @A"), 0, 4, base.kb(), f, {&memo, {}}), QStringLiteral("X = @A @A"));
    EXPECT_EQ(memo.linhas().value(0), QStringLiteral("Existem Variáveis não encontrada na sintax informada Thread (4)"));
}

}  // namespace
