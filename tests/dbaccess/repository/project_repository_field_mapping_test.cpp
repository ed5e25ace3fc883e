/*
 * Drives AtualizarCamposConversao against a freshly created table on a real database of each kind
 * and compares the stored field rows after every pass. The fixture MapeamentoComDestinoReal takes
 * the kind name as its parameter. nome and match turn that kind into the exact column names and
 * match flags the rows should hold. mapeamento flattens the rows of one project table into ordered
 * strings, so one comparison covers every field. dbx and zeos put the same connection into
 * whichever argument pair belongs to the kind's layer, and the failure cases check that an error
 * leaves the stored rows exactly as they were.
 */
#include "common/kb/kb_error.h"
#include "dbaccess/connection/access_layers.h"
#include "dbaccess/repository/project_repository_field_mapping.h"
#include "tests/dbaccess/dialect_test_support.h"
#include "tests/support/kb_project.h"

#include <gtest/gtest.h>

// The field mapping of a project table kept in step with a real target table of each
// kind while the table gains, loses and retypes columns and changes its key.

namespace {

class MapeamentoComDestinoReal : public ::testing::TestWithParam<QString> {
protected:
    // Unquoted names as the kind keeps them.
    QString nome(const char* n) const
    {
        const QString s = QString::fromLatin1(n);
        // Only the kind "Firebird" changes the text: nome("clientes_sinc") gives "CLIENTES_SINC"
        // there and "clientes_sinc" for every other kind.
        return GetParam() == QLatin1String("Firebird") ? s.toUpper() : s;
    }
    QString match(bool chave) const
    {
        const QString m = FlagMatchCampo(GetParam(), chave);
        // The expected rows hold "N" wherever FlagMatchCampo gives an empty text for the kind, so
        // the expectations need not know which kinds define a flag.
        return m.isEmpty() ? QStringLiteral("N") : m;
    }

    // Every row as "name|position|type|required|key|match|converts|source|default".
    QStringList mapeamento(int tabela)
    {
        QStringList l;
        // COALESCE writes "<null>" for a missing source or default, which keeps a NULL apart from
        // an empty text once the values are joined; ORDER BY makes the list follow the stored
        // positions 0, 1, 2, 3.
        for (const QVariantList& r : kb_.linhas(
                 QStringLiteral("SELECT VESK_CONVERSAO_CAMPO_DESTINO, VESK_CONVERSAO_CAMPO_DEST_POSI, "
                                "VESK_CONVERSAO_CAMPO_DEST_TPCP, VESK_CONVERSAO_CAMPO_DEST_OBRI, VESK_CONVERSAO_CAMPO_PK, "
                                "VESK_CONVERSAO_CAMPOS_MATCH, VESK_CONVERSAO_CONVERTE, "
                                "COALESCE(VESK_CONVERSAO_CAMPO_ORIGEM, '<null>'), "
                                "COALESCE(VESK_CONVERSAO_CAMPO_DEFAULT, '<null>') "
                                "FROM VESK_CONVERSAO_CAMPOS WHERE VESK_CONVERSAO_TABELAS_ID = ? "
                                "ORDER BY VESK_CONVERSAO_CAMPO_DEST_POSI"),
                 {tabela})) {
            QStringList campos;
            // Each value is trimmed, so blanks around a stored text do not count in the
            // comparison.
            for (const QVariant& v : r)
                campos << v.toString().trimmed();
            l << campos.join(QLatin1Char('|'));
        }
        return l;
    }
    // The row id of one field; comparing it before and after a pass shows whether that row was
    // kept or replaced.
    int idDoCampo(int tabela, const QString& campo)
    {
        return kb_.valor(QStringLiteral("SELECT VESK_CONVERSAO_CAMPOS_ID FROM VESK_CONVERSAO_CAMPOS "
                                        "WHERE VESK_CONVERSAO_TABELAS_ID = ? AND VESK_CONVERSAO_CAMPO_DESTINO = ?"),
                         {tabela, campo})
            .toInt();
    }
    // Stands for the user's edit of a default between passes; the next AtualizarCamposConversao
    // call decides whether the value survives.
    void definirDefault(int tabela, const QString& campo, const QString& valor)
    {
        kb_.executar(QStringLiteral("UPDATE VESK_CONVERSAO_CAMPOS SET VESK_CONVERSAO_CAMPO_DEFAULT = ? "
                                    "WHERE VESK_CONVERSAO_TABELAS_ID = ? AND VESK_CONVERSAO_CAMPO_DESTINO = ?"),
                     {valor, tabela, campo});
    }

