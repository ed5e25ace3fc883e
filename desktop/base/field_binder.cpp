/*
 * Moves values between bound edit controls and a dataset's fields. The constructor collects every
 * descendant of the root that has a field-name property. load and store then walk that list, using
 * setValue and valueOf, which dispatch on the control's class. A container counts as a choice
 * group when it holds radio buttons carrying a value property, and that test runs before the class
 * tests. isChecked and isMissing serve the required-value check, for text controls and choice
 * groups only.
 */
#include "desktop/base/field_binder.h"

#include "common/kb/kb_dataset.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextEdit>

namespace {
// findChildren is recursive, so radio buttons in nested containers count too; buttons without a
// value property are ignored.
QList<QRadioButton*> opcoes(const QWidget* grupo)
{
    QList<QRadioButton*> r;
    for (QRadioButton* b : grupo->findChildren<QRadioButton*>())
        if (b->property(FieldBinder::kValue).isValid())
            r << b;
    return r;
}

bool grupoDeEscolha(const QWidget* w) { return !opcoes(w).isEmpty(); }

QString textoDe(const QWidget* w)
{
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    if (auto* m = qobject_cast<const QPlainTextEdit*>(w))
        return m->toPlainText();
    if (auto* t = qobject_cast<const QTextEdit*>(w))
        return t->toPlainText();
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return c->currentText();
    return {};
}

bool familiaTexto(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w)
        || qobject_cast<const QTextEdit*>(w) || qobject_cast<const QComboBox*>(w);
}
}  // namespace

FieldBinder::FieldBinder(QWidget* root)
{
    if (!root)
        return;
    for (QWidget* w : root->findChildren<QWidget*>())
        if (!fieldOf(w).isEmpty())
            controls_ << w;
}

QString FieldBinder::fieldOf(const QWidget* control) { return control->property(kField).toString(); }

bool FieldBinder::isRequired(const QWidget* control) { return control->property(kRequired).toBool(); }

QVariant FieldBinder::valueOf(const QWidget* w)
{
    // Tested first, so a group box of valued radio buttons is read as its chosen value rather than
    // as a plain widget's empty text; with no checked button the result is an invalid QVariant.
    if (grupoDeEscolha(w)) {
        for (const QRadioButton* b : opcoes(w))
            if (b->isChecked())
                return b->property(kValue);
        return {};
    }
    if (auto* c = qobject_cast<const QCheckBox*>(w)) {
        const QVariant marcado = w->property(kCheckedValue);
        const QVariant desmarcado = w->property(kUncheckedValue);
        if (c->isChecked())
            return marcado.isValid() ? marcado : QStringLiteral("S");
        return desmarcado.isValid() ? desmarcado : QStringLiteral("N");
    }
    if (auto* c = qobject_cast<const QComboBox*>(w)) {
        const QVariant dado = c->currentData();
        return dado.isValid() ? dado : QVariant(c->currentText());
    }
    if (auto* s = qobject_cast<const QSpinBox*>(w))
        return s->value();
    // QDateEdit and QTimeEdit are tried before their base QDateTimeEdit, because qobject_cast to
    // the base would match all three.
    if (auto* d = qobject_cast<const QDateEdit*>(w))
        return d->date();
    if (auto* t = qobject_cast<const QTimeEdit*>(w))
        return t->time();
    if (auto* dt = qobject_cast<const QDateTimeEdit*>(w))
        return dt->dateTime();
    return textoDe(w);
}

void FieldBinder::setValue(QWidget* w, const QVariant& v)
{
    if (grupoDeEscolha(w)) {
        for (QRadioButton* b : opcoes(w)) {
            // An exclusive group cannot be emptied by unchecking its checked button.
            b->setAutoExclusive(false);
            // Compared as strings, so a stored 1 selects the button whose value is "1"; a null
            // value unchecks every button.
            b->setChecked(!v.isNull() && b->property(kValue).toString() == v.toString().trimmed());
            b->setAutoExclusive(true);
        }
        return;
    }
    if (auto* c = qobject_cast<QCheckBox*>(w)) {
        const QVariant marcado = w->property(kCheckedValue);
        // Anything other than the checked value, including null or the unchecked value, leaves the
        // box unchecked.
        c->setChecked(v.toString().trimmed() == (marcado.isValid() ? marcado.toString() : QStringLiteral("S")));
        return;
    }
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(v.toString());
    else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        m->setPlainText(v.toString());
    else if (auto* t = qobject_cast<QTextEdit*>(w))
        t->setPlainText(v.toString());
    else if (auto* c = qobject_cast<QComboBox*>(w)) {
        // Item data is tried first, then the trimmed text. When nothing matches, an editable combo
        // keeps the raw text and a non-editable one is set to index -1.
        int i = v.isNull() ? -1 : c->findData(v);
        if (i < 0 && !v.isNull())
            i = c->findText(v.toString().trimmed());
        if (i >= 0 || !c->isEditable())
            c->setCurrentIndex(i);
        else
            c->setEditText(v.toString());
    } else if (auto* s = qobject_cast<QSpinBox*>(w))
        s->setValue(v.toInt());
    else if (auto* d = qobject_cast<QDateEdit*>(w))
        d->setDate(v.toDate());
    else if (auto* tm = qobject_cast<QTimeEdit*>(w))
        tm->setTime(v.toTime());
    else if (auto* dt = qobject_cast<QDateTimeEdit*>(w))
        dt->setDateTime(v.toDateTime());
}

bool FieldBinder::isChecked(const QWidget* w) { return familiaTexto(w) || grupoDeEscolha(w); }

bool FieldBinder::isMissing(const QWidget* w)
{
    // A null QVariant, meaning no button is checked, counts as missing.
    if (grupoDeEscolha(w))
        return valueOf(w).isNull();
    if (familiaTexto(w))
        return textoDe(w).trimmed().isEmpty();
    return false;
}

void FieldBinder::load(const KbDataset& dataset) const
{
    for (QWidget* w : controls_)
        setValue(w, dataset.atual(fieldOf(w)));
}

void FieldBinder::store(KbDataset& dataset) const
{
    for (QWidget* w : controls_)
        dataset.definir(fieldOf(w), valueOf(w));
}
