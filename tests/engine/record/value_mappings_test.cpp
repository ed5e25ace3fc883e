// Value mappings at run time: loading a table's active mappings from their files, the
// lookup of a field's value by the record's key, and the warnings of files that cannot be
// applied.
#include "pipeline_fixture.h"

#include "common/files/memory_table.h"
#include "tests/support/value_mapping_file.h"
#include "engine/record/value_literals.h"
#include "engine/record/value_mappings.h"
#include "engine/record/value_refusal.h"
#include "common/errors/ostravelt_error.h"

#include <QDateTime>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using enum TFieldType;

// A value-mapping file as the editor saves it: the fixed columns, then one per field.
QString salvarArquivo(const QString& caminho, const QStringList& campos, const QList<QStringList>& linhas)
{
    // The rows' first entry is the key and goes into both the source column and its display
    // column. The entries after it fill the field columns in the order of campos. A missing entry
    // or a null QString is stored as an empty QVariant, so a short row leaves its later fields
    // without a value. Each row needs at least its key entry, because l.at(0) is read unchecked.
    TabelaMemoria t = TabelaArquivoDepara(campos);
    for (const QStringList& l : linhas) {
        const int i = t.adicionarLinha();
        t.definir(i, QStringLiteral("OVT_SOURCE"), l.at(0));
        t.definir(i, QStringLiteral("OVT_SOURCE_DISPLAY"), l.at(0));
        t.definir(i, QStringLiteral("OVT_QTDE"), 1);
        for (int c = 0; c < campos.size(); ++c)
            t.definir(i, campos.at(c), l.value(c + 1).isNull() ? QVariant() : QVariant(l.value(c + 1)));
    }
    t.salvarArquivo(caminho);
    return caminho;
}

// The fixture has project 1 with tables 10 and 11. Each test registers mappings through
// base_.depara, loads them with carregar and looks values up with valor. memo_ collects the log
// lines that loading writes, so tests can compare them in order.
class ValueMappings : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Most mappings are placed on table 10. Table 11 holds mappings that must stay out of
        // table 10's load, or that are loaded on their own with carregar(11).
        base_.projeto(1);
        base_.tabela(10, 1, QStringLiteral("PEDIDO"));
        base_.tabela(11, 1, QStringLiteral("OUTRA"));
    }
    // Every mapping file lives in the project's folder, so the paths expected in log lines are
    // built the same way.
    QString arquivo(const QString& nome) const { return base_.pasta() + QLatin1Char('/') + nome; }

    // The second member of the log argument is left empty, so only memo_ sees the lines. The last
    // argument 3 is what each log line ends with as " Thread (3)".
    DeparaTabela carregar(int tabela = 10) { return CarregarDeparaTabela(tabela, 1, base_.kb(), {&memo_, {}}, 3); }

    // The lookup is always for table 10. padrao is the key marker whose fields form the record's
    // key, and destino is the field whose mapped value is wanted. tipo decides how the value is
    // written. origem names the source field whose value is written when no row holds the key.
    // kind picks the conversion formats, which give dates as '2024-12-25'.
    ResultadoDepara valor(const DeparaTabela& d, LinhaFixa& linha, const QString& padrao, const QString& destino,
                          const QString& tipo, const QString& origem = QString(), const char* kind = "PostgreSQL")
    {
        return ValorDepara(padrao, destino, tipo, origem, 10, d, linha.linha(),
                           FormatosConversaoPadrao(QString::fromLatin1(kind)), {&memo_, {}}, 0);
    }

    // Declared mutable so that the const arquivo can call base_.pasta().
    mutable BaseProjetoTeste base_;
    MemoLista memo_;
};

