/*
 * Decides where the installed service lives and sets owners and modes so that an unprivileged
 * account can run it. The program and its Firebird root are copied under a folder that, together
 * with every folder above it, only root can change. The desktop program folder keeps its owner but
 * gains group bits and set-group-id for the account's group. ajustar and acrescentar add errors to
 * a list instead of stopping, so one call reports every path it could not change.
 */
#include "service/service_layout.h"

#include "common/config/config_file.h"
#include "common/kb/firebird_environment.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Paths reach the system calls in the file-name encoding Qt uses for files.
QByteArray nativo(const QString& caminho) { return QFile::encodeName(caminho); }

QString erroSistema(const QString& acao, const QString& caminho)
{
    // errno is read here, so this must be called right after the failed call, before anything else
    // can change it.
    return QStringLiteral("Não foi possível %1 %2: %3").arg(acao, caminho, QString::fromLocal8Bit(std::strerror(errno)));
}

// Owner and mode of one path; the errors go into the list.
void ajustar(const QString& caminho, uid_t dono, gid_t grupo, mode_t modo, QStringList& erros)
{
    // Both changes are tried even when the first one fails, so each failure is reported.
    if (::chown(nativo(caminho).constData(), dono, grupo) != 0)
        erros << erroSistema(QStringLiteral("mudar o dono de"), caminho);
    if (::chmod(nativo(caminho).constData(), modo) != 0)
        erros << erroSistema(QStringLiteral("mudar as permissões de"), caminho);
}

// The path's mode with some bits added.
void acrescentar(const QString& caminho, gid_t grupo, mode_t bits, QStringList& erros)
{
    struct stat st {};
    if (::stat(nativo(caminho).constData(), &st) != 0) {
        erros << erroSistema(QStringLiteral("ler"), caminho);
        return;
    }
    // uid_t(-1) leaves the owner as it is. Masking with 07777 keeps the permission, set-id and
    // sticky bits and drops the file-type bits; e.g. 0755 plus S_IRWXG|S_ISGID gives 02775.
    ajustar(caminho, uid_t(-1), grupo, (st.st_mode & 07777) | bits, erros);
}

// A folder of the program folder the account's group reaches with the given bits; one
// created here belongs to the program folder's owner, as if the desktop had made it.
void pastaDoGrupo(const QString& pasta, uid_t donoPrograma, gid_t grupo, mode_t bits, QStringList& erros)
{
    if (!QFileInfo::exists(pasta)) {
        // mkpath may also create missing parents; only the last folder gets the owner and mode set
        // below.
        if (!QDir().mkpath(pasta)) {
            erros << QStringLiteral("Não foi possível criar a pasta %1").arg(pasta);
            return;
        }
        ajustar(pasta, donoPrograma, grupo, 0755, erros);
    }
    acrescentar(pasta, grupo, bits, erros);
}

}  // namespace

QString PastaInstalacaoServico()
{
    const QString pasta = qEnvironmentVariable("OSTRAVELT_SERVICE_BIN_DIR");
    return pasta.isEmpty() ? QStringLiteral("/usr/local/lib/ostravelt") : QDir::cleanPath(pasta);
}

QString ExecutavelServicoInstalado() { return PastaInstalacaoServico() + QStringLiteral("/OstraveltService"); }
QString RaizFirebirdServico() { return PastaInstalacaoServico() + QStringLiteral("/firebird"); }
QString PastaBloqueiosFirebird(const QString& pastaPrograma) { return pastaPrograma + QStringLiteral("/firebird/lock"); }

QString VerificarPastaSoRoot(const QString& pasta)
{
    // Walks from the folder up to /, stopping at the first level that is not owned by root, is a
    // symbolic link, or is writable by group or others without the sticky bit. lstat looks at a
    // link itself instead of following it.
    QString atual = QDir::cleanPath(QFileInfo(pasta).absoluteFilePath());
    while (true) {
        struct stat st {};
        if (::lstat(nativo(atual).constData(), &st) != 0)
            return erroSistema(QStringLiteral("ler"), atual);
        // In a sticky folder, others may add entries but cannot rename or remove those root owns,
        // so such a folder is accepted.
        const bool outrosEscrevem = (st.st_mode & (S_IWGRP | S_IWOTH)) && !(st.st_mode & S_ISVTX);
        if (st.st_uid != 0 || outrosEscrevem || S_ISLNK(st.st_mode))
            return QStringLiteral("A pasta %1 pode ser alterada por outros usuários além do root; o serviço não pode "
                                  "ser instalado abaixo dela.")
                .arg(atual);
        if (atual == QLatin1String("/"))
            return {};
        // path() gives the parent, e.g. /usr/local/lib/ostravelt becomes /usr/local/lib.
        atual = QFileInfo(atual).path();
    }
}

