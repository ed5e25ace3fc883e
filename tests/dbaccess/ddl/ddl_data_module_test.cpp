// The DDL routines as the windows call them: on the data module's connections of a side,
// with the knowledge base's settings and the run context.
#include "dbaccess/ddl/ddl_data_module.h"

#include "common/config/settings_store.h"
#include "common/runtime/dm_ostravelt.h"
#include "dbaccess/ddl/index_statements.h"
#include "tests/support/knowledge_base.h"
#include "tests/support/qt_printers.h"
#include "tests/support/real_databases.h"
#include "tests/support/test_environment.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(DDLDataModule, RoutinesWorkOnTheSidesConnectionsWithTheKnowledgeBasesSettings)
{
    // Both sources are real bases: the Firebird table carries an index and the SQLite one a named
    // primary key, so the index and key routines below have something to read from the catalogue.
    BaseDeTeste firebird(BaseReal::Firebird);
    BaseDeTeste sqlite(BaseReal::SQLite);
    EXIGIR_BASE(firebird);
    EXIGIR_BASE(sqlite);
    firebird.executar({QStringLiteral("CREATE TABLE CLIENTES (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(60), "
                                      "CIDADE VARCHAR(40))"),
                       QStringLiteral("CREATE INDEX IDX_NOME ON CLIENTES (NOME)")});
    sqlite.executar({QStringLiteral("CREATE TABLE ITENS (ID INTEGER NOT NULL, DESCRICAO VARCHAR(30), "
                                    "CONSTRAINT PK_ITENS PRIMARY KEY (ID))")});

    // The knowledge base is opened from a copy made under the temporary folder, so the prefix
    // written below goes into that copy.
    TempHome home;
    QTemporaryDir pasta;
    RecordingUiHooks ui;
    TDMOstravelt dm(Programa::Desktop, ui);
    // Three connections are opened: the knowledge base, and for the Origem side the Firebird base
    // on the SQLConection layer and the SQLite base on the Z layer; the checks below depend on
    // that pairing.
    dm.SQLConectionBaseOstravelt().open(knowledgeBaseSettings(copyOfKnowledgeBase(pasta.path())));
    dm.SQLConectionBaseOrigem().open(firebird.conexao().settings());
    dm.ZConnectionOrigem().open(sqlite.conexao().settings());
    // The setting's row is made by its first reading; then it takes the prefix.
    GetConfiguracao(QStringLiteral("PREFIXO_TABELAS_DEST"), dm.SQLConectionBaseOstravelt(), ui);
    SetConfiguracao(QStringLiteral("PREFIXO_TABELAS_DEST"), QStringLiteral("TB_"), dm.SQLConectionBaseOstravelt(), ui);
    dm.contexto().alterar([](ContextoExecucao& c) {
        c.TipoBaseOrigem = QStringLiteral("Firebird");
        c.DriverVersaoOrigem = QStringLiteral("5");
    });

    // Each kind is read on its layer's connection of the side.
    EXPECT_EQ(ConexaoCatalogoDoLado(dm, QStringLiteral("Firebird"), QStringLiteral("Origem")), &dm.SQLConectionBaseOrigem());
    EXPECT_EQ(ConexaoCatalogoDoLado(dm, QStringLiteral("PostgreSQL"), QStringLiteral("Destino")), &dm.ZConnectionDestino());
    // A side name other than Origem or Destino gives no connection at all, not a default one.
    EXPECT_EQ(ConexaoCatalogoDoLado(dm, QStringLiteral("Firebird"), QStringLiteral("Outro")), nullptr);

    // The TB_ prefix read from the knowledge base goes onto the table name, the PostgreSQL target
    // adds public., and columns are separated by carriage returns.
    EXPECT_EQ(MontarCreateTable(dm, QStringLiteral("Firebird"), QStringLiteral("PostgreSQL"), QStringLiteral("CLIENTES"),
                                QStringLiteral("CLIENTES"), CreateTableConfigurada, nullptr, QString(), QString()),
              QStringLiteral("CREATE TABLE public.TB_CLIENTES ( \rID INTEGER NOT NULL,\rNOME VARCHAR(60),\rCIDADE VARCHAR(40)\r);"));
    // For SQLite the named primary key is kept inside the statement, and its name PK_ITENS takes
    // the prefix after PK_, giving PK_TB_ITENS.
    EXPECT_EQ(MontarCreateTable(dm, QStringLiteral("SQLite"), QStringLiteral("SQLite"), QStringLiteral("ITENS"),
                                QStringLiteral("ITENS"), CreateTableConfigurada, nullptr, QString(), QString()),
              QStringLiteral("CREATE TABLE TB_ITENS ( \rID INTEGER NOT NULL,\rDESCRICAO VARCHAR(30)\r,  CONSTRAINT "
                             "PK_TB_ITENS PRIMARY KEY (ID));"));
    // The key is read from the SQLite table ITENS on the Origem side and rewritten with the same
    // prefixed names.
    EXPECT_EQ(GetSQLAddChavePrimaria(dm, QStringLiteral("SQLite"), QStringLiteral("Firebird"), QStringLiteral("ITENS"), QString()),
              QStringLiteral("ALTER TABLE TB_ITENS ADD CONSTRAINT PK_TB_ITENS PRIMARY KEY (ID);"));
    EXPECT_EQ(GetSQLDropTable(dm, QStringLiteral("Firebird"), QStringLiteral("MySQL"), QStringLiteral("CLIENTES")),
              QStringLiteral("DROP TABLE TB_CLIENTES;"));
    // The Firebird index IDX_NOME becomes MySQL's ALTER TABLE ... ADD INDEX form; the index name
    // keeps no prefix, only the table does.
    EXPECT_EQ(GetSQLCreateIndices(dm, QStringLiteral("MySQL"), QStringLiteral("CLIENTES"), QStringLiteral("Firebird"),
                                  QStringLiteral("Origem")),
              QStringLiteral("ALTER TABLE TB_CLIENTES ADD INDEX IDX_NOME (NOME);"));
    EXPECT_EQ(GetSQLDropIndices(dm, QStringLiteral("Firebird"), QStringLiteral("CLIENTES"), QStringLiteral("Origem")),
              QStringLiteral("DROP INDEX IDX_NOME;"));
    // A side with nothing to read gives the texts that are no DDL.
    EXPECT_EQ(GetSQLCreateIndices(dm, QStringLiteral("MySQL"), QStringLiteral("ITENS"), QStringLiteral("SQLite"),
                                  QStringLiteral("Origem")),
              MensagemSemIndice(QStringLiteral("ITENS")));
    // The side Outro has no connection, so nothing is read and the no-key message comes back.
    EXPECT_EQ(GetSQLAddForeignKeys(dm, QStringLiteral("MySQL"), QStringLiteral("CLIENTES"), QStringLiteral("Firebird"),
                                   QStringLiteral("Outro")),
              QStringLiteral("MSG: Não à Foreign Key para a Tabela: (CLIENTES)"));
    // The recording hooks collect any error the routines reported; the message lists them if some
    // were.
    EXPECT_TRUE(ui.erros.isEmpty()) << ui.erros.join(QLatin1Char('\n')).toStdString();
}
