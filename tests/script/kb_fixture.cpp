/*
 * Builds the part of the knowledge base that the script tests need, in a new Firebird file, and
 * fills it. CriarBaseFuncoes must come first and returns the file path that every other function
 * takes. InserirProjeto and InserirFuncao each open a short-lived connection of their own through
 * ComConexao and throw std::runtime_error on any database error. ConectarBase returns a lasting
 * connection that the caller owns.
 */
#include "kb_fixture.h"

#include "tests/support/test_environment.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <stdexcept>

QString CriarBaseFuncoes(const QString& pasta)
{
    const QString arquivo = createFirebirdFile(pasta, QStringLiteral("kb.fdb"));
    // Run in order. The generator exists before the trigger that calls GEN_ID, and VESK_CONVERSAO
    // exists before the foreign key that refers to it. ON DELETE CASCADE removes a project's
    // functions along with the project. The trigger draws an id only when none is given.
    execOnFirebird(arquivo,
                   {
                       QStringLiteral("CREATE TABLE VESK_CONVERSAO (VESK_CONVERSAO_ID INTEGER NOT NULL, "
                                      "VESK_CONVERSAO VARCHAR(100) NOT NULL, VESK_BLOQUEADO VARCHAR(1) NOT NULL, "
                                      "VESK_CONVERSAO_PASTA_ID INTEGER, "
                                      "VESK_CONVERSAO_LEMBRETE BLOB SUB_TYPE 1 SEGMENT SIZE 80, "
                                      "CONSTRAINT PK_VESK_CONVERSAO PRIMARY KEY (VESK_CONVERSAO_ID))"),
                       QStringLiteral("CREATE GENERATOR GEN_VESK_FUNCOES_ID"),
                       QStringLiteral("CREATE TABLE VESK_FUNCOES (VESK_FUNCOES_ID INTEGER NOT NULL, "
                                      "VESK_FUNCOES_TYPE INTEGER NOT NULL, VESK_FUNCOES_HEADER VARCHAR(500) NOT NULL, "
                                      "VESK_FUNCOES_NAME VARCHAR(200) NOT NULL, "
                                      "VESK_FUNCOES_CODE BLOB SUB_TYPE 1 SEGMENT SIZE 8192 NOT NULL, "
                                      "VESK_CONVERSAO_ID INTEGER)"),
                       QStringLiteral("ALTER TABLE VESK_FUNCOES ADD CONSTRAINT UNQ_VESK_FUNCOES_NAME UNIQUE "
                                      "(VESK_FUNCOES_NAME, VESK_CONVERSAO_ID)"),
                       QStringLiteral("ALTER TABLE VESK_FUNCOES ADD CONSTRAINT PK_VESK_FUNCOES PRIMARY KEY (VESK_FUNCOES_ID)"),
                       QStringLiteral("ALTER TABLE VESK_FUNCOES ADD CONSTRAINT FK_VESK_FUNCOES_CONV_ID FOREIGN KEY "
                                      "(VESK_CONVERSAO_ID) REFERENCES VESK_CONVERSAO (VESK_CONVERSAO_ID) ON DELETE CASCADE"),
                       QStringLiteral("CREATE TRIGGER VESK_FUNCOES_BI FOR VESK_FUNCOES ACTIVE BEFORE INSERT POSITION 0 AS "
                                      "BEGIN IF (NEW.VESK_FUNCOES_ID IS NULL) THEN "
                                      "NEW.VESK_FUNCOES_ID = GEN_ID(GEN_VESK_FUNCOES_ID, 1); END"),
                   });
    return arquivo;
}

namespace {

// Opens the file through the QIBASE driver as SYSDBA, hands a query on that connection to f, then
// closes the connection and unregisters it.
template <typename F>
void ComConexao(const QString& arquivo, F f)
{
    // A new UUID for each call gives every connection its own name, so calls never share a
    // registered connection.
    const QString nome = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), nome);
        db.setDatabaseName(arquivo);
        db.setUserName(QStringLiteral("SYSDBA"));
        db.setPassword(QStringLiteral("masterkey"));
        // A file that cannot be opened throws with the driver's message, and f is not called.
        if (!db.open())
            throw std::runtime_error(db.lastError().text().toStdString());
        {
            QSqlQuery q(db);
            f(q);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
}

}   // namespace

void InserirProjeto(const QString& arquivo, int id, const QString& nome)
{
    ComConexao(arquivo, [&](QSqlQuery& q) {
        // VESK_BLOQUEADO is always 'N'. An id already present breaks PK_VESK_CONVERSAO, exec fails
        // and the error is thrown.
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
        // With no project, a typed null int is bound, so VESK_CONVERSAO_ID is stored as NULL. The
        // id is bound explicitly, so the trigger's generator is not used for these rows.
        q.addBindValue(projeto ? QVariant(*projeto) : QVariant(QMetaType::fromType<int>()));
        if (!q.exec())
            throw std::runtime_error(q.lastError().text().toStdString());
    });
}

// The connection carries the same name as the data module's knowledge-base connection. It uses the
// Firebird dialect 3 and ISO8859_1 character set settings, is opened on the file, and is returned
// for the caller to own.
std::unique_ptr<DbConnection> ConectarBase(const QString& arquivo)
{
    auto c = std::make_unique<DbConnection>(Layer::DbExpress, QStringLiteral("SQLConectionBaseOstravelt"));
    ConnectionSettings s;
    s.kind = QStringLiteral("Firebird");
    s.database = arquivo;
    s.user = QStringLiteral("SYSDBA");
    s.password = QStringLiteral("masterkey");
    s.charSet = QStringLiteral("ISO8859_1");
    s.dialect = QStringLiteral("3");
    c->open(s);
    return c;
}
