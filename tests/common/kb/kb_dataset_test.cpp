// The shared knowledge-base datasets on a real upgraded knowledge base: their definitions
// against the schema, loading, editing, validation and the provider's way of writing back.
#include "common/connection/db_connection.h"
#include "common/kb/kb_dataset_definitions.h"
#include "common/kb/kb_schema.h"
#include "tests/common/kb/kb_rows.h"
#include "tests/support/knowledge_base.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class KbDatasetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path_ = copyOfKnowledgeBase(dir_.path());
        conexao_.open(knowledgeBaseSettings(path_));
    }

    QVariant escalar(const QString& sql)
    {
        QSqlQuery q(conexao_.database());
        if (!q.exec(sql) || !q.next()) {
            ADD_FAILURE() << sql.toStdString() << " -> " << q.lastError().text().toStdString();
            return {};
        }
        return q.value(0);
    }

    // Builds a dataset from the named definition, sets each given parameter, then opens it;
    // parameters are set first because opening runs the query with them. The definition lookup is
    // dereferenced without a check, so the name must be one of the known definitions.
    KbDataset abrir(const char* nome, const QMap<QString, QVariant>& parametros = {})
    {
        KbDataset d(*DatasetBaseConhecimento(QString::fromLatin1(nome)));
        for (auto it = parametros.begin(); it != parametros.end(); ++it)
            d.setParametro(it.key(), it.value());
        d.abrir(conexao_);
        return d;
    }

    // Members are destroyed in reverse order, so conexao_ closes before dir_ removes the temporary
    // directory holding the database file.
    QTemporaryDir dir_;
    QString path_;
    DbConnection conexao_{Layer::DbExpress, QStringLiteral("SQLConectionBaseOstravelt")};
};

// The schema type a dataset column of that kind and size stands for.
QString tipoEsperado(const CampoDataset& c)
{
    // For example, a Texto field of size 30 gives "VARCHAR(30)". The caller matches it as a prefix
    // of the column's declared type. A kind not listed here yields an empty string.
    switch (c.tipo) {
    case TipoCampoDataset::Inteiro:
        return QStringLiteral("INTEGER");
    case TipoCampoDataset::Texto:
        return QStringLiteral("VARCHAR(%1)").arg(c.tamanho);
    case TipoCampoDataset::TextoFixo:
        return QStringLiteral("CHAR(%1)").arg(c.tamanho);
    case TipoCampoDataset::Memo:
        return QStringLiteral("BLOB");
    case TipoCampoDataset::DataHora:
        return QStringLiteral("TIMESTAMP");
    case TipoCampoDataset::Data:
        return QStringLiteral("DATE");
    case TipoCampoDataset::Hora:
        return QStringLiteral("TIME");
    }
    return {};
}

}  // namespace

