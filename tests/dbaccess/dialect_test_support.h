#pragma once
// Helpers of the dialect tests: a settings reader backed by a map (it stores the default
// of a missing name, as the knowledge base does) and a fresh database of each real kind
// with an open DbConnection to it.
#include "common/connection/db_connection.h"
#include "common/config/settings_reader.h"
#include "tests/support/real_databases.h"
#include "tests/support/test_environment.h"

#include <QMap>
#include <QTemporaryDir>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <utility>

class ConfiguracaoEmMemoria {
public:
    ConfiguracaoEmMemoria(std::initializer_list<std::pair<QString, QString>> valores = {});
    LeitorConfiguracao leitor() const;
    bool contem(const QString& nome) const { return valores_->contains(nome); }
    QString valor(const QString& nome) const { return valores_->value(nome); }

private:
    std::shared_ptr<QMap<QString, QString>> valores_;
};

// The real kinds the dialect is tested on, by kind name.
inline const QStringList& TiposReais()
{
    static const QStringList tipos{QStringLiteral("SQLite"), QStringLiteral("Firebird"), QStringLiteral("PostgreSQL"),
                                   QStringLiteral("MySQL")};
    return tipos;
}

// A new empty database of a real kind (Firebird: a UTF8 file), open on a DbConnection.
class BaseDialeto {
public:
    // nullptr when the kind's server is not available.
    static std::unique_ptr<BaseDialeto> criar(const QString& tipo);

    const QString& tipo() const { return tipo_; }
    DbConnection& conexao() { return base_.conexao(); }
    // Runs fixture statements one by one; raises with the driver's text on failure.
    void executar(const QStringList& comandos) { base_.executar(comandos); }
    // The first column of the first row of a query (null when there is none).
    QVariant consultarValor(const QString& sql);

private:
    BaseDialeto(QString tipo, BaseReal base) : tipo_(std::move(tipo)), base_(base, 0, QStringLiteral("UTF8")) {}
    QString tipo_;
    BaseDeTeste base_;
};

// Opens a BaseDialeto of the kind into var, or skips (fails when servers are required).
#define ABRIR_BASE_REAL(var, tipo)                                                               \
    std::unique_ptr<BaseDialeto> var = BaseDialeto::criar(tipo);                                       \
    if (!var) {                                                                                  \
        if (serversRequired())                                                                   \
            FAIL() << "server of " << QString(tipo).toStdString() << " missing";                 \
        GTEST_SKIP() << "server of " << QString(tipo).toStdString() << " not available";          \
    }
