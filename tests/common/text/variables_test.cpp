/*
 * Checks how @-prefixed variables stored in the knowledge base are put into SQL-like text. Each
 * fixture test first builds a new database file in a temporary folder, then opens kb_ on it in
 * SetUp, writes variable rows straight into the file with inserir, and calls the replacement
 * functions with kb_. SubstituirVariaveis and TrocarVariaveis must give the same result except
 * when a value brings in a name followed by a semicolon. SubstituirVariaveisDefault repeats the
 * replacement through chains of values and reports missing or circular names in a memo and an
 * error text. The last two tests check value validation and circle detection on plain lists, with
 * no database.
 */
#include "common/connection/db_connection.h"
#include "common/text/variables.h"
#include "tests/support/test_environment.h"
#include "tests/support/variables_fixture.h"

#include <QDate>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// pasta_ is declared before kb_, so kb_ is destroyed first, before the temporary folder and the
// database file in it are removed.
class Variaveis : public ::testing::Test {
protected:
    void SetUp() override
    {
        // arquivo_ keeps the file path because inserir and execOnFirebird write rows through the
        // file rather than through kb_. kb_ still sees those rows on its next read.
        arquivo_ = CriarBaseComVariaveis(pasta_.path());
        ConnectionSettings s;
        s.kind = QStringLiteral("Firebird");
        s.database = arquivo_;
        s.user = QStringLiteral("SYSDBA");
        s.password = QStringLiteral("masterkey");
        kb_.open(s);
    }

    // Each row is id, name, value type, value and project. Project 0 marks a public variable; any
    // other number marks one private to that project.
    void inserir(std::initializer_list<VariavelDeTeste> variaveis) { InserirVariaveis(arquivo_, variaveis); }

    QTemporaryDir pasta_;
    QString arquivo_;
    DbConnection kb_{Layer::DbExpress, QStringLiteral("SQLConectionBaseOstravelt")};
};

// Both replacement functions are checked against the same expected text, calling them with the
// given project number.
struct Caso {
    const char* texto;
    int projeto;
    const char* esperado;
};

TEST_F(Variaveis, EachValueTypeIsWrittenInItsOwnForm)
{
    // One variable of each value type, plus an unknown type "Z". A private CODIGO of project 7
    // shares its name with the public one. One name and value carry spaces so that trimming can be
    // seen.
    inserir({
        {1, "CODIGO", "I", "10", 0},
        {2, "NOME", "C", " O'Brien ", 0},
        {3, "DATA", "D", "31/12/2017", 0},
        {4, "VALOR", "N", "1.234,56", 0},
        {5, "FILTRO", "S", "STATUS = 'A'", 0},
        {6, "LISTA", "R", "1,2,3", 0},
        {7, "ESTRANHA", "Z", "5", 0},
        {8, "CODIGO", "I", "99", 7},            // private of project 7: the public one wins
        {9, "PRIV", "C", "só do projeto", 7},
        {10, " ESPACO ", "I", " 4 ", 0},        // name and value are trimmed
    });
    const Caso casos[] = {
        {"WHERE ID = @CODIGO", 0, "WHERE ID = 10"},
        {"WHERE ID = @codigo", 0, "WHERE ID = 10"},
        {"WHERE ID=@CODIGO", 0, "WHERE ID=@CODIGO"},
        {"VALUES (@CODIGO)", 0, "VALUES (10)"},
        {"UPDATE T SET A = 1 WHERE B = @CODIGO;", 0, "UPDATE T SET A = 1 WHERE B = 10;"},
        {"(@CODIGO,@CODIGO).@CODIGO", 0, "(10,10).10"},
        {"SELECT @NOME", 0, "SELECT 'O''Brien'"},
        {"WHERE D = @DATA", 0, "WHERE D = '12/31/2017'"},
        {"WHERE V > @VALOR", 0, "WHERE V > 1234.56"},
        {"WHERE @FILTRO", 0, "WHERE STATUS = 'A'"},
        {"WHERE X IN (@LISTA)", 0, "WHERE X IN (1,2,3)"},
        {"SELECT @ESTRANHA", 0, "SELECT @ESTRANHA"},        // unknown value type: left alone
        {"SELECT @CODIGOS", 0, "SELECT @CODIGOS"},
        {"SELECT a@CODIGO", 0, "SELECT a@CODIGO"},
        {"SELECT @CODIGO", 7, "SELECT 10"},
        {"SELECT @PRIV", 7, "SELECT 'só do projeto'"},
        {"SELECT @PRIV", 0, "SELECT @PRIV"},
        {"SELECT @ESPACO", 0, "SELECT 4"},
        {"mail@empresa.com", 0, "mail@empresa.com"},
        {"SEM VARIAVEIS", 0, "SEM VARIAVEIS"},
    };
    // SCOPED_TRACE puts the input text into any failure message, so a failing case can be told
    // apart in the loop.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(SubstituirVariaveis(QString::fromUtf8(c.texto), c.projeto, kb_), QString::fromUtf8(c.esperado));
        EXPECT_EQ(TrocarVariaveis(QString::fromUtf8(c.texto), c.projeto, kb_), QString::fromUtf8(c.esperado));
    }
}