TEST_F(KbDatasetTest, EveryDefinitionOpensAndMatchesTheSchema)
{
    // Inserts one row in every table a dataset reads, so each definition has at least one row to
    // find. The ids go into pais so later inserts can use the rows made before them.
    GeradorLinhas linhas(conexao_.database());
    QMap<QString, int> pais;
    pais[QStringLiteral("VESK_CONVERSAO")] = linhas.inserir(QStringLiteral("VESK_CONVERSAO"));
    // Each table comes after the tables whose ids were already collected in pais, and pais is
    // passed to every insert.
    for (const char* tabela : {"VESK_CONVERSAO_TABELAS", "VESK_CONVERSAO_CAMPOS", "VESK_CONVERSAO_TABELA_LOG_SQL",
                               "VESK_CONVERSAO_CAMPOS_LOG", "VESK_AGENDAMENTO", "VESK_DOCUMENTACAO",
                               "VESK_DOCUMENTACAO_PAD", "VESK_VALIDACOES", "VESK_GRUPO", "VESK_USUARIO",
                               "VESK_FROMTO_SETTINGS", "VESK_VARIAVEIS", "VESK_VARIAVEIS_FORM", "VESK_EXCEPTION_IGNORE"}) {
        QMap<QString, QVariant> valores;
        if (QLatin1String(tabela) == QLatin1String("VESK_VARIAVEIS"))
            valores[QStringLiteral("VESK_VARIAVEIS_TYPE")] = QStringLiteral("C");   // SQL variables are no lookups
        pais[QString::fromLatin1(tabela)] = linhas.inserir(QString::fromLatin1(tabela), valores, pais);
    }
    // TABELAS_ID and VESK_CONVERSAO_TABELAS_ID both map to the same row, because definitions name
    // that parameter either way. A name missing from this map reads as an invalid QVariant.
    const QMap<QString, QVariant> parametros = {
        {QStringLiteral("VESK_CONVERSAO_ID"), pais.value(QStringLiteral("VESK_CONVERSAO"))},
        {QStringLiteral("VESK_CONVERSAO_TABELAS_ID"), pais.value(QStringLiteral("VESK_CONVERSAO_TABELAS"))},
        {QStringLiteral("TABELAS_ID"), pais.value(QStringLiteral("VESK_CONVERSAO_TABELAS"))},
        {QStringLiteral("VESK_CONVERSAO_CAMPOS_ID"), pais.value(QStringLiteral("VESK_CONVERSAO_CAMPOS"))},
    };

    // There are 17 definitions, so adding or removing one changes this count.
    ASSERT_EQ(DatasetsBaseConhecimento().size(), 17);
    for (const DefinicaoDatasetKb& def : DatasetsBaseConhecimento()) {
        SCOPED_TRACE(def.nome.toStdString());
        KbDataset d(def);
        for (const QString& p : def.parametros)
            d.setParametro(p, parametros.value(p));
        ASSERT_NO_THROW(d.abrir(conexao_));
        EXPECT_GE(d.quantidade(), 1) << "each dataset finds the row made for it";
        // Runs the definition's SQL on its own, apart from the dataset, to compare the columns it
        // really selects with the fields the definition declares.
        QSqlQuery q(conexao_.database());
        q.prepare(def.sql);
        // Named placeholders are the parameter name after a colon, e.g. :VESK_CONVERSAO_ID.
        for (const QString& p : def.parametros)
            q.bindValue(QLatin1Char(':') + p, parametros.value(p));
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        // Equal counts together with the indexOf check below mean every declared field is selected
        // and no column is left undeclared.
        EXPECT_EQ(q.record().count(), def.campos.size());

        // A definition with no table name has nothing to write back to. A non-empty name must
        // resolve in the schema.
        const TabelaKb* tabela = def.tabela.isEmpty() ? nullptr : TabelaBaseConhecimento(def.tabela);
        EXPECT_EQ(def.tabela.isEmpty(), tabela == nullptr);
        for (const CampoDataset& c : def.campos) {
            SCOPED_TRACE(c.nome.toStdString());
            EXPECT_GE(q.record().indexOf(c.nome), 0) << "selected by the query";
            // Only key, search (onde) and written (atualiza) fields are checked against the table.
            // Fields that are only shown are skipped.
            if (!tabela || !(c.chave || c.onde || c.atualiza))
                continue;
            const ColunaKb* coluna = tabela->coluna(c.nome);
            ASSERT_NE(coluna, nullptr) << "a written or searched column belongs to the table";
            // A prefix match, so "VARCHAR(30)" passes against any declared type that begins with
            // it.
            EXPECT_TRUE(coluna->tipo.startsWith(tipoEsperado(c))) << coluna->tipo.toStdString();
        }
    }
}

TEST_F(KbDatasetTest, ConstantLookupHoldsTheKeepConditions)
{
    // Opened on a base with no inserted rows, yet it yields two rows.
    KbDataset d = abrir("cdsLookupManter");
    ASSERT_EQ(d.quantidade(), 2);
    EXPECT_EQ(d.valor(0, QStringLiteral("CKEY")), 1);
    // Row 0 is trimmed before comparing, while row 1 keeps its trailing spaces in the expectation,
    // so both descriptions come back blank-padded to the same width.
    EXPECT_EQ(d.valor(0, QStringLiteral("DESCRICAO")).toString().trimmed(), QStringLiteral("Is Null"));
    EXPECT_EQ(d.valor(1, QStringLiteral("CKEY")), 2);
    EXPECT_EQ(d.valor(1, QStringLiteral("DESCRICAO")).toString(), QStringLiteral("Is Not Null      "));
    // Editing and posting still succeed locally. Only aplicar refuses, returning a non-empty error
    // text.
    d.editar(0);
    d.definir(QStringLiteral("CKEY"), 5);
    d.postar();
    EXPECT_FALSE(d.aplicar(conexao_).isEmpty()) << "read-only: nothing to write back to";
}

