// The texts the step-4 schema commands work with: a generator's text cut into statements,
// messages told from DDL, the object a statement names, and the target name a source
// table gets for the recreate test (schemas, prefix, CSV files).
#include "desktop/wizard/step4/ddl_destino_comum.h"

#include "tests/support/qt_printers.h"

#include <QMap>
#include <gtest/gtest.h>

namespace {

// Builds a settings reader from a map. A setting absent from the map returns the default passed to
// the reader, so {} reads every default. The lambda copies the map, so the reader outlives its
// argument.
LeitorConfiguracao configuracao(const QMap<QString, QString>& valores)
{
    return [valores](const QString& nome, const QString& padrao) { return valores.value(nome, padrao); };
}

}  // namespace

// Statements are cut at ';'. Surrounding blanks and line breaks are trimmed, and empty pieces such
// as "  ; " are dropped. Firebird keeps each ';' and Oracle drops it. Text that is only " ; "
// gives an empty list.
TEST(Step4DDLTexts, AGeneratorsTextIsCutIntoStatementsEndedBySemicolonExceptForOracle)
{
    const QString texto = QStringLiteral("CREATE INDEX A ON T (X);CREATE INDEX B ON T (Y) ;  ; \r\n ALTER TABLE T ADD "
                                         "CONSTRAINT U UNIQUE (Z);");
    EXPECT_EQ(DividirComandosDDL(texto, QStringLiteral("Firebird")),
              (QStringList{QStringLiteral("CREATE INDEX A ON T (X);"), QStringLiteral("CREATE INDEX B ON T (Y);"),
                           QStringLiteral("ALTER TABLE T ADD CONSTRAINT U UNIQUE (Z);")}));
    EXPECT_EQ(DividirComandosDDL(texto, QStringLiteral("Oracle")),
              (QStringList{QStringLiteral("CREATE INDEX A ON T (X)"), QStringLiteral("CREATE INDEX B ON T (Y)"),
                           QStringLiteral("ALTER TABLE T ADD CONSTRAINT U UNIQUE (Z)")}));
    EXPECT_TRUE(DividirComandosDDL(QStringLiteral(" ; "), QStringLiteral("MySQL")).isEmpty());
}

// A text beginning "MSG:" is a message, not DDL, and its shown text is what follows the first
// blank. "MSG" used as a table name in a real statement is still DDL.
TEST(Step4DDLTexts, AMessageIsNoDDLAndShowsWhatFollowsItsFirstBlank)
{
    const QString msg = QStringLiteral("MSG: Não à Foreign Key para a Tabela: (CLIENTES)");
    EXPECT_TRUE(EhMensagemDDL(msg));
    EXPECT_EQ(TextoMensagemDDL(msg), QStringLiteral("Não à Foreign Key para a Tabela: (CLIENTES)"));
    EXPECT_FALSE(EhMensagemDDL(QStringLiteral("ALTER TABLE MSG ADD X INTEGER;")));
}

// NomeObjetoDDL takes the name after CONSTRAINT, KEY or INDEX, keeping quotes and schema and
// stopping at '('. A statement with none of these gives "". In these cases TipoObjetoIndice says
// "Unique" where CONSTRAINT appears and "Index" otherwise, including a DELETE.
TEST(Step4DDLTexts, TheObjectOfAStatementIsNamedAfterConstraintKeyOrIndex)
{
    struct Caso {
        const char* comando;
        const char* nome;
        const char* tipo;
    };
    const Caso casos[] = {
        {"ALTER TABLE ITENS  ADD CONSTRAINT FK_ITENS_PEDIDOS FOREIGN KEY (PEDIDO_ID) REFERENCES PEDIDOS (ID);",
         "FK_ITENS_PEDIDOS", "Unique"},
        {"ALTER TABLE ITENS DROP FOREIGN KEY fk_b;", "fk_b", "Index"},
        {"ALTER TABLE ITENS DROP CONSTRAINT \"fk_b\";", "\"fk_b\"", "Unique"},
        {"CREATE UNIQUE INDEX IDX_CODIGO ON CLIENTES (CODIGO);", "IDX_CODIGO", "Index"},
        {"CREATE INDEX IDX_KEYS ON CLIENTES (NOME)", "IDX_KEYS", "Index"},
        {"ALTER TABLE TB_CLIENTES ADD INDEX IDX_NOME(NOME);", "IDX_NOME", "Index"},
        {"ALTER TABLE CLIENTES ADD CONSTRAINT UNQ_EMAIL UNIQUE (EMAIL);", "UNQ_EMAIL", "Unique"},
        {"DROP INDEX public.idx_nome;", "public.idx_nome", "Index"},
        {"DELETE FROM CLIENTES;", "", "Index"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.comando);
        EXPECT_EQ(NomeObjetoDDL(QLatin1String(c.comando)), QLatin1String(c.nome));
        EXPECT_EQ(TipoObjetoIndice(QLatin1String(c.comando)), QLatin1String(c.tipo));
    }
}