TEST_F(Variaveis, ANameWithSemicolonBroughtInByAnEarlierValueIsReplacedOnlyBySubstituir)
{
    // A's value ends in "@B;". After A is replaced, only SubstituirVariaveis also turns that "@B;"
    // into "5;". "@BX" is another name, so it stays in both results.
    inserir({{1, "A", "S", "@B;", 0}, {2, "B", "I", "5", 0}});
    const QString texto = QStringLiteral("SELECT @A -- @BX");
    EXPECT_EQ(SubstituirVariaveis(texto, 0, kb_), QStringLiteral("SELECT 5; -- @BX"));
    EXPECT_EQ(TrocarVariaveis(texto, 0, kb_), QStringLiteral("SELECT @B; -- @BX"));
}

TEST_F(Variaveis, ATextWithoutAtSignNeedsNoKnowledgeBase)
{
    // This connection is never opened. The first call succeeding shows that the base is read only
    // when the text contains an @. The second call shows that a read on the unopened connection
    // throws ErroVariavel.
    DbConnection fechada{Layer::DbExpress, QStringLiteral("SQLConectionBaseOstravelt")};
    EXPECT_EQ(SubstituirVariaveis(QStringLiteral("SELECT 1"), 0, fechada), QStringLiteral("SELECT 1"));
    EXPECT_THROW(SubstituirVariaveis(QStringLiteral("SELECT @X"), 0, fechada), ErroVariavel);
}

// Each case gives the type and the stored value of a single variable V, the text to replace in,
// and whether the call must throw ErroVariavel.
struct CasoValorInvalido {
    const char* tipo;
    const char* valor;
    const char* texto;
    bool falha;
};

TEST_F(Variaveis, NumberValuesThatAreNoNumbersNeverReachTheText)
{
    // Values that are not numbers fail only when @V is actually replaced, including through the
    // "@V;" form. With "@VX" the bad value is never used, so there is no error. Negative integers
    // and decimals written as -1.234,5 are valid.
    const CasoValorInvalido casos[] = {
        {"I", "1; DROP TABLE X", "WHERE ID = @V", true},
        {"I", "12.5", "WHERE ID = @V", true},
        {"I", "", "WHERE ID = @V", true},
        {"N", "abc", "WHERE V = @V", true},
        {"N", "1,5e", "WHERE V = @V", true},
        {"I", "abc", "WHERE ID = @V;", true},          // through the replacement of "@V;"
        {"I", "abc", "WHERE ID = @VX", false},         // not used: no error
        {"I", "-42", "WHERE ID = @V", false},
        {"N", "-1.234,5", "WHERE V = @V", false},
    };
    // Every inserted row gets a new id, even though the table is emptied before each case.
    int id = 1;
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.valor + " " + c.texto);
        // The table is emptied before each case, so V is the only variable that is read.
        execOnFirebird(arquivo_, {QStringLiteral("DELETE FROM VESK_VARIAVEIS")});
        inserir({{id++, "V", c.tipo, c.valor, 0}});
        if (c.falha)
            EXPECT_THROW(SubstituirVariaveis(QString::fromUtf8(c.texto), 0, kb_), ErroVariavel);
        else
            EXPECT_NO_THROW(SubstituirVariaveis(QString::fromUtf8(c.texto), 0, kb_));
    }
}

TEST_F(Variaveis, ABadDateFailsEveryTextWithAnAtSign)
{
    // Unlike numbers, a bad date fails the call even when the text uses only @CODIGO. The error
    // message names the variable, its type and the rejected value.
    inserir({{1, "DATA", "D", "31/02/2017", 0}, {2, "CODIGO", "I", "1", 0}});
    try {
        SubstituirVariaveis(QStringLiteral("WHERE ID = @CODIGO"), 0, kb_);
        FAIL() << "a bad date must fail the call";
    } catch (const ErroVariavel& e) {
        EXPECT_EQ(e.texto(), QStringLiteral("A variável @DATA é do tipo D (data), mas o seu valor \"31/02/2017\" não é "
                                            "uma data válida no formato dd/mm/yyyy."));
    }
    // A text without @ never reads the base, so the bad date cannot fail it.
    EXPECT_EQ(SubstituirVariaveis(QStringLiteral("WHERE ID = 1"), 0, kb_), QStringLiteral("WHERE ID = 1"));
}