TEST_F(KbDatasetTest, RowsFollowTheLocalIndexAndEditsAreWrittenByTheWhereColumns)
{
    GeradorLinhas linhas(conexao_.database());
    const int projeto = linhas.inserir(QStringLiteral("VESK_CONVERSAO"));
    const QMap<QString, int> pais = {{QStringLiteral("VESK_CONVERSAO"), projeto}};
    // Inserting orders 30, 10 and 20 makes insertion order differ from sorted order, so the
    // expectation proves the rows are sorted by VESK_CONVERSAO_ORDEM.
    for (int ordem : {30, 10, 20})
        linhas.inserir(QStringLiteral("VESK_CONVERSAO_TABELAS"),
                       {{QStringLiteral("VESK_CONVERSAO_ORDEM"), ordem},
                        {QStringLiteral("VESK_CONVERSAO_TABELA_DESTINO"), QStringLiteral("T%1").arg(ordem)}},
                       pais);
    KbDataset d = abrir("cdsConvTabelas", {{QStringLiteral("VESK_CONVERSAO_ID"), projeto}});
    // Lists the destination names in the dataset's current row order.
    auto ordem = [&] {
        QStringList nomes;
        for (int i = 0; i < d.quantidade(); ++i)
            nomes << d.valor(i, QStringLiteral("VESK_CONVERSAO_TABELA_DESTINO")).toString();
        return nomes;
    };
    EXPECT_EQ(ordem(), (QStringList{"T10", "T20", "T30"}));

    d.editar(0);
    // Raising the order of the first row (T10) to 99 moves it to the end once posted: T20, T30,
    // T10.
    d.definir(QStringLiteral("VESK_CONVERSAO_ORDEM"), 99);
    // The text carries quotes and a WHERE, so reading it back unchanged shows values travel as
    // bound parameters.
    d.definir(QStringLiteral("VESK_CONVERSAO_TABELA_ORIGEM"), QStringLiteral("SELECT * FROM CLIENTES WHERE X = 'a'"));
    d.postar();
    EXPECT_EQ(ordem(), (QStringList{"T20", "T30", "T10"})) << "the index keeps the rows in order";
    // Setting two columns of one row is still a single pending change.
    ASSERT_EQ(d.alteracoesPendentes(), 1);
    const auto comandos = d.comandosPendentes();
    ASSERT_EQ(comandos.size(), 1u);
    // SET lists only the two changed columns, and WHERE holds the key alone, so this dataset finds
    // its row by the key.
    EXPECT_EQ(comandos[0].sql, QStringLiteral("UPDATE VESK_CONVERSAO_TABELAS SET VESK_CONVERSAO_TABELA_ORIGEM = ?, "
                                              "VESK_CONVERSAO_ORDEM = ? WHERE VESK_CONVERSAO_TABELAS_ID = ?"));
    // An empty string means success, after which no change is pending.
    EXPECT_EQ(d.aplicar(conexao_), QString());
    EXPECT_EQ(d.alteracoesPendentes(), 0);
    // The row is read back by its new order value, proving both columns reached the database.
    EXPECT_EQ(escalar(QStringLiteral("SELECT VESK_CONVERSAO_TABELA_ORIGEM FROM VESK_CONVERSAO_TABELAS "
                                     "WHERE VESK_CONVERSAO_ORDEM = 99")),
              QStringLiteral("SELECT * FROM CLIENTES WHERE X = 'a'"));
}

