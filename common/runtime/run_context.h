#pragma once
// The program-wide run context: what the wizard (or the schedule runner) sets and the
// engine and editors read when they start work. Guarded: read it as a snapshot, change
// it under the lock. A running worker never reads it: it takes its inputs by value.
#include <QString>
#include <functional>
#include <mutex>

struct ContextoExecucao {
    int ConversaoAtualId = 0;
    int ConversaoAnteriorId = 0;
    QString TipoBaseOrigem;
    QString TipoBaseDestino;
    QString DriverVersaoOrigem;
    QString TabelasSelecionadas;          // lines "TABLE(id)"
    QString FiltroStatusThreads;
    QString CaptionConversaoSelecionada;
    QString IdiomaSistema;
    QString NomeConversaoAtual;
    bool SQLOrigemAlterado = false;
    QString CaminhoNomeBase;              // the database argument of the last ConectarBase call
    QString DiretorioCSVOrigem;           // CSV or Paradox source folder
    QString DiretorioCSVDestino;
    QString DelimitadorCSVDestino;
    bool ExportarCamposSQLArquivo = false;
    QString ServicoAtivo;                 // ATIVAR_SERVICE read at start
    QString ControleUsuarioAtivo;         // ATIVA_CONTROLE_USUARIO read at the connection
    QString UsuarioLogado;                // login of the signed-in user; empty when none
    bool AdministradorLogado = false;     // the signed-in user is the built-in administrator

    // Nobody is signed in any more.
    void sairUsuario()
    {
        UsuarioLogado.clear();
        AdministradorLogado = false;
    }
};

class RunContext {
public:
    ContextoExecucao snapshot() const
    {
        std::lock_guard lock(mutex_);
        return dados_;
    }
    void alterar(const std::function<void(ContextoExecucao&)>& alteracao)
    {
        std::lock_guard lock(mutex_);
        alteracao(dados_);
    }

private:
    mutable std::mutex mutex_;
    ContextoExecucao dados_;
};
