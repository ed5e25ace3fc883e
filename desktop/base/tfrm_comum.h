#pragma once
// TfrmComum: the base of nearly every window of the program (a QDialog). It centres
// itself on the window that opened it and gives its derived windows the common edit
// and grid menus (menus(), see common_menus.h), the data module and UiHooks. A window
// that is not a dialog (the main window) holds a MenusJanelaComum of its own instead.
// Modal children are opened with open(), never exec().
#include "desktop/base/common_menus.h"

#include <QDialog>

class TDMOstravelt;
class UiHooks;

class TfrmComum : public QDialog {
    Q_OBJECT
public:
    explicit TfrmComum(TDMOstravelt& dm, QWidget* parent = nullptr);

    TDMOstravelt& dm() const { return dm_; }
    UiHooks& ui() const;
    MenusJanelaComum& menus() { return *menus_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    TDMOstravelt& dm_;
    MenusJanelaComum* menus_;
    bool centred_ = false;
};
