#pragma once
// The common window's ready-made pop-up menus, for any window (TfrmComum holds one; the
// main window, a QMainWindow, holds its own): the edit menu of a memo (cut, copy, paste,
// select all) and the grid menu (export to XML, HTML, TXT and XLS, the field types of
// the grid's SQL, column widths). Items are added only when the menu holds no item of
// that caption yet, so a menu can be configured more than once; one memo binding and one
// grid binding are remembered per window, a later call replacing the earlier one.
// Commands run guarded (errors go through UiHooks). GUI thread only.
#include "desktop/base/grid_export.h"
#include "desktop/base/grid_view.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QMenu;
class QWidget;
class TDMOstravelt;
class UiHooks;

class MenusJanelaComum : public QObject {
    Q_OBJECT
public:
    MenusJanelaComum(TDMOstravelt& dm, QWidget* janela);

    // SetConfigBasicasPopMenu: the memos may be any text widget with the slots cut, copy,
    // paste and selectAll (plain, rich or code editors); either may be null.
    void SetConfigBasicasPopMenu(QMenu* menu, QWidget* memoAvancado, QWidget* memo);
    // SetConfigPopMenuGrid: tabelaSQLOrigem is the table name or SQL text whose fields
    // "Mostar Tipo &Campos" lists, lado "Origem" or "Destino".
    void SetConfigPopMenuGrid(QMenu* menu, GridView* grid, const QString& tabelaSQLOrigem,
                              const QString& tpBaseOrigDest);

    // ExportaDadosGrid: asks for the file ("XML", "HTML", "XLS" or "TXT"; any other type
    // does nothing), writes the grid's rows and opens the file. A cancelled dialog does
    // nothing. "XLS" writes the current spreadsheet format (.xlsx).
    void ExportaDadosGrid(const QString& tipo, GridView* grid);
    // MostrarTipoCampos: the fields of the text with their types on the side's connection.
    void MostrarTipoCampos(const QString& tabelaSQL, const QString& lado);
    // AjustarCampos: every visible column as wide as the longer of its caption and the
    // current row's value (the caption alone without a current row).
    void AjustarCampos(GridView* grid);

    QWidget* memoAvancado() const { return memoAvancado_; }
    QWidget* memo() const { return memo_; }
    GridView* grid() const { return grid_; }

private:
    void acaoMemo(const char* slot);

    TDMOstravelt& dm_;
    UiHooks& ui_;
    QWidget* janela_;
    QPointer<QWidget> memoAvancado_, memo_;
    QPointer<GridView> grid_;
    QString tabelaSQL_, lado_;
};
