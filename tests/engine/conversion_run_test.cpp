// The conversion run end to end: a project stored in a real knowledge base converts from
// a real source to a real target in the conversion thread.
#include "conversion_fixture.h"

#include <QFile>
#include <gtest/gtest.h>

// Source and target are both SQLite. The target already holds a row with ID 99, so the count of 3
// shows only the source's rows are left after the run.
TEST(ConversionRun, SmallTableArrivesAndTheRunEndsClean)
{
    ConversaoDeTeste t(BaseReal::SQLite, BaseReal::SQLite);
    EXIGIR_BASE(t.origem());
    // The doubled quote in the SQL literal stores a single apostrophe, which must arrive as one;
    // the NULL must arrive as NULL, not as an empty text.
    t.origem().executar({QStringLiteral("CREATE TABLE CLIENTES (ID INTEGER PRIMARY KEY, NOME VARCHAR(60))"),
                         QStringLiteral("INSERT INTO CLIENTES VALUES (1, 'Ana'), (2, 'João D''Ávila'), (3, NULL)")});
    t.destino().executar({QStringLiteral("CREATE TABLE CLIENTES (ID INTEGER PRIMARY KEY, NOME VARCHAR(60))"),
                          QStringLiteral("INSERT INTO CLIENTES VALUES (99, 'velho')")});
    t.tabela(QStringLiteral("CLIENTES"), QStringLiteral("CLIENTES"), 1);
    const ResultadoExecucao r = t.executar({});
    ASSERT_TRUE(r.terminou);
    EXPECT_EQ(t.destino().valor(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")).toInt(), 3) << r.textoLog().toStdString();
    EXPECT_EQ(t.destino().valor(QStringLiteral("SELECT NOME FROM CLIENTES WHERE ID = 2")).toString(),
              QStringLiteral("João D'Ávila"));
    EXPECT_TRUE(t.destino().valor(QStringLiteral("SELECT NOME FROM CLIENTES WHERE ID = 3")).isNull());
    // threads is checked for emptiness first, because back() on an empty vector is undefined.
    ASSERT_FALSE(r.threads.empty());
    EXPECT_EQ(r.threads.back().STATUS, kStatusTerminated);
    for (const LinhaTabelaThread& tabela : r.tabelas)
        EXPECT_EQ(tabela.STATUS, kStatusTerminated);
    // The run's last log line is its end-of-process marker; set SHOWLOG in the environment to
    // print the whole log.
    EXPECT_TRUE(r.log.last().startsWith(QStringLiteral("TÉRMINO PROCESSO DATA/HORA("))) << r.textoLog().toStdString();
    if (qEnvironmentVariableIsSet("SHOWLOG")) qInfo("%s", qPrintable(r.textoLog()));
}
