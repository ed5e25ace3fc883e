#include "dbaccess/catalog/catalog_odbc.h"

#include "common/connection/odbc_server.h"
#include "dbaccess/connection/connection_query.h"

#include <QSqlDriver>
#include <QSqlRecord>
#include <QSqlResult>
#include <sql.h>
#include <sqlext.h>
#include <algorithm>
#include <iterator>
#include <limits>
#include <optional>
#include <vector>

namespace {

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "unixODBC with 2-byte wide characters");

SQLHDBC conexaoNativa(const QSqlDatabase& banco)
{
    const SQLHDBC hdbc = HandleConexaoOdbc(banco);
    if (hdbc == SQL_NULL_HANDLE)
        throw ErroExecucaoSQL(QStringLiteral("A conexão não é uma conexão ODBC aberta."));
    return hdbc;
}

QString diagnostico(SQLSMALLINT tipo, SQLHANDLE handle)
{
    QStringList textos;
    SQLWCHAR estado[6];
    SQLWCHAR mensagem[1024];
    SQLINTEGER nativo = 0;
    SQLSMALLINT tamanho = 0;
    // Diagnostic records are numbered from 1 and end with SQL_NO_DATA; a few are enough.
    for (SQLSMALLINT i = 1; i <= 5; ++i) {
        if (!SQL_SUCCEEDED(SQLGetDiagRecW(tipo, handle, i, estado, &nativo, mensagem, SQLSMALLINT(std::size(mensagem)), &tamanho)))
            break;
        textos << QString::fromUtf16(reinterpret_cast<const char16_t*>(mensagem),
                                     qMin<qsizetype>(tamanho, qsizetype(std::size(mensagem)) - 1));
    }
    return textos.isEmpty() ? QStringLiteral("Erro ao consultar o catálogo ODBC.") : textos.join(QLatin1Char(' '));
}

// One statement handle for one catalogue call.
class ComandoOdbc {
public:
    explicit ComandoOdbc(SQLHDBC hdbc)
    {
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, hdbc, &stmt_)))
            throw ErroExecucaoSQL(diagnostico(SQL_HANDLE_DBC, hdbc));
    }
    ~ComandoOdbc() { SQLFreeHandle(SQL_HANDLE_STMT, stmt_); }
    ComandoOdbc(const ComandoOdbc&) = delete;
    ComandoOdbc& operator=(const ComandoOdbc&) = delete;

    SQLHSTMT handle() const { return stmt_; }
    void verificar(SQLRETURN r) const
    {
        if (!SQL_SUCCEEDED(r))
            throw ErroExecucaoSQL(diagnostico(SQL_HANDLE_STMT, stmt_));
    }
    bool proxima() const
    {
        const SQLRETURN r = SQLFetch(stmt_);
        if (r == SQL_NO_DATA)
            return false;
        verificar(r);
        return true;
    }
    // Columns are read in ascending order, as every driver allows.
    QString texto(SQLUSMALLINT coluna) const
    {
        QString valor;
        std::vector<SQLWCHAR> buffer(512);
        SQLLEN indicador = 0;
        // A long value arrives in parts; each call returns the next one until SQL_NO_DATA.
        for (;;) {
            const SQLRETURN r = SQLGetData(stmt_, coluna, SQL_C_WCHAR, buffer.data(),
                                           SQLLEN(buffer.size() * sizeof(SQLWCHAR)), &indicador);
            if (r == SQL_NO_DATA || indicador == SQL_NULL_DATA)
                break;
            verificar(r);
            const qsizetype cabem = qsizetype(buffer.size()) - 1;
            const qsizetype lidos = indicador == SQL_NO_TOTAL || indicador / qsizetype(sizeof(SQLWCHAR)) > cabem
                                      ? cabem
                                      : indicador / qsizetype(sizeof(SQLWCHAR));
            valor += QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer.data()), lidos);
            if (r == SQL_SUCCESS)
                break;
        }
        return valor;
    }
    std::optional<qint64> inteiro(SQLUSMALLINT coluna) const
    {
        SQLBIGINT valor = 0;
        SQLLEN indicador = 0;
        verificar(SQLGetData(stmt_, coluna, SQL_C_SBIGINT, &valor, 0, &indicador));
        if (indicador == SQL_NULL_DATA)
            return std::nullopt;
        return qint64(valor);
    }