TEST_F(KbDatasetTest, ProvidersFindRowsAsTheirUpdateModeSays)
{
    GeradorLinhas linhas(conexao_.database());
    const int projeto = linhas.inserir(QStringLiteral("VESK_CONVERSAO"));
    linhas.inserir(QStringLiteral("VESK_VALIDACOES"),
                   {{QStringLiteral("VESK_VALIDACOES_DESC"), QStringLiteral("original")},
                    {QStringLiteral("VESK_VALIDACOES_TYPE_FIND"), 1}},
                   {{QStringLiteral("VESK_CONVERSAO"), projeto}});
    linhas.inserir(QStringLiteral("VESK_DOCUMENTACAO_PAD"), {{QStringLiteral("VESK_DOCUMENTACAO_TITULO"), QStringLiteral("original")}});

    // Each case opens the same row twice. The first copy writes a value, and the second then
    // writes over it from its stale copy.
    struct Caso {
        const char* dataset;
        const char* coluna;
        bool conflitoDetectado;   // a stale edit of a column someone else changed
    };
    const Caso casos[] = {
        {"cdsValidacoes", "VESK_VALIDACOES_DESC", true},          // compares changed columns
        {"cdsCadDocPad", "VESK_DOCUMENTACAO_TITULO", false},      // finds the row by its where columns only
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.dataset);
        QMap<QString, QVariant> p;
        // The project parameter is set only where the definition declares it, since setting an
        // unknown parameter throws.
        if (DatasetBaseConhecimento(QString::fromLatin1(caso.dataset))->parametros.contains(QStringLiteral("VESK_CONVERSAO_ID")))
            p[QStringLiteral("VESK_CONVERSAO_ID")] = projeto;
        // Both copies load before either writes, so the second still holds "original".
        KbDataset primeiro = abrir(caso.dataset, p);
        KbDataset segundo = abrir(caso.dataset, p);
        const QString coluna = QString::fromLatin1(caso.coluna);
        primeiro.editar(0);
        primeiro.definir(coluna, QStringLiteral("do primeiro"));
        primeiro.postar();
        // A fatal assert, because if the first write fails the outcome of the second proves
        // nothing.
        ASSERT_EQ(primeiro.aplicar(conexao_), QString());

        segundo.editar(0);
        segundo.definir(coluna, QStringLiteral("do segundo"));
        segundo.postar();
        const QString erro = segundo.aplicar(conexao_);
        const TabelaKb* t = TabelaBaseConhecimento(segundo.definicao().tabela);
        // No WHERE is needed, because each table holds only the single row made above.
        const QVariant gravado = escalar(QStringLiteral("SELECT %1 FROM %2").arg(coluna, t->nome));
        if (caso.conflitoDetectado) {
            // The second update also searches by the changed column's old value "original", which
            // no longer matches. The failed change stays pending, and discarding it restores the
            // loaded value.
            EXPECT_EQ(erro, QStringLiteral("Registro não encontrado ou alterado por outro usuário."));
            EXPECT_EQ(segundo.alteracoesPendentes(), 1) << "kept for another try";
            EXPECT_EQ(gravado, QStringLiteral("do primeiro"));
            segundo.descartarAlteracoes();
            EXPECT_EQ(segundo.valor(0, coluna), QStringLiteral("original"));
        } else {
            // Searching by key alone overwrites the first writer's value without an error.
            EXPECT_EQ(erro, QString());
            EXPECT_EQ(gravado, QStringLiteral("do segundo"));
        }
    }
}

