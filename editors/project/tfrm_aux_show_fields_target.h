#pragma once
// TfrmAuxShowFieldsTarget (frmAuxShowFieldsTarget, "Campos Destino"): a small window kept on
// top while the source SQL of a link is written: the target table's fields, those the
// source SQL already yields struck out (AListCamposSlot), each name draggable into the SQL
// editor; F1 then a mouse move shows a field's data-dictionary description. Not modal; the
// caller keeps a guarded pointer to it and closes it when its page changes.
#include "desktop/base/tfrm_comum.h"

#include <QPoint>
#include <QStringList>
#include <memory>

class QListWidget;
namespace Ui {
class TfrmAuxShowFieldsTarget;
}

class TfrmAuxShowFieldsTarget : public TfrmComum {
    Q_OBJECT
public:
    TfrmAuxShowFieldsTarget(TDMOstravelt& dm, const QString& ATabelaDest, const QString& ASQLSource,
                            QWidget* parent = nullptr);
    ~TfrmAuxShowFieldsTarget() override;

    // The names the source SQL yields (compared without regard to case): drawn struck out.
    QStringList AListCamposSlot;
    bool ControlHelp = false;
    const QString& PTabelaDest() const { return PTabelaDest_; }
    QListWidget* lstCamposDest() const;
    // Adds a name dropped into the editor (when missing) and redraws the list.
    void marcarUsado(const QString& nome);
    // The hint for a name: its dictionary description or the "no information" text.
    QString dicaDicionario(const QString& nome) const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    class Desenho;
    std::unique_ptr<Ui::TfrmAuxShowFieldsTarget> ui_;
    QString PTabelaDest_;
    QPoint inicioArraste_;
};
