#include "engine/bulk/bulk_csv_file.h"

#include "common/connection/db_connection.h"
#include "common/errors/ostravelt_error.h"
#include "common/files/text_file_writer.h"
#include "common/connection/database_kind.h"
#include "dbaccess/connection/connection_transaction.h"
#include "dbaccess/connection/postgres_copy_in.h"
#include "dbaccess/connection/sql_text_executor.h"
#include "engine/bulk/bulk_csv_load.h"
#include "engine/bulk/bulk_csv_row.h"
#include "engine/bulk/bulk_table.h"
#include "engine/bulk/postgres_copy_stream.h"
#include "engine/record/source_row.h"
#include "engine/record/target_columns.h"
#include "engine/run/run_status.h"
#include "engine/run/run_logs.h"
#include "engine/run/run_script.h"
#include "engine/run/source_stream.h"
#include "engine/script/code_implement.h"
#include "engine/script/script_error.h"

#include <QFile>
#include <QStringEncoder>
#include <memory>

namespace {

// The work file, written in blocks of UTF-8, each line ended by CR LF. When the table's
// copy runs while the file is written, each block goes to the copy as soon as it is in
// the file: the server loads the rows while the next ones are read from the source, and
// the file ends as it would without the copy. Runs in the run's thread.
class ArquivoTrabalho {
public:
    // Creates the file, a new one readable by its owner (and the owner's group when
    // grupoLe). Raises TextFileError.
    ArquivoTrabalho(const QString& caminho, bool grupoLe) : arquivo_(caminho)
    {
        QFileDevice::Permissions p = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        if (grupoLe)
            p |= QFileDevice::ReadGroup;
        if (!arquivo_.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered, p))
            throw TextFileError(arquivo_.errorString());
        bloco_.reserve(kBloco + 4096);
    }
    ~ArquivoTrabalho() { descartar(); }
    ArquivoTrabalho(const ArquivoTrabalho&) = delete;
    ArquivoTrabalho& operator=(const ArquivoTrabalho&) = delete;

    // The copy that takes each block (none: the file alone).
    void enviarPara(CopiaPostgreSQL* copia) { copia_ = copia; }
    // Whether the copy was interrupted (its connection failed): the file would not be
    // loaded, so the rest of the table need not be written.
    bool copiaInterrompida() const { return interrompida_; }

    // Appends the line and CR LF. Raises TextFileError.
    void escrever(QStringView linha)
    {
        const qsizetype antes = bloco_.size();
        bloco_.resize(antes + utf8_.requiredSpace(linha.size()) + 2);
        char* fim = utf8_.appendToBuffer(bloco_.data() + antes, linha);
        *fim++ = '\r';
        *fim++ = '\n';
        bloco_.resize(fim - bloco_.constData());
        if (bloco_.size() >= kBloco)
            despejar();
    }

    // Writes (and sends) what is left and closes the file. Raises TextFileError (the file
    // is then discarded).
    void concluir()
    {
        try {
            despejar();
            if (!arquivo_.flush())
                throw TextFileError(arquivo_.errorString());
        } catch (const TextFileError&) {
            descartar();
            throw;
        }
        arquivo_.close();
        feito_ = true;
    }

    // Closes and removes the file. Never raises.
    void descartar() noexcept
    {
        if (feito_)
            return;
        feito_ = true;
        arquivo_.close();
        arquivo_.remove();
    }

private:
    static constexpr qsizetype kBloco = 64 * 1024;

    void despejar()
    {
        if (bloco_.isEmpty())
            return;
        if (arquivo_.write(bloco_) != bloco_.size())
            throw TextFileError(arquivo_.errorString());
        if (copia_ && !interrompida_ && !copia_->enviar(bloco_))
            interrompida_ = true;
        bloco_.resize(0);   // the capacity stays for the next block
    }

    QFile arquivo_;
    QByteArray bloco_;
    QStringEncoder utf8_{QStringEncoder::Utf8, QStringConverter::Flag::Stateless};
    CopiaPostgreSQL* copia_ = nullptr;
    bool interrompida_ = false;
    bool feito_ = false;
};

// Whether a line holds anything but blanks.
bool temConteudo(const QString& linha)
{
    for (const QChar c : linha)
        if (!c.isSpace())
            return true;
    return false;
}