TEST_F(ValueMappings, TheRecordsKeyGivesTheMappedValueWrittenByTheFieldsType)
{
    // Row one fills every field, and NOME holds an apostrophe so the quoting can be checked. Row
    // two has an empty CLIENTE_ID and null values elsewhere. Row three gives CLIENTE_ID a text
    // that is no number and nothing for its later fields.
    salvarArquivo(arquivo("cli.xml"), {QStringLiteral("CLIENTE_ID"), QStringLiteral("NOME"), QStringLiteral("DESDE"),
                                      QStringLiteral("HORA"), QStringLiteral("MOMENTO"), QStringLiteral("VIP")},
                  {{QStringLiteral("01\x1fX"), QStringLiteral("501"), QStringLiteral("Ana D'Ávila"), QStringLiteral("25/12/2024"),
                    QStringLiteral("10:11:12"), QStringLiteral("25/12/2024 10:11:12"), QStringLiteral("S")},
                   {QStringLiteral("02\x1fY"), QStringLiteral(""), QString(), QString(), QString(), QString(), QString()},
                   {QStringLiteral("03\x1fZ"), QStringLiteral("7; DROP TABLE X")}});
    // The arguments are the id, project, table, the fields joined by "||", the file, the active
    // flag, the flag reported as limparVinculo, and the key fields. With the flag "N", ids reads
    // "0".
    base_.depara(1, 1, 10, QStringLiteral("CLIENTE_ID||NOME||DESDE||HORA||MOMENTO||VIP"), arquivo("cli.xml"),
                 QStringLiteral("S"), QStringLiteral("N"), QStringLiteral("A||B"));
    const DeparaTabela d = carregar();
    ASSERT_EQ(d.mapeamentos.size(), 1u);
    // All three saved rows are kept, including the ones with empty or null values.
    EXPECT_EQ(d.mapeamentos[0].FDataFromTo.size(), 3);
    // A readable file with every column gives a single loading line and no warning.
    EXPECT_EQ(memo_.linhas(), QStringList({QStringLiteral("Carregando Arquivo Depara: ") + arquivo("cli.xml")
                                           + QStringLiteral(" Thread (3)")}));
    EXPECT_EQ(d.limparVinculo, QStringLiteral("N"));
    EXPECT_EQ(d.ids, QStringLiteral("0"));

    // The fields A and B form the key (01, X), which is held by row one. CLI takes no part in the
    // key.
    LinhaFixa linha({{QStringLiteral("A"), ftString, QStringLiteral("01")},
                     {QStringLiteral("B"), ftString, QStringLiteral("X")},
                     {QStringLiteral("CLI"), ftInteger, 99}});
    const QString marcador = QStringLiteral("{<A||B>}");
    // Each case gives the SQL text (valor) and the text after mapping (textoMapeado). Integers are
    // written bare. The destination is matched without regard to case: "cliente_id" finds
    // CLIENTE_ID. Strings are quoted with the apostrophe doubled. Dates in dd/MM/yyyy become ISO
    // literals, and "S" of type B becomes '1'. For strings textoMapeado keeps the raw file text,
    // while for dates it already holds the literal.
    const struct {
        const char* destino;
        const char* tipo;
        QString valor;
        QString textoMapeado;
    } casos[] = {
        {"CLIENTE_ID", "I", QStringLiteral("501"), QStringLiteral("501")},
        {"cliente_id", "N", QStringLiteral("501"), QStringLiteral("501")},
        {"NOME", "S", QStringLiteral("'Ana D''Ávila'"), QStringLiteral("Ana D'Ávila")},
        {"DESDE", "D", QStringLiteral("'2024-12-25'"), QStringLiteral("'2024-12-25'")},
        {"HORA", "T", QStringLiteral("'10:11:12'"), QStringLiteral("'10:11:12'")},
        {"MOMENTO", "TS", QStringLiteral("'2024-12-25 10:11:12'"), QStringLiteral("'2024-12-25 10:11:12'")},
        {"MOMENTO", "DT", QStringLiteral("'2024-12-25 10:11:12'"), QStringLiteral("'2024-12-25 10:11:12'")},
        {"VIP", "B", QStringLiteral("'1'"), QStringLiteral("S")},
    };
    for (const auto& c : casos) {
        // Names the failing destination in the assertion output, since the same checks run for
        // every case.
        SCOPED_TRACE(c.destino);
        const ResultadoDepara r = valor(d, linha, marcador, QString::fromLatin1(c.destino), QString::fromLatin1(c.tipo));
        EXPECT_TRUE(r.encontrado);
        EXPECT_EQ(r.valor, c.valor);
        EXPECT_EQ(r.textoMapeado, c.textoMapeado);
    }

    // A row whose column is empty maps to NULL; a mapped text that is no number is refused.
    linha.definir(QStringLiteral("A"), QStringLiteral("02"));
    linha.definir(QStringLiteral("B"), QStringLiteral("Y"));
    // The empty CLIENTE_ID of row two and its null DESDE are both written as NULL, whatever the
    // field's type.
    EXPECT_EQ(valor(d, linha, marcador, QStringLiteral("CLIENTE_ID"), QStringLiteral("I")).valor, QStringLiteral("NULL"));
    EXPECT_EQ(valor(d, linha, marcador, QStringLiteral("DESDE"), QStringLiteral("D")).valor, QStringLiteral("NULL"));
    linha.definir(QStringLiteral("A"), QStringLiteral("03"));
    linha.definir(QStringLiteral("B"), QStringLiteral("Z"));
    // Row three's "7; DROP TABLE X" for an integer field raises ErroValorCampo instead of being
    // placed into the statement.
    EXPECT_THROW(valor(d, linha, marcador, QStringLiteral("CLIENTE_ID"), QStringLiteral("I")), ErroValorCampo);
}

