#pragma once
// TfrmResultGrid: shows any table read-only in a grid (the value-mapping editor's link
// check lists the rows it unlinked here). One column per field of the model, the focused
// row stays marked when the grid loses the focus; the grid's pop-up menu PopMenuGrid holds
// the common grid items (exports, column fitting) and the columns are fitted when the
// window opens. Esc and "Fechar" close it. The caller sets the caption and opens it
// modally. GUI thread only.
#include "desktop/base/tfrm_comum.h"

#include <memory>

class QAbstractItemModel;
class QMenu;
namespace Ui {
class TfrmResultGrid;
}

class TfrmResultGrid : public TfrmComum {
    Q_OBJECT
public:
    // The model outlives the window (or is one of its children).
    TfrmResultGrid(TDMOstravelt& dm, QAbstractItemModel* ADataSet, QWidget* parent = nullptr);
    ~TfrmResultGrid() override;

private:
    std::unique_ptr<Ui::TfrmResultGrid> ui_;
    QMenu* PopMenuGrid;
};
