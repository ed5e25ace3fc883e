#include "engine/bulk/bulk_csv_load.h"

#include "common/config/support_contacts.h"
#include "common/connection/db_connection.h"
#include "common/errors/ostravelt_error.h"
#include "common/text/general_routines.h"
#include "common/ui/silent_cancel.h"
#include "dbaccess/connection/connection_loss.h"
#include "dbaccess/connection/connection_query.h"
#include "dbaccess/connection/connection_transaction.h"
#include "dbaccess/connection/postgres_copy_in.h"
#include "dbaccess/dialect/sql_literal.h"
#include "engine/bulk/bulk_csv_file.h"
#include "engine/bulk/bulk_table.h"
#include "engine/bulk/postgres_copy_stream.h"
#include "engine/run/run_logs.h"

#include <QFile>
#include <functional>
#include <optional>

namespace {

struct DialetoCarga {
    QString nomeOpcoes;     // as the possible causes name the options page
    QString nomeServidor;   // as the last cause names the server
    bool servidorLeArquivo; // the server opens the file (through the physical folder)
};

// Runs the load statement on the target and returns the rows it loaded; the local file
// is at hand for a load that sends it.
using ExecutarCarga = std::function<qint64(const QString& caminhoLocal)>;

// semArquivo: the load has no file to read (an interrupted copy, whose partial file the
// file step removed, only gives its reason). A target lost during the load ends the run
// (CancelamentoSilencioso) once its lines are logged: no later table could be loaded.
// The run writes the table's and the run's closing lines from what the table tells it.
void carregar(const TabelaBulk& t, const ExecutarCarga& executarCarga, const DialetoCarga& d, TransacaoConexao& transacao,
              bool semArquivo = false)
{
    LogsConversao& logs = *t.logs;
    const QString th = t.th();
    const ConfiguracaoBulk& c = *t.configuracao;
    const QString caminhoLocal = ArquivoCSVBulk(c.pastaMapeada, t.arquivo);
    // The file as the one who opens it names it.
    const QString caminhoServidor = d.servidorLeArquivo ? ArquivoCSVBulk(c.pastaFisica, t.arquivo) : caminhoLocal;
    bool perdida = false;
    try {
        transacao.iniciar();
        if (!semArquivo && !QFile::exists(caminhoLocal)) {
            logs.logar(QStringLiteral("Arquivo ") + caminhoServidor + QStringLiteral(" não encontrado ! Thread(") + th
                       + QLatin1Char(')'));
        } else {
            logs.logar(QStringLiteral("Inserindo Registros Tabela ") + t.nome + QStringLiteral("... Thread(") + th
                       + QLatin1Char(')'));
            const qint64 carregados = executarCarga(caminhoLocal);
            transacao.commit();
            t.contarGravados(carregados);
        }
    } catch (const std::exception& e) {
        const QString erro = TextoErro(e);
        transacao.rollback();
        // A server that is gone is named as such: the file's possible causes do not apply.
        const std::optional<QString> perda = t.destino ? ConexaoPerdida(*t.destino, erro) : std::nullopt;
        perdida = perda.has_value();
        t.encerrar(perdida ? FimExecucao::ConexaoPerdida : FimExecucao::Falha);
        const QString contato = QLatin1String(kEmailSuporte);
        logs.logar(QString());
        logs.logar(QStringLiteral("Ocorreu o Seguinte Erro ao Inserir Registros Tabela ") + t.nome + QStringLiteral("... Thread(")
                   + th + QLatin1Char(')'));
        if (perda) {
            logs.logar(QStringLiteral("A conexão com a base de destino foi perdida: ") + *perda + QStringLiteral(" Thread (") + th
                       + QLatin1Char(')'));
            logs.logar(QStringLiteral("Carga da Tabela ") + t.nome
                       + QStringLiteral(" Desfeita: Nenhum Registro Gravado. Thread (") + th + QLatin1Char(')'));
            logs.logar(QString());
        } else {
            logs.logar(QStringLiteral("Erro: ") + erro);
            logs.logar(QString());
            logs.logar(QStringLiteral("Possíveis Causas."));
            logs.logar(QStringLiteral("1 - Verifique no menu Ferramentas/Opções/") + d.nomeOpcoes
                       + QStringLiteral(" os Caminhos de geração dos arquivos CSV para exportação."));
            logs.logar(QStringLiteral("2 - Verifique se você tem permissão de leitura e gravação no seguinte caminho: ")
                       + caminhoServidor + QLatin1Char('.'));
            logs.logar(QStringLiteral("3 - Verifique se o delimitador utilizado em Ferramenta/Opções/") + d.nomeOpcoes
                       + QStringLiteral(" se o mesmo coincide com algum dado em sua tabela de origem."));
            logs.logar(QStringLiteral("4 - Verifique se à registros com valores nulos e se sua tabela de destino o campo não seja obrigatório."));
            logs.logar(QStringLiteral("5 - Verifique no menu Ferramentas/Opções/") + d.nomeOpcoes
                       + QStringLiteral(" se o formato de data/hora está compativel com seu ") + d.nomeServidor
                       + QLatin1Char('.'));
            logs.logar(QStringLiteral("Duvidas entre em contato com (") + contato + QLatin1Char(')'));
            logs.logar(QString());
        }
    }
    if (c.removerArquivo == QLatin1String("S"))
        QFile::remove(caminhoLocal);
    if (perdida)
        throw CancelamentoSilencioso();
    try {
        transacao.commit();
    } catch (const std::exception& e) {
        RegistrarErroDescartado("BulkInsert: commit", e);
        transacao.rollback();
    }
}

}  // namespace