TEST_F(Variaveis, DatesFollowTheRegionalShortDateFormat)
{
    // D1 is written year first. D2 is written day-month-year without leading zeros, so each one
    // fits only one of the formats tried below.
    inserir({{1, "D1", "D", "2017-12-31", 0}, {2, "D2", "D", "5-1-2018", 0}});
    RegionalSettings iso;
    iso.ShortDateFormat = QStringLiteral("yyyy-mm-dd");
    iso.DateSeparator = QLatin1Char('-');
    // With the default settings the value is parsed as dd/mm/yyyy, so "2017-12-31" is rejected.
    EXPECT_THROW(SubstituirVariaveis(QStringLiteral("@D1"), 0, kb_), ErroVariavel);   // not dd/mm/yyyy
    // Every date is checked on each call. Under the ISO settings D2 is invalid, so replacing only
    // @D1 still throws.
    EXPECT_THROW(SubstituirVariaveis(QStringLiteral("@D1"), 0, kb_, iso), ErroVariavel);  // D2 is no ISO date
    execOnFirebird(arquivo_, {QStringLiteral("DELETE FROM VESK_VARIAVEIS WHERE VESK_VARIAVEIS_ID = 2")});
    // With D2 gone, D1 is read as yyyy-mm-dd and written month, day, year with the regional
    // separator '-', giving '12-31-2017'.
    EXPECT_EQ(SubstituirVariaveis(QStringLiteral("@D1"), 0, kb_, iso), QStringLiteral("'12-31-2017'"));

    execOnFirebird(arquivo_, {QStringLiteral("DELETE FROM VESK_VARIAVEIS")});
    inserir({{3, "CURTA", "D", "1/2/17", 0}});
    RegionalSettings curta;
    curta.ShortDateFormat = QStringLiteral("d/m/yy");
    // With "d/m/yy", the value 1/2/17 is day 1, month 2, year 2017. The output uses two-digit
    // month and day, a four-digit year and the default '/', giving '02/01/2017'.
    EXPECT_EQ(SubstituirVariaveis(QStringLiteral("@CURTA"), 0, kb_, curta), QStringLiteral("'02/01/2017'"));
}

TEST_F(Variaveis, DefaultReportsAVariableThatIsNotFound)
{
    MemoLista memo;
    QString erro = QStringLiteral("anterior");
    // An unknown name comes back unchanged. The memo gets the message with thread number 7,
    // followed by an empty line. With the flag true, erro is replaced, not appended to, by the
    // message wrapped in \r.
    EXPECT_EQ(SubstituirVariaveisDefault(QStringLiteral("@NAOEXISTE"), 0, kb_, &memo, 7, true, erro),
              QStringLiteral("@NAOEXISTE"));
    EXPECT_EQ(memo.linhas(),
              QStringList({QStringLiteral("Variável não encontrada @NAOEXISTE no valor Default Thread (7)"), QString()}));
    EXPECT_EQ(erro, QStringLiteral("\rVariável não encontrada @NAOEXISTE no valor Default Thread (7)\r"));

    // Without the collect flag the error text is only emptied.
    erro = QStringLiteral("anterior");
    // With the flag false the memo may be null, and erro is set to empty whatever it held before.
    SubstituirVariaveisDefault(QStringLiteral("@NAOEXISTE"), 0, kb_, nullptr, 7, false, erro);
    EXPECT_TRUE(erro.isEmpty());
}

TEST_F(Variaveis, DefaultFollowsValuesThatMentionOtherVariables)
{
    inserir({{1, "A", "S", "@B + 1", 0}, {2, "B", "S", "@C", 0}, {3, "C", "I", "5", 0}});
    // One call of SubstituirVariaveis replaces @A only once, so the @B in A's value is left in the
    // result.
    EXPECT_EQ(SubstituirVariaveis(QStringLiteral("@A"), 0, kb_), QStringLiteral("@B + 1"));
    MemoLista memo;
    QString erro;
    // The default version repeats until no name is left: @A → "@B + 1" → "@C + 1" → "5 + 1". On
    // success the memo stays empty and erro stays empty.
    EXPECT_EQ(SubstituirVariaveisDefault(QStringLiteral("@A"), 0, kb_, &memo, 1, true, erro), QStringLiteral("5 + 1"));
    EXPECT_TRUE(memo.linhas().isEmpty());
    EXPECT_TRUE(erro.isEmpty());
}

