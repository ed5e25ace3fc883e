/*
 * Supports tests of real bulk-insert runs. It turns query results into text rows that compare cell
 * by cell, and wraps the run log so that a line's prefix can stop the run or fire a one-time
 * callback. CargaDeTeste's constructor prepares a work folder the target can read and writes the
 * path settings before any run. executarBulk and executarBulkCom both lead to executarCarga, which
 * copies the fixture's connections, applies any overridden target login, calls ExecutarBulkInsert
 * and gathers the log, table states and outcome into a ResultadoCarga.
 */
#include "tests/engine/bulk/bulk_fixture.h"

#include "common/config/program_paths.h"
#include "common/config/settings_store.h"
#include "common/kb/firebird_environment.h"
#include "engine/bulk/bulk_insert.h"
#include "engine/bulk/bulk_settings.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <stdexcept>
#include <QFile>

// A failed query throws with the driver's message, so a test fails loudly instead of comparing an
// empty result.
QList<QStringList> LinhasDaConsulta(BaseDeTeste& base, const QString& sql)
{
    QSqlQuery q(base.conexao().database());
    if (!q.exec(sql))
        throw std::runtime_error(q.lastError().text().toStdString());
    QList<QStringList> linhas;
    while (q.next()) {
        QStringList l;
        for (int i = 0; i < q.record().count(); ++i) {
            const QVariant v = q.value(i);
            // Null is checked before the type, so a null Boolean or blob reads "NULL" rather than
            // "false" or an empty hex string.
            if (v.isNull())
                l << QStringLiteral("NULL");
            else if (v.typeId() == QMetaType::Bool)
                l << (v.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
            else if (v.typeId() == QMetaType::QByteArray)
                l << QString::fromLatin1(v.toByteArray().toHex());
            else
                l << v.toString();
        }
        linhas << l;
    }
    return linhas;
}

// The line is stored before either trigger runs. An empty prefix disables its trigger.
void LogComParadaBulk::adicionar(const QString& linha)
{
    MemoLista::adicionar(linha);
    if (controle_ && !inicio_.isEmpty() && linha.startsWith(inicio_))
        controle_->finalizar();
    if (evento_ && !inicioEvento_.isEmpty() && linha.startsWith(inicioEvento_)) {
        // The callback is moved out and cleared before it runs, so it fires once even if it logs
        // another matching line itself.
        const std::function<void()> evento = std::move(evento_);
        evento_ = nullptr;
        evento();
    }
}

QString ResultadoCarga::arquivoTrabalho() const
{
    const QString inicio = QStringLiteral("Extraindo o Arquivo ");
    for (const QString& linha : log) {
        // The search for " ..." starts after the prefix. For example, "Extraindo o Arquivo
        // /w/a.txt ..." yields "/w/a.txt"; with no such line the result is empty.
        const qsizetype fim = linha.indexOf(QStringLiteral(" ..."), inicio.size());
        if (linha.startsWith(inicio) && fim > 0)
            return linha.mid(inicio.size(), fim - inicio.size());
    }
    return {};
}

CargaDeTeste::CargaDeTeste(BaseReal origem, BaseReal destino, const QString& charsetFirebird)
    : ConversaoDeTeste(origem, destino, charsetFirebird)
{
    // For the Firebird server no temporary folder is made; if firebirdServer() gives nothing, the
    // path stays empty.
    if (destino == BaseReal::FirebirdServer) {
        // The server reads the files as its own account: a folder it may read (its group,
        // setgid) where its configuration allows external files. The server runs on this
        // machine, so it sees the folder under the same path.
        if (firebirdServer())
            caminhoPasta_ = firebirdServerWorkFolderForTest();
    } else {
        const bool firebird = destino == BaseReal::Firebird;
        // The embedded engine reads external files only under the program folder's bulk folder.
        const QString base = firebird ? PastaPrograma() + QLatin1Char('/') + QLatin1String(kSubpastaBulkFirebird) : QDir::tempPath();
        // The parent is created first because the bulk folder under the program folder may not
        // exist yet.
        QDir().mkpath(base);
        pasta_ = std::make_unique<QTemporaryDir>(base + QStringLiteral("/carga-XXXXXX"));
        caminhoPasta_ = pasta_->path();
        // The PostgreSQL server reads the file as its own user.
        QFile::setPermissions(caminhoPasta_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                 | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                 | QFileDevice::ExeOther);
    }
    // Without an available target the settings are left alone.
    if (!this->destino().disponivel())
        return;
    const QString tipo = this->destino().tipoBase();
    // Any target other than Firebird or SQLServer gets the POSTGRES settings.
    const QString sufixo = tipo == QLatin1String("Firebird")  ? QStringLiteral("FB")
                           : tipo == QLatin1String("SQLServer") ? QStringLiteral("SQLSVR")
                                                                : QStringLiteral("POSTGRES");
    // The physical and mapped paths are the same because the server and the test share this
    // machine's paths.
    configurar(QStringLiteral("BLKINS_CAMARQ_FISICO_") + sufixo, caminhoPasta_);
    configurar(QStringLiteral("BLKINS_CAMARQ_MAPEADO_") + sufixo, caminhoPasta_);
}

QString CargaDeTeste::pastaProjeto() const
{
    return PastaTrabalhoBulk(caminhoPasta_, const_cast<CargaDeTeste*>(this)->destino().tipoBase(), projeto());
}

void CargaDeTeste::configurar(const QString& nome, const QString& valor)
{
    // The setting is read before it is written, in line with the header's note that a missing
    // setting is created.
    GetConfiguracao(nome, kb().conexao(), ui());
    SetConfiguracao(nome, valor, kb().conexao(), ui());
}

QString CargaDeTeste::pastaBase() const { return caminhoPasta_; }

void CargaDeTeste::conectarDestinoComo(const QString& usuario, const QString& senha, const QString& servidor)
{
    usuarioDestino_ = usuario;
    senhaDestino_ = senha;
    servidorDestino_ = servidor;
}

ResultadoCarga CargaDeTeste::executarBulk(const QStringList& tabelas, const QString& pararEm, int maxErros, bool abortar)
{
    return executarCarga(tabelas, pararEm, maxErros, abortar, {}, {});
}

ResultadoCarga CargaDeTeste::executarBulkCom(const QString& linha, std::function<void()> evento)
{
    // Event runs use a limit of 10 errors and abort on script errors.
    return executarCarga({}, {}, 10, true, linha, std::move(evento));
}

ResultadoCarga CargaDeTeste::executarCarga(const QStringList& tabelas, const QString& pararEm, int maxErros, bool abortar,
                                      const QString& linhaEvento, std::function<void()> evento)
{
    ControleExecucao controle;
    auto log = std::make_shared<LogComParadaBulk>();
    // Both triggers are set before the run starts, since the log is the test's only way into the
    // running load.
    log->pararEm(pararEm, &controle);
    log->aoLogar(linhaEvento, std::move(evento));
    ParametrosExecucaoArquivos p;
    p.controles.MemLogs = log;
    p.controles.progresso = std::make_shared<ProgressoConversao>();
    p.threadId = registro().novoNumeroExecucao();
    p.thread = &controle;
    // Tables are joined with CR. An empty list means every table the fixture added.
    p.tabelas = (tabelas.isEmpty() ? linhasTabelas() : tabelas).join(QLatin1Char('\r'));
    p.conexaoOrigem = CopiarConexao(origem().conexao());
    p.conexaoDestino = CopiarConexao(destino().conexao());
    // The password is replaced only together with the user; an empty user keeps the fixture's own
    // login.
    if (!usuarioDestino_.isEmpty()) {
        p.conexaoDestino->settings.user = usuarioDestino_;
        p.conexaoDestino->settings.password = senhaDestino_;
    }
    if (!servidorDestino_.isEmpty())
        p.conexaoDestino->settings.server = servidorDestino_;
    p.conexaoVesk = CopiarConexao(kb().conexao());
    p.TpBaseOrg = origem().tipoBase();
    p.TipoBaseDestino = destino().tipoBase();
    p.ConversaoId = projeto();
    p.AbortScriptErros = abortar;
    p.NumMaxErros = maxErros;
    ExecutarBulkInsert(p, {registro(), ui()});
    ResultadoCarga r;
    r.log = log->linhas();
    r.tabelas = registro().tabelas();
    r.threadId = p.threadId;
    // desfecho stays empty when the run told the frame nothing.
    r.desfecho = p.controles.progresso->desfecho();
    return r;
}
