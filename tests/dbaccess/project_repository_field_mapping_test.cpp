/*
 * Keeps a project table's field mapping in step with a real target table, for each real database
 * kind the suite is instantiated with, and checks the stored mapping after each change. lerDestino
 * reads what the target's catalogue reports (column names, stored type names, required flags and
 * primary key) and hands it to SincronizarCamposConversao through the test's sincronizar lambda,
 * which rereads the target on every call. The fixture turns each stored mapping row into one
 * pipe-joined string, so a whole mapping compares as a single list. The test runs three passes in
 * order, and each pass depends on the rows and user edits the previous one left behind.
 */
#include "common/project_repository_field_sync.h"
#include "dbaccess/field_type_mappers.h"
#include "dbaccess/field_types.h"
#include "dbaccess/primary_keys.h"
#include "tests/dbaccess/dialect_test_support.h"
#include "tests/support/kb_project.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

// The field mapping of a project table kept in step with a real target table of each
// kind while the table gains, loses and retypes columns and changes its key.

namespace {

// What the catalogue says of the target: names, stored type names and required flags
// of a one-row-less SELECT, and the key from the kind's catalogue.
CamposTabelaDestino lerDestino(BaseReal& alvo, const QString& tabela)
{
    // Collects any error the type lookup reports through the UI hooks; the check before returning
    // fails the test if one was raised.
    RecordingUiHooks ui;
    CamposTabelaDestino d;
    QSqlDatabase db = alvo.conexao().database();
    {
        QSqlQuery q(db);
        // The always-false condition returns no rows but still yields the result's column
        // metadata, so the description does not depend on the table's content. A failed query
        // throws, so the test stops instead of syncing against an empty description.
        if (!q.exec(QStringLiteral("SELECT * FROM %1 WHERE 0 = 1").arg(tabela)))
            throw std::runtime_error(q.lastError().text().toStdString());
        const TFields campos = CamposDaConsulta(q, db);
        for (int i = 0; i < campos.size(); ++i) {
            d.nomes << campos[i].FieldName;
            // The type name is derived from the whole field list plus an index, for the kind under
            // test. It is the name the mapping stores, so the test reuses it as the expected value
            // where it differs between kinds.
            d.tipos << GetFieldTypeDataBase(campos, i, alvo.tipo(), ui);
            d.obrigatorios << (campos[i].Required ? QStringLiteral("S") : QStringLiteral("N"));
        }
    }
    const ConfiguracaoEmMemoria config;
    // The key is taken from the kind's own catalogue, with settings read from an empty in-memory
    // configuration.
    const ChavePrimaria chave = GetChavePrimaria(alvo.tipo(), tabela, alvo.conexao(), QString(), QStringLiteral("5"),
                                                 config.leitor());
    // A failed lookup carries its message in chaves, which becomes the thrown error text.
    if (chave.falhou())
        throw std::runtime_error(chave.chaves.toStdString());
    // The lookup joins key columns with ", ", so the second table version yields two names, id and
    // nome. SkipEmptyParts turns an empty result into an empty list rather than a list holding one
    // empty name.
    d.chavePrimaria = chave.chaves.split(QStringLiteral(", "), Qt::SkipEmptyParts);
    EXPECT_TRUE(ui.erros.isEmpty()) << ui.erros.join('\n').toStdString();
    return d;
}

// Parameterized by kind name. Each instance opens its own real target of that kind and works on
// the fresh knowledge base held in kb_.
class MapeamentoComDestinoReal : public ::testing::TestWithParam<QString> {
protected:
    // Unquoted names as the kind keeps them.
    QString nome(const char* n) const
    {
        const QString s = QString::fromLatin1(n);
        // For example, "clientes_sinc" becomes "CLIENTES_SINC" under Firebird and stays as written
        // for every other kind.
        return GetParam() == QLatin1String("Firebird") ? s.toUpper() : s;
    }
    QString match(bool chave) const
    {
        // The expected match flag depends on the kind and on whether the field is a key. An empty
        // flag is compared as "N", the value the stored row is expected to hold in that case.
        const QString m = FlagMatchCampo(GetParam(), chave);
        return m.isEmpty() ? QStringLiteral("N") : m;
    }

