#pragma once
// Value mappings ("De/Para") at run time: the active mappings of a target table are
// loaded from their value-mapping files once per table, each row indexed by its key, and
// looked up for every record of a field whose default is the mapping marker
// "{<" + source fields joined by "||" + ">}".
//
// Loading works on the run's own knowledge-base connection. A missing, unlinked or
// unreadable file leaves its mapping without rows (every lookup then falls back to the
// source value) and is reported as a warning in the logs, never silently. A file written
// before keys of several compared fields had a separator keeps its rows: the run reads the
// key of every source row first (ChavesOrigemDepara) and applies each old key as the
// editor does (ChavesAntigasDepara); a record whose old key is ambiguous is refused.
#include "engine/run/conversion_formats.h"
#include "engine/record/record_logs.h"
#include "engine/record/record_values.h"
#include "engine/record/value_mapping_keys.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <vector>

class DbConnection;
class LinhaOrigem;

struct TValueFromTo {
    QString Campo;   // receiving target field, trimmed
    QString Value;   // the row's text in that field's column (empty for null)
};

struct TDataFromTo {
    QString Key;     // the row's OVT_SOURCE text
    QVector<TValueFromTo> Values;
};

// What the search of a record's key in one mapping found.
struct BuscaDepara {
    const TDataFromTo* linha = nullptr;
    // Not found, and the key runs together into an old key of the file that cannot be told
    // to belong to it (more than one key of the source runs together into it).
    bool ambigua = false;
    QString chaveAntiga;   // that old key
};

// One loaded mapping of a table: its rows in file order and a hash index by key (the
// first row of a key wins, as a scan in file order would find it).
class TListFromTo {
public:
    QVector<TDataFromTo> FDataFromTo;
    int FTableId = 0;
    QStringList FFieldName;   // receiving target fields, as stored (split at "||")
    QString arquivo;          // the file's path, for the messages

    // Indexes the rows. With chavesAntigas (a mapping of several compared fields), a key
    // without the separator is an old key (ChavesAntigasDepara): it is applied only to the
    // one key of the source that runs together into it, once considerarChave has been
    // given the keys of every source row.
    void indexar(bool chavesAntigas = false);
    bool temChavesAntigas() const { return !antigas_.vazia(); }
    void considerarChave(const QString& chaveAtual) { antigas_.considerar(chaveAtual); }

    // The row of exactly this key.
    const TDataFromTo* procurar(const QString& chave) const;
    // The row of the key, or the row of the old key that belongs to it; an old key it runs
    // together into that belongs to no key or another one makes it ambiguous.
    BuscaDepara buscar(const QString& chave) const;
    // Whether FFieldName holds the field (letter case ignored).
    bool recebe(const QString& campoDestino) const;

private:
    QHash<QString, int> indice_;
    QHash<QString, int> indiceAntigas_;   // old key -> its first row
    ChavesAntigasDepara antigas_;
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
// files, and of files written before keys had the separator, go to both logs. A
// knowledge-base error raises ErroBaseConhecimento.
DeparaTabela CarregarDeparaTabela(int ATabelaId, int AConversaoId, DbConnection& AConexao, const LogsRegistro& logs,
                                  int AThread);

// The keys of the source rows for the mappings of a table whose files hold old keys: the
// run reads every source row once, before the first record, and gives it here, so that an
// old key is applied to a record only when no other key of the source runs together into
// the same text, as the editor gives it to a row of its table. Each mapping takes the keys
// the markers of the fields it receives make of the row.
class ChavesOrigemDepara {
public:
    ChavesOrigemDepara(DeparaTabela& depara, const std::vector<CampoConversao>& campos);
    // Whether a mapping needs the keys (none: the source need not be read for them).
    bool necessaria() const { return !mapeamentos_.empty(); }
    void considerar(const LinhaOrigem& linha, const FormatosConversao& formatos);

private:
    struct Mapeamento {
        TListFromTo* lista;
        QVector<QStringList> marcadores;   // source names of each marker of its fields
    };
    std::vector<Mapeamento> mapeamentos_;
};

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
// source fields in the current row, joined by the separator; a blank key
// (ChaveDeparaEmBranco) is not looked up; a later mapping of the table that holds
// the key overrides an earlier one. Found: the mapped text written by the field's type
// code (blank: "NULL"). Not found: the source column's own literal (no source field:
// "NULL"). textoMapeado is the mapped text before quoting, or, for date and time codes,
// the finished literal. Raises ErroValorCampo when a mapped text cannot be read as the
// field's type, and ErroValorRecusado when the key runs together into an ambiguous old key
// of a mapping and no later mapping holds it: the record is refused rather than written
// with its source value where a mapped one belongs.
ResultadoDepara ValorDepara(const QString& padrao, const QString& campoDestino, const QString& tipo,
                            const QString& campoOrigem, int tabelaId, const DeparaTabela& depara,
                            const LinhaOrigem& linha, const FormatosConversao& formatos, const LogsRegistro& logs,
                            int gravados);
