#include "engine/bulk/bulk_csv_file.h"

#include "common/connection/db_connection.h"
#include "common/errors/ostravelt_error.h"
#include "common/files/text_file_writer.h"
#include "common/connection/database_kind.h"
#include "dbaccess/connection/connection_transaction.h"
#include "dbaccess/connection/postgres_copy_in.h"
#include "dbaccess/connection/sql_text_executor.h"
#include "engine/bulk/bulk_csv_row.h"
#include "engine/bulk/bulk_table.h"
#include "engine/record/source_row.h"
#include "engine/record/target_columns.h"
#include "engine/run/run_status.h"
#include "engine/run/run_logs.h"
#include "engine/run/run_script.h"
#include "engine/run/source_stream.h"
#include "engine/script/code_implement.h"
#include "engine/script/script_error.h"

#include <QFile>
#include <memory>

namespace {

// The steps of one file, with what they share.
class ArquivoCsvBulk {
public:
    explicit ArquivoCsvBulk(const TabelaBulk& t)
        : t_(t), logs_(*t.logs), th_(t.th()), caminho_(ArquivoCSVBulk(t.configuracao->pastaMapeada, t.arquivo))
    {
    }

    QString executar()
    {
        const FormatosConversao& f = t_.configuracao->formatos;
        TransacaoConexao trOrigem(t_.origem && t_.origem->layer() == Layer::DbExpress ? t_.origem : nullptr);
        try {
            const QString sql = SQLOrigemComVariaveis(t_.sqlOrigem, t_.conversaoId, *t_.vesk, logs_, t_.threadId, f.regional,
                                                      t_.origem ? t_.origem->tipoLiterais() : t_.tipoOrigem);
            script_ = CriarScriptExecucao({logs_.memLogs(), t_.conversaoId, t_.vesk, t_.threadId, t_.thread, t_.tipoOrigem,
                                           t_.tipoDestino, t_.origem, t_.destino});
            script_->setRegionalSettings(f.regional);
            trOrigem.iniciar();
            logs_.logar(QString());
            logs_.logar(QStringLiteral("Extraindo o Arquivo ") + caminho_ + QStringLiteral(" ..."));
            const CamposTabelaConversao campos = LerCamposTabelaConversao(t_.tabelaId, *t_.vesk);
            LogsRegistro l;
            l.execucao = logs_.memLogs();
            if (t_.destino)
                colunasDestino_ = colunasDoDestino(*t_.destino);
            linha_ = std::make_unique<LinhaCsvBulk>(campos, f, colunasDestino_, t_.configuracao->delimitador, script_.get(), l,
                                                    *t_.ui);
            colunas_ = linha_->colunas();
            logs_.logar(QString());
            logs_.logar(QStringLiteral("Aguarde Contando Registros Para Serem Inseridos Tabela (") + t_.nome
                        + QStringLiteral(")... Thread (") + th_ + QLatin1Char(')'));
            logs_.logar(QString());
            LeituraOrigem leitura(t_.origem);
            const qint64 total = leitura.contar(sql).value_or(0);
            ConnectionQuery& consulta = leitura.abrir(sql);
            logs_.logar(QStringLiteral("Total de Registros a Serem Inseridos ") + QString::number(total)
                        + QStringLiteral(" para Tabela: ") + t_.nome + QStringLiteral(" Thread (") + th_ + QLatin1Char(')'));
            logs_.logar(QString());
            logs_.logar(QStringLiteral("Extraindo o Arquivo ") + caminho_ + QStringLiteral(" ... Thread(") + th_
                        + QLatin1Char(')'));
            logs_.logar(QString());
            if (!consulta.next()) {
                logs_.logar(QStringLiteral("Não hà Registros para Serem Exportados Tabela (") + t_.nome
                            + QStringLiteral(") Thread (") + th_ + QLatin1Char(')'));
                logs_.logar(QString());
            } else if (criarArquivo() && escreverLinhas(consulta)) {
                arquivo_->commit();
            } else {
                descartarArquivo();
                leitura.fechar();
                trOrigem.rollback();
                return colunas_;
            }
            leitura.fechar();
            trOrigem.commit();
            logs_.logar(QStringLiteral("Total de Registros (") + QString::number(escritos_)
                        + QStringLiteral(") Exportados Tabela: ") + t_.nome);
        } catch (const std::exception& e) {
            descartarArquivo();
            trOrigem.rollback();
            logs_.logar(QStringLiteral("Ocorreu o Seguinte Erro ao executar SQL Origem: ") + TextoErro(e));
        }
        return colunas_;
    }

private:
    // The target's columns, for the checks of the values. A role that may only insert
    // cannot read them (they then stay unknown); on PostgreSQL the failed probe would
    // abort the table's open transaction, so it runs behind a savepoint there.
    ColunasDestino colunasDoDestino(DbConnection& destino)
    {
        const bool postgres = IsKind(t_.tipoDestino, DatabaseKind::PostgreSQL) && PostgreSQLEmTransacao(destino);
        if (postgres)
            ExecutarTextoSQL(destino, QStringLiteral("SAVEPOINT OSTRAVELT_COLUNAS"));
        ColunasDestino colunas(destino, t_.nome);
        if (postgres) {
            ExecutarTextoSQL(destino, QStringLiteral("ROLLBACK TO SAVEPOINT OSTRAVELT_COLUNAS"));
            ExecutarTextoSQL(destino, QStringLiteral("RELEASE SAVEPOINT OSTRAVELT_COLUNAS"));
        }
        return colunas;
    }

