// The copy statements as text: columns in the server's order, the copy's name, keys from
// generators or taken first, parent columns replaced, the three modes; and the script of
// a project's child rows.
#include "common/kb/kb_error.h"
#include "common/repository/project_repository_copy.h"
#include "tests/support/kb_project.h"

#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

// GEN_ID with an increment of 0 reads the generator without moving it, so a test can compare
// values before and after to count what was consumed.
int valorGerador(BaseConhecimentoDeTeste& kb, const QString& gerador)
{
    return kb.valor(QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(gerador)).toInt();
}

}  // namespace

TEST(CopiarRegistroTabela, ProjectRowGetsTheIdTakenFirstAndTheCopyName)
{
    BaseConhecimentoDeTeste kb;
    // After the restart the next value is 9, which the test expects both as the new key and inside
    // the copy's name.
    kb.executar(QStringLiteral("ALTER SEQUENCE GEN_VESK_CONVERSAO_ID RESTART WITH 8"));
    int novoId = -1;
    QString nome;
    // With the flag set to true and mode 1, the key is taken from the generator before the text is
    // built. novoId returns it (9) and it is written into the SELECT as a literal. nome returns
    // the expression that replaces the name column.
    const QString sql = CopiarRegistroTabela(QStringLiteral("VESK_CONVERSAO"), QStringLiteral("VESK_CONVERSAO_ID"),
                                             QStringLiteral("GEN_VESK_CONVERSAO_ID"), QStringLiteral("VESK_CONVERSAO_ID = 5"),
                                             kb.conexao(), novoId, QString(), 0, true, 1, nome);
    EXPECT_EQ(novoId, 9);
    EXPECT_EQ(nome, QStringLiteral("'Copy '||VESK_CONVERSAO||'(9)'"));
    // Columns follow the server's order. The key column becomes the literal 9 and the name column
    // becomes the copy-name expression; the rest are copied as they are. There are two blanks
    // before WHERE.
    EXPECT_EQ(sql, QStringLiteral("INSERT INTO VESK_CONVERSAO (VESK_CONVERSAO_ID, VESK_CONVERSAO, VESK_BLOQUEADO, "
                                  "VESK_CONVERSAO_PASTA_ID, VESK_CONVERSAO_LEMBRETE) SELECT 9 , "
                                  "'Copy '||VESK_CONVERSAO||'(9)', VESK_BLOQUEADO, VESK_CONVERSAO_PASTA_ID, "
                                  "VESK_CONVERSAO_LEMBRETE FROM VESK_CONVERSAO  WHERE VESK_CONVERSAO_ID = 5"));
}

TEST(CopiarRegistroTabela, ModesKeysAndParentsAsText)
{
    BaseConhecimentoDeTeste kb;
    // The generator is recorded here so the end of the test can show that building these
    // statements advanced nothing.
    const int antes = valorGerador(kb, QStringLiteral("GEN_VESK_EXCEPTION_IGNORE_ID"));
    struct Caso {
        int modo;
        QString condicao;
        QString esperado;
    };
    const QString colunas = QStringLiteral("VESK_EXCEPTION_IGNORE_ID, VESK_CONVERSAO_ID, VESK_EXCEPTION_IGNORE_MESSAGE, "
                                           "VESK_EXCEPTION_IGNORE_ACTIVE");
    // With the flag set to false, the key is left as GEN_ID(..., 1), which runs only when the
    // statement executes. The parent column VESK_CONVERSAO_ID is replaced by the literal 9.
    const QString expressoes = QStringLiteral("GEN_ID(GEN_VESK_EXCEPTION_IGNORE_ID, 1) , 9 , "
                                              "VESK_EXCEPTION_IGNORE_MESSAGE, VESK_EXCEPTION_IGNORE_ACTIVE");
    // The four cases map each mode to its output. Mode 1 gives the whole INSERT ... SELECT ...
    // FROM ... WHERE statement. Mode 2 gives only the SELECT part. Mode 3 gives only the INSERT
    // header with its column list. Mode 1 with an empty condition ends after the table name and a
    // blank, with no WHERE.
    const Caso casos[] = {
        {1, QStringLiteral("VESK_CONVERSAO_ID = 5"),
         QStringLiteral("INSERT INTO VESK_EXCEPTION_IGNORE (") + colunas + QStringLiteral(") SELECT ") + expressoes
             + QStringLiteral(" FROM VESK_EXCEPTION_IGNORE  WHERE VESK_CONVERSAO_ID = 5")},
        {2, QStringLiteral("VESK_CONVERSAO_ID = 5"),
         QStringLiteral("SELECT ") + expressoes + QStringLiteral(" FROM VESK_EXCEPTION_IGNORE  WHERE VESK_CONVERSAO_ID = 5")},
        {3, QString(), QStringLiteral("INSERT INTO VESK_EXCEPTION_IGNORE (") + colunas + QStringLiteral(") ")},
        {1, QString(),
         QStringLiteral("INSERT INTO VESK_EXCEPTION_IGNORE (") + colunas + QStringLiteral(") SELECT ") + expressoes
             + QStringLiteral(" FROM VESK_EXCEPTION_IGNORE ")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modo);
        int novoId = -1;
        QString nome = QStringLiteral("x");
        // The table name is passed with surrounding blanks, yet it appears trimmed in every
        // expected statement.
        EXPECT_EQ(CopiarRegistroTabela(QStringLiteral(" VESK_EXCEPTION_IGNORE "), QStringLiteral("VESK_EXCEPTION_IGNORE_ID"),
                                       QStringLiteral("GEN_VESK_EXCEPTION_IGNORE_ID"), c.condicao, kb.conexao(), novoId,
                                       QStringLiteral("VESK_CONVERSAO_ID"), 9, false, c.modo, nome),
                  c.esperado);
        // novoId starts at -1 and nome starts at "x". Both must come back reset, to 0 and empty,
        // when no key is taken up front.
        EXPECT_EQ(novoId, 0);
        EXPECT_TRUE(nome.isEmpty()) << "a table without a project name has no name expression";
    }
    EXPECT_EQ(valorGerador(kb, QStringLiteral("GEN_VESK_EXCEPTION_IGNORE_ID")), antes) << "building consumes nothing";
}

