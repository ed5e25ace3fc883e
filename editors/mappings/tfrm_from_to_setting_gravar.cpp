// TfrmFromToSetting: saving a mapping (its four checks, the structure question, the
// duplicate test, the base save) and the marker of its receiving fields in the link's
// field mapping; deleting a mapping takes its marker back.
#include "editors/mappings/tfrm_from_to_setting.h"

#include "common/kb/kb_dataset.h"
#include "common/repository/project_repository_query.h"
#include "common/runtime/dm_ostravelt.h"
#include "common/text/general_routines.h"
#include "common/ui/uihooks.h"
#include "dbaccess/catalog/catalog_count.h"
#include "dbaccess/script/script_runner.h"
#include "editors/mappings/depara_campos.h"
#include "editors/mappings/lista_campos_depara.h"
#include "editors/mappings/validacao_depara.h"
#include "ui_tfrm_from_to_setting.h"

#include <QSqlQuery>

namespace {
// One refusal text serves both the compared-fields list on the mapping tab and the return-fields
// list on the source tab. ValidarCamposDepara switches to the tab that needs the fix before it
// shows the text.
const QString kObrigatorioComparado =
    QStringLiteral("Atenção é obrigatório selecionar ao menos um campo na lista de Campos para o De/para");
}

// This is the first of the four checks that btnGravarClick runs in order. Each refusal switches to
// the tab that holds the control at fault, focuses that control, warns and returns false. So one
// save attempt reports only the first problem found.
bool TfrmFromToSetting::ValidarCamposDepara()
{
    // Both lists of this refusal are captioned "Campos De/Para": the tab, the sub-tab and the
    // focus show which one is meant, and the kind to choose first while it is empty.
    if (GetCamposMarcados(*ui_->chkListDeparaDest).isEmpty()) {
        // Both page controls are switched because the compared list sits on an inner sub-tab.
        // Setting only the outer tab could leave another sub-tab showing.
        ui_->pgDepara->setCurrentWidget(ui_->tbDepara);
        ui_->pgDeparaInterno->setCurrentWidget(ui_->tbDeparaCampos);
        if (Aparar(ui_->cbTipoDepara->currentText()).isEmpty())
            ui_->cbTipoDepara->setFocus();
        else
            ui_->chkListDeparaDest->setFocus();
        ui().mostrarAviso(kObrigatorioComparado);
        return false;
    }
    // The text is trimmed first, so a lookup query of only blanks counts as empty.
    if (Aparar(ui_->memSQL->text()).isEmpty()) {
        ui_->pgDepara->setCurrentWidget(ui_->tbOrigem);
        ui_->memSQL->setFocus();
        ui().mostrarAviso(QStringLiteral("Campo de preenchimento obrigatório."));
        return false;
    }
    // An empty list means the query has not been run yet. Focus then goes to the run button rather
    // than to a list with nothing to tick.
    if (GetCamposMarcados(*ui_->chkListFieldGet).isEmpty()) {
        ui_->pgDepara->setCurrentWidget(ui_->tbOrigem);
        if (ui_->chkListFieldGet->count() == 0)
            ui_->btnExecutarSQL->setFocus();
        else
            ui_->chkListFieldGet->setFocus();
        ui().mostrarAviso(kObrigatorioComparado);
        return false;
    }
    return true;
}

