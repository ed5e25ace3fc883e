#pragma once
// How step 6 turns the command the user chose into a run (ExecutarConversao, steps 1 to
// 5): which kind of run (TipoExecucao) each command starts for each target kind, the
// questions asked on the way (the preview's file, the bulk-insert warning) and the
// caption of the priority dialog. No widget: the questions go through UiHooks, so the
// table of commands, kinds and answers is tested without a window.
#include <QString>

class UiHooks;

// The run commands by component name: ExecutarScript1, MenuItem1 and btnExecutar run,
// SalvarparaArquivoTexto1 and MenuItem2 preview into a file, BulkInsert1 and MenuItem3
// bulk insert. Any other name runs.
enum class ComandoExecucao { Executar, Previa, BulkInsert };
ComandoExecucao ComandoDoComponente(const QString& nomeComponente);

// TipoExecucao: 1 conversion (also the preview), 2 bulk insert, 3 export to files. A CSV
// target always exports, whichever command was used.
int ModoExecucao(ComandoExecucao comando, const QString& tipoBaseDestino);

// The priority dialog's caption for the mode.
QString LegendaPrioridade(int modo);

// The log pop-up's "Bulk Insert" runs only for these target kinds.
bool BulkInsertDisponivel(const QString& tipoBaseDestino);

// The preview file as the frame uses it: empty when nothing was chosen, ".txt" added
// when the name does not hold ".TXT" in any letter case.
QString NomeArquivoTexto(const QString& escolhido);

// The questions of ExecutarConversao before the priority dialog.
struct DecisaoExecucao {
    bool iniciar = false;      // false: the user stopped; nothing starts
    int modo = 1;
    bool previa = false;
    QString arquivoPrevia;     // the preview's file; empty otherwise
    QString legendaPrioridade;
};
DecisaoExecucao DecidirExecucao(const QString& nomeComponente, const QString& tipoBaseDestino, UiHooks& ui);

// Texts of the frame that its tests and the save of the log share.
inline const QString kAvisoBulkInsert = QStringLiteral(
    "Atenção ao selecionar a opção Bulk Insert o Ostravelt irá realizar um Insert dos dados. Caso em algumas das "
    "tabelas esteja utilizando a opção de atualização esta rotina não irá levar isso em consideração. Deseja "
    "Continuar?");
inline const QString kAtencaoBulkInsert = QStringLiteral("ATENÇÃO");
inline const QString kBulkInsertIndisponivel =
    QStringLiteral("Rotina Bulk Insert Disponível Somente para a Base de Destino Firebird/SQLServer/PostgreSQL...");
inline const QString kFiltroArquivoTexto = QStringLiteral("Arquito Texto(*.txt)");
inline const QString kTituloSalvarArquivo = QStringLiteral("Salvar Como");
