/*
 * Builds each run's mark from the host, the process id and a per-process counter, and keeps the
 * counters of live marks in a mutex-guarded set, so the clearing step can tell a file of a
 * finished run from one still being written. A mark's constructor adds its counter and its
 * destructor removes it. RemoverArquivosBulkAbandonados looks up that same set for files carrying
 * this process's id, and asks the system about any other id.
 */
#include "engine/bulk/bulk_work_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QSysInfo>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <signal.h>

namespace {

// The host as it can stand in a file name.
const QString& hostDoNome()
{
    static const QString host = [] {
        QString h = QSysInfo::machineHostName();
        // Anything but letters, digits and underscores becomes an underscore, so the host holds no
        // '-' or '.' and the clearing pattern's first group matches it whole. An empty name
        // becomes "local" and a long one is cut to 40 characters.
        h.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]")), QStringLiteral("_"));
        return h.isEmpty() ? QStringLiteral("local") : h.left(40);
    }();
    return host;
}

// The marks of this process's live runs: which of its own files are still in use.
struct MarcasVivas {
    std::mutex mutex;
    QSet<quint64> numeros;
};

MarcasVivas& marcasVivas()
{
    static MarcasVivas marcas;
    return marcas;
}

// Starts at 1 and is shared by all threads; fetch_add gives each mark of the process a distinct n.
std::atomic<quint64> proximaMarca{1};

// The third '-'-separated part of "<host>-<pid>-<n>". After cleaning, the host holds no '-', so
// for "pc_1-4321-7" this is 7.
quint64 numeroDaMarca(const QString& texto) { return texto.section(QLatin1Char('-'), 2, 2).toULongLong(); }

bool processoVivo(qint64 pid)
{
    if (pid <= 0)
        return false;
    // Signal 0 sends nothing and only checks the process. Success, or EPERM (the process exists
    // under another account), both count as alive.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

MarcaArquivosBulk::MarcaArquivosBulk()
{
    const quint64 n = proximaMarca.fetch_add(1);
    texto_ = hostDoNome() + QLatin1Char('-') + QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-')
        + QString::number(n);
    MarcasVivas& m = marcasVivas();
    std::lock_guard lock(m.mutex);
    m.numeros.insert(n);
}

MarcaArquivosBulk::~MarcaArquivosBulk()
{
    MarcasVivas& m = marcasVivas();
    std::lock_guard lock(m.mutex);
    m.numeros.remove(numeroDaMarca(texto_));
}

QString BaseArquivosBulk(const QString& tabela, const MarcaArquivosBulk& marca)
{
    return tabela.trimmed() + QLatin1Char('.') + marca.texto();
}

int RemoverArquivosBulkAbandonados(const QString& pasta)
{
    // "<table>.<host>-<pid>-<n>.<extension>"; the table may itself hold dots.
    static const QRegularExpression nome(QStringLiteral("^.+\\.([A-Za-z0-9_]+)-(\\d+)-(\\d+)\\.(txt|sql|rows|csv)$"));
    const qint64 esteProcesso = QCoreApplication::applicationPid();
    int removidos = 0;
    QDir dir(pasta);
    for (const QString& arquivo : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch m = nome.match(arquivo);
        // A file of another host is skipped whatever its process id, since that id means nothing
        // on this machine.
        if (!m.hasMatch() || m.captured(1) != hostDoNome())
            continue;
        const qint64 pid = m.captured(2).toLongLong();
        bool abandonado = false;
        if (pid == esteProcesso) {
            MarcasVivas& vivas = marcasVivas();
            std::lock_guard lock(vivas.mutex);
            abandonado = !vivas.numeros.contains(m.captured(3).toULongLong());
        } else {
            abandonado = !processoVivo(pid);
        }
        if (abandonado && dir.remove(arquivo))
            ++removidos;
    }
    return removidos;
}
