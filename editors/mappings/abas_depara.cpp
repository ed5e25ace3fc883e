#include "editors/mappings/abas_depara.h"

#include "common/runtime/dm_ostravelt.h"
#include "common/ui/uihooks.h"
#include "dbaccess/catalog/catalog_count.h"
#include "desktop/base/window_routines.h"
#include "editors/mappings/tfrm_from_to_all.h"
#include "editors/mappings/tfrm_from_to_user.h"

#include <QTabWidget>

namespace {
const QString kPaginaDepara = QStringLiteral("TabSheet_") + kNomeFormDeparaTab;
}

TfrmFromToAll* FormDeparaTab(QTabWidget& cxPgControl)
{
    return cxPgControl.findChild<TfrmFromToAll*>(kNomeFormDeparaTab);
}

void DestroyTabSheetDepara(QTabWidget& cxPgControl)
{
    for (int i = 0; i < cxPgControl.count(); ++i) {
        QWidget* pagina = cxPgControl.widget(i);
        if (pagina->objectName() != kPaginaDepara)
            continue;
        cxPgControl.removeTab(i);
        delete pagina;
        return;
    }
}

void CreateTabSheetDepara(TDMOstravelt& dm, QTabWidget& cxPgControl, bool _AReconstroiTabSheet)
{
    const int projeto = dm.contexto().snapshot().ConversaoAtualId;
    const qint64 quantidade =
        GetQtdRegistros(QStringLiteral("VESK_FROMTO_SETTINGS"), QStringLiteral("Firebird"),
                        &dm.SQLConectionBaseOstravelt(), QStringLiteral("VESK_CONVERSAO_ID = ?"), false, nullptr, {projeto});
    if (TfrmFromToAll* existente = FormDeparaTab(cxPgControl);
        existente && quantidade != existente->pgControlFromToAll()->count())
        DestroyTabSheetDepara(cxPgControl);
    if (_AReconstroiTabSheet)
        DestroyTabSheetDepara(cxPgControl);
    if (quantidade <= 0) {
        DestroyTabSheetDepara(cxPgControl);
        return;
    }
    AbrirFormAba(
        cxPgControl, [&dm] { return new TfrmFromToAll(dm); }, QStringLiteral("TfrmFromToAll"), kTituloAbaDepara,
        kNomeFormDeparaTab);
    TfrmFromToAll* form = FormDeparaTab(cxPgControl);
    if (!form)
        return;
    const int pagina = cxPgControl.indexOf(form->parentWidget());
    if (pagina >= 0)
        cxPgControl.setTabText(pagina, kTituloAbaDepara);
    form->GetOpenAllFromTo(QStringLiteral("Tab"));
    form->pnFromToAlBase()->hide();
    if (cxPgControl.count() > 0)
        cxPgControl.setCurrentIndex(0);
}

bool FiltrarAbasDepara(QTabWidget& cxPgControl, int ATabelaId, UiHooks& ui)
{
    bool algum = false;
    for (TfrmFromToAll* form : cxPgControl.findChildren<TfrmFromToAll*>()) {
        QTabWidget* abas = form->pgControlFromToAll();
        int primeira = -1;
        for (int i = 0; i < abas->count(); ++i) {
            const TfrmFromToUser* editor = form->editorDaPagina(i);
            const bool visivel = editor && editor->tag() == ATabelaId;
            abas->setTabVisible(i, visivel);
            if (visivel && primeira < 0)
                primeira = i;
        }
        if (primeira >= 0) {
            abas->setCurrentIndex(primeira);
            algum = true;
        }
    }
    if (!algum) {
        ui.mostrarAviso(QStringLiteral("Não à depara para a tabela selecionada."));
        cxPgControl.setCurrentIndex(0);
    }
    return algum;
}
