#pragma once
// CarregarExternalTableFB: the load step of a Firebird target. The server creates the
// table's external table (NomeTabelaExterna) over the work file (its script file), copies
// it into the target table with one INSERT ... SELECT (the null marker turned back into
// NULL, the blanks that pad each value dropped, Boolean columns read from their one
// letter), and drops it again; rows the file could not carry are inserted with bound
// values after the copy; every work file is deleted in every case. Only mapped fields
// with a source column take part (a field without one has no column in the file). The
// statements write the target table exactly as the table list shows it, so a name that
// needs quotes (a reserved word, lower or mixed case, a blank) means that table and never
// its twin of another case; it is looked up by the name the catalogue holds.
//
// A failing load is logged with its causes (a server that refuses external files gets
// the firebird.conf hint) and ends the whole bulk run by a silent cancellation; a target
// table that does not exist is said so alone and ends the run the same way.
#include <QString>
#include <QStringList>

class TransacaoConexao;
struct TabelaBulk;

// The copy statement of a table from its external table, for the load and for tests.
QString ComandoCopiaExterna(const TabelaBulk& tabela);

// The lines that tell how to let a server that refuses external files read the work
// files: firebird.conf's ExternalFileAccess restricted to the kind's work folder as the
// server sees it (pastaServidor), and where the two work-folder paths are set.
QStringList ConselhoAcessoArquivoExterno(const QString& pastaServidor);

// transacao: the table's transaction on the target (begun here when not open). Raises
// CancelamentoSilencioso after a failure it has logged.
void CarregarExternalTableFB(const TabelaBulk& tabela, TransacaoConexao& transacao);
