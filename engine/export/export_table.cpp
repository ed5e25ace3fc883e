/*
 * Exports one table of a CSV run into a file of the target folder. ExportacaoTabela::executar
 * reads the CSV formats and the source SQL, counts and opens the rows, and writes the file through
 * a TextFileWriter held in arquivo_. That writer is committed once every row is written, or
 * discarded when the table ends early. escreverLinhas turns each row into one delimited line
 * through valorExportado and applies the error limit and the stop request. The shared
 * TabelaExportacao carries the connections, the logs, the run's figures and how the run ended.
 */
#include "engine/export/export_table.h"

#include "common/config/settings_store.h"
#include "common/connection/db_connection.h"
#include "common/errors/ostravelt_error.h"
#include "common/files/folder_path.h"
#include "common/files/text_file_writer.h"
#include "common/text/delimited_text.h"
#include "dbaccess/connection/connection_transaction.h"
#include "dbaccess/staged/schema_ini_section.h"
#include "engine/record/file_values.h"
#include "engine/record/source_row.h"
#include "engine/record/value_literals.h"
#include "engine/record/value_refusal.h"
#include "engine/run/run_status.h"
#include "engine/run/run_logs.h"
#include "engine/run/source_stream.h"
#include "engine/run/table_file_names.h"

#include <memory>

namespace {

using enum TFieldType;

// The date, time and date-time formats and the letter-case setting come from the settings;
// regional stays as default-constructed and is passed to every date, value and SQL conversion.
struct FormatosCsv {
    QString data;
    QString hora;
    QString dataHora;
    QString caixa;
    RegionalSettings regional;
};

// Called once per table, so a setting changed between tables of the same run takes effect at the
// next table.
FormatosCsv lerFormatos(DbConnection& vesk, UiHooks& ui)
{
    FormatosCsv f;
    f.data = GetConfiguracao(QStringLiteral("FORMATDATE_CSV"), vesk, ui);
    f.hora = GetConfiguracao(QStringLiteral("FORMATTIME_CSV"), vesk, ui);
    f.dataHora = GetConfiguracao(QStringLiteral("FORMATDATETIME_CSV"), vesk, ui);
    f.caixa = GetConfiguracao(QStringLiteral("CONVERT_STRING_LOWER_UPPER"), vesk, ui);
    return f;
}

// A value's text by the type of its source column; null is none.
std::optional<QString> valorExportado(const QVariant& v, TFieldType tipo, const QString& campo, const FormatosCsv& f)
{
    // An invalid variant and a null both return none, so the caller appends nothing and the field
    // stays empty between its delimiters.
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    QString texto;
    if (tipo == ftDate)
        texto = TextoDataArquivo(v, tipo, f.data, f.regional);
    else if (tipo == ftTime)
        texto = TextoDataArquivo(v, tipo, f.hora, f.regional);
    else if (tipo == ftDateTime || tipo == ftTimeStamp || tipo == ftOraTimeStamp)
        texto = TextoDataArquivo(v, tipo, f.dataHora, f.regional);
    else if (EhTipoNumeroReal(tipo))
        texto = TextoNumeroArquivo(v, campo);
    else if (tipo == ftBlob)
        return QString();
    else if (tipo == ftBoolean && LerBooleano(v))
        texto = *LerBooleano(v) ? QStringLiteral("True") : QStringLiteral("False");
    else if (v.typeId() == QMetaType::QByteArray && EhTipoTexto(tipo))
        texto = QString::fromUtf8(v.toByteArray());   // a text column the driver hands over as bytes
    else
        texto = TextoValorArquivo(v, tipo, f.regional);
    // The case setting applies to every text that reaches here, including dates and numbers.
    AplicarCaixaTexto(texto, f.caixa);
    return texto;
}

// Holds the state of one table's export: the open writer and the count of lines written.
// ExportarTabelaArquivo builds one per table, so escritos_ starts at 0 for each table.
class ExportacaoTabela {
public:
    // th_ is the thread id as text for log lines. The delimiter is trimmed once, so a delimiter
    // set as " ; " is written as ";".
    explicit ExportacaoTabela(const TabelaExportacao& t)
        : t_(t), logs_(*t.logs), th_(QString::number(t.threadId)), caminho_(ArquivoExportacao(t.pasta, t.nome)),
          delimitador_(t.delimitador.trimmed())
    {
    }

