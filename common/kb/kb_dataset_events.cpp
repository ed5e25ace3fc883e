/*
 * Attaches the data module's handlers to four datasets: target tables, field mappings, schedules
 * and documents. Before a target table is posted, antesDePostarTabela runs these steps in order.
 * It fills the project and id on insert, posts the field grid, runs ChecagemFinalizada, sets or
 * clears the finished date, and logs a changed source SQL. ChecagemFinalizada reads the row being
 * posted from the dataset and leaves its verdict in VESK_CONVERSAO_VERIFICADO. gravarImediatamente
 * turns on write-back for a dataset; a failed write shows an error and cancels silently.
 */
#include "common/kb/kb_dataset_events.h"

#include "common/connection/database_kind.h"
#include "common/kb/kb_dataset_definitions.h"
#include "common/kb/kb_error.h"
#include "common/kb/kb_generators.h"
#include "common/repository/project_repository_query.h"
#include "common/repository/project_repository_source_sql.h"
#include "common/runtime/run_context.h"
#include "common/text/general_routines.h"
#include "common/ui/silent_cancel.h"
#include "common/ui/uihooks.h"

#include <QDateTime>

namespace {

// kSim and kNao are the 'S'/'N' values of the knowledge base's flag columns, and kVerificado names
// the column holding the finished mark, which the checks read and overwrite.
const QString kSim = QStringLiteral("S");
const QString kNao = QStringLiteral("N");
const QString kVerificado = QStringLiteral("VESK_CONVERSAO_VERIFICADO");

// The "finished" checks of a target table, each counting rows of the knowledge base for
// the table being posted.
class ChecagemFinalizada {
public:
    // The id is read once, here, so antesDePostarTabela builds the checker only after it has set
    // the id of an inserted row.
    ChecagemFinalizada(KbDataset& tabelas, DbConnection& kb, const ContextoExecucao& contexto, UiHooks& ui)
        : tabelas_(tabelas), kb_(kb), contexto_(contexto), ui_(ui),
          tabelaId_(tabelas.atual(QStringLiteral("VESK_CONVERSAO_TABELAS_ID")))
    {
    }

    void executar()
    {
        // Any value but 'S' skips every check.
        if (!finalizada())
            return;
        // This is the one refusal that stops the checks: without a source, no count runs.
        if (tabelas_.atual(QStringLiteral("VESK_CONVERSAO_TABELA_ORIGEM")).isNull()) {
            recusar(QStringLiteral("Atenção Tabela Não pode ser marcada como finalizada pois não existe Tabela/SQL de "
                                   "Origem Informado."));
            return;
        }
        // Every check runs, even after an earlier one refused the mark.
        const int modo = tabelas_.atual(QStringLiteral("VESK_CONVERSAO_TP_EXEC")).toInt();
        const QString& destino = contexto_.TipoBaseDestino;
        // A CSV destination skips the mapped-field check and the check for value mappings without
        // a file.
        if (!IsKind(Aparar(destino), DatabaseKind::CSV)) {
            if (contarCampos(QStringLiteral("VESK_CONVERSAO_CONVERTE = 'S'")) == 0)
                recusar(QStringLiteral("Atenção tabela não pode ser marcada como finalizada pois não existe nenhum campo "
                                       "mapeado."));
            // The question comes only when an active value mapping of this table has no file;
            // answering no clears the mark without a warning.
            if (existeDeparaSemArquivo()
                && !ui_.perguntar(QStringLiteral("Atenção não existe arquivo vinculado a um do(s) depara(s). Deseja "
                                                 "marcar a tabela como \"Finalizada\" assim mesmo?")))
                tabelas_.definir(kVerificado, kNao);
        }
        // Mode 3 produces an insert-or-update script. Outside SQLite it needs a field marked for
        // matching and, on Oracle or PostgreSQL, also a primary-key field. SQLite's
        // insert-or-replace, checked next, needs only the primary key. Mode 4 needs a key field or
        // some update condition.
        if (modo == 3 && !IsKind(destino, DatabaseKind::SQLite)) {
            if (contarCampos(QStringLiteral("VESK_CONVERSAO_CAMPOS_MATCH = 'S'")) == 0)
                recusar(QStringLiteral("Atenção tabela não pode ser marcada como finalizada pois não existe nenhum campo "
                                       "marcado a coluna \"Mach\" para ser gerado o Script de Insert or Update ."));
            if ((IsKind(destino, DatabaseKind::Oracle) || IsKind(destino, DatabaseKind::PostgreSQL))
                && contarCampos(QStringLiteral("VESK_CONVERSAO_CAMPO_PK = 'S'")) == 0)
                recusar(QStringLiteral("Atenção tabela não pode ser marcada como finalizada pois não existe chave "
                                       "primária na tabela selecionada para ser gerado o Script de Insert or Update ."));
        }
        if (modo == 3 && IsKind(destino, DatabaseKind::SQLite)
            && contarCampos(QStringLiteral("VESK_CONVERSAO_CAMPO_PK = 'S'")) == 0)
            recusar(QStringLiteral("Atenção tabela não pode ser marcada como finalizada pois não existe chave primária "
                                   "na tabela selecionada para ser gerado o Script de Insert or Replace ."));
        if (modo == 4
            && contarCampos(QStringLiteral("(VESK_CONVERSAO_CAMPO_PK = 'S' OR VESK_CONVERSAO_CAMPOS_CONDIUP IS NOT NULL)"))
                   == 0)
            recusar(QStringLiteral("Atenção tabela não pode ser marcada como finalizada pois não existe chave primária "
                                   "ou não foi informado nenhuma condição na coluna [Codição Update]."));
    }

private:
    bool finalizada() const { return tabelas_.atual(kVerificado).toString() == kSim; }

