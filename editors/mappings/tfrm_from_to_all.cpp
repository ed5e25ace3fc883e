/*
 * Builds a container of value-mapping editors and shows it either as a window of its own or as a
 * page inside another widget. The constructor sets up the designer UI and wires "Fechar" to close.
 * GetOpenAllFromTo reads the active mappings of the current project from the repository, opens or
 * reuses one TfrmFromToUser page per mapping, then sets each editor's ids and base types and
 * refreshes it. showEvent and reject both branch on isWindow(), so the dialog behaviour applies
 * only when the container is top-level.
 */
#include "editors/mappings/tfrm_from_to_all.h"

#include "common/repository/project_repository_query.h"
#include "common/runtime/dm_ostravelt.h"
#include "desktop/base/window_routines.h"
#include "editors/mappings/tfrm_from_to_user.h"
#include "ui_tfrm_from_to_all.h"

#include <QShowEvent>
#include <QSqlQuery>

TfrmFromToAll::TfrmFromToAll(TDMOstravelt& dm, QWidget* parent)
    : TfrmComum(dm, parent), ui_(std::make_unique<Ui::TfrmFromToAll>())
{
    ui_->setupUi(this);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    connect(ui_->btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

TfrmFromToAll::~TfrmFromToAll() = default;

QTabWidget* TfrmFromToAll::pgControlFromToAll() const { return ui_->pgControlFromToAll; }

QWidget* TfrmFromToAll::pnFromToAlBase() const { return ui_->pnFromToAlBase; }

TfrmFromToUser* TfrmFromToAll::editorDaPagina(int pagina) const
{
    QWidget* w = ui_->pgControlFromToAll->widget(pagina);
    return w ? w->findChild<TfrmFromToUser*>() : nullptr;
}

void TfrmFromToAll::showEvent(QShowEvent* event)
{
    // Embedded as a child widget, the container skips TfrmComum's show handling and gets only the
    // plain QDialog behaviour.
    if (isWindow())
        TfrmComum::showEvent(event);
    else
        QDialog::showEvent(event);
}

void TfrmFromToAll::reject()
{
    // Esc must not hide the container that lives in the step-4 tab.
    if (isWindow())
        TfrmComum::reject();
}

void TfrmFromToAll::GetOpenAllFromTo(const QString& ANameFormTabSheetComplet)
{
    // The context is copied once, so every page in the loop gets the same project id and base
    // types.
    const ContextoExecucao contexto = dm().contexto().snapshot();
    struct Mapeamento {
        int id;
        QString apelido;
    };
    QList<Mapeamento> mapeamentos;
    {
        QSqlQuery q = ExecutarNaBase(dm().SQLConectionBaseOstravelt(),
                                     QStringLiteral("SELECT FS.VESK_FROMTO_SETTINGS_ID, FS.VESK_FROMTO_SETTINGS_ALIAS\n"
                                                    "FROM VESK_FROMTO_SETTINGS FS\n"
                                                    "WHERE FS.VESK_CONVERSAO_ID = ? AND FS.VESK_FROMTO_SETTINGS_ACTIVE = 'S'\n"
                                                    "ORDER BY FS.VESK_FROMTO_SETTINGS_ALIAS"),
                                     {contexto.ConversaoAtualId});
        // All rows are collected, and the query's scope ends, before any page is opened.
        while (ProximoRegistro(q))
            mapeamentos.push_back({q.value(0).toInt(), q.value(1).toString()});
    }
    QTabWidget& abas = *ui_->pgControlFromToAll;
    for (const Mapeamento& m : mapeamentos) {
        // Example: argument "Tab" and mapping id 7 give the object name "frmFromToUser_Tab7",
        // which the lookup below uses to find that page's editor.
        const QString nome = QStringLiteral("frmFromToUser_") + ANameFormTabSheetComplet + QString::number(m.id);
        AbrirFormAba(
            abas,
            [&] {
                return new TfrmFromToUser(dm(), m.id, contexto.ConversaoAtualId, contexto.TipoBaseDestino,
                                          contexto.TipoBaseOrigem);
            },
            QStringLiteral("TfrmFromToUser"), m.apelido, nome);
        // The editor is found by its object name whether AbrirFormAba created it now or reused an
        // earlier page; a mapping whose editor cannot be found is skipped.
        auto* editor = abas.findChild<TfrmFromToUser*>(nome);
        if (!editor)
            continue;
        // These fields are set on new and reused editors alike, before GetRefreshInfoForm reloads
        // the editor with them.
        editor->FFromToSettingId = m.id;
        editor->FTipoBaseDest = contexto.TipoBaseDestino;
        editor->FTipoBaseOrig = contexto.TipoBaseOrigem;
        editor->FConversaoId = contexto.ConversaoAtualId;
        editor->GetRefreshInfoForm();
    }
    if (abas.count() > 0)
        abas.setCurrentIndex(0);
}
