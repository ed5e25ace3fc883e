#pragma once
// GetFontesODBC: the ODBC data sources of this machine, listed through the unixODBC
// driver manager (SQLDataSources) in place of the Windows registry: the current user's
// sources (ODBCINI, else ~/.odbc.ini) and the machine's (ODBCSYSINI/odbc.ini, else
// /etc/odbc.ini).
#include <QStringList>

enum EscopoODBC { odbcUsuario = 1, odbcSistema = 2 };

// AEscopo: bit 1 the user's sources, bit 2 the machine's. ADriver, when not empty, keeps
// only the sources whose driver name contains it (letter case matters). The user's names
// come first, then the machine's, and the whole list is sorted without regard to letter
// case; a name in both scopes is listed twice.
QStringList GetFontesODBC(int AEscopo, const QString& ADriver = {});