    void recusar(const QString& aviso)
    {
        ui_.mostrarAviso(aviso);
        tabelas_.definir(kVerificado, kNao);
    }

    // A count that cannot be made cannot let the table pass: its error is shown and the
    // mark refused.
    qint64 contar(const QString& sql, const QVariantList& valores)
    {
        // A failed count returns -1, which never equals 0 and is never above 0. The refusal that
        // count fed therefore stays silent, and the error already shown stands for it.
        try {
            QSqlQuery q = ExecutarNaBase(kb_, sql, valores);
            return ProximoRegistro(q) ? q.value(0).toLongLong() : 0;
        } catch (const ErroBaseConhecimento& e) {
            ui_.mostrarErro(e.texto());
            tabelas_.definir(kVerificado, kNao);
            return -1;
        }
    }

    qint64 contarCampos(const QString& condicao)
    {
        // Only the table id is bound; the condition is one of the fixed texts above, joined after
        // AND. With id 7 and VESK_CONVERSAO_CONVERTE = 'S', it counts table 7's converted fields.
        return contar(QStringLiteral("SELECT COUNT(1) QTD FROM VESK_CONVERSAO_CAMPOS\n"
                                     "WHERE VESK_CONVERSAO_TABELAS_ID = ? AND ")
                          + condicao,
                      {tabelaId_});
    }

    bool existeDeparaSemArquivo()
    {
        return contar(QStringLiteral("SELECT COUNT(1) QTD FROM VESK_FROMTO_SETTINGS\n"
                                     "WHERE VESK_CONVERSAO_ID = ? AND VESK_CONVERSAO_TABELAS_ID = ?\n"
                                     "  AND VESK_FROMTO_SETTINGS_PATHFILE IS NULL AND VESK_FROMTO_SETTINGS_ACTIVE = 'S'"),
                      {contexto_.ConversaoAtualId, tabelaId_})
               > 0;
    }

