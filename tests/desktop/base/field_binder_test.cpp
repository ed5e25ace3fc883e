// The binder of edit controls: each kind of control read and written by its field, and
// the two families the required check knows.
#include "desktop/base/field_binder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
// Creates a W owned by pai, so it is freed with the parent, and tags it with the field name and
// the required flag as dynamic properties. The binder finds its controls by these properties and
// nothing else.
template <typename W>
W* campo(QWidget* pai, const char* nome, bool obrigatorio = false)
{
    auto* w = new W(pai);
    w->setProperty(FieldBinder::kField, QLatin1String(nome));
    w->setProperty(FieldBinder::kRequired, obrigatorio);
    return w;
}
}  // namespace

TEST(FieldBinder, ReadsAndWritesEachKindOfControl)
{
    QWidget raiz;
    auto* edit = campo<QLineEdit>(&raiz, "NOME");
    auto* memo = campo<QPlainTextEdit>(&raiz, "OBS");
    auto* combo = campo<QComboBox>(&raiz, "TIPO");
    combo->addItem(QStringLiteral("Texto"), QStringLiteral("C"));
    combo->addItem(QStringLiteral("Número"), QStringLiteral("N"));
    auto* marca = campo<QCheckBox>(&raiz, "ATIVO");
    auto* numero = campo<QSpinBox>(&raiz, "ORDEM");
    numero->setMaximum(1000);
    auto* data = campo<QDateEdit>(&raiz, "DATA");
    // The required flag makes no difference to reading or writing. The next test shows that it
    // only affects the required check.
    auto* grupo = campo<QGroupBox>(&raiz, "SITUACAO", true);
    auto* layout = new QVBoxLayout(grupo);
    // Each radio button carries its own value under kValue rather than kField. The group's value
    // is then the value of whichever button is checked: setting "B" checks the second button and
    // reads back "B".
    for (const char* v : {"A", "B"}) {
        auto* r = new QRadioButton(QLatin1String(v), grupo);
        r->setProperty(FieldBinder::kValue, QLatin1String(v));
        layout->addWidget(r);
    }
    // This line edit is owned by raiz but has no kField. The count below, 7, proves it is skipped,
    // and so are the radio buttons, which carry only kValue.
    new QLineEdit(&raiz);   // without a field: not bound

    const FieldBinder binder(&raiz);
    EXPECT_EQ(binder.controls().size(), 7);

    const struct {
        QWidget* controle;
        QVariant valor;
    } casos[] = {{edit, QStringLiteral("Ana")},      {memo, QStringLiteral("a\nb")},
                 {combo, QStringLiteral("N")},       {marca, QStringLiteral("S")},
                 {numero, 42},                       {data, QDate(2023, 1, 31)},
                 {grupo, QStringLiteral("B")}};
    // Each case writes a value and expects exactly the same variant back. So a combo's value is
    // the item data ("N"), not its text ("Número"), and a check box reads and writes "S"/"N"
    // rather than a bool.
    for (const auto& c : casos) {
        SCOPED_TRACE(FieldBinder::fieldOf(c.controle).toStdString());
        FieldBinder::setValue(c.controle, c.valor);
        EXPECT_EQ(FieldBinder::valueOf(c.controle), c.valor);
    }
    // Writing "N" after "S" covers unchecking as well as checking.
    FieldBinder::setValue(marca, QStringLiteral("N"));
    EXPECT_EQ(FieldBinder::valueOf(marca), QVariant(QStringLiteral("N")));
    // A null choice leaves the group without a chosen item.
    FieldBinder::setValue(grupo, QVariant());
    // A null value unchecks every radio button, and an unchecked group reads as a null variant,
    // not as an empty string.
    EXPECT_TRUE(FieldBinder::valueOf(grupo).isNull());
}

TEST(FieldBinder, RequiredCheckKnowsTextAndChoiceFamilies)
{
    QWidget raiz;
    auto* edit = campo<QLineEdit>(&raiz, "NOME", true);
    auto* combo = campo<QComboBox>(&raiz, "TIPO", true);
    combo->setEditable(true);
    auto* numero = campo<QSpinBox>(&raiz, "ORDEM", true);
    auto* grupo = campo<QGroupBox>(&raiz, "SITUACAO", true);
    auto* r = new QRadioButton(QStringLiteral("Sim"), grupo);
    r->setProperty(FieldBinder::kValue, QStringLiteral("S"));

    EXPECT_TRUE(FieldBinder::isChecked(edit));
    EXPECT_TRUE(FieldBinder::isChecked(combo));
    EXPECT_TRUE(FieldBinder::isChecked(grupo));
    // A spin box marked required is still not checked. The check only knows text controls and
    // choice controls.
    EXPECT_FALSE(FieldBinder::isChecked(numero));

    // Text made only of spaces counts as missing, while " x " does not, so the text is trimmed
    // before it is tested.
    edit->setText(QStringLiteral("   "));
    EXPECT_TRUE(FieldBinder::isMissing(edit));
    edit->setText(QStringLiteral(" x "));
    EXPECT_FALSE(FieldBinder::isMissing(edit));
    // An editable combo with no edit text is missing until something is typed into it.
    EXPECT_TRUE(FieldBinder::isMissing(combo));
    combo->setEditText(QStringLiteral("C"));
    EXPECT_FALSE(FieldBinder::isMissing(combo));
    // A group counts as missing while none of its radio buttons is checked.
    EXPECT_TRUE(FieldBinder::isMissing(grupo));
    r->setChecked(true);
    EXPECT_FALSE(FieldBinder::isMissing(grupo));
}