TEST_F(KbDatasetTest, ChangedColumnsModeLeavesOtherUsersColumnsAndBlobsOutOfTheSearch)
{
    GeradorLinhas linhas(conexao_.database());
    const int projeto = linhas.inserir(QStringLiteral("VESK_CONVERSAO"));
    linhas.inserir(QStringLiteral("VESK_DOCUMENTACAO"), {{QStringLiteral("VESK_DOCUMENTO"), QStringLiteral("{\\rtf1 a}")}},
                   {{QStringLiteral("VESK_CONVERSAO"), projeto}});
    KbDataset d = abrir("cdsDocumento");
    d.editar(0);
    d.definir(QStringLiteral("VESK_DOCUMENTO"), QStringLiteral("{\\rtf1 b}"));
    d.definir(QStringLiteral("VESK_TITULO"), QStringLiteral("Novo título"));
    d.postar();
    const auto comandos = d.comandosPendentes();
    ASSERT_EQ(comandos.size(), 1u);
    // WHERE has the key and the old title, but not VESK_DOCUMENTO even though it changed too, so
    // the blob is never part of the search.
    EXPECT_EQ(comandos[0].sql, QStringLiteral("UPDATE VESK_DOCUMENTACAO SET VESK_TITULO = ?, VESK_DOCUMENTO = ? "
                                              "WHERE VESK_DOCUMENTACAO_ID = ? AND VESK_TITULO = ?"));
    EXPECT_EQ(d.aplicar(conexao_), QString());
    // The blob is still written, even though it is not searched on.
    EXPECT_EQ(escalar(QStringLiteral("SELECT VESK_DOCUMENTO FROM VESK_DOCUMENTACAO")), QStringLiteral("{\\rtf1 b}"));
}

TEST_F(KbDatasetTest, InsertedRowsLearnTheirIdsAndCanBeChangedAgainAtOnce)
{
    GeradorLinhas linhas(conexao_.database());
    const int projeto = linhas.inserir(QStringLiteral("VESK_CONVERSAO"));
    KbDataset d = abrir("cdsValidacoes", {{QStringLiteral("VESK_CONVERSAO_ID"), projeto}});
    d.inserir();
    d.definir(QStringLiteral("VESK_CONVERSAO_ID"), projeto);
    d.definir(QStringLiteral("VESK_VALIDACOES_DESC"), QStringLiteral("Clientes sem CPF"));
    d.definir(QStringLiteral("VESK_VALIDACOES_SQL"), QStringLiteral("SELECT * FROM CLIENTES WHERE CPF IS NULL"));
    // The type is given as text "2" and read back as the integer 2, so definir converts text to
    // the field's type.
    d.definir(QStringLiteral("VESK_VALIDACOES_TYPE_FIND"), QStringLiteral("2"));
    d.postar();
    // The new row has no id until it is applied. aplicar then fills the id in from the database.
    EXPECT_TRUE(d.valor(0, QStringLiteral("VESK_VALIDACOES_ID")).isNull());
    ASSERT_EQ(d.aplicar(conexao_), QString());
    const int id = d.valor(0, QStringLiteral("VESK_VALIDACOES_ID")).toInt();
    EXPECT_GT(id, 0);
    EXPECT_EQ(escalar(QStringLiteral("SELECT VESK_VALIDACOES_TYPE_FIND FROM VESK_VALIDACOES WHERE VESK_VALIDACOES_ID = %1")
                          .arg(id)),
              2);

    // Editing straight after the insert works because the row now carries the id that the update's
    // WHERE needs.
    d.editar(0);
    d.definir(QStringLiteral("VESK_VALIDACOES_DESC"), QStringLiteral("Clientes sem CPF ou CNPJ"));
    d.postar();
    ASSERT_EQ(d.aplicar(conexao_), QString());
    // excluir removes the row locally at once, and the delete reaches the database on the next
    // aplicar.
    d.excluir(0);
    EXPECT_EQ(d.quantidade(), 0);
    ASSERT_EQ(d.aplicar(conexao_), QString());
    // The count is 0 because the base held no other validation row.
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM VESK_VALIDACOES")), 0);
}