TEST_F(ValueMappings, KeysThatNoRowHoldsFallBackToTheSourceValue)
{
    // No key fields are passed to depara here, so the key comes from the marker {<COD>} alone.
    salvarArquivo(arquivo("m.xml"), {QStringLiteral("CLIENTE_ID")},
                  {{QStringLiteral("1"), QStringLiteral("100")}, {QStringLiteral("abc"), QStringLiteral("200")}});
    base_.depara(1, 1, 10, QStringLiteral("CLIENTE_ID"), arquivo("m.xml"));
    const DeparaTabela d = carregar();
    const struct {
        const char* nome;
        QVariant chave;
        QString esperado;
        // A key is matched only by exact text: no trimming, no case folding and no leading-zero
        // equivalence. A key that is not found writes the source field COD, formatted as type S.
        // So "01" becomes '01', an empty value becomes '' and a null becomes NULL.
        bool encontrado;
    } casos[] = {
        {"found", QStringLiteral("1"), QStringLiteral("100"), true},
        {"\"01\" is not \"1\"", QStringLiteral("01"), QStringLiteral("'01'"), false},
        {"trailing blank belongs to the key", QStringLiteral("1 "), QStringLiteral("'1'"), false},
        {"letter case differs", QStringLiteral("ABC"), QStringLiteral("'ABC'"), false},
        {"empty key", QStringLiteral(""), QStringLiteral("''"), false},
        {"null key", QVariant(QMetaType(QMetaType::QString)), QStringLiteral("NULL"), false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The record holds only COD, which is both the key field and the source field.
        LinhaFixa linha({{QStringLiteral("COD"), ftString, c.chave}});
        const ResultadoDepara r =
            valor(d, linha, QStringLiteral("{<COD>}"), QStringLiteral("CLIENTE_ID"), QStringLiteral("S"),
                  QStringLiteral("COD"));
        EXPECT_EQ(r.encontrado, c.encontrado);
        // A found value is quoted too, because the type asked for is S.
        EXPECT_EQ(r.valor, c.encontrado ? QStringLiteral("'100'") : c.esperado);
    }
    // Without a source field a key that is not found gives NULL.
    LinhaFixa linha({{QStringLiteral("COD"), ftString, QStringLiteral("zzz")}});
    // Without an origem field, the key "zzz" that no row holds gives NULL rather than a source
    // value.
    EXPECT_EQ(valor(d, linha, QStringLiteral("{<COD>}"), QStringLiteral("CLIENTE_ID"), QStringLiteral("I")).valor,
              QStringLiteral("NULL"));
}

TEST_F(ValueMappings, ALaterMappingOfTheTableOverridesAnEarlierOne)
{
    // Both a.xml and b.xml hold CLIENTE_ID for key 1, and b.xml and c.xml both hold OUTRO, so the
    // order of the mappings decides which value wins.
    salvarArquivo(arquivo("a.xml"), {QStringLiteral("CLIENTE_ID")}, {{QStringLiteral("1"), QStringLiteral("100")}});
    salvarArquivo(arquivo("b.xml"), {QStringLiteral("CLIENTE_ID"), QStringLiteral("OUTRO")},
                  {{QStringLiteral("1"), QStringLiteral("200"), QStringLiteral("x")}});
    salvarArquivo(arquivo("c.xml"), {QStringLiteral("OUTRO")}, {{QStringLiteral("1"), QStringLiteral("y")}});
    base_.depara(1, 1, 10, QStringLiteral("CLIENTE_ID"), arquivo("a.xml"));
    base_.depara(2, 1, 10, QStringLiteral("CLIENTE_ID||OUTRO"), arquivo("b.xml"), QStringLiteral("S"),
                 QStringLiteral("S"));
    base_.depara(3, 1, 10, QStringLiteral("OUTRO"), arquivo("c.xml"), QStringLiteral("S"), QStringLiteral("S"));
    // Mapping 4 is inactive, given by the flag "N" in the fifth argument. Mapping 5 belongs to
    // table 11, so neither one is loaded.
    base_.depara(4, 1, 10, QStringLiteral("OUTRO||CLIENTE_ID"), arquivo("a.xml"), QStringLiteral("N"), QStringLiteral("S"));
    base_.depara(5, 1, 11, QStringLiteral("CLIENTE_ID"), arquivo("a.xml"));
    const DeparaTabela d = carregar();
    EXPECT_EQ(d.mapeamentos.size(), 3u);   // the inactive one and the other table's are not loaded
    // Mappings 2 and 3 set the flag, so the table reports "S" and ids lists their ids joined by ",
    // ".
    EXPECT_EQ(d.limparVinculo, QStringLiteral("S"));
    EXPECT_EQ(d.ids, QStringLiteral("2, 3"));
    LinhaFixa linha({{QStringLiteral("COD"), ftInteger, 1}});
    // Key 1 maps CLIENTE_ID to 100 in mapping 1 and to 200 in mapping 2, and the later mapping's
    // 200 is written. OUTRO follows the same rule: x from mapping 2 loses to y from mapping 3.
    EXPECT_EQ(valor(d, linha, QStringLiteral("{<COD>}"), QStringLiteral("CLIENTE_ID"), QStringLiteral("I")).valor,
              QStringLiteral("200"));
    EXPECT_EQ(valor(d, linha, QStringLiteral("{<COD>}"), QStringLiteral("OUTRO"), QStringLiteral("S")).valor,
              QStringLiteral("'y'"));
}

TEST_F(ValueMappings, AMappingThatCannotBeAppliedIsReportedAndFallsBackToTheSourceValues)
{
    // A file that exists but holds no XML, so the failure is in reading it and not in finding it.
    QFile lixo(arquivo("lixo.xml"));
    ASSERT_TRUE(lixo.open(QIODevice::WriteOnly));
    lixo.write("isto não é XML");
    lixo.close();
    salvarArquivo(arquivo("semcoluna.xml"), {QStringLiteral("OUTRO")}, {{QStringLiteral("1"), QStringLiteral("9")}});
    // Four mappings, each unable to apply for a different reason: no file given, a file that does
    // not exist, unreadable content, and a file without the CLIENTE_ID column.
    base_.depara(1, 1, 10, QStringLiteral("CLIENTE_ID"), QString());
    base_.depara(2, 1, 10, QStringLiteral("CLIENTE_ID||A"), arquivo("naoexiste.xml"));
    base_.depara(3, 1, 10, QStringLiteral("CLIENTE_ID||B"), arquivo("lixo.xml"));
    base_.depara(4, 1, 10, QStringLiteral("CLIENTE_ID||OUTRO"), arquivo("semcoluna.xml"));
    QStringList agendamento;
    // The second member of the log argument collects the schedule log, which is then compared with
    // memo_.
    const DeparaTabela d = CarregarDeparaTabela(10, 1, base_.kb(), {&memo_, [&](const QString& l) { agendamento << l; }}, 3);
    const QStringList linhas = memo_.linhas();
    // Six lines in all. The mapping with no file and the one with a missing file each log a
    // warning without a loading line. The unreadable file and the file without the column each log
    // a loading line and then a warning.
    ASSERT_EQ(linhas.size(), 6) << linhas.join('\n').toStdString();
    EXPECT_EQ(linhas[0], QStringLiteral("Atenção: Depara (1) sem Arquivo Depara vinculado; serão gravados os valores de "
                                        "origem. Thread (3)"));
    EXPECT_EQ(linhas[1], QStringLiteral("Atenção: Arquivo Depara não encontrado: ") + arquivo("naoexiste.xml")
                             + QStringLiteral("; serão gravados os valores de origem. Thread (3)"));
    EXPECT_TRUE(linhas[2].startsWith(QStringLiteral("Carregando Arquivo Depara: ") + arquivo("lixo.xml")));
    EXPECT_TRUE(linhas[3].startsWith(QStringLiteral("Atenção: Arquivo Depara não pôde ser lido: ") + arquivo("lixo.xml")
                                     + QStringLiteral(" Erro(")));
    EXPECT_EQ(linhas[4], QStringLiteral("Carregando Arquivo Depara: ") + arquivo("semcoluna.xml") + QStringLiteral(" Thread (3)"));
    EXPECT_EQ(linhas[5], QStringLiteral("Atenção: o Arquivo Depara ") + arquivo("semcoluna.xml")
                             + QStringLiteral(" não tem a coluna CLIENTE_ID; o campo ficará sem valor de/para. Thread (3)"));
    // The warnings reach the schedule log too; the loading line does not.
    EXPECT_EQ(agendamento.size(), 4);
    EXPECT_TRUE(agendamento.last().contains(QStringLiteral("não tem a coluna CLIENTE_ID")));

    LinhaFixa linha({{QStringLiteral("COD"), ftInteger, 1}});
    // Of the four mappings, only semcoluna.xml loads rows, and it holds key 1. The field is
    // therefore reported as found with NULL, and the source value 1 of COD is not written.
    const ResultadoDepara r =
        valor(d, linha, QStringLiteral("{<COD>}"), QStringLiteral("CLIENTE_ID"), QStringLiteral("I"), QStringLiteral("COD"));
    // The file without the field's column holds the key: found, without a value.
    EXPECT_TRUE(r.encontrado);
    EXPECT_EQ(r.valor, QStringLiteral("NULL"));
}

// A key of several fields holds a separator between its values, so (1, 23) and (12, 3)
// map apart; a file written before keys had one is refused with what to do about it.
TEST_F(ValueMappings, KeysOfSeveralFieldsKeepTheirValuesApart)
{
    // The separator goes between the values of the key fields. Without it, (1, 23) and (12, 3)
    // would both read "123".
    const QString sep(kSeparadorChaveDepara);
    salvarArquivo(arquivo("novo.xml"), {QStringLiteral("CLIENTE_ID")},
                  {{QStringLiteral("1") + sep + QStringLiteral("23"), QStringLiteral("100")},
                   {QStringLiteral("12") + sep + QStringLiteral("3"), QStringLiteral("200")}});
    base_.depara(1, 1, 10, QStringLiteral("CLIENTE_ID"), arquivo("novo.xml"), QStringLiteral("S"), QStringLiteral("N"),
                 QStringLiteral("A||B"));
    const DeparaTabela d = carregar();
    // The fields are integers, and their values still form the same key text as the file's "1",
    // separator, "23".
    LinhaFixa linha({{QStringLiteral("A"), ftInteger, 1}, {QStringLiteral("B"), ftInteger, 23}});
    const QString marcador = QStringLiteral("{<A||B>}");
    EXPECT_EQ(valor(d, linha, marcador, QStringLiteral("CLIENTE_ID"), QStringLiteral("I")).valor, QStringLiteral("100"));
    linha.definir(QStringLiteral("A"), 12);
    linha.definir(QStringLiteral("B"), 3);
    EXPECT_EQ(valor(d, linha, marcador, QStringLiteral("CLIENTE_ID"), QStringLiteral("I")).valor, QStringLiteral("200"));

    // The same mapping with a file of the old keys: its rows are kept, and the log says what
    // becomes of them.
    salvarArquivo(arquivo("velho.xml"), {QStringLiteral("CLIENTE_ID")}, {{QStringLiteral("123"), QStringLiteral("100")}});
    // A file whose only key has no separator, used by a mapping of two key fields, is loaded as
    // holding old keys.
    base_.depara(2, 1, 11, QStringLiteral("CLIENTE_ID"), arquivo("velho.xml"), QStringLiteral("S"), QStringLiteral("N"),
                 QStringLiteral("A||B"));
    // Clearing the log leaves only this load's lines to search.
    memo_.limpar();
    const DeparaTabela velho = carregar(11);
    ASSERT_EQ(velho.mapeamentos.size(), 1u);
    EXPECT_EQ(velho.mapeamentos[0].FDataFromTo.size(), 1);
    EXPECT_TRUE(velho.mapeamentos[0].temChavesAntigas());
    EXPECT_TRUE(memo_.linhas().join(QLatin1Char('\n')).contains(
        QStringLiteral("foi gravado sem separador entre os campos comparados; cada chave antiga será aplicada à chave "
                       "da origem que a forma")))
        << memo_.linhas().join(QLatin1Char('\n')).toStdString();
    // A mapping of one field has no separator to miss: its file reads as before.
    salvarArquivo(arquivo("um.xml"), {QStringLiteral("NOME")}, {{QStringLiteral("123"), QStringLiteral("Ana")}});
    // With the single key field A, the key "123" is an ordinary current key and not an old one.
    base_.depara(3, 1, 11, QStringLiteral("NOME"), arquivo("um.xml"), QStringLiteral("S"), QStringLiteral("N"),
                 QStringLiteral("A"));
    // Mapping 3 is second in the table's load, after mapping 2. Each carregar call loads the files
    // again.
    EXPECT_EQ(carregar(11).mapeamentos[1].FDataFromTo.size(), 1);
    EXPECT_FALSE(carregar(11).mapeamentos[1].temChavesAntigas());
}

// A file of old keys: each old key goes to the one key of the source that runs together
// into it; a record whose key shares its old key with another key of the source is refused,
// never written with its source value; keys of the new layout and keys no row holds are as
// ever.
TEST_F(ValueMappings, OldKeysGoToTheOneSourceKeyOfTheirTextAndAnAmbiguousOneRefusesTheRecord)
{
    const QString sep(kSeparadorChaveDepara);
    // Old keys "123", "SP1" and "PR4" are mixed with a key of the new layout, RJ plus separator
    // plus 2.
    salvarArquivo(arquivo("velho.xml"), {QStringLiteral("CLIENTE_ID")},
                  {{QStringLiteral("123"), QStringLiteral("100")},
                   {QStringLiteral("SP1"), QStringLiteral("35")},
                   {QStringLiteral("RJ") + sep + QStringLiteral("2"), QStringLiteral("33")},
                   {QStringLiteral("PR4"), QStringLiteral("41")}});
    base_.depara(1, 1, 10, QStringLiteral("CLIENTE_ID"), arquivo("velho.xml"), QStringLiteral("S"), QStringLiteral("N"),
                 QStringLiteral("A||B"));
    DeparaTabela d = carregar();
    // A single conversion field, whose marker of A and B gives the source keys that
    // ChavesOrigemDepara gathers.
    const std::vector<CampoConversao> campos = {
        {.autoIncremento = QStringLiteral("N"), .padrao = QStringLiteral("{<A||B>}"), .destino = QStringLiteral("CLIENTE_ID")}};

    // Before the source's keys are read no old key can be told to belong to a record.
    LinhaFixa linha({{QStringLiteral("A"), ftString, QStringLiteral("SP")}, {QStringLiteral("B"), ftString, QStringLiteral("1")}});
    const QString marcador = QStringLiteral("{<A||B>}");
    // Before any source key is considered, the old key "SP1" of (SP, 1) cannot be given to this
    // record, so the record is refused instead of falling back to the source.
    EXPECT_THROW(valor(d, linha, marcador, QStringLiteral("CLIENTE_ID"), QStringLiteral("I"), QStringLiteral("A")),
                 ErroValorRecusado);

    // d is not const here. After these calls, the lookups below on the same d give values, so the
    // gathered source keys reach d.
    ChavesOrigemDepara chaves(d, campos);
    ASSERT_TRUE(chaves.necessaria());
    const FormatosConversao f = FormatosConversaoPadrao(QStringLiteral("PostgreSQL"));
    // Both (1, 23) and (12, 3) run together into "123", which makes it ambiguous. (SP, 1) is the
    // only key that forms "SP1". (RJ, 2) is a key of the new layout. No key fed here forms "PR4".
    // The blank pair ("", "") is fed as well.
    for (const auto& [a, b] : {std::pair{"1", "23"}, std::pair{"12", "3"}, std::pair{"SP", "1"}, std::pair{"RJ", "2"},
                               std::pair{"", ""}}) {
        linha.definir(QStringLiteral("A"), QString::fromUtf8(a));
        linha.definir(QStringLiteral("B"), QString::fromUtf8(b));
        chaves.considerar(linha.linha(), f);
    }

    const struct {
        const char* a;
        const char* b;
        // Refused cases use type I. Found cases use type S, so their value is compared quoted. The
        // case without a row compares its text as it stands, which is already the quoted source
        // value of A.
        const char* valor;   // null: refused
        bool encontrado;
    } casos[] = {
        {"SP", "1", "35", true},        // one source key runs together into "SP1"
        {"RJ", "2", "33", true},        // a key of the new layout
        {"1", "23", nullptr, false},    // "123" is made by (1, 23) and (12, 3)
        {"12", "3", nullptr, false},
        {"P", "R4", nullptr, false},    // a key the reading of the source did not see
        {"MG", "3", "'MG'", false},     // no row: the source value
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.a) + "/" + c.b);
        linha.definir(QStringLiteral("A"), QString::fromUtf8(c.a));
        linha.definir(QStringLiteral("B"), QString::fromUtf8(c.b));
        // A null valor means ErroValorRecusado is expected. If nothing is thrown the case fails.
        // Any other exception type escapes the catch and fails the test.
        if (!c.valor) {
            try {
                valor(d, linha, marcador, QStringLiteral("CLIENTE_ID"), QStringLiteral("I"), QStringLiteral("A"));
                ADD_FAILURE() << "not refused";
            } catch (const ErroValorRecusado& e) {
                EXPECT_EQ(TextoErro(e),
                          QStringLiteral("Registro recusado: a chave %1-%2 do campo CLIENTE_ID forma a chave antiga "
                                         "%1%2 do Arquivo Depara %3, gravado sem separador entre os campos comparados, "
                                         "e mais de uma chave da origem forma essa chave antiga. Abra o De/Para, "
                                         "carregue o arquivo, refaça o vínculo dessa chave e grave-o novamente.")
                              .arg(QString::fromUtf8(c.a), QString::fromUtf8(c.b), arquivo("velho.xml")));
            }
            // A refused case has no value to check.
            continue;
        }
        const ResultadoDepara r =
            valor(d, linha, marcador, QStringLiteral("CLIENTE_ID"), QStringLiteral("S"), QStringLiteral("A"));
        EXPECT_EQ(r.encontrado, c.encontrado);
        EXPECT_EQ(r.valor, c.encontrado ? QStringLiteral("'%1'").arg(QString::fromUtf8(c.valor)) : QString::fromUtf8(c.valor));
    }

    // A later mapping that holds the key gives its value: the doubt of the earlier one no
    // longer matters.
    salvarArquivo(arquivo("novo.xml"), {QStringLiteral("CLIENTE_ID")}, {{QStringLiteral("1") + sep + QStringLiteral("23"), QStringLiteral("7")}});
    base_.depara(2, 1, 10, QStringLiteral("CLIENTE_ID||OUTRO"), arquivo("novo.xml"), QStringLiteral("S"),
                 QStringLiteral("N"), QStringLiteral("A||B"));
    DeparaTabela duas = carregar();
    // The newly loaded table gets its own ChavesOrigemDepara, fed before the lookup, as the first
    // part needed.
    ChavesOrigemDepara outras(duas, campos);
    linha.definir(QStringLiteral("A"), QStringLiteral("1"));
    linha.definir(QStringLiteral("B"), QStringLiteral("23"));
    outras.considerar(linha.linha(), f);
    // Mapping 2 holds the key, so its 7 is written for (1, 23).
    EXPECT_EQ(valor(duas, linha, marcador, QStringLiteral("CLIENTE_ID"), QStringLiteral("I")).valor, QStringLiteral("7"));
}

