/*
 * Runs one SQL script on one connection for the two public entry points, which differ in the
 * Runner tag and in whether a transaction is forced. Each call packs its arguments into an
 * Argumentos and runs a fresh ExecucaoScript once: executar wraps passos, which picks the
 * connection, substitutes variables, chooses the Oracle terminator rule, writes the memo headers,
 * begins the transaction and hands the text to executarComandos. Any std::exception except
 * CancelamentoSilencioso becomes a rollback, a memo or dialog message and a false result. encerrar
 * then closes the wait window and the log, guarded so it acts once.
 */
#include "dbaccess/script/script_runner.h"

#include "common/connection/database_kind.h"
#include "common/errors/ostravelt_error.h"
#include "common/connection/db_connection.h"
#include "common/runtime/dm_ostravelt.h"
#include "common/ui/silent_cancel.h"
#include "common/ui/uihooks.h"
#include "common/ui/wait_and_alerts.h"
#include "dbaccess/connection/connection_transaction.h"
#include "dbaccess/dialect/sql_analysis.h"
#include "dbaccess/dialect/sql_literal.h"
#include "dbaccess/connection/sql_text_executor.h"
#include "dbaccess/script/statement_splitter.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Comum backs ExecutarScriptSQL and Log backs ExecutarScriptSQLLog; the tag changes the log lines,
// the Oracle test and the terminator rules.
enum class Runner { Comum, Log };

// Passed with 'A' before the statements run and with 'F' once they are done.
const QString kTextoAguarde = QStringLiteral("Aguarde Operação Sendo Executada...");

// Text values of variables become literals of the database the script runs on.
LiteralTexto literalDaConexao(const DbConnection& conexao)
{
    // The kind is captured by value, so the returned function does not read the connection again.
    const QString tipo = conexao.settings().kind;
    return [tipo](const QString& valor) { return LiteralTextoSQL(valor, tipo); };
}

// The start and end lines use slightly different patterns: "dd/MM/yyyy hh:mm:ss" and
// "dd/MM/yyyy:hh:mm:ss".
QString agora(const QString& formato) { return QDateTime::currentDateTime().toString(formato); }

// ambiente is held by reference; both entry points finish executar before returning, so the
// caller's environment lives long enough.
struct Argumentos {
    Runner runner;
    const AmbienteScriptSQL& ambiente;
    QString script;
    DbConnection* conexao;
    DbConnection* zconexao;
    QStringList tipos;
    QVariantList valores;
    bool separar;
    bool aguarde;
    MemoLog* memo;
    QString descricao;   // trimmed
    bool substituir;
    bool transacao;      // the runner owns a transaction (always for the log runner)
    AcaoComandoSQL acao = AcaoComandoSQL::PelasPalavras;
};

class ExecucaoScript {
public:
    // script_ is copied from a_.script after a_ is moved in, which relies on a_ being declared
    // before script_.
    explicit ExecucaoScript(Argumentos a) : a_(std::move(a)), script_(a_.script) {}

