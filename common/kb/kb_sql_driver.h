#pragma once
// The knowledge base's own QtSql driver: a thin layer over the Firebird client library.
// QIBASE starts every explicit transaction as a snapshot, describes the VARCHARs of its
// UTF8 attachment four times too long and hands NUMERIC values over as double; the
// knowledge base needs read-committed transactions, exact decimals and true lengths, so
// its connections use this driver (DbConnection picks it for knowledge-base settings).
//
// - Attaches with the UTF8 client character set; texts and text BLOBs are QString.
// - Every transaction is READ COMMITTED, RECORD_VERSION, WAIT with a lock timeout
//   (NO WAIT with the connect option kOpcaoSemEspera): the explicit one
//   (QSqlDatabase::transaction) and the one a statement takes for itself when none is
//   active (committed when the statement ends or its rows are read).
// - NUMERIC/DECIMAL come back as exact decimal text under QSql::HighPrecision, the
//   driver's default, or as the query's precision policy asks.
// - TIME and TIMESTAMP come back as QTime/QDateTime, which keep milliseconds; the text of a
//   value with a ten-thousandth of a second stays readable (TextoFracaoFinaFirebird) so
//   that a caller can tell the value was cut.
// - Named placeholders are turned into positional ones by QtSql; values are always bound.
// Like every QtSql connection, a connection of this driver belongs to one thread.
#include <QSqlDriver>
#include <QString>
#include <memory>
#include <optional>

class QSqlResult;

inline constexpr char kDriverBaseConhecimento[] = "OSTRAVELT_FBKB";
// Connect option "OSTRAVELT_SEM_ESPERA=1": the connection's transactions are NO WAIT, a
// statement that meets a row another transaction holds fails at once.
inline constexpr char kOpcaoSemEspera[] = "OSTRAVELT_SEM_ESPERA";

// Registers the driver under kDriverBaseConhecimento; later calls do nothing.
void RegistrarDriverBaseConhecimento();

// The text of the current row's value in the column ("yyyy-MM-dd hh:mm:ss.ffff" or
// "hh:mm:ss.ffff") when the result is one of this driver and the value is a TIME or
// TIMESTAMP whose ten-thousandths of a second are not zero; nullopt otherwise.
std::optional<QString> TextoFracaoFinaFirebird(const QSqlResult* resultado, int coluna);

struct FirebirdKbDriverPrivate;

class FirebirdKbDriver : public QSqlDriver {
public:
    explicit FirebirdKbDriver(QObject* parent = nullptr);
    ~FirebirdKbDriver() override;

    bool hasFeature(DriverFeature f) const override;
    bool open(const QString& db, const QString& user, const QString& password, const QString& host, int port,
              const QString& connOpts) override;
    void close() override;
    QSqlResult* createResult() const override;
    bool beginTransaction() override;
    bool commitTransaction() override;
    bool rollbackTransaction() override;
    QStringList tables(QSql::TableType type) const override;
    QSqlRecord record(const QString& tableName) const override;
    QSqlIndex primaryIndex(const QString& tableName) const override;
    QString formatValue(const QSqlField& field, bool trimStrings = false) const override;
    QString escapeIdentifier(const QString& identifier, IdentifierType type) const override;
    QVariant handle() const override;

    // Seconds a statement waits for a row locked by another transaction.
    static constexpr int kEsperaBloqueioSegundos = 60;

private:
    friend class FirebirdKbResult;
    std::unique_ptr<FirebirdKbDriverPrivate> d_;
};
