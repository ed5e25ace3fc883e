/*
 * Builds an export project on a test knowledge base and a real source, runs it into a temporary
 * CSV folder, and reads back what it wrote. The constructor opens the source and creates the
 * project. Each tabela call adds a table to that project and to linhas_, the table list the run
 * receives, so tables must be added before executar. executar turns the options into run
 * parameters and calls ExecutarExportacao with the fixture's thread registry and UI hooks. It then
 * collects the log, thread id, outcome and the registry's table rows after the run. arquivo and
 * lerValoresComoCsv read the folder afterwards, as raw bytes or through a CSV connection.
 */
#include "tests/engine/export/export_fixture.h"

#include "common/connection/connection_factory.h"
#include "dbaccess/connection/connection_clone.h"
#include "dbaccess/connection/connection_query.h"
#include "engine/export/export_run.h"
#include "engine/run/run_status.h"

#include <QDate>
#include <QDateTime>
#include <QFile>

ExportacaoDeTeste::ExportacaoDeTeste(BaseReal origem, const QString& charsetFirebird) : origem_(origem, 0, charsetFirebird)
{
    // The project exists from construction on, so tabela can attach tables to it and executar can
    // name it as the conversion.
    projeto_ = kb_.criarProjeto(QStringLiteral("Projeto de exportação"));
}

int ExportacaoDeTeste::tabela(const QString& destino, const QString& origem, int ordem)
{
    TabelaDeTeste t;
    t.destino = destino;
    t.origem = origem;
    t.ordem = ordem;
    const int id = kb_.incluirTabela(projeto_, t);
    // Each entry is the destination followed by its id, e.g. "numeros(7)" for id 7; executar joins
    // the entries with '\r' into the run's table list.
    linhas_ << destino + QStringLiteral("(%1)").arg(id);
    return id;
}

namespace {

// A run log that asks the run to stop when a line begins with a given text.
class LogComParada : public MemoLista {
public:
    LogComParada(const QString& inicio, ControleExecucao& controle) : inicio_(inicio), controle_(controle) {}
    void adicionar(const QString& linha) override
    {
        // The line is stored before any stop is asked, so the line that triggered the stop is
        // itself in the log.
        MemoLista::adicionar(linha);
        // An empty start text never stops the run, since every line would otherwise start with it.
        if (!inicio_.isEmpty() && linha.startsWith(inicio_))
            controle_.finalizar();
    }

private:
    QString inicio_;
    ControleExecucao& controle_;
};

}  // namespace

ResultadoExportacao ExportacaoDeTeste::executar(const OpcoesExportacao& o)
{
    ControleExecucao controle;
    // The log is made even when it is not handed to the run, so r.log below is always readable
    // (empty in that case).
    auto log = std::make_shared<LogComParada>(o.pararEm, controle);
    ParametrosExecucaoArquivos p;
    // A scheduled run has no run log, but for a stop to be asked at one of its lines.
    if (!o.agendamento || !o.pararEm.isEmpty())
        p.controles.MemLogs = log;
    p.controles.progresso = std::make_shared<ProgressoConversao>();
    // Each call takes a new run number from the registry, so two runs of one fixture are told
    // apart in the registry rows and log lines.
    p.threadId = registro_.novoNumeroExecucao();
    // The control lives on this call's stack, and the stopping log refers to it too.
    p.thread = &controle;
    p.tabelas = linhas_.join(QLatin1Char('\r'));
    p.conexaoOrigem = CopiarConexao(origem_.conexao());
    p.conexaoVesk = CopiarConexao(kb_.conexao());
    p.TpBaseOrg = origem_.tipoBase();
    p.TipoBaseDestino = QStringLiteral("CSV");
    p.ConversaoId = projeto_;
    p.AbortScriptErros = o.abortar;
    p.NumMaxErros = o.maxErros;
    // Files go to the temporary folder, where arquivo and lerValoresComoCsv look for them.
    p.CaminhoArqDest = pasta_.path();
    p.DelimitadorDest = o.delimitador;
    p.ExportFieldsDest = o.cabecalho;
    p.agendamentoId = o.agendamento;
    ExecutarExportacao(p, {registro_, ui_});
    ResultadoExportacao r;
    r.log = log->linhas();
    r.threadId = p.threadId;
    // Left empty when the run never reported its end to the progress object made above.
    r.desfecho = p.controles.progresso->desfecho();
    r.tabelas = registro_.tabelas();
    return r;
}

QByteArray ExportacaoDeTeste::arquivo(const QString& nome) const { return readFile(pasta_.filePath(nome)); }

QList<QVariantList> ExportacaoDeTeste::lerValoresComoCsv(const QString& select)
{
    ConnectionSettings s;
    s.kind = QStringLiteral("CSV");
    s.database = pasta_.path();
    DbConnection csv(Layer::Ado, QStringLiteral("LeituraCsv"));
    csv.open(s);
    QList<QVariantList> linhas;
    {
        ConnectionQuery q(Layer::Ado, &csv);
        q.setSQL(select);
        q.open();
        while (q.next()) {
            QVariantList l;
            // Every column of each row is taken by position, in the order the select lists them.
            for (int i = 0; i < q.fieldCount(); ++i)
                l << q.value(i);
            linhas << l;
        }
    }
    return linhas;
}