// The rule the editor's loading of a file and the run share.
TEST(ChavesAntigasDepara, AnOldKeyBelongsToTheOneCurrentKeyThatRunsTogetherIntoIt)
{
    const QString sep(kSeparadorChaveDepara);
    ChavesAntigasDepara antigas;
    // Old keys are keys without a separator. "vazia" is one that no current key will form.
    for (const char* k : {"123", "SP1", "XY", "vazia"})
        antigas.incluirAntiga(QString::fromUtf8(k));
    // A key that holds the separator is of the current layout, so incluirAntiga does not record it
    // as old.
    antigas.incluirAntiga(QStringLiteral("R") + sep + QStringLiteral("J"));   // a current key: not an old one
    EXPECT_FALSE(antigas.contem(QStringLiteral("R") + sep + QStringLiteral("J")));
    // SP plus separator plus 1 is considered twice, and the repeat still leaves "SP1" with a
    // single current key. The bare "XY" does not count as a second key forming "XY".
    for (const QString& atual : {QStringLiteral("1") + sep + QStringLiteral("23"), QStringLiteral("12") + sep + QStringLiteral("3"),
                                 QStringLiteral("SP") + sep + QStringLiteral("1"), QStringLiteral("SP") + sep + QStringLiteral("1"),
                                 QStringLiteral("X") + sep + QStringLiteral("Y"), QStringLiteral("XY")})
        antigas.considerar(atual);
    const struct {
        const char* antiga;
        ChavesAntigasDepara::Situacao situacao;
        // "123" is formed by two current keys, so it is Ambigua. "vazia" was included but never
        // formed, and "outra" was never included; both are Nenhuma. atual is filled only for Unica
        // and stays empty otherwise.
        QString atual;
    } casos[] = {
        {"123", ChavesAntigasDepara::Situacao::Ambigua, QString()},
        {"SP1", ChavesAntigasDepara::Situacao::Unica, QStringLiteral("SP") + sep + QStringLiteral("1")},
        {"XY", ChavesAntigasDepara::Situacao::Unica, QStringLiteral("X") + sep + QStringLiteral("Y")},   // "XY" of one field is no current key of it
        {"vazia", ChavesAntigasDepara::Situacao::Nenhuma, QString()},
        {"outra", ChavesAntigasDepara::Situacao::Nenhuma, QString()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.antiga);
        QString atual;
        EXPECT_EQ(antigas.situacao(QString::fromUtf8(c.antiga), &atual), c.situacao);
        EXPECT_EQ(atual, c.atual);
    }
}