// The steps of one file, with what they share.
class ArquivoCsvBulk {
public:
    ArquivoCsvBulk(const TabelaBulk& t, CopiaPostgreSQL* copia)
        : t_(t), logs_(*t.logs), th_(t.th()), caminho_(ArquivoCSVBulk(t.configuracao->pastaMapeada, t.arquivo)), copia_(copia)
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
                arquivo_->concluir();
                if (arquivo_->copiaInterrompida()) {
                    descartarArquivoParcial();
                    leitura.fechar();
                    trOrigem.rollback();
                    return colunas_;
                }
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
            t_.encerrar(FimExecucao::Falha);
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
            arquivo_ = std::make_unique<ArquivoTrabalho>(caminho_, t_.servidorLeArquivos);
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
            t_.encerrar(FimExecucao::Falha);
            return false;
        }
    }

    // The table's copy begins with the file, so that the server loads each block as soon
    // as it is written. Field code may query the target, which cannot run a statement
    // while a copy is open: such a table is loaded once its file is complete, as is any
    // table whose copy cannot begin now (the load then tells why).
    void iniciarCopia()
    {
        if (!copia_ || linha_->executaCodigo())
            return;
        if (copia_->iniciar(ComandoCopyPostgreSQL(t_.nome, colunas_, t_.configuracao->delimitador)))
            arquivo_->enviarPara(copia_);
    }

    // False when the file must not be loaded (stop, abort, a failing loop); the lines are
    // logged. An interrupted copy ends the loop too (the caller tells it and the load
    // reports why).
    bool escreverLinhas(ConnectionQuery& consulta)
    {
        iniciarCopia();
        LinhaOrigem origem(consulta);
        int numero = 0;
        int erros = 0;
        bool tem = true;
        while (tem) {
            ++numero;
            try {
                try {
                    if (const std::optional<QString> linha = linha_->montar(origem, escritos_); linha && temConteudo(*linha)) {
                        arquivo_->escrever(*linha);
                        ++escritos_;
                    }
                } catch (const ErroCampoLinha& erro) {
                    if (!erro.linhaParcial().trimmed().isEmpty())
                        logs_.logar(QStringLiteral("Registro (") + QString::number(numero) + QStringLiteral(") Valor: ")
                                    + erro.linhaParcial());
                    logs_.logar(QStringLiteral("Erro Campo: ") + erro.campo());
                    logs_.logar(QStringLiteral("Mensagem de Erro: ") + erro.mensagem());
                    t_.contarErro();
                    if (++erros >= t_.maxErros && t_.abortar) {
                        logs_.logar(QStringLiteral("Operação Abortada Thread (") + th_ + QLatin1Char(')'));
                        t_.encerrar(FimExecucao::ParadaPorErros);
                        return false;
                    }
                }
                if (t_.thread && t_.thread->pedidoParada())
                    return parado();
                if (arquivo_->copiaInterrompida())
                    return true;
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
                t_.encerrar(FimExecucao::Falha);
                return false;
            }
        }
        return true;
    }

    bool parado()
    {
        logs_.logar(QStringLiteral("Processo Abortado Bulk Insert Tabela(") + t_.nome + QStringLiteral(") Thread (") + th_
                    + QLatin1Char(')'));
        t_.encerrar(FimExecucao::ParadaPeloUsuario);
        return false;
    }

    // The file of an interrupted copy holds only the rows written before the copy stopped:
    // the log says so and the file goes (whatever the delete option), so that nothing is
    // ever taken for the table's file; the copy stays for the load to give up and report.
    void descartarArquivoParcial()
    {
        logs_.logar(QStringLiteral("Cópia Interrompida pela Base de Destino Tabela(") + t_.nome + QStringLiteral(") Thread (")
                    + th_ + QLatin1Char(')'));
        logs_.logar(QStringLiteral("Arquivo Parcial com (") + QString::number(escritos_)
                    + QStringLiteral(") Registros Removido: ") + caminho_);
        arquivo_->descartar();
        arquivo_.reset();
        QFile::remove(caminho_);
    }

    void descartarArquivo()
    {
        if (copia_)
            copia_->abandonar();   // the target keeps what it held
        if (!arquivo_)
            return;
        arquivo_->descartar();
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
    CopiaPostgreSQL* const copia_;
    std::unique_ptr<ArquivoTrabalho> arquivo_;
    QString colunas_;
    int escritos_ = 0;
};

}  // namespace

QString ArquivoCSVBulk(const QString& pasta, const QString& arquivo) { return pasta + arquivo + QStringLiteral(".csv"); }

QString ExportarCSVBulkInsert(const TabelaBulk& tabela, CopiaPostgreSQL* copia)
{
    return ArquivoCsvBulk(tabela, copia).executar();
}
