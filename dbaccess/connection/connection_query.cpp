/*
 * Runs one SQL statement on a DbConnection and serves its rows. executar checks that the
 * connection is bound, visible to this thread and open, then rewrites the text for staged file
 * kinds. It prepares the statement and binds positional parameters, then records SQLite declared
 * types and creates the SqliteRowReader. next, value and record switch from QSqlQuery to that
 * reader after the first row, and apply staged field types and Firebird name conversion as values
 * are read. close resets all result state and runs before each execution and after each failure.
 */
#include "dbaccess/connection/connection_query.h"

#include "dbaccess/connection/firebird_names.h"
#include "dbaccess/connection/sqlite_row_reader.h"

#include "common/connection/db_connection.h"
#include "dbaccess/staged/staged_catalog.h"
#include "dbaccess/staged/staged_sql_rewrite.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlResult>
#include <sqlite3.h>

ConnectionQuery::ConnectionQuery(Layer layer, DbConnection* conexao) : layer_(layer), conexao_(conexao) {}

ConnectionQuery::~ConnectionQuery() = default;

// Unbound queries, and kind names that KindFromName does not know, give nullopt.
std::optional<DatabaseKind> ConnectionQuery::kind() const
{
    if (!conexao_)
        return std::nullopt;
    return KindFromName(conexao_->settings().kind.trimmed());
}

bool ConnectionQuery::staged() const
{
    const auto k = kind();
    return k && IsStagedKind(*k);
}

void ConnectionQuery::open() { executar(true); }

void ConnectionQuery::exec() { executar(false); }

void ConnectionQuery::close()
{
    // The reader lends the query's statement: it goes first.
    linhasSQLite_.reset();
    primeiraLida_ = false;
    leituraPropria_ = false;
    // Reset only after the reader, which uses this query's statement.
    query_ = QSqlQuery();
    declarados_.clear();
    tiposStaged_.clear();
}

// For a staged kind, the rewrite resolves each name through the catalogue's source, and every
// table it lists is staged before the SQL is returned. StagedError is rethrown as ErroExecucaoSQL,
// so callers see a single exception type.
QString ConnectionQuery::textoParaExecutar()
{
    if (!staged())
        return sql_;
    try {
        StagedCatalog& catalogo = StagedCatalogOf(*conexao_);
        const StagedSqlRewrite r = RewriteStagedSql(
            sql_, catalogo.nomeTipo(), [&](const QString& nome) { return catalogo.fonte().resolver(nome); });
        for (const QString& tabela : r.tabelas)
            catalogo.garantir(conexao_->database(), tabela);
        return r.sql;
    } catch (const StagedError& e) {
        throw ErroExecucaoSQL(e.texto());
    }
}

void ConnectionQuery::executar(bool exigeRegistros)
{
    // Drops any previous result and reader before the new run.
    close();
    if (!conexao_)
        throw ErroExecucaoSQL(QStringLiteral("A consulta não está ligada a nenhuma conexão."));
    // A registered connection that this thread cannot see was opened by another thread.
    const QString nome = conexao_->connectionName();
    // database(nome, false) returns an invalid handle when the connection was added by another
    // thread, although contains() still finds it.
    if (!nome.isEmpty() && QSqlDatabase::contains(nome) && !QSqlDatabase::database(nome, false).isValid())
        throw ErroExecucaoSQL(QStringLiteral("A conexão %1 pertence a outra thread e não pode ser usada nesta.")
                               .arg(conexao_->nome()));
    if (!conexao_->connected())
        throw ErroExecucaoSQL(QStringLiteral("A conexão %1 não está aberta.").arg(conexao_->nome()));
    QSqlDatabase banco = conexao_->database();
    const QString texto = textoParaExecutar();
    query_ = QSqlQuery(banco);
    query_.setForwardOnly(somenteAvancar_);
    const auto k = kind();
    // An explicit precision policy wins; otherwise Firebird-family kinds get HighPrecision.
    if (precisao_)
        query_.setNumericalPrecisionPolicy(*precisao_);
    else if (k && IsFirebirdFamily(*k))
        query_.setNumericalPrecisionPolicy(QSql::HighPrecision);   // NUMERIC would come back as double
    bool ok = false;
    // Without parameters the text runs directly. With parameters it is prepared, and each value is
    // bound by position in the order it was added.
    if (parametros_.isEmpty()) {
        ok = query_.exec(texto);
    } else {
        ok = query_.prepare(texto);
        if (ok) {
            for (const QVariant& v : parametros_)
                query_.addBindValue(v);
            ok = query_.exec();
        }
    }
    if (!ok) {
        // The error text is read before close(), which replaces query_ and loses the error.
        const QString erro = query_.lastError().text().trimmed();
        close();
        throw ErroExecucaoSQL(erro.isEmpty() ? QStringLiteral("Erro ao executar o SQL.") : erro);
    }
    // open() requires a result with rows; exec() accepts any statement.
    if (exigeRegistros && !query_.isSelect()) {
        close();
        throw ErroExecucaoSQL(QStringLiteral("A instrução SQL não retornou registros."));
    }
    lerTiposDeclarados();
    // The reader is created after the declared types are read. It may be null, and next() uses it
    // only when it is set.
    linhasSQLite_ = SqliteRowReader::forQuery(query_);
}

