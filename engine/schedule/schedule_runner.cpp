/*
 * Walks the caller's list of schedule lines once per call. For each line due at "hh:mm:00" of the
 * current minute, it runs PassagemAgendamentos::executar, which connects the source and then the
 * target, claims the row, records the finished tables, reads the options and starts a
 * TExecutarScript. lerLinha splits each line, and EsvaziarAoSair empties the list even when an
 * exception leaves the loop. Every thread started in one call shares one MemoLog. The connections
 * the strategy hands out are used only up to the copies made in iniciarThread.
 */
#include "engine/schedule/schedule_runner.h"

#include "common/connection/database_kind.h"
#include "common/errors/ostravelt_error.h"
#include "common/connection/db_connection.h"
#include "common/runtime/dm_ostravelt.h"
#include "common/repository/project_repository_query.h"
#include "common/config/settings_store.h"
#include "common/ui/uihooks.h"
#include "dbaccess/script/script_runner.h"
#include "engine/run/conversion_thread.h"
#include "engine/schedule/schedule_row.h"


namespace {

// One line of the list: "project;hh:mm:ss;schedule".
struct LinhaAgendamento {
    QString projeto;     // trimmed
    QString hora;        // the 8 characters after the first ";"
    QString agendamento; // trimmed
};

LinhaAgendamento lerLinha(const QString& linha)
{
    LinhaAgendamento l;
    const int separador = linha.indexOf(QLatin1Char(';'));
    if (separador < 0)
        return l;   // no project id: the walk stops here
    l.projeto = linha.left(separador).trimmed();
    // Example: "12;08:30:00;45" gives projeto "12" and hora "08:30:00"; the prefix "12;08:30:00;"
    // matches, so agendamento is "45".
    l.hora = linha.mid(separador + 1, 8);
    // The prefix is rebuilt from the trimmed parts. So " 12;08:30:00;45", or a short time such as
    // "12;08:30;45", does not start with it, gets no agendamento, and ends the walk.
    const QString prefixo = l.projeto + QLatin1Char(';') + l.hora.trimmed() + QLatin1Char(';');
    if (linha.startsWith(prefixo))
        l.agendamento = linha.mid(prefixo.size()).trimmed();
    return l;
}

// Empties the caller's list however the pass ends.
class EsvaziarAoSair {
public:
    explicit EsvaziarAoSair(QStringList& lista) : lista_(lista) {}
    ~EsvaziarAoSair() { lista_.clear(); }
    EsvaziarAoSair(const EsvaziarAoSair&) = delete;
    EsvaziarAoSair& operator=(const EsvaziarAoSair&) = delete;

private:
    QStringList& lista_;
};

// These defaults stand when lerOpcoes finds no row for the schedule.
struct OpcoesAgendamento {
    int NumMaxErros = 0;
    int CommitarCadaRegt = 0;
    int prioridade = 3;
};

class PassagemAgendamentos {
public:
    PassagemAgendamentos(std::shared_ptr<MemoLog> memo, const AmbienteAgendamentos& ambiente)
        : memo_(std::move(memo)), a_(ambiente), dm_(ambiente.dm), kb_(ambiente.dm.SQLConectionBaseOstravelt())
    {
    }

