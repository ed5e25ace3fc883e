/*
 * Implements a Qt SQL driver that works with a Firebird database through its C client API and
 * registers it with QSqlDatabase under kDriverBaseConhecimento. FirebirdKbDriver owns the
 * attachment and an optional explicit transaction in a FirebirdKbDriverPrivate. That shared state
 * also records whether text travels as ISO8859_1 or UTF8 and whether transactions wait on locks.
 * Each query gets a FirebirdKbResult that prepares its statement, binds parameters, executes, and
 * converts each fetched row into QVariants. A result runs in the explicit transaction when one
 * exists, and otherwise in a transaction of its own that it commits when the statement is done.
 * The driver keeps a set of its live results so that close() can end them all before it detaches,
 * and its catalog methods run their own queries through the same result class.
 */
#include "common/kb/kb_sql_driver.h"

#include "common/kb/fbclient_util.h"

#include <QSqlDatabase>
#include <QSqlDriverCreator>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QVariant>

#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <set>

// Declared ahead so FirebirdKbDriverPrivate can hold pointers to results before the class body
// appears.
class FirebirdKbResult;

// State shared by the driver and every result it creates; results reach it through privado() on
// each call rather than caching it, so a result always sees the current attachment and explicit
// transaction.
struct FirebirdKbDriverPrivate {
    // Zero while detached; prepare and exec refuse to run when it is zero, and open/close set it.
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;   // the explicit transaction, when one is active
    // Each result inserts itself in its constructor and erases itself in its destructor, so the
    // set holds exactly the results still alive; close() uses it to release them.
    std::set<FirebirdKbResult*> resultados;
    // Attached as ISO8859_1 (the knowledge base's own set) instead of UTF8: one byte per
    // character, so a VARCHAR(10000) fits the engine's 32 KB message limit.
    bool latin1 = false;
    // Transactions that never wait for a row another one holds (kOpcaoSemEspera).
    bool semEspera = false;

    // Decodes bytes from the engine with the same set the attachment was opened in, so names, text
    // columns and text BLOBs read back the way codificar wrote them.
    QString decodificar(const char* dados, qsizetype n) const
    {
        return latin1 ? QString::fromLatin1(dados, n) : QString::fromUtf8(dados, n);
    }

    // The text in the attachment's character set; false (and the offending characters)
    // when it holds characters that set cannot carry.
    bool codificar(const QString& texto, QByteArray& bytes, QString& invalidos) const
    {
        if (!latin1) {
            bytes = texto.toUtf8();
            return true;
        }
        // Each character above 0xFF is collected once, e.g. "café€€" leaves invalidos as "€", so
        // the error names each offending character a single time.
        invalidos.clear();
        for (QChar c : texto)
            if (c.unicode() > 0xFF && !invalidos.contains(c))
                invalidos += c;
        // The bytes are filled even when the check fails; callers look only at the return value
        // and discard them in that case.
        bytes = texto.toLatin1();
        return invalidos.isEmpty();
    }

    // Follows the same latin1 flag as nomeCharset, so the id placed in a text parameter's
    // sqlsubtype always agrees with the set named at attach time.
    int charsetId() const { return latin1 ? 21 : 4; }
    QString nomeCharset() const { return latin1 ? QStringLiteral("ISO8859_1") : QStringLiteral("UTF8"); }
};

namespace {

// Used both in the attach parameters and in every isc_dsql_prepare, so the two always agree.
constexpr int kDialeto = 3;
// Size of the BLOB read buffer and of each written chunk; 32768 still fits the unsigned short
// length that the segment calls take.
constexpr int kTamanhoSegmento = 32 * 1024;

// READ COMMITTED, RECORD_VERSION, read-write; WAIT with a lock timeout, or NO WAIT.
QByteArray parametrosTransacao(bool semEspera)
{
    // The buffer is a version byte followed by one-byte option codes; only the lock timeout
    // carries a value.
    QByteArray tpb;
    tpb.append(char(isc_tpb_version3));
    tpb.append(char(isc_tpb_write));
    tpb.append(char(isc_tpb_read_committed));
    tpb.append(char(isc_tpb_rec_version));
    if (semEspera) {
        tpb.append(char(isc_tpb_nowait));
        return tpb;
    }
    tpb.append(char(isc_tpb_wait));
    tpb.append(char(isc_tpb_lock_timeout));
    // A value option is a length byte (4) followed by the value in little-endian order, e.g. a
    // wait of 300 seconds is written as 0x2C, 0x01, 0x00, 0x00.
    tpb.append(char(4));
    const quint32 espera = FirebirdKbDriver::kEsperaBloqueioSegundos;
    for (int i = 0; i < 4; ++i)
        tpb.append(char((espera >> (8 * i)) & 0xFF));
    return tpb;
}

bool iniciarTransacao(isc_db_handle* db, isc_tr_handle* tr, ISC_STATUS* status, bool semEspera)
{
    // Both parameter buffers are built once, on first use, and are shared by every later
    // transaction start of the process.
    static const QByteArray comEspera = parametrosTransacao(false);
    static const QByteArray nenhumaEspera = parametrosTransacao(true);
    const QByteArray& tpb = semEspera ? nenhumaEspera : comEspera;
    // Starts a transaction over a single database (the count 1) and returns true only when the
    // call reports success; on failure the status vector holds the reason.
    return isc_start_transaction(status, tr, 1, db, static_cast<unsigned short>(tpb.size()), tpb.constData()) == 0;
}

QSqlError erroSql(const ISC_STATUS* status, QSqlError::ErrorType tipo)
{
    // LerErroFirebird turns the status vector into a message and a numeric code; the code becomes
    // the QSqlError native error code.
    const ErroFirebird e = LerErroFirebird(status);
    return QSqlError(QString(), e.texto, tipo, QString::number(e.codigo));
}

QSqlError erroProprio(const QString& texto, QSqlError::ErrorType tipo)
{
    return QSqlError(QString(), texto, tipo);
}

// The low bit of sqltype only flags a nullable column, so clearing it lets an odd type and the
// even value below it share one case.
int tipoBase(const XSQLVAR& v) { return v.sqltype & ~1; }

// The Qt type a column reports in records and in typed nulls; the values converterValor actually
// returns can differ, for example scaled numbers as text under HighPrecision.
QMetaType tipoQt(const XSQLVAR& v)
{
    switch (tipoBase(v)) {
    case SQL_TEXT:
    case SQL_VARYING:
        // For CHAR/VARCHAR the low byte of the subtype carries the character set; set 1 is treated
        // as raw bytes everywhere in this driver.
        return (v.sqlsubtype & 0xFF) == 1 ? QMetaType(QMetaType::QByteArray) : QMetaType(QMetaType::QString);
    case SQL_SHORT:
    case SQL_LONG:
        // A negative scale marks a fixed-point NUMERIC/DECIMAL stored as an integer, so the column
        // is reported as Double rather than Int.
        return v.sqlscale < 0 ? QMetaType(QMetaType::Double) : QMetaType(QMetaType::Int);
    case SQL_INT64:
        return v.sqlscale < 0 ? QMetaType(QMetaType::Double) : QMetaType(QMetaType::LongLong);
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return QMetaType(QMetaType::Double);
    case SQL_TIMESTAMP:
        return QMetaType(QMetaType::QDateTime);
    case SQL_TYPE_DATE:
        return QMetaType(QMetaType::QDate);
    case SQL_TYPE_TIME:
        return QMetaType(QMetaType::QTime);
    case SQL_BLOB:
        // BLOB subtype 1 is text and is decoded with the attachment's set; every other subtype is
        // returned as bytes.
        return v.sqlsubtype == 1 ? QMetaType(QMetaType::QString) : QMetaType(QMetaType::QByteArray);
    case SQL_BOOLEAN:
        return QMetaType(QMetaType::Bool);
    default:
        return QMetaType(QMetaType::QVariant);
    }
}

// An alias from "AS" in the SELECT takes precedence over the underlying column name.
QString nomeColuna(const FirebirdKbDriverPrivate& p, const XSQLVAR& v)
{
    if (v.aliasname_length > 0)
        return p.decodificar(v.aliasname, v.aliasname_length);
    return p.decodificar(v.sqlname, v.sqlname_length);
}

QSqlError erroCharset(const FirebirdKbDriverPrivate& p, const QString& invalidos)
{
    return QSqlError(QString(),
                     QStringLiteral("O texto contém caracteres que não existem no conjunto de caracteres %1 da base "
                                    "de conhecimento: %2")
                         .arg(p.nomeCharset(), invalidos),
                     QSqlError::StatementError);
}

// Characters a text column holds, from its byte length and character set.
int caracteresDaColuna(const XSQLVAR& v)
{
    // sqllen is read as unsigned short so large lengths are not taken as negative; e.g. 40 bytes
    // when BytesPorCaractere gives 4 yields 10 characters.
    return static_cast<unsigned short>(v.sqllen) / BytesPorCaractere(v.sqlsubtype & 0xFF);
}

QString textoDeColuna(const FirebirdKbDriverPrivate& p, const XSQLVAR& v, const char* dados, int bytes)
{
    // Decodes the whole byte buffer first, because the pad length in characters is only known
    // after decoding.
    QString texto = p.decodificar(dados, bytes);
    if (tipoBase(v) == SQL_TEXT) {
        // A CHAR(n) arrives padded to its byte length in the client character set;
        // past n characters there is only padding.
        const int n = caracteresDaColuna(v);
        // Example: a UTF8 CHAR(10) holding "abc" arrives as 40 bytes, decodes to "abc" plus 37
        // spaces, and is cut to "abc" plus 7 spaces, which keeps CHAR's own padding.
        if (texto.size() > n)
            texto.truncate(n);
    }
    return texto;
}

// hh:mm:ss.ffff of a Firebird time (ten-thousandths of a second since midnight).
QString textoHora(ISC_TIME t)
{
    // Example: t = 453012345 gives hours 453012345/36000000 = 12, minutes 755 % 60 = 35, seconds
    // 45301 % 60 = 1 and fraction 2345, so "12:35:01.2345".
    return QString::asprintf("%02u:%02u:%02u.%04u", unsigned(t / 36000000), unsigned(t / 600000 % 60),
                             unsigned(t / 10000 % 60), unsigned(t % 10000));
}

// The text of a TIME or TIMESTAMP value whose ten-thousandths of a second are not zero: QTime
// keeps milliseconds, so the value handed over loses that digit. nullopt for every other value.
std::optional<QString> textoAlemDoMilesimo(const XSQLVAR& v)
{
    // A NULL value never has a finer fraction.
    if ((v.sqltype & 1) && v.sqlind && *v.sqlind == -1)
        return std::nullopt;
    if (tipoBase(v) == SQL_TYPE_TIME) {
        ISC_TIME t;
        std::memcpy(&t, v.sqldata, sizeof t);
        // Only a non-zero last digit is lost by QTime's milliseconds; e.g. t ending in ...2340
        // fits exactly, while ...2345 does not.
        return t % 10 != 0 ? std::optional(textoHora(t)) : std::nullopt;
    }
    if (tipoBase(v) == SQL_TIMESTAMP) {
        ISC_TIMESTAMP ts;
        std::memcpy(&ts, v.sqldata, sizeof ts);
        if (ts.timestamp_time % 10 == 0)
            return std::nullopt;
        // The date part is formatted from the same DataDeFirebird conversion used for the value
        // itself, so the text and the QDateTime show the same day.
        return DataDeFirebird(ts.timestamp_date).toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ')
            + textoHora(ts.timestamp_time);
    }
    return std::nullopt;
}

// Every policy starts from the exact decimal text, so no binary rounding happens before the policy
// chooses its form.
QVariant numeroEscalado(qint64 valor, int escala, QSql::NumericalPrecisionPolicy politica)
{
    const QString texto = DecimalComoTexto(valor, escala);
    switch (politica) {
    case QSql::LowPrecisionInt32:
        // llround rounds halves away from zero, e.g. text "2.50" gives 3 and "-2.50" gives -3.
        return QVariant(static_cast<int>(std::llround(texto.toDouble())));
    case QSql::LowPrecisionInt64:
        return QVariant(static_cast<qlonglong>(std::llround(texto.toDouble())));
    case QSql::LowPrecisionDouble:
        return QVariant(texto.toDouble());
    case QSql::HighPrecision:
    default:
        // The text keeps every digit of the stored value, which is why the driver sets
        // HighPrecision as its default.
        return QVariant(texto);
    }
}

}  // namespace

