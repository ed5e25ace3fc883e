/*
 * Provides the occurrence log used by the multi-table commands and two helpers that write into it.
 * The log holds a guarded pointer to a window opened by the frame, so writes after the window
 * closes are dropped. Its destructor writes the closing lines on every exit, including exceptions.
 */
#include "desktop/wizard/step4/registro_ocorrencias.h"

#include "common/errors/ostravelt_error.h"
#include "common/ui/silent_cancel.h"
#include "dbaccess/script/script_runner.h"
#include "desktop/wizard/step4/ddl_destino_comum.h"
#include "desktop/wizard/tfrm_frame_get_set_sel_tables_conv.h"
#include "editors/project/tfrm_aux_ocorrencia.h"

RegistroOcorrencias::RegistroOcorrencias(TfrmFrameGetSetSelTablesConv& frame, const QString& titulo, QStringList fim)
    : janela_(frame.novaOcorrencia(titulo)), fim_(std::move(fim))
{
}

// Runs during stack unwinding as well, so the closing lines appear even when the command stopped
// with an error.
RegistroOcorrencias::~RegistroOcorrencias()
{
    for (const QString& linha : fim_)
        adicionar(linha);
}

void RegistroOcorrencias::adicionar(const QString& linha)
{
    if (janela_)
        janela_->adicionar(linha);
}

void RegistroOcorrencias::exibir(const QString& comando)
{
    adicionar(comando);
    adicionar(QString());
}

bool ExecutarComandoDestino(const AmbienteScriptSQL& ambiente, DbConnection* destino, const QString& comando,
                            MemoLog& log, const QString& descricao, AcaoComandoSQL acao)
{
    // Neither parameter types nor parameter values are passed, and the given log is the memo; the
    // remaining fixed arguments are passed unchanged on every call.
    return ExecutarScriptSQL(ambiente, comando, destino, {}, {}, false, false, &log, descricao, nullptr, false, true,
                             acao);
}

QStringList ComandosDoGerador(const std::function<QString()>& gerador, const QString& tipoDestino,
                              RegistroOcorrencias& log)
{
    QString texto;
    try {
        texto = gerador();
    } catch (const CancelamentoSilencioso&) {
        throw;
    } catch (const std::exception& e) {
        // Any other error is shown with a blank line after it, and the table gets no statements.
        log.exibir(TextoErro(e));
        return {};
    }
    // The generator may return a message instead of DDL; only the message text is logged.
    if (EhMensagemDDL(texto)) {
        log.adicionar(TextoMensagemDDL(texto));
        return {};
    }
    return DividirComandosDDL(texto, tipoDestino);
}
