/*
 * Sets up and runs conversions for the run tests: the constructor creates a project in a test
 * knowledge base, tabela links each target table to its source query and fills its field mapping
 * from the two real catalogues, and campos turns the run options into the thread's field set with
 * copies of the source, target and knowledge-base connections. executar and executarJuntos then
 * start TExecutarScript threads, wait up to 300000 ms for each, and return their logs. A log
 * subclass counts the INSERT lines it receives, so a run can be stopped, or a callback fired, at a
 * given statement.
 */
#include "conversion_fixture.h"

#include "common/config/settings_store.h"
#include "dbaccess/catalog/catalog_fields.h"
#include "dbaccess/connection/connection_clone.h"
#include "dbaccess/repository/project_repository_field_mapping.h"
#include "engine/run/conversion_thread.h"

#include <QThread>
#include <functional>
#include <stdexcept>

namespace {

// Stops the run once the log shows the given number of statements, or does something else
// on the run's thread when one statement is shown, before it runs.
class LogComParada : public MemoLista {
public:
    // Every line is kept, but only lines starting with INSERT are counted.
    void adicionar(const QString& linha) override
    {
        // Stored before counting, so the statement that triggers a stop or the callback is already
        // in the log.
        MemoLista::adicionar(linha);
        if (!linha.startsWith(QStringLiteral("INSERT")))
            return;
        ++vistos_;
        // A count of 0 never stops the run, and the equality makes the stop fire only once.
        if (alvo_ && parar_ && vistos_ == parar_)
            alvo_->finalizar();
        // The counter is at least 1 here, so a statement number of 0 never fires the callback.
        if (evento_ && vistos_ == registroDoEvento_)
            evento_();
    }
    void pararApos(int registros, ControleExecucao* alvo)
    {
        parar_ = registros;
        alvo_ = alvo;
    }
    void aoMostrar(int registro, std::function<void()> evento)
    {
        registroDoEvento_ = registro;
        evento_ = std::move(evento);
    }

private:
    int parar_ = 0;
    int vistos_ = 0;
    // Not owned; only its finalizar is called.
    ControleExecucao* alvo_ = nullptr;
    int registroDoEvento_ = 0;
    std::function<void()> evento_;
};

}  // namespace

// Both databases get the same Firebird charset.
ConversaoDeTeste::ConversaoDeTeste(BaseReal origem, BaseReal destino, const QString& charsetFirebird)
    : origem_(origem, 0, charsetFirebird), destino_(destino, 0, charsetFirebird)
{
    projeto_ = kb_.criarProjeto(QStringLiteral("Projeto de teste"));
}

int ConversaoDeTeste::tabela(const QString& destino, const QString& origem, int ordem, int modo, const QVariant& condicao)
{
    TabelaDeTeste t;
    t.destino = destino;
    t.origem = origem;
    t.ordem = ordem;
    t.modo = modo;
    t.condicao = condicao;
    const int id = kb_.incluirTabela(projeto_, t);
    AmbienteCatalogo catalogo(ui_);
    catalogo.configuracao = LeitorConfiguracaoBase(kb_.conexao(), ui_);
    DbConnection* o = &origem_.conexao();
    DbConnection* d = &destino_.conexao();
    // Zeos connections go in the Zeos arguments and the others in the generic ones, the unused one
    // of each pair being null.
    const bool zo = o->layer() == Layer::Zeos;
    const bool zd = d->layer() == Layer::Zeos;
    AtualizarCamposConversao(id, destino, origem, destino_.tipoBase(), origem_.tipoBase(), true, zo ? nullptr : o,
                             zd ? nullptr : d, kb_.conexao(), false, true, zo ? o : nullptr, zd ? d : nullptr, catalogo);
    // Remembered as the default table selection of later runs.
    linhas_ << linhaTabela(id);
    return id;
}

QString ConversaoDeTeste::linhaTabela(int id)
{
    // The trimmed target name as stored, followed by the id in parentheses, such as "CLIENTES(5)".
    return kb_.valor(QStringLiteral("SELECT TRIM(VESK_CONVERSAO_TABELA_DESTINO) FROM VESK_CONVERSAO_TABELAS "
                                    "WHERE VESK_CONVERSAO_TABELAS_ID = ?"),
                     {id})
               .toString()
        + QStringLiteral("(%1)").arg(id);
}

