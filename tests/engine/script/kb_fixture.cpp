/*
 * Builds a knowledge-base file for the script tests and writes rows into it. CriarBaseFuncoes
 * passes the folder to copyOfKnowledgeBase and returns the path it gives back. InserirProjeto and
 * InserirFuncao each open a short-lived QIBASE connection through ComConexao and run one prepared
 * INSERT with bound values. Each throws std::runtime_error with the driver's message if the open
 * or the insert fails. ConectarBase is separate from these and returns an open DbConnection built
 * from knowledgeBaseSettings for the file.
 */
#include "kb_fixture.h"

#include "tests/support/knowledge_base.h"
#include "tests/support/test_environment.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <stdexcept>

QString CriarBaseFuncoes(const QString& pasta)
{
    return copyOfKnowledgeBase(pasta);
}

namespace {

template <typename F>
void ComConexao(const QString& arquivo, F f)
{
    // A new UUID on each call gives every connection its own name in Qt's global connection list,
    // so calls do not share or replace one another's connection.
    const QString nome = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), nome);
        db.setDatabaseName(arquivo);
        db.setUserName(QStringLiteral("SYSDBA"));
        db.setPassword(QStringLiteral("masterkey"));
        if (!db.open())
            throw std::runtime_error(db.lastError().text().toStdString());
        {
            QSqlQuery q(db);
            f(q);
        }
        db.close();
    }
    // removeDatabase comes only after the inner scopes have destroyed the QSqlQuery and the
    // QSqlDatabase handle, since Qt warns when a connection that is still in use is removed.
    QSqlDatabase::removeDatabase(nome);
}

}   // namespace

void InserirProjeto(const QString& arquivo, int id, const QString& nome)
{
    ComConexao(arquivo, [&](QSqlQuery& q) {
        q.prepare(QStringLiteral("INSERT INTO VESK_CONVERSAO (VESK_CONVERSAO_ID, VESK_CONVERSAO, VESK_BLOQUEADO) VALUES (?, ?, 'N')"));
        q.addBindValue(id);
        q.addBindValue(nome);
        if (!q.exec())
            throw std::runtime_error(q.lastError().text().toStdString());
    });
}

void InserirFuncao(const QString& arquivo, int id, int tipo, const QString& cabecalho, const QString& nome,
                   const QString& codigo, std::optional<int> projeto)
{
    ComConexao(arquivo, [&](QSqlQuery& q) {
        q.prepare(QStringLiteral("INSERT INTO VESK_FUNCOES (VESK_FUNCOES_ID, VESK_FUNCOES_TYPE, VESK_FUNCOES_HEADER, "
                                 "VESK_FUNCOES_NAME, VESK_FUNCOES_CODE, VESK_CONVERSAO_ID) VALUES (?, ?, ?, ?, ?, ?)"));
        q.addBindValue(id);
        q.addBindValue(tipo);
        q.addBindValue(cabecalho);
        q.addBindValue(nome);
        q.addBindValue(codigo);
        // With no project, the last value is a null QVariant of int type, so VESK_CONVERSAO_ID is
        // written as SQL NULL.
        q.addBindValue(projeto ? QVariant(*projeto) : QVariant(QMetaType::fromType<int>()));
        if (!q.exec())
            throw std::runtime_error(q.lastError().text().toStdString());
    });
}

std::unique_ptr<DbConnection> ConectarBase(const QString& arquivo)
{
    auto c = std::make_unique<DbConnection>(Layer::DbExpress, QStringLiteral("SQLConectionBaseOstravelt"));
    c->open(knowledgeBaseSettings(arquivo));
    return c;
}
