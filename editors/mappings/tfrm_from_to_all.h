#pragma once
// TfrmFromToAll ("De/para"): one value-mapping editor (TfrmFromToUser) per active value
// mapping of the current project, each in a page of pgControlFromToAll, and the bottom
// panel pnFromToAlBase with "Fechar". The main window places it in the step-4 tab
// "&6 - Depara" (its bottom panel hidden); the step-4 command "Manutenção" opens it as a
// window of its own. GUI thread only.
#include "desktop/base/tfrm_comum.h"

#include <memory>

class QTabWidget;
class TfrmFromToUser;
namespace Ui {
class TfrmFromToAll;
}

class TfrmFromToAll : public TfrmComum {
    Q_OBJECT
public:
    explicit TfrmFromToAll(TDMOstravelt& dm, QWidget* parent = nullptr);
    ~TfrmFromToAll() override;

    // Opens (or reuses) a page per active mapping of ConversaoAtualId, in alias order,
    // named "frmFromToUser_" + the argument + the mapping's id; the first page becomes current.
    void GetOpenAllFromTo(const QString& ANameFormTabSheetComplet);

    QTabWidget* pgControlFromToAll() const;
    QWidget* pnFromToAlBase() const;
    // The editor of a page; null for a page without one.
    TfrmFromToUser* editorDaPagina(int pagina) const;

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    std::unique_ptr<Ui::TfrmFromToAll> ui_;
};