TEST_F(Variaveis, DefaultStopsAtVariablesThatMentionThemselves)
{
    inserir({{1, "A", "S", "(@A)", 0}});
    MemoLista memo;
    QString erro;
    // A value containing its own name stops the repetition. An @ is left in the result, and two
    // memo lines are written: the circular message with the thread number, then an empty line.
    const QString resultado = SubstituirVariaveisDefault(QStringLiteral("@A"), 0, kb_, &memo, 3, true, erro);
    EXPECT_TRUE(resultado.contains(QLatin1Char('@')));
    ASSERT_EQ(memo.linhas().size(), 2);
    EXPECT_TRUE(memo.linhas().at(0).startsWith(QStringLiteral("Referência circular de variáveis em ")));
    EXPECT_TRUE(memo.linhas().at(0).endsWith(QStringLiteral(" no valor Default Thread (3)")));
}

TEST_F(Variaveis, AValueThatRepeatsItsOwnVariableIsCircularAndNeverGrows)
{
    // Enough other variables that repeating the replacement once per variable would
    // double the text some thirty times.
    inserir({{1, "A", "S", "@A @A", 0}, {2, "B", "S", "@C", 0}, {3, "C", "S", "x @B", 0}});
    // Thirty more rows all named OUTRA, ids 10 to 39, make repetitions counted per variable large
    // enough to double the text about thirty times.
    for (int id = 10; id < 40; ++id)
        InserirVariaveis(arquivo_, {{id, "OUTRA", "I", "1", 0}});
    const struct {
        const char* texto;
        const char* resultado;
    } casos[] = {
        {"@A", "@A @A"},
        {"SELECT @B", "SELECT @C"},   // through another variable
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        MemoLista memo;
        QString erro;
        // Each expected result is the text after one replacement: "@A" becomes "@A @A", and
        // "SELECT @B" becomes "SELECT @C". The circle is then reported instead of replacing again.
        EXPECT_EQ(SubstituirVariaveisDefault(QString::fromUtf8(c.texto), 0, kb_, &memo, 3, true, erro),
                  QString::fromUtf8(c.resultado));
        // The memo line and the error text both carry the text as it stood when the circle was
        // found.
        const QString linha = QStringLiteral("Referência circular de variáveis em ") + QString::fromUtf8(c.resultado)
            + QStringLiteral(" no valor Default Thread (3)");
        EXPECT_EQ(memo.linhas(), QStringList({linha, QString()}));
        EXPECT_EQ(erro, QLatin1Char('\r') + linha + QLatin1Char('\r'));
    }
}

TEST_F(Variaveis, ValuesThatMultiplyTheTextEndWithAClearErrorBeforeTheMemoryRunsOut)
{
    // The chain V0 → "@V1 @V1" → … → V40 = 1 is not a circle, yet each pass doubles the count of
    // names. The limit of 16777216 characters must stop it with an ErroVariavel.
    const QString inicio = QStringLiteral("O texto passaria de 16777216 caracteres ao substituir a variável @");
    // @V0 -> "@V1 @V1" -> four times @V2 -> ...: each pass of the default's repetition
    // doubles the text, 2^40 copies of the last value in the end.
    for (int i = 0; i < 40; ++i) {
        const QByteArray nome = "V" + QByteArray::number(i);
        const QByteArray valor = "@V" + QByteArray::number(i + 1) + " @V" + QByteArray::number(i + 1);
        // Row ids run from 1 to 40 for V0 to V39. V40 and LONGA take ids 41 and 42.
        InserirVariaveis(arquivo_, {{i + 1, nome.constData(), "S", valor.constData(), 0}});
    }
    const std::string longa(8000, 'x');
    inserir({{41, "V40", "I", "1", 0}, {42, "LONGA", "S", longa.c_str(), 0}});
    MemoLista memo;
    QString erro;
    try {
        SubstituirVariaveisDefault(QStringLiteral("SELECT @V0"), 0, kb_, &memo, 1, true, erro);
        ADD_FAILURE() << "no error";
    } catch (const ErroVariavel& e) {
        EXPECT_TRUE(e.texto().startsWith(inicio)) << e.texto().toStdString();
    }

    // One pass alone: a long value in many places.
    try {
        // Each "@LONGA " becomes 8000 x's plus its space, 8001 characters. 2100 copies make
        // 16,802,100 characters, which is over the limit, so one pass alone fails.
        SubstituirVariaveis(QStringLiteral("@LONGA ").repeated(2100), 0, kb_);
        ADD_FAILURE() << "no error";
    } catch (const ErroVariavel& e) {
        EXPECT_EQ(e.texto(), inicio + QStringLiteral("LONGA; verifique se os valores das variáveis não se repetem."));
    }
    // Up to the limit all is replaced.
    EXPECT_EQ(SubstituirVariaveis(QStringLiteral("@LONGA ").repeated(2000), 0, kb_).size(), 2000 * 8001);
}