// One fetched row: the values as they are handed over and, per column, the text of a time
// finer than those values keep (empty when the row has none).
struct LinhaLida {
    // One entry per output column, in select-list order.
    QList<QVariant> valores;
    // Left empty unless some column of the row has a finer fraction; it is then sized to the
    // column count and only those columns get text.
    QList<QString> finas;
};

// One statement with its cursor and, when no explicit transaction is active, its own
// transaction. Values are converted while the row is fetched, because BLOBs can only be
// read while the transaction that fetched them is open.
class FirebirdKbResult : public QSqlResult {
public:
    // Registers itself so the driver's close() can release this statement.
    explicit FirebirdKbResult(const FirebirdKbDriver* driver) : QSqlResult(driver)
    {
        if (auto* p = privado())
            p->resultados.insert(this);
    }

    // Releases the cursor, its own transaction and the statement before unregistering, so close()
    // never reaches a destroyed result.
    ~FirebirdKbResult() override
    {
        liberarTudo();
        if (auto* p = privado())
            p->resultados.erase(this);
    }

    // Closes the cursor, ends its own transaction and drops the statement. Also called by
    // the driver before it detaches.
    void liberarTudo()
    {
        // The cursor is closed before the transaction ends and the statement is dropped last,
        // because the cursor belongs to both of them.
        fecharCursor();
        encerrarTransacaoPropria(true);
        if (stmt_) {
            ISC_STATUS_ARRAY status{};
            // DSQL_drop frees the handle entirely, so the statement must be allocated and prepared
            // again before it can run.
            isc_dsql_free_statement(status, &stmt_, DSQL_drop);
            stmt_ = 0;
        }
    }

    // The text of the current row's time in the column when it is finer than its value
    // (see TextoFracaoFinaFirebird).
    std::optional<QString> fracaoFina(int coluna) const
    {
        // Returns nothing once the result is inactive, or when the column index is outside the
        // row.
        const LinhaLida* linha = linhaAtual();
        if (!isActive() || !linha || coluna < 0 || coluna >= linha->finas.size() || linha->finas.at(coluna).isEmpty())
            return std::nullopt;
        return linha->finas.at(coluna);
    }

protected:
    // Exposes the raw statement handle; it is zero before prepare and after liberarTudo.
    QVariant handle() const override { return QVariant::fromValue(stmt_); }

    // Used by QSqlQuery::exec(text); a failed prepare leaves the error set and never executes.
    bool reset(const QString& query) override
    {
        if (!prepare(query))
            return false;
        return exec();
    }