    void executar()
    {
        // The table's name names the file: one that would leave the folder is refused.
        if (!NomeTabelaServeParaArquivo(t_.nome)) {
            // The refusal happens before any connection work, so nothing is opened or rolled back.
            // The table counts as one error.
            logs_.execucao(QString());
            logs_.logar(LinhaTabelaNaoProcessada(t_.nome, t_.threadId));
            t_.contarErro();
            return;
        }
        // A transaction is opened only on a DbExpress source connection. For any other layer the
        // TransacaoConexao gets no connection.
        TransacaoConexao trOrigem(t_.origem && t_.origem->layer() == Layer::DbExpress ? t_.origem : nullptr);
        try {
            const FormatosCsv f = lerFormatos(*t_.vesk, *t_.ui);
            const QString sql =
                SQLOrigemComVariaveis(t_.sqlOrigem, t_.conversaoId, *t_.vesk, logs_, t_.threadId, f.regional,
                                      t_.origem ? t_.origem->tipoLiterais() : t_.tipoOrigem);
            // The transaction starts only after the variables of the source text are replaced.
            trOrigem.iniciar();
            logs_.execucao(QString());
            logs_.logar(QStringLiteral("Extraindo o Arquivo ") + caminho_ + QStringLiteral(" ..."));
            LeituraOrigem leitura(t_.origem);
            logs_.execucao(QString());
            logs_.execucao(QStringLiteral("Aguarde Contando Registros Para Serem Exportado Arquivo (") + t_.nome
                           + QStringLiteral(")... Thread (") + th_ + QLatin1Char(')'));
            logs_.execucao(QString());
            logs_.agendamento(QStringLiteral("Aguarde Contando Registros Para Serem Exportado Arquivo (") + t_.nome
                              + QStringLiteral(")..."));
            // The count only feeds the log lines. A count that gives no value is shown as 0 and
            // does not stop the export.
            const qint64 total = leitura.contar(sql).value_or(0);
            ConnectionQuery& consulta = leitura.abrir(sql);
            const QString linhaTotal = QStringLiteral("Total de Registros a Serem Exportados ") + QString::number(total)
                + QStringLiteral(" para Arquivo: ") + t_.nome;
            logs_.execucao(linhaTotal + QStringLiteral(" Thread (") + th_ + QLatin1Char(')'));
            logs_.execucao(QString());
            logs_.execucao(QStringLiteral("Extraindo o Arquivo ") + caminho_ + QStringLiteral(" ... Thread(") + th_ + QLatin1Char(')'));
            logs_.execucao(QString());
            logs_.agendamento(linhaTotal);
            logs_.agendamento(QStringLiteral("Extraindo o Arquivo ") + caminho_);

            // LinhaOrigem is built over the query before the first fetch, and escreverLinhas
            // reuses it for every row.
            const LinhaOrigem linha(consulta);
            // This first fetch decides whether a file is made at all. With no rows the writer is
            // never created, so an earlier file of the same name stays.
            if (!consulta.next()) {
                logs_.execucao(QStringLiteral("Não hà Registros para Serem Exportados arquivo (") + t_.nome
                               + QStringLiteral(") Thread (") + th_ + QLatin1Char(')'));
                logs_.execucao(QString());
                logs_.agendamento(QStringLiteral("Não hà Registros para Serem Exportados arquivo (") + t_.nome
                                  + QLatin1Char(')'));
            } else {
                // Creation::Replace with a later commit means the old file is replaced only at
                // gravarArquivo.
                arquivo_ = std::make_unique<TextFileWriter>(ArquivoDentroDaPasta(t_.pasta, t_.nome),
                                                            TextFileWriter::Creation::Replace);
                if (t_.cabecalho) {
                    QString cabecalho;
                    // The header takes each column name trimmed and quoted by the same rules as
                    // the values. For example, with ";" and columns ID and NOME it becomes
                    // ID;NOME.
                    for (int i = 0; i < linha.campos().size(); ++i) {
                        if (i > 0)
                            cabecalho += delimitador_;
                        AppendDelimitedField(cabecalho, linha.campos()[i].FieldName.trimmed(), delimitador_);
                    }
                    arquivo_->writeLine(cabecalho);
                }
                // On an early end escreverLinhas has already logged it and called encerrar. This
                // path only discards the file, closes the read and rolls back, and skips the
                // totals and contarGravados.
                if (!escreverLinhas(consulta, linha, f)) {
                    descartarArquivo();
                    leitura.fechar();
                    trOrigem.rollback();
                    return;
                }
                // The file is committed before its Schema.ini section is written. If
                // GravarSchemaIni throws, arquivo_ is already empty and the catch cannot discard
                // the committed file.
                gravarArquivo();
                // The section records the header flag, the trimmed delimiter, "." as decimal sign
                // and UTF-8, matching how the lines were written.
                GravarSchemaIni(t_.nome, t_.pasta, t_.cabecalho ? QStringLiteral("True") : QStringLiteral("False"),
                                delimitador_, QStringLiteral("."), QString(), kCharacterSetUtf8);
            }
            leitura.fechar();
            trOrigem.commit();
            // escritos_ is 0 when the source had no rows, so the total line still appears.
            logs_.logar(QStringLiteral("Total de Registros (") + QString::number(escritos_)
                        + QStringLiteral(") Exportados Arquivo: ") + t_.nome);
            t_.contarGravados(escritos_);
        } catch (const std::exception& e) {
            // Any failure outside the row loop, including the count, the open or the commit,
            // discards a partial file and ends the run as Falha.
            descartarArquivo();
            trOrigem.rollback();
            logs_.logar(QStringLiteral("Ocorreu o Seguinte Erro ao executar SQL: ") + TextoErro(e));
            t_.encerrar(FimExecucao::Falha);
        }
    }

private:
    // False when the table ended early (a stop, an abort, a failing loop; lines logged).
    bool escreverLinhas(ConnectionQuery& consulta, const LinhaOrigem& linha, const FormatosCsv& f)
    {
        const TFields& campos = linha.campos();
        // numero is the 1-based row position used in log lines. erros counts refused rows of this
        // table only.
        int numero = 0;
        int erros = 0;
        QString texto;
        QString campoAtual;
        // The first row was already fetched in executar, so the loop starts with tem true and
        // fetches before each later pass.
        for (bool tem = true; tem; tem = consulta.next()) {
            ++numero;
            try {
                // The buffer is cleared instead of rebuilt, so the catch below can log whatever
                // part of the line was built before the failure.
                texto.truncate(0);
                try {
                    for (int i = 0; i < campos.size(); ++i) {
                        // campoAtual is set before any work on the column so both catch blocks can
                        // name the column that failed.
                        campoAtual = campos[i].FieldName;
                        if (i > 0)
                            texto += delimitador_;
                        // The file carries fractions of a second to the millisecond.
                        if (EhTipoDataHora(campos[i].DataType))
                            if (const auto fino = linha.fracaoFina(i))
                                throw ErroValorRecusado(MensagemValorRecusado(campoAtual, *fino, MotivoFracaoFina()));
                        // A present value goes in with EmptyText::Quoted, so an empty text is
                        // written "" while a null adds nothing.
                        if (const auto v = valorExportado(linha.valor(i), campos[i].DataType, campoAtual, f))
                            AppendDelimitedField(texto, *v, delimitador_, EmptyText::Quoted);
                    }
                    // A line blank as a whole (one column, empty) is not written.
                    if (!texto.trimmed().isEmpty()) {
                        arquivo_->writeLine(texto);
                        ++escritos_;
                    }
                } catch (const ErroValorCampo& e) {
                    // The partial line is logged only when something was built before the failing
                    // column.
                    if (!texto.trimmed().isEmpty())
                        logs_.logar(QStringLiteral("Registro (") + QString::number(numero) + QStringLiteral(") Valor: ") + texto);
                    logs_.logar(QStringLiteral("Erro Campo: ") + campoAtual);
                    logs_.logar(QStringLiteral("Mensagem de Erro: ") + e.texto());
                    t_.contarErro();
                    // erros is incremented even when abortar is false, but only stops the table
                    // when abortar is set. With maxErros 3 the third refused row ends the run as
                    // ParadaPorErros; with maxErros 0 the first one does.
                    if (++erros >= t_.maxErros && t_.abortar) {
                        logs_.execucao(QStringLiteral("Operação Abortada Thread (") + th_ + QLatin1Char(')'));
                        logs_.agendamento(QStringLiteral("Operação Abortada. "));
                        t_.encerrar(FimExecucao::ParadaPorErros);
                        return false;
                    }
                }
                // The stop request is checked after every row, refused or written, so a stop ends
                // the table within one row.
                if (t_.thread && t_.thread->pedidoParada()) {
                    logs_.execucao(QStringLiteral("Processo Abortado Arquivo(") + t_.nome + QStringLiteral(") Thread (") + th_
                                   + QLatin1Char(')'));
                    logs_.agendamento(QStringLiteral("Processo Abortado Arquivo(") + t_.nome + QLatin1Char(')'));
                    t_.encerrar(FimExecucao::ParadaPeloUsuario);
                    return false;
                }
            } catch (const std::exception& e) {
                const QString mensagem = TextoErro(e);
                const QString primeiro = campos.isEmpty() ? QString() : campos.first().FieldName;
                // The first column's value of the current row is logged next to its name so the
                // failing record can be found in the source.
                const QString valor = campos.isEmpty() ? QString() : consulta.value(0).toString();
                const QString campo = QStringLiteral("Campo: ") + campoAtual + QStringLiteral(" Informação Inválida. Verifique...");
                logs_.execucao(QStringLiteral("Erro Gerar Linha (") + QString::number(numero) + QStringLiteral(") Arquivo(")
                               + t_.nome + QStringLiteral(") Thread (") + th_ + QLatin1Char(')'));
                logs_.execucao(campo);
                logs_.execucao(QStringLiteral("Campo: ") + primeiro + QStringLiteral(" Registro ") + valor);
                logs_.execucao(mensagem);
                logs_.execucao(QStringLiteral("Processo Cancelado Arquivo(") + t_.nome + QStringLiteral(") Thread (") + th_
                               + QLatin1Char(')'));
                logs_.agendamento(QStringLiteral("Erro Gerar Linha (") + QString::number(numero) + QStringLiteral(") Arquivo(")
                                  + t_.nome + QLatin1Char(')'));
                logs_.agendamento(campo);
                logs_.agendamento(mensagem);
                logs_.agendamento(QStringLiteral("Processo Cancelado Arquivo(") + t_.nome + QLatin1Char(')'));
                t_.encerrar(FimExecucao::Falha);
                return false;
            }
        }
        return true;
    }

