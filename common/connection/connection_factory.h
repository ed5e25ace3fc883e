#pragma once
// ConectarBase: turns the text fields of a connection panel into an open (or only
// tested) connection of any kind. Never raises: on failure it reports the kind's
// diagnostic (a dialog on the desktop, the daily log in the service) and returns false.
#include "common/connection/connection_diagnostic.h"
#include "common/connection/connection_settings.h"
#include "common/connection/database_kind.h"

#include <QString>

class DbConnection;
class RunContext;
class UiHooks;

struct ArgumentosConexao {
    QString _ATipoConexao;
    QString _ANomeServ;
    QString _ACaminhoNomeBase;
    QString _AUsuario;
    QString _ASenha;
    QString _ACharSet;
    QString _ADialeto;
    bool _ATestar = false;
    bool _AWinAutentic = false;
    QString _ADriverVersao;
};

// The configuration the kind's layer gets (parameter lines, connection string, provider...).
DriverConfiguration ConfiguracaoDriverConexao(DatabaseKind kind, const ArgumentosConexao& a);

// The connection settings that open() and clones use.
ConnectionSettings ConfiguracaoConexao(DatabaseKind kind, const ArgumentosConexao& a);

struct AmbienteConexao {
    UiHooks& ui;
    RunContext& contexto;
    Programa programa;
};

bool ConectarBase(const AmbienteConexao& ambiente, const ArgumentosConexao& a, DbConnection* _ASQLConect,
                  DbConnection* _AZConnection, DbConnection* _AADOConnection);
