#pragma once
// The values and the statement of one source record: for every receiving target field
// its value (source column, default with variables, auto-increment sequence, placeholder
// expression, value mapping, field code) written as a literal of the target kind, the
// keep conditions and the skip flag that decide whether the record is taken, and the
// completed statement; and the execution of that statement on the target.
//
// The table run uses it like this, in the run's own thread:
//
//   CamposTabelaConversao campos = LerCamposTabelaConversao(tabelaId, kb);  // the field query
//   ... campos.modo / campos.condicaoLimpeza for the clear of mode 1 ...
//   LinhaOrigem linha(consultaOrigem);                       // after the source query is open
//   RegistrosTabela registros(campos, ambiente);             // once per table
//   while (record) {
//       RegistroMontado r = registros.montar(linha, gravados);
//       if (r.tomado && run) RegistrosTabela::executar(r, destino);  // raises ErroExecucaoSQL
//   }
//
// Everything read from the knowledge base (field settings, type codes, defaults with
// variables, update conditions with variables) is read once per table; per record only
// strings are built. Nothing here begins, commits or rolls back a transaction.
#include "engine/run/conversion_formats.h"
#include "engine/record/record_logs.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class DbConnection;
class LinhaOrigem;
class TCodeImplement;
class UiHooks;
struct DeparaTabela;

// One row of the table's field query: a field with VESK_CONVERSAO_CONVERTE = 'S', in
// VESK_CONVERSAO_CAMPO_DEST_POSI order. Texts trimmed as stored.
struct CampoConversao {
    int id = 0;                    // VESK_CONVERSAO_CAMPOS_ID
    int posicao = 0;               // VESK_CONVERSAO_CAMPO_DEST_POSI
    QString origem;                // VESK_CONVERSAO_CAMPO_ORIGEM; may be empty
    QString autoIncremento;        // VESK_CONVERSAO_CAMPO_DEST_ATIN ('N' when empty)
    QString padrao;                // VESK_CONVERSAO_CAMPO_DEFAULT ("NULL" when null)
    QString tipoNome;              // VESK_CONVERSAO_CAMPO_DEST_TPCP
    QString destino;               // VESK_CONVERSAO_CAMPO_DESTINO
    bool match = false;            // VESK_CONVERSAO_CAMPOS_MATCH = 'S'
    bool chave = false;            // VESK_CONVERSAO_CAMPO_PK = 'S'
    QString manter;                // VESK_CONVERSAO_CAMPOS_MANTER: "", "1" Is Null, "2" Is Not Null
    QString codigoAtivo;           // VESK_CONVERSAO_CAMPOS_CODE_ATV ('N' when null)
    QString codigo;                // VESK_CONVERSAO_CAMPOS_CODE (as stored)
    QString condicaoUpdate;        // VESK_CONVERSAO_CAMPOS_CONDIUP (as stored)
};

// What the field query tells of a table.
struct CamposTabelaConversao {
    int tabelaId = 0;
    QString tabelaDestino;         // VESK_CONVERSAO_TABELA_DESTINO, trimmed
    int modo = 0;                  // VESK_CONVERSAO_TP_EXEC of the first row; 0 when there is none
    QString condicaoLimpeza;       // VESK_CONVERSAO_TP_EXEC_CONDICA of the first row
    std::vector<CampoConversao> campos;
};

// Runs the field query of a table on the run's knowledge-base connection (bound table
// id). Raises ErroBaseConhecimento when it fails.
CamposTabelaConversao LerCamposTabelaConversao(int tabelaId, DbConnection& baseConhecimento);

// What the run hands to the pipeline once per table. Pointers must outlive the object.
struct AmbienteRegistros {
    QString tabela;                        // the table's name as the run logs it
    int conversaoId = 0;
    int threadId = 0;
    QString tipoOrigem;                    // the run's source kind name
    const FormatosConversao* formatos = nullptr;   // the run's formats (its tipoDestino is the target kind)
    DbConnection* baseConhecimento = nullptr;      // this thread's knowledge-base connection (variables)
    UiHooks* ui = nullptr;                 // what the type routines would show (unknown type names)
    LogsRegistro logs;
    TCodeImplement* script = nullptr;      // the run's script object; none: field code is not run
    const DeparaTabela* depara = nullptr;  // the table's value mappings; none: no mapping
    // The target connection: what the target table's columns hold is read from its
    // catalogue once per table, and values a column would change are refused. None (a
    // preview): only what the target kind holds is checked.
    DbConnection* destino = nullptr;
    // Where the target table's columns are read when `destino` is none (a preview): the
    // statements name each column exactly as that catalogue holds it. None, with no
    // `destino` either: each field is written as the mapping stores it.
    DbConnection* catalogo = nullptr;
};

// One record's outcome.
struct RegistroMontado {
    QString comando;            // the complete statement with its terminator
    bool tomado = true;         // false: a keep condition or the field code skipped the record
    bool parametros = false;    // the statement holds ":" + source field references to bind
    QVariantList valores;       // the values of those references, in order, as their columns take them
    // Not empty: a value of the record cannot be written as it is (or could not be made at
    // all while its ":" + field reference would reach the target unbound); the record is
    // not executed, and this text, which names the field and the value, is its error.
    QString recusa;
};

class RegistrosTabela {
public:
    // Prepares the table: statement head, receiving fields, type codes, defaults and
    // update conditions with their variables replaced (lines of variables that are not
    // found go to the logs now), and tells the script object that a new table starts.
    // Raises ErroVariavel when the variables cannot be read.
    RegistrosTabela(const CamposTabelaConversao& campos, const AmbienteRegistros& ambiente);
    ~RegistrosTabela();
    RegistrosTabela(const RegistrosTabela&) = delete;
    RegistrosTabela& operator=(const RegistrosTabela&) = delete;

    int modo() const;
    // The statement head (MontarSQLGravacao list kind 1, trimmed); empty when the table
    // has no field to convert.
    QString cabeca() const;
    // Upper-cased target names of the fields that receive values.
    QStringList camposRecebem() const;

    // The record's values and statement on the current row of the source. gravados is the
    // table's count of records taken so far (it appears in some log lines). A field whose
    // value cannot be made is logged and the record goes on (its value then refers to the
    // source field as a parameter). Raised are only what no field handler takes:
    // script::ScriptAbort (field code stopped by the run's stop request or a runaway
    // recursion) and CancelamentoSilencioso.
    RegistroMontado montar(const LinhaOrigem& linha, int gravados);

    // Executes a record's statement on the target connection, its ":" + field references
    // bound to the record's values. Raises ErroExecucaoSQL with the database's message
    // when it fails (and for a file kind, which cannot be written), and with the record's
    // refusal without reaching the target.
    static void executar(const RegistroMontado& registro, DbConnection& destino);
    // Executes a statement with the values of its parameters, in order.
    static void executarComando(const QString& comando, const QVariantList& valores, DbConnection& destino);
    // Why no statement can be run on the target (a file kind, read through a private
    // copy); nullopt when statements can run there.
    static std::optional<QString> destinoSomenteLeitura(const DbConnection& destino);

private:
    struct Estado;
    std::unique_ptr<Estado> e_;
};