TEST_F(Variaveis, AVariableThatCannotBeReadIsAnErrorNotAMissingOne)
{
    // The column holds 10000 characters, more than the knowledge base's UTF-8 attachment
    // hands over in one value.
    const std::string longa(10000, 'x');
    // The text uses only @CURTA, yet the unreadable LONGA row fails the call. The variables are
    // read together, and a read failure throws with its own prefix instead of leaving names
    // unreplaced.
    inserir({{1, "CURTA", "I", "1", 0}, {2, "LONGA", "S", longa.c_str(), 0}});
    try {
        SubstituirVariaveis(QStringLiteral("WHERE A = @CURTA"), 0, kb_);
        ADD_FAILURE() << "no error";
    } catch (const ErroVariavel& e) {
        EXPECT_TRUE(e.texto().startsWith(QStringLiteral("Erro ao ler as variáveis da base de conhecimento: "))) << e.texto().toStdString();
    }
}

TEST_F(Variaveis, ListPutsPublicVariablesBeforeTheProjectsOwn)
{
    inserir({{1, "PRIV", "C", "x", 7}, {2, " PUB ", "I", "1", 0}, {3, "OUTRO", "I", "1", 8}});
    // Names are trimmed and prefixed with @. The public ones come first, then those of the given
    // project. Project 8's row is left out, and project 0 gets the public ones only.
    EXPECT_EQ(GetListaVariaveis(7, kb_), QStringList({QStringLiteral("@PUB"), QStringLiteral("@PRIV")}));
    EXPECT_EQ(GetListaVariaveis(0, kb_), QStringList({QStringLiteral("@PUB")}));
}

}  // namespace

TEST(VariaveisChecagem, AValueFitsItsTypeAsTheReplacementReadsIt)
{
    struct C {
        const char* tipo;
        const char* valor;
        bool valido;
    } casos[] = {{"N", "1.234,56", true}, {"N", " -0,5 ", true},  {"N", "12", true},       {"N", "12a", false},
                 {"N", "", false},        {"N", "1,2,3", false},  {"I", "42", true},       {"I", "-7", true},
                 {"I", "4,2", false},     {"I", "", false},       {"D", "31/12/2017", true}, {"D", "31/02/2017", false},
                 {"D", "", false},        {"C", "", true},        {"S", "qualquer @coisa", true}, {"R", "x", true}};
    for (const C& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " [" + c.valor + "]");
        EXPECT_EQ(ValorVariavelValido(QLatin1String(c.tipo), QString::fromUtf8(c.valor)), c.valido);
    }
}

TEST(VariaveisChecagem, CirclesAreFoundThroughWholeWordsAndShadowedNamesAreLeftOut)
{
    // The names here carry their @, as in the replacement.
    auto v = [](const char* nome, const char* valor) { return NomeValorVariavel{QLatin1String(nome), QLatin1String(valor)}; };
    struct C {
        const char* nome;
        QList<NomeValorVariavel> variaveis;
        QList<qsizetype> circulo;
    } casos[] = {
        {"self", {v("@A", "(@A)")}, {0}},
        {"self with semicolon", {v("@A", "@a;")}, {0}},
        {"not a whole word", {v("@A", "@AB"), v("@AB", "1")}, {}},
        {"a name another begins with", {v("@CLIENTE", "@CLIENTE_ID"), v("@CLIENTE_ID", "7")}, {}},
        {"two in a circle, a third leading in", {v("@A", "@B"), v("@B", "@A"), v("@C", "@A")}, {0, 1}},
        {"a chain ends", {v("@A", "@B"), v("@B", "@C"), v("@C", "1")}, {}},
        // Only the first of a name is replaced: the shadowed one closes no circle.
        {"shadowed", {v("@A", "@B"), v("@B", "2"), v("@b", "@A")}, {}},
    };
    for (const C& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(IndicesEmCirculo(c.variaveis), c.circulo);
    }
}
