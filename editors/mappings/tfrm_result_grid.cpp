/*
 * Builds the read-only result window around any model. It puts the model into the grid, copies the
 * active highlight colours to the inactive state, and hides the columns a mapping table marks as
 * hidden. It then installs the common grid pop-up menu and fires that menu's column-fitting item,
 * if the menu has one.
 */
#include "editors/mappings/tfrm_result_grid.h"

#include "desktop/base/grid_view.h"
#include "editors/mappings/tabela_depara.h"
#include "ui_tfrm_result_grid.h"

#include <QAction>
#include <QMenu>

TfrmResultGrid::TfrmResultGrid(TDMOstravelt& dm, QAbstractItemModel* ADataSet, QWidget* parent)
    : TfrmComum(dm, parent), ui_(std::make_unique<Ui::TfrmResultGrid>()), PopMenuGrid(new QMenu(this))
{
    ui_->setupUi(this);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    PopMenuGrid->setObjectName(QStringLiteral("PopMenuGrid"));
    GridView* grade = ui_->cxGridResult;
    grade->setSourceModel(ADataSet);
    // The focused row stays marked while another control has the focus.
    QPalette paleta = grade->palette();
    paleta.setColor(QPalette::Inactive, QPalette::Highlight, paleta.color(QPalette::Active, QPalette::Highlight));
    paleta.setColor(QPalette::Inactive, QPalette::HighlightedText,
                    paleta.color(QPalette::Active, QPalette::HighlightedText));
    grade->setPalette(paleta);
    // Columns the model keeps for itself (a mapping table's hidden ones) stay hidden.
    if (auto* tabela = qobject_cast<TabelaDepara*>(ADataSet))
        for (int c = 0; c < tabela->columnCount(); ++c)
            grade->setColumnHidden(c, tabela->colunaOculta(c));
    // The menu must be configured before the loop below looks for its "AjustarCampos1" item.
    menus().SetConfigPopMenuGrid(PopMenuGrid, grade, QString(), QStringLiteral("NONE"));
    connect(grade, &QWidget::customContextMenuRequested, this,
            [this, grade](const QPoint& p) { PopMenuGrid->popup(grade->viewport()->mapToGlobal(p)); });
    // The first row is focused only when a model is given and it has rows.
    if (ADataSet && ADataSet->rowCount() > 0)
        grade->setCurrentSourceRow(0);
    // "Ajustar Campos" when the menu holds it.
    for (QAction* a : PopMenuGrid->actions())
        if (a->objectName() == QLatin1String("AjustarCampos1"))
            a->trigger();
    connect(ui_->btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

TfrmResultGrid::~TfrmResultGrid() = default;
