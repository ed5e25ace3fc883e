/*
 * Builds Firebird knowledge-base files for tests. createAndUpgrade creates a file with
 * CriarBaseConhecimento, opens it through DbConnection and runs AtualizarBaseConhecimento. It then
 * reads VESK_VERSAO to check that exactly the expected steps were recorded as failed. Two models,
 * one ISO8859_1 and one UTF8, are each resolved once per process through sharedModel, under a file
 * name that carries a digest of the schema. The copyOf… functions copy a model into the caller's
 * folder, while createKnowledgeBase builds a fresh file on every call.
 */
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

// Only the path varies; the character set and dialect match what createKnowledgeBase creates the
// file with. The UTF8 model is also opened with this ISO8859_1 connection character set.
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

namespace {

// Creates the base with the given default character set and applies every upgrade step;
// exactly the steps given may fail (a character set that cannot hold them).
void createAndUpgrade(const QString& path, const QString& charSet, const QList<int>& expectedFailures)
{
    RecordingUiHooks ui;
    if (!CriarBaseConhecimento(path, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"), QStringLiteral("8192"),
                               charSet, QStringLiteral("3"), ui))
        throw std::runtime_error(("cannot create knowledge base: " + ui.erros.join(QLatin1Char('\n'))).toStdString());
    DbConnection conexao(Layer::DbExpress, QStringLiteral("SQLConectionBaseOstravelt"));
    conexao.open(knowledgeBaseSettings(path));
    ObservadorVersoesNulo observador;
    QStringList buffer;
    // The call's outcome is not checked here; each step's result is read back from VESK_VERSAO
    // below.
    AtualizarBaseConhecimento(buffer, {conexao, ui, observador});
    QSqlQuery q(conexao.database());
    // ORDER BY 1 lists failed step ids in ascending order, so the list can be compared with
    // expectedFailures element by element; {38, 109, 136} must therefore be given in that order.
    if (!q.exec(QStringLiteral("SELECT VESK_VERSAO_ID, VESK_MSG FROM VESK_VERSAO WHERE VESK_ERRO = 'S' ORDER BY 1")))
        throw std::runtime_error(("cannot read VESK_VERSAO: " + q.lastError().text()).toStdString());
    QList<int> failed;
    QString messages;
    while (q.next()) {
        failed << q.value(0).toInt();
        messages += q.value(0).toString() + QStringLiteral(": ") + q.value(1).toString() + QLatin1Char('\n');
    }
    // Any missing or extra failed step throws, and the message lists every failed step with its
    // text, not only the unexpected ones.
    if (failed != expectedFailures)
        throw std::runtime_error(("upgrade steps failed: " + messages).toStdString());
}

// A model's name changes with the schema: the creation script and every step.
QString schemaDigest()
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // Both the creation statements and each step's number plus text feed the hash, so editing,
    // adding or renumbering a step gives a new model file name instead of reusing an outdated
    // model.
    for (const QString& comando : ScriptCriacaoBaseConhecimento())
        hash.addData(comando.toUtf8());
    for (const PassoVersao& passo : PassosVersao())
        hash.addData((QString::number(passo.numero) + passo.comando).toUtf8());
    // Only the first 12 hex digits of the SHA-1 are kept, to keep file names short.
    return QString::fromLatin1(hash.result().toHex().left(12));
}

}  // namespace

QString createKnowledgeBase(const QString& folder, const QString& name)
{
    const QString path = folder + QLatin1Char('/') + name;
    createAndUpgrade(path, QStringLiteral("ISO8859_1"), {});
    return path;
}

namespace {

// The upgraded model is made once per test run.
QString modeloCompartilhado()
{
    // sharedModel is handed a builder; the builder splits the target path back into folder and
    // file name for createKnowledgeBase.
    return sharedModel(QStringLiteral("kb-%1.fdb").arg(schemaDigest()), [](const QString& caminho) {
        const QFileInfo destino(caminho);
        createKnowledgeBase(destino.path(), destino.fileName());
    });
}

QString modeloUtf8()
{
    return sharedModel(QStringLiteral("kb-utf8-%1.fdb").arg(schemaDigest()), [](const QString& caminho) {
        // A UTF8 base must fail exactly steps 38, 109 and 136; any other set makes
        // createAndUpgrade throw.
        createAndUpgrade(caminho, QStringLiteral("UTF8"), {38, 109, 136});
    });
}

}  // namespace

QString copyOfKnowledgeBase(const QString& folder, const QString& name)
{
    // Function-local static: the model path is resolved on the first call in the process and
    // reused afterwards, with initialization guarded by the language against concurrent first
    // calls.
    static const QString modelo = modeloCompartilhado();
    return copyOfSharedModel(modelo, folder + QLatin1Char('/') + name);
}

QString copyOfUtf8KnowledgeBase(const QString& folder, const QString& name)
{
    // Separate static from copyOfKnowledgeBase, so the UTF8 model is built only by processes that
    // ask for it.
    static const QString modelo = modeloUtf8();
    return copyOfSharedModel(modelo, folder + QLatin1Char('/') + name);
}
