// One table of a conversion run: hooks, transactions, the source read and counted, the
// clear of mode 1, the record loop with its commits, errors and stop requests, and the
// table's end.
#include "common/connection/db_connection.h"
#include "common/connection/database_kind.h"
#include "common/errors/ostravelt_error.h"
#include "common/ui/silent_cancel.h"
#include "common/runtime/thread_registry.h"
#include "common/text/table_list_line.h"
#include "common/text/variables.h"
#include "dbaccess/connection/connection_loss.h"
#include "dbaccess/connection/connection_query.h"
#include "dbaccess/repository/project_repository_run_stamps.h"
#include "dbaccess/dialect/sql_literal.h"
#include "dbaccess/connection/sql_text_executor.h"
#include "dbaccess/repository/project_repository_source_select.h"
#include "engine/run/conversion_formats.h"
#include "engine/record/hook_scripts.h"
#include "engine/record/record_batch.h"
#include "engine/record/record_values.h"
#include "engine/run/run_status.h"
#include "engine/script/code_implement.h"
#include "engine/script/script_error.h"
#include "engine/record/source_row.h"
#include "engine/run/clear_statement.h"
#include "engine/run/table_conversion_run.h"
#include "engine/record/value_mappings.h"

#include <QDateTime>

#include <algorithm>

