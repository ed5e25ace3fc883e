// The target list's commands that remove: drop the selected tables, their foreign keys or
// their indexes and uniques, delete their rows; and the grid's delete of the current
// link's target table. Each asks first; the list commands log into a new occurrence
// window and go on after a failing statement.
#include "common/config/settings_store.h"
#include "common/errors/ostravelt_error.h"
#include "common/runtime/dm_ostravelt.h"
#include "common/ui/silent_cancel.h"
#include "dbaccess/ddl/ddl_data_module.h"
#include "dbaccess/dialect/target_table_statements.h"
#include "dbaccess/script/script_runner.h"
#include "desktop/base/guarded_slot.h"
#include "desktop/wizard/step4/ddl_destino.h"
#include "desktop/wizard/step4/ddl_destino_comum.h"
#include "desktop/wizard/step4/lista_tabelas_etapa4.h"
#include "desktop/wizard/step4/listas_etapa4.h"
#include "desktop/wizard/step4/registro_ocorrencias.h"
#include "desktop/wizard/tfrm_frame_get_set_sel_tables_conv.h"
#include "editors/project/tfrm_aux_ocorrencia.h"

#include <functional>

namespace {

// The selected target tables when the focused one is among them and the user said Yes;
// empty otherwise (after the warning, or the No).
QStringList confirmarTabelasDestino(TfrmFrameGetSetSelTablesConv& frame, const QString& aviso, const QString& pergunta)
{
    // The focus check runs first, so the question is asked only when a focused table exists. Both
    // the warning and a No give an empty list, which callers take as nothing to do.
    ListaTabelasEtapa4* lista = frame.lstBoxTablesDest();
    if (frame.exigirTabelaFocada(lista, aviso).isEmpty() || !frame.ui().perguntar(pergunta))
        return {};
    return lista->nomesSelecionados();
}

// Drop tables, delete rows: one statement per table, then the lists are loaded again.
void removerPorTabela(TfrmFrameGetSetSelTablesConv& frame, const QString& aviso, const QString& pergunta,
                      AcaoComandoSQL acao, const std::function<QString(const QString& tabela)>& comando)
{
    const QStringList tabelas = confirmarTabelasDestino(frame, aviso, pergunta);
    // An empty list returns before the refresh guard below exists, so a declined command does not
    // reload the lists.
    if (tabelas.isEmpty())
        return;
    // The refresh runs from a destructor, so the lists reload however the loop ends, the early
    // return included. The log is declared later and so is destroyed first, before the reload.
    struct Atualizar {
        TfrmFrameGetSetSelTablesConv& frame;
        ~Atualizar()
        {
            runGuarded(frame.ui(), [this] { frame.btnAtualizar1Click(); });
        }
    } atualizar{frame};
    TDMOstravelt& dm = frame.modulo();
    const AmbienteScriptSQL ambiente = AmbienteDoModulo(dm);
    DbConnection* destino = ConexaoDoLado(dm, TTypeConnection::tcDestino);
    RegistroOcorrencias log(frame, kCaptionOcorrencias, {kProcessoFinalizado});
    for (const QString& tabela : tabelas) {
        const QString texto = comando(tabela);
        // An empty statement means the dialect has no such command for the target kind, and the
        // first such table ends the run. The row delete always appends ';', so only the drop can
        // reach this branch.
        if (texto.isEmpty()) {
            log.adicionar(QStringLiteral("Rotina Indisponivel para Base de dados de Destino (")
                          + dm.contexto().snapshot().TipoBaseDestino + QLatin1Char(')'));
            return;
        }
        // Each table's statement is run and logged on its own under its table's name, and the loop
        // goes on to the next table after a failure.
        ExecutarComandoDestino(ambiente, destino, texto, log, QStringLiteral("Tabela: ") + tabela, acao);
    }
}

// What tells the drop of foreign keys from the drop of indexes.
struct RemocaoObjetos {
    QString aviso;
    QString pergunta;
    // gerador builds one table's statements from the data module, kind and table; descricao labels
    // each statement in the log.
    std::function<QString(TDMOstravelt&, const QString& tipo, const QString& tabela)> gerador;
    std::function<QString(const QString& comando, const QString& tabela)> descricao;
};

// Unlike removerPorTabela, this does not reload the lists afterwards.
void removerObjetos(TfrmFrameGetSetSelTablesConv& frame, const RemocaoObjetos& r)
{
    const QStringList tabelas = confirmarTabelasDestino(frame, r.aviso, r.pergunta);
    if (tabelas.isEmpty())
        return;
    TDMOstravelt& dm = frame.modulo();
    const QString tipo = dm.contexto().snapshot().TipoBaseDestino;
    RegistroOcorrencias log(frame, kCaptionOcorrencias, {kProcessoFinalizado});
    // Access targets are refused after confirmation, before any statement is built, and only the
    // log reports it.
    if (IsKind(tipo, DatabaseKind::Access)) {
        log.adicionar(QStringLiteral("Rotina Indisponivel para Base de dados de Destino (") + tipo + QLatin1Char(')'));
        return;
    }
    const AmbienteScriptSQL ambiente = AmbienteDoModulo(dm);
    DbConnection* destino = ConexaoDoLado(dm, TTypeConnection::tcDestino);
    for (const QString& tabela : tabelas) {
        // A table may yield several statements, each run and logged on its own.
        const QStringList comandos = ComandosDoGerador([&] { return r.gerador(dm, tipo, tabela); }, tipo, log);
        for (const QString& comando : comandos) {
            ExecutarComandoDestino(ambiente, destino, comando, log, r.descricao(comando, tabela), AcaoComandoSQL::Remover);
            // An empty entry after each statement spaces the statements apart in the occurrence
            // window.
            log.adicionar(QString());
        }
    }
}

}  // namespace