// It reads every other mapping of the same conversion and link, splits each stored target-field
// list and compares every trimmed part with the ticked return items. The first match warns with
// that mapping's alias.
bool TfrmFromToSetting::ValidarCamposRetorno()
{
    // Another mapping of the link that already writes a field this one would return refuses
    // the save: two mappings of one link would write the same target field.
    const QVariant id = dataset().atual(QStringLiteral("VESK_FROMTO_SETTINGS_ID"));
    // Column 0 is the other mapping's stored target-field list. Column 1 is its alias, which is
    // shown in the refusal.
    QString sql = QStringLiteral("SELECT FS.VESK_FROMTO_SETTINGS_FIELD_T_GT, FS.VESK_FROMTO_SETTINGS_ALIAS\n"
                                 "FROM VESK_FROMTO_SETTINGS FS\n"
                                 "WHERE FS.VESK_CONVERSAO_ID = ? AND FS.VESK_CONVERSAO_TABELAS_ID = ?");
    QVariantList valores{FVeskConversaoId, FConvTabelaId};
    // A new row has no id yet, so nothing is excluded. On an edit, the row's own stored record is
    // left out, so saving it unchanged does not refuse itself.
    if (!id.isNull()) {
        sql += QStringLiteral(" AND FS.VESK_FROMTO_SETTINGS_ID <> ?");
        valores << id;
    }
    const QList<ItemListaDepara> retornos = ItensListaDepara(*ui_->chkListCampoRetornoDepara);
    {
        QSqlQuery q = ExecutarNaBase(dm().SQLConectionBaseOstravelt(), sql, valores);
        while (ProximoRegistro(q)) {
            const QString apelido = q.value(1).toString();
            // Example: a stored list "A", separator, "B" splits into "A" and "B". Each part is
            // trimmed and compared with the item name, case-sensitively, through QString's !=.
            for (const QString& parte : q.value(0).toString().split(kSeparadorCamposDepara)) {
                for (const ItemListaDepara& item : retornos) {
                    // Items whose second member is false are skipped, so only flagged return items
                    // can cause a refusal.
                    if (!item.second || Aparar(parte) != item.first)
                        continue;
                    ui().mostrarAviso(QStringLiteral("Atenção o seguinte \"Campo [") + Aparar(parte)
                                      + QStringLiteral("] Retorno De/para\" já é utilizado no seguinte de/para: ")
                                      + apelido);
                    return false;
                }
            }
        }
    }
    // After the cross-mapping check, this mapping's own ticked target fields and return items go
    // to ConferirCamposRetorno. Its result holds a message when it refuses and is empty when the
    // pair is accepted.
    const QString destinos = GetCamposMarcados(*ui_->chkListCampoInsert);
    if (const std::optional<QString> recusa = ConferirCamposRetorno(SepararCamposDepara(destinos), retornos)) {
        ui().mostrarAviso(*recusa);
        return false;
    }
    return true;
}

// The computed-columns text and the three ticked lists all go to ProcurarPalavraReservada in one
// call.
bool TfrmFromToSetting::ValidarPalavrasReservadas()
{
    const std::optional<RecusaPalavraReservada> recusa = ProcurarPalavraReservada(
        ui_->edtCampoCalculado->text(), GetCamposMarcados(*ui_->chkListCampoInsert),
        GetCamposMarcados(*ui_->chkListDeparaDest), GetCamposMarcados(*ui_->chkListFieldGet));
    if (!recusa)
        return true;
    // Only a hit in the computed text or in the target list moves tab and focus. For any other
    // location the message is shown with the current tab left as it is.
    if (recusa->onde == RecusaPalavraReservada::Calculado) {
        ui_->pgDepara->setCurrentWidget(ui_->tbDepara);
        ui_->pgDeparaInterno->setCurrentWidget(ui_->tbDeparaCampos);
        ui_->edtCampoCalculado->setFocus();
    } else if (recusa->onde == RecusaPalavraReservada::Destino) {
        ui_->pgDepara->setCurrentWidget(ui_->tbDestino);
        ui_->chkListCampoInsert->setFocus();
    }
    ui().mostrarAviso(recusa->mensagem);
    return false;
}

// A condition is optional. With no condition kind chosen the check passes. Once a kind is chosen,
// the connection kind, the SQL text and at least one ticked condition field are required, checked
// in that order.
bool TfrmFromToSetting::ValidarCondicional()
{
    if (Aparar(ui_->cbTipoCondicional->currentText()).isEmpty())
        return true;
    // The condition sub-tab is shown before any of the three checks, so the last refusal needs no
    // tab switch of its own.
    ui_->pgDepara->setCurrentWidget(ui_->tbDepara);
    ui_->pgDeparaInterno->setCurrentWidget(ui_->tbCondicao);
    if (Aparar(ui_->cbTipoConexaoCond->currentText()).isEmpty()) {
        ui_->cbTipoConexaoCond->setFocus();
        ui().mostrarAviso(QStringLiteral("Para se utilizar a rotina de condicional é necessário preencher o tipo de conexão."));
        return false;
    }
    if (Aparar(ui_->memSQLCond->text()).isEmpty()) {
        ui_->memSQLCond->setFocus();
        ui().mostrarAviso(QStringLiteral("Para se utilizar a rotina de condicional é necessário preencher o SQL."));
        return false;
    }
    if (GetCamposMarcados(*ui_->chkListFieldCond).isEmpty()) {
        ui().mostrarAviso(
            QStringLiteral("Atenção é obrigatório ter ao menos um campo marcado na lista de \"Campos Condicional\"."));
        return false;
    }
    return true;
}

