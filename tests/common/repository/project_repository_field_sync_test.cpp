/*
 * Tests how a table's field-mapping rows in the knowledge base are synchronised from a column list
 * built in memory, and also checks the match-flag helper and the per-field default queries. The
 * fixture creates one project with a CLIENTES table. Its helpers turn Coluna lists into a
 * CamposTabelaDestino, run SincronizarCamposConversao on that table, and read every mapping row
 * back as one pipe-joined string. Defaults are written straight into the rows with SQL, so each
 * test can check whether a later synchronisation keeps them. Most tests compare mapeamento()
 * snapshots taken before and after a call.
 */
#include "common/kb/kb_error.h"
#include "common/repository/project_repository_field_flags.h"
#include "common/repository/project_repository_field_sync.h"
#include "tests/support/kb_project.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

// The knowledge-base half of the field-mapping synchronisation, fed with column lists as a
// catalogue gives them. The tests with real target tables of each kind are in
// tests/dbaccess/repository/project_repository_field_mapping_test.cpp.

namespace {

// One catalogue column; obrigatorio holds the stored "S"/"N" flag, and chave marks a primary-key
// column.
struct Coluna {
    QString nome, tipo, obrigatorio;
    bool chave = false;
};

// Builds the parallel lists nomes, tipos and obrigatorios with one entry per column in list order,
// and adds only the key columns to chavePrimaria; a test that wants lists of different lengths
// edits the result afterwards.
CamposTabelaDestino estrutura(const QList<Coluna>& colunas)
{
    CamposTabelaDestino d;
    for (const Coluna& c : colunas) {
        d.nomes << c.nome;
        d.tipos << c.tipo;
        d.obrigatorios << c.obrigatorio;
        if (c.chave)
            d.chavePrimaria << c.nome;
    }
    return d;
}

class SincronizacaoCampos : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every test gets project "P" and table CLIENTES; tabela_ is the id that is synchronised
        // and read back.
        projeto_ = kb_.criarProjeto(QStringLiteral("P"));
        tabela_ = kb_.incluirTabela(projeto_, {QStringLiteral("CLIENTES"), QStringLiteral("CLIENTES")});
    }

    // Defaults to the SQLite target kind, no source list (std::nullopt, which is not the same as
    // an empty list) and default options; the table name passed is always CLIENTES.
    void sincronizar(const CamposTabelaDestino& d, const QString& tipo = QStringLiteral("SQLite"),
                     const std::optional<QStringList>& origem = std::nullopt, OpcoesSincronizacaoCampos opcoes = {})
    {
        SincronizarCamposConversao(kb_.conexao(), tabela_, QStringLiteral("CLIENTES"), tipo, d, origem, opcoes);
    }

    // Every row as "name|position|type|required|key|match|converts|source|default".
    QStringList mapeamento()
    {
        // Rows are ordered by position and then by name, and each value is trimmed so padded
        // columns compare exactly; a NULL source or default shows as "<null>" through COALESCE.
        QStringList l;
        for (const QVariantList& r : kb_.linhas(
                 QStringLiteral("SELECT VESK_CONVERSAO_CAMPO_DESTINO, VESK_CONVERSAO_CAMPO_DEST_POSI, "
                                "VESK_CONVERSAO_CAMPO_DEST_TPCP, VESK_CONVERSAO_CAMPO_DEST_OBRI, VESK_CONVERSAO_CAMPO_PK, "
                                "VESK_CONVERSAO_CAMPOS_MATCH, VESK_CONVERSAO_CONVERTE, "
                                "COALESCE(VESK_CONVERSAO_CAMPO_ORIGEM, '<null>'), "
                                "COALESCE(VESK_CONVERSAO_CAMPO_DEFAULT, '<null>') "
                                "FROM VESK_CONVERSAO_CAMPOS WHERE VESK_CONVERSAO_TABELAS_ID = ? "
                                "ORDER BY VESK_CONVERSAO_CAMPO_DEST_POSI, VESK_CONVERSAO_CAMPO_DESTINO"),
                 {tabela_})) {
            QStringList campos;
            for (const QVariant& v : r)
                campos << v.toString().trimmed();
            l << campos.join(QLatin1Char('|'));
        }
        return l;
    }

    // Writes the default and the auto-increment flag directly into the row of one field, outside
    // the synchronisation; valor may be a null QVariant, which stores NULL.
    void definirDefault(const QString& campo, const QVariant& valor, const char* autoIncremento = "N")
    {
        kb_.executar(QStringLiteral("UPDATE VESK_CONVERSAO_CAMPOS SET VESK_CONVERSAO_CAMPO_DEFAULT = ?, "
                                    "VESK_CONVERSAO_CAMPO_DEST_ATIN = ? "
                                    "WHERE VESK_CONVERSAO_TABELAS_ID = ? AND VESK_CONVERSAO_CAMPO_DESTINO = ?"),
                     {valor, QString::fromLatin1(autoIncremento), tabela_, campo});
    }

    BaseConhecimentoDeTeste kb_;
    int projeto_ = 0;
    int tabela_ = 0;
};

