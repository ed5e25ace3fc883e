/*
 * Opens one run's own connections from its settings copies (target, then source, then knowledge
 * base) and owns each clone it makes until fechar or the destructor drops it.
 */
#include "engine/run/run_connections.h"

#include "common/connection/db_connection.h"
#include "common/errors/ostravelt_error.h"
#include "engine/run/run_logs.h"

ConexoesExecucao::ConexoesExecucao() = default;

ConexoesExecucao::~ConexoesExecucao() { fechar(); }

bool ConexoesExecucao::abrir(const CopiasConexoesExecucao& c, LogsConversao& logs)
{
    // Zeos copies go through their own clone function, and every other layer goes through
    // ClonarConexao. Each connection gets its own tag: for threadId 5, the target is tagged 5, the
    // source 6 and the knowledge base 7.
    auto abrirCopia = [](const CopiaConexao& copia, int tag) {
        return copia.layer == Layer::Zeos ? ClonarConexaoZeos(copia, tag) : ClonarConexao(copia, tag);
    };
    auto linhaErro = [](const QString& tipo, const std::exception& e) {
        return QStringLiteral("Erro ao Conectar Base (") + tipo + QStringLiteral("). Erro: ") + TextoErro(e);
    };
    if (c.destino) {
        try {
            destinoPropria_ = abrirCopia(*c.destino, c.threadId);
            destino_ = destinoPropria_.get();
        } catch (const std::exception& e) {
            logs.logar(linhaErro(c.tipoDestino, e));
            return false;
        }
    }
    if (c.origem) {
        try {
            origemPropria_ = abrirCopia(*c.origem, c.threadId + 1);
            origem_ = origemPropria_.get();
        } catch (const std::exception& e) {
            // Only a dbExpress source ends the run. Any other layer's failure goes to the schedule
            // log alone, and origem_ stays null.
            if (c.origem->layer == Layer::DbExpress) {
                logs.logar(linhaErro(c.tipoOrigem, e));
                return false;
            }
            logs.agendamento(linhaErro(c.tipoOrigem, e));
        }
    }
    // A connection already open is lent and never stored in veskPropria_, so fechar does not close
    // it.
    if (c.veskAberta) {
        vesk_ = c.veskAberta;
    } else if (c.vesk) {
        try {
            veskPropria_ = ClonarConexao(*c.vesk, c.threadId + 2);
            vesk_ = veskPropria_.get();
        } catch (const std::exception& e) {
            logs.logar(linhaErro(QStringLiteral("Firebird"), e));
            return false;
        }
    }
    return true;
}

void ConexoesExecucao::fechar()
{
    destinoPropria_.reset();
    origemPropria_.reset();
    veskPropria_.reset();
    destino_ = origem_ = nullptr;
    vesk_ = nullptr;
}

void ReabrirConexao(DbConnection* conexao)
{
    if (!conexao)
        return;
    // The settings are read before close so that the reopen uses the same ones.
    const ConnectionSettings s = conexao->settings();
    conexao->close();
    conexao->open(s);
}