namespace {

// Start lines show the time as "dd/MM/yyyy HH:mm:ss"; agoraFim joins date and time with a colon
// instead, as the end lines of a table show it.
QString agora() { return QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")); }
QString agoraFim() { return QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy:HH:mm:ss")); }

// While the record loop runs: the run knows its batch, and field code that reads the
// target first lets the statements in flight be answered. Lines still held when the loop
// ends belong to records whose outcome never came (the run ended first): they go.
class LoteEmUso {
public:
    // Points the run's lote_ at this batch and hooks the script's connection, so field code that
    // reaches the target first calls liberarConexao on the batch. The hook captures the batch by
    // reference, so it must be removed before that batch is destroyed.
    LoteEmUso(LoteRegistros*& emUso, LoteRegistros& lote, TCodeImplement* script, LogsConversao& logs)
        : emUso_(emUso), script_(script), logs_(logs)
    {
        emUso_ = &lote;
        if (script_)
            script_->CodeConnection().antesDoDestino = [&lote] { lote.liberarConexao(); };
    }
    // Undoes the constructor: held log lines are dropped, lote_ is cleared so verificarParada and
    // abortar no longer reach the batch, and the hook is removed.
    ~LoteEmUso()
    {
        logs_.descartarRetidas();
        emUso_ = nullptr;
        if (script_)
            script_->CodeConnection().antesDoDestino = nullptr;
    }
    // Not copyable: each instance undoes exactly one install, and a copy's destructor would clear
    // lote_ and the hook while the loop still runs.
    LoteEmUso(const LoteEmUso&) = delete;
    LoteEmUso& operator=(const LoteEmUso&) = delete;

private:
    // A reference to the run's own lote_ pointer, so the constructor's assignment and the
    // destructor's reset change the run's member itself.
    LoteRegistros*& emUso_;
    TCodeImplement* script_;
    LogsConversao& logs_;
};

}  // namespace

// Builds the script environment from the run's options and the knowledge-base connection; the
// regional formats are copied only once formatos_ exists, otherwise AmbienteScriptSQL keeps its
// own.
AmbienteScriptSQL ExecucaoConversao::ambienteScript() const
{
    AmbienteScriptSQL a(ambiente_.ui);
    a.ConversaoAtualId = p_.ConversaoId;
    a.TipoBaseOrigem = p_.TpBaseOrg;
    a.TipoBaseDestino = p_.TpBaseDest;
    a.SQLConectionBaseOstravelt = vesk_;
    if (formatos_)
        a.regional = formatos_->regional;
    return a;
}

// The batch and the held lines are dropped before the rollback, so no outcome that arrives later
// is counted or logged against the work being undone.
void ExecucaoConversao::abortar(const QString& linha, FimExecucao motivo)
{
    // Outcomes still awaited, and the lines held after them, belong to records after this
    // end: they are dropped, as those records would never have been made.
    if (lote_)
        lote_->descartar();
    logs_.descartarRetidas();
    trDestino_.rollback();
    // fim_ keeps the reason given; it stays empty only when the run ends by a failure.
    fim_ = motivo;
    logs_.logar(linha);
    if (motivo == FimExecucao::ConexaoPerdida) {
        // The server is gone: the target holds what the last commit left. The statements
        // shown since then are listed again apart, as undone.
        logs_.logar(QStringLiteral("%1 registros gravados (último commit), %2 descartados")
                        .arg(gravadosTabela_)
                        .arg(enviadosDesdeCommit_ - falhasDesdeCommit_)
                    + sufixo());
        // comandosDesdeCommit_ is filled only when MostrarScript is on, and failed records'
        // entries were emptied by registroRespondido, so this lists just the statements the
        // rollback undid.
        QStringList desfeitos;
        for (const QString& comando : comandosDesdeCommit_)
            if (!comando.isEmpty())
                desfeitos << comando;
        if (!desfeitos.isEmpty()) {
            logs_.execucao(QStringLiteral("Comandos desfeitos pelo rollback, não gravados na base de destino:"));
            for (const QString& comando : std::as_const(desfeitos))
                logs_.execucao(comando);
        }
    }
    // The since-commit state is zeroed so nothing later counts the undone records as written.
    enviadosDesdeCommit_ = falhasDesdeCommit_ = 0;
    comandosDesdeCommit_.clear();
    respondidosDesdeCommit_ = 0;
    throw FimDaExecucao{};
}

// Outcomes come in the order records were sent, so respondidosDesdeCommit_ is the index of the
// oldest statement still awaiting one. With MostrarScript off the vector is empty and only the
// failure count moves. Example: three sent, two answered fine, the third fails, so entry 2 is
// emptied and the index becomes 3.
void ExecucaoConversao::registroRespondido(bool falhou)
{
    if (falhou)
        ++falhasDesdeCommit_;
    if (respondidosDesdeCommit_ < comandosDesdeCommit_.size()) {
        if (falhou)
            comandosDesdeCommit_[respondidosDesdeCommit_].clear();
        ++respondidosDesdeCommit_;
    }
}

// Example: 100 sent since the last commit, 4 of which failed, adds 96 to both the table's and the
// run's committed totals.
void ExecucaoConversao::confirmarGravados()
{
    const int gravados = enviadosDesdeCommit_ - falhasDesdeCommit_;
    gravadosTabela_ += gravados;
    gravadosExecucao_ += gravados;
    enviadosDesdeCommit_ = falhasDesdeCommit_ = 0;
    comandosDesdeCommit_.clear();
    respondidosDesdeCommit_ = 0;
}

// Without a thread, as in the preview of the first records, there is no stop to poll and this
// never ends the table.
void ExecucaoConversao::verificarParada(const QString& nome)
{
    if (!p_.thread)
        return;
    // A suspended or stopped run first takes the outcomes still awaited, each followed by
    // its own stop check: a stop then ends the table after the record it was seen at.
    if (lote_ && lote_->pendentes() > 0 && p_.thread->ThreadStatusExec() != TThreadStatusExec::tsRunningExec)
        lote_->resolver();
    // Awaited outcomes are taken before aborting, so records already answered are logged and
    // counted before the rollback discards them.
    if (p_.thread->pedidoParada()) {
        if (lote_)
            lote_->resolver();
        abortar(QStringLiteral("Processo Abortado Conversão Tabela(") + nome + QLatin1Char(')') + sufixo(),
                FimExecucao::ParadaPeloUsuario);
    }
}

// Example: rotulo "Total de Script´s Geradas ", 42 and CLIENTES in thread 3 give "Total de
// Script´s Geradas 42 Para Tabela CLIENTES Thread (3)".
QString ExecucaoConversao::linhaTotal(const QString& rotulo, int quantidade, const QString& nome) const
{
    return rotulo + QString::number(quantidade) + QStringLiteral(" Para Tabela ") + nome + sufixo();
}

void ExecucaoConversao::executarGatilhos(int tabelaId, int tipo)
{
    ParametrosGatilhos g;
    g.tabelaId = tabelaId;
    g.tipo = tipo;
    // Hook types up to kGatilhoOrigemDepois run on the source connection, every later type on the
    // target.
    g.conexao = tipo <= kGatilhoOrigemDepois ? origem_ : destino_;
    g.conexaoOrigem = origem_;
    g.log = p_.controles.MemLogs.get();
    g.baseConhecimento = vesk_;
    g.threadId = p_.threadId;
    g.tipoDestino = p_.TpBaseDest;
    g.tipoOrigem = p_.TpBaseOrg;
    g.conversaoId = p_.ConversaoId;
    g.ui = &ambiente_.ui;
    // The preview file writer is handed to the hooks only when the preview file is open, so their
    // statements can join the file.
    if (previa() && arquivoPrevia_)
        g.escreverArquivo = [this](const QString& linha) { escreverArquivo(linha); };
    try {
        ExecutarGatilhos(g);
    } catch (const CancelamentoSilencioso&) {
        throw FimDaExecucao{};   // the hook runner logged its lines
    }
}

// Only mode 1 clears the target table before its records. In a preview the statement is written to
// the file, with variables replaced only when there is a clear condition. In a real run a failure
// is logged and rolled back but the table goes on, and either way fresh transactions are opened
// for the records.
void ExecucaoConversao::limparTabela(const QString& nome, int modo, const QString& condicao)
{
    if (modo != 1)
        return;
    QString comando = ComandoLimpezaTabela(nome, condicao, p_.TpBaseDest, terminador_);
    const AmbienteScriptSQL a = ambienteScript();
    // Literals use the type from the conversion formats when they exist, otherwise the target's
    // base type from the options.
    const QString tipoDestino = formatos_ ? formatos_->tipoLiteral : p_.TpBaseDest;
    const LiteralTexto literal = [tipoDestino](const QString& v) { return LiteralTextoSQL(v, tipoDestino); };

    if (previa()) {
        if (!arquivoPrevia_)
            return;
        if (!condicao.trimmed().isEmpty())
            comando = SubstituirVariaveis(comando, p_.ConversaoId, *vesk_, a.regional, literal);
        escreverArquivo(comando);
        return;
    }
    const QString removendo = QStringLiteral("Removendo Registros Tabela ") + nome + QStringLiteral(" (Base Destino)") + sufixo();
    logs_.execucao(QString());
    logs_.execucao(removendo);
    logs_.execucao(QString());
    logs_.agendamento(QString());
    logs_.agendamento(removendo);
    try {
        comando = SubstituirVariaveis(comando, p_.ConversaoId, *vesk_, a.regional, literal);
        // Without a target connection the query falls back to the DbExpress layer.
        ConnectionQuery limpeza(destino_ ? destino_->layer() : Layer::DbExpress, destino_);
        limpeza.setSQL(comando);
        limpeza.exec();
        trDestino_.commit();
        logs_.logar(QStringLiteral("Removido Registros Tabela ") + nome + QStringLiteral(" (Base Destino)") + sufixo());
    } catch (const std::exception& e) {
        logs_.logar(QStringLiteral("Erro Ao Executar Script: ") + comando + sufixo());
        logs_.logar(QStringLiteral("Erro(") + TextoErro(e) + QStringLiteral(") ") + sufixo());
        trDestino_.rollback();
    }
    iniciarTransacoes();
}

// The steps run in a fixed order: the table is prepared, the before-hooks run, the source is
// counted and opened, the table is announced, and then the clear, the records and the table's end
// follow.
void ExecucaoConversao::converterTabela(const QString& linha)
{
    TabelaEmConversao t = prepararTabela(linha);
    gatilhosAntes(t);
    const bool temRegistro = abrirOrigem(t);
    anunciarTabela(t);
    // Nothing to read: the table ends at once.
    if (!previa() && t.total == 0) {
        verificarParada(t.nome);
        fimTabela(t);
        return;
    }
    limparTabela(t.nome, t.campos.modo, t.campos.condicaoLimpeza);
    converterRegistros(t, temRegistro);
    // The source query is closed and forgotten after the loop, so the next table's abrirOrigem
    // opens its own.
    leitura_->fechar();
    consultaOrigem_ = nullptr;
    fimTabela(t);
}

TabelaEmConversao ExecucaoConversao::prepararTabela(const QString& linha)
{
    TabelaEmConversao t;
    const LinhaListaTabelas lida = LerLinhaListaTabelas(linha);
    t.nome = lida.nome;
    // An id that is not a number gives 0.
    t.tabelaId = lida.id.toInt();
    const ControlesExecucao& c = p_.controles;

    // Registry, start stamp, the table's fields and source SQL.
    if (!previa()) {
        registrarTabela(t.nome, kStatusRunning);
        // Stamp kind 1 marks the table's start; fimTabela writes kind 2 at its end.
        MarcarInicioFimTabela(ambienteScript(), *vesk_, t.tabelaId, 1);
    }
    logs_.logar(QStringLiteral("Carregando Registros para Tabela de Destino: ") + t.nome + sufixo());
    t.campos = LerCamposTabelaConversao(t.tabelaId, *vesk_);
    t.sqlOrigem = GetSQLOrigemTabela(t.tabelaId, *vesk_, p_.TpBaseOrg);

    // Counters, value mappings.
    if (c.progresso)
        c.progresso->setRegistrosProcessados(0);
    // The timer follows the progress-bar option here, and fimTabela turns it off again.
    if (c.Timer1)
        c.Timer1->setEnabled(p_.ProgressBar);
    logs_.logar(QStringLiteral("Carregando Registros para Depara Tabela de Destino: ") + t.nome + sufixo());
    t.depara = CarregarDeparaTabela(t.tabelaId, p_.ConversaoId, *vesk_, logsRegistro(), p_.threadId);
    return t;
}

void ExecucaoConversao::gatilhosAntes(const TabelaEmConversao& t)
{
    if (previaSemArquivo())
        return;
    executarGatilhos(t.tabelaId, kGatilhoOrigemAntes);
    // For Firebird-family bases the connection the hooks used is reopened after them. The
    // knowledge base is reopened only when it is not the connection the caller opened in this
    // thread.
    if (IsFirebirdFamily(p_.TpBaseOrg))
        ReabrirConexao(origem_);
    executarGatilhos(t.tabelaId, kGatilhoDestinoAntes);
    if (IsFirebirdFamily(p_.TpBaseDest)) {
        ReabrirConexao(destino_);
        if (vesk_ != p_.veskAberta)
            ReabrirConexao(vesk_);
    }
    logs_.execucao(QString());
}

// Returns whether the source has a first row; consultaOrigem_ is left on that row for the record
// loop.
bool ExecucaoConversao::abrirOrigem(TabelaEmConversao& t)
{
    const ControlesExecucao& c = p_.controles;
    // Transactions, variables of the source SQL.
    if (!previa())
        iniciarTransacoes();
    QString erroVariaveis;
    const QString tipoOrigem = origem_ ? origem_->tipoLiterais() : p_.TpBaseOrg;
    t.sqlOrigem = SubstituirVariaveisDefault(t.sqlOrigem, p_.ConversaoId, *vesk_, c.MemLogs.get(), p_.threadId, true,
                                             erroVariaveis, ambienteScript().regional,
                                             [tipoOrigem](const QString& v) { return LiteralTextoSQL(v, tipoOrigem); });
    // Errors from replacing the source SQL's variables go to the schedule log.
    logs_.acrescentarAgendamento(erroVariaveis);

    // The count comes first, on the source connection, while nothing streams on it.
    logs_.logar(QStringLiteral("Aguarde Contando Registros Tabela (") + t.nome + QStringLiteral(")...") + sufixo());
    if (p_.ProgressBar && c.progresso)
        c.progresso->setHoraInicioTabela(QTime::currentTime());
    try {
        // The reader is created once and reused for every later table of the run.
        if (!leitura_)
            leitura_ = std::make_unique<LeituraOrigem>(origem_);
        if (!previa())
            t.total = *leitura_->contar(t.sqlOrigem, [&] {
                verificarParada(t.nome);
                return false;
            });
        // A value-mapping file written before keys had a separator: its old keys go to a
        // record only when no other key of the source runs together into the same text,
        // so every key of the source is read before the first record is written.
        if (ChavesOrigemDepara chaves(t.depara, t.campos.campos); chaves.necessaria()) {
            ConnectionQuery& q = leitura_->abrir(t.sqlOrigem);
            const LinhaOrigem linha(q);
            for (qint64 n = 1; q.next(); ++n) {
                chaves.considerar(linha, *formatos_);
                // Stop requests are checked every 1000 rows of this pass.
                if (n % 1000 == 0)
                    verificarParada(t.nome);
            }
        }
        consultaOrigem_ = &leitura_->abrir(t.sqlOrigem);
    } catch (const FimDaExecucao&) {
        throw;
    } catch (const std::exception& e) {
        logs_.logar(QStringLiteral("Ocorreu o Seguinte Erro ao executar SQL Origem: ") + TextoErro(e));
        throw FimDaExecucao{};
    }
    return consultaOrigem_->next();
}

void ExecucaoConversao::anunciarTabela(const TabelaEmConversao& t)
{
    const ControlesExecucao& c = p_.controles;
    // The gauge's maximum is the total cast to int.
    if (p_.ProgressBar && c.GaugeExecCv) {
        c.GaugeExecCv->setMaxValue(static_cast<int>(t.total));
        c.GaugeExecCv->setProgress(1);
    }
    if (previa()) {
        logs_.execucao(QStringLiteral("Data/Hora Início Prévia Tabela: ") + t.nome + QLatin1Char(' ') + agora() + sufixo());
        return;
    }
    const QString linhaTotal = QStringLiteral("Total de Registros a Serem Inseridos ") + QString::number(t.total)
        + QStringLiteral(" Tabela: ") + t.nome + sufixo();
    logs_.execucao(QStringLiteral("Data/Hora Início Conversão Tabela: ") + t.nome + QLatin1Char(' ') + agora() + sufixo());
    logs_.execucao(linhaTotal);
    logs_.agendamento(QStringLiteral("Data/Hora Inicio Conversão Tabela: ") + t.nome + QLatin1Char(' ') + agora() + sufixo());
    logs_.agendamento(linhaTotal);
}

void ExecucaoConversao::converterRegistros(TabelaEmConversao& t, bool temRegistro)
{
    // The table's record builder and the mode's line.
    LinhaOrigem linhaOrigem(*consultaOrigem_);
    AmbienteRegistros ar;
    ar.tabela = t.nome;
    ar.conversaoId = p_.ConversaoId;
    ar.threadId = p_.threadId;
    ar.tipoOrigem = p_.TpBaseOrg;
    ar.formatos = formatos_.get();
    ar.baseConhecimento = vesk_;
    ar.ui = &ambiente_.ui;
    ar.logs = logsRegistro();
    ar.script = script_.get();
    ar.depara = &t.depara;
    // A preview gives the record builder no target connection, but the catalog is still read from
    // the target.
    ar.destino = previa() ? nullptr : destino_;
    ar.catalogo = destino_;
    RegistrosTabela registros(t.campos, ar);
    logs_.execucao(QString());
    QString linhaModo;
    // Modes 1 and 2 both insert; any mode other than 1 to 4 logs no mode line.
    switch (t.campos.modo) {
    case 1:
    case 2: linhaModo = QStringLiteral("Inserindo Registros Tabela "); break;
    case 3: linhaModo = QStringLiteral("Inserindo/Atualizando Registros Tabela "); break;
    case 4: linhaModo = QStringLiteral("Atualizando Registros Tabela "); break;
    default: break;
    }
    if (!linhaModo.isEmpty()) {
        linhaModo += t.nome + QStringLiteral("(Base Destino)") + sufixo();
        logs_.execucao(linhaModo);
        logs_.agendamento(QString());
        logs_.agendamento(linhaModo);
    }

    // The table's counts.
    confirmarGravados();
    gravadosTabela_ = 0;

    // The records. Their statements may go out without waiting for the server; each
    // record's outcome then comes in order through desfechoRegistro, and whatever ends the
    // loop takes the outcomes still awaited first, as if every record had waited.
    LoteRegistros lote(
        destino_, trDestino_,
        [this, &t](const QString& comando, const std::optional<QString>& erro) { desfechoRegistro(t, comando, erro); },
        p_.esperarCadaComando || previa());
    // Declared after the batch, so it is destroyed first and removes the hook before the batch it
    // captures goes.
    const LoteEmUso emUso(lote_, lote, script_.get(), logs_);
    try {
        while (temRegistro) {
            // With the error limit in force, no record is made while the outcomes awaited
            // could reach it: the table would have ended before that record.
            if (p_.AbortScriptErros && lote.pendentes() > 0 && t.erros + lote.pendentes() >= p_.NumMaxErros)
                lote.resolver();
            const RegistroMontado r = registros.montar(linhaOrigem, t.gravados);
            gravarRegistro(t, r, lote);
            depoisDoRegistro(t, r, lote);
            temRegistro = consultaOrigem_->next();
        }
        // Every outcome is in before the table's end commits.
        lote.resolver();
    } catch (const FimDaExecucao&) {
        throw;
    } catch (const script::ScriptAbort&) {
        // A stop request seen inside field code.
        lote.resolver();
        abortar(QStringLiteral("Processo Abortado Conversão Tabela(") + t.nome + QLatin1Char(')') + sufixo(),
                FimExecucao::ParadaPeloUsuario);
    } catch (const ErroExecucaoSQL& e) {
        // A commit between records may be the first to find the target gone.
        lote.liberarConexao();
        seDestinoPerdido(TextoErro(e));
        lote.resolver();
        logs_.execucao(linhaErroAplicacao(TextoErro(e)));
        throw FimDaExecucao{};
    } catch (const std::exception& e) {
        lote.resolver();
        logs_.execucao(linhaErroAplicacao(TextoErro(e)));
        throw FimDaExecucao{};
    } catch (...) {
        lote.resolver();
        throw;
    }
}

// ConexaoPerdida returns a text only when the server is gone; otherwise nothing happens here and
// the caller treats the failure as an ordinary record error.
void ExecucaoConversao::seDestinoPerdido(const QString& erro)
{
    if (!destino_)
        return;
    if (const std::optional<QString> perda = ConexaoPerdida(*destino_, erro))
        abortar(QStringLiteral("A conexão com a base de destino foi perdida: ") + *perda + sufixo(), FimExecucao::ConexaoPerdida);
}

// Records not taken, and every record in a preview, only go to the file. A record is counted as
// sent before it is executed, so one that then fails is counted as both sent and failed and
// confirmarGravados leaves it out.
void ExecucaoConversao::gravarRegistro(TabelaEmConversao& t, const RegistroMontado& r, LoteRegistros& lote)
{
    if (p_.MostrarScript && r.tomado)
        logs_.execucao(r.comando);
    if (previa() || !r.tomado) {
        escreverArquivo(r.comando);
        return;
    }
    ++enviadosDesdeCommit_;
    if (p_.MostrarScript)
        comandosDesdeCommit_.push_back(r.comando);
    try {
        // true means the outcome will come later through desfechoRegistro; false means it was
        // answered at once and succeeded.
        if (lote.executar(r))
            logs_.marcar();   // its outcome comes later, at this place of the logs
        else
            registroRespondido(false);
    } catch (const ErroExecucaoSQL& e) {
        // The loss check comes first: when the server is gone, abortar throws and the record is
        // not logged as an ordinary error.
        seDestinoPerdido(TextoErro(e));
        registroRespondido(true);
        falhaRegistro(t, r.comando, TextoErro(e));
    }
}

void ExecucaoConversao::desfechoRegistro(TabelaEmConversao& t, const QString& comando, const std::optional<QString>& erro)
{
    // The mark set when this record went out is released first, so its lines land at that place in
    // the logs.
    logs_.liberarMarca();
    const LogsConversao::SaidaDireta direta(logs_);
    if (erro) {
        seDestinoPerdido(*erro);
        registroRespondido(true);
        falhaRegistro(t, comando, *erro);
    } else {
        registroRespondido(false);
    }
    // Only a terminated thread ends the table here; a suspended one goes on.
    if (p_.thread && p_.thread->ThreadStatusExec() == TThreadStatusExec::tsTerminatedExec)
        abortar(QStringLiteral("Processo Abortado Conversão Tabela(") + t.nome + QLatin1Char(')') + sufixo(),
                FimExecucao::ParadaPeloUsuario);
}

// Both the message and the ignore-list entries are upper-cased, so the match ignores case.
// Example: the entry "DUPLICATE" hides a message containing "duplicate key", which then counts in
// ocultos and never toward the error limit.
void ExecucaoConversao::falhaRegistro(TabelaEmConversao& t, const QString& comando, const QString& mensagem)
{
    const QString maiusculas = mensagem.toUpper();
    const bool oculto = p_.IgnoreExceptions
        && std::any_of(ignorar_.cbegin(), ignorar_.cend(), [&](const QString& entrada) { return maiusculas.contains(entrada); });
    if (oculto) {
        ++t.ocultos;
        return;
    }
    logs_.logar(QStringLiteral("Erro Ao Executar Script: ") + QLatin1Char('\r') + comando + QLatin1Char('\r')
                + QStringLiteral(" Erro(") + mensagem + QLatin1Char(')') + sufixo());
    ++t.erros;
    ++errosExecucao_;
    // The limit applies only with AbortScriptErros; with a limit of 5 the fifth logged error ends
    // the run.
    if (t.erros >= p_.NumMaxErros && p_.AbortScriptErros)
        abortar(QStringLiteral("Operação Abortada") + sufixo(), FimExecucao::ParadaPorErros);
}

void ExecucaoConversao::depoisDoRegistro(TabelaEmConversao& t, const RegistroMontado& r, LoteRegistros& lote)
{
    const ControlesExecucao& c = p_.controles;
    if (r.tomado)
        ++t.gravados;
    else
        ++t.ignorados;
    ++t.desdeCommit;
    verificarParada(t.nome);
    // Example: with CommitarCadaRegt at 500, after the 500th record the awaited outcomes are
    // taken, the target is committed, the counts are confirmed, the batch is told, and a new
    // target transaction begins, in that order.
    if (t.desdeCommit >= p_.CommitarCadaRegt && !previa()) {
        lote.resolver();   // every record of the batch answered before the commit
        t.desdeCommit = 0;
        commitDestino();
        confirmarGravados();
        lote.confirmado();
        trDestino_.iniciar();
    }
    if (p_.ProgressBar && c.GaugeExecCv) {
        c.GaugeExecCv->setTexto(QStringLiteral("Processando Registro : ") + t.nome + QStringLiteral(" Registro: ")
                                + QString::number(t.gravados) + QStringLiteral(" de ") + QString::number(t.total));
        c.GaugeExecCv->AddProgress(1);
    }
    // Only the preview shown without a file stops at the limit; setting fim_ to Finalizada makes
    // the stop count as a normal end.
    if (previaSemArquivo() && p_.limitePrevia > 0 && t.gravados == p_.limitePrevia) {
        // The preview of the first records ends here.
        logs_.execucao(QString());
        logs_.execucao(linhaTotal(QStringLiteral("Total de Script´s Geradas "), t.gravados, t.nome));
        logs_.execucao(linhaTotal(QStringLiteral("Total de Script´s Ignorados "), t.ignorados, t.nome));
        logs_.execucao(QStringLiteral("Data/Hora Término Prévia Tabela: ") + t.nome + QLatin1Char(' ') + agoraFim() + sufixo());
        fim_ = FimExecucao::Finalizada;
        throw FimDaExecucao{};
    }
    if (c.progresso)
        c.progresso->incrementarRegistrosProcessados();
}

void ExecucaoConversao::fimTabela(const TabelaEmConversao& t)
{
    // Commits.
    try {
        // The counts are confirmed only once the target's commit succeeds; the source commits
        // after them.
        trDestino_.commit();
        confirmarGravados();
        trOrigem_.commit();
    } catch (const ErroExecucaoSQL& e) {
        // A lost server ends the run through abortar; any other commit failure is reported and
        // then ends the run.
        seDestinoPerdido(TextoErro(e));
        erroNaoTratado(TextoErro(e));
        throw FimDaExecucao{};
    }
    // Totals.
    logs_.logar(linhaTotal(QStringLiteral("Total de Script´s Geradas "), t.gravados, t.nome));
    logs_.logar(linhaTotal(QStringLiteral("Total de Script´s Ignorados "), t.ignorados, t.nome));
    logs_.logar(linhaTotal(QStringLiteral("Total de Exceções Geradas Ocultas "), t.ocultos, t.nome));
    logs_.logar(QStringLiteral("Data/Hora Término Conversão Tabela: ") + t.nome + QLatin1Char(' ') + agoraFim() + sufixo());
    // Hooks after the table, registry and end stamp.
    if (!previaSemArquivo()) {
        executarGatilhos(t.tabelaId, kGatilhoOrigemDepois);
        if (IsFirebirdFamily(p_.TpBaseDest))
            ReabrirConexao(destino_);
        executarGatilhos(t.tabelaId, kGatilhoDestinoDepois);
        registrarTabela(t.nome, kStatusTerminated);
        MarcarInicioFimTabela(ambienteScript(), *vesk_, t.tabelaId, 2);
    }
    // Value-mapping file links to clear.
    if (t.depara.limparVinculo == QLatin1String("S") && !previa()) {
        logs_.execucao(QString());
        logs_.execucao(QStringLiteral("Removendo vinculo Depara Tabela ") + t.nome + sufixo());
        // The ids come from the knowledge base; they still reach the statement as numbers only.
        QStringList ids;
        // Pieces that are not numbers are dropped: "4, x,7" becomes "4, 7".
        for (const QString& texto : t.depara.ids.split(QLatin1Char(','))) {
            bool ok = false;
            const int id = texto.trimmed().toInt(&ok);
            if (ok)
                ids << QString::number(id);
        }
        // When no id survives, no statement is run.
        if (!ids.isEmpty())
            ExecutarScriptSQL(ambienteScript(),
                              QStringLiteral("UPDATE VESK_FROMTO_SETTINGS FS SET FS.VESK_FROMTO_SETTINGS_PATHFILE = NULL "
                                             "WHERE FS.VESK_FROMTO_SETTINGS_ID IN (")
                                  + ids.join(QStringLiteral(", ")) + QStringLiteral(");"),
                              vesk_, {}, {}, false, false, p_.controles.MemLogs.get(), QString(), nullptr, false, true);
    }
    logs_.logar(QString());
    logs_.logar(QStringLiteral("TÉRMINO CONVERSÃO/MIGRAÇÃO TABELA(") + t.nome + QStringLiteral(") THREAD(") + th()
                + QLatin1Char(')'));
    logs_.logar(QString());
    // The timer turned on in prepararTabela is turned off at the table's end.
    if (p_.ProgressBar && p_.controles.Timer1)
        p_.controles.Timer1->setEnabled(false);
}
