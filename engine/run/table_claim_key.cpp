#include "engine/run/table_claim_key.h"

#include "common/connection/database_kind.h"
#include "dbaccess/dialect/target_identifiers.h"

#include <QCryptographicHash>
#include <QFileInfo>

namespace {

const QString kEstaMaquina = QStringLiteral("<loopback>");
const QString kSoqueteDoCliente = QStringLiteral("<socket>");

// Kinds whose table names are the same table in any letter case: all but those that
// keep a quoted name's case (their bare names are folded by PartesListadasNoCatalogo).
bool nomesSemCaixa(const QString& tipo)
{
    return !IsFirebirdFamily(tipo) && !IsKind(tipo, DatabaseKind::PostgreSQL) && !IsKind(tipo, DatabaseKind::Oracle);
}

// A host name in one spelling: this machine by any of its loopback names.
QString maquina(const QString& host)
{
    const QString h = host.trimmed().toLower();
    if (h == QLatin1String("localhost") || h == QLatin1String("127.0.0.1") || h == QLatin1String("::1")
        || h == QLatin1String("[::1]"))
        return kEstaMaquina;
    return h;
}

// A port as its number (05432 is 5432), the kind's default when none is given.
QString porta(const QString& texto, int padrao)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return QString::number(padrao);
    bool ok = false;
    const int numero = t.toInt(&ok);
    return ok ? QString::number(numero) : t;
}

// A database file of this machine by its absolute path.
QString arquivoLocal(const QString& caminho)
{
    if (caminho.isEmpty())
        return caminho;
    const QFileInfo arquivo(caminho);
    return arquivo.exists() ? arquivo.canonicalFilePath() : arquivo.absoluteFilePath();
}

// A file on a server's machine in one spelling: "." folders and doubled separators
// dropped, which reach the same file on any system. ".." is resolved only on a Windows
// path (a drive letter in front), where the system itself resolves it by the text; on
// any other system the folder before it may be a link to elsewhere, which only the server
// sees. A path that is not absolute (an alias is a name, not a path) stays as written.
QString arquivoNoServidor(const QString& caminho)
{
    const bool windows = caminho.size() >= 3 && caminho.at(0).isLetter() && caminho.at(1) == QLatin1Char(':')
                      && (caminho.at(2) == QLatin1Char('/') || caminho.at(2) == QLatin1Char('\\'));
    if (!windows && !caminho.startsWith(QLatin1Char('/')))
        return caminho;
    const QChar separador = windows ? QLatin1Char('\\') : QLatin1Char('/');
    QString texto = caminho;
    if (windows)
        texto.replace(QLatin1Char('/'), separador);   // Windows takes either
    QStringList pastas;
    for (const QString& parte : texto.split(separador, Qt::SkipEmptyParts)) {
        if (parte == QLatin1String("."))
            continue;
        if (windows && parte == QLatin1String("..")) {
            if (pastas.size() > 1)   // never above the drive
                pastas.removeLast();
            continue;
        }
        pastas << parte;
    }
    return windows ? pastas.join(separador) : separador + pastas.join(separador);
}

struct BaseFirebird {
    QString servidor;   // "host" or "host/port"; empty: the embedded engine
    QString arquivo;
};

// A Firebird database: the server may also be written in front of the file, with no
// server given ("localhost/3050:/dados/vendas.fdb"). A drive letter (C:\...) is no server.
BaseFirebird baseFirebird(const ConnectionSettings& c)
{
    const QString servidor = c.server.trimmed();
    const QString base = c.database.trimmed();
    if (!servidor.isEmpty() || base.startsWith(QLatin1Char('/')))
        return {servidor, base};
    const int fimHost = base.startsWith(QLatin1Char('[')) ? base.indexOf(QLatin1Char(']')) : 0;
    const int doisPontos = fimHost < 0 ? -1 : base.indexOf(QLatin1Char(':'), fimHost);
    if (doisPontos < 2 || base.left(doisPontos).contains(QLatin1Char('\\'))
        || base.mid(doisPontos + 1).startsWith(QStringLiteral("//")))
        return {servidor, base};
    return {base.left(doisPontos), base.mid(doisPontos + 1)};
}

