/*
 * Implements the package commands by wrapping the engine/package calls in UiHooks file dialogs, a
 * wait window and messages; only ErroPacoteProjeto is caught and shown, and any other exception
 * reaches the caller.
 */
#include "desktop/admin/comandos_pacote_projeto.h"

#include "common/runtime/dm_ostravelt.h"
#include "common/ui/uihooks.h"
#include "dbaccess/connection/firebird_helpers.h"
#include "engine/package/exportacao_pacote.h"
#include "engine/package/importacao_pacote.h"
#include "engine/package/leitura_pacote.h"

#include <utility>

bool VerificarVersaoFirebird(TDMOstravelt& dm)
{
    DbConnection& kb = dm.SQLConectionBaseOstravelt();
    const std::pair<int, int> ods{GetVersaoODS(kb, 1), GetVersaoODS(kb, 2)};
    // Both numbers are 0 where the monitoring table does not exist (before Firebird 2.1).
    if (ods < std::make_pair(2, 1)) {
        dm.ui().mostrarAviso(QStringLiteral("Rotina disponível somente para versão do Firebird 2.1 ou Superior."));
        return false;
    }
    return true;
}

bool ExportarProjeto(TDMOstravelt& dm, int AConversaoId, const QString& ANome)
{
    UiHooks& ui = dm.ui();
    const QString escolhido = ui.escolherArquivoSalvar(QStringLiteral("Exportar Projeto"),
                                                       QStringLiteral("Arquito Exportação Projeto (*.vesk)"),
                                                       QLatin1String(kExtensaoPacote), ANome + QLatin1String(kExtensaoPacote));
    // A blank answer, including one of only spaces, counts as a cancelled question.
    if (escolhido.trimmed().isEmpty())
        return false;
    const QString arquivo = NomeArquivoPacote(escolhido);
    // The wait window stays up while the package is built and written, and closes on every return
    // or throw.
    WaitGuard aguarde(ui, QStringLiteral("Aguarde Exportando Projeto..."));
    try {
        const QByteArray pacote = MontarPacoteProjeto(dm.SQLConectionBaseOstravelt(), AConversaoId);
        // An empty package returns false with no message from here.
        if (pacote.isEmpty())
            return false;
        GravarArquivoPacote(arquivo, pacote);
        return true;
    } catch (const ErroPacoteProjeto& e) {
        ui.mostrarErro(e.texto());
        return false;
    }
}

bool ImportarProjeto(TDMOstravelt& dm, std::optional<int> APasta)
{
    UiHooks& ui = dm.ui();
    const QString arquivo = ui.escolherArquivoAbrir(QStringLiteral("Selecione o Arquivo a Importar"),
                                                    QStringLiteral("Selecione o Arquivo para a Importação (*.VESK)"),
                                                    QString());
    if (arquivo.trimmed().isEmpty())
        return false;
    {
        WaitGuard aguarde(ui, QStringLiteral("Aguarde Importando Projeto..."));
        try {
            // The file is read inside the try, so a read failure raised as ErroPacoteProjeto is
            // shown like an import refusal.
            ImportarPacoteProjeto(dm.SQLConectionBaseOstravelt(), LerArquivoPacote(arquivo), APasta);
        } catch (const ErroPacoteProjeto& e) {
            ui.mostrarErro(e.texto());
            return false;
        }
    }
    ui.mostrarInformacao(QStringLiteral("Importação Realizada com Sucesso."));
    return true;
}