private:
    SQLHSTMT stmt_ = SQL_NULL_HSTMT;
};

// A name as a function argument: a null pointer for an empty one (no restriction).
struct ArgumentoOdbc {
    explicit ArgumentoOdbc(const QString& texto) : texto_(texto) {}
    SQLWCHAR* ptr() const
    {
        return texto_.isEmpty() ? nullptr : const_cast<SQLWCHAR*>(reinterpret_cast<const SQLWCHAR*>(texto_.utf16()));
    }
    SQLSMALLINT tamanho() const { return texto_.isEmpty() ? 0 : SQLSMALLINT(texto_.size()); }

private:
    QString texto_;
};

// Schema and table arguments of SQLColumns are search patterns: "_" and "%" would match
// other names, so they are escaped with the driver's escape character when it has one.
QString padraoExato(SQLHDBC hdbc, const QString& nome)
{
    SQLWCHAR escape[8] = {};
    SQLSMALLINT tamanho = 0;
    if (!SQL_SUCCEEDED(SQLGetInfoW(hdbc, SQL_SEARCH_PATTERN_ESCAPE, escape, sizeof escape, &tamanho)) || tamanho <= 0)
        return nome;
    const QString e = QString::fromUtf16(reinterpret_cast<const char16_t*>(escape), tamanho / qsizetype(sizeof(SQLWCHAR)));
    if (e.isEmpty())
        return nome;
    QString resultado;
    for (QChar c : nome) {
        if (c == QLatin1Char('_') || c == QLatin1Char('%') || QString(c) == e)
            resultado += e;
        resultado += c;
    }
    return resultado;
}

QString atributoTexto(SQLHSTMT stmt, SQLUSMALLINT coluna, SQLUSMALLINT campo)
{
    SQLWCHAR buffer[512] = {};
    SQLSMALLINT tamanho = 0;
    if (!SQL_SUCCEEDED(SQLColAttributeW(stmt, coluna, campo, buffer, sizeof buffer, &tamanho, nullptr)) || tamanho <= 0)
        return {};
    const qsizetype n = qMin<qsizetype>(tamanho / qsizetype(sizeof(SQLWCHAR)), qsizetype(std::size(buffer)) - 1);
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer), n);
}

QString catalogoAtual(SQLHDBC hdbc)
{
    SQLWCHAR buffer[512] = {};
    SQLINTEGER tamanho = 0;
    if (!SQL_SUCCEEDED(SQLGetConnectAttrW(hdbc, SQL_ATTR_CURRENT_CATALOG, buffer, sizeof buffer, &tamanho)) || tamanho <= 0)
        return {};
    const qsizetype n = qMin<qsizetype>(tamanho / qsizetype(sizeof(SQLWCHAR)), qsizetype(std::size(buffer)) - 1);
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer), n);
}

// The names of the table's primary-key columns; none when the driver cannot tell them.
// SQLPrimaryKeys takes exact names, not search patterns.
QStringList colunasChaveOdbc(SQLHDBC hdbc, const OrigemColuna& tabela)
{
    QStringList chaves;
    try {
        ComandoOdbc comando(hdbc);
        const ArgumentoOdbc catalogo(tabela.catalogo);
        const ArgumentoOdbc schema(tabela.schema);
        const ArgumentoOdbc nome(tabela.tabela);
        comando.verificar(SQLPrimaryKeysW(comando.handle(), catalogo.ptr(), catalogo.tamanho(), schema.ptr(),
                                          schema.tamanho(), nome.ptr(), nome.tamanho()));
        while (comando.proxima())
            chaves << comando.texto(4);
    } catch (const ErroExecucaoSQL&) {
        // A driver without the call leaves the columns as SQLColumns described them.
    }
    return chaves;
}