    bool prepare(const QString& query) override
    {
        // Drops the previous rows, cursor, own transaction and statement, so preparing again
        // always starts from a fresh handle.
        limparResultado();
        liberarTudo();
        setActive(false);
        setSelect(false);
        FirebirdKbDriverPrivate* p = privado();
        // A driver that is detached has no database handle to allocate on.
        if (!p || !p->db) {
            setLastError(erroProprio(QStringLiteral("A conexão com a base de conhecimento não está aberta."),
                                     QSqlError::ConnectionError));
            return false;
        }
        ISC_STATUS_ARRAY status{};
        // The statement is allocated on the attachment and is tied to no transaction yet.
        if (isc_dsql_allocate_statement(status, &p->db, &stmt_)) {
            setLastError(erroSql(status, QSqlError::StatementError));
            return false;
        }
        // Preparing needs a transaction; after a successful prepare the statement's own
        // transaction stays open for exec to use and end.
        isc_tr_handle* tr = transacao();
        if (!tr) {
            liberarTudo();
            return false;
        }
        QByteArray sql;
        QString invalidos;
        // The SQL text is checked against the attachment's set before it is sent, so an unmappable
        // character is reported instead of being replaced.
        if (!p->codificar(query, sql, invalidos)) {
            setLastError(erroCharset(*p, invalidos));
            encerrarTransacaoPropria(false);
            liberarTudo();
            return false;
        }
        // The first describe uses room for 8 columns; when the statement returns more, the area is
        // resized to the reported count and described again.
        saida_.redimensionar(8);
        if (isc_dsql_prepare(status, tr, &stmt_, 0, sql.constData(), kDialeto, saida_.get())) {
            setLastError(erroSql(status, QSqlError::StatementError));
            encerrarTransacaoPropria(false);
            liberarTudo();
            return false;
        }
        // quantidade is the column count the engine reports and alocadas the room given; e.g. 12
        // columns against 8 slots triggers the second describe.
        if (saida_.quantidade() > saida_.alocadas()) {
            const int n = saida_.quantidade();
            saida_.redimensionar(n);
            if (isc_dsql_describe(status, &stmt_, SQLDA_VERSION1, saida_.get())) {
                setLastError(erroSql(status, QSqlError::StatementError));
                encerrarTransacaoPropria(false);
                liberarTudo();
                return false;
            }
        }
        // Buffers are allocated only once the output description is final, since their sizes come
        // from each column's type and length.
        saida_.alocarBuffers();
        // The same two-step sizing is done for the input parameters.
        entrada_.redimensionar(8);
        if (isc_dsql_describe_bind(status, &stmt_, SQLDA_VERSION1, entrada_.get())) {
            setLastError(erroSql(status, QSqlError::StatementError));
            encerrarTransacaoPropria(false);
            liberarTudo();
            return false;
        }
        if (entrada_.quantidade() > entrada_.alocadas()) {
            const int n = entrada_.quantidade();
            entrada_.redimensionar(n);
            isc_dsql_describe_bind(status, &stmt_, SQLDA_VERSION1, entrada_.get());
        }
        // The statement kind decides in exec between cursor, single returned row and plain
        // execution, and in contarLinhasAfetadas which counter applies.
        tipoComando_ = lerTipoComando();
        return true;
    }

    bool exec() override
    {
        FirebirdKbDriverPrivate* p = privado();
        // Requires a successful prepare and an open attachment.
        if (!stmt_ || !p || !p->db) {
            setLastError(erroProprio(QStringLiteral("Nenhum comando preparado."), QSqlError::StatementError));
            return false;
        }
        // Closing the previous cursor and clearing its rows lets the same prepared statement be
        // executed again.
        fecharCursor();
        limparResultado();
        setActive(false);
        isc_tr_handle* tr = transacao();
        if (!tr)
            return false;
        // Parameters are bound in the same transaction the statement runs in, because BLOB
        // parameters are created inside it.
        if (!vincularParametros(*tr)) {
            encerrarTransacaoPropria(false);
            return false;
        }
        // With no parameters a null input area is passed.
        XSQLDA* entrada = entrada_.quantidade() > 0 ? entrada_.get() : nullptr;
        ISC_STATUS_ARRAY status{};
        const bool temSaida = saida_.quantidade() > 0;
        // Only SELECT and SELECT ... FOR UPDATE open a cursor; other statements with output return
        // their single row through execute2.
        const bool cursor = temSaida && (tipoComando_ == isc_info_sql_stmt_select ||
                                         tipoComando_ == isc_info_sql_stmt_select_for_upd);
        // Statements with output that are not a SELECT return their row at once; it is converted
        // here, while the transaction is still open.
        if (temSaida && !cursor) {
            // EXECUTE PROCEDURE and INSERT/UPDATE ... RETURNING: one row comes back at once.
            if (isc_dsql_execute2(status, tr, &stmt_, SQLDA_VERSION1, entrada, saida_.get())) {
                setLastError(erroSql(status, QSqlError::StatementError));
                encerrarTransacaoPropria(false);
                return false;
            }
            LinhaLida linha;
            if (!converterLinha(*tr, linha)) {
                encerrarTransacaoPropria(false);
                return false;
            }
            // The single row is stored and later served once by lerLinha, so callers read it with
            // the usual fetch calls.
            linhaUnica_ = std::move(linha);
            temLinhaUnica_ = true;
        } else if (isc_dsql_execute(status, tr, &stmt_, SQLDA_VERSION1, entrada)) {
            setLastError(erroSql(status, QSqlError::StatementError));
            encerrarTransacaoPropria(false);
            return false;
        }
        // A SELECT keeps its own transaction open; it is committed when the last row is read, on
        // detachFromResultSet, or when the result is released.
        if (cursor) {
            cursorAberto_ = true;
            setSelect(true);
            setActive(true);
            return true;
        }
        // Counted before the commit because the counts are read from the statement.
        linhasAfetadas_ = contarLinhasAfetadas();
        // Errors of deferred work (DDL, deferred constraints) surface at commit.
        if (!encerrarTransacaoPropria(true))
            return false;
        // A single returned row makes the result selectable; plain DML and DDL leave it
        // non-select, and numRowsAffected holds its count.
        setSelect(temLinhaUnica_);
        setActive(true);
        return true;
    }

    bool fetch(int i) override
    {
        // Rows can be fetched only from an active SELECT or a single returned row; negative
        // positions are refused.
        if (i < 0 || !isActive() || !isSelect())
            return false;
        if (isForwardOnly()) {
            // A forward-only result cannot move back, not even to the current row.
            if (i < at())
                return false;
            // Reads and discards rows until position i, keeping only the last; e.g. fetch(2) from
            // before the first row reads three rows and leaves at() at 2.
            while (at() < i) {
                LinhaLida linha;
                if (!lerLinha(linha))
                    return false;
                atual_ = std::move(linha);
                // at() is negative before the first row, so the first row read always becomes
                // position 0.
                setAt(at() < 0 ? 0 : at() + 1);
            }
            return true;
        }
        // A scrollable result keeps every row read so far; reaching row i reads until the cache
        // holds i + 1 rows.
        while (static_cast<int>(cache_.size()) <= i) {
            LinhaLida linha;
            if (!lerLinha(linha))
                return false;
            cache_.push_back(std::move(linha));
        }
        // The position is set only after row i exists, so a fetch past the end leaves the position
        // where it was.
        setAt(i);
        return true;
    }

    bool fetchFirst() override
    {
        // Once a forward-only result has moved, its first row is gone.
        if (isForwardOnly() && at() >= 0)
            return false;
        return fetch(0);
    }

    // From before the first row this asks for row 0; otherwise for the row after the current one.
    bool fetchNext() override { return fetch(at() < 0 ? 0 : at() + 1); }

    bool fetchPrevious() override
    {
        // Row 0 has no previous row, and a forward-only result keeps no earlier rows.
        if (isForwardOnly() || at() <= 0)
            return false;
        return fetch(at() - 1);
    }

    bool fetchLast() override
    {
        if (!isActive() || !isSelect())
            return false;
        if (isForwardOnly()) {
            // Reads forward to the end; true only if at least one row was reached.
            bool algum = false;
            while (fetchNext())
                algum = true;
            return algum;
        }
        LinhaLida linha;
        // Reads every remaining row into the cache; at the end lerLinha closes the cursor and
        // commits its own transaction.
        while (lerLinha(linha))
            cache_.push_back(std::move(linha));
        // An empty result has no last row.
        if (cache_.empty())
            return false;
        setAt(static_cast<int>(cache_.size()) - 1);
        return true;
    }

    QVariant data(int i) override
    {
        const LinhaLida* linha = linhaAtual();
        // Outside a row, or for a bad column, an invalid QVariant is returned.
        if (!linha || i < 0 || i >= linha->valores.size())
            return {};
        return linha->valores.at(i);
    }

    bool isNull(int i) override
    {
        const LinhaLida* linha = linhaAtual();
        // A column outside the row counts as NULL.
        return !linha || i < 0 || i >= linha->valores.size() || linha->valores.at(i).isNull();
    }

    // The row count is unknown until every row has been read, so QuerySize is not offered.
    int size() override { return -1; }

    // -1 until a non-select statement has run and its counts have been read.
    int numRowsAffected() override { return linhasAfetadas_; }