    // Every row as "name|position|type|required|key|match|converts|source|default".
    QStringList mapeamento(int tabela)
    {
        QStringList l;
        // COALESCE turns null sources and defaults into "<null>", so they differ from empty text
        // in the joined row. Rows come in target position order, so the list order is the column
        // order.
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
            for (const QVariant& v : r)
                campos << v.toString().trimmed();
            l << campos.join(QLatin1Char('|'));
        }
        return l;
    }
    // Looks up a field row's id by table and target name. The test uses it to show that a sync
    // kept the same row rather than recreating it.
    int idDoCampo(int tabela, const QString& campo)
    {
        return kb_.valor(QStringLiteral("SELECT VESK_CONVERSAO_CAMPOS_ID FROM VESK_CONVERSAO_CAMPOS "
                                        "WHERE VESK_CONVERSAO_TABELAS_ID = ? AND VESK_CONVERSAO_CAMPO_DESTINO = ?"),
                         {tabela, campo})
            .toInt();
    }
    // Sets a field's default directly in the knowledge base, as a user edit of the mapping would.
    void definirDefault(int tabela, const QString& campo, const QString& valor)
    {
        kb_.executar(QStringLiteral("UPDATE VESK_CONVERSAO_CAMPOS SET VESK_CONVERSAO_CAMPO_DEFAULT = ? "
                                    "WHERE VESK_CONVERSAO_TABELAS_ID = ? AND VESK_CONVERSAO_CAMPO_DESTINO = ?"),
                     {valor, tabela, campo});
    }

    BaseConhecimentoDeTeste kb_;
};

