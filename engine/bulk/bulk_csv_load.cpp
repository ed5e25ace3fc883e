#include "engine/bulk/bulk_csv_load.h"

#include "common/config/support_contacts.h"
#include "common/connection/db_connection.h"
#include "common/errors/ostravelt_error.h"
#include "dbaccess/connection/connection_query.h"
#include "dbaccess/connection/connection_transaction.h"
#include "dbaccess/dialect/sql_literal.h"
#include "engine/bulk/bulk_csv_file.h"
#include "engine/bulk/bulk_table.h"
#include "engine/run/run_logs.h"

#include <QFile>

namespace {

// A string literal in single quotes with embedded quotes doubled (BULK INSERT takes no
// N'' prefix for its file).
QString literalSimples(const QString& texto)
{
    return QLatin1Char('\'') + QString(texto).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

struct DialetoCarga {
    QString nomeOpcoes;     // as the possible causes name the options page
    QString nomeServidor;   // as the last cause names the server
};

void carregar(const TabelaBulk& t, const QString& comando, const DialetoCarga& d, TransacaoConexao& transacao)
{
    LogsConversao& logs = *t.logs;
    const QString th = t.th();
    const ConfiguracaoBulk& c = *t.configuracao;
    const QString caminhoServidor = ArquivoCSVBulk(c.pastaFisica, t.nome);
    const QString caminhoLocal = ArquivoCSVBulk(c.pastaMapeada, t.nome);
    try {
        transacao.iniciar();
        if (!QFile::exists(caminhoLocal)) {
            logs.logar(QStringLiteral("Arquivo ") + caminhoServidor + QStringLiteral(" não encontrado ! Thread(") + th
                       + QLatin1Char(')'));
        } else {
            logs.logar(QStringLiteral("Inserindo Registros Tabela ") + t.nome + QStringLiteral("... Thread(") + th
                       + QLatin1Char(')'));
            ConnectionQuery carga(t.destino ? t.destino->layer() : Layer::DbExpress, t.destino);
            carga.setSQL(comando);
            carga.exec();
            carga.close();
            transacao.commit();
        }
    } catch (const std::exception& e) {
        const QString contato = QLatin1String(kEmailSuporte);
        logs.logar(QString());
        logs.logar(QStringLiteral("Ocorreu o Seguinte Erro ao Inserir Registros Tabela ") + t.nome + QStringLiteral("... Thread(")
                   + th + QLatin1Char(')'));
        logs.logar(QStringLiteral("Erro: ") + TextoErro(e));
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
        logs.logar(QStringLiteral("Tabela (") + t.nome + QStringLiteral(") Abortada."));
        transacao.rollback();
    }
    if (c.removerArquivo == QLatin1String("S"))
        QFile::remove(caminhoLocal);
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
    return QStringLiteral("BULK INSERT ") + tabela + QStringLiteral(" FROM ") + literalSimples(caminhoServidor)
        + QStringLiteral(" WITH (KEEPIDENTITY, FIRSTROW = 1, FIELDTERMINATOR = ") + literalSimples(delimitador.trimmed())
        + QStringLiteral(", ROWTERMINATOR = '\\n', KEEPNULLS, FORMAT = 'CSV', FIELDQUOTE = '\"', CODEPAGE = '65001');");
}

QString ComandoCopyPostgreSQL(const QString& tabela, const QString& colunas, const QString& caminhoServidor,
                              const QString& delimitador)
{
    const QString pg = QStringLiteral("PostgreSQL");
    return QStringLiteral("COPY ") + tabela + QStringLiteral(" (") + colunas + QStringLiteral(") FROM ")
        + LiteralTextoSQL(caminhoServidor, pg) + QStringLiteral(" WITH (FORMAT CSV, DELIMITER ")
        + LiteralTextoSQL(delimitador.trimmed(), pg)
        + QStringLiteral(", QUOTE '\"', HEADER FALSE, ENCODING 'UTF8', NULL '');");
}

void ExecutarBulkInsertSQLServer(const TabelaBulk& t, TransacaoConexao& transacao)
{
    const QString caminho = ArquivoCSVBulk(t.configuracao->pastaFisica, t.nome);
    carregar(t, ComandoBulkInsertSQLServer(t.nome, caminho, t.configuracao->delimitador),
             {QStringLiteral("SQLServer"), QStringLiteral("SQL Server")}, transacao);
}

void ExecutarCopyPostgreSQL(const TabelaBulk& t, const QString& colunas, TransacaoConexao& transacao)
{
    const QString caminho = ArquivoCSVBulk(t.configuracao->pastaFisica, t.nome);
    carregar(t, ComandoCopyPostgreSQL(t.nome, colunas, caminho, t.configuracao->delimitador),
             {QStringLiteral("Postgres"), QStringLiteral("Postgres")}, transacao);
}
