#pragma once
// What the benchmark programs share: the generated source table of the conversion
// benchmark (integer key, three accented strings of 20 to 60 characters, a numeric(12,2),
// a date, a timestamp and a nullable column) in an SQLite file, a knowledge base with a
// project, peak memory, and UiHooks that print instead of asking.
#include "common/connection/db_connection.h"
#include "common/ui/uihooks.h"

#include <QString>
#include <memory>
#include <optional>

class BenchUi : public UiHooks {
public:
    void mostrarErro(const QString& t) override;
    void mostrarAviso(const QString& t) override;
    void mostrarInformacao(const QString&) override {}
    bool perguntar(const QString&) override { return true; }
    void mensagemAguarde(const QString&, bool) override {}
    void mostrarAlerta(AlertaJanela, const QString&) override {}
};

// The process's peak resident memory (VmHWM) in KB.
long PeakMemoryKb();
// Raises std::runtime_error with the text when the condition is false.
void Require(bool ok, const QString& what);
// Runs a statement on the connection; raises with the driver's text.
void ExecSql(DbConnection& connection, const QString& sql);

// The PostgreSQL server the test servers script started (OSTRAVELT_TEST_PG_*), database
// "postgres"; none when no host is set.
std::optional<ConnectionSettings> BenchPostgresSettings();

// The columns of the benchmark table, as every target declares them.
QString BenchTableDdl(const QString& kind);
// Creates the SQLite source file with the given number of rows.
void GenerateBenchSource(const QString& file, int rows);

// The benchmark's process layout: without "--rows N" runs itself once per size
// (OSTRAVELT_BENCH_ROWS, default 200000 and 1000000), each in a process of its own so
// that the peaks of memory do not mix; with it prepares the embedded Firebird engine
// (its own private root) and runs child(N). Returns the exit code for main().
int RunEachSize(int argc, char* argv[], int (*child)(int rows));

// A knowledge base made and upgraded in the folder, open, with project 1.
class BenchKnowledgeBase {
public:
    BenchKnowledgeBase(const QString& folder, BenchUi& ui);
    DbConnection& connection() { return *connection_; }
    // A finished table of project 1 (mode 1) with its mapping made from both tables (none
    // without a target connection); returns its line "NAME(id)".
    QString addTable(const QString& target, const QString& source, DbConnection& sourceConnection,
                     DbConnection* targetConnection, const QString& targetKind);

private:
    BenchUi& ui_;
    std::unique_ptr<DbConnection> connection_;
};
