#include "dbaccess/connection/saved_connection.h"

#include "common/connection/database_kind.h"
#include "common/config/config_file.h"
#include "common/runtime/dm_ostravelt.h"
#include "common/runtime/run_context.h"
#include "common/config/scrambler.h"

#include <QStringList>

namespace {

// The nine lines of a connection section, as GetIni gives them.
struct Linhas {
    QStringList l;
    // A section shorter than nine lines gives empty text for each missing line instead of reading
    // past the list, so a cut-short section leaves fields empty rather than failing.
    QString operator[](int i) const { return i < l.size() ? l[i] : QString(); }
    QString dec(int i) const { return DecodificarTexto((*this)[i]); }
    // Only the exact text True, after trimming, sets the flag; true or 1 read as false.
    bool flag() const { return (*this)[7].trimmed() == QLatin1String("True"); }
};

Linhas lerSecao(const ConfigFile& config, const QString& secao)
{
    QStringList linhas = config.GetIni(secao).split(QStringLiteral("\r\n"));
    return {linhas};
}

// Access keeps a system (workgroup) database in Host; without one only a database password counts.
void lerAccess(const Linhas& l, ConfigConexaoIni& s)
{
    // A host (the workgroup file) brings user and password with it; with no host the user line is
    // ignored, and a blank password leaves ASenha as the caller set it.
    if (!l[1].trimmed().isEmpty()) {
        s.AHost = l[1].trimmed();
        s.AUser = l.dec(3);
        s.ASenha = l.dec(4);
    } else if (!l[4].trimmed().isEmpty()) {
        s.ASenha = l.dec(4);
    }
}

// Host, database, user and password: the lines every server kind starts with.
void lerServidor(const Linhas& l, ConfigConexaoIni& s)
{
    s.AHost = l[1];
    s.ADataBase = l[2];
    s.AUser = l.dec(3);
    s.ASenha = l.dec(4);
}

void lerOrigem(const Linhas& l, ConfigConexaoIni& s)
{
    const QString tipo = l[0];
    if (IsFirebirdFamily(tipo)) {
        lerServidor(l, s);
        s.ACharSet = l[5];
        s.ADialeto = l[6];
    } else if (IsKind(tipo, DatabaseKind::SQLServer)) {
        lerServidor(l, s);
        s.AWinAutentic = l.flag();
        s.ADriverVersao = l[8];
    } else if (IsKind(tipo, DatabaseKind::Excel)) {
        s.ADataBase = l[2];
        s.ADriverVersao = l[8];
    } else if (IsKind(tipo, DatabaseKind::Access)) {
        s.ADataBase = l[2];
        lerAccess(l, s);
        s.ADriverVersao = l[8];
    } else if (IsKind(tipo, DatabaseKind::ODBC)) {
        s.ADataBase = l[2];
        s.AUser = l.dec(3);
        s.ASenha = l.dec(4);
        s.ACharSet = l[5];
        s.ADialeto.clear();
        s.AWinAutentic = l.flag();
    } else if (tipo.left(6) == QLatin1String("SyBase")) {
        lerServidor(l, s);
        s.AWinAutentic = l.flag();
    } else if (IsKind(tipo, DatabaseKind::MySQL) || IsKind(tipo, DatabaseKind::PostgreSQL) || IsKind(tipo, DatabaseKind::Oracle)) {
        lerServidor(l, s);
        s.APort = l[6];
    } else if (IsKind(tipo, DatabaseKind::CSV)) {
        s.ADataBase = l[2];
    } else if (IsKind(tipo, DatabaseKind::Paradox)) {
        s.ADataBase = l[2];
        s.AUser = l.dec(3);
        s.ASenha = l.dec(4);
        s.AWinAutentic = l.flag();
        s.ADriverVersao = l[8];
    } else if (IsKind(tipo, DatabaseKind::SQLite)) {
        s.AHost.clear();
        s.ADataBase = l[2];
        s.AUser.clear();
        s.ASenha = l.dec(4);
        // SQLite clears host and user and sets the port to 0 whatever the section holds; only the
        // file and the password are read.
        s.APort = QStringLiteral("0");
    }
}

void lerDestino(const Linhas& l, ConfigConexaoIni& s)
{
    const QString tipo = l[0];
    if (IsFirebirdFamily(tipo)) {
        lerServidor(l, s);
        s.ACharSet = l[5];
        s.ADialeto = l[6];
    } else if (IsKind(tipo, DatabaseKind::SQLServer)) {
        lerServidor(l, s);
        s.AWinAutentic = l.flag();
        s.ADriverVersao = l[8];
    } else if (IsKind(tipo, DatabaseKind::MySQL) || IsKind(tipo, DatabaseKind::PostgreSQL) || IsKind(tipo, DatabaseKind::Oracle)) {
        lerServidor(l, s);
        s.APort = l[6];
    } else if (IsKind(tipo, DatabaseKind::Access)) {
        s.ADataBase = l[2];
        lerAccess(l, s);
        s.ACharSet.clear();
        s.ADialeto.clear();
        s.ADriverVersao = l[8];
    } else if (IsKind(tipo, DatabaseKind::SQLite)) {
        s.AHost.clear();
        s.ADataBase = l[2];
        s.AUser.clear();
        s.ASenha = l.dec(4);
        s.APort = QStringLiteral("0");
    } else if (IsKind(tipo, DatabaseKind::CSV)) {
        s.ADataBase = l[2];
        s.ADialeto = l[6];
        s.AWinAutentic = l.flag();
    } else if (IsKind(tipo, DatabaseKind::ODBC)) {
        s.ADataBase = l[2];
        s.AUser = l.dec(3);
        s.ASenha = l.dec(4);
        s.ACharSet = l[5];
        s.ADialeto.clear();
        s.AWinAutentic = l.flag();
    }
}

}  // namespace

void GetConfigConexaoIni(const ConfigFile& config, RunContext& contexto, Programa programa, int AConversaoId,
                         ConfigConexaoIni& saida, TTypeConnection AOrigemDestino)
{
    saida.AWinAutentic = false;
    if (AOrigemDestino == TTypeConnection::tcOrigem) {
        const Linhas l = lerSecao(config, SecaoOrigem(AConversaoId));
        // The source kind is stored trimmed; the target kind below is stored as it stands.
        contexto.alterar([&](ContextoExecucao& c) { c.TipoBaseOrigem = l[0].trimmed(); });
        saida.ADriver = l[0];
        lerOrigem(l, saida);
    } else if (AOrigemDestino == TTypeConnection::tcDestino) {
        const Linhas l = lerSecao(config, SecaoDestino(AConversaoId));
        contexto.alterar([&](ContextoExecucao& c) { c.TipoBaseDestino = l[0]; });
        saida.ADriver = l[0];
        lerDestino(l, saida);
        // Only the service copies a CSV target's folder, delimiter and flag into the context,
        // taking them from the fields that lerDestino just filled.
        if (programa == Programa::Servico && IsKind(l[0], DatabaseKind::CSV))
            contexto.alterar([&](ContextoExecucao& c) {
                c.DiretorioCSVDestino = saida.ADataBase;
                c.DelimitadorCSVDestino = saida.ADialeto;
                c.ExportarCamposSQLArquivo = saida.AWinAutentic;
            });
    }
}

void GetConfigConexaoIni(TDMOstravelt& dm, int AConversaoId, ConfigConexaoIni& saida, TTypeConnection AOrigemDestino)
{
    GetConfigConexaoIni(dm.config(), dm.contexto(), dm.programa(), AConversaoId, saida, AOrigemDestino);
}
