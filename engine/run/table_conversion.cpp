/*
 * Runs one conversion of a list of tables. ConverterTabelas builds an ExecucaoConversao, runs
 * executar and always ends with limpezaFinal, whether the run finished, stopped through
 * FimDaExecucao or raised. executar writes the opening lines, opens the connections and script
 * object, creates the preview file and loads the formats. It then checks or claims the tables,
 * orders them, reads the ignore list and converts each table in turn. limpezaFinal writes the
 * closing line, records the schedule's end, commits what is still open, reports the outcome and
 * then releases the reader, the claims and the connections.
 */
#include "engine/run/table_conversion.h"

#include "common/connection/database_kind.h"
#include "common/errors/ostravelt_error.h"
#include "common/connection/db_connection.h"
#include "common/config/support_contacts.h"
#include "common/kb/kb_error.h"
#include "common/repository/project_repository_ignored_errors.h"
#include "common/runtime/thread_registry.h"
#include "common/ui/uihooks.h"
#include "dbaccess/connection/access_layers.h"
#include "dbaccess/connection/connection_query.h"
#include "dbaccess/script/script_runner.h"
#include "dbaccess/dialect/sql_literal.h"
#include "dbaccess/connection/sql_text_executor.h"
#include "engine/run/conversion_formats.h"
#include "engine/record/record_logs.h"
#include "engine/run/run_status.h"
#include "engine/schedule/schedule_end.h"
#include "engine/script/code_implement.h"
#include "engine/run/run_script.h"
#include "engine/run/run_tables.h"
#include "engine/run/table_conversion_run.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <malloc.h>

