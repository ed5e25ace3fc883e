// The rules the knowledge-base schema enforces by itself: id triggers, the per-field
// sequences, cascading and restricting deletes, and unique keys.
#include "common/connection/db_connection.h"
#include "common/kb/kb_schema.h"
#include "tests/common/kb/kb_rows.h"
#include "tests/support/knowledge_base.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Fixture that opens a fresh copy of the knowledge base made inside its own temporary directory,
// so each test starts from the same content.
class KbSchemaRulesTest : public ::testing::Test {
protected:
    void SetUp() override { conexao_.open(knowledgeBaseSettings(copyOfKnowledgeBase(dir_.path()))); }

    QSqlDatabase db() { return conexao_.database(); }

    // Reads one integer from a query; on failure it records a non-fatal failure and returns -1, a
    // value no COUNT can equal, so the test goes on and reports the mismatch.
    int escalar(const QString& sql)
    {
        QSqlQuery q(db());
        if (!q.exec(sql) || !q.next()) {
            ADD_FAILURE() << sql.toStdString() << " -> " << q.lastError().text().toStdString();
            return -1;
        }
        return q.value(0).toInt();
    }

    // Returns the engine's error text, empty on success, so a test can assert success by comparing
    // with an empty string or inspect the text of a refusal.
    QString executar(const QString& sql)
    {
        QSqlQuery q(db());
        return q.exec(sql) ? QString() : q.lastError().text();
    }

    // Looks up the field's sequence by name in the generator catalogue; TRIM is needed because
    // Firebird pads catalogue names with blanks.
    bool sequenciaExiste(int campoId)
    {
        return escalar(QStringLiteral("SELECT COUNT(*) FROM RDB$GENERATORS WHERE TRIM(RDB$GENERATOR_NAME) = "
                                      "'GEN_CAMPOS_ID_%1'")
                           .arg(campoId)) == 1;
    }

    // Declared before conexao_, so it is destroyed after the connection has closed the file inside
    // it.
    QTemporaryDir dir_;
    DbConnection conexao_{Layer::DbExpress, QStringLiteral("SQLConectionBaseOstravelt")};
};

// The tables that a project's deletion empties by cascade, in an order where parents come
// first; and those that stop the deletion while they hold a row of the project.
const QStringList kTabelasEmCascata = {
    QStringLiteral("VESK_CONVERSAO_TABELAS"),   QStringLiteral("VESK_CONVERSAO_CAMPOS"),
    QStringLiteral("VESK_CONVERSAO_GATILHOS"),  QStringLiteral("VESK_CONVERSAO_TABELA_LOG_SQL"),
    QStringLiteral("VESK_CONVERSAO_CAMPOS_LOG"), QStringLiteral("VESK_FROMTO_SETTINGS"),
    QStringLiteral("VESK_VARIAVEIS"),           QStringLiteral("VESK_VARIAVEIS_FORM"),
    QStringLiteral("VESK_CREATE_TABLE_SQL"),    QStringLiteral("VESK_CREATE_TABLE_CAMPOS"),
    QStringLiteral("VESK_EXEC_SCRIPT"),         QStringLiteral("VESK_EXCEPTION_IGNORE"),
    QStringLiteral("VESK_FUNCOES"),             QStringLiteral("VESK_TMP_CONFIG_TABELAS"),
    QStringLiteral("VESK_TMP_CONFIG_CAMPOS"),
};
const QStringList kTabelasQueImpedem = {QStringLiteral("VESK_AGENDAMENTO"), QStringLiteral("VESK_DOCUMENTACAO"),
                                        QStringLiteral("VESK_VALIDACOES")};

}  // namespace

TEST_F(KbSchemaRulesTest, IdTriggersTakeTheNextGeneratorValueOnlyWhenTheIdIsNull)
{
    GeradorLinhas linhas(db());
    int tabelasComId = 0;
    for (const TabelaKb& t : TabelasBaseConhecimento()) {
        if (t.gatilhoId.isEmpty())
            continue;
        SCOPED_TRACE(t.nome.toStdString());
        ++tabelasComId;
        // GEN_ID with an increment of 0 reads the generator without moving it.
        const QString lerGerador = QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(t.gerador);
        const int antes = escalar(lerGerador);
        // A null id lets the trigger take the next generator value, which inserir reads back
        // through RETURNING.
        const int gerado = linhas.inserir(t.nome);
        EXPECT_EQ(gerado, antes + 1);
        EXPECT_EQ(escalar(lerGerador), antes + 1);

        // Each table gets a different explicit id; the check is that the trigger keeps it and
        // leaves the generator where it was.
        const int explicito = 5000 + tabelasComId;
        EXPECT_EQ(linhas.inserir(t.nome, {{t.colunaId, explicito}}), explicito);
        EXPECT_EQ(escalar(lerGerador), antes + 1) << "an explicit id leaves the generator alone";
    }
    // Guards against a reference with no id triggers, which would let the loop pass without
    // checking anything.
    EXPECT_GT(tabelasComId, 0);
}