TEST_P(MapeamentoComDestinoReal, GainsLosesAndRetypesColumnsOfTheTargetTable)
{
    // Opens the real target of the kind under test as alvo.
    ABRIR_BASE_REAL(alvo, GetParam());
    const QString tipo = GetParam();
    const QString tabelaDestino = nome("clientes_sinc");
    const int projeto = kb_.criarProjeto(QStringLiteral("P"));
    const int tabela = kb_.incluirTabela(projeto, {tabelaDestino, QStringLiteral("ORIGEM")});
    // Each call rereads the target table, so it must come after the DDL that changes it. religar
    // relinks sources on rows that already exist, and ligarNaInclusao links sources on rows being
    // added.
    auto sincronizar = [&](const std::optional<QStringList>& origem, bool religar, bool ligarNaInclusao) {
        OpcoesSincronizacaoCampos opcoes;
        opcoes.reassociarOrigens = religar;
        opcoes.associarNaInclusao = ligarNaInclusao;
        SincronizarCamposConversao(kb_.conexao(), tabela, tabelaDestino, tipo, lerDestino(*alvo, tabelaDestino), origem,
                                   opcoes);
    };

    // First version of the table: a new mapping, sources linked by name.
    alvo->executar({QStringLiteral("CREATE TABLE clientes_sinc (id INTEGER NOT NULL, nome VARCHAR(60) NOT NULL, "
                                   "cidade VARCHAR(40), valor NUMERIC(10,2), PRIMARY KEY (id))")});
    // v1 is read once here to capture the kind-dependent type names of id and valor. All three
    // passes reuse them, since id keeps its type throughout.
    const CamposTabelaDestino v1 = lerDestino(*alvo, tabelaDestino);
    // ID and Nome match the columns id and nome whatever their case, so those two fields get
    // sources and convert. EXTRA matches no column and is ignored. cidade and valor get no source,
    // so they do not convert.
    sincronizar(QStringList{QStringLiteral("ID"), QStringLiteral("Nome"), QStringLiteral("EXTRA")}, false, true);
    EXPECT_EQ(mapeamento(tabela),
              QStringList({nome("id") + "|0|" + v1.tipos[0] + "|S|S|" + match(true) + "|S|ID|<null>",
                           nome("nome") + "|1|STRING(60)|S|N|" + match(false) + "|S|Nome|<null>",
                           nome("cidade") + "|2|STRING(40)|N|N|" + match(false) + "|N|<null>|<null>",
                           nome("valor") + "|3|" + v1.tipos[3] + "|N|N|" + match(false) + "|N|<null>|<null>"}));
    // Keeps the expectations above from passing with an empty type name on both sides.
    EXPECT_FALSE(v1.tipos[0].isEmpty());
    EXPECT_FALSE(v1.tipos[3].isEmpty());

    // The user's work on the mapping: defaults, field code and its history.
    definirDefault(tabela, nome("id"), QStringLiteral("0"));
    definirDefault(tabela, nome("cidade"), QStringLiteral("'Recife'"));
    const int idCampoId = idDoCampo(tabela, nome("id"));
    const int idCampoCidade = idDoCampo(tabela, nome("cidade"));
    // Gives cidade field code and a history row, so the next pass can show that both go away with
    // the dropped column.
    kb_.executar(QStringLiteral("UPDATE VESK_CONVERSAO_CAMPOS SET VESK_CONVERSAO_CAMPOS_CODE = ? "
                                "WHERE VESK_CONVERSAO_CAMPOS_ID = ?"),
                 {QStringLiteral("Result := 'x';"), idCampoCidade});
    kb_.inserir(QStringLiteral("VESK_CONVERSAO_CAMPOS_LOG"), {{QStringLiteral("VESK_CONVERSAO_CAMPOS_ID"), idCampoCidade},
                                                              {QStringLiteral("VESK_CONVERSAO_CAMPOS_LOG_CODE"),
                                                               QStringLiteral("Result := 'x';")}});

    // Second version: CIDADE dropped, EMAIL added in its place, NOME widened and made part
    // of the key, VALOR turned into a required text. Sources re-linked, none on insert.
    alvo->executar({QStringLiteral("DROP TABLE clientes_sinc"),
                    QStringLiteral("CREATE TABLE clientes_sinc (id INTEGER NOT NULL, nome VARCHAR(120) NOT NULL, "
                                   "email VARCHAR(80), valor VARCHAR(20) NOT NULL, PRIMARY KEY (id, nome))")});
    // Trace of this pass. id keeps its row, position 0, type and default 0, and is relinked to ID.
    // nome becomes part of the key as STRING(120) and loses its Nome source, because Nome is not
    // offered. email is new and gets no source even though EMAIL is offered, because linking on
    // insert is off. valor is relinked to VALOR and becomes a required STRING(20).
    sincronizar(QStringList{QStringLiteral("ID"), QStringLiteral("VALOR"), QStringLiteral("EMAIL")}, true, false);
    EXPECT_EQ(mapeamento(tabela),
              QStringList({nome("id") + "|0|" + v1.tipos[0] + "|S|S|" + match(true) + "|S|ID|0",
                           nome("nome") + "|1|STRING(120)|S|S|" + match(false) + "|N|<null>|<null>",
                           nome("email") + "|2|STRING(80)|N|N|" + match(false) + "|N|<null>|<null>",
                           nome("valor") + "|3|STRING(20)|S|N|" + match(false) + "|S|VALOR|<null>"}));
    EXPECT_EQ(idDoCampo(tabela, nome("id")), idCampoId);   // the same row, kept with its default
    // The cidade row is gone together with its column, and so is its history.
    EXPECT_EQ(kb_.valor(QStringLiteral("SELECT COUNT(*) FROM VESK_CONVERSAO_CAMPOS_LOG WHERE VESK_CONVERSAO_CAMPOS_ID = ?"),
                        {idCampoCidade})
                  .toInt(),
              0);

    // Third pass without a source: only fields with a default keep converting.
    definirDefault(tabela, nome("valor"), QStringLiteral("'0'"));
    // With no source list, every source is cleared. id still converts through its default 0 and
    // valor through the '0' set just above, while nome and email stay off.
    sincronizar(std::nullopt, true, false);
    EXPECT_EQ(mapeamento(tabela),
              QStringList({nome("id") + "|0|" + v1.tipos[0] + "|S|S|" + match(true) + "|S|<null>|0",
                           nome("nome") + "|1|STRING(120)|S|S|" + match(false) + "|N|<null>|<null>",
                           nome("email") + "|2|STRING(80)|N|N|" + match(false) + "|N|<null>|<null>",
                           nome("valor") + "|3|STRING(20)|S|N|" + match(false) + "|S|<null>|'0'"}));
}

// Creates one instance per kind from TiposReais, named after the kind so a failure shows which one
// broke.
INSTANTIATE_TEST_SUITE_P(TiposReais, MapeamentoComDestinoReal, ::testing::ValuesIn(TiposReais()),
                         [](const auto& info) { return info.param.toStdString(); });

}  // namespace