QString InstalarProgramaServico(const QString& executavel)
{
    const QString pasta = PastaInstalacaoServico();
    QStringList erros;
    if (!QDir().mkpath(pasta))
        return QStringLiteral("Não foi possível criar a pasta %1").arg(pasta);
    // The folder is made root's with mode 0755 before the check, so the check then finds it in its
    // installed state and goes on to its ancestors.
    ajustar(pasta, 0, 0, 0755, erros);
    if (!erros.isEmpty())
        return erros.join(QLatin1Char('\n'));
    const QString verificacao = VerificarPastaSoRoot(pasta);
    if (!verificacao.isEmpty())
        return verificacao;

    const QString destino = ExecutavelServicoInstalado();
    // When the program already runs from the installed path, both canonical paths match and the
    // copy is skipped. A missing destination has an empty canonical path, so the copy is made.
    if (QFileInfo(executavel).canonicalFilePath() != QFileInfo(destino).canonicalFilePath()) {
        // A new file put in place at once: a running service keeps the program it loaded.
        const QString temporario = destino + QStringLiteral(".%1.tmp").arg(QCoreApplication::applicationPid());
        QFile::remove(temporario);
        if (!QFile::copy(executavel, temporario))
            return QStringLiteral("Não foi possível copiar %1 para %2").arg(executavel, pasta);
        ajustar(temporario, 0, 0, 0755, erros);
        // The destination is replaced only once the copy belongs to root and is executable. The
        // remove afterwards matters only when something failed.
        if (erros.isEmpty() && ::rename(nativo(temporario).constData(), nativo(destino).constData()) != 0)
            erros << erroSistema(QStringLiteral("instalar"), destino);
        QFile::remove(temporario);
        if (!erros.isEmpty())
            return erros.join(QLatin1Char('\n'));
    }

    const QString raiz = RaizFirebirdServico();
    if (!PrepararRaizFirebird(raiz, true))
        return QStringLiteral("Não foi possível preparar a configuração do Firebird em %1").arg(raiz);
    // Every entry below the root, hidden ones and subfolders included, becomes root's: folders
    // 0755, files 0644.
    QDirIterator arquivos(raiz, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    ajustar(raiz, 0, 0, 0755, erros);
    while (arquivos.hasNext()) {
        const QString caminho = arquivos.next();
        ajustar(caminho, 0, 0, QFileInfo(caminho).isDir() ? 0755 : 0644, erros);
    }
    return erros.join(QLatin1Char('\n'));
}

QString PrepararPastaPrograma(const QString& pastaPrograma, const ContaServico& conta)
{
    QStringList erros;
    struct stat st {};
    if (::stat(nativo(pastaPrograma).constData(), &st) != 0)
        return erroSistema(QStringLiteral("ler"), pastaPrograma);
    // Folders created below get this owner rather than root, so the folder's owner keeps control
    // of them.
    const uid_t dono = st.st_uid;
    // The folder itself: read by the group; what is created in it takes the group, the
    // configuration the desktop program saves among them.
    acrescentar(pastaPrograma, conta.gid, S_IRGRP | S_IXGRP | S_ISGID, erros);
    // Group rwx lets the service write logs, and set-group-id gives new logs the account's group.
    pastaDoGrupo(pastaPrograma + QStringLiteral("/Logs"), dono, conta.gid, S_IRWXG | S_ISGID, erros);
    // Logs of an earlier service (root's) become the account's, readable by it alone.
    QDirIterator logs(pastaPrograma + QStringLiteral("/Logs"), QDir::Files | QDir::Hidden);
    while (logs.hasNext())
        ajustar(logs.next(), conta.uid, conta.gid, 0600, erros);
    // The desktop's own Firebird root: passed through only; its files stay its owner's.
    pastaDoGrupo(pastaPrograma + QStringLiteral("/firebird"), dono, conta.gid, S_IRGRP | S_IXGRP, erros);
    const QString bloqueios = PastaBloqueiosFirebird(pastaPrograma);
    pastaDoGrupo(bloqueios, dono, conta.gid, S_IRWXG | S_ISGID, erros);
    // Existing lock files gain group read and write so that the account's group can open them.
    QDirIterator travas(bloqueios, QDir::Files | QDir::Hidden);
    while (travas.hasNext())
        acrescentar(travas.next(), conta.gid, S_IRGRP | S_IWGRP, erros);

    const QString configuracao = pastaPrograma + QStringLiteral("/Ostravelt.cfg");
    if (QFileInfo::exists(configuracao)) {
        // The owner is kept and the group changed to the account's; mode 0640 gives the group read
        // access only.
        ajustar(configuracao, uid_t(-1), conta.gid, 0640, erros);
        // A knowledge base of the embedded engine: the service opens the file itself.
        const QStringList conexao = ConfigFile(configuracao).GetIni(secoes_cfg::kBaseOstravelt).split(QStringLiteral("\r\n"));
        // The connection is read as CRLF-separated lines. When the second line is blank and the
        // third names an existing file, that file gains group read and write.
        const QString base = conexao.value(2).trimmed();
        if (conexao.value(1).trimmed().isEmpty() && !base.isEmpty() && QFileInfo(base).isFile())
            acrescentar(base, conta.gid, S_IRGRP | S_IWGRP, erros);
    }
    return erros.join(QLatin1Char('\n'));
}

void RemoverProgramaServico()
{
    // Removal errors are ignored; rmdir removes the installation folder only once it is empty.
    QFile::remove(ExecutavelServicoInstalado());
    QDir(RaizFirebirdServico()).removeRecursively();
    QDir().rmdir(PastaInstalacaoServico());
}