// A key without a value is looked up by no run and listed by no editor.
TEST_F(ValueMappings, AKeyWhoseValuesAreAllBlankIsNeverLookedUp)
{
    const QString sep(kSeparadorChaveDepara);
    const struct {
        QString chave;
        bool emBranco;
    } chaves[] = {{QString(), true},           {sep, true},
                  {QStringLiteral(" ") + sep + QStringLiteral("\t"), true},   {sep + sep, true},
                  {QStringLiteral("   "), true}, {QStringLiteral("a") + sep, false},
                  {sep + QStringLiteral("0"), false}, {QStringLiteral("0"), false}};
    // A key is blank when every part between separators is empty or whitespace. A null key, a lone
    // separator, " " and "\t" around a separator, and "   " are all blank. A key with "a" or "0"
    // in any part is not.
    for (const auto& c : chaves)
        EXPECT_EQ(ChaveDeparaEmBranco(c.chave), c.emBranco) << ValorParaMensagem(c.chave).toStdString();

    // A value set for the blank key in a file is not applied: the source value is written.
    salvarArquivo(arquivo("branco.xml"), {QStringLiteral("CLIENTE_ID")}, {{sep, QStringLiteral("100")}});
    base_.depara(1, 1, 10, QStringLiteral("CLIENTE_ID"), arquivo("branco.xml"), QStringLiteral("S"), QStringLiteral("N"),
                 QStringLiteral("A||B"));
    const DeparaTabela d = carregar();
    // A null A and an empty B form the blank key, so no lookup is made.
    LinhaFixa linha({{QStringLiteral("A"), ftString, QVariant(QMetaType(QMetaType::QString))},
                     {QStringLiteral("B"), ftString, QString()}, {QStringLiteral("COD"), ftInteger, 7}});
    const ResultadoDepara r =
        valor(d, linha, QStringLiteral("{<A||B>}"), QStringLiteral("CLIENTE_ID"), QStringLiteral("I"), QStringLiteral("COD"));
    EXPECT_FALSE(r.encontrado);
    EXPECT_EQ(r.valor, QStringLiteral("7"));
}

TEST_F(ValueMappings, TheHashIndexKeepsTheFirstRowOfAKey)
{
    TListFromTo m;
    // Two rows share the key "k", with the values 1 and 2.
    m.FDataFromTo = {{QStringLiteral("k"), {{QStringLiteral("F"), QStringLiteral("1")}}},
                     {QStringLiteral("k"), {{QStringLiteral("F"), QStringLiteral("2")}}}};
    m.indexar();
    ASSERT_NE(m.procurar(QStringLiteral("k")), nullptr);
    // After indexar, procurar gives the first row of a key and not the last. An index lookup is
    // case-sensitive, so "K" finds nothing.
    EXPECT_EQ(m.procurar(QStringLiteral("k"))->Values[0].Value, QStringLiteral("1"));
    EXPECT_EQ(m.procurar(QStringLiteral("K")), nullptr);
}

}  // namespace