// The order is: the four checks, the structure question, copying the lists into the row, the
// duplicate test on insert, the base save, then the marker on the link's fields. Any refusal or
// "no" returns with the record still in edit and nothing written.
void TfrmFromToSetting::btnGravarClick()
{
    // Outside insert or edit there is nothing to save.
    if (!editando())
        return;
    // The || chain runs later checks only when the earlier ones pass, so at most one warning
    // appears.
    if (!ValidarCamposDepara() || !ValidarCamposRetorno() || !ValidarPalavrasReservadas() || !ValidarCondicional())
        return;
    DbConnection& kb = dm().SQLConectionBaseOstravelt();
    // This is read before the base save, because the dataset state changes once the save
    // completes.
    const bool inserindo = dataset().estado() == KbDataset::Estado::Inserindo;

    // A count above zero means the stored row's computed text differs from the edited one. The
    // query is skipped on insert (no stored row), when a rebuild is already pending, or when the
    // edited text is empty.
    bool mudouEstrutura = false;
    const QString calculado = ui_->edtCampoCalculado->text();
    if (!inserindo && !FReconstroiTabSheet && !calculado.isEmpty())
        mudouEstrutura = GetQtdRegistros(QStringLiteral("VESK_FROMTO_SETTINGS"), QStringLiteral("Firebird"), &kb,
                                         QStringLiteral("VESK_FROMTO_SETTINGS_ID = ? AND VESK_FROMTO_SETTINGS_COMPUTED <> ?"),
                                         false, nullptr,
                                         {dataset().atual(QStringLiteral("VESK_FROMTO_SETTINGS_ID")), calculado})
                       > 0;
    // Accepting sets FReconstroiTabSheet, which the caller reads after the window closes.
    // Declining leaves the record in edit.
    if (FReconstroiTabSheet || mudouEstrutura) {
        if (!ui().perguntar(QStringLiteral("Atenção houve alterações de estrutura na configuração do de/para. A Aba do "
                                           "de/para será reconstruida. Deseja Continuar?")))
            return;
        FReconstroiTabSheet = true;
    }

    // The ticked lists are written before the duplicate test. So a refused insert keeps them in
    // the row being edited.
    const QString comparados = GetCamposMarcados(*ui_->chkListDeparaDest);
    const QString destinos = GetCamposMarcados(*ui_->chkListCampoInsert);
    dataset().definir(QStringLiteral("VESK_FROMTO_SETTINGS_FIELD_T_DP"), comparados);
    dataset().definir(QStringLiteral("VESK_FROMTO_SETTINGS_FIELD_S_DP"), GetCamposMarcados(*ui_->chkListFieldGet));
    dataset().definir(QStringLiteral("VESK_FROMTO_SETTINGS_FIELD_T_GT"), destinos);
    dataset().definir(QStringLiteral("VESK_FROMTO_SETTINGS_FIELD_S_GT"),
                      GetCamposMarcados(*ui_->chkListCampoRetornoDepara));
    dataset().definir(QStringLiteral("VESK_FROMTO_SETTINGS_FIELD_S_CC"), GetCamposMarcados(*ui_->chkListFieldCond));

    // Only inserts are tested. An existing record of the same conversion and link whose stored
    // target-field text equals this whole joined text refuses the save.
    if (inserindo
        && GetQtdRegistros(QStringLiteral("VESK_FROMTO_SETTINGS FS"), QStringLiteral("Firebird"), &kb,
                           QStringLiteral("FS.VESK_CONVERSAO_ID = ? AND FS.VESK_CONVERSAO_TABELAS_ID = ? AND "
                                          "FS.VESK_FROMTO_SETTINGS_FIELD_T_GT = ?"),
                           false, nullptr, {FVeskConversaoId, FConvTabelaId, destinos})
               > 0) {
        ui().mostrarAviso(
            QStringLiteral("Atenção já existe uma configuração de de/para cadastrado com os dados informados. Verifique."));
        return;
    }

    dataset().definir(QStringLiteral("VESK_FROMTO_SETTINGS_SQLFD_S"), ui_->memSQL->text());
    dataset().definir(QStringLiteral("VESK_FROMTO_SETTINGS_SQL_CND_S"), ui_->memSQLCond->text());
    // The link id and the active flag are taken while the edited row is still current, because the
    // marking runs after the base save.
    const int tabelaId = dataset().atual(QStringLiteral("VESK_CONVERSAO_TABELAS_ID")).toInt();
    const bool ativo = ui_->chkAtivo->isChecked();
    TfrmPadrao::btnGravarClick();
    // If the dataset is still editing after the base save, the save did not complete. The link's
    // fields are then left untouched.
    if (editando())
        return;
    marcarCamposDestino(tabelaId, destinos, comparados, ativo);
}

