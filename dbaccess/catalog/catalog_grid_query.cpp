/*
 * Runs a grid query for one side. It clears the grid's columns, builds the SELECT from the text
 * and the side's kind, and binds the grid to the side's dataset. It then opens a query on the data
 * module's connection for the layer the SELECT builder chose. Any std::exception along the way
 * becomes a message in the memo, or in an error dialog when there is none. Afterwards the grid's
 * columns are created from whatever field names the dataset then holds.
 */
#include "dbaccess/catalog/catalog_grid_query.h"

#include "common/errors/ostravelt_error.h"
#include "common/runtime/dm_ostravelt.h"
#include "common/ui/wait_and_alerts.h"
#include "dbaccess/connection/gui_thread_events.h"
#include "dbaccess/connection/query_factory.h"

#include <stdexcept>

namespace {

ConjuntoDadosGrade& conjuntoDoLado(ConjuntosNavegacao& conjuntos, bool origem, std::optional<Layer> classe)
{
    if (origem)
        return conjuntos.cdsBaseOrigem;
    // On the target side ADO has its own dataset, and every other layer, including an unknown one,
    // uses cdsBaseDestino.
    return classe == Layer::Ado ? conjuntos.cdsBaseAdoDest : conjuntos.cdsBaseDestino;
}

}  // namespace

void ConsultarDadosGrid(const QString& ASQL, int APacote, ConjuntosNavegacao& conjuntos, MemoErroGrade* AMemo,
                        GradeConsulta& AGrade, const QString& AOrigemDestino, TDMOstravelt& dm,
                        const AmbienteGrade& ambiente)
{
    UiHooks& ui = dm.ui();
    const WaitGuard aguarde(ui, QStringLiteral("Aguarde Consultando Registros..."));
    AGrade.removerColunas();
    if (ASQL.trimmed().isEmpty()) {
        ui.mostrarAviso(QStringLiteral("Não há SQL a ser executado."));
        return;
    }

    const bool origem = AOrigemDestino == QLatin1String("Origem");
    const ContextoExecucao contexto = dm.contexto().snapshot();
    std::optional<Layer> classe;
    ConjuntoDadosGrade* conjunto = nullptr;
    try {
        // The builder sets classe to the layer of the side's kind, and that layer picks both the
        // dataset and the query's connection.
        const QString sql = GetSQLSelectTabela(ASQL, AOrigemDestino, classe,
                                               {contexto.TipoBaseOrigem, contexto.TipoBaseDestino},
                                               ambiente.configuracao, ambiente.substituirVariaveis);
        ProcessarMensagensPendentes();
        conjunto = &conjuntoDoLado(conjuntos, origem, classe);
        AGrade.ligarDados(*conjunto);
        // The dataset is closed before the packet size is set, because the size takes effect only
        // at the next opening.
        conjunto->fechar();
        conjunto->setTamanhoPacote(APacote);
        // The side is passed as 1 for the source and 2 for the target.
        std::unique_ptr<ConnectionQuery> consulta = CriarQueryConexao(classe, origem ? 1 : 2, {}, {}, &dm);
        if (!consulta)
            throw std::runtime_error(QStringLiteral("O tipo de base \"%1\" não tem conexão.")
                                         .arg(origem ? contexto.TipoBaseOrigem : contexto.TipoBaseDestino)
                                         .toStdString());
        consulta->setSQL(sql);
        conjunto->abrir(std::move(consulta));
        if (AMemo)
            AMemo->mostrar(false);
        AGrade.mostrarGrade(true);
    } catch (const std::exception& e) {
        const QString mensagem = TextoErro(e);
        if (AMemo) {
            AGrade.mostrarGrade(false);
            AMemo->mostrar(true);
            AMemo->limpar();
            AMemo->adicionar(mensagem);
        } else {
            // Every layer shows the error when there is no memo to hold it.
            ui.mostrarErro(QStringLiteral("Ocorreu o Seguinte Erro.: ") + mensagem);
        }
    }

    ProcessarMensagensPendentes();
    // After a failure, no columns are created: either no dataset was chosen, or the chosen dataset
    // was closed and cleared by fechar or by a failed abrir.
    AGrade.criarColunas(conjunto ? conjunto->nomesCampos() : QStringList());
    ProcessarMensagensPendentes();
}