    void executar(const LinhaAgendamento& linha, qlonglong agendamentoId)
    {
        // A project part that is not a number becomes project 0, and the strategy is still asked
        // to connect it.
        bool numero = false;
        int conversaoId = linha.projeto.toInt(&numero);
        if (!numero)
            conversaoId = 0;

        // The target is tried only when the source connected. Either failure is written before any
        // claim, while the row is still "N".
        const LadoAgendamento origem = conectar(conversaoId, TTypeConnection::tcOrigem);
        if (!origem.conectado) {
            MarcarFalhaConexaoAgendamento(ambienteScript(), kb_, agendamentoId, LogFalhaConexaoAgendamento(true, origem.erro));
            return;
        }
        const LadoAgendamento destino = conectar(conversaoId, TTypeConnection::tcDestino);
        if (!destino.conectado) {
            MarcarFalhaConexaoAgendamento(ambienteScript(), kb_, agendamentoId, LogFalhaConexaoAgendamento(false, destino.erro));
            return;
        }

        QString erro;
        // The claim comes after both sides connected, so a failed connection never leaves a
        // claimed row behind.
        switch (ReivindicarAgendamento(kb_, agendamentoId, erro)) {
        case ResultadoReivindicacao::Reivindicado:
            break;
        case ResultadoReivindicacao::JaTomado:
            return;
        case ResultadoReivindicacao::Falhou:
            // The claim's transaction was rolled back on this path; the reason goes through the
            // data module's UiHooks and the pass moves on.
            dm_.ui().mostrarErro(MensagemFalhaScript(erro));
            return;
        }

        const QString tabelas = tabelasFinalizadas(conversaoId);
        (a_.contextoTabelas ? *a_.contextoTabelas : dm_.contexto()).alterar([&](ContextoExecucao& c) { c.TabelasSelecionadas = tabelas; });
        if (tabelas.trimmed().isEmpty()) {
            MarcarRecusaAgendamento(ambienteScript(), kb_, agendamentoId, LogRecusaAgendamento());
            return;
        }
        const OpcoesAgendamento opcoes = lerOpcoes(agendamentoId);
        iniciarThread(linha, conversaoId, tabelas, opcoes, origem, destino);
    }

private:
    LadoAgendamento conectar(int conversaoId, TTypeConnection lado)
    {
        try {
            LadoAgendamento r = a_.conexoes.conectar(conversaoId, lado);
            // A strategy that reports success without an open connection counts as not connected,
            // so iniciarThread is never reached with a null or closed connection.
            if (r.conectado && (!r.conexao || !r.conexao->connected()))
                r.conectado = false;
            // The strategy reported no reason (a connection left closed): say what is known.
            if (!r.conectado && r.erro.trimmed().isEmpty())
                r.erro = QStringLiteral("A conexão com a base de dados (%1) não foi aberta.").arg(r.tipo.trimmed());
            return r;
        } catch (const std::exception& e) {
            // A silent cancellation too: its text says the operation was cancelled.
            LadoAgendamento r;
            // The exception's text becomes the side's error for the schedule log.
            r.erro = TextoErro(e);
            return r;
        }
    }

    // A new script environment for each mark, pointing at the same knowledge-base connection the
    // claim uses.
    AmbienteScriptSQL ambienteScript() const
    {
        AmbienteScriptSQL a(dm_.ui());
        a.SQLConectionBaseOstravelt = &kb_;
        return a;
    }

    QString tabelasFinalizadas(int conversaoId)
    {
        // Each finished table becomes "target(id)", e.g. "CLIENTES(17)"; lines are joined with
        // "\r" into the run's table list.
        QSqlQuery q = ExecutarNaBase(kb_,
                                     QStringLiteral("SELECT TRIM(CT.VESK_CONVERSAO_TABELA_DESTINO)||'('||"
                                                    "CT.VESK_CONVERSAO_TABELAS_ID||')' TABELA_CONV_AGEND "
                                                    "FROM VESK_CONVERSAO_TABELAS CT "
                                                    "WHERE CT.VESK_CONVERSAO_ID = ? AND CT.VESK_CONVERSAO_VERIFICADO = 'S'"),
                                     {conversaoId});
        QStringList linhas;
        while (ProximoRegistro(q))
            linhas << q.value(0).toString().trimmed();
        return linhas.join(QLatin1Char('\r'));
    }

    OpcoesAgendamento lerOpcoes(qlonglong agendamentoId)
    {
        QSqlQuery q = ExecutarNaBase(kb_,
                                     QStringLiteral("SELECT AG.VESK_NUM_MAX_ERRO, AG.VESK_GRAVAR_REGISTRO, AG.VESK_PRIORIDADE "
                                                    "FROM VESK_AGENDAMENTO AG WHERE AG.VESK_AGENDAMENTO_ID = ?"),
                                     {agendamentoId});
        OpcoesAgendamento o;
        if (ProximoRegistro(q)) {
            o.NumMaxErros = q.value(0).toInt();
            o.CommitarCadaRegt = q.value(1).toInt();
            o.prioridade = q.value(2).toInt();
        }
        return o;
    }