// ID is a required key, NOME is required, and CIDADE is optional; their positions become 0, 1 and
// 2 from the list order.
const QList<Coluna> kClientes = {
    {QStringLiteral("ID"), QStringLiteral("INTEGER"), QStringLiteral("S"), true},
    {QStringLiteral("NOME"), QStringLiteral("STRING(60)"), QStringLiteral("S")},
    {QStringLiteral("CIDADE"), QStringLiteral("STRING(40)"), QStringLiteral("N")},
};

// Firebird gives "S" for a key and "N" otherwise, and MySQL gives the opposite; every other kind,
// including lowercase "firebird", gives an empty string, so the kind is compared case-sensitively.
TEST(FlagMatch, KeyFlagForFirebirdItsOppositeForMySQLEmptyOtherwise)
{
    struct Caso {
        const char* tipo;
        bool chave;
        const char* esperado;
    };
    const Caso casos[] = {
        {"Firebird", true, "S"},   {"Firebird", false, "N"}, {"MySQL", true, "N"},  {"MySQL", false, "S"},
        {"PostgreSQL", true, ""},  {"SQLite", false, ""},    {"Interbase", true, ""}, {"firebird", true, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.tipo << " " << c.chave);
        EXPECT_EQ(FlagMatchCampo(QString::fromLatin1(c.tipo), c.chave), QString::fromLatin1(c.esperado));
    }
}