TEST_F(KbDatasetTest, PostingChecksRequiredValuesAndSizesWithoutCuttingAnything)
{
    KbDataset d = abrir("cdsUsuarios");
    struct Caso {
        const char* coluna;
        QVariant valor;
        const char* mensagem;
    };
    // Null and empty text both count as missing. Too-long text reports the limit and the given
    // length, e.g. 31 characters against a 30-character login, and nothing is cut to fit.
    const Caso casos[] = {
        {"VESK_USUARIO_LOGIN", QString(), "O campo 'VESK_USUARIO_LOGIN' deve ter um valor."},
        {"VESK_USUARIO_LOGIN", QStringLiteral(""), "O campo 'VESK_USUARIO_LOGIN' deve ter um valor."},
        {"VESK_USUARIO_LOGIN", QString(31, QLatin1Char('x')),
         "O campo 'VESK_USUARIO_LOGIN' aceita no máximo 30 caracteres (informados: 31)."},
        {"VESK_USUARIO_ALT_SENHA", QStringLiteral("SN"),
         "O campo 'VESK_USUARIO_ALT_SENHA' aceita no máximo 1 caracteres (informados: 2)."},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.mensagem);
        // Each case fills a valid row first, then overrides one column with the bad value, so the
        // only error is the one under test.
        d.inserir();
        d.definir(QStringLiteral("VESK_GRUPO_ID"), 1);
        d.definir(QStringLiteral("VESK_USUARIO_LOGIN"), QStringLiteral("ana"));
        d.definir(QStringLiteral("VESK_USUARIO_NOME"), QStringLiteral("Ana"));
        d.definir(QStringLiteral("VESK_USUARIO_SENHA"), QStringLiteral("hash"));
        d.definir(QStringLiteral("VESK_USUARIO_ALT_SENHA"), QStringLiteral("N"));
        d.definir(QString::fromLatin1(caso.coluna), caso.valor);
        try {
            // postar throws ErroDataset on an invalid row, and its text is compared in full.
            d.postar();
            ADD_FAILURE() << "posted";
        } catch (const ErroDataset& e) {
            EXPECT_EQ(e.texto(), QString::fromUtf8(caso.mensagem));
        }
        // A failed post leaves the row in insert state. cancelar drops the unposted row, so the
        // next case starts from zero rows.
        EXPECT_EQ(d.estado(), KbDataset::Estado::Inserindo) << "the row stays in edit";
        d.cancelar();
        EXPECT_EQ(d.quantidade(), 0);
    }
    // definir throws outside edit or insert, for a value that can't convert to the field's type
    // ("um" for an integer), and for an unknown column.
    EXPECT_THROW(d.definir(QStringLiteral("VESK_GRUPO_ID"), 1), ErroDataset) << "not in edit";
    d.inserir();
    EXPECT_THROW(d.definir(QStringLiteral("VESK_GRUPO_ID"), QStringLiteral("um")), ErroDataset);
    EXPECT_THROW(d.definir(QStringLiteral("NAO_EXISTE"), 1), ErroDataset);
}

TEST_F(KbDatasetTest, AFailedApplyWritesNothingAndKeepsTheChanges)
{
    GeradorLinhas linhas(conexao_.database());
    // A real group row is made so that only the duplicate login can fail.
    const int grupo = linhas.inserir(QStringLiteral("VESK_GRUPO"));
    KbDataset d = abrir("cdsUsuarios");
    // Both rows share the login "ana" and post locally without complaint, because uniqueness is
    // left to the database constraint.
    for (const char* nome : {"Ana", "Outra Ana"}) {
        d.inserir();
        d.definir(QStringLiteral("VESK_GRUPO_ID"), grupo);
        d.definir(QStringLiteral("VESK_USUARIO_LOGIN"), QStringLiteral("ana"));
        d.definir(QStringLiteral("VESK_USUARIO_NOME"), QString::fromLatin1(nome));
        d.definir(QStringLiteral("VESK_USUARIO_SENHA"), QStringLiteral("hash"));
        d.definir(QStringLiteral("VESK_USUARIO_ALT_SENHA"), QStringLiteral("S"));
        d.postar();
    }
    const QString erro = d.aplicar(conexao_);
    // The error names the violated constraint. A count of 0 shows the first insert did not stay
    // either, so the whole apply is all or nothing.
    EXPECT_TRUE(erro.contains(QStringLiteral("UNQ_VESK_USUARIO_LOGIN"))) << erro.toStdString();
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM VESK_USUARIO")), 0);
    EXPECT_EQ(d.alteracoesPendentes(), 2);

    // Row 1 is edited but not posted; aplicar posts it before writing.
    d.editar(1);
    d.definir(QStringLiteral("VESK_USUARIO_LOGIN"), QStringLiteral("ana2"));
    EXPECT_EQ(d.aplicar(conexao_), QString()) << "apply posts the row in edit first";
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM VESK_USUARIO")), 2);
}