    // The target's (or source's) connection in the slot of its kind's layer.
    static DbConnection* dbx(BaseDialeto& b) { return GetClasseConexao(b.tipo()) == Layer::Zeos ? nullptr : &b.conexao(); }
    // Exactly one of dbx and zeos returns the connection for a given kind, the other nullptr:
    // kinds on Layer::Zeos fill the zeos slots, every other kind the dbx ones.
    static DbConnection* zeos(BaseDialeto& b) { return GetClasseConexao(b.tipo()) == Layer::Zeos ? &b.conexao() : nullptr; }

    BaseConhecimentoDeTeste kb_;
    void SetUp() override { ambiente_.configuracao = config_.leitor(); }

    RecordingUiHooks ui_;
    ConfiguracaoEmMemoria config_;
    // Declared after ui_ because members are built in declaration order and ambiente_ takes ui_
    // when it is constructed.
    AmbienteCatalogo ambiente_{ui_};
};

TEST_P(MapeamentoComDestinoReal, GainsLosesAndRetypesColumnsOfTheTargetTable)
{
    ABRIR_BASE_REAL(alvo, GetParam());
    const QString tipo = GetParam();
    const QString tabelaDestino = nome("clientes_sinc");
    const int projeto = kb_.criarProjeto(QStringLiteral("P"));
    const int tabela = kb_.incluirTabela(projeto, {tabelaDestino, QStringLiteral("ORIGEM_SINC")});
    // Every pass uses the same kind for both kind arguments and the target's connection in both
    // slots of its layer; only the source text and the two flags change between passes.
    auto atualizar = [&](const QString& origem, bool religar, bool ligarNaInclusao) {
        AtualizarCamposConversao(tabela, tabelaDestino, origem, tipo, tipo, religar, dbx(*alvo), dbx(*alvo), kb_.conexao(),
                                 false, ligarNaInclusao, zeos(*alvo), zeos(*alvo), ambiente_);
    };

    // First version of the table: a new mapping, sources linked by name from a source table.
    alvo->executar({QStringLiteral("CREATE TABLE clientes_sinc (id INTEGER NOT NULL, nome VARCHAR(60) NOT NULL, "
                                   "cidade VARCHAR(40), valor NUMERIC(10,2), PRIMARY KEY (id))"),
                    QStringLiteral("CREATE TABLE origem_sinc (id INTEGER, nome VARCHAR(10), extra INTEGER)")});
    // One type text per column, read before any pass; the expectations take the id and valor types
    // from here instead of writing them out, while text columns are expected as STRING(n) on every
    // kind.
    const QStringList tipos = GetListaCampos(tabelaDestino, tipo, dbx(*alvo), ListaTipos, zeos(*alvo), ambiente_);
    ASSERT_EQ(tipos.size(), 4);
    EXPECT_FALSE(tipos[0].isEmpty());
    EXPECT_FALSE(tipos[3].isEmpty());
    atualizar(nome("origem_sinc"), false, true);
    // Traced: id and nome exist in origem_sinc, so each gets its own name as source and converts
    // "S"; cidade and valor do not, so their source stays NULL and they convert "N". NOT NULL
    // makes id and nome required, only id is in the key, and extra has no target column so it
    // leaves no row.
    EXPECT_EQ(mapeamento(tabela),
              QStringList({nome("id") + "|0|" + tipos[0] + "|S|S|" + match(true) + "|S|" + nome("id") + "|<null>",
                           nome("nome") + "|1|STRING(60)|S|N|" + match(false) + "|S|" + nome("nome") + "|<null>",
                           nome("cidade") + "|2|STRING(40)|N|N|" + match(false) + "|N|<null>|<null>",
                           nome("valor") + "|3|" + tipos[3] + "|N|N|" + match(false) + "|N|<null>|<null>"}));

    // The user's work on the mapping: defaults, field code and its history.
    definirDefault(tabela, nome("id"), QStringLiteral("0"));
    definirDefault(tabela, nome("cidade"), QStringLiteral("'Recife'"));
    // Kept to check later that the id row is the same one and that the log attached to cidade goes
    // when cidade does.
    const int idCampoId = idDoCampo(tabela, nome("id"));
    const int idCampoCidade = idDoCampo(tabela, nome("cidade"));
    kb_.executar(QStringLiteral("UPDATE VESK_CONVERSAO_CAMPOS SET VESK_CONVERSAO_CAMPOS_CODE = ? "
                                "WHERE VESK_CONVERSAO_CAMPOS_ID = ?"),
                 {QStringLiteral("Result := 'x';"), idCampoCidade});
    // A log row for the cidade field, which the second version drops; the count after that pass
    // must be zero.
    kb_.inserir(QStringLiteral("VESK_CONVERSAO_CAMPOS_LOG"), {{QStringLiteral("VESK_CONVERSAO_CAMPOS_ID"), idCampoCidade},
                                                              {QStringLiteral("VESK_CONVERSAO_CAMPOS_LOG_CODE"),
                                                               QStringLiteral("Result := 'x';")}});

    // Second version: CIDADE dropped, EMAIL added in its place, NOME widened and made part
    // of the key, VALOR turned into a required text. Sources re-linked from a SELECT text,
    // none taken on insert.
    alvo->executar({QStringLiteral("DROP TABLE clientes_sinc"),
                    QStringLiteral("CREATE TABLE clientes_sinc (id INTEGER NOT NULL, nome VARCHAR(120) NOT NULL, "
                                   "email VARCHAR(80), valor VARCHAR(20) NOT NULL, PRIMARY KEY (id, nome))")});
    // Traced: id keeps its row, its source and its default "0"; nome joins the key but the SELECT
    // gives no nome column, so its source is NULL and it stops converting; valor is re-linked to
    // the SELECT's valor and is now required as STRING(20); email is new and, with linking on
    // insert off, gets no source although the SELECT names an email column.
    atualizar(QStringLiteral("SELECT id, extra AS valor, nome AS email FROM origem_sinc"), true, false);
    EXPECT_EQ(mapeamento(tabela),
              QStringList({nome("id") + "|0|" + tipos[0] + "|S|S|" + match(true) + "|S|" + nome("id") + "|0",
                           nome("nome") + "|1|STRING(120)|S|S|" + match(false) + "|N|<null>|<null>",
                           nome("email") + "|2|STRING(80)|N|N|" + match(false) + "|N|<null>|<null>",
                           nome("valor") + "|3|STRING(20)|S|N|" + match(false) + "|S|" + nome("valor") + "|<null>"}));
    EXPECT_EQ(idDoCampo(tabela, nome("id")), idCampoId);   // the same row, kept with its default
    EXPECT_EQ(kb_.valor(QStringLiteral("SELECT COUNT(*) FROM VESK_CONVERSAO_CAMPOS_LOG WHERE VESK_CONVERSAO_CAMPOS_ID = ?"),
                        {idCampoCidade})
                  .toInt(),
              0);

    // Third pass without a source: only fields with a default keep converting.
    definirDefault(tabela, nome("valor"), QStringLiteral("'0'"));
    // A text of blanks counts as no source: every source becomes NULL, and id and valor keep
    // converting on their defaults "0" and "'0'" while nome and email stay "N".
    atualizar(QStringLiteral("  "), true, false);
    EXPECT_EQ(mapeamento(tabela),
              QStringList({nome("id") + "|0|" + tipos[0] + "|S|S|" + match(true) + "|S|<null>|0",
                           nome("nome") + "|1|STRING(120)|S|S|" + match(false) + "|N|<null>|<null>",
                           nome("email") + "|2|STRING(80)|N|N|" + match(false) + "|N|<null>|<null>",
                           nome("valor") + "|3|STRING(20)|S|N|" + match(false) + "|S|<null>|'0'"}));
    // Every pass in this test gives false as the tenth argument and no wait message is recorded;
    // the next test gives true and gets one.
    EXPECT_TRUE(ui_.aguardes.isEmpty());
}

TEST_P(MapeamentoComDestinoReal, TargetThatCannotBeReadLeavesTheMappingAsItWas)
{
    ABRIR_BASE_REAL(alvo, GetParam());
    const QString tipo = GetParam();
    const QString tabelaDestino = nome("itens_sinc");
    alvo->executar({QStringLiteral("CREATE TABLE itens_sinc (id INTEGER NOT NULL PRIMARY KEY, descricao VARCHAR(30))")});
    const int projeto = kb_.criarProjeto(QStringLiteral("P"));
    const int tabela = kb_.incluirTabela(projeto, {tabelaDestino, QStringLiteral("X")});
    // The starting mapping, built with the tenth argument true, the only call in this test that
    // shows a wait message.
    AtualizarCamposConversao(tabela, tabelaDestino, QString(), tipo, tipo, false, dbx(*alvo), dbx(*alvo), kb_.conexao(),
                             true, false, zeos(*alvo), zeos(*alvo), ambiente_);
    EXPECT_EQ(ui_.aguardes, QStringList{QStringLiteral("Aguarde Processando Informações....")});
    // A default the user set: a failing call that rebuilt the rows would lose it, and the
    // comparison below would catch that.
    definirDefault(tabela, nome("descricao"), QStringLiteral("'sem descrição'"));
    const QStringList antes = mapeamento(tabela);
    ASSERT_EQ(antes.size(), 2);

    // The hook runner hands over no connection of the other layer; a table that is gone
    // or misnamed gives no fields either. Neither may cost the user the mapping.
    struct Caso {
        const char* descricao;
        QString tabela;
        bool conexaoDaCamada;
    };
    const Caso casos[] = {
        {"connection of the other layer only", tabelaDestino, false},
        {"table that does not exist", nome("nao_existe"), true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descricao);
        // In the first case the connection goes only into the slots of the other layer, leaving
        // the kind's own slots nullptr; in the second the slots are right but the table name is
        // unknown.
        DbConnection* d = c.conexaoDaCamada ? dbx(*alvo) : zeos(*alvo);
        DbConnection* z = c.conexaoDaCamada ? zeos(*alvo) : dbx(*alvo);
        try {
            // Re-linking is on, so a call that went ahead would rewrite the rows; the error must
            // come before any write.
            AtualizarCamposConversao(tabela, c.tabela, QString(), tipo, tipo, true, d, d, kb_.conexao(), false, false, z,
                                     z, ambiente_);
            // ADD_FAILURE is non-fatal, so the rows are still compared for this case when no error
            // was raised.
            ADD_FAILURE() << "no error";
        } catch (const ErroBaseConhecimento& e) {
            EXPECT_TRUE(e.texto().startsWith(QStringLiteral("Não foi possível ler os campos da tabela destino ")))
                << e.texto().toStdString();
        }
        EXPECT_EQ(mapeamento(tabela), antes);
    }
}

TEST(MapeamentoChaveIlegivel, KeyLookupThatFailsStopsBeforeAnythingIsWritten)
{
    // The Firebird key query cannot run on an SQLite file: without the key every key
    // flag of the mapping would silently become "N".
    ABRIR_BASE_REAL(sqlite, QStringLiteral("SQLite"));
    sqlite->executar({QStringLiteral("CREATE TABLE ITENS (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(30))")});
    BaseConhecimentoDeTeste kb;
    // A new project with a single table and a null source name, so any row in
    // VESK_CONVERSAO_CAMPOS afterwards could only come from the call below.
    const int tabela = kb.incluirTabela(kb.criarProjeto(QStringLiteral("P")), {QStringLiteral("ITENS"), QVariant()});
    RecordingUiHooks ui;
    const ConfiguracaoEmMemoria config;
    AmbienteCatalogo ambiente(ui);
    ambiente.configuracao = config.leitor();
    try {
        // Only the eighth argument carries a connection, an SQLite one, while both kind arguments
        // say "Firebird".
        AtualizarCamposConversao(tabela, QStringLiteral("ITENS"), QString(), QStringLiteral("Firebird"),
                                 QStringLiteral("Firebird"), false, nullptr, &sqlite->conexao(), kb.conexao(), false,
                                 false, nullptr, nullptr, ambiente);
        ADD_FAILURE() << "no error";
    } catch (const ErroBaseConhecimento& e) {
        EXPECT_TRUE(e.texto().startsWith(QStringLiteral("Erro: Ocorreu o Seguinte erro ao Consultar Chaves Primárias: ")))
            << e.texto().toStdString();
    }
    // Counted over the whole table: not even the ID and NOME rows may have been stored.
    EXPECT_EQ(kb.valor(QStringLiteral("SELECT COUNT(*) FROM VESK_CONVERSAO_CAMPOS")).toInt(), 0);
}

// Each instance is named after its kind text, which gtest accepts only when it holds letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(TiposReais, MapeamentoComDestinoReal, ::testing::ValuesIn(TiposReais()),
                         [](const auto& info) { return info.param.toStdString(); });

}  // namespace
