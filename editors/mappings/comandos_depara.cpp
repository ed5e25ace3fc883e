/*
 * Two menu commands that check preconditions in the knowledge base before opening a window. On a
 * failed check each shows a warning and returns null. The maintenance window deletes itself when
 * closed, and the settings window is opened through AbrirConfiguracaoDepara with the checked
 * parameters.
 */
#include "editors/mappings/comandos_depara.h"

#include "common/runtime/dm_ostravelt.h"
#include "common/text/general_routines.h"
#include "common/ui/uihooks.h"
#include "dbaccess/catalog/catalog_count.h"
#include "editors/mappings/tfrm_from_to_all.h"

TfrmFromToAll* ComandoManutencaoDepara(TDMOstravelt& dm, QWidget* pai)
{
    // The mapping count is scoped to the current project, taken from a snapshot of the context.
    const int projeto = dm.contexto().snapshot().ConversaoAtualId;
    if (GetQtdRegistros(QStringLiteral("VESK_FROMTO_SETTINGS"), QStringLiteral("Firebird"), &dm.SQLConectionBaseOstravelt(),
                        QStringLiteral("VESK_CONVERSAO_ID = ?"), false, nullptr, {projeto})
        <= 0) {
        dm.ui().mostrarAviso(QStringLiteral("Atenção não existem configurações de depara para ser realizado a manutenção."));
        return nullptr;
    }
    auto* janela = new TfrmFromToAll(dm, pai);
    // The window frees itself on close, so the returned pointer must not be kept past that.
    janela->setAttribute(Qt::WA_DeleteOnClose);
    janela->GetOpenAllFromTo(QStringLiteral("Out_"));
    janela->open();
    return janela;
}

TfrmFromToSetting* ComandoConfiguracaoDepara(TDMOstravelt& dm, QWidget* pai, const ParametrosConfiguracaoDepara& p,
                                             std::function<void(bool reconstroi)> aoFechar)
{
    UiHooks& ui = dm.ui();
    // Checks run in this order: target, source text, mapped fields. The first one that fails shows
    // its warning and stops the command.
    const QString destino = Aparar(p.tabelaDestino);
    if (destino.isEmpty()) {
        ui.mostrarAviso(QStringLiteral("Selecione uma tabela de Destino para realizar o Depara."));
        return nullptr;
    }
    if (Aparar(p.sqlOrigem).isEmpty()) {
        ui.mostrarAviso(QStringLiteral("Atenção não \"2 - SQL/Tabela Origem\" informado para a Tabela [") + destino
                        + QStringLiteral("] selecionada."));
        return nullptr;
    }
    // The link needs at least one row in VESK_CONVERSAO_CAMPOS before its settings can be opened.
    if (GetQtdRegistros(QStringLiteral("VESK_CONVERSAO_CAMPOS"), QStringLiteral("Firebird"), &dm.SQLConectionBaseOstravelt(),
                        QStringLiteral("VESK_CONVERSAO_TABELAS_ID = ?"), false, nullptr, {p.tabelaId})
        <= 0) {
        ui.mostrarAviso(QStringLiteral("Atenção não à campos mapeados na aba \"3 - Mapeamento de Campos\" para Tabela [")
                        + destino + QStringLiteral("] . Acesse a opção e mapeie ao menos um campo."));
        return nullptr;
    }
    return AbrirConfiguracaoDepara(dm, pai, p, std::move(aoFechar));
}
