// The values and the statement of a record: field lists read once per table, keep
// conditions, auto-increment sequences, defaults with variables, placeholders, field code,
// skip, and the lines of a field whose value cannot be made.
#include "pipeline_fixture.h"

#include "dbaccess/connection/sql_text_executor.h"
#include "engine/record/record_values.h"
#include "engine/script/code_implement.h"
#include "engine/record/value_literals.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

namespace {

using enum TFieldType;

// Each test starts with a knowledge base holding project 1 and table 10 for DESTINO in mode 1,
// then writes its fields before calling preparar.
class RecordValues : public ::testing::Test {
protected:
    void SetUp() override
    {
        base_.projeto(1);
        base_.tabela(10, 1, QStringLiteral("DESTINO"), 1);
    }

    // Builds a RegistrosTabela for table 10 with the formats of the given target kind; the field
    // list is read now, so the fields must already be written. Log lines go to memo_ and, through
    // the second sink, to agendamento_.
    std::unique_ptr<RegistrosTabela> preparar(const QString& tipoDestino = QStringLiteral("SQLite"),
                                              TCodeImplement* script = nullptr)
    {
        formatos_ = FormatosConversaoPadrao(tipoDestino);
        AmbienteRegistros a;
        a.tabela = QStringLiteral("DESTINO");
        a.conversaoId = 1;
        // Thread 6 shows up in the log lines as Thread (6).
        a.threadId = 6;
        a.tipoOrigem = QStringLiteral("SQLite");
        a.formatos = &formatos_;
        a.baseConhecimento = &base_.kb();
        a.ui = &ui_;
        a.logs = {&memo_, [this](const QString& l) { agendamento_ << l; }};
        a.script = script;
        return std::make_unique<RegistrosTabela>(LerCamposTabelaConversao(10, base_.kb()), a);
    }