    QSqlRecord record() const override
    {
        // Built from the prepared statement's output description, so it is available before any
        // row is fetched.
        QSqlRecord registro;
        const FirebirdKbDriverPrivate* p = privado();
        if (!stmt_ || !p)
            return registro;
        // One field per output column, in select-list order.
        for (int i = 0; i < saida_.quantidade(); ++i) {
            const XSQLVAR& v = saida_.var(i);
            QSqlField campo(nomeColuna(*p, v), tipoQt(v), p->decodificar(v.relname, v.relname_length));
            const int tipo = tipoBase(v);
            if (tipo == SQL_TEXT || tipo == SQL_VARYING)
                campo.setLength(caracteresDaColuna(v));
            else if (tipo == SQL_SHORT || tipo == SQL_LONG || tipo == SQL_INT64) {
                // Lengths in decimal digits of the storage type: 4 for SMALLINT, 9 for INTEGER and
                // 18 for BIGINT, with precision the number of decimals, e.g. scale -2 gives 2.
                campo.setLength(tipo == SQL_SHORT ? 4 : tipo == SQL_LONG ? 9 : 18);
                campo.setPrecision(-v.sqlscale);
            } else
                campo.setLength(static_cast<unsigned short>(v.sqllen));
            // The nullable bit decides whether the field is optional.
            campo.setRequiredStatus((v.sqltype & 1) ? QSqlField::Optional : QSqlField::Required);
            // The raw base type without the nullable bit is kept as the field's SQL type.
            campo.setSqlType(tipo);
            registro.append(campo);
        }
        return registro;
    }

    void detachFromResultSet() override
    {
        // Reached through QSqlQuery::finish: it stops the cursor and commits the statement's own
        // transaction but keeps the statement prepared for a later exec.
        fecharCursor();
        encerrarTransacaoPropria(true);
    }

private:
    FirebirdKbDriverPrivate* privado() const
    {
        // The driver is always a FirebirdKbDriver, since only createResult constructs this class.
        const auto* d = static_cast<const FirebirdKbDriver*>(driver());
        return d ? d->d_.get() : nullptr;
    }

    // The explicit transaction when one is active, else this statement's own.
    isc_tr_handle* transacao()
    {
        FirebirdKbDriverPrivate* p = privado();
        if (!p)
            return nullptr;
        // An explicit transaction takes precedence; statements then run inside it and never start
        // or end it themselves.
        if (p->tr)
            return &p->tr;
        // The statement's own transaction is started lazily and reused until
        // encerrarTransacaoPropria ends it.
        if (!trPropria_) {
            ISC_STATUS_ARRAY status{};
            if (!iniciarTransacao(&p->db, &trPropria_, status, p->semEspera)) {
                setLastError(erroSql(status, QSqlError::TransactionError));
                // The handle is zeroed so the next call tries to start the transaction again.
                trPropria_ = 0;
                return nullptr;
            }
        }
        return &trPropria_;
    }

    bool encerrarTransacaoPropria(bool confirmar)
    {
        // Nothing to end when the statement runs in the explicit transaction or has none.
        if (!trPropria_)
            return true;
        ISC_STATUS_ARRAY status{};
        // A failed commit is reported, then the transaction is rolled back so the handle never
        // stays half-finished.
        if (confirmar && isc_commit_transaction(status, &trPropria_)) {
            setLastError(erroSql(status, QSqlError::TransactionError));
            ISC_STATUS_ARRAY outro{};
            // A separate status vector keeps the commit error as the one reported.
            isc_rollback_transaction(outro, &trPropria_);
            trPropria_ = 0;
            return false;
        }
        // Rollback errors are not reported; the handle is cleared in either case.
        if (!confirmar)
            isc_rollback_transaction(status, &trPropria_);
        trPropria_ = 0;
        return true;
    }

    void fecharCursor()
    {
        // DSQL_close ends the cursor but keeps the statement prepared, so exec can run it again.
        if (cursorAberto_ && stmt_) {
            ISC_STATUS_ARRAY status{};
            isc_dsql_free_statement(status, &stmt_, DSQL_close);
        }
        cursorAberto_ = false;
    }

    // Resets every per-execution field; linhasAfetadas_ goes back to -1, meaning unknown.
    void limparResultado()
    {
        cache_.clear();
        atual_ = {};
        linhaUnica_ = {};
        temLinhaUnica_ = false;
        linhaUnicaLida_ = false;
        linhasAfetadas_ = -1;
    }

    const LinhaLida* linhaAtual() const
    {
        // Before the first row there is no current row.
        if (at() < 0)
            return nullptr;
        // A forward-only result holds only the row last read.
        if (isForwardOnly())
            return &atual_;
        // A position beyond the cached rows has no row.
        return at() < static_cast<int>(cache_.size()) ? &cache_[static_cast<size_t>(at())] : nullptr;
    }

    // Returns the engine's statement kind, or 0 when the information cannot be read.
    int lerTipoComando()
    {
        const char itens[] = {isc_info_sql_stmt_type};
        char resposta[16] = {};
        ISC_STATUS_ARRAY status{};
        // The reply holds the item tag, a two-byte little-endian length and then the value, which
        // isc_vax_integer decodes.
        if (isc_dsql_sql_info(status, &stmt_, sizeof itens, itens, sizeof resposta, resposta))
            return 0;
        if (resposta[0] != isc_info_sql_stmt_type)
            return 0;
        // The value's length comes from the reply itself.
        const short tamanho = static_cast<short>(isc_vax_integer(resposta + 1, 2));
        return static_cast<int>(isc_vax_integer(resposta + 3, tamanho));
    }

    // Returns the rows touched by the statement, or -1 when the engine cannot report them.
    int contarLinhasAfetadas()
    {
        const char itens[] = {isc_info_sql_records};
        char resposta[64] = {};
        ISC_STATUS_ARRAY status{};
        if (isc_dsql_sql_info(status, &stmt_, sizeof itens, itens, sizeof resposta, resposta))
            return -1;
        if (resposta[0] != isc_info_sql_records)
            return -1;
        int contagem = 0;
        // The outer item and its two-byte length take the first three bytes; the sub-items follow,
        // each as a code, a two-byte length and a value.
        const char* p = resposta + 3;
        const char* fim = resposta + sizeof resposta;
        // Parsing stops at the end marker or at the end of the buffer.
        while (p < fim && *p != isc_info_end) {
            const char item = *p++;
            const short tamanho = static_cast<short>(isc_vax_integer(p, 2));
            p += 2;
            const int valor = static_cast<int>(isc_vax_integer(p, tamanho));
            p += tamanho;
            // Only the counter that matches the statement kind is summed, so an UPDATE reports its
            // updated rows and ignores counts of other kinds.
            if ((item == isc_info_req_insert_count && tipoComando_ == isc_info_sql_stmt_insert) ||
                (item == isc_info_req_update_count && tipoComando_ == isc_info_sql_stmt_update) ||
                (item == isc_info_req_delete_count && tipoComando_ == isc_info_sql_stmt_delete))
                contagem += valor;
        }
        return contagem;
    }

    // Reads the next row of the cursor; at the end the cursor closes and the statement's
    // own transaction is committed.
    bool lerLinha(LinhaLida& linha)
    {
        // A single returned row is handed out once, then the result reports that there are no more
        // rows.
        if (temLinhaUnica_) {
            if (linhaUnicaLida_)
                return false;
            linhaUnicaLida_ = true;
            linha = linhaUnica_;
            return true;
        }
        // A cursor closed at the end, or after an error, returns no more rows.
        if (!cursorAberto_)
            return false;
        isc_tr_handle* tr = transacao();
        if (!tr)
            return false;
        ISC_STATUS_ARRAY status{};
        const ISC_STATUS r = isc_dsql_fetch(status, &stmt_, SQLDA_VERSION1, saida_.get());
        // A return of 100 is taken as the end of the rows: the cursor closes and the statement's
        // own transaction is committed.
        if (r == 100) {
            fecharCursor();
            encerrarTransacaoPropria(true);
            return false;
        }
        // A fetch error closes the cursor and rolls back the statement's own transaction.
        if (r != 0) {
            setLastError(erroSql(status, QSqlError::StatementError));
            fecharCursor();
            encerrarTransacaoPropria(false);
            return false;
        }
        // Conversion happens now, in the transaction the row was fetched in, because BLOB ids are
        // read through it.
        return converterLinha(*tr, linha);
    }