    bool criarArquivo()
    {
        try {
            arquivo_ = std::make_unique<TextFileWriter>(caminho_, TextFileWriter::Creation::New,
                                                        t_.servidorLeArquivos ? TextFileWriter::Readers::OwnerAndGroup
                                                                              : TextFileWriter::Readers::Owner);
            return true;
        } catch (const TextFileError& e) {
            logs_.logar(QStringLiteral("Erro ao tentar criar arquivo CSV Tabela (") + t_.nome + QStringLiteral(") Thread (") + th_
                        + QLatin1Char(')'));
            logs_.logar(e.text());
            logs_.logar(QStringLiteral("Possiveis Causa."));
            logs_.logar(QStringLiteral("1 - Verifique se o caminho o seguinte caminho \"") + caminho_
                        + QStringLiteral("\" está acessível"));
            logs_.logar(QStringLiteral("Processo Cancelado Bulk Insert Tabela (") + t_.nome + QStringLiteral(") Thread (") + th_
                        + QLatin1Char(')'));
            return false;
        }
    }

    // False when the file must not be loaded (stop, abort, a failing loop); the lines are logged.
    bool escreverLinhas(ConnectionQuery& consulta)
    {
        LinhaOrigem origem(consulta);
        int numero = 0;
        int erros = 0;
        bool tem = true;
        while (tem) {
            ++numero;
            try {
                try {
                    if (const std::optional<QString> linha = linha_->montar(origem, escritos_);
                        linha && !linha->trimmed().isEmpty()) {
                        arquivo_->writeLine(*linha);
                        ++escritos_;
                    }
                } catch (const ErroCampoLinha& erro) {
                    if (!erro.linhaParcial().trimmed().isEmpty())
                        logs_.logar(QStringLiteral("Registro (") + QString::number(numero) + QStringLiteral(") Valor: ")
                                    + erro.linhaParcial());
                    logs_.logar(QStringLiteral("Erro Campo: ") + erro.campo());
                    logs_.logar(QStringLiteral("Mensagem de Erro: ") + erro.mensagem());
                    if (++erros >= t_.maxErros && t_.abortar) {
                        logs_.logar(QStringLiteral("Operação Abortada Thread (") + th_ + QLatin1Char(')'));
                        return false;
                    }
                }
                if (t_.thread && t_.thread->pedidoParada())
                    return parado();
                tem = consulta.next();
            } catch (const script::ScriptAbort&) {
                return parado();
            } catch (const std::exception& e) {
                logs_.logar(QStringLiteral("Erro Gerar Linha (") + QString::number(numero) + QStringLiteral(") Tabela(") + t_.nome
                            + QStringLiteral(") Thread (") + th_ + QLatin1Char(')'));
                logs_.logar(QStringLiteral("Campo: ") + linha_->campoAtual() + QStringLiteral(" Informação Inválida. Verifique..."));
                const QString primeira = origem.campos().isEmpty() ? QString() : origem.campos().first().FieldName;
                const QString valor = origem.campos().isEmpty() ? QString() : consulta.value(0).toString();
                logs_.logar(QStringLiteral("Campo: ") + primeira + QStringLiteral(" Registro ") + valor);
                logs_.logar(TextoErro(e));
                logs_.logar(QStringLiteral("Processo Cancelado Bulk Insert Tabela(") + t_.nome + QStringLiteral(") Thread (")
                            + th_ + QLatin1Char(')'));
                return false;
            }
        }
        return true;
    }

    bool parado()
    {
        logs_.logar(QStringLiteral("Processo Abortado Bulk Insert Tabela(") + t_.nome + QStringLiteral(") Thread (") + th_
                    + QLatin1Char(')'));
        return false;
    }

    void descartarArquivo()
    {
        if (!arquivo_)
            return;
        arquivo_->discard();
        arquivo_.reset();
        QFile::remove(caminho_);   // also when it was complete: the step did not end well
    }

    const TabelaBulk& t_;
    LogsConversao& logs_;
    const QString th_;
    const QString caminho_;
    std::unique_ptr<TCodeImplement> script_;
    ColunasDestino colunasDestino_;
    std::unique_ptr<LinhaCsvBulk> linha_;
    std::unique_ptr<TextFileWriter> arquivo_;
    QString colunas_;
    int escritos_ = 0;
};

}  // namespace

QString ArquivoCSVBulk(const QString& pasta, const QString& arquivo) { return pasta + arquivo + QStringLiteral(".csv"); }

QString ExportarCSVBulkInsert(const TabelaBulk& tabela)
{
    return ArquivoCsvBulk(tabela).executar();
}