CamposExecutarScript ConversaoDeTeste::campos(const OpcoesExecucao& o)
{
    CamposExecutarScript c;
    c.TipoExecucao = o.tipoExecucao;
    c.Previa = !o.arquivoPrevia.isEmpty();
    c.ExportaArqText = o.arquivoPrevia;
    // Forced on whenever a stop or an event is asked for, since both count INSERT lines that reach
    // the log.
    c.MostrarScript = o.mostrarScript || o.pararAposRegistros > 0 || o.registroDoEvento > 0;
    c.AbortScriptErros = o.abortar;
    c.IgnoreExceptions = o.ignorarExcecoes;
    c.NumMaxErros = o.maxErros;
    c.CommitarCadaRegt = o.commit;
    c.esperarCadaComando = o.esperarCadaComando;
    // 0 means no schedule and gives an empty id.
    c.Agendamento_id = o.agendamento ? QString::number(o.agendamento) : QString();
    c.TpBaseOrg = origem_.tipoBase();
    c.TpBaseDest = destino_.tipoBase();
    c.ConversaoId = projeto_;
    // Explicit tables replace the ones added with tabela; entries are joined by carriage returns.
    c.TabelasSelecionadas = (o.tabelas.isEmpty() ? linhas_ : o.tabelas).join(QLatin1Char('\r'));
    c.TipoBaseDestino = destino_.tipoBase();
    // Each connection is copied by layer; a Zeos copy goes in the Zeos field, any other in the
    // custom field.
    const CopiaConexao copiaOrigem = CopiarConexao(origem_.conexao());
    const CopiaConexao copiaDestino = CopiarConexao(destino_.conexao());
    (copiaOrigem.layer == Layer::Zeos ? c.ZConnectOrig : c.CustomConectOrg) = copiaOrigem;
    (copiaDestino.layer == Layer::Zeos ? c.ZConnectDest : c.CustomConectDest) = copiaDestino;
    c.CustomConectVesk = CopiarConexao(kb_.conexao());
    return c;
}

std::vector<ResultadoExecucao> ConversaoDeTeste::executarJuntos(const OpcoesExecucao& o, int quantas)
{
    // Each thread gets its own log, so the results stay apart; no stop or event is wired here.
    std::vector<std::shared_ptr<LogComParada>> logs;
    std::vector<std::shared_ptr<TExecutarScript>> threads;
    for (int i = 0; i < quantas; ++i) {
        logs.push_back(std::make_shared<LogComParada>());
        CamposExecutarScript c = campos(o);
        c.controles.MemLogs = logs.back();
        threads.push_back(TExecutarScript::criar(c, registro_, ui_));
    }
    // All threads are created before any starts, so their runs overlap.
    for (const auto& thread : threads)
        thread->iniciar();
    std::vector<ResultadoExecucao> resultados(quantas);
    for (int i = 0; i < quantas; ++i) {
        // Waits one thread at a time, each for up to 300000 ms, so the total wait can be longer.
        resultados[i].terminou = threads[i]->aguardarTermino(300000);
        resultados[i].log = logs[i]->linhas();
    }
    return resultados;
}

ResultadoExecucao ConversaoDeTeste::executar(const OpcoesExecucao& o)
{
    auto log = std::make_shared<LogComParada>();
    CamposExecutarScript c = campos(o);
    c.controles.MemLogs = log;
    auto thread = TExecutarScript::criar(c, registro_, ui_);
    // The log keeps the thread's pointer to call finalizar once the statement count is reached.
    log->pararApos(o.pararAposRegistros, thread.get());
    log->aoMostrar(o.registroDoEvento, o.evento);
    thread->iniciar();
    ResultadoExecucao r;
    r.terminou = thread->aguardarTermino(300000);
    r.log = log->linhas();
    r.threads = registro_.threads();
    r.tabelas = registro_.tabelas();
    return r;
}