    // The complete file takes the place of the previous one.
    void gravarArquivo()
    {
        // Moving the writer out first leaves arquivo_ empty, so a later descartarArquivo call
        // cannot discard the committed file.
        std::unique_ptr<TextFileWriter> arquivo = std::move(arquivo_);
        arquivo->commit();
    }

    // A table that ended early leaves the previous file as it was.
    void descartarArquivo()
    {
        // arquivo_ is empty when the failure came before the file was created or after it was
        // committed.
        if (arquivo_)
            arquivo_->discard();
        arquivo_.reset();
    }

    const TabelaExportacao& t_;
    LogsConversao& logs_;
    const QString th_;
    const QString caminho_;
    const QString delimitador_;
    std::unique_ptr<TextFileWriter> arquivo_;
    int escritos_ = 0;
};

}  // namespace

// For example, folder "out" and table " CLIENTES " give "out", its separator, then "CLIENTES",
// with no extension.
QString ArquivoExportacao(const QString& pasta, const QString& tabela) { return FolderWithSeparator(pasta) + tabela.trimmed(); }

// A fresh ExportacaoTabela per call keeps the writer and the written count from leaking between
// tables.
void ExportarTabelaArquivo(const TabelaExportacao& tabela) { ExportacaoTabela(tabela).executar(); }
