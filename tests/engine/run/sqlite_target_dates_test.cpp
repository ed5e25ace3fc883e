// SQLite keeps dates as text and its date functions read ISO 8601 only: a run into a SQLite
// target with the seeded settings writes dates that those functions read back as the source's.
#include "conversion_fixture.h"

#include "common/config/settings_store.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// date(), time() and datetime() of every row, as SQLite itself reads the stored texts.
QStringList leituraSQLite(BaseDeTeste& base)
{
    QSqlQuery q(base.conexao().database());
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT ID, date(D), time(T), datetime(DT), typeof(date(D)), "
                                      "typeof(datetime(DT)) FROM DATAS ORDER BY ID")))
        << q.lastError().text().toStdString();
    QStringList linhas;
    while (q.next()) {
        QStringList valores;
        for (int i = 0; i < 6; ++i)
            valores << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
        linhas << valores.join(QLatin1Char('|'));
    }
    return linhas;
}

}  // namespace

TEST(SqliteTargetDates, SeededFormatsKeepWhatSqliteDateFunctionsRead)
{
    ConversaoDeTeste t(BaseReal::SQLite, BaseReal::SQLite);
    EXIGIR_BASE(t.origem());
    EXIGIR_BASE(t.destino());
    const QString tabela = QStringLiteral("CREATE TABLE DATAS (ID INTEGER NOT NULL PRIMARY KEY, D DATE, T TIME, DT DATETIME)");
    t.origem().executar({tabela,
                         QStringLiteral("INSERT INTO DATAS VALUES (1, '2021-01-01', '00:00:00', '2021-01-01 00:00:00')"),
                         QStringLiteral("INSERT INTO DATAS VALUES (2, '1999-12-31', '23:59:59', '1999-12-31 23:59:59')"),
                         QStringLiteral("INSERT INTO DATAS VALUES (3, '2024-02-29', '13:14:15', '2024-02-29 13:14:15')"),
                         QStringLiteral("INSERT INTO DATAS VALUES (4, NULL, NULL, NULL)")});
    t.destino().executar({tabela});
    // A new knowledge base: the desktop seeds every setting at its first connection.
    CriarConfiguracoesPadrao(t.kb().conexao(), t.ui());
    t.tabela(QStringLiteral("DATAS"), QStringLiteral("DATAS"), 1);

    const ResultadoExecucao r = t.executar({});
    ASSERT_TRUE(r.terminou);
    const QStringList origem = leituraSQLite(t.origem());
    ASSERT_EQ(origem.size(), 4);
    EXPECT_EQ(origem.first(), QStringLiteral("1|2021-01-01|00:00:00|2021-01-01 00:00:00|text|text"));
    EXPECT_EQ(leituraSQLite(t.destino()), origem) << r.textoLog().toStdString();
    // Text order follows time: the newest date-time sorts last.
    EXPECT_EQ(t.destino().valor(QStringLiteral("SELECT ID FROM DATAS WHERE DT IS NOT NULL ORDER BY DT DESC LIMIT 1")).toInt(), 3);
}