TEST_F(KbDatasetTest, DataModuleSetHoldsOneInstanceOfEachDataset)
{
    // Built without a connection; each dataset in it starts closed.
    DatasetsBase datasets;
    EXPECT_EQ(datasets.cdsConvTabelas().nome(), QStringLiteral("cdsConvTabelas"));
    // The typed accessor and the lookup by name return the same object, not two instances.
    EXPECT_EQ(&datasets.cdsExcecaoIgnorar(), &datasets.dataset(QStringLiteral("cdsExcecaoIgnorar")));
    EXPECT_EQ(datasets.cdsConvTabelas().parametro(QStringLiteral("VESK_CONVERSAO_ID")), 0) << "0 at creation";
    EXPECT_FALSE(datasets.cdsConvTabelas().aberto()) << "the module opens none itself";
    EXPECT_THROW(datasets.dataset(QStringLiteral("cdsNaoExiste")), ErroDataset);
    // Setting a parameter the definition doesn't declare throws.
    EXPECT_THROW(datasets.cdsCampos().setParametro(QStringLiteral("X"), 1), ErroDataset);
}

TEST_F(KbDatasetTest, AWindowsOwnQueryNarrowsTheRowsAndTheWriteBackStaysTheDefinitions)
{
    GeradorLinhas linhas(conexao_.database());
    const int projeto = linhas.inserir(QStringLiteral("VESK_CONVERSAO"));
    const int um = linhas.inserir(QStringLiteral("VESK_DOCUMENTACAO"), {{QStringLiteral("VESK_TITULO"), QStringLiteral("Um")}},
                                  {{QStringLiteral("VESK_CONVERSAO"), projeto}});
    linhas.inserir(QStringLiteral("VESK_DOCUMENTACAO"), {{QStringLiteral("VESK_TITULO"), QStringLiteral("Dois")}},
                   {{QStringLiteral("VESK_CONVERSAO"), projeto}});
    KbDataset d = abrir("cdsDocumento");
    ASSERT_EQ(d.quantidade(), 2);
    // setConsulta replaces both the query and the parameter list and leaves the dataset closed, so
    // it must be reopened with the new parameter.
    d.setConsulta(QStringLiteral("SELECT FD.VESK_DOCUMENTACAO_ID, FD.VESK_CONVERSAO_ID, FD.VESK_TITULO, FD.VESK_DOCUMENTO "
                                 "FROM VESK_DOCUMENTACAO FD WHERE FD.VESK_DOCUMENTACAO_ID = :ID"),
                  {QStringLiteral("ID")});
    EXPECT_FALSE(d.aberto());
    d.setParametro(QStringLiteral("ID"), um);
    d.abrir(conexao_);
    ASSERT_EQ(d.quantidade(), 1);
    EXPECT_EQ(d.valor(0, QStringLiteral("VESK_TITULO")).toString(), QStringLiteral("Um"));
    // The update still uses the definition's table and key, so it reaches row um even though the
    // query changed.
    d.editar(0);
    d.definir(QStringLiteral("VESK_DOCUMENTO"), QStringLiteral("{\\rtf1 novo}"));
    d.postar();
    EXPECT_EQ(d.aplicar(conexao_), QString());
    EXPECT_EQ(escalar(QStringLiteral("SELECT VESK_DOCUMENTO FROM VESK_DOCUMENTACAO WHERE VESK_DOCUMENTACAO_ID = %1").arg(um)),
              QStringLiteral("{\\rtf1 novo}"));
    // VESK_CONVERSAO_ID was the definition's parameter; after setConsulta only ID is accepted.
    EXPECT_THROW(d.setParametro(QStringLiteral("VESK_CONVERSAO_ID"), projeto), ErroDataset) << "the old parameters are gone";
}