void RemoverTabelasDestino(TfrmFrameGetSetSelTablesConv& frame)
{
    // The listed names are the target's own: they already carry the table prefix, and the
    // statement names exactly the table listed.
    const QString tipo = frame.modulo().contexto().snapshot().TipoBaseDestino;
    // tipo is read before the confirmation and captured by reference; the lambda runs only inside
    // removerPorTabela, while tipo still exists.
    removerPorTabela(frame,
                     QStringLiteral("Selecione uma Tabela para ser Removida. Selecione em (Tabelas Base de Destino)."),
                     QStringLiteral("Deseja Realmente Remover a(s) Tabela(s) Selecionada(s)?"), AcaoComandoSQL::Remover,
                     [&](const QString& tabela) { return GetSQLDropTableListada(tipo, tabela); });
}

void ExcluirDadosTabelasDestino(TfrmFrameGetSetSelTablesConv& frame)
{
    const QString tipo = frame.modulo().contexto().snapshot().TipoBaseDestino;
    // Here ';' is appended for every kind, while the grid's single-table delete leaves it off for
    // Oracle.
    removerPorTabela(frame,
                     QStringLiteral("Selecione uma Tabela para ser Excluído os Dados. Selecione em (Tabelas Base de "
                                    "Destino)."),
                     QStringLiteral("Deseja Realmente Excluir os Dados da(s) Tabela(s) Selecionada(s)?"),
                     AcaoComandoSQL::ExcluirDados,
                     [&](const QString& tabela) { return GetSQLDeleteTabelaListada(tipo, tabela) + QLatin1Char(';'); });
}

void RemoverForeignKeysDestino(TfrmFrameGetSetSelTablesConv& frame)
{
    removerObjetos(
        frame,
        {QStringLiteral("Selecione uma Tabela para ser Removida a(s) Foreign Key. Selecione em (Tabelas Base de Destino)."),
         QStringLiteral("Deseja Realmente Remover a(s) Foreign Key das Tabela(s) Selecionada(s)?"),
         [](TDMOstravelt& dm, const QString& tipo, const QString& tabela) {
             return GetSQLDropForeignKeys(dm, tipo, tabela, QStringLiteral("Destino"));
         },
         [](const QString& comando, const QString& tabela) {
             // The log line has the form "Chave Estrangeira: <name taken from the statement> -
             // Tabela: <table>".
             return QStringLiteral("Chave Estrangeira: ") + NomeObjetoDDL(comando) + QStringLiteral(" - Tabela: ") + tabela;
         }});
}

void RemoverIndicesDestino(TfrmFrameGetSetSelTablesConv& frame)
{
    removerObjetos(
        frame,
        {QStringLiteral("Selecione uma Tabela para ser Removido os Indices/Uniques. Selecione em (Tabelas Base de "
                        "Destino)."),
         QStringLiteral("Deseja Realmente Remover o(s) Indices/Uniques das Tabela(s) Selecionada(s)?"),
         [](TDMOstravelt& dm, const QString& tipo, const QString& tabela) {
             return GetSQLDropIndices(dm, tipo, tabela, QStringLiteral("Destino"));
         },
         [](const QString& comando, const QString& tabela) {
             // The same form, prefixed with what TipoObjetoIndice reads from the statement, so
             // indexes and uniques are told apart in the log.
             return TipoObjetoIndice(comando) + QStringLiteral(": ") + NomeObjetoDDL(comando) + QStringLiteral(" - Tabela: ")
                    + tabela;
         }});
}

// This works on the grid's current link rather than the list's selection, and it does not reload
// the lists.
void ExcluirDadosTabelaGrade(TfrmFrameGetSetSelTablesConv& frame)
{
    const QString aviso = QStringLiteral("Selecione uma Tabela para Excluir os Dados.");
    const QString tabela = frame.campoAtual(QStringLiteral("VESK_CONVERSAO_TABELA_DESTINO")).toString().trimmed();
    // A missing current row or a blank target name only warns.
    if (frame.linhaAtual() < 0 || tabela.isEmpty()) {
        frame.ui().mostrarAviso(aviso);
        return;
    }
    if (!frame.ui().perguntar(QStringLiteral("Deseja Realmente Remover(Limpar) os Dados da Tabela [") + tabela
                              + QStringLiteral("]?")))
        return;
    TDMOstravelt& dm = frame.modulo();
    const QString tipo = dm.contexto().snapshot().TipoBaseDestino;
    // Oracle takes the statement without a trailing ';', and every other kind gets one.
    const bool oracle = IsKind(tipo, DatabaseKind::Oracle);
    // The runner's wait window and its "Confirma Transação?" report the outcome.
    ExecutarScriptSQL(AmbienteDoModulo(dm), GetSQLDeleteTabelaListada(tipo, tabela) + (oracle ? QString() : QStringLiteral(";")),
                      ConexaoDoLado(dm, TTypeConnection::tcDestino), {}, {}, false, true, nullptr,
                      QStringLiteral("Tabela: ") + tabela, nullptr, false, true);
}
