#pragma once
// The settings of a bulk-insert run for its target kind (Firebird, SQL Server,
// PostgreSQL), read once at the start of the run from the settings table (a missing one
// is stored with its default), and the run's two work folders: the mapped folder, where
// this program writes the work files (created with its parents), and the physical
// folder, the same place as the database server sees it, named only inside the
// statements the server runs. Each is the setting, given a trailing separator, then the
// kind's folder and "Cnv" followed by the project id: "<folder>/BULK_INSERT_POSTGRES/Cnv7/".
// A folder written with backslashes (a Windows server's path) keeps them.
#include "engine/run/conversion_formats.h"

#include <QString>

class DbConnection;
class UiHooks;

struct ConfiguracaoBulk {
    bool suportado = false;       // a kind the bulk path loads (else no setting is read)
    QString pastaMapeada;
    QString pastaFisica;
    // The kind's folder under the physical folder setting ("<folder>/BULK_INSERT_FB"), as
    // the server sees it: every project's work folder lies under it, so it is the one folder
    // a server that reads the files itself must be allowed to read.
    QString pastaFisicaDoTipo;
    QString delimitador;          // SQL Server and PostgreSQL: BLKINS_DELIMINITADOR_*, trimmed
    QString removerArquivo;       // SQL Server and PostgreSQL: BLKINS_REMOV_ARQCSV_* ("S" deletes)
    FormatosConversao formatos;   // the kind's date, time and date-time formats, the case setting
};

// The kind's sub-folder ("BULK_INSERT_FB", ...); empty for a kind the bulk path does not load.
QString SubpastaBulk(const QString& tipoDestino);

// The kind's folder under a folder setting: the setting and the kind's sub-folder.
QString PastaBulkDoTipo(const QString& pastaConfigurada, const QString& tipoDestino);

// A work folder of a project: the kind's folder, then "Cnv" + id.
QString PastaTrabalhoBulk(const QString& pastaConfigurada, const QString& tipoDestino, int conversaoId);

// Reads the settings of the kind and prepares the mapped folder. Raises
// ErroBaseConhecimento when the settings cannot be read.
ConfiguracaoBulk LerConfiguracaoBulk(const QString& tipoDestino, int conversaoId, DbConnection& vesk, UiHooks& ui);
