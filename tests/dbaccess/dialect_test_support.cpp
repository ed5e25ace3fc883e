#include "tests/dbaccess/dialect_test_support.h"

#include "common/firebird_create.h"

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
    auto valores = valores_;
    return [valores](const QString& nome, const QString& padrao) {
        if (!valores->contains(nome))
            valores->insert(nome, padrao);
        return valores->value(nome);
    };
}

std::unique_ptr<BaseReal> BaseReal::criar(const QString& tipo)
{
    std::unique_ptr<BaseReal> base(new BaseReal(tipo));
    ConnectionSettings s;
    s.kind = tipo;
    if (tipo == QLatin1String("SQLite")) {
        s.database = createSqliteFile(base->pasta_.path());
    } else if (tipo == QLatin1String("Firebird")) {
        s.database = base->pasta_.filePath(QStringLiteral("destino.fdb"));
        const QString erro = CriarBancoFirebird({s.database, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"), 8192,
                                                 QStringLiteral("UTF8")});
        if (!erro.isEmpty())
            throw std::runtime_error(("cannot create Firebird file: " + erro).toStdString());
        s.user = QStringLiteral("SYSDBA");
        s.password = QStringLiteral("masterkey");
    } else {
        const bool pg = tipo == QLatin1String("PostgreSQL");
        const auto servidor = pg ? postgresServer() : mariadbServer();
        if (!servidor)
            return nullptr;
        base->scratch_ = std::make_unique<ScratchDatabase>(
            pg ? ScratchDatabase::Server::PostgreSQL : ScratchDatabase::Server::MariaDB, *servidor);
        s.server = servidor->host;
        s.dialect = QString::number(servidor->port);
        s.database = base->scratch_->name();
        s.user = servidor->user;
        s.password = servidor->password;
    }
    base->conexao_ = std::make_unique<DbConnection>(LayerOfName(tipo).value_or(Layer::DbExpress),
                                                    QStringLiteral("BaseReal") + tipo);
    base->conexao_->open(s);
    return base;
}

BaseReal::~BaseReal()
{
    // The connection goes before the scratch database it points at is dropped.
    conexao_.reset();
    scratch_.reset();
}

void BaseReal::executar(const QStringList& comandos)
{
    for (const QString& sql : comandos) {
        QSqlQuery q(conexao_->database());
        if (!q.exec(sql))
            throw std::runtime_error((sql + QStringLiteral(" -> ") + q.lastError().text()).toStdString());
    }
}

QVariant BaseReal::consultarValor(const QString& sql)
{
    QSqlQuery q(conexao_->database());
    if (!q.exec(sql))
        throw std::runtime_error((sql + QStringLiteral(" -> ") + q.lastError().text()).toStdString());
    return q.next() ? q.value(0) : QVariant();
}
