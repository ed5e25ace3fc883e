/*
 * Reads one table's source text for a run: variables are substituted first, then the rows are
 * counted, then a forward-only query is opened and kept by the reader. Counting always runs on the
 * caller's source connection. Opening goes through conexaoLeitura, which for the drivers listed
 * below opens and keeps a second connection built from the source's settings. The reader owns that
 * connection and the open query. fechar drops the query, and the destructor calls it before the
 * private connection is destroyed.
 */
#include "engine/run/source_stream.h"

#include "common/connection/db_connection.h"
#include "common/errors/ostravelt_error.h"
#include "common/text/variables.h"
#include "dbaccess/dialect/sql_literal.h"
#include "engine/run/run_logs.h"

namespace {

bool leituraExclusiva(const DbConnection& c)
{
    const QString driver = c.database().driverName();
    return driver == QLatin1String("QPSQL") || driver == QLatin1String("QMYSQL")
        || driver == QLatin1String("QMARIADB") || driver == QLatin1String("QODBC") || driver == QLatin1String("QIBASE");
}

}  // namespace

QString SQLOrigemComVariaveis(const QString& sql, int conversaoId, DbConnection& vesk, LogsConversao& logs, int threadId,
                              const RegionalSettings& regional, const QString& tipoOrigem)
{
    QString erro;
    const QString texto =
        SubstituirVariaveisDefault(sql, conversaoId, vesk, logs.memLogs(), threadId, true, erro, regional,
                                   [tipoOrigem](const QString& v) { return LiteralTextoSQL(v, tipoOrigem); });
    // Whatever the substitution left in erro is appended to the schedule log, and the substituted
    // text is returned even then.
    logs.acrescentarAgendamento(erro);
    return texto;
}

LeituraOrigem::LeituraOrigem(DbConnection* origem) : origem_(origem) {}

LeituraOrigem::~LeituraOrigem() { fechar(); }

void LeituraOrigem::fechar()
{
    consulta_.reset();
}

DbConnection* LeituraOrigem::conexaoLeitura()
{
    if (!origem_)
        throw ErroExecucaoSQL(QStringLiteral("Base de origem não conectada."));
    if (!leituraExclusiva(*origem_))
        return origem_;
    if (!propria_) {
        // The private connection gets a name of its own, the source's name with "Leitura"
        // appended, on the same access layer.
        propria_ = std::make_unique<DbConnection>(origem_->layer(), origem_->nome() + QStringLiteral("Leitura"));
        ConnectionSettings leitura = origem_->settings();
        // Only the copy of the settings changes, so the source connection keeps its own read mode.
        leitura.exactFirebirdReads = true;
        try {
            propria_->open(leitura);
        } catch (const std::exception& e) {
            // It is dropped on failure, so a later call tries to open it again instead of
            // returning an unopened connection.
            propria_.reset();
            throw ErroExecucaoSQL(TextoErro(e));
        }
    }
    return propria_.get();
}

std::optional<qint64> LeituraOrigem::contar(const QString& sql, const std::function<bool()>& parar)
{
    if (!origem_)
        throw ErroExecucaoSQL(QStringLiteral("Base de origem não conectada."));
    try {
        // The count never uses the private reading connection, only origem_.
        ConnectionQuery contagem(origem_->layer(), origem_);
        contagem.setSQL(QStringLiteral("SELECT COUNT(*) FROM (") + sql + QStringLiteral(") CONTAGEM_ORIGEM"));
        contagem.open();
        if (contagem.next())
            return contagem.value(0).toLongLong();
    } catch (const std::exception&) {
        // Some texts cannot stand in a derived table (an ORDER BY on SQL Server, a ";"):
        // they are read once to the end instead.
    }
    ConnectionQuery leitura(origem_->layer(), origem_);
    leitura.setForwardOnly(true);
    leitura.setSQL(sql);
    leitura.open();
    qint64 total = 0;
    // In the fallback each row adds one, and parar is polled after every row, so a stop yields
    // none instead of a partial count.
    while (leitura.next()) {
        ++total;
        if (parar && parar())
            return std::nullopt;
    }
    return total;
}

ConnectionQuery& LeituraOrigem::abrir(const QString& sql)
{
    DbConnection* conexao = conexaoLeitura();
    // Assigning a new query destroys the previous one, so a reference returned by an earlier abrir
    // no longer holds.
    consulta_ = std::make_unique<ConnectionQuery>(conexao->layer(), conexao);
    consulta_->setForwardOnly(true);
    consulta_->setSQL(sql);
    consulta_->open();
    return *consulta_;
}
