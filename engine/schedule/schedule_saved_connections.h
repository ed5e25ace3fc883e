#pragma once
// How the service connects a scheduled project's sides: straight from the project's
// saved sections of the configuration file (BaseOstraveltOrg<id> / BaseOstraveltDest<id>)
// through GetConfigConexaoIni and ConectarBase, on the data module's connection of the
// kind's access layer. A success is written to the service's log; a failure's diagnostic
// reaches that log through the data module's UiHooks, as ConectarBase reports it.
// Runs on the data module's thread; opens no window.
#include "engine/schedule/schedule_runner.h"

#include <functional>

class ConexaoAgendamentoConfiguracao : public ConexaoLadosAgendamento {
public:
    using Registrar = std::function<void(const QString&)>;
    // registrar: the service's log (GravarLogServico with its own error handling).
    ConexaoAgendamentoConfiguracao(TDMOstravelt& dm, Registrar registrar);

    LadoAgendamento conectar(int conversaoId, TTypeConnection lado) override;

private:
    TDMOstravelt& dm_;
    Registrar registrar_;
};