    // resultado_ starts true and is cleared only by relatarErro, a refused confirmation or a
    // failed ADO begin.
    bool executar()
    {
        if (a_.runner == Runner::Log)
            log(QStringLiteral("Data/Hora Início Execução Script ") + agora(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
        try {
            // Execution stops at the first failing statement; later commands of a split script are
            // not tried.
            passos();
        } catch (const CancelamentoSilencioso&) {
            // iniciarTransacao has already called encerrar before raising this, so the wait window
            // and log are closed when it reaches the caller.
            throw;
        } catch (const std::exception& e) {
            // transacao_ is still null when the failure came before it was made, such as a failed
            // variable substitution or the read-only kind check.
            if (transacao_)
                transacao_->rollback();
            relatarErro(TextoErro(e));
        }
        // Runs after success and after handled errors alike.
        encerrar();
        return resultado_;
    }

private:
    void passos()
    {
        // On the ZeosLib layer every action uses the ZeosLib connection.
        DbConnection* conexao = a_.conexao;
        // Example: AConexao on the Zeos layer with AZConnection given runs on AZConnection;
        // AConexao on ADO runs on AConexao; AConexao null falls back to AZConnection, which may
        // also be null.
        if (!conexao || (conexao->layer() == Layer::Zeos && a_.zconexao))
            conexao = a_.zconexao;

        // This check comes before the no-connection return, so asking for substitution without a
        // knowledge-base connection gives false even when nothing would run.
        if (a_.substituir) {
            if (!a_.ambiente.SQLConectionBaseOstravelt)
                throw ErroExecucaoSQL(QStringLiteral("Não há conexão com a base de conhecimento para substituir as variáveis."));
            // With no connection an empty LiteralTexto is passed, since there is no kind to format
            // literals for.
            script_ = SubstituirVariaveis(script_, a_.ambiente.ConversaoAtualId, *a_.ambiente.SQLConectionBaseOstravelt,
                                          a_.ambiente.regional, conexao ? literalDaConexao(*conexao) : LiteralTexto());
        }
        if (!conexao)
            return;   // no layer: nothing runs and the result stays true

        // Follows the project's source and destination kinds, not the kind of the connection in
        // use.
        const bool oracle = ehOracle();
        // Example: Oracle project, common runner, no "DECLARE" anywhere (case-insensitive, even
        // inside a name) gives no terminator; with "DECLARE" each split command gets ";". The log
        // runner on Oracle never gets one; any other project always gets ";".
        const bool semTerminador = oracle
            && (a_.runner == Runner::Log || !script_.toUpper().contains(QLatin1String("DECLARE")));
        const QString terminador = semTerminador ? QString() : QStringLiteral(";");

        if (a_.aguarde)
            MensagemAguarde(a_.ambiente.ui, kTextoAguarde, QLatin1Char('A'));
        if (a_.memo) {
            log(QStringLiteral("Iniciando Processo ") + a_.descricao + QStringLiteral("..."));
            for (const QString& frase : frasesDaAcao()) {
                log(QString());
                log(frase + a_.descricao + QStringLiteral("..."));
            }
        }

        // Checked after the wait window opens and the memo headers are written; encerrar closes
        // the window after the error.
        const auto tipo = conexao->kind();
        if (tipo && IsStagedKind(*tipo))
            throw ErroExecucaoSQL(QStringLiteral("A base do tipo %1 é somente leitura: não é possível executar scripts nela.")
                                      .arg(KindName(*tipo)));

        // On an ADO connection with a nonzero tag no transaction is begun here; the
        // TransacaoConexao is still made so the commit and rollback calls below always have a
        // target.
        const bool semControleTransacao = conexao->layer() == Layer::Ado && conexao->tag() != 0;
        transacao_ = std::make_unique<TransacaoConexao>(conexao);
        if (a_.transacao && !semControleTransacao)
            iniciarTransacao(*conexao);

        executarComandos(*conexao, terminador, semTerminador);

        // Without a runner-owned transaction nothing is committed here; the statements stand as
        // the connection's own mode leaves them.
        if (!a_.transacao)
            return;
        // With the wait window the user decides; answering no rolls back and returns false even
        // though every statement succeeded.
        if (a_.aguarde) {
            MensagemAguarde(a_.ambiente.ui, kTextoAguarde, QLatin1Char('F'));
            if (a_.ambiente.ui.perguntar(QStringLiteral("Confirma Transação?"))) {
                transacao_->commit();
                a_.ambiente.ui.mostrarInformacao(QStringLiteral("Transação Confirmada."));
            } else {
                transacao_->rollback();
                a_.ambiente.ui.mostrarInformacao(QStringLiteral("Transação Abortada."));
                resultado_ = false;
            }
        } else {
            transacao_->commit();
            log(QStringLiteral("Script Executado com Sucesso... ") + a_.descricao);
        }
    }

    // The lines that say what the statement does.
    QStringList frasesDaAcao() const
    {
        // Example: PelasPalavras on a script holding both CREATE and PRIMARY gives "Criando "
        // twice; the match is case-sensitive, so a lower-case "create" gives nothing.
        switch (a_.acao) {
        case AcaoComandoSQL::Criar: return {QStringLiteral("Criando ")};
        case AcaoComandoSQL::Remover: return {QStringLiteral("Removendo ")};
        case AcaoComandoSQL::ExcluirDados: return {QStringLiteral("Excluindo Dados ")};
        case AcaoComandoSQL::PelasPalavras: break;
        }
        static const std::pair<const char*, const char*> palavras[] = {
            {"CREATE", "Criando "}, {"PRIMARY", "Criando "}, {"DROP", "Removendo "}, {"DELETE", "Excluindo Dados "}};
        QStringList frases;
        for (const auto& [palavra, frase] : palavras)
            if (script_.contains(QLatin1String(palavra), Qt::CaseSensitive))
                frases << QString::fromUtf8(frase);
        return frases;
    }

    // Only ErroExecucaoSQL from iniciar is caught. On the ADO layer the failure is shown and
    // logged, the run is closed and the caller's operation ends silently; on any other layer it is
    // raised again and reported like a failing statement.
    void iniciarTransacao(DbConnection& conexao)
    {
        QString erro;
        try {
            transacao_->iniciar();
            return;
        } catch (const ErroExecucaoSQL& e) {
            erro = TextoErro(e);
        }
        if (conexao.layer() == Layer::Ado) {
            const QString texto = QStringLiteral("Erro ao Iniciar Transação ADO : Erro(") + erro + QLatin1Char(')');
            a_.ambiente.ui.mostrarErro(texto);
            log(texto);
            resultado_ = false;
            encerrar();
            throw CancelamentoSilencioso();
        }
        throw ErroExecucaoSQL(erro);
    }

    void executarComandos(DbConnection& conexao, const QString& terminador, bool semTerminador)
    {
        // The same split decides both the command-by-command path and the one-statement-per-call
        // path below.
        const ScriptDividido divisao = DividirScriptSQL(script_, DialetoScriptDoTipo(conexao.settings().kind.trimmed()));
        // A script that sets its own terminator (SET TERM, DELIMITER) is always run command
        // by command: its client-side commands mean nothing to the server.
        if (a_.separar && (SemBlocoPL(script_) || divisao.terminadorDoScript)) {
            for (const ComandoScript& comando : divisao.comandos) {
                // The terminator is empty on Oracle runs chosen in passos, ";" otherwise.
                const QString texto = comando.texto + terminador;
                if (a_.runner == Runner::Log && a_.memo)
                    log(QStringLiteral("Executando Script: ") + texto.left(100) + QStringLiteral("..."));
                ExecutarTextoSQL(conexao, texto);
            }
            return;
        }
        // Oracle takes no terminator; a ";" inside a literal is data and stays.
        if (a_.runner == Runner::Comum && semTerminador && conexao.layer() == Layer::DbExpress)
            script_ = RemoverTerminadores(script_, DialetoScriptDoTipo(conexao.settings().kind.trimmed()));
        // Bound values force one call with the whole text, even when it holds several statements.
        if (!a_.valores.isEmpty()) {
            ExecutarTextoSQL(conexao, script_, a_.tipos, a_.valores);
            return;
        }
        // Firebird takes one statement per call.
        const bool umPorVez = divisao.terminadorDoScript
            || (conexao.database().driverName() == QLatin1String("QIBASE") && divisao.comandos.size() > 1
                && SemBlocoPL(script_));
        if (umPorVez) {
            for (const ComandoScript& comando : divisao.comandos)
                ExecutarTextoSQL(conexao, comando.texto);
            return;
        }
        ExecutarTextoSQL(conexao, script_);
    }

    bool ehOracle() const
    {
        // The log runner trims the kind names before the check; the common runner passes them as
        // stored.
        if (a_.runner == Runner::Log)
            return IsKind(a_.ambiente.TipoBaseOrigem.trimmed(), DatabaseKind::Oracle)
                || IsKind(a_.ambiente.TipoBaseDestino.trimmed(), DatabaseKind::Oracle);
        return IsKind(a_.ambiente.TipoBaseOrigem, DatabaseKind::Oracle)
            || IsKind(a_.ambiente.TipoBaseDestino, DatabaseKind::Oracle);
    }

    void relatarErro(const QString& mensagem)
    {
        resultado_ = false;
        const QString linha = QStringLiteral("Ocorreu o Seguinte erro ao Processar Script: ") + mensagem;
        // The memo gets the full script_ as it stood when it failed, after any substitution or
        // terminator removal.
        if (a_.memo) {
            log(linha);
            log(script_);
            log(QString());
            log(QStringLiteral("Operação Cancelada. ") + a_.descricao);
        } else {
            // Without a memo one dialog carries both lines, separated by a carriage return.
            a_.ambiente.ui.mostrarErro(linha + QLatin1Char('\r') + QStringLiteral("Operação Cancelada."));
        }
    }

    void encerrar()
    {
        // iniciarTransacao may already have closed the run before executar reaches its own call.
        if (encerrado_)
            return;
        encerrado_ = true;
        transacao_.reset();   // rolls back whatever is still open
        if (a_.aguarde)
            MensagemAguarde(a_.ambiente.ui, kTextoAguarde, QLatin1Char('F'));
        // Only the log runner with a memo writes the closing block.
        if (a_.runner == Runner::Log && a_.memo) {
            log(QString());
            log(QStringLiteral("Data/Hora Término Execução Scripts: ") + agora(QStringLiteral("dd/MM/yyyy:hh:mm:ss")));
            log(QString());
            log(QStringLiteral("TÉRMINO EXECUÇÃO SCRIPT."));
            log(QString());
        }
    }

    void log(const QString& linha)
    {
        // Without a memo lines are dropped, so callers can log unconditionally.
        if (a_.memo)
            a_.memo->adicionar(linha);
    }

    Argumentos a_;
    QString script_;   // the text as the runner last changed it
    std::unique_ptr<TransacaoConexao> transacao_;
    bool resultado_ = true;
    bool encerrado_ = false;
};

}  // namespace

AmbienteScriptSQL AmbienteDoModulo(TDMOstravelt& dm)
{
    // The project id and kind names are copied out of the context, so later changes to it do not
    // reach a run already prepared.
    const ContextoExecucao contexto = dm.contexto().snapshot();
    AmbienteScriptSQL ambiente(dm.ui());
    ambiente.ConversaoAtualId = contexto.ConversaoAtualId;
    ambiente.TipoBaseOrigem = contexto.TipoBaseOrigem;
    ambiente.TipoBaseDestino = contexto.TipoBaseDestino;
    // regional stays default-constructed; the environment points at the module's knowledge-base
    // connection, so dm must outlive it.
    ambiente.SQLConectionBaseOstravelt = &dm.SQLConectionBaseOstravelt();
    return ambiente;
}

bool ExecutarScriptSQL(const AmbienteScriptSQL& ambiente, const QString& AScript, DbConnection* AConexao,
                       const QStringList& ATipos, const QVariantList& AValores, bool ASeparar, bool AAguarde,
                       MemoLog* AMemo, const QString& ADescricao, DbConnection* AZConnection,
                       bool ASubstituirVariaveis, bool ATransacao, AcaoComandoSQL AAcao)
{
    // The common runner uses ATransacao as given and the action the caller names.
    return ExecucaoScript({Runner::Comum, ambiente, AScript, AConexao, AZConnection, ATipos, AValores, ASeparar,
                           AAguarde, AMemo, ADescricao.trimmed(), ASubstituirVariaveis, ATransacao, AAcao})
        .executar();
}

bool ExecutarScriptSQLLog(const AmbienteScriptSQL& ambiente, const QString& AScript, DbConnection* AConexao,
                          const QStringList& ATipos, const QVariantList& AValores, bool ASeparar, bool AAguarde,
                          MemoLog* AMemo, const QString& ADescricao, DbConnection* AZConnection,
                          bool ASubstituirVariaveis)
{
    // The log runner always owns a transaction and describes the script by the words it holds.
    return ExecucaoScript({Runner::Log, ambiente, AScript, AConexao, AZConnection, ATipos, AValores, ASeparar,
                           AAguarde, AMemo, ADescricao.trimmed(), ASubstituirVariaveis, true})
        .executar();
}