// The first call reads through query_. When a row exists and a reader is set, later calls step the
// reader and set leituraPropria_, so value() and record() read from the reader.
bool ConnectionQuery::next()
{
    if (primeiraLida_) {
        leituraPropria_ = true;
        return linhasSQLite_->next();
    }
    // QSQLITE read the first row while executing: it gives that one, the rows after it
    // are stepped here.
    const bool temRegistro = query_.next();
    primeiraLida_ = temRegistro && linhasSQLite_;
    return temRegistro;
}

void ConnectionQuery::lerTiposDeclarados()
{
    // Works only for SELECT results of the SQLite driver (handle type "sqlite3*"); for any other
    // result the type lists stay empty.
    if (!query_.isSelect() || !query_.driver() || query_.driver()->handle().typeName() != QByteArray("sqlite3*"))
        return;
    const QVariant h = query_.result() ? query_.result()->handle() : QVariant();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3_stmt*") != 0)
        return;
    // The handle QVariant holds a sqlite3_stmt*, which is copied out of its storage.
    auto* stmt = *static_cast<sqlite3_stmt* const*>(h.constData());
    if (!stmt)
        return;
    const int n = query_.record().count();
    const bool arquivo = staged();
    for (int i = 0; i < n; ++i) {
        const char* d = sqlite3_column_decltype(stmt, i);
        declarados_.push_back(d ? QString::fromUtf8(d) : QString());
        // A staged type is derived only on a staged connection and only when SQLite reports a
        // declared type. Expression columns have none, so they stay nullopt.
        tiposStaged_.push_back(arquivo && d ? LerTipoDeclarado(QString::fromUtf8(d)) : std::nullopt);
    }
}

QVariant ConnectionQuery::value(int coluna) const
{
    // Reads from the reader once it has taken over. A staged column has its value converted to the
    // file's type; an index outside the list is returned unconverted.
    QVariant v = leituraPropria_ ? linhasSQLite_->value(coluna) : query_.value(coluna);
    if (coluna >= 0 && size_t(coluna) < tiposStaged_.size() && tiposStaged_[size_t(coluna)])
        return ValorCampoLido(v, *tiposStaged_[size_t(coluna)]);
    return v;
}

QVariant ConnectionQuery::value(const QString& campo) const
{
    // Looks the name up in record(), so converted Firebird names match. A missing field raises
    // instead of returning an invalid value.
    const int i = record().indexOf(campo);
    if (i < 0)
        throw ErroExecucaoSQL(QStringLiteral("Campo '%1' não encontrado.").arg(campo));
    return value(i);
}

QSqlRecord ConnectionQuery::record() const
{
    QSqlRecord r = query_.record();
    // For QIBASE, field names go through NomeFirebirdLido, and only names it changes are replaced.
    if (conexao_ && conexao_->database().driverName() == QLatin1String("QIBASE"))
        for (int i = 0; i < r.count(); ++i) {
            QSqlField f = r.field(i);
            const QString nome = NomeFirebirdLido(f.name());
            if (nome != f.name()) {
                f.setName(nome);
                r.replace(i, f);
            }
        }
    for (int i = 0; i < r.count() && size_t(i) < tiposStaged_.size(); ++i) {
        const auto& tipo = tiposStaged_[size_t(i)];
        if (!tipo)
            continue;
        QSqlField f = r.field(i);
        f.setMetaType(tipo->metaTipo);
        f.setLength(tipo->tamanho);
        f.setPrecision(tipo->precisao);
        // Carries the current row's converted value when the query is on a row; otherwise the
        // field is left empty.
        if (query_.isValid())
            f.setValue(value(i));
        else
            f.clear();
        r.replace(i, f);
    }
    // QSQLITE's record holds the first row's values: a row stepped here gives its own.
    if (leituraPropria_)
        for (int i = 0; i < r.count(); ++i) {
            QSqlField f = r.field(i);
            const QVariant v = value(i);
            if (v.isValid())
                f.setValue(v);
            else
                f.clear();
            r.replace(i, f);
        }
    return r;
}

QString ConnectionQuery::declaredType(int coluna) const
{
    // An index outside the recorded columns gives an empty string.
    return coluna >= 0 && size_t(coluna) < declarados_.size() ? declarados_[size_t(coluna)] : QString();
}

std::optional<TipoCampoLido> ConnectionQuery::stagedType(int coluna) const
{
    return coluna >= 0 && size_t(coluna) < tiposStaged_.size() ? tiposStaged_[size_t(coluna)] : std::nullopt;
}