namespace {

const QString CR = QStringLiteral("\r");

QString agora() { return QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")); }

}  // namespace

// malloc_trim(0) asks the C library's allocator to hand freed heap memory back to the system once
// a run has ended.
void LiberarMemoria() { malloc_trim(0); }

void ConverterTabelas(const ParametrosConverterTabelas& p, const AmbienteConversao& ambiente)
{
    ExecucaoConversao execucao(p, ambiente);
    try {
        execucao.executar();
    } catch (const FimDaExecucao&) {
    } catch (const std::exception& e) {
        // An error no step took: said in both logs, so that a scheduled run's row tells why.
        execucao.erroNaoTratado(TextoErro(e));
        execucao.limpezaFinal();
        throw;
    } catch (...) {
        execucao.limpezaFinal();
        throw;
    }
    execucao.limpezaFinal();
}

ExecucaoConversao::ExecucaoConversao(const ParametrosConverterTabelas& p, const AmbienteConversao& ambiente)
    : p_(p),
      ambiente_(ambiente),
      logs_(p.controles.MemLogs.get(), p.agendamentoId),
      sufixo_(QStringLiteral(" Thread (") + QString::number(p.threadId) + QLatin1Char(')')),
      marcaThread_(QStringLiteral("Thread(") + QString::number(p.threadId) + QLatin1Char(')'))
{
}

ExecucaoConversao::~ExecucaoConversao() = default;

LogsRegistro ExecucaoConversao::logsRegistro()
{
    LogsRegistro l;
    // With no log control no execution memo is passed on, and schedule lines are forwarded only
    // for a scheduled run (agendamentoId not 0).
    l.execucao = p_.controles.MemLogs ? logs_.memo() : nullptr;
    if (p_.agendamentoId != 0)
        l.agendamento = [this](const QString& linha) { logs_.agendamento(linha); };
    return l;
}

void ExecucaoConversao::escreverArquivo(const QString& linha)
{
    // With no preview file the line is dropped without a message.
    if (arquivoPrevia_)
        arquivoPrevia_->write((linha + QLatin1Char('\n')).toUtf8());
}

void ExecucaoConversao::executar()
{
    // 1-3: the table list and the opening lines.
    tabelas_ = LinhasTabelas(p_.tabelas);
    if (previa()) {
        logs_.execucao(QStringLiteral("Log Prévia Script(Insert)... ") + marcaThread());
        logs_.execucao(QStringLiteral("Iniciando Prévia... ") + marcaThread());
    } else {
        logs_.execucao(QStringLiteral("Log´s das Execuções ") + marcaThread());
        logs_.execucao(QStringLiteral("Iniciando Processo de Conversão Data/Hora(") + agora() + QStringLiteral(")... ")
                       + marcaThread());
    }
    logs_.execucao(QString());
    logs_.agendamento(QStringLiteral("Log´s das Execuções Agendamento(") + QString::number(p_.agendamentoId)
                      + QStringLiteral(") ") + marcaThread());
    logs_.agendamento(QStringLiteral("Iniciando Processo de Conversão... ") + marcaThread());

    // 4-7: labels, connections, script object, gauge.
    const ControlesExecucao& c = p_.controles;
    if (c.Label1)
        c.Label1->setVisible(p_.ProgressBar);
    if (c.Label4)
        c.Label4->setVisible(p_.ProgressBar);
    abrirConexoes();
    script_ = CriarScriptExecucao({c.MemLogs ? logs_.memo() : nullptr, p_.ConversaoId, vesk_, p_.threadId, p_.thread, p_.TpBaseOrg,
                                   p_.TpBaseDest, origem_, destino_});
    if (c.GaugeExecCv)
        c.GaugeExecCv->setVisible(p_.ProgressBar);

    // 8: the preview file.
    if (!p_.ExportaArqText.isEmpty()) {
        // Created exclusively (never through a name planted in the meantime, a symbolic link
        // included) and readable by its owner alone: it holds the records' values.
        arquivoPrevia_ = std::make_unique<QFile>(p_.ExportaArqText);
        if (!arquivoPrevia_->open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            // exists follows links and isSymLink does not, so a dangling link also counts as a
            // taken name; any other failure logs the system's reason instead.
            if (QFileInfo::exists(p_.ExportaArqText) || QFileInfo(p_.ExportaArqText).isSymLink()) {
                arquivoPrevia_.reset();
                logs_.execucao(QString());
                logs_.execucao(QStringLiteral("Atenção Arquivo já Existe Verifique! ") + marcaThread());
                throw FimDaExecucao{};
            }
            logs_.logar(QStringLiteral("Não foi possível criar o arquivo %1: %2").arg(p_.ExportaArqText, arquivoPrevia_->errorString())
                        + sufixo());
            arquivoPrevia_.reset();
            throw FimDaExecucao{};
        }
    }

    // 9-10: terminator and formats.
    terminador_ = IsKind(p_.TpBaseDest, DatabaseKind::Oracle) ? QString() : QStringLiteral(";");
    // The formats, the table check and the ordering all read the knowledge base, so the run cannot
    // go past this point without it.
    if (!vesk_)
        throw FimDaExecucao{};
    formatos_ = std::make_unique<FormatosConversao>(LerFormatosConversao(p_.TpBaseDest, *vesk_, ambiente_.ui));
    // With a connected target, its own literal style replaces the one read with the formats.
    if (destino_ && destino_->connected())
        formatos_->tipoLiteral = destino_->tipoLiterais();
    script_->setRegionalSettings(formatos_->regional);

    // 11: tables another run is converting or about to convert. A run that writes
    // checks and takes its tables at once, here and in the knowledge base; a preview
    // writes nothing and only looks.
    const ConnectionSettings destino = p_.conexaoDestino ? p_.conexaoDestino->settings : ConnectionSettings();
    // A non-empty answer means some table is taken; a writing run has then neither entered nor
    // claimed anything, and a preview never does.
    const QString ocupadas = previa() ? TabelasEmExecucao(ambiente_.registro, tabelas_, destino, p_.TpBaseDest)
                                      : guarda_.reservar(ambiente_.registro, p_.threadId, tabelas_, *vesk_, destino,
                                                        p_.TpBaseDest);
    // The run stops before ordering, so none of its tables is marked waiting in the registry.
    if (!ocupadas.trimmed().isEmpty()) {
        logs_.logar(QStringLiteral("Atenção as seguintes tabelas já estão sendo executadas em outro processo. ")
                    + marcaThread());
        logs_.logar(ocupadas);
        logs_.logar(QStringLiteral("Verifique."));
        logs_.logar(QStringLiteral("PROCESSO ABORTADO ") + marcaThread());
        throw FimDaExecucao{};
    }

    // 12-14: the tables in run order.
    const std::optional<QStringList> ordenadas =
        OrdenarTabelasExecucao(tabelas_, *vesk_, previa() ? nullptr : &ambiente_.registro, p_.threadId);
    // Both a line without an id and a failed query arrive here and get the same message.
    if (!ordenadas) {
        logs_.execucao(QStringLiteral("Limite Excedido de Tabelas Selecionadas."));
        logs_.execucao(QStringLiteral("Dúvidas entre em contato com (") + QLatin1String(kEmailSuporte) + QLatin1Char(')'));
        logs_.execucao(QStringLiteral("PROCESSO ABORTADO."));
        throw FimDaExecucao{};
    }
    tabelas_ = *ordenadas;

    // 15: the ignore list.
    for (const QString& linha : GetExcecoesIgnoradas(p_.ConversaoId, *vesk_).split(QRegularExpression(QStringLiteral("[\r\n]+"))))
        if (!linha.trimmed().isEmpty())
            ignorar_ << linha.toUpper();

    // Tables run in the order the knowledge base returned; fim_ is set only when every table has
    // returned without throwing.
    for (const QString& linha : std::as_const(tabelas_))
        converterTabela(linha);
    fim_ = FimExecucao::Finalizada;
}

void ExecucaoConversao::abrirConexoes()
{
    if (!conexoes_.abrir({p_.conexaoOrigem, p_.conexaoDestino, p_.conexaoVesk, p_.veskAberta, p_.threadId, p_.TpBaseOrg,
                          p_.TpBaseDest},
                         logs_))
        throw FimDaExecucao{};
    origem_ = conexoes_.origem();
    destino_ = conexoes_.destino();
    vesk_ = conexoes_.vesk();
    trDestino_.setConexao(destino_);
    // Only a source on the DbExpress layer gets a transaction of its own; for any other layer
    // trOrigem_ is given no connection.
    trOrigem_.setConexao(origem_ && origem_->layer() == Layer::DbExpress ? origem_ : nullptr);
}

void ExecucaoConversao::registrarTabela(const QString& nome, const QString& status, int ordem)
{
    // Each status change reads the clock anew, unlike the single instant shared by the waiting
    // entries.
    ambiente_.registro.SetTabelasThreads(p_.threadId, ordem, nome, status, HoraDoServidorOuLocal(vesk_));
}

void ExecucaoConversao::iniciarTransacoes()
{
    try {
        // Target first, then source; a failure in either is logged and ends the run.
        trDestino_.iniciar();
        trOrigem_.iniciar();
    } catch (const ErroExecucaoSQL& e) {
        logs_.logar(QStringLiteral("Ocorreu o Seguinte Erro ao Iniciar Transação: ") + TextoErro(e));
        throw FimDaExecucao{};
    }
}

void ExecucaoConversao::commitDestino()
{
    trDestino_.commit();
}

QString ExecucaoConversao::linhaErroAplicacao(const QString& mensagem) const
{
    return QStringLiteral("Ocorreu o seguinte Erro na aplicação: Erro(") + mensagem + QLatin1Char(')') + sufixo();
}

void ExecucaoConversao::erroNaoTratado(const QString& mensagem)
{
    logs_.logar(linhaErroAplicacao(mensagem));
}

void ExecucaoConversao::informarDesfecho()
{
    // A run that ended by a failure (a source SQL that does not open, a connection or a
    // transaction that does not start, an error no step took) counts that failure among
    // its errors: it was logged as one, and no record error counted it.
    const qint64 erros = errosExecucao_ + (fim_ ? 0 : 1);
    if (p_.controles.progresso)
        p_.controles.progresso->setDesfecho({fim_.value_or(FimExecucao::Falha), gravadosExecucao_, erros});
}

void ExecucaoConversao::limpezaFinal()
{
    logs_.logar(QStringLiteral("TÉRMINO PROCESSO DATA/HORA(") + agora() + QStringLiteral(") THREAD(") + th() + QLatin1Char(')'));
    // The script object goes before the connections it was built with are closed below.
    script_.reset();

    // The schedule row gets the collected schedule log only when there is text and the
    // knowledge-base connection exists.
    if (p_.agendamentoId != 0 && !logs_.textoAgendamento().trimmed().isEmpty() && vesk_)
        GravarFimAgendamento(*vesk_, ambiente_.ui, p_.agendamentoId, logs_.textoAgendamento());
    if (arquivoPrevia_)
        arquivoPrevia_->close();
    // The source query and its result are released before the final commits and before any
    // connection closes.
    consultaOrigem_ = nullptr;
    if (leitura_)
        leitura_->fechar();
    const ControlesExecucao& c = p_.controles;
    if (c.GaugeExecCv)
        c.GaugeExecCv->setVisible(false);
    if (c.Label1)
        c.Label1->setVisible(false);
    if (c.Label4)
        c.Label4->setVisible(false);
    if (c.Timer1)
        c.Timer1->setEnabled(false);
    // Whatever is still open is committed, then the run's own connections close.
    for (TransacaoConexao* transacao : {&trDestino_, &trOrigem_}) {
        try {
            transacao->commit();
            if (transacao == &trDestino_)
                confirmarGravados();
        } catch (const ErroExecucaoSQL& e) {
            RegistrarErroDescartado("ConverterTabelas: commit final", e);
        }
    }
    // The outcome is reported after both final commits have been tried.
    informarDesfecho();
    leitura_.reset();
    // The claims are released before conexoes_.fechar(), while the knowledge-base connection they
    // were taken through is still open.
    guarda_.liberar();
    conexoes_.fechar();
    LiberarMemoria();
}