TEST(CopiarRegistroTabela, BothParentsAreReplaced)
{
    BaseConhecimentoDeTeste kb;
    int novoId = 0;
    QString nome;
    const QString sql = CopiarRegistroTabela(QStringLiteral("VESK_FROMTO_SETTINGS"), QStringLiteral("VESK_FROMTO_SETTINGS_ID"),
                                             QStringLiteral("GEN_VESK_FROMTO_SETTINGS_ID"), QString(), kb.conexao(), novoId,
                                             QStringLiteral("VESK_CONVERSAO_ID"), 9, false, 2, nome,
                                             QStringLiteral("VESK_CONVERSAO_TABELAS_ID"), 41);
    EXPECT_TRUE(sql.startsWith(QStringLiteral(
        "SELECT GEN_ID(GEN_VESK_FROMTO_SETTINGS_ID, 1) , 9 , VESK_FROMTO_SETTINGS_ALIAS, 41 , VESK_FROMTO_SETTINGS_TABLE_T")))
        << sql.toStdString();
}

TEST(CopiarRegistroTabela, AnUnknownTableIsAnError)
{
    BaseConhecimentoDeTeste kb;
    int novoId = 0;
    QString nome;
    // A table the server does not know throws ErroBaseConhecimento instead of returning text.
    EXPECT_THROW(CopiarRegistroTabela(QStringLiteral("NAO_EXISTE"), QString(), QString(), QString(), kb.conexao(), novoId,
                                      QString(), 0, false, 1, nome),
                 ErroBaseConhecimento);
}

TEST(CopiarConversao, ProjectWithoutTablesNorVariablesCopiesOnlyExceptionsAndFunctions)
{
    BaseConhecimentoDeTeste kb;
    const int projeto = kb.criarProjeto(QStringLiteral("Vazio"));
    const int antes = valorGerador(kb, QStringLiteral("GEN_VESK_CONVERSAO_TABELAS_ID"));
    // 77 is the value written into the copies' project column, as the next test shows with "SELECT
    // <id> , 77 , ".
    const QString script = CopiarConversao(77, projeto, kb.conexao());
    // Every statement is followed by "; ", including the last one. SkipEmptyParts drops the empty
    // piece after the final separator.
    const QStringList comandos = script.split(QStringLiteral("; "), Qt::SkipEmptyParts);
    ASSERT_EQ(comandos.size(), 2) << script.toStdString();
    EXPECT_TRUE(comandos[0].startsWith(QStringLiteral("INSERT INTO VESK_EXCEPTION_IGNORE ")));
    EXPECT_TRUE(comandos[0].endsWith(QStringLiteral(" WHERE VESK_CONVERSAO_ID = %1").arg(projeto)));
    EXPECT_TRUE(comandos[1].startsWith(QStringLiteral("INSERT INTO VESK_FUNCOES ")));
    EXPECT_TRUE(script.endsWith(QStringLiteral("; ")));
    // Without tables, no value is drawn from the tables generator.
    EXPECT_EQ(valorGerador(kb, QStringLiteral("GEN_VESK_CONVERSAO_TABELAS_ID")), antes);
}

