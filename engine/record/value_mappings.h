#pragma once
// Value mappings ("De/Para") at run time: the active mappings of a target table are
// loaded from their value-mapping files once per table, each row indexed by its key, and
// looked up for every record of a field whose default is the mapping marker
// "{<" + source fields joined by "||" + ">}".
//
// Loading works on the run's own knowledge-base connection. A missing, unlinked or
// unreadable file leaves its mapping without rows (every lookup then falls back to the
// source value) and is reported as a warning in the logs, never silently.
#include "engine/run/conversion_formats.h"
#include "engine/record/record_logs.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <vector>

class DbConnection;
class LinhaOrigem;

// What stands between the values of a key of several compared fields, in the value-mapping
// editor's queries, in its files and in the run alike: the unit separator, a control
// character that no text of a key holds, so that (1, 23) and (12, 3) stay two keys. A key
// of one field has none.
inline constexpr QChar kSeparadorChaveDepara = QChar(0x1F);

struct TValueFromTo {
    QString Campo;   // receiving target field, trimmed
    QString Value;   // the row's text in that field's column (empty for null)
};

struct TDataFromTo {
    QString Key;     // the row's OVT_SOURCE text
    QVector<TValueFromTo> Values;
};

// Whether every key of a mapping's rows holds the separator (a file of a mapping of
// several compared fields written since keys have one).
bool ChavesComSeparador(const QVector<TDataFromTo>& linhas);

// One loaded mapping of a table: its rows in file order and a hash index by key (the
// first row of a key wins, as a scan in file order would find it).
class TListFromTo {
public:
    QVector<TDataFromTo> FDataFromTo;
    int FTableId = 0;
    QStringList FFieldName;   // receiving target fields, as stored (split at "||")

    void indexar();
    const TDataFromTo* procurar(const QString& chave) const;
    // Whether FFieldName holds the field (letter case ignored).
    bool recebe(const QString& campoDestino) const;

private:
    QHash<QString, int> indice_;
};

// One mapped field of a table as the bulk path's file writer reads it (trimmed target
// field, source field, stored type name, auto-increment flag, code, code flag).
struct TSettingFields {
    QString Target;
    QString Source;
    QString TypeField;
    QString AutoInc;
    QString Code;
    QString CodeAtivo;
};

// The mappings of one table and what the table run needs at its end.
struct DeparaTabela {
    std::vector<TListFromTo> mapeamentos;   // in the order the knowledge base returned them
    QString limparVinculo = QStringLiteral("N");   // "S": clear the file links after the table
    QString ids = QStringLiteral("0");             // mapping ids whose link is cleared, joined by ", "
};

// The table's active mappings of the project, each with its file's rows. The line
// "Carregando Arquivo Depara: ..." goes to the run log; warnings of missing or unreadable
// files go to both logs. A knowledge-base error raises ErroBaseConhecimento.
DeparaTabela CarregarDeparaTabela(int ATabelaId, int AConversaoId, DbConnection& AConexao, const LogsRegistro& logs,
                                  int AThread);

// The rows of one mapping's file (its path and receiving fields read from the mapping's
// settings). Missing or unreadable files give no rows and a warning.
QVector<TDataFromTo> CarregarArquivoDepara(int AFromToId, DbConnection& AConexao, const LogsRegistro& logs,
                                           int AThread);

// The result of the lookup of one field of one record.
struct ResultadoDepara {
    QString valor;            // the literal for the statement
    bool encontrado = false;  // the record's key was found in a mapping of the field
    QString textoMapeado;     // what the field's code receives (see below)
    bool parametro = false;   // not found: the source blob is bound as a parameter
};

// The lookup of a field whose default holds "{": the key is the texts of the marker's
// source fields in the current row, concatenated; a later mapping of the table that holds
// the key overrides an earlier one. Found: the mapped text written by the field's type
// code (blank: "NULL"). Not found: the source column's own literal (no source field:
// "NULL"). textoMapeado is the mapped text before quoting, or, for date and time codes,
// the finished literal. Raises ErroValorCampo when a mapped text cannot be read as the
// field's type.
ResultadoDepara ValorDepara(const QString& padrao, const QString& campoDestino, const QString& tipo,
                            const QString& campoOrigem, int tabelaId, const DeparaTabela& depara,
                            const LinhaOrigem& linha, const FormatosConversao& formatos, const LogsRegistro& logs,
                            int gravados);
