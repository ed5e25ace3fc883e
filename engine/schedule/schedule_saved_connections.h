#pragma once
// How a scheduled project's sides get connected: straight from the project's saved
// sections of the configuration file (BaseOstraveltOrg<id> / BaseOstraveltDest<id>)
// through GetConfigConexaoIni and ConectarBase. A success is written to the given log (the
// service's); a failure's diagnostic goes through the data module's UiHooks, as
// ConectarBase reports it.
//
// Where a side is opened depends on the program. The service has no wizard and opens it
// on the data module's connection of the kind's access layer. The desktop program's data
// module connections are the ones the user has open in step 2: a scheduled run must never
// close or replace those, nor change the kinds and paths of the user's run context, so
// the desktop's timer uses connections and a run context of the strategy's own.
// Runs on the data module's thread; opens no window.
#include "common/connection/db_connection.h"
#include "common/runtime/run_context.h"
#include "engine/schedule/schedule_runner.h"

#include <array>
#include <functional>
#include <memory>

class ConexaoAgendamentoConfiguracao : public ConexaoLadosAgendamento {
public:
    using Registrar = std::function<void(const QString&)>;
    enum class Conexoes {
        DoModulo,   // the data module's connections and run context (the service)
        Proprias    // connections and a run context of this object's own (the desktop)
    };
    // registrar: the service's log (GravarLogServico with its own error handling); may be empty.
    ConexaoAgendamentoConfiguracao(TDMOstravelt& dm, Registrar registrar, Conexoes conexoes = Conexoes::DoModulo);
    ~ConexaoAgendamentoConfiguracao() override;

    LadoAgendamento conectar(int conversaoId, TTypeConnection lado) override;
    // Closes the connections of its own (nothing with DoModulo): for after a pass, once the
    // runner has copied them for its runs.
    void fecharConexoesProprias();

private:
    DbConnection& conexaoDoLado(Layer layer, bool origem);
    RunContext& contexto();

    TDMOstravelt& dm_;
    Registrar registrar_;
    Conexoes conexoes_;
    // Conexoes::Proprias: source and target per access layer, and the run context that
    // GetConfigConexaoIni and ConectarBase write instead of the user's.
    std::array<std::unique_ptr<DbConnection>, 6> proprias_;
    RunContext contextoProprio_;
};