// The columns as SQLColumns describes them, in column order.
QList<ColunaCatalogo> colunasDescritasOdbc(SQLHDBC hdbc, const OrigemColuna& tabela)
{
    ComandoOdbc comando(hdbc);
    const ArgumentoOdbc catalogo(tabela.catalogo);
    const ArgumentoOdbc schema(tabela.schema.isEmpty() ? QString() : padraoExato(hdbc, tabela.schema));
    const ArgumentoOdbc nome(padraoExato(hdbc, tabela.tabela));
    comando.verificar(SQLColumnsW(comando.handle(), catalogo.ptr(), catalogo.tamanho(), schema.ptr(), schema.tamanho(),
                                  nome.ptr(), nome.tamanho(), nullptr, 0));
    QList<ColunaCatalogo> colunas;
    while (comando.proxima()) {
        const QString nomeTabela = comando.texto(3);
        ColunaCatalogo c;
        c.nome = comando.texto(4);
        const std::optional<qint64> tipo = comando.inteiro(5);
        const std::optional<qint64> tamanho = comando.inteiro(7);
        const std::optional<qint64> decimais = comando.inteiro(9);
        const std::optional<qint64> anulavel = comando.inteiro(11);
        if (nomeTabela != tabela.tabela)
            continue;   // a driver without an escape character may match more than the name
        const bool exato = tipo == SQL_NUMERIC || tipo == SQL_DECIMAL;
        if (exato) {
            c.precisao = int(tamanho.value_or(0));
            c.escala = int(decimais.value_or(0));
        } else {
            c.tamanho = int(std::clamp<qint64>(tamanho.value_or(0), 0, std::numeric_limits<int>::max()));
        }
        c.obrigatorio = anulavel == SQL_NO_NULLS;
        colunas << c;
    }
    return colunas;
}

}  // namespace

QList<TabelaOdbc> TabelasOdbc(const QSqlDatabase& banco)
{
    const SQLHDBC hdbc = conexaoNativa(banco);
    ComandoOdbc comando(hdbc);
    // Some drivers list every database of the server when no catalogue is named: the
    // connection's current one is named when the driver tells it.
    const ArgumentoOdbc catalogo(catalogoAtual(hdbc));
    comando.verificar(SQLTablesW(comando.handle(), catalogo.ptr(), catalogo.tamanho(), nullptr, 0, nullptr, 0, nullptr, 0));
    QList<TabelaOdbc> tabelas;
    while (comando.proxima()) {
        TabelaOdbc t;
        t.catalogo = comando.texto(1);
        t.schema = comando.texto(2);
        t.nome = comando.texto(3);
        t.tipo = comando.texto(4);
        tabelas << t;
    }
    return tabelas;
}

QStringList NomesTabelasOdbc(const QSqlDatabase& banco)
{
    QStringList nomes;
    for (const TabelaOdbc& t : TabelasOdbc(banco)) {
        const QString tipo = t.tipo.trimmed().toUpper();
        if (tipo == QLatin1String("TABLE") || tipo == QLatin1String("VIEW") || tipo == QLatin1String("SYSTEM TABLE"))
            nomes << t.nome;
    }
    return nomes;
}

QList<ColunaCatalogo> ColunasOdbc(const QSqlDatabase& banco, const OrigemColuna& tabela)
{
    const SQLHDBC hdbc = conexaoNativa(banco);
    // One statement after the other: some drivers allow one active statement only.
    QList<ColunaCatalogo> colunas = colunasDescritasOdbc(hdbc, tabela);
    // A key column is required even where the driver says it may be null (SQLite's
    // "id integer primary key", the row id, never holds NULL).
    const QStringList chaves = colunas.isEmpty() ? QStringList() : colunasChaveOdbc(hdbc, tabela);
    for (ColunaCatalogo& c : colunas)
        c.obrigatorio = c.obrigatorio || chaves.contains(c.nome);
    return colunas;
}

QList<OrigemColuna> OrigensColunasOdbc(const QSqlQuery& consulta)
{
    QList<OrigemColuna> origens;
    const int n = consulta.record().count();
    const SQLHSTMT stmt = consulta.result() ? HandleOdbc(consulta.result()->handle()) : SQL_NULL_HANDLE;
    for (int i = 0; i < n; ++i) {
        OrigemColuna o;
        if (stmt != SQL_NULL_HANDLE) {
            const auto coluna = SQLUSMALLINT(i + 1);
            o.tabela = atributoTexto(stmt, coluna, SQL_DESC_BASE_TABLE_NAME);
            if (o.tabela.isEmpty())
                o.tabela = atributoTexto(stmt, coluna, SQL_DESC_TABLE_NAME);
            o.coluna = atributoTexto(stmt, coluna, SQL_DESC_BASE_COLUMN_NAME);
            o.schema = atributoTexto(stmt, coluna, SQL_DESC_SCHEMA_NAME);
            o.catalogo = atributoTexto(stmt, coluna, SQL_DESC_CATALOG_NAME);
        }
        origens << o;
    }
    return origens;
}