// The database a connection reaches, in one spelling, and (MariaDB) the database a bare
// table name is in.
struct IdentidadeBase {
    QString texto;
    QString esquemaPadrao;
};

IdentidadeBase identidadeBase(const ConnectionSettings& c, const QString& tipo)
{
    const QString fim = QStringLiteral("\n");
    const QString host = c.server.trimmed();
    if (IsFirebirdFamily(tipo)) {
        const BaseFirebird fb = baseFirebird(c);
        if (fb.servidor.isEmpty())
            return {fim + fim + arquivoLocal(fb.arquivo)};
        const int barra = fb.servidor.lastIndexOf(QLatin1Char('/'));
        const QString nome = barra < 0 ? fb.servidor : fb.servidor.left(barra);
        const QString numero = barra < 0 ? QString() : fb.servidor.mid(barra + 1);
        return {maquina(nome) + fim + porta(numero, 3050) + fim + arquivoNoServidor(fb.arquivo)};
    }
    if (IsKind(tipo, DatabaseKind::PostgreSQL)) {
        // No host: this machine's server through its socket in the default folder. A
        // folder (/run/postgresql) is a socket folder, kept as written.
        const QString servidor = host.isEmpty()                     ? kEstaMaquina
                               : host.startsWith(QLatin1Char('/')) ? host
                                                                   : maquina(host);
        return {servidor + fim + porta(c.dialect, 5432) + fim + c.database.trimmed()};
    }
    if (IsKind(tipo, DatabaseKind::MySQL)) {
        // A database is a schema of the server: the server alone names the place, and a
        // bare table is in the connection's database. No host or localhost: the client's
        // default socket, which ignores the port; a path: that socket.
        const QString servidor = host.isEmpty() || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
                                   ? kSoqueteDoCliente + fim
                               : host.startsWith(QLatin1Char('/')) ? kSoqueteDoCliente + host + fim
                                                                   : maquina(host) + fim + porta(c.dialect, 3306);
        return {servidor + fim, c.database.trimmed()};
    }
    if (IsKind(tipo, DatabaseKind::Oracle))
        return {maquina(host) + fim + porta(c.dialect, 1521) + fim + c.database.trimmed()};
    // A file or folder of this machine when no server is given; otherwise as written.
    const bool arquivo = host.isEmpty()
                      && (IsKind(tipo, DatabaseKind::SQLite) || IsKind(tipo, DatabaseKind::Access) || IsKind(tipo, DatabaseKind::Excel)
                          || IsKind(tipo, DatabaseKind::Paradox) || IsKind(tipo, DatabaseKind::CSV));
    return {host.toLower() + fim + fim + (arquivo ? arquivoLocal(c.database.trimmed()) : c.database.trimmed())};
}

}  // namespace

QString ChaveReservaTabela(const ConnectionSettings& destino, const QString& tipoDestino, const QString& tabela)
{
    const IdentidadeBase base = identidadeBase(destino, tipoDestino);
    QStringList partes = PartesListadasNoCatalogo(tabela, tipoDestino);
    if (partes.size() == 1) {
        // A bare name on PostgreSQL is the first schema of the search path, public unless
        // an administrator changed it.
        if (IsKind(tipoDestino, DatabaseKind::PostgreSQL))
            partes.prepend(QStringLiteral("public"));
        else if (!base.esquemaPadrao.isEmpty())
            partes.prepend(base.esquemaPadrao);
    }
    QString nome = partes.join(QLatin1Char('\n'));
    if (nomesSemCaixa(tipoDestino))
        nome = nome.toUpper();
    const QByteArray texto = (tipoDestino.trimmed().toUpper() + QLatin1Char('\n') + base.texto + QLatin1Char('\n') + nome).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(texto, QCryptographicHash::Sha256).toHex());
}
