#pragma once
// The real databases the database-access tests run on, each a fresh one opened through
// DbConnection exactly as the program opens it: an embedded Firebird file, a database on
// the test PostgreSQL and MariaDB servers, an SQLite file, and an SQLite file (or a
// MariaDB database) reached through an ODBC data source.
#include "common/connection/db_connection.h"
#include "tests/support/test_environment.h"

#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <vector>

enum class BaseReal { Firebird, PostgreSQL, MariaDB, SQLite, ODBC, OdbcMariaDB, FirebirdServer };

// Every base but OdbcMariaDB (an ODBC data source of the MariaDB driver, on the test
// MariaDB server, for the rules that depend on the server behind the driver) and
// FirebirdServer (a database on the test Firebird server, opened through the server,
// where the embedded engine's file is opened in the process).
std::vector<BaseReal> TodasBasesReais();
std::string NomeBaseReal(BaseReal base);
inline void PrintTo(BaseReal base, std::ostream* os) { *os << NomeBaseReal(base); }

// A source and a target base: the parameter of the tests that run over pairs of real bases.
struct ParBases {
    BaseReal origem;
    BaseReal destino;
};
inline void PrintTo(const ParBases& par, std::ostream* os) { *os << NomeBaseReal(par.origem) << "->" << NomeBaseReal(par.destino); }
// "SQLiteToPostgreSQL": the pair as the name of a test instance.
std::string NomeParBases(const ::testing::TestParamInfo<ParBases>& info);
// Every source with every target, sources first.
std::vector<ParBases> CombinarBases(std::initializer_list<BaseReal> origens, std::initializer_list<BaseReal> destinos);

class BaseDeTeste {
public:
    // tag: the ODBC transaction flag (1: a data source without transactions);
    // charsetFirebird: the default character set of a new Firebird file.
    explicit BaseDeTeste(BaseReal base, int tag = 0, const QString& charsetFirebird = QStringLiteral("ISO8859_1"));
    ~BaseDeTeste();

    // False when the server the kind needs is not running (the test then skips or fails).
    bool disponivel() const { return conexao_ != nullptr; }
    BaseReal base() const { return base_; }
    DbConnection& conexao() { return *conexao_; }
    QString tipoBase() const { return conexao_->settings().kind; }

    // Setup on the same connection, one statement per call, outside any transaction.
    void executar(const QStringList& comandos);
    // The first column of the first row.
    QVariant valor(const QString& sql);

private:
    BaseReal base_;
    QTemporaryDir pasta_;
    std::unique_ptr<ScratchDatabase> servidor_;
    std::unique_ptr<DbConnection> conexao_;
};

// Skips the test, or fails it when servers are required, when the database is missing.
#define EXIGIR_BASE(b)                                                                           \
    if (!(b).disponivel()) {                                                                     \
        if (serversRequired())                                                                   \
            FAIL() << "server of " << NomeBaseReal((b).base()) << " missing";                    \
        GTEST_SKIP() << NomeBaseReal((b).base()) << " not available; run scripts/test.sh";       \
    }