TEST(CopiarConversao, TablesAndVariablesTakeTheirNewIdsWhileTheScriptIsBuilt)
{
    BaseConhecimentoDeTeste kb;
    const int projeto = kb.criarProjeto(QStringLiteral("P"));
    const int t1 = kb.incluirTabela(projeto, {QStringLiteral("A"), QStringLiteral("A")});
    const int t2 = kb.incluirTabela(projeto, {QStringLiteral("B"), QStringLiteral("B")});
    const int v = kb.inserir(QStringLiteral("VESK_VARIAVEIS"), {{QStringLiteral("VESK_VARIAVEIS_TIPO"), 2},
                                                                {QStringLiteral("VESK_VARIAVEIS_VAR"), QStringLiteral("X")},
                                                                {QStringLiteral("VESK_VARIAVEIS_TYPE"), QStringLiteral("C")},
                                                                {QStringLiteral("VESK_VARIAVEIS_VALOR"), QStringLiteral("1")},
                                                                {QStringLiteral("VESK_CONVERSAO_ID"), projeto}});
    const int tabelasAntes = valorGerador(kb, QStringLiteral("GEN_VESK_CONVERSAO_TABELAS_ID"));
    const int variaveisAntes = valorGerador(kb, QStringLiteral("GEN_VESK_VARIAVEIS_ID"));
    const QString script = CopiarConversao(77, projeto, kb.conexao());
    // Each table and each variable draws one generator value while the script is built, so their
    // new keys are literals known in advance. Two tables move the tables generator by 2, and one
    // variable moves the variables generator by 1.
    EXPECT_EQ(valorGerador(kb, QStringLiteral("GEN_VESK_CONVERSAO_TABELAS_ID")), tabelasAntes + 2);
    EXPECT_EQ(valorGerador(kb, QStringLiteral("GEN_VESK_VARIAVEIS_ID")), variaveisAntes + 1);
    const QStringList comandos = script.split(QStringLiteral("; "), Qt::SkipEmptyParts);
    // Per table: the table, its fields, hooks and value mappings; then exceptions and
    // functions; per variable: the variable and its form entries.
    ASSERT_EQ(comandos.size(), 2 * 4 + 2 + 2);
    for (int i = 0; i < 2; ++i) {
        const int nova = tabelasAntes + 1 + i;
        const int velha = i == 0 ? t1 : t2;
        SCOPED_TRACE(velha);
        // Tables keep their source order: table i gets the new key tabelasAntes + 1 + i and
        // project 77, and its statement selects by the old key.
        EXPECT_TRUE(comandos[4 * i].contains(QStringLiteral("SELECT %1 , 77 , ").arg(nova)));
        EXPECT_TRUE(comandos[4 * i].endsWith(QStringLiteral("WHERE VESK_CONVERSAO_TABELAS_ID = %1").arg(velha)));
        // Fields take their keys from GEN_ID at run time, while their table column holds the new
        // table key as a literal.
        EXPECT_TRUE(comandos[4 * i + 1].contains(QStringLiteral("GEN_ID(GEN_VESK_CONVERSAO_CAMPOS_ID, 1) , %1 , ").arg(nova)));
        // The fourth statement for each table selects its rows by both the old project and the old
        // table key.
        EXPECT_TRUE(comandos[4 * i + 3].endsWith(
            QStringLiteral("WHERE VESK_CONVERSAO_ID = %1 AND VESK_CONVERSAO_TABELAS_ID = %2").arg(projeto).arg(velha)));
    }
    // Index 10 follows the 8 table statements and the exception and function statements.
    EXPECT_TRUE(comandos[10].startsWith(QStringLiteral("INSERT INTO VESK_VARIAVEIS ")));
    EXPECT_TRUE(comandos[10].endsWith(QStringLiteral("WHERE VESK_VARIAVEIS_ID = %1").arg(v)));
    // The variable's form entries carry the variable's new key, variaveisAntes + 1, as a literal.
    EXPECT_TRUE(comandos[11].contains(QStringLiteral(", %1 , ").arg(variaveisAntes + 1)));
}