    void iniciarThread(const LinhaAgendamento& linha, int conversaoId, const QString& tabelas,
                       const OpcoesAgendamento& opcoes, const LadoAgendamento& origem, const LadoAgendamento& destino)
    {
        CamposExecutarScript c;
        // Only the target's kind name picks TipoExecucao.
        c.TipoExecucao = IsKind(destino.tipo, DatabaseKind::CSV) ? 3 : 1;
        c.prioridade = opcoes.prioridade;
        c.ProgressBar = false;
        c.MostrarScript = false;
        c.Previa = false;
        c.AbortScriptErros = true;
        c.IgnoreExceptions = false;
        c.controles.MemLogs = memo_;
        c.NumMaxErros = opcoes.NumMaxErros;
        c.CommitarCadaRegt = opcoes.CommitarCadaRegt;
        c.TpBaseOrg = origem.tipo;
        c.TpBaseDest = destino.tipo;
        c.Agendamento_id = linha.agendamento;
        c.ConversaoId = conversaoId;
        // Copies of the settings, taken here on the thread that owns the connections; the
        // run opens its own connections from them. A ZeosLib target gets its copy too:
        // the run never reaches back into the data module for one.
        if (origem.conexao->layer() == Layer::Zeos)
            c.ZConnectOrig = CopiarConexao(*origem.conexao);
        else
            c.CustomConectOrg = CopiarConexao(*origem.conexao);
        if (destino.conexao->layer() == Layer::Zeos)
            c.ZConnectDest = CopiarConexao(*destino.conexao);
        else
            c.CustomConectDest = CopiarConexao(*destino.conexao);
        c.CustomConectVesk = CopiarConexao(kb_);
        c.DelimitadorDest = destino.delimitadorCSV;
        c.CaminhoArqDest = destino.diretorioCSV;
        c.ExportFieldsDest = destino.exportarCampos;
        c.TabelasSelecionadas = tabelas;
        c.TipoBaseDestino = destino.tipo;

        // Created with the data module's thread registry and UiHooks, handed to
        // setThreadExecutarScript and started; aoIniciar is called only after iniciar returns.
        std::shared_ptr<TExecutarScript> thread = TExecutarScript::criar(std::move(c), dm_.registroThreads(), dm_.ui());
        setThreadExecutarScript(thread);
        thread->iniciar();
        if (a_.aoIniciar)
            a_.aoIniciar(thread);
    }

    std::shared_ptr<MemoLog> memo_;   // every run started shares it
    // References into the caller's environment: a pass lives only inside the ExecutarAgendamentos
    // call that made it.
    const AmbienteAgendamentos& a_;
    TDMOstravelt& dm_;
    DbConnection& kb_;
};

}  // namespace

void ExecutarAgendamentos(QStringList& AList, std::shared_ptr<MemoLog> AMemo, const AmbienteAgendamentos& ambiente)
{
    // Only hours and minutes are used; the clock's seconds play no part.
    const QTime agora = ambiente.relogio ? ambiente.relogio() : QTime::currentTime();
    const QString horaMinuto = agora.toString(QStringLiteral("hh:mm"));
    // If the minute is absent from the list's text, the list is left as it is, so ticks in other
    // minutes never empty it.
    if (!AList.join(QStringLiteral("\r\n")).contains(horaMinuto))
        return;

    // Declared before the copy and the loop, so its destructor runs on every way out, also when
    // executar throws.
    EsvaziarAoSair esvaziar(AList);
    PassagemAgendamentos passagem(std::move(AMemo), ambiente);
    // A line is due only at second 00: "08:30:15" never equals devida "08:30:00".
    const QString devida = horaMinuto + QStringLiteral(":00");
    // A copy: the caller's list is emptied at the end whatever happens in between.
    const QStringList linhas = AList;
    for (const QString& texto : linhas) {
        const LinhaAgendamento linha = lerLinha(texto);
        // break, not continue: a line without a project or schedule ends the walk, lines after it
        // are not started in this pass, and the list is still emptied.
        if (linha.projeto.isEmpty() || linha.agendamento.isEmpty())
            break;
        if (linha.hora != devida)
            continue;
        bool numero = false;
        const qlonglong agendamentoId = linha.agendamento.toLongLong(&numero);
        if (!numero)
            continue;   // no row of the knowledge base has such an id
        passagem.executar(linha, agendamentoId);
    }
}
