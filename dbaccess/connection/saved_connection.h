#pragma once
// GetConfigConexaoIni: the source or target connection the desktop program saved for a
// project in the configuration file, handed back setting by setting, user and password
// unscrambled, ready for ConectarBase. It also records the side's kind in the run
// context (TipoBaseOrigem / TipoBaseDestino); in the service, a CSV target also sets
// the CSV target folder, delimiter and header option that the schedule runner passes on.
#include "common/connection/connection_diagnostic.h"
#include "common/connection/type_connection.h"

#include <QString>

class ConfigFile;
class RunContext;
class TDMOstravelt;

// The outputs. Those a kind does not use keep what the caller put in them; only the
// flag is reset to false at the start.
struct ConfigConexaoIni {
    QString AHost;
    QString ADataBase;
    QString AUser;
    QString ASenha;
    QString ACharSet;
    QString ADialeto;
    QString ADriverVersao;
    QString APort;
    bool AWinAutentic = false;
    QString ADriver;    // the kind name (DriverName)
};

void GetConfigConexaoIni(const ConfigFile& config, RunContext& contexto, Programa programa, int AConversaoId,
                         ConfigConexaoIni& saida, TTypeConnection AOrigemDestino);
void GetConfigConexaoIni(TDMOstravelt& dm, int AConversaoId, ConfigConexaoIni& saida, TTypeConnection AOrigemDestino);
