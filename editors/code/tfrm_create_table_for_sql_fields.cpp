/*
 * Edits the field list of one SQL table definition in a grid. It works on the TabelasSQL owned by
 * the calling window, so its changes are saved there. GetFieldsTables fills cdsFields from memory,
 * from the base or from the SQL; mostrar copies the visible fields into the model; and each
 * campoAlterado writes flag and tipo back by row. Reset drops the in-memory fields and loads them
 * again.
 */
#include "editors/code/tfrm_create_table_for_sql_fields.h"

#include "common/runtime/dm_ostravelt.h"
#include "desktop/base/grid_view.h"
#include "desktop/base/guarded_slot.h"
#include "editors/code/tabelas_sql.h"
#include "editors/mappings/modelo_campos_tabela.h"
#include "ui_tfrm_create_table_for_sql_fields.h"

#include <QHeaderView>
#include <QMenu>
#include <QPushButton>

TfrmCreateTableForSQLFields::TfrmCreateTableForSQLFields(TDMOstravelt& dm, TabelasSQL& dados, QWidget* parent)
    : TfrmComum(dm, parent), ui_(std::make_unique<Ui::TfrmCreateTableForSQLFields>()), dados_(dados)
{
    ui_->setupUi(this);
    setModal(true);
    modelo_ = new ModeloCamposTabela(this);
    GridView* grade = ui_->cxGrdCampos;
    PrepararGradeCamposTabela(*grade, *modelo_);
    // Each cell edit is written at once into the shared data.
    connect(modelo_, &ModeloCamposTabela::campoAlterado, this, [this](int linha) { gravarLinha(linha); });

    // The two items are present but do nothing, as the grid's own check boxes do the work.
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("popMenuOpcoes"));
    menu->addAction(QStringLiteral("Selecionar &Todas"))->setObjectName(QStringLiteral("SelecionarTodas1"));
    menu->addAction(QStringLiteral("Selecionar &Nenhum"))->setObjectName(QStringLiteral("SelecionarNenhum1"));
    connect(grade, &QWidget::customContextMenuRequested, this,
            [menu, grade](const QPoint& p) { menu->popup(grade->viewport()->mapToGlobal(p)); });

    UiHooks& hooks = ui();
    connect(ui_->btnOk, &QPushButton::clicked, this, [this] {
        // An edit still open in the grid is kept.
        if (QWidget* foco = focusWidget(); foco && ui_->cxGrdCampos->isAncestorOf(foco))
            ui_->cxGrdCampos->setFocus();
        accept();
    });
    connect(ui_->btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->btnResetar, &QPushButton::clicked, this, guarded(hooks, [this] { btnResetarClick(); }));
}

TfrmCreateTableForSQLFields::~TfrmCreateTableForSQLFields() = default;

GridView* TfrmCreateTableForSQLFields::cxGrdCampos() const { return ui_->cxGrdCampos; }

void TfrmCreateTableForSQLFields::SetFilterTableFields(int definicaoId)
{
    // Shows what memory already holds for this definition.
    FTabelaSqlId = definicaoId;
    mostrar();
}

void TfrmCreateTableForSQLFields::GetFieldsTables(int definicaoId, const QString& tabela, const QString& sql)
{
    FTabelaSqlId = definicaoId;
    FTabelaSel = tabela;
    FSQL = sql;
    setWindowTitle(QStringLiteral("Configuração Campos Tabela ") + tabela);
    DbConnection& kb = dm().SQLConectionBaseOstravelt();
    const bool vazia = dados_.camposVisiveis(definicaoId).isEmpty();
    // Fields in memory are kept. Otherwise stored fields are read, and only when neither exists
    // are fields derived from the SQL; a first open of a new definition derives them.
    if (ContarCamposTabelaSQL(kb, definicaoId) > 0 || !vazia) {
        if (vazia)
            dados_.cdsFields << LerCamposTabelaSQL(kb, definicaoId);
    } else {
        dados_.cdsFields << DerivarCamposTabelaSQL(dm(), definicaoId, tabela, sql);
    }
    mostrar();
}

void TfrmCreateTableForSQLFields::btnResetarClick()
{
    if (!ui().perguntar(QStringLiteral("Deseja resetar as configurações de acordo com a última atualização?")))
        return;
    const int id = FTabelaSqlId;
    // Fields already marked for deletion survive the reset, so their deletion still reaches the
    // save.
    dados_.cdsFields.removeIf([id](const CampoTabelaSQL& c) { return c.definicaoId == id && c.status != kStatusExcluir; });
    GetFieldsTables(FTabelaSqlId, FTabelaSel, FSQL);
}

void TfrmCreateTableForSQLFields::mostrar()
{
    QList<CampoConfigTabela> linhas;
    for (const CampoTabelaSQL* c : dados_.camposVisiveis(FTabelaSqlId))
        linhas << CampoConfigTabela{c->flag, c->campo, c->tipo};
    modelo_->carregar(linhas);
}

void TfrmCreateTableForSQLFields::gravarLinha(int linha)
{
    const QList<CampoTabelaSQL*> campos = dados_.camposVisiveis(FTabelaSqlId);
    // The row index matches only because mostrar built the rows from camposVisiveis in this same
    // order.
    if (linha < 0 || linha >= campos.size())
        return;
    const CampoConfigTabela& editado = modelo_->campos().at(linha);
    campos[linha]->flag = editado.flag;
    campos[linha]->tipo = editado.tipo;
}
