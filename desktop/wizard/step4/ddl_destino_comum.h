#pragma once
// What the step-4 commands on the target's schema share: cutting a generator's text into
// the statements to run, telling a message from DDL, the name and kind of the object a
// statement creates or drops, the target name a source table gets (for the recreate
// test and its DROP TABLE), and the settings reader without the table prefix. Text only;
// no connection, no window.
#include "common/config/settings_reader.h"

#include <QString>
#include <QStringList>

// A generator's text that begins with "MSG" is no DDL.
bool EhMensagemDDL(const QString& texto);
// What such a text shows: the part after its first blank.
QString TextoMensagemDDL(const QString& texto);

// The text cut at ";": each non-blank piece, trimmed, with ";" appended (none for an
// Oracle target).
QStringList DividirComandosDDL(const QString& texto, const QString& tipoDestino);

// The name of the constraint, key or index a statement creates or drops: the word after
// "CONSTRAINT", else after "KEY" (MySQL's DROP FOREIGN KEY), else after "INDEX", up to
// the next blank, "(" or ";"; empty when none of them stands in it.
QString NomeObjetoDDL(const QString& comando);
// "Unique" for a statement that declares a constraint, else "Index".
QString TipoObjetoIndice(const QString& comando);

// The name the target table of a source table has: the source's bare name (its schema
// left out for SQL Server, Sybase, PostgreSQL and Oracle sources, ".csv" for CSV files),
// qualified by the target's schema for SQL Server, PostgreSQL and Oracle targets (not
// again when both sides are SQL Server or PostgreSQL and the name carries one; never
// between two Oracle bases), with PREFIXO_TABELAS_DEST after the schema. This is the
// name the target list shows when the table exists there.
QString NomeTabelaDestinoDerivado(const QString& tipoOrigem, const QString& tipoDestino, const QString& tabela,
                                  const LeitorConfiguracao& configuracao);

// The reader with PREFIXO_TABELAS_DEST blank: statements on names that already carry
// their prefix (the names the target lists) must not add it again.
LeitorConfiguracao SemPrefixoTabelas(LeitorConfiguracao configuracao);
