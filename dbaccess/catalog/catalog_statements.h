#pragma once
// The statements by which the catalogue routines ask a database what it holds: the
// table-list query of each kind, the record count, the one-row form of a field-list
// query, the candidates of the row-limit probe and the Firebird table lookup. Text only:
// no connection. No name read from a catalogue is pasted into these texts; the one lookup
// by name (the Firebird table) takes it as a bound parameter.
#include "common/connection/database_kind.h"
#include "common/config/settings_reader.h"

#include <QString>
#include <QStringList>
#include <optional>

// Lines of a statement built line by line, as a list of lines gives them to the server.
inline const QString kQuebraLinhaSQL = QStringLiteral("\r\n");

// How the rows of a table-list statement are read.
enum class LeituraListaTabelas {
    PrimeiraColuna,       // the first column of each row (dbExpress layer)
    ColunaTabelas,        // the column TABELAS (the other layers)
    EsquemaETabela,       // SCHEMANAME and TABLENAME, put together as the kind lists them
};

struct ConsultaListaTabelas {
    QString sql;
    LeituraListaTabelas leitura = LeituraListaTabelas::PrimeiraColuna;
};

// The table-list statement of the kind; none for a kind that lists its tables through the
// connection's own table list (the ADO kinds, and Sybase when DEFAULT_OWNER_SYBASE_OR is
// "N") and for a name that is no kind. Reads OWNER_TABLE_ORACLE ("N") for Oracle and
// DEFAULT_OWNER_SYBASE_OR ("S") for Sybase.
std::optional<ConsultaListaTabelas> MontarConsultaListaTabelas(const QString& tipo,
                                                               const LeitorConfiguracao& configuracao);

// SELECT COUNT(1) over the trimmed table text (which may carry an alias or a join), with a
// WHERE line when the condition is not blank. The ADO layer names the column with AS and,
// with the bracket option, puts the table in square brackets.
QString MontarSQLQtdRegistros(const QString& tabela, Layer camada, const QString& condicao, bool colchetes);

// The row-limit keyword of a kind for field lists: "FIRST", "TOP" or empty. ODBC gets empty
// here: its keyword is probed on the data source (MontarSQLPrimeiroRegistro).
QString PalavraLimiteDoTipo(const QString& tipo);

// The statement whose fields a field list reads: a table name (a text without SELECT)
// selects no rows; a query is cut to one row with the keyword, LIMIT 1 or ROWNUM by kind.
QString MontarSQLListaCampos(const QString& texto, const QString& tipo, const QString& palavraLimite,
                             bool colchetes);

// The two statements the row-limit probe tries, FIRST first; none when the text holds no
// SELECT or its first select item already holds FIRST or TOP.
QStringList CandidatosPrimeiroRegistro(const QString& texto);

// The lookup of a user table (not a view) by name; the name is its one positional parameter.
QString SQLExisteTabelaFirebird();