QString ComandoBulkInsertSQLServer(const QString& tabela, const QString& caminhoServidor, const QString& delimitador)
{
    // FORMAT = 'CSV' and FIELDQUOTE make the server read quoted values as the file holds
    // them; CODEPAGE 65001 reads it as UTF-8. '\n' stands for CR LF to BULK INSERT.
    // Plain literals: BULK INSERT takes no N'' prefix for its file.
    return QStringLiteral("BULK INSERT ") + tabela + QStringLiteral(" FROM ") + TextoEntreAspas(caminhoServidor)
        + QStringLiteral(" WITH (KEEPIDENTITY, FIRSTROW = 1, FIELDTERMINATOR = ") + TextoEntreAspas(delimitador.trimmed())
        + QStringLiteral(", ROWTERMINATOR = '\\n', KEEPNULLS, FORMAT = 'CSV', FIELDQUOTE = '\"', CODEPAGE = '65001');");
}

QString ComandoCopyPostgreSQL(const QString& tabela, const QString& colunas, const QString& delimitador)
{
    const QString pg = QStringLiteral("PostgreSQL");
    return QStringLiteral("COPY ") + tabela + QStringLiteral(" (") + colunas + QStringLiteral(") FROM STDIN")
        + QStringLiteral(" WITH (FORMAT CSV, DELIMITER ")
        + LiteralTextoSQL(delimitador.trimmed(), pg)
        + QStringLiteral(", QUOTE '\"', HEADER FALSE, ENCODING 'UTF8', NULL '');");
}

void ExecutarBulkInsertSQLServer(const TabelaBulk& t, TransacaoConexao& transacao)
{
    const QString comando =
        ComandoBulkInsertSQLServer(t.nome, ArquivoCSVBulk(t.configuracao->pastaFisica, t.arquivo), t.configuracao->delimitador);
    const auto executar = [&](const QString&) -> qint64 {
        ConnectionQuery carga(t.destino ? t.destino->layer() : Layer::DbExpress, t.destino);
        carga.setSQL(comando);
        carga.exec();
        const qint64 linhas = qMax(0, carga.numRowsAffected());
        carga.close();
        return linhas;
    };
    carregar(t, executar, {QStringLiteral("SQLServer"), QStringLiteral("SQL Server"), true}, transacao);
}

void ExecutarCopyPostgreSQL(const TabelaBulk& t, const QString& colunas, TransacaoConexao& transacao, CopiaPostgreSQL* copia)
{
    const QString comando = ComandoCopyPostgreSQL(t.nome, colunas, t.configuracao->delimitador);
    // A copy is open only beside its complete file; without the file nothing is loaded. An
    // interrupted copy has no file left (the file step removed the partial one): its load
    // gives it up and reports why.
    const bool interrompida = copia && copia->interrompida();
    if (copia && copia->aberta() && !interrompida && !QFile::exists(ArquivoCSVBulk(t.configuracao->pastaMapeada, t.arquivo)))
        copia->abandonar();
    const auto executar = [&](const QString& caminhoLocal) -> qint64 {
        if (copia && copia->aberta())
            return copia->concluir();   // the server has had the file while it was written
        if (!t.destino)
            throw ErroExecucaoSQL(QStringLiteral("A conexão PostgreSQL não está aberta."));
        return EnviarArquivoCopyPostgreSQL(*t.destino, comando, caminhoLocal);
    };
    carregar(t, executar, {QStringLiteral("Postgres"), QStringLiteral("Postgres"), false}, transacao, interrompida);
}
