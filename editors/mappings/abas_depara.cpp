/*
 * Places the all-mappings window inside a tab page and narrows its inner tabs to one table link.
 * AbrirDeparaNaPagina finds the form by object name or creates it, so later calls reuse it, and
 * FiltrarAbasDepara then works on the form it returned.
 */
#include "editors/mappings/abas_depara.h"

#include "editors/mappings/tfrm_from_to_all.h"
#include "editors/mappings/tfrm_from_to_user.h"

#include <QLayout>
#include <QTabWidget>
#include <QVBoxLayout>

TfrmFromToAll* AbrirDeparaNaPagina(TDMOstravelt& dm, QWidget& pagina)
{
    // The object name is the lookup key. Without the setObjectName below, each call would add
    // another form to the page.
    auto* form = pagina.findChild<TfrmFromToAll*>(kNomeFormDeparaTab);
    if (!form) {
        form = new TfrmFromToAll(dm);
        form->setObjectName(kNomeFormDeparaTab);
        form->setParent(&pagina, Qt::Widget);
        // A page without a layout gets a vertical one with no margins, so the form fills the page.
        if (!pagina.layout()) {
            auto* layout = new QVBoxLayout(&pagina);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        pagina.layout()->addWidget(form);
        form->show();
    }
    // This runs on every call, so a reused form is refreshed as well.
    form->GetOpenAllFromTo(QStringLiteral("Tab"));
    form->pnFromToAlBase()->hide();
    return form;
}

bool FiltrarAbasDepara(TfrmFromToAll& form, int ATabelaId)
{
    QTabWidget* abas = form.pgControlFromToAll();
    int primeira = -1;
    for (int i = 0; i < abas->count(); ++i) {
        const TfrmFromToUser* editor = form.editorDaPagina(i);
        // A page that has no editor counts as not belonging to the link and is hidden.
        const bool visivel = editor && editor->tag() == ATabelaId;
        abas->setTabVisible(i, visivel);
        if (visivel && primeira < 0)
            primeira = i;
    }
    if (primeira >= 0)
        abas->setCurrentIndex(primeira);
    return primeira >= 0;
}