    BaseProjetoTeste base_;
    FormatosConversao formatos_;
    RecordingUiHooks ui_;
    MemoLista memo_;
    QStringList agendamento_;
};

TEST_F(RecordValues, TheFieldQueryGivesTheTablesModeClearConditionAndFieldsInPositionOrder)
{
    // Table 11 gets a padded name, mode 3 and a clear condition, to show what the field query
    // trims and what it passes through.
    base_.tabela(11, 1, QStringLiteral("  OUTRA  "), 3, QStringLiteral("ID > 5"));
    base_.campos(11, {{QStringLiteral("ID"), QStringLiteral("COD"), QStringLiteral("INTEGER")},
                      {QStringLiteral("NOME"), QString(), QStringLiteral("STRING(20)"), QStringLiteral(" x ")}});
    // A field row added by hand with CONVERTE 'N' is left out of the list, so only the two fields
    // written through campos are read.
    base_.inserir(QStringLiteral("VESK_CONVERSAO_CAMPOS"), {{"VESK_CONVERSAO_CAMPOS_ID", 99},
                                                            {"VESK_CONVERSAO_TABELAS_ID", 11},
                                                            {"VESK_CONVERSAO_CAMPO_DESTINO", QStringLiteral("FORA")},
                                                            {"VESK_CONVERSAO_CONVERTE", QStringLiteral("N")}});
    const CamposTabelaConversao t = LerCamposTabelaConversao(11, base_.kb());
    // The mode and clear condition come through as written; the destination name loses its spaces.
    EXPECT_EQ(t.modo, 3);
    EXPECT_EQ(t.condicaoLimpeza, QStringLiteral("ID > 5"));
    EXPECT_EQ(t.tabelaDestino, QStringLiteral("OUTRA"));
    ASSERT_EQ(t.campos.size(), 2u);
    EXPECT_EQ(t.campos[0].destino, QStringLiteral("ID"));
    // A field without a default reads as the text NULL, ' x ' is trimmed to x, and a missing
    // source stays empty.
    EXPECT_EQ(t.campos[0].padrao, QStringLiteral("NULL"));
    EXPECT_EQ(t.campos[1].padrao, QStringLiteral("x"));
    EXPECT_EQ(t.campos[1].origem, QString());
    EXPECT_EQ(t.campos[1].autoIncremento, QStringLiteral("N"));
    // A table id with no row gives mode 0 rather than failing.
    EXPECT_EQ(LerCamposTabelaConversao(12345, base_.kb()).modo, 0);
}

TEST_F(RecordValues, KeepConditionsDecideWhetherTheRecordIsTaken)
{
    // Keep 2 on A and B and keep 1 on C: the cases below show a record is taken only when A and B
    // hold values and C is null.
    base_.campos(10, {{QStringLiteral("ID"), QStringLiteral("ID"), QStringLiteral("INTEGER")},
                      {QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("STRING(10)"), {}, QStringLiteral("N"), 2},
                      {QStringLiteral("B"), QStringLiteral("B"), QStringLiteral("STRING(10)"), {}, QStringLiteral("N"), 2},
                      {QStringLiteral("C"), QStringLiteral("C"), QStringLiteral("STRING(10)"), {}, QStringLiteral("N"), 1}});
    auto registros = preparar();
    EXPECT_EQ(registros->cabeca(), QStringLiteral("INSERT INTO DESTINO (ID, A, B, C)"));
    // A null QVariant typed as a string, the way a NULL text column reads.
    const QVariant nulo(QMetaType(QMetaType::QString));
    const struct {
        const char* nome;
        QVariant a, b, c;
        bool tomado;
    } casos[] = {
        {"all conditions hold", "x", "y", nulo, true},
        {"the first Is Not Null fails", nulo, "y", nulo, false},
        {"the second Is Not Null fails", "x", nulo, nulo, false},
        {"Is Null fails", "x", "y", "z", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        LinhaFixa linha({{QStringLiteral("ID"), ftInteger, 1}, {QStringLiteral("A"), ftString, c.a},
                         {QStringLiteral("B"), ftString, c.b}, {QStringLiteral("C"), ftString, c.c}});
        // Keep conditions are decided from literal values; none of these records binds parameters.
        const RegistroMontado r = registros->montar(linha.linha(), 0);
        EXPECT_EQ(r.tomado, c.tomado);
        EXPECT_FALSE(r.parametros);
    }
    // A taken record: the apostrophe in O'Neil is doubled, C's null is written NULL, and a CR
    // separates the head from VALUES.
    LinhaFixa linha({{QStringLiteral("ID"), ftInteger, 1}, {QStringLiteral("A"), ftString, "O'Neil"},
                     {QStringLiteral("B"), ftString, "b"}, {QStringLiteral("C"), ftString, nulo}});
    EXPECT_EQ(registros->montar(linha.linha(), 0).comando,
              QStringLiteral("INSERT INTO DESTINO (ID, A, B, C)\r VALUES(1, 'O''Neil', 'b', NULL);"));
}

TEST_F(RecordValues, AutoIncrementFieldsTakeTheNextNumberOfTheirSequence)
{
    // INICIO is an integer variable of project 1 holding 100.
    base_.variavel(1, QStringLiteral("INICIO"), QStringLiteral("I"), QStringLiteral("100"), 1);
    // Three auto-increment fields start from '0007', '5' and @INICIO; NADA takes its source X, a
    // typed null, with default NULL.
    base_.campos(10, {{QStringLiteral("CODIGO"), QString(), QStringLiteral("STRING(10)"), QStringLiteral("0007"),
                       QStringLiteral("S")},
                      {QStringLiteral("CURTO"), QString(), QStringLiteral("STRING(10)"), QStringLiteral("5"), QStringLiteral("S")},
                      {QStringLiteral("NUMERO"), QString(), QStringLiteral("INTEGER"), QStringLiteral("@INICIO"),
                       QStringLiteral("S")},
                      {QStringLiteral("NADA"), QStringLiteral("X"), QStringLiteral("STRING(10)"), QStringLiteral("NULL")}});
    auto registros = preparar();
    LinhaFixa linha({{QStringLiteral("X"), ftString, QVariant(QMetaType(QMetaType::QString))}});
    const QString cabeca = QStringLiteral("INSERT INTO DESTINO (CODIGO, CURTO, NUMERO, NADA)\r VALUES(");
    // The first record adds one to each start: '0008' keeps four digits, '6' stays text, 101 is
    // bare since NUMERO is INTEGER, and NADA is NULL.
    EXPECT_EQ(registros->montar(linha.linha(), 0).comando, cabeca + QStringLiteral("'0008', '6', 101, NULL);"));
    EXPECT_EQ(registros->montar(linha.linha(), 1).comando, cabeca + QStringLiteral("'0009', '7', 102, NULL);"));
    // Each montar moves every sequence on by one, so after five records the sixth gives '0013',
    // still padded, '11', grown past its one digit, and 106.
    for (int i = 0; i < 3; ++i)
        registros->montar(linha.linha(), 2 + i);
    EXPECT_EQ(registros->montar(linha.linha(), 5).comando, cabeca + QStringLiteral("'0013', '11', 106, NULL);"));
    // Nothing is logged: every default resolved.
    EXPECT_TRUE(memo_.linhas().isEmpty()) << memo_.linhas().join('\n').toStdString();
}

TEST_F(RecordValues, DefaultsWithVariablesAndPlaceholderExpressions)
{
    base_.variavel(1, QStringLiteral("EMPRESA"), QStringLiteral("S"), QStringLiteral("Ostra & Cia"), 1);
    // EMPRESA takes a variable, GRUPO a bracketed expression with a placeholder for COD, and
    // SUMIDA a variable that does not exist.
    base_.campos(10, {{QStringLiteral("EMPRESA"), QString(), QStringLiteral("STRING(30)"), QStringLiteral("@EMPRESA")},
                      {QStringLiteral("GRUPO"), QStringLiteral("COD"), QStringLiteral("INTEGER"),
                       QStringLiteral("[(SELECT G FROM GRUPOS WHERE COD = <:COD:>)]")},
                      {QStringLiteral("SUMIDA"), QString(), QStringLiteral("STRING(30)"), QStringLiteral("@NAOEXISTE")}});
    auto registros = preparar();
    // The variable that is not found is reported once, when the table starts.
    const QString linhaErro = QStringLiteral("Variável não encontrada @NAOEXISTE no valor Default Thread (6)");
    EXPECT_EQ(memo_.linhas(), QStringList({linhaErro, QString()}));
    EXPECT_EQ(agendamento_, QStringList({QString(), linhaErro}));
    LinhaFixa linha({{QStringLiteral("COD"), ftInteger, 3}});
    // Every record gives the same text: the variable's value quoted with its & kept, the
    // expression without its brackets and with COD's 3 in place of <:COD:>, and the unknown
    // variable left as its own quoted text; the log stays at its two lines.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(registros->montar(linha.linha(), i).comando,
                  QStringLiteral("INSERT INTO DESTINO (EMPRESA, GRUPO, SUMIDA)\r VALUES('Ostra & Cia', "
                                 "(SELECT G FROM GRUPOS WHERE COD = 3), '@NAOEXISTE');"));
    EXPECT_EQ(memo_.linhas().size(), 2);
}

TEST_F(RecordValues, ABlobWithoutTheTextSettingIsBoundAsAParameter)
{
    // The target field FOTO reads the source field DADOS, typed BLOB.
    base_.campos(10, {{QStringLiteral("ID"), QStringLiteral("ID"), QStringLiteral("INTEGER")},
                      {QStringLiteral("FOTO"), QStringLiteral("DADOS"), QStringLiteral("BLOB")}});
    auto registros = preparar(QStringLiteral("PostgreSQL"));
    LinhaFixa linha({{QStringLiteral("ID"), ftInteger, 1}, {QStringLiteral("DADOS"), ftBlob, QByteArray("\x00\x01", 2)}});
    const RegistroMontado r = registros->montar(linha.linha(), 0);
    EXPECT_TRUE(r.parametros);
    // The bytes are not written as a literal: the value list holds :DADOS, named after the source
    // field rather than the target, and parametros tells the caller to bind it.
    EXPECT_EQ(r.comando, QStringLiteral("INSERT INTO DESTINO (ID, FOTO)\r VALUES(1, :DADOS);"));
}

TEST_F(RecordValues, FieldCodeChangesTheValueAndItsSkipSkipsTheWholeRecord)
{
    // STATUS's code appends '!' and sets Skip on 'I'; NASC's code adds 1 to the date.
    base_.campos(10, {{QStringLiteral("ID"), QStringLiteral("ID"), QStringLiteral("INTEGER")},
                      {QStringLiteral("STATUS"), QStringLiteral("STATUS"), QStringLiteral("STRING(1)"), {},
                       QStringLiteral("N"), {}, QStringLiteral("S"),
                       QStringLiteral("function fMain(Value: Variant): Variant;\nbegin\n  if Value = 'I' then Skip := "
                                      "True;\n  Result := Value + '!';\nend;")},
                      {QStringLiteral("NASC"), QStringLiteral("NASC"), QStringLiteral("DATE"), {}, QStringLiteral("N"), {},
                       QStringLiteral("S"),
                       QStringLiteral("function fMain(Value: Variant): Variant;\nbegin\n  Result := Value + 1;\nend;")}});
    MemoLista logScript;
    TCodeImplement script(DonoScript::Aplicacao, &logScript, 1, 0, &base_.kb(), 7001, true);
    auto registros = preparar(QStringLiteral("MySQL"), &script);
    LinhaFixa linha({{QStringLiteral("ID"), ftInteger, 1}, {QStringLiteral("STATUS"), ftString, QStringLiteral("A")},
                     {QStringLiteral("NASC"), ftDate, QDate(2024, 2, 28)}});
    // 2024-02-28 plus one is the leap day 2024-02-29, written in MySQL's date format.
    RegistroMontado r = registros->montar(linha.linha(), 0);
    EXPECT_TRUE(r.tomado);
    // A date the code computes takes the target's date format.
    EXPECT_EQ(r.comando, QStringLiteral("INSERT INTO DESTINO (ID, STATUS, NASC)\r VALUES(1, 'A!', '2024-02-29');"))
        << memo_.linhas().join('\n').toStdString() << logScript.linhas().join('\n').toStdString();
    // The same row object is changed in place, and the next montar reads the new value.
    linha.definir(QStringLiteral("STATUS"), QStringLiteral("I"));
    EXPECT_FALSE(registros->montar(linha.linha(), 1).tomado);
    linha.definir(QStringLiteral("STATUS"), QStringLiteral("B"));
    // A Skip set by one record does not carry to the next: 'B' is taken again.
    EXPECT_TRUE(registros->montar(linha.linha(), 1).tomado);
}

TEST_F(RecordValues, AFieldWhoseValueCannotBeMadeIsLoggedAndRefersToItsSourceField)
{
    // QTDE reads 'dez' as an integer, HORA reads '25:99' as a time, and VALOR's default names a
    // field FALTA that the row lacks.
    base_.campos(10, {{QStringLiteral("ID"), QStringLiteral("ID"), QStringLiteral("INTEGER")},
                      {QStringLiteral("QTDE"), QStringLiteral("QTD"), QStringLiteral("INTEGER")},
                      {QStringLiteral("HORA"), QStringLiteral("H"), QStringLiteral("TIME")},
                      {QStringLiteral("VALOR"), QString(), QStringLiteral("NUMBER"), QStringLiteral("[<:FALTA:>]")}});
    auto registros = preparar(QStringLiteral("PostgreSQL"));
    LinhaFixa linha({{QStringLiteral("ID"), ftInteger, 1}, {QStringLiteral("QTD"), ftString, QStringLiteral("dez")},
                     {QStringLiteral("H"), ftString, QStringLiteral("25:99")}});
    const RegistroMontado r = registros->montar(linha.linha(), 4);
    // The integer and time fields fall back to placeholders named after their source fields, and
    // VALOR gets no value in the list.
    EXPECT_EQ(r.comando, QStringLiteral("INSERT INTO DESTINO (ID, QTDE, HORA, VALOR)\r VALUES(1, :QTD, :H);"));
    EXPECT_FALSE(r.parametros);
    // Each failure writes its error line and then a line naming the field: source and target for
    // the integer, source field and value for the time, and for the default also the default's
    // text, with an empty source.
    EXPECT_EQ(memo_.linhas(),
              QStringList({QStringLiteral("Ocorreu o Seguinte erro no Campo Tipo Inteiro: O valor 'dez' do campo QTD não é "
                                          "um número."),
                           QStringLiteral("Campo Origem: QTD Campo Destino: QTDE"),
                           QStringLiteral("Ocorreu o Seguinte erro ao Formatar Campo do Tipo Hora: '25:99' não é uma data e "
                                          "hora válida"),
                           QStringLiteral("Campo: H Valor: 25:99"),
                           QStringLiteral("Ocorreu o Seguinte erro no Campo Tipo Numérico: Campo 'FALTA' não encontrado."),
                           QStringLiteral("Campo Origem:  Campo Destino: VALOR"), QStringLiteral("Valor Default: [<:FALTA:>]")}));
}

TEST_F(RecordValues, RowsWithTheirColumnsInAnotherOrderGiveTheirOwnValues)
{
    // Two fields read by name from the sources ID and NOME.
    base_.campos(10, {{QStringLiteral("ID"), QStringLiteral("ID"), QStringLiteral("INTEGER")},
                      {QStringLiteral("NOME"), QStringLiteral("NOME"), QStringLiteral("STRING(30)")}});
    auto registros = preparar(QStringLiteral("PostgreSQL"));
    const QString esperado = QStringLiteral("INSERT INTO DESTINO (ID, NOME)\r VALUES(%1, '%2');");
    // Two rounds of rows with opposite column orders: the values follow each row's names, even
    // after a row in the other order has been read.
    for (int volta = 0; volta < 2; ++volta) {
        LinhaFixa assim({{QStringLiteral("ID"), ftInteger, 1}, {QStringLiteral("NOME"), ftString, QStringLiteral("Ana")}});
        EXPECT_EQ(registros->montar(assim.linha(), 0).comando, esperado.arg(1).arg(QStringLiteral("Ana")));
        LinhaFixa invertida({{QStringLiteral("NOME"), ftString, QStringLiteral("Bia")}, {QStringLiteral("ID"), ftInteger, 2}});
        EXPECT_EQ(registros->montar(invertida.linha(), 1).comando, esperado.arg(2).arg(QStringLiteral("Bia")));
    }
}

TEST_F(RecordValues, UpdateModesCompleteTheStatementWithKeysAndUpdateConditions)
{
    // Table 12 for CLIENTE in mode 4, which makes montar write an UPDATE; LOJA is an integer
    // variable holding 2.
    base_.tabela(12, 1, QStringLiteral("CLIENTE"), 4);
    base_.variavel(1, QStringLiteral("LOJA"), QStringLiteral("I"), QStringLiteral("2"), 1);
    CampoDeTeste id{QStringLiteral("ID"), QStringLiteral("ID"), QStringLiteral("INTEGER")};
    id.chave = true;
    CampoDeTeste nome{QStringLiteral("NOME"), QStringLiteral("NOME"), QStringLiteral("STRING(30)")};
    // NOME's update condition uses a variable and a placeholder for its own source field.
    nome.condicaoUpdate = QStringLiteral("AND LOJA = @LOJA AND NOME <> <:NOME:>");
    base_.campos(12, {id, nome});
    formatos_ = FormatosConversaoPadrao(QStringLiteral("PostgreSQL"));
    // Only the formats, conversion id and knowledge base are set; the table name in the statement
    // comes from the field list, since a.tabela is left empty.
    AmbienteRegistros a;
    a.conversaoId = 1;
    a.formatos = &formatos_;
    a.baseConhecimento = &base_.kb();
    RegistrosTabela registros(LerCamposTabelaConversao(12, base_.kb()), a);
    LinhaFixa linha({{QStringLiteral("ID"), ftInteger, 5}, {QStringLiteral("NOME"), ftString, QStringLiteral("Zé")}});
    // The key ID goes to the WHERE and not to the SET; the condition follows after a CR, with
    // @LOJA written bare as an integer and <:NOME:> quoted as text.
    EXPECT_EQ(registros.montar(linha.linha(), 0).comando,
              QStringLiteral("UPDATE CLIENTE SET \rNOME = 'Zé' \rWHERE ID = 5\r AND LOJA = 2 AND NOME <> 'Zé';"));
}

}  // namespace

namespace {

TEST_F(RecordValues, AFileKindCannotBeWritten)
{
    // A statement is built for a CSV target and then run on a CSV connection opened on an empty
    // folder.
    base_.campos(10, {{QStringLiteral("ID"), QStringLiteral("ID"), QStringLiteral("INTEGER")}});
    auto registros = preparar(QStringLiteral("CSV"));
    LinhaFixa linha({{QStringLiteral("ID"), ftInteger, 1}});
    const RegistroMontado r = registros->montar(linha.linha(), 0);
    QTemporaryDir pasta;
    DbConnection csv(LayerOf(DatabaseKind::CSV), QStringLiteral("ConexaoCsv"));
    ConnectionSettings s;
    s.kind = QStringLiteral("CSV");
    s.database = pasta.path();
    csv.open(s);
    try {
        // executar must throw ErroExecucaoSQL with the read-only message; returning normally fails
        // the test.
        RegistrosTabela::executar(r, csv);
        FAIL() << "written";
    } catch (const ErroExecucaoSQL& e) {
        EXPECT_EQ(e.texto(), QStringLiteral("A base do tipo CSV é somente leitura: não é possível gravar registros nela."));
    }
}

}  // namespace