// A CSV source loses its extension whatever its case. PREFIXO_TABELAS_DEST is put after the
// schema. A PostgreSQL target uses "public.", and other source schemas are dropped. A SQL Server
// target keeps "dbo." or takes SCHEMA_CREATE_TABLE_SQLSERVER. An Oracle owner is dropped unless
// OWNER_TABLE_ORACLE is "S", which gives "system.".
TEST(Step4DDLTexts, TheTargetNameOfASourceTableFollowsSchemasPrefixAndCsvFiles)
{
    struct Caso {
        const char* origem;
        const char* destino;
        const char* tabela;
        QMap<QString, QString> ajustes;
        const char* esperado;
    };
    const QMap<QString, QString> prefixo{{QStringLiteral("PREFIXO_TABELAS_DEST"), QStringLiteral("X_")}};
    const Caso casos[] = {
        {"SQLite", "Firebird", "CLIENTES", {}, "CLIENTES"},
        {"Firebird", "Firebird", "CLIENTES", prefixo, "X_CLIENTES"},
        {"CSV", "Firebird", "clientes.csv", {}, "clientes"},
        {"CSV", "MySQL", "Vendas.CSV", prefixo, "X_Vendas"},
        {"SQLite", "PostgreSQL", "CLIENTES", {}, "public.CLIENTES"},
        {"SQLite", "PostgreSQL", "CLIENTES", prefixo, "public.X_CLIENTES"},
        {"PostgreSQL", "PostgreSQL", "vendas.clientes", {}, "public.clientes"},
        {"PostgreSQL", "Firebird", "public.clientes", {}, "clientes"},
        {"SQLServer", "SQLServer", "dbo.CLIENTES", {}, "dbo.CLIENTES"},
        {"SQLServer", "Firebird", "dbo.CLIENTES", prefixo, "X_CLIENTES"},
        {"Firebird", "SQLServer", "CLIENTES", {{QStringLiteral("SCHEMA_CREATE_TABLE_SQLSERVER"), QStringLiteral("erp")}},
         "erp.CLIENTES"},
        {"Oracle", "Oracle", "ERP.CLIENTES", {}, "CLIENTES"},
        {"Firebird", "Oracle", "CLIENTES", {}, "CLIENTES"},
        {"Firebird", "Oracle", "CLIENTES", {{QStringLiteral("OWNER_TABLE_ORACLE"), QStringLiteral("S")}}, "system.CLIENTES"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.origem) + " -> " + c.destino + " " + c.tabela);
        EXPECT_EQ(NomeTabelaDestinoDerivado(QLatin1String(c.origem), QLatin1String(c.destino), QLatin1String(c.tabela),
                                            configuracao(c.ajustes)),
                  QLatin1String(c.esperado));
    }
}

// SemPrefixoTabelas wraps a reader so the table prefix reads as empty, even against a default like
// "Y_". Other settings, and their defaults, pass through unchanged.
TEST(Step4DDLTexts, TheReaderWithoutPrefixKeepsEveryOtherSetting)
{
    const LeitorConfiguracao leitor = SemPrefixoTabelas(configuracao(
        {{QStringLiteral("PREFIXO_TABELAS_DEST"), QStringLiteral("X_")}, {QStringLiteral("OUTRO"), QStringLiteral("1")}}));
    EXPECT_EQ(leitor(QStringLiteral("PREFIXO_TABELAS_DEST"), QStringLiteral("Y_")), QString());
    EXPECT_EQ(leitor(QStringLiteral("OUTRO"), QString()), QStringLiteral("1"));
    EXPECT_EQ(leitor(QStringLiteral("NENHUM"), QStringLiteral("p")), QStringLiteral("p"));
}