TEST_F(KbSchemaRulesTest, AutoIncrementFieldsKeepASequenceOfTheirOwn)
{
    GeradorLinhas linhas(db());
    // Only this first field is given "S" in the flag column, and that is what makes a sequence
    // named after its id.
    const int campo = linhas.inserir(QStringLiteral("VESK_CONVERSAO_CAMPOS"),
                                     {{QStringLiteral("VESK_CONVERSAO_CAMPO_DEST_ATIN"), QStringLiteral("S")}});
    const int outro = linhas.inserir(QStringLiteral("VESK_CONVERSAO_CAMPOS"));
    EXPECT_TRUE(sequenciaExiste(campo));
    EXPECT_FALSE(sequenciaExiste(outro));
    const QString proximo = QStringLiteral("SELECT GEN_ID(GEN_CAMPOS_ID_%1, 1) FROM RDB$DATABASE").arg(campo);
    // A newly made sequence yields 1 at its first increment, then 2.
    EXPECT_EQ(escalar(proximo), 1);
    EXPECT_EQ(escalar(proximo), 2);

    struct Passo {
        const char* flag;
        bool existe;
    };
    // "S" makes the sequence and "N" drops it; the second "N" checks that dropping a sequence
    // already gone does not make the update fail.
    const Passo passos[] = {{"S", true}, {"N", false}, {"N", false}, {"S", true}};
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.flag);
        EXPECT_EQ(executar(QStringLiteral("UPDATE VESK_CONVERSAO_CAMPOS SET VESK_CONVERSAO_CAMPO_DEST_ATIN = '%1' "
                                          "WHERE VESK_CONVERSAO_CAMPOS_ID = %2")
                               .arg(QString::fromLatin1(p.flag))
                               .arg(campo)),
                  QString());
        EXPECT_EQ(sequenciaExiste(campo), p.existe);
    }
    // After being dropped and made again, the sequence restarts at 1 instead of going on from 2.
    EXPECT_EQ(escalar(proximo), 1) << "made again, it starts anew";

    EXPECT_EQ(executar(QStringLiteral("DELETE FROM VESK_CONVERSAO_CAMPOS WHERE VESK_CONVERSAO_CAMPOS_ID = %1").arg(campo)),
              QString());
    EXPECT_TRUE(sequenciaExiste(campo)) << "deleting a field leaves its sequence";
}

TEST_F(KbSchemaRulesTest, DeletingAProjectCascadesToItsRowsUnlessSchedulesDocumentsOrValidationsRemain)
{
    GeradorLinhas linhas(db());
    // Each blocking table is tried alone with a project of its own, so a refusal can only come
    // from that table's row.
    for (const QString& impeditiva : kTabelasQueImpedem) {
        SCOPED_TRACE(impeditiva.toStdString());
        const int projeto = linhas.inserir(QStringLiteral("VESK_CONVERSAO"));
        const int linha = linhas.inserir(impeditiva, {}, {{QStringLiteral("VESK_CONVERSAO"), projeto}});
        const QString apagarProjeto = QStringLiteral("DELETE FROM VESK_CONVERSAO WHERE VESK_CONVERSAO_ID = %1").arg(projeto);
        // The engine's message for the refused delete names the foreign key violation.
        EXPECT_TRUE(executar(apagarProjeto).contains(QStringLiteral("FOREIGN KEY")));
        const TabelaKb* t = TabelaBaseConhecimento(impeditiva);
        EXPECT_EQ(executar(QStringLiteral("DELETE FROM %1 WHERE %2 = %3").arg(t->nome, t->colunaId).arg(linha)),
                  QString());
        // With the blocking row gone, the same delete goes through.
        EXPECT_EQ(executar(apagarProjeto), QString());
    }

    QMap<QString, int> pais;
    pais[QStringLiteral("VESK_CONVERSAO")] = linhas.inserir(QStringLiteral("VESK_CONVERSAO"));
    // Each table is inserted with every id made so far, so a child reuses the parent rows already
    // in pais instead of making new ones; this is why kTabelasEmCascata must list parents first.
    for (const QString& tabela : kTabelasEmCascata)
        pais[tabela] = linhas.inserir(tabela, {}, pais);
    EXPECT_EQ(executar(QStringLiteral("DELETE FROM VESK_CONVERSAO WHERE VESK_CONVERSAO_ID = %1")
                           .arg(pais.value(QStringLiteral("VESK_CONVERSAO")))),
              QString());
    for (const QString& tabela : kTabelasEmCascata) {
        SCOPED_TRACE(tabela.toStdString());
        // All these rows hang from the one project, so every table must now be empty.
        EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM ") + tabela), 0);
    }
}