    KbDataset& tabelas_;
    DbConnection& kb_;
    const ContextoExecucao& contexto_;
    UiHooks& ui_;
    QVariant tabelaId_;
};

void antesDePostarTabela(KbDataset& tabelas, KbDataset& campos, DbConnection& kb, RunContext& contexto, UiHooks& ui)
{
    // One copy of the run context serves the whole post, so the checks and the history step see
    // the same project, destination and source-changed flag.
    const ContextoExecucao atual = contexto.snapshot();
    if (tabelas.estado() == KbDataset::Estado::Inserindo) {
        tabelas.definir(QStringLiteral("VESK_CONVERSAO_ID"), atual.ConversaoAtualId);
        // Without a generator value the id is left to the table's trigger, never 0.
        const int id = GetSeqConvTabela(kb, ui);
        tabelas.definir(QStringLiteral("VESK_CONVERSAO_TABELAS_ID"), id > 0 ? QVariant(id) : QVariant());
    }
    // The field grid posts first, and its write-back is on for post, so its pending row is in the
    // knowledge base before the checks count VESK_CONVERSAO_CAMPOS.
    if (campos.estado() != KbDataset::Estado::Navegando)
        campos.postar();

    ChecagemFinalizada(tabelas, kb, atual, ui).executar();

    // The date is the workstation's current time if the mark survived the checks, and null
    // otherwise, including rows that were never 'S'.
    tabelas.definir(QStringLiteral("VESK_CONVERSAO_DATA_FINCV"),
                    tabelas.atual(kVerificado).toString() == kSim ? QVariant(QDateTime::currentDateTime()) : QVariant());

    if (atual.SQLOrigemAlterado) {
        const QVariant id = tabelas.atual(QStringLiteral("VESK_CONVERSAO_TABELAS_ID"));
        try {
            // The version being replaced goes to the history before the row is written.
            GravarLogSQLOrigem(id.toInt(), kb);
        } catch (const ErroBaseConhecimento& e) {
            ui.mostrarErro(QStringLiteral("Ocorreu o Seguinte erro ao Gravar o Histórico do SQL de Origem: ") + e.texto());
            throw CancelamentoSilencioso();
        }
    }
}

void gravarImediatamente(KbDataset& dataset, DbConnection& kb, UiHooks& ui, bool aoPostar, bool aoExcluir)
{
    dataset.setGravacaoImediata(&kb, aoPostar, aoExcluir);
    dataset.aoFalharGravacao = [&ui](KbDataset&, const QString& erro) {
        ui.mostrarErro(QStringLiteral("Ocorreu o Seguinte erro ao Gravar o Registro: ") + erro);
        throw CancelamentoSilencioso();
    };
}

}  // namespace

// GetProximoGenerator reports through erros rather than throwing. Its first line is shown and 0
// returned, which antesDePostarTabela stores as a null id.
int GetSeqConvTabela(DbConnection& kb, UiHooks& ui)
{
    QStringList erros;
    const int id = GetProximoGenerator(0, kb, &erros, QStringLiteral("GEN_VESK_CONVERSAO_TABELAS_ID"));
    if (!erros.isEmpty()) {
        ui.mostrarErro(erros.first());
        return 0;
    }
    return id;
}

void LigarEventosDatasets(DatasetsBase& datasets, DbConnection& kb, RunContext& contexto, UiHooks& ui)
{
    KbDataset& tabelas = datasets.cdsConvTabelas();
    KbDataset& campos = datasets.cdsCampos();

    // New target tables start at order 999, unverified and in execution mode 1. The database's own
    // default for the mark is 'S', so this 'N' is what new rows carry.
    tabelas.aoNovoRegistro = [](KbDataset& ds) {
        ds.definir(QStringLiteral("VESK_CONVERSAO_ORDEM"), 999);
        ds.definir(kVerificado, kNao);
        ds.definir(QStringLiteral("VESK_CONVERSAO_TP_EXEC"), 1);
    };
    tabelas.antesDePostar = [&campos, &kb, &contexto, &ui](KbDataset& ds) {
        antesDePostarTabela(ds, campos, kb, contexto, ui);
    };
    gravarImediatamente(tabelas, kb, ui, true, true);

    // A blank or whitespace-only default such as "  " is stored as NULL, not as text.
    campos.antesDePostar = [](KbDataset& ds) {
        const QString padrao = QStringLiteral("VESK_CONVERSAO_CAMPO_DEFAULT");
        if (Aparar(ds.atual(padrao).toString()).isEmpty())
            ds.definir(padrao, QVariant());
    };
    // Field mappings write back on post only; the schedules below write back on post and delete,
    // and documents on post only.
    gravarImediatamente(campos, kb, ui, true, false);

    gravarImediatamente(datasets.cdsAgendamento(), kb, ui, true, true);
    gravarImediatamente(datasets.cdsDocumento(), kb, ui, true, false);
}