// Each part of the separator-joined target list becomes one UPDATE on the link's field-mapping
// rows. Matching uses UPPER on both sides, so case is ignored. Example: "Codigo", separator,
// "nome" gives two updates with "CODIGO" and "NOME". Active sets DEFAULT to the marker built from
// the compared fields and CONVERTE to 'S'. Inactive clears DEFAULT and sets CONVERTE to 'S' only
// where a source field exists, otherwise 'N'.
void TfrmFromToSetting::marcarCamposDestino(int tabelaId, const QString& camposDestino, const QString& camposComparados,
                                            bool ativo)
{
    const AmbienteScriptSQL ambiente = AmbienteDoModulo(dm());
    DbConnection& kb = dm().SQLConectionBaseOstravelt();
    for (const QString& parte : camposDestino.split(kSeparadorCamposDepara)) {
        const QString campo = Aparar(parte).toUpper();
        // Values are bound: field names and the marker come from catalogues and users.
        if (ativo)
            ExecutarScriptSQL(ambiente,
                              QStringLiteral("UPDATE VESK_CONVERSAO_CAMPOS CC SET CC.VESK_CONVERSAO_CAMPO_DEFAULT = ?, "
                                             "CC.VESK_CONVERSAO_CONVERTE = 'S' WHERE CC.VESK_CONVERSAO_TABELAS_ID = ? "
                                             "AND UPPER(CC.VESK_CONVERSAO_CAMPO_DESTINO) = ?"),
                              &kb, {QStringLiteral("ftString"), QStringLiteral("ftInteger"), QStringLiteral("ftString")},
                              {MarcadorDepara(camposComparados), tabelaId, campo}, false, false, nullptr, QString(),
                              nullptr, false, true);
        else
            ExecutarScriptSQL(ambiente,
                              QStringLiteral("UPDATE VESK_CONVERSAO_CAMPOS CC SET CC.VESK_CONVERSAO_CAMPO_DEFAULT = NULL, "
                                             "CC.VESK_CONVERSAO_CONVERTE = CASE WHEN CC.VESK_CONVERSAO_CAMPO_ORIGEM IS NULL "
                                             "THEN 'N' ELSE 'S' END WHERE CC.VESK_CONVERSAO_TABELAS_ID = ? "
                                             "AND UPPER(CC.VESK_CONVERSAO_CAMPO_DESTINO) = ?"),
                              &kb, {QStringLiteral("ftInteger"), QStringLiteral("ftString")}, {tabelaId, campo}, false,
                              false, nullptr, QString(), nullptr, false, true);
    }
}

// The row's id, link, target list and marker are read before the base delete, which removes the
// row they come from.
void TfrmFromToSetting::btnExcluirClick()
{
    const int linha = grid()->currentSourceRow();
    // Nothing happens without an open dataset or a current row inside its range.
    if (!dataset().aberto() || linha < 0 || linha >= dataset().quantidade())
        return;
    const QVariant id = dataset().valor(linha, QStringLiteral("VESK_FROMTO_SETTINGS_ID"));
    const int tabelaId = dataset().valor(linha, QStringLiteral("VESK_CONVERSAO_TABELAS_ID")).toInt();
    const QString destinos = dataset().valor(linha, QStringLiteral("VESK_FROMTO_SETTINGS_FIELD_T_GT")).toString();
    // The marker is rebuilt from the row's compared-fields list, as the save built it. The undo
    // below then matches only fields still holding this marker.
    const QString marcador = MarcadorDepara(dataset().valor(linha, QStringLiteral("VESK_FROMTO_SETTINGS_FIELD_T_DP")).toString());
    TfrmPadrao::btnExcluirClick();
    // If the id is still found after the base delete, the row was not removed. The flag and the
    // fields are then left as they were.
    if (dataset().localizar(QStringLiteral("VESK_FROMTO_SETTINGS_ID"), id) >= 0)
        return;
    // A mapping is gone, so the caller must rebuild the value-mapping tab.
    FReconstroiTabSheet = true;
    // The fields this mapping marked get their plain behaviour back; a field another
    // mapping marked since keeps its marker.
    const AmbienteScriptSQL ambiente = AmbienteDoModulo(dm());
    for (const QString& parte : destinos.split(kSeparadorCamposDepara))
        ExecutarScriptSQL(ambiente,
                          QStringLiteral("UPDATE VESK_CONVERSAO_CAMPOS CC SET CC.VESK_CONVERSAO_CAMPO_DEFAULT = NULL, "
                                         "CC.VESK_CONVERSAO_CONVERTE = CASE WHEN CC.VESK_CONVERSAO_CAMPO_ORIGEM IS NULL "
                                         "THEN 'N' ELSE 'S' END WHERE CC.VESK_CONVERSAO_TABELAS_ID = ? "
                                         "AND UPPER(CC.VESK_CONVERSAO_CAMPO_DESTINO) = ? "
                                         "AND CC.VESK_CONVERSAO_CAMPO_DEFAULT = ?"),
                          &dm().SQLConectionBaseOstravelt(),
                          {QStringLiteral("ftInteger"), QStringLiteral("ftString"), QStringLiteral("ftString")},
                          {tabelaId, Aparar(parte).toUpper(), marcador}, false, false, nullptr, QString(), nullptr,
                          false, true);
}