TEST_F(SincronizacaoCampos, MatchFlagOfNewRowsPerTargetKindWithEmptyStoredAsN)
{
    struct Caso {
        const char* tipo;
        QStringList esperado;
    };
    const Caso casos[] = {
        {"Firebird", {"ID|0|INTEGER|S|S|S|N|<null>|<null>", "NOME|1|STRING(60)|S|N|N|N|<null>|<null>",
                      "CIDADE|2|STRING(40)|N|N|N|N|<null>|<null>"}},
        {"MySQL", {"ID|0|INTEGER|S|S|N|N|<null>|<null>", "NOME|1|STRING(60)|S|N|S|N|<null>|<null>",
                   "CIDADE|2|STRING(40)|N|N|S|N|<null>|<null>"}},
        {"PostgreSQL", {"ID|0|INTEGER|S|S|N|N|<null>|<null>", "NOME|1|STRING(60)|S|N|N|N|<null>|<null>",
                        "CIDADE|2|STRING(40)|N|N|N|N|<null>|<null>"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        // Clearing the rows makes each target kind insert fresh rows instead of updating the ones
        // left by the previous case.
        kb_.executar(QStringLiteral("DELETE FROM VESK_CONVERSAO_CAMPOS"));
        sincronizar(estrutura(kClientes), QString::fromLatin1(c.tipo));
        EXPECT_EQ(mapeamento(), c.esperado);
    }
}

// The first run leaves every source NULL even though the names match. With associarNaInclusao set,
// id and Nome are linked with the casing of the source list and convert becomes "S". EXTRA has no
// target column and is ignored, and CIDADE finds no source.
TEST_F(SincronizacaoCampos, SourcesAreLinkedOnInsertOnlyWhenAskedAndFoundIgnoringCase)
{
    const QStringList origem{QStringLiteral("id"), QStringLiteral("Nome"), QStringLiteral("EXTRA")};
    OpcoesSincronizacaoCampos opcoes;
    sincronizar(estrutura(kClientes), QStringLiteral("SQLite"), origem, opcoes);
    EXPECT_EQ(mapeamento(), QStringList({"ID|0|INTEGER|S|S|N|N|<null>|<null>", "NOME|1|STRING(60)|S|N|N|N|<null>|<null>",
                                         "CIDADE|2|STRING(40)|N|N|N|N|<null>|<null>"}));

    kb_.executar(QStringLiteral("DELETE FROM VESK_CONVERSAO_CAMPOS"));
    opcoes.associarNaInclusao = true;
    sincronizar(estrutura(kClientes), QStringLiteral("SQLite"), origem, opcoes);
    EXPECT_EQ(mapeamento(), QStringList({"ID|0|INTEGER|S|S|N|S|id|<null>", "NOME|1|STRING(60)|S|N|N|S|Nome|<null>",
                                         "CIDADE|2|STRING(40)|N|N|N|N|<null>|<null>"}));
}

TEST_F(SincronizacaoCampos, RelinkKeepsConvertOnlyForFieldsWithSourceOrDefault)
{
    OpcoesSincronizacaoCampos ligar;
    ligar.associarNaInclusao = true;
    sincronizar(estrutura(kClientes), QStringLiteral("SQLite"),
                QStringList{QStringLiteral("ID"), QStringLiteral("NOME"), QStringLiteral("CIDADE")}, ligar);
    // NOME gets a plain default, and ID gets a default with the auto-increment flag "S".
    definirDefault(QStringLiteral("NOME"), QStringLiteral("'sem nome'"));
    definirDefault(QStringLiteral("ID"), QStringLiteral("0"), "S");

    // Without re-linking, mapped rows keep their source and convert flag.
    sincronizar(estrutura(kClientes), QStringLiteral("SQLite"), QStringList{QStringLiteral("OUTRA")});
    // The new source list ("OUTRA") matches nothing, yet all three rows keep their earlier sources
    // and convert "S" because re-linking was not asked.
    EXPECT_EQ(mapeamento(), QStringList({"ID|0|INTEGER|S|S|N|S|ID|0", "NOME|1|STRING(60)|S|N|N|S|NOME|'sem nome'",
                                         "CIDADE|2|STRING(40)|N|N|N|S|CIDADE|<null>"}));

    OpcoesSincronizacaoCampos religar;
    // With reassociarOrigens, sources are taken again from the new list: ID and NOME lose theirs
    // but keep convert "S" because they have defaults, and CIDADE is relinked to "cidade" in the
    // list's casing.
    religar.reassociarOrigens = true;
    sincronizar(estrutura(kClientes), QStringLiteral("SQLite"), QStringList{QStringLiteral("cidade")}, religar);
    EXPECT_EQ(mapeamento(),
              QStringList({"ID|0|INTEGER|S|S|N|S|<null>|0", "NOME|1|STRING(60)|S|N|N|S|<null>|'sem nome'",
                           "CIDADE|2|STRING(40)|N|N|N|S|cidade|<null>"}));

    // Without any source list, re-linking clears every source.
    sincronizar(estrutura(kClientes), QStringLiteral("SQLite"), std::nullopt, religar);
    // CIDADE now has neither a source nor a default, so its convert flag drops to "N".
    EXPECT_EQ(mapeamento(),
              QStringList({"ID|0|INTEGER|S|S|N|S|<null>|0", "NOME|1|STRING(60)|S|N|N|S|<null>|'sem nome'",
                           "CIDADE|2|STRING(40)|N|N|N|N|<null>|<null>"}));
}

TEST_F(SincronizacaoCampos, EmptyColumnListIsRefusedAndTheMappingStays)
{
    // The mapping is created first, and the default set on CIDADE lets the snapshot prove that
    // stored values survive the refused call.
    sincronizar(estrutura(kClientes));
    definirDefault(QStringLiteral("CIDADE"), QStringLiteral("'Recife'"));
    const QStringList antes = mapeamento();
    try {
        // A default-constructed structure has all lists empty.
        sincronizar(CamposTabelaDestino{});
        FAIL() << "an empty column list was accepted";
    } catch (const ErroBaseConhecimento& e) {
        EXPECT_EQ(e.texto(), QStringLiteral("Não foi possível ler os campos da tabela destino CLIENTES: nenhum campo foi "
                                            "retornado. O mapeamento de campos foi mantido sem alteração."));
    }
    EXPECT_EQ(mapeamento(), antes);

    CamposTabelaDestino desencontrada = estrutura(kClientes);
    // Making tipos one entry shorter than nomes is also refused, and the mapping stays as it was.
    desencontrada.tipos.removeLast();
    EXPECT_THROW(sincronizar(desencontrada), ErroBaseConhecimento);
    EXPECT_EQ(mapeamento(), antes);
}

TEST_F(SincronizacaoCampos, FailureHalfWayRollsEverythingBackAndClosesTheWaitWindow)
{
    sincronizar(estrutura(kClientes));
    const QStringList antes = mapeamento();
    // A column name longer than the mapping's column: the insert fails after the rows
    // before it were already updated.
    QList<Coluna> colunas = kClientes;
    // Changing NOME's type makes an existing row get updated before the failing insert is reached.
    colunas[1].tipo = QStringLiteral("STRING(99)");
    // A 300-character name is inserted at index 2, which pushes CIDADE to position 3.
    colunas.insert(2, {QString(300, QLatin1Char('X')), QStringLiteral("INTEGER"), QStringLiteral("N")});

    // Counts the calls that hide the wait window (mostrar false), while RecordingUiHooks keeps the
    // texts that were shown in aguardes.
    struct Aguarde : RecordingUiHooks {
        int fechadas = 0;
        void mensagemAguarde(const QString& t, bool mostrar) override
        {
            RecordingUiHooks::mensagemAguarde(t, mostrar);
            fechadas += mostrar ? 0 : 1;
        }
    } ui;
    OpcoesSincronizacaoCampos opcoes;
    opcoes.aguarde = &ui;
    EXPECT_THROW(sincronizar(estrutura(colunas), QStringLiteral("SQLite"), std::nullopt, opcoes), ErroBaseConhecimento);
    // NOME's type change is rolled back, the wait text was shown once, and the window was closed
    // once even though the call threw.
    EXPECT_EQ(mapeamento(), antes);
    EXPECT_EQ(ui.aguardes, QStringList{QStringLiteral("Aguarde Processando Informações....")});
    EXPECT_EQ(ui.fechadas, 1);

    // The connection is free again: the next synchronisation works.
    colunas.removeAt(2);
    sincronizar(estrutura(colunas), QStringLiteral("SQLite"), std::nullopt, opcoes);
    EXPECT_EQ(mapeamento()[1], QStringLiteral("NOME|1|STRING(99)|S|N|N|N|<null>|<null>"));
    EXPECT_EQ(ui.fechadas, 2);
}

TEST_F(SincronizacaoCampos, MoreColumnsThanTheEngineAcceptsInAListAreKeptAndRemoved)
{
    QList<Coluna> colunas;
    // Names are zero-padded to four digits, for example COLUNA_COM_NOME_BEM_COMPRIDO_0007, so all
    // 1700 are distinct.
    for (int i = 0; i < 1700; ++i)
        colunas << Coluna{QStringLiteral("COLUNA_COM_NOME_BEM_COMPRIDO_%1").arg(i, 4, 10, QLatin1Char('0')),
                          QStringLiteral("INTEGER"), QStringLiteral("N")};
    sincronizar(estrutura(colunas));
    EXPECT_EQ(kb_.valor(QStringLiteral("SELECT COUNT(*) FROM VESK_CONVERSAO_CAMPOS")).toInt(), 1700);

    // Erasing indices 100 to 149 removes _0100 to _0149. The rows for those columns are deleted,
    // and _0150 is renumbered to its new list index, 100.
    colunas.erase(colunas.begin() + 100, colunas.begin() + 150);
    sincronizar(estrutura(colunas));
    EXPECT_EQ(kb_.valor(QStringLiteral("SELECT COUNT(*) FROM VESK_CONVERSAO_CAMPOS")).toInt(), 1650);
    EXPECT_EQ(kb_.valor(QStringLiteral("SELECT COUNT(*) FROM VESK_CONVERSAO_CAMPOS "
                                       "WHERE VESK_CONVERSAO_CAMPO_DESTINO = 'COLUNA_COM_NOME_BEM_COMPRIDO_0120'"))
                  .toInt(),
              0);
    EXPECT_EQ(kb_.valor(QStringLiteral("SELECT VESK_CONVERSAO_CAMPO_DEST_POSI FROM VESK_CONVERSAO_CAMPOS "
                                       "WHERE VESK_CONVERSAO_CAMPO_DESTINO = 'COLUNA_COM_NOME_BEM_COMPRIDO_0150'"))
                  .toInt(),
              100);
}

TEST_F(SincronizacaoCampos, OnlyTheGivenTableIsTouched)
{
    // A second table gets a CIDADE row of its own; synchronising CLIENTES with only ID must leave
    // that row in place, so its count stays at 1.
    const int outra = kb_.incluirTabela(projeto_, {QStringLiteral("OUTRA"), QStringLiteral("OUTRA")});
    SincronizarCamposConversao(kb_.conexao(), outra, QStringLiteral("OUTRA"), QStringLiteral("SQLite"),
                               estrutura({{QStringLiteral("CIDADE"), QStringLiteral("X"), QStringLiteral("N")}}),
                               std::nullopt, {});
    sincronizar(estrutura({kClientes[0]}));
    EXPECT_EQ(kb_.valor(QStringLiteral("SELECT COUNT(*) FROM VESK_CONVERSAO_CAMPOS WHERE VESK_CONVERSAO_TABELAS_ID = ?"),
                        {outra})
                  .toInt(),
              1);
}

TEST_F(SincronizacaoCampos, FieldFlagsAnswerForTheRowsOfThatTableOnly)
{
    sincronizar(estrutura(kClientes));
    // Defaults after setup: NOME has 'x' with auto-increment "N", ID has 1 with "S", and CIDADE
    // has NULL with "S".
    definirDefault(QStringLiteral("NOME"), QStringLiteral("'x'"));
    definirDefault(QStringLiteral("ID"), QStringLiteral("1"), "S");
    definirDefault(QStringLiteral("CIDADE"), QVariant(), "S");

    struct Caso {
        const char* tabela;
        const char* campo;
        bool existe;
        const char* temDefault;
        const char* possuiDefault;
    };
    // ExisteCampoConversao trims the table and field names but compares them case-sensitively, and
    // treats quote characters literally. CampoTemDefault takes no table name: it answers "S" for
    // exact names with a non-NULL default and does not trim " NOME ". CampoPossuiDefault answers
    // "S" only for ID, the one row that has both a default and auto-increment "S".
    const Caso casos[] = {
        {"CLIENTES", "ID", true, "S", "S"},       {"CLIENTES", "NOME", true, "S", "N"},
        {"CLIENTES", "CIDADE", true, "N", "N"},   {" CLIENTES ", " NOME ", true, "N", "N"},
        {"clientes", "ID", false, "S", "S"},      {"CLIENTES", "id", false, "N", "N"},
        {"OUTRA", "ID", false, "S", "S"},         {"CLIENTES", "' OR '1'='1", false, "N", "N"},
        {"CLIENTES", "NADA", false, "N", "N"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tabela) + "." + c.campo);
        const QString campo = QString::fromLatin1(c.campo);
        EXPECT_EQ(ExisteCampoConversao(tabela_, QString::fromLatin1(c.tabela), campo, kb_.conexao()), c.existe);
        EXPECT_EQ(CampoTemDefault(kb_.conexao(), tabela_, campo), QString::fromLatin1(c.temDefault));
        EXPECT_EQ(CampoPossuiDefault(kb_.conexao(), tabela_, campo), QString::fromLatin1(c.possuiDefault));
    }
    // A table id with no rows answers "N".
    EXPECT_EQ(CampoTemDefault(kb_.conexao(), tabela_ + 1000, QStringLiteral("NOME")), QStringLiteral("N"));
}

}  // namespace
