#include "tests/support/knowledge_base.h"

#include "common/db_connection.h"
#include "common/kb_creation.h"
#include "common/kb_upgrade.h"
#include "tests/support/test_environment.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <stdexcept>

ConnectionSettings knowledgeBaseSettings(const QString& path)
{
    ConnectionSettings s;
    s.kind = QStringLiteral("Firebird");
    s.database = path;
    s.user = QStringLiteral("SYSDBA");
    s.password = QStringLiteral("masterkey");
    s.charSet = QStringLiteral("ISO8859_1");
    s.dialect = QStringLiteral("3");
    s.knowledgeBase = true;
    return s;
}

QString createKnowledgeBase(const QString& folder, const QString& name)
{
    const QString path = folder + QLatin1Char('/') + name;
    RecordingUiHooks ui;
    if (!CriarBaseConhecimento(path, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"), QStringLiteral("8192"),
                               QStringLiteral("ISO8859_1"), QStringLiteral("3"), ui))
        throw std::runtime_error(("cannot create knowledge base: " + ui.erros.join(QLatin1Char('\n'))).toStdString());
    DbConnection conexao(Layer::DbExpress, QStringLiteral("SQLConectionBaseOstravelt"));
    conexao.open(knowledgeBaseSettings(path));
    ObservadorVersoesNulo observador;
    QStringList buffer;
    AtualizarBaseConhecimento(buffer, {conexao, ui, observador});
    QSqlQuery q(conexao.database());
    if (!q.exec(QStringLiteral("SELECT LIST(VESK_VERSAO_ID || ': ' || COALESCE(VESK_MSG, '')) FROM VESK_VERSAO "
                               "WHERE VESK_ERRO = 'S'")) ||
        !q.next())
        throw std::runtime_error(("cannot read VESK_VERSAO: " + q.lastError().text()).toStdString());
    if (!q.value(0).isNull())
        throw std::runtime_error(("upgrade steps failed: " + q.value(0).toString()).toStdString());
    return path;
}

QString copyOfKnowledgeBase(const QString& folder, const QString& name)
{
    static QTemporaryDir modelos;
    static const QString modelo = createKnowledgeBase(modelos.path(), QStringLiteral("modelo.fdb"));
    const QString path = folder + QLatin1Char('/') + name;
    if (!QFile::copy(modelo, path))
        throw std::runtime_error(("cannot copy the knowledge base to " + path).toStdString());
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                    QFileDevice::WriteGroup);
    return path;
}
