#pragma once
// Helpers of the dialect tests: a settings reader backed by a map (it stores the default
// of a missing name, as the knowledge base does) and a fresh database of each real kind
// with an open DbConnection to it.
#include "common/db_connection.h"
#include "common/settings_reader.h"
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
class BaseReal {
public:
    // nullptr when the kind's server is not available.
    static std::unique_ptr<BaseReal> criar(const QString& tipo);
    ~BaseReal();

    const QString& tipo() const { return tipo_; }
    DbConnection& conexao() { return *conexao_; }
    // Runs fixture statements one by one; raises with the driver's text on failure.
    void executar(const QStringList& comandos);
    // The first column of the first row of a query (fixture checks).
    QVariant consultarValor(const QString& sql);

private:
    explicit BaseReal(QString tipo) : tipo_(std::move(tipo)) {}
    QString tipo_;
    QTemporaryDir pasta_;
    std::unique_ptr<ScratchDatabase> scratch_;
    std::unique_ptr<DbConnection> conexao_;
};

// Opens a BaseReal of the kind into var, or skips (fails when servers are required).
#define ABRIR_BASE_REAL(var, tipo)                                                               \
    std::unique_ptr<BaseReal> var = BaseReal::criar(tipo);                                       \
    if (!var) {                                                                                  \
        if (serversRequired())                                                                   \
            FAIL() << "server of " << QString(tipo).toStdString() << " missing";                 \
        GTEST_SKIP() << "server of " << QString(tipo).toStdString() << " not available";          \
    }
