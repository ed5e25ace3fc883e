#include "tests/support/knowledge_base.h"

#include "common/connection/db_connection.h"
#include "common/kb/kb_creation.h"
#include "common/kb/kb_upgrade.h"
#include "tests/support/shared_models.h"
#include "tests/support/test_environment.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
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

namespace {

// The upgraded model is made once per test run: its name changes with the schema.
QString modeloCompartilhado()
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString& comando : ScriptCriacaoBaseConhecimento())
        hash.addData(comando.toUtf8());
    for (const PassoVersao& passo : PassosVersao())
        hash.addData((QString::number(passo.numero) + passo.comando).toUtf8());
    const QString nome = QStringLiteral("kb-%1.fdb").arg(QString::fromLatin1(hash.result().toHex().left(12)));
    return sharedModel(nome, [](const QString& caminho) {
        const QFileInfo destino(caminho);
        createKnowledgeBase(destino.path(), destino.fileName());
    });
}

}  // namespace

QString copyOfKnowledgeBase(const QString& folder, const QString& name)
{
    static const QString modelo = modeloCompartilhado();
    return copyOfSharedModel(modelo, folder + QLatin1Char('/') + name);
}
