/*
 * Lists the target table's fields while a link's source SQL is written, striking out the names
 * that SQL yields. The constructor computes that set once on the module's source connection.
 * showEvent refills the list on every show. The delegate reads AListCamposSlot at paint time, so
 * marcarUsado only adds a name and forces a repaint. An event filter on the list and its viewport
 * turns a left-button drag into a plain-text drag of the name, and turns the first mouse move
 * after F1 into a data-dictionary tooltip.
 */
#include "editors/project/tfrm_aux_show_fields_target.h"

#include "common/connection/db_connection.h"
#include "common/repository/project_repository_dictionary.h"
#include "common/runtime/dm_ostravelt.h"
#include "common/ui/uihooks.h"
#include "dbaccess/connection/access_layers.h"
#include "dbaccess/connection/module_connections.h"
#include "desktop/base/module_environment.h"
#include "ui_tfrm_aux_show_fields_target.h"

#include <QApplication>
#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolTip>

// Writes a name trimmed, struck out when the source SQL yields it.
class TfrmAuxShowFieldsTarget::Desenho : public QStyledItemDelegate {
public:
    // Parented to the window so it is deleted with it; the reference lets each paint read the
    // current AListCamposSlot.
    explicit Desenho(TfrmAuxShowFieldsTarget& janela) : QStyledItemDelegate(&janela), janela_(janela) {}

    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Trimming comes before the comparison, so a padded name such as "NOME  " still matches
        // "NOME".
        option->text = option->text.trimmed();
        // Compared without regard to case, so "nome" yielded by the SQL strikes out "NOME" in the
        // list.
        option->font.setStrikeOut(janela_.AListCamposSlot.contains(option->text, Qt::CaseInsensitive));
    }

private:
    TfrmAuxShowFieldsTarget& janela_;
};

TfrmAuxShowFieldsTarget::TfrmAuxShowFieldsTarget(TDMOstravelt& dm, const QString& ATabelaDest,
                                                 const QString& ASQLSource, QWidget* parent)
    : TfrmComum(dm, parent), ui_(std::make_unique<Ui::TfrmAuxShowFieldsTarget>()), PTabelaDest_(ATabelaDest)
{
    ui_->setupUi(this);
    // The window deletes itself when closed, so whoever holds a pointer to it must be able to see
    // it vanish.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    QListWidget* lista = ui_->lstCamposDest;
    lista->setItemDelegate(new Desenho(*this));
    lista->setMouseTracking(true);
    // Both are filtered: key presses arrive at the list itself, mouse events at its viewport.
    lista->installEventFilter(this);
    lista->viewport()->installEventFilter(this);
    // The source SQL's field names; any failure leaves none struck out.
    try {
        const QString tipo = dm.contexto().snapshot().TipoBaseOrigem;
        // A base type with no connection layer skips the lookup and leaves nothing struck out.
        if (const auto camada = GetClasseConexao(tipo.trimmed())) {
            DbConnection& origem = ConexaoDoModulo(dm, *camada, true);
            // A closed source connection also strikes nothing out. The open connection is passed
            // in the Zeos slot when the layer is Zeos and in the other slot otherwise; the unused
            // slot gets null.
            if (origem.connected())
                AListCamposSlot = GetListaCampos(ASQLSource, tipo, *camada == Layer::Zeos ? nullptr : &origem, ListaNomes,
                                                 *camada == Layer::Zeos ? &origem : nullptr, AmbienteCatalogoDoModulo(dm));
        }
    } catch (const std::exception&) {
        AListCamposSlot.clear();
    }
}

TfrmAuxShowFieldsTarget::~TfrmAuxShowFieldsTarget() = default;

QListWidget* TfrmAuxShowFieldsTarget::lstCamposDest() const
{
    return ui_->lstCamposDest;
}