    bool converterLinha(isc_tr_handle& tr, LinhaLida& linha)
    {
        // Clears the row so a failed conversion never leaves values from an earlier row.
        linha = {};
        linha.valores.reserve(saida_.quantidade());
        for (int i = 0; i < saida_.quantidade(); ++i) {
            QVariant valor;
            if (!converterValor(tr, saida_.var(i), valor))
                return false;
            linha.valores.append(std::move(valor));
            // The value and its finer fraction text come from the same sqldata buffer, read before
            // the next fetch overwrites it.
            if (std::optional<QString> fina = textoAlemDoMilesimo(saida_.var(i))) {
                // The row gets a text per column only when it has at least one finer value;
                // otherwise finas stays empty.
                linha.finas.resize(saida_.quantidade());
                linha.finas[i] = std::move(*fina);
            }
        }
        return true;
    }

    bool converterValor(isc_tr_handle& tr, const XSQLVAR& v, QVariant& valor)
    {
        // A NULL becomes a null QVariant of the column's Qt type, so a caller can still see the
        // type.
        if ((v.sqltype & 1) && v.sqlind && *v.sqlind == -1) {
            valor = QVariant(tipoQt(v));
            return true;
        }
        const char* dados = v.sqldata;
        switch (tipoBase(v)) {
        case SQL_TEXT:
            // Raw-byte CHAR keeps its full byte length, padding included; text CHAR is trimmed by
            // textoDeColuna.
            if ((v.sqlsubtype & 0xFF) == 1)
                valor = QByteArray(dados, static_cast<unsigned short>(v.sqllen));
            else
                valor = textoDeColuna(*privado(), v, dados, static_cast<unsigned short>(v.sqllen));
            return true;
        case SQL_VARYING: {
            ISC_SHORT tamanho;
            // A VARCHAR buffer starts with a two-byte length, followed by that many bytes.
            std::memcpy(&tamanho, dados, sizeof tamanho);
            if ((v.sqlsubtype & 0xFF) == 1)
                valor = QByteArray(dados + sizeof tamanho, tamanho);
            else
                valor = textoDeColuna(*privado(), v, dados + sizeof tamanho, tamanho);
            return true;
        }
        case SQL_SHORT: {
            ISC_SHORT n;
            std::memcpy(&n, dados, sizeof n);
            // A scaled SMALLINT or INTEGER is formatted through numeroEscalado; an unscaled one
            // stays an int.
            valor = v.sqlscale < 0 ? numeroEscalado(n, v.sqlscale, numericalPrecisionPolicy()) : QVariant(int(n));
            return true;
        }
        case SQL_LONG: {
            ISC_LONG n;
            std::memcpy(&n, dados, sizeof n);
            valor = v.sqlscale < 0 ? numeroEscalado(n, v.sqlscale, numericalPrecisionPolicy()) : QVariant(int(n));
            return true;
        }
        case SQL_INT64: {
            ISC_INT64 n;
            std::memcpy(&n, dados, sizeof n);
            valor = v.sqlscale < 0 ? numeroEscalado(n, v.sqlscale, numericalPrecisionPolicy())
                                   : QVariant(static_cast<qlonglong>(n));
            return true;
        }
        case SQL_FLOAT: {
            float f;
            std::memcpy(&f, dados, sizeof f);
            valor = double(f);
            return true;
        }
        case SQL_DOUBLE:
        case SQL_D_FLOAT: {
            double d;
            std::memcpy(&d, dados, sizeof d);
            valor = d;
            return true;
        }
        case SQL_TIMESTAMP: {
            ISC_TIMESTAMP ts;
            std::memcpy(&ts, dados, sizeof ts);
            valor = DataHoraDeFirebird(ts);
            return true;
        }
        case SQL_TYPE_DATE: {
            ISC_DATE d;
            std::memcpy(&d, dados, sizeof d);
            valor = DataDeFirebird(d);
            return true;
        }
        case SQL_TYPE_TIME: {
            ISC_TIME t;
            std::memcpy(&t, dados, sizeof t);
            valor = HoraDeFirebird(t);
            return true;
        }
        case SQL_BOOLEAN:
            // A BOOLEAN is a single byte; any non-zero value counts as true.
            valor = bool(*dados != 0);
            return true;
        case SQL_BLOB: {
            ISC_QUAD id;
            // The column holds only the BLOB id; the content is read separately, inside the given
            // transaction.
            std::memcpy(&id, dados, sizeof id);
            QByteArray bytes;
            if (!lerBlob(tr, id, bytes))
                return false;
            // Subtype 1 is decoded as text with the attachment's set; any other subtype stays raw
            // bytes.
            if (v.sqlsubtype == 1)
                valor = privado()->decodificar(bytes.constData(), bytes.size());
            else
                valor = bytes;
            return true;
        }
        // Types without a mapping come back as an invalid QVariant.
        default:
            valor = QVariant();
            return true;
        }
    }

    bool lerBlob(isc_tr_handle& tr, ISC_QUAD& id, QByteArray& bytes)
    {
        FirebirdKbDriverPrivate* p = privado();
        ISC_STATUS_ARRAY status{};
        isc_blob_handle blob = 0;
        // Opening the BLOB needs the transaction that fetched its id.
        if (isc_open_blob2(status, &p->db, &tr, &blob, &id, 0, nullptr)) {
            setLastError(erroSql(status, QSqlError::StatementError));
            return false;
        }
        // The buffer holds one segment at most.
        char buffer[kTamanhoSegmento];
        for (;;) {
            unsigned short lidos = 0;
            const ISC_STATUS r = isc_get_segment(status, &blob, &lidos, sizeof buffer, buffer);
            // isc_segment means only part of a segment fit into the buffer; both it and success
            // append what was read and continue.
            if (r == 0 || r == isc_segment) {
                bytes.append(buffer, lidos);
                continue;
            }
            // The end of the BLOB stops reading normally.
            if (r == isc_segstr_eof)
                break;
            setLastError(erroSql(status, QSqlError::StatementError));
            ISC_STATUS_ARRAY outro{};
            isc_close_blob(outro, &blob);
            return false;
        }
        // Any other result closes the BLOB before returning false, using a separate status vector
        // so the read error is the one reported.
        isc_close_blob(status, &blob);
        return true;
    }

    bool escreverBlob(isc_tr_handle& tr, const QByteArray& bytes, ISC_QUAD& id)
    {
        FirebirdKbDriverPrivate* p = privado();
        ISC_STATUS_ARRAY status{};
        isc_blob_handle blob = 0;
        // The new BLOB gets its id here; the id, not the content, is what the parameter later
        // carries.
        if (isc_create_blob2(status, &p->db, &tr, &blob, &id, 0, nullptr)) {
            setLastError(erroSql(status, QSqlError::StatementError));
            return false;
        }
        // Writes the bytes in chunks of kTamanhoSegmento, e.g. 70000 bytes go as 32768, 32768 and
        // 4464; an empty value writes no segment and still creates an empty BLOB.
        for (qsizetype pos = 0; pos < bytes.size(); pos += kTamanhoSegmento) {
            // The chunk never exceeds 32768, so the cast to unsigned short keeps its value.
            const auto n = static_cast<unsigned short>(qMin<qsizetype>(kTamanhoSegmento, bytes.size() - pos));
            if (isc_put_segment(status, &blob, n, bytes.constData() + pos)) {
                setLastError(erroSql(status, QSqlError::StatementError));
                ISC_STATUS_ARRAY outro{};
                // A failed write cancels the BLOB so the partial content is not kept.
                isc_cancel_blob(outro, &blob);
                return false;
            }
        }
        // The BLOB must be closed before its id can be used as a parameter.
        if (isc_close_blob(status, &blob)) {
            setLastError(erroSql(status, QSqlError::StatementError));
            return false;
        }
        return true;
    }