TEST_F(KbSchemaRulesTest, AFolderStaysWhileProjectsOrFoldersPointToIt)
{
    GeradorLinhas linhas(db());
    const int pasta = linhas.inserir(QStringLiteral("VESK_CONVERSAO_PASTA"));
    const int projeto = linhas.inserir(QStringLiteral("VESK_CONVERSAO"), {{QStringLiteral("VESK_CONVERSAO_PASTA_ID"), pasta}});
    const int filha =
        linhas.inserir(QStringLiteral("VESK_CONVERSAO_PASTA"), {{QStringLiteral("VESK_CONVERSAO_PASTA_ID_PAI"), pasta}});
    const QString apagar = QStringLiteral("DELETE FROM VESK_CONVERSAO_PASTA WHERE VESK_CONVERSAO_PASTA_ID = %1");
    // Refused while the project still points to the folder.
    EXPECT_FALSE(executar(apagar.arg(pasta)).isEmpty());
    EXPECT_EQ(executar(QStringLiteral("DELETE FROM VESK_CONVERSAO WHERE VESK_CONVERSAO_ID = %1").arg(projeto)), QString());
    EXPECT_FALSE(executar(apagar.arg(pasta)).isEmpty()) << "the subfolder still points to it";
    // Deleting the subfolder first is what frees its parent folder.
    EXPECT_EQ(executar(apagar.arg(filha)), QString());
    EXPECT_EQ(executar(apagar.arg(pasta)), QString());
}

TEST_F(KbSchemaRulesTest, UniqueKeysRefuseASecondRow)
{
    GeradorLinhas linhas(db());
    struct Caso {
        const char* tabela;
        const char* restricao;
        QMap<QString, QVariant> valores;
        QStringList pais;   // parents shared by both rows
    };
    // In each case both rows carry the same values and the same parent rows, so the second one can
    // only be refused by the named unique key.
    const Caso casos[] = {
        {"VESK_AGENDAMENTO", "UNQ_VESK_AGENDAMENTO",
         {{QStringLiteral("VESK_DATA_AGENDAMENTO"), QDate(2030, 1, 2)},
          {QStringLiteral("VESK_HORA_AGENDAMENTO"), QTime(8, 30)}},
         {QStringLiteral("VESK_CONVERSAO")}},
        {"VESK_CONFIGURACAO", "UNQ_VESK_CONFIGURACAO_NOME",
         {{QStringLiteral("VESK_CONFIGURACAO_NOME"), QStringLiteral("ATIVAR_SERVICE")}}, {}},
        {"VESK_VARIAVEIS_FORM", "UNQ_VESK_VARIAVEIS_ID", {}, {QStringLiteral("VESK_VARIAVEIS")}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.tabela);
        QMap<QString, int> pais;
        // Parents are made once per case and passed to both inserts, so the two rows point to the
        // same parent rows.
        for (const QString& pai : caso.pais)
            pais[pai] = linhas.inserir(pai);
        const QString tabela = QString::fromLatin1(caso.tabela);
        EXPECT_EQ(linhas.tentarInserir(tabela, caso.valores, pais), QString());
        const QString erro = linhas.tentarInserir(tabela, caso.valores, pais);
        // Firebird names the violated constraint in its message, so the check tells which key
        // refused the row.
        EXPECT_TRUE(erro.contains(QString::fromLatin1(caso.restricao))) << erro.toStdString();
    }
}