void TfrmAuxShowFieldsTarget::showEvent(QShowEvent* event)
{
    TfrmComum::showEvent(event);
    // Clears a pending F1 request from an earlier show.
    ControlHelp = false;
    // Cleared before refilling so each show lists the fields once, not appended to the previous
    // show's list.
    ui_->lstCamposDest->clear();
    try {
        // Uses the destination base type current at show time, so a later change of project
        // settings shows up on the next show.
        ui_->lstCamposDest->addItems(GetListaCamposDestino(dm().contexto().snapshot().TipoBaseDestino, PTabelaDest_,
                                                           ListaNomes, dm(), AmbienteCatalogoDoModulo(dm())));
    } catch (const std::exception& e) {
        // On failure the list stays empty and the error is shown; the window still opens.
        ui().mostrarErro(QString::fromStdString(e.what()));
    }
}

void TfrmAuxShowFieldsTarget::marcarUsado(const QString& nome)
{
    const QString n = nome.trimmed();
    // Empty names and names already present in any case are skipped, so each name is listed once.
    if (!n.isEmpty() && !AListCamposSlot.contains(n, Qt::CaseInsensitive))
        AListCamposSlot << n;
    // A repaint is needed because strike-out is decided while painting, and changing the list
    // raises no model signal.
    ui_->lstCamposDest->viewport()->update();
}

QString TfrmAuxShowFieldsTarget::dicaDicionario(const QString& nome) const
{
    const QString descricao = GetDescricaoCampoDicionario(PTabelaDest_, nome.trimmed(), dm().SQLConectionBaseOstravelt());
    if (descricao.isEmpty())
        return QStringLiteral("Não há informações Disponíveis no Dicionário de Dados.");
    // For " ID " this returns "Dicionário Campo: (ID): \r" followed by the description.
    return QStringLiteral("Dicionário Campo: (") + nome.trimmed() + QStringLiteral("): \r") + descricao;
}

bool TfrmAuxShowFieldsTarget::eventFilter(QObject* objeto, QEvent* evento)
{
    QListWidget* lista = ui_->lstCamposDest;
    // F1 is consumed and only arms the help; the tooltip waits for the next mouse move over the
    // viewport.
    if (objeto == lista && evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F1) {
        ControlHelp = true;
        return true;
    }
    if (objeto == lista->viewport()) {
        auto* mouse = static_cast<QMouseEvent*>(evento);
        if (evento->type() == QEvent::MouseButtonPress) {
            ControlHelp = false;
            lista->setToolTip(QString());
            // A press cancels armed help, drops the old tooltip and records where a drag may
            // start.
            inicioArraste_ = mouse->position().toPoint();
        } else if (evento->type() == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton) && lista->currentItem()
                   && (mouse->position().toPoint() - inicioArraste_).manhattanLength()
                          >= QApplication::startDragDistance()) {
            // The name goes as plain text: the SQL editor inserts it at the drop point.
            auto* dados = new QMimeData;
            // The name is trimmed as in the display, so the dropped text is the name marcarUsado
            // will compare.
            dados->setText(lista->currentItem()->text().trimmed());
            auto* arraste = new QDrag(lista);
            arraste->setMimeData(dados);
            // exec runs until the drop ends; returning true keeps the list from also handling this
            // move.
            arraste->exec(Qt::CopyAction);
            return true;
        } else if (evento->type() == QEvent::MouseMove && ControlHelp) {
            // With no current item or a blank name the help stays armed until a later move finds a
            // name.
            const QString nome = lista->currentItem() ? lista->currentItem()->text().trimmed() : QString();
            if (!nome.isEmpty()) {
                lista->setToolTip(dicaDicionario(nome));
                QToolTip::showText(static_cast<QMouseEvent*>(evento)->globalPosition().toPoint(), lista->toolTip(), lista);
                // Disarmed after one tooltip, so another description needs another F1.
                ControlHelp = false;
            }
        }
    }
    // All other events take the base handling.
    return TfrmComum::eventFilter(objeto, evento);
}
