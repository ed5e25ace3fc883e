// Stages a large CSV file through the real query path and reports the time and the peak
// memory of the process. Usage: staged_csv_bench [rows] (default 1,000,000).
// The staging streams the file into the private SQLite database, so the peak memory
// should stay flat as the row count grows.
#include "common/connection/db_connection.h"
#include "dbaccess/connection/connection_query.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const qint64 linhas = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1000000;
    QTemporaryDir pasta;
    {
        QFile f(pasta.filePath(QStringLiteral("grande.csv")));
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write("Id;Nome;Valor;Quando\n");
        for (qint64 i = 1; i <= linhas; ++i)
            f.write(QStringLiteral("%1;Cliente número %1 com um nome razoavelmente comprido;%2;2020-01-%3 10:00:00\n")
                        .arg(i)
                        .arg(double(i) / 7.0, 0, 'f', 2)
                        .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                        .toUtf8());
    }
    QFile schema(pasta.filePath(QStringLiteral("Schema.ini")));
    if (!schema.open(QIODevice::WriteOnly))
        return 1;
    schema.write("[grande.csv]\nColNameHeader=True\nFormat=Delimited(;)\n");
    schema.close();

    DbConnection conexao(Layer::Ado, QStringLiteral("bench"));
    ConnectionSettings s;
    s.kind = QStringLiteral("CSV");
    s.database = pasta.path();
    s.dialect = QStringLiteral(";");
    conexao.open(s);

    QElapsedTimer relogio;
    relogio.start();
    ConnectionQuery q(Layer::Ado, &conexao);
    q.setSQL(QStringLiteral("SELECT COUNT(*), SUM(Valor) FROM [grande.csv]"));
    q.open();
    q.next();
    const qint64 ms = relogio.elapsed();
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    std::printf("rows=%lld counted=%lld staging+query=%lld ms (%.0f rows/s) peak RSS=%ld KiB\n",
                static_cast<long long>(linhas), static_cast<long long>(q.value(0).toLongLong()),
                static_cast<long long>(ms), ms ? double(linhas) * 1000.0 / double(ms) : 0.0, uso.ru_maxrss);
    q.close();
    return 0;
}