    // Puts the bound values into the input area. Each value is handed over in a type the
    // engine converts to the parameter's own type (text, 64-bit integer, double, date,
    // time, timestamp, boolean or BLOB), so no value is ever pasted into the statement.
    bool vincularParametros(isc_tr_handle& tr)
    {
        // exec has already checked that the driver state exists before calling here.
        const FirebirdKbDriverPrivate& p = *privado();
        const int n = entrada_.quantidade();
        const QList<QVariant> valores = boundValues();
        // Text in the attachment's set; a character it cannot carry is an error, never a '?'.
        QString invalidos;
        auto texto = [&](const QVariant& valor, QByteArray& bytes) {
            if (!p.codificar(valor.toString(), bytes, invalidos)) {
                setLastError(erroCharset(p, invalidos));
                return false;
            }
            return true;
        };
        // Fewer values than placeholders is an error; values beyond the placeholder count are
        // ignored.
        if (valores.size() < n) {
            setLastError(erroProprio(QStringLiteral("O comando espera %1 parâmetro(s) e recebeu %2.")
                                         .arg(n)
                                         .arg(valores.size()),
                                     QSqlError::StatementError));
            return false;
        }
        // One buffer and one indicator per parameter; the XSQLVARs point into these vectors, which
        // are sized once here and not resized during the loop.
        dadosParametros_.assign(static_cast<size_t>(n), QByteArray());
        indicadores_.assign(static_cast<size_t>(n), 0);
        for (int i = 0; i < n; ++i) {
            XSQLVAR& v = entrada_.var(i);
            const QVariant& valor = valores.at(i);
            QByteArray& dados = dadosParametros_[static_cast<size_t>(i)];
            ISC_SHORT& indicador = indicadores_[static_cast<size_t>(i)];
            const int tipoDestino = tipoBase(v);
            // Every parameter gets an indicator, so NULLs can be sent to any parameter, nullable
            // or not.
            v.sqlind = &indicador;
            // A NULL only needs the indicator set to -1, but sqldata still gets a zeroed buffer at
            // least 8 bytes long and big enough for the declared length plus a VARCHAR length
            // prefix.
            if (valor.isNull()) {
                indicador = -1;
                // A placeholder whose type the engine could not infer is given a text type, so the
                // null has a concrete type.
                if (tipoDestino == SQL_NULL)
                    v.sqltype = SQL_TEXT;
                v.sqltype |= 1;
                dados = QByteArray(qMax<int>(8, static_cast<unsigned short>(v.sqllen) + 2), '\0');
                v.sqldata = dados.data();
                continue;
            }
            indicador = 0;
            // A BLOB target always receives a new BLOB: byte arrays go raw, and any other value is
            // encoded as text in the attachment's set.
            if (tipoDestino == SQL_BLOB) {
                QByteArray bytes;
                if (valor.typeId() == QMetaType::QByteArray)
                    bytes = valor.toByteArray();
                else if (!texto(valor, bytes))
                    return false;
                ISC_QUAD id{};
                if (!escreverBlob(tr, bytes, id))
                    return false;
                dados = QByteArray(reinterpret_cast<const char*>(&id), sizeof id);
                v.sqltype = SQL_BLOB | 1;
                v.sqldata = dados.data();
                continue;
            }
            // The parameter's type is chosen by the value's Qt type; the engine converts it to the
            // target column's type.
            switch (valor.typeId()) {
            case QMetaType::Bool:
                // A bool is sent as BOOLEAN only to a BOOLEAN target, and as 0 or 1 to anything
                // else.
                if (tipoDestino == SQL_BOOLEAN) {
                    dados = QByteArray(1, valor.toBool() ? '\1' : '\0');
                    v.sqltype = SQL_BOOLEAN | 1;
                    v.sqllen = 1;
                } else {
                    definirInteiro(v, dados, valor.toBool() ? 1 : 0);
                }
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Long:
            case QMetaType::LongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Char:
            case QMetaType::SChar:
            case QMetaType::UChar:
                // All signed and small integer types go as a 64-bit integer with scale 0.
                definirInteiro(v, dados, valor.toLongLong());
                break;
            case QMetaType::ULong:
            case QMetaType::ULongLong:
                // An unsigned value above the qint64 maximum, e.g. 18446744073709551615, goes as
                // its decimal text so no digit is lost.
                if (valor.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
                    definirTexto(v, dados, valor.toString().toLatin1(), p.charsetId());
                else
                    definirInteiro(v, dados, valor.toLongLong());
                break;
            // Floating values are sent as DOUBLE with no scale.
            case QMetaType::Double:
            case QMetaType::Float: {
                const double d = valor.toDouble();
                dados = QByteArray(reinterpret_cast<const char*>(&d), sizeof d);
                v.sqltype = SQL_DOUBLE | 1;
                v.sqlscale = 0;
                v.sqllen = sizeof d;
                break;
            }
            // Dates and times are converted by the helpers in fbclient_util into the engine's own
            // formats.
            case QMetaType::QDateTime: {
                const ISC_TIMESTAMP ts = DataHoraParaFirebird(valor.toDateTime());
                dados = QByteArray(reinterpret_cast<const char*>(&ts), sizeof ts);
                v.sqltype = SQL_TIMESTAMP | 1;
                v.sqllen = sizeof ts;
                break;
            }
            case QMetaType::QDate: {
                const ISC_DATE d = DataParaFirebird(valor.toDate());
                dados = QByteArray(reinterpret_cast<const char*>(&d), sizeof d);
                v.sqltype = SQL_TYPE_DATE | 1;
                v.sqllen = sizeof d;
                break;
            }
            case QMetaType::QTime: {
                const ISC_TIME t = HoraParaFirebird(valor.toTime());
                dados = QByteArray(reinterpret_cast<const char*>(&t), sizeof t);
                v.sqltype = SQL_TYPE_TIME | 1;
                v.sqllen = sizeof t;
                break;
            }
            // A byte array is sent as raw bytes to a raw-byte column, and as text in the
            // attachment's set otherwise.
            case QMetaType::QByteArray:
                definirTexto(v, dados, valor.toByteArray(), (v.sqlsubtype & 0xFF) == 1 ? 1 : p.charsetId());
                break;
            // Strings and every other type go through toString() and the set check.
            default: {
                QByteArray bytes;
                if (!texto(valor, bytes))
                    return false;
                definirTexto(v, dados, bytes, p.charsetId());
                break;
            }
            }
            // A text value longer than 32767 bytes cannot be sent as a non-BLOB parameter and is
            // refused with its position and size.
            if (dados.size() > 32767) {
                setLastError(erroProprio(QStringLiteral("O valor do parâmetro %1 é longo demais (%2 bytes).")
                                             .arg(i + 1)
                                             .arg(dados.size()),
                                         QSqlError::StatementError));
                return false;
            }
            // Set after the switch because several branches only fill the buffer.
            v.sqldata = dados.data();
        }
        return true;
    }

    // Every integer is sent as a nullable 64-bit value with scale 0; the engine converts it to the
    // target type.
    static void definirInteiro(XSQLVAR& v, QByteArray& dados, qint64 n)
    {
        dados = QByteArray(reinterpret_cast<const char*>(&n), sizeof n);
        v.sqltype = SQL_INT64 | 1;
        v.sqlscale = 0;
        v.sqllen = sizeof n;
        v.sqldata = dados.data();
    }

    // Rewrites the parameter's description as a nullable CHAR in the given set, whatever the
    // target type was.
    static void definirTexto(XSQLVAR& v, QByteArray& dados, const QByteArray& bytes, int charsetId)
    {
        dados = bytes;
        if (dados.isEmpty())
            dados.reserve(1);
        v.sqltype = SQL_TEXT | 1;
        // The length is capped at 32767 to fit the short field; vincularParametros refuses larger
        // values afterwards.
        v.sqllen = static_cast<ISC_SHORT>(qMin<qsizetype>(bytes.size(), 32767));
        // Text travels in the attachment's character set whatever the target type; raw
        // bytes only into an OCTETS column.
        v.sqlsubtype = static_cast<ISC_SHORT>(charsetId);
        v.sqlscale = 0;
        v.sqldata = dados.data();
    }

    // Zero until prepare allocates it and again after liberarTudo.
    isc_stmt_handle stmt_ = 0;
    // Set only while no explicit transaction is active and this statement needs one.
    isc_tr_handle trPropria_ = 0;
    // Output description and buffers; each fetch writes the row into them.
    AreaSqlda saida_;
    // Input description; vincularParametros rewrites the types and data pointers on each exec.
    AreaSqlda entrada_;
    // Set by prepare from lerTipoComando; 0 when it is unknown.
    int tipoComando_ = 0;
    // True only between a SELECT exec and the end of its rows, an error or a close.
    bool cursorAberto_ = false;
    // The single row from execute2 and whether lerLinha has already handed it out.
    bool temLinhaUnica_ = false;
    bool linhaUnicaLida_ = false;
    LinhaLida linhaUnica_;
    // Current row of a forward-only result.
    LinhaLida atual_;
    // Rows read so far by a scrollable result, indexed by position.
    std::vector<LinhaLida> cache_;
    int linhasAfetadas_ = -1;
    // Parameter buffers that must live until the statement has run, since the input area points
    // into them.
    std::vector<QByteArray> dadosParametros_;
    std::vector<ISC_SHORT> indicadores_;
};

// call_once makes repeated calls register the driver only once, even from several threads.
void RegistrarDriverBaseConhecimento()
{
    static std::once_flag feito;
    std::call_once(feito, [] {
        QSqlDatabase::registerSqlDriver(QString::fromLatin1(kDriverBaseConhecimento),
                                        new QSqlDriverCreator<FirebirdKbDriver>);
    });
}

// HighPrecision by default, so scaled numbers keep every digit as text unless the caller picks
// another policy.
FirebirdKbDriver::FirebirdKbDriver(QObject* parent)
    : QSqlDriver(parent), d_(std::make_unique<FirebirdKbDriverPrivate>())
{
    setNumericalPrecisionPolicy(QSql::HighPrecision);
}

// Closing here releases any remaining results and the attachment before the private state is
// destroyed.
FirebirdKbDriver::~FirebirdKbDriver()
{
    if (isOpen())
        close();
}

// Features not listed, such as QuerySize, NamedPlaceholders and LastInsertId, are reported as
// unsupported.
bool FirebirdKbDriver::hasFeature(DriverFeature f) const
{
    switch (f) {
    case Transactions:
    case BLOB:
    case Unicode:
    case PreparedQueries:
    case PositionalPlaceholders:
    case LowPrecisionNumbers:
    case FinishQuery:
        return true;
    default:
        return false;
    }
}

// connOpts is a ';' separated list of key=value items; e.g. "ISC_DPB_LC_CTYPE=latin1" selects
// ISO8859_1, since values are compared in upper case.
bool FirebirdKbDriver::open(const QString& db, const QString& user, const QString& password, const QString& host,
                            int port, const QString& connOpts)
{
    // "ISC_DPB_LC_CTYPE=ISO8859_1" attaches in the knowledge base's own set; any other
    // set (or none) attaches as UTF8 and lets the engine transliterate.
    d_->latin1 = false;
    // Both flags are reset on every open, so options from an earlier connection never carry over.
    d_->semEspera = false;
    for (const QString& opcao : connOpts.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString chave = opcao.section(QLatin1Char('='), 0, 0).trimmed();
        const QString valor = opcao.section(QLatin1Char('='), 1).trimmed().toUpper();
        if (chave.compare(QLatin1String("ISC_DPB_LC_CTYPE"), Qt::CaseInsensitive) == 0)
            d_->latin1 = valor == QLatin1String("ISO8859_1") || valor == QLatin1String("LATIN1") ||
                         valor == QLatin1String("ISO88591");
        else if (chave.compare(QLatin1String(kOpcaoSemEspera), Qt::CaseInsensitive) == 0)
            d_->semEspera = valor == QLatin1String("1");
    }
    // Reopening first closes the current attachment together with its statements.
    if (isOpen())
        close();
    // Each parameter item is a code, a one-byte length and the value, which is why values longer
    // than 255 bytes are refused.
    auto item = [](QByteArray& dpb, char codigo, const QByteArray& valor) {
        dpb.append(codigo);
        dpb.append(char(valor.size()));
        dpb.append(valor);
    };
    const QByteArray usuario = user.toUtf8();
    const QByteArray senha = password.toUtf8();
    if (usuario.size() > 255 || senha.size() > 255) {
        setLastError(erroProprio(QStringLiteral("Usuário ou senha longos demais."), QSqlError::ConnectionError));
        setOpenError(true);
        return false;
    }
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    item(dpb, isc_dpb_user_name, usuario);
    item(dpb, isc_dpb_password, senha);
    item(dpb, isc_dpb_lc_ctype, d_->nomeCharset().toLatin1());
    // The empty item marks the database name, which is built with toUtf8 below, as UTF-8.
    item(dpb, isc_dpb_utf8_filename, QByteArray());
    item(dpb, isc_dpb_sql_dialect, QByteArray(1, char(kDialeto)));

    QString caminho = db;
    // With a host the path becomes host[/port]:db, e.g. host "srv", port 3051 and db "kb.fdb" give
    // "srv/3051:kb.fdb"; a port of 0 or less is left out.
    if (!host.isEmpty())
        caminho = host + (port > 0 ? QLatin1Char('/') + QString::number(port) : QString()) + QLatin1Char(':') + db;
    const QByteArray nome = caminho.toUtf8();
    ISC_STATUS_ARRAY status{};
    d_->db = 0;
    // On failure the handle is zeroed again so isOpen and later calls see no attachment.
    if (isc_attach_database(status, 0, nome.constData(), &d_->db, static_cast<short>(dpb.size()), dpb.constData())) {
        const ErroFirebird e = LerErroFirebird(status);
        QString texto = e.texto;
        // The password is masked wherever it appears in the engine's message; passwords shorter
        // than 4 characters are not searched for.
        if (!password.isEmpty() && password.size() >= 4)
            texto.replace(password, QStringLiteral("****"));
        setLastError(QSqlError(QString(), texto, QSqlError::ConnectionError, QString::number(e.codigo)));
        setOpenError(true);
        d_->db = 0;
        return false;
    }
    // The connection counts as open only after a successful attach.
    setOpen(true);
    setOpenError(false);
    return true;
}

void FirebirdKbDriver::close()
{
    // Closing a driver that is not open does nothing.
    if (!isOpen())
        return;
    // A transaction still open would keep the attachment alive: end every statement first.
    const std::set<FirebirdKbResult*> resultados = d_->resultados;
    // Iterates a copy of the set and releases each result's cursor, own transaction and statement.
    for (FirebirdKbResult* r : resultados)
        r->liberarTudo();
    ISC_STATUS_ARRAY status{};
    // An explicit transaction still open is rolled back, never committed.
    if (d_->tr) {
        isc_rollback_transaction(status, &d_->tr);
        d_->tr = 0;
    }
    // Detach errors are ignored and the handle is cleared anyway.
    if (d_->db) {
        isc_detach_database(status, &d_->db);
        d_->db = 0;
    }
    setOpen(false);
    setOpenError(false);
}

// Every result is bound to this driver and registers itself in the driver's set.
QSqlResult* FirebirdKbDriver::createResult() const { return new FirebirdKbResult(this); }

// Only one explicit transaction per connection is allowed; later statements run inside it instead
// of in their own.
bool FirebirdKbDriver::beginTransaction()
{
    if (!isOpen() || isOpenError())
        return false;
    if (d_->tr) {
        setLastError(erroProprio(QStringLiteral("Já existe uma transação ativa nesta conexão."),
                                 QSqlError::TransactionError));
        return false;
    }
    ISC_STATUS_ARRAY status{};
    // Uses the same isolation and lock-wait settings as the statements' own transactions.
    if (!iniciarTransacao(&d_->db, &d_->tr, status, d_->semEspera)) {
        setLastError(erroSql(status, QSqlError::TransactionError));
        d_->tr = 0;
        return false;
    }
    return true;
}

// Ends the explicit transaction; statements prepared inside it go back to their own transactions
// on their next exec.
bool FirebirdKbDriver::commitTransaction()
{
    if (!d_->tr) {
        setLastError(erroProprio(QStringLiteral("Nenhuma transação ativa."), QSqlError::TransactionError));
        return false;
    }
    ISC_STATUS_ARRAY status{};
    if (isc_commit_transaction(status, &d_->tr)) {
        // The transaction stays active: the caller rolls it back.
        setLastError(erroSql(status, QSqlError::TransactionError));
        return false;
    }
    d_->tr = 0;
    return true;
}

// The handle is cleared even when rollback fails, so a new transaction can always be started
// afterwards.
bool FirebirdKbDriver::rollbackTransaction()
{
    if (!d_->tr) {
        setLastError(erroProprio(QStringLiteral("Nenhuma transação ativa."), QSqlError::TransactionError));
        return false;
    }
    ISC_STATUS_ARRAY status{};
    const bool ok = isc_rollback_transaction(status, &d_->tr) == 0;
    if (!ok)
        setLastError(erroSql(status, QSqlError::TransactionError));
    d_->tr = 0;
    return ok;
}

// Names come from the system catalog with padding trimmed; each requested type adds one clause,
// joined by OR.
QStringList FirebirdKbDriver::tables(QSql::TableType type) const
{
    QStringList nomes;
    if (!isOpen())
        return nomes;
    QString filtro;
    if (type & QSql::Tables)
        filtro += QStringLiteral("(COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND R.RDB$VIEW_BLR IS NULL)");
    if (type & QSql::Views)
        filtro += (filtro.isEmpty() ? QString() : QStringLiteral(" OR ")) +
                  QStringLiteral("(COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND R.RDB$VIEW_BLR IS NOT NULL)");
    if (type & QSql::SystemTables)
        filtro += (filtro.isEmpty() ? QString() : QStringLiteral(" OR ")) +
                  QStringLiteral("(COALESCE(R.RDB$SYSTEM_FLAG, 0) <> 0)");
    // With no type requested the list stays empty and no query runs.
    if (filtro.isEmpty())
        return nomes;
    // Runs forward-only so rows are not cached; the query uses its own result on this driver.
    QSqlQuery q(createResult());
    q.setForwardOnly(true);
    // The filter consists only of the fixed clauses above, so no caller text enters the statement.
    if (!q.exec(QStringLiteral("SELECT TRIM(R.RDB$RELATION_NAME) FROM RDB$RELATIONS R WHERE %1 "
                               "ORDER BY R.RDB$RELATION_NAME")
                    .arg(filtro)))
        return nomes;
    while (q.next())
        nomes << q.value(0).toString();
    return nomes;
}

namespace {
// Turns an identifier into the form stored in the catalog: quoted names keep their case with
// doubled quotes undone, e.g. "A""b" gives A"b, and unquoted names are upper-cased, e.g. cliente
// gives CLIENTE.
QString nomeNoCatalogo(const QString& nome)
{
    if (nome.size() >= 2 && nome.startsWith(QLatin1Char('"')) && nome.endsWith(QLatin1Char('"')))
        return nome.mid(1, nome.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return nome.toUpper();
}
}  // namespace

// Describes a table from the system catalog in field-position order; an unknown table gives an
// empty record.
QSqlRecord FirebirdKbDriver::record(const QString& tableName) const
{
    QSqlRecord registro;
    if (!isOpen())
        return registro;
    QSqlQuery q(createResult());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral(
        "SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, F.RDB$FIELD_SUB_TYPE, F.RDB$CHARACTER_LENGTH, "
        "F.RDB$FIELD_SCALE, F.RDB$FIELD_LENGTH, COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0) "
        "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        "WHERE RF.RDB$RELATION_NAME = ? ORDER BY RF.RDB$FIELD_POSITION"));
    // The name is passed as a parameter in catalog form, never pasted into the SQL.
    q.addBindValue(nomeNoCatalogo(tableName));
    if (!q.exec())
        return registro;
    while (q.next()) {
        const int tipo = q.value(1).toInt();
        const int subTipo = q.value(2).toInt();
        const int escala = q.value(4).toInt();
        QMetaType meta(QMetaType::QString);
        // The catalog type code is mapped to a Qt type, with the same scale rule as tipoQt; codes
        // not listed stay QString.
        switch (tipo) {
        case 7:   // SMALLINT
        case 8:   // INTEGER
            meta = QMetaType(escala < 0 ? QMetaType::Double : QMetaType::Int);
            break;
        case 16:  // BIGINT / NUMERIC(18)
            meta = QMetaType(escala < 0 ? QMetaType::Double : QMetaType::LongLong);
            break;
        case 10:  // FLOAT
        case 27:  // DOUBLE
            meta = QMetaType(QMetaType::Double);
            break;
        case 35:
            meta = QMetaType(QMetaType::QDateTime);
            break;
        case 12:
            meta = QMetaType(QMetaType::QDate);
            break;
        case 13:
            meta = QMetaType(QMetaType::QTime);
            break;
        case 23:
            meta = QMetaType(QMetaType::Bool);
            break;
        case 261:
            meta = QMetaType(subTipo == 1 ? QMetaType::QString : QMetaType::QByteArray);
            break;
        default:
            break;
        }
        QSqlField campo(q.value(0).toString(), meta, nomeNoCatalogo(tableName));
        // For type codes 14 and 37 the length is taken from the character-length column, and for
        // all others from the byte-length column.
        if (tipo == 14 || tipo == 37)
            campo.setLength(q.value(3).toInt());
        else
            campo.setLength(q.value(5).toInt());
        // Scale -2 gives precision 2; unscaled types give 0.
        campo.setPrecision(-escala);
        // NOT NULL is taken from the column first, then from its domain, and a missing flag means
        // optional.
        campo.setRequiredStatus(q.value(6).toInt() == 1 ? QSqlField::Required : QSqlField::Optional);
        registro.append(campo);
    }
    return registro;
}

// Returns the primary key's name and columns in key order, or an index with no fields when the
// table has none.
QSqlIndex FirebirdKbDriver::primaryIndex(const QString& tableName) const
{
    QSqlIndex indice(tableName);
    if (!isOpen())
        return indice;
    QSqlQuery q(createResult());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT TRIM(RC.RDB$CONSTRAINT_NAME), TRIM(S.RDB$FIELD_NAME) "
                             "FROM RDB$RELATION_CONSTRAINTS RC "
                             "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME "
                             "WHERE RC.RDB$RELATION_NAME = ? AND RC.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
                             "ORDER BY S.RDB$FIELD_POSITION"));
    q.addBindValue(nomeNoCatalogo(tableName));
    if (!q.exec())
        return indice;
    // The fields are looked up in the table's record so each key column carries its type and
    // length.
    const QSqlRecord campos = record(tableName);
    while (q.next()) {
        // Every row carries the same constraint name, so setting it on each row leaves that name.
        indice.setName(q.value(0).toString());
        const QString coluna = q.value(1).toString();
        // A column missing from the record is added as a bare field with just its name.
        indice.append(campos.contains(coluna) ? campos.field(coluna) : QSqlField(coluna));
    }
    return indice;
}

// Dates and times are written as quoted ISO text with milliseconds, booleans as TRUE/FALSE, and
// everything else goes to Qt's default formatting.
QString FirebirdKbDriver::formatValue(const QSqlField& field, bool trimStrings) const
{
    if (field.isNull())
        return QStringLiteral("NULL");
    switch (field.metaType().id()) {
    case QMetaType::QDateTime:
        return QLatin1Char('\'') + field.value().toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")) +
               QLatin1Char('\'');
    case QMetaType::QDate:
        return QLatin1Char('\'') + field.value().toDate().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'');
    case QMetaType::QTime:
        return QLatin1Char('\'') + field.value().toTime().toString(QStringLiteral("hh:mm:ss.zzz")) + QLatin1Char('\'');
    case QMetaType::Bool:
        return field.value().toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    default:
        return QSqlDriver::formatValue(field, trimStrings);
    }
}

// Wraps the identifier in double quotes and doubles any quote inside, e.g. a"b becomes "a""b".
QString FirebirdKbDriver::escapeIdentifier(const QString& identifier, IdentifierType) const
{
    // Empty identifiers and ones already quoted are returned as they are.
    if (identifier.isEmpty() || isIdentifierEscaped(identifier, TableName))
        return identifier;
    QString texto = identifier;
    texto.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + texto + QLatin1Char('"');
}

// Exposes the raw attachment handle; it is zero while detached.
QVariant FirebirdKbDriver::handle() const { return QVariant::fromValue(d_->db); }

// Results of other drivers, and null pointers, give nullopt.
std::optional<QString> TextoFracaoFinaFirebird(const QSqlResult* resultado, int coluna)
{
    const auto* r = dynamic_cast<const FirebirdKbResult*>(resultado);
    return r ? r->fracaoFina(coluna) : std::nullopt;
}
