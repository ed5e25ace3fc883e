/*
 * Implements the dialect test helpers: a settings reader over a shared map, a fresh database of a
 * real kind, and single-value queries on it.
 */
#include "tests/dbaccess/dialect_test_support.h"


#include <QSqlError>
#include <QSqlQuery>
#include <stdexcept>

ConfiguracaoEmMemoria::ConfiguracaoEmMemoria(std::initializer_list<std::pair<QString, QString>> valores)
    : valores_(std::make_shared<QMap<QString, QString>>())
{
    for (const auto& [nome, valor] : valores)
        valores_->insert(nome, valor);
}

LeitorConfiguracao ConfiguracaoEmMemoria::leitor() const
{
    // The lambda holds its own copy of the shared pointer, so the reader outlives this object. A
    // missing name is stored with its default, after which contem() sees it.
    auto valores = valores_;
    return [valores](const QString& nome, const QString& padrao) {
        if (!valores->contains(nome))
            valores->insert(nome, padrao);
        return valores->value(nome);
    };
}

std::unique_ptr<BaseDialeto> BaseDialeto::criar(const QString& tipo)
{
    // Every kind other than the three named ones opens a MariaDB server, so "MySQL" runs on
    // MariaDB.
    const BaseReal base = tipo == QLatin1String("SQLite")       ? BaseReal::SQLite
                          : tipo == QLatin1String("Firebird")   ? BaseReal::Firebird
                          : tipo == QLatin1String("PostgreSQL") ? BaseReal::PostgreSQL
                                                                : BaseReal::MariaDB;
    std::unique_ptr<BaseDialeto> dialeto(new BaseDialeto(tipo, base));
    // nullptr lets ABRIR_BASE_REAL skip the test, or fail it when servers are required.
    if (!dialeto->base_.disponivel())
        return nullptr;
    return dialeto;
}

QVariant BaseDialeto::consultarValor(const QString& sql)
{
    QSqlQuery q(conexao().database());
    if (!q.exec(sql))
        throw std::runtime_error((sql + QStringLiteral(" -> ") + q.lastError().text()).toStdString());
    return q.next() ? q.value(0) : QVariant();
}
