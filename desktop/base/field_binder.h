#pragma once
// Binds the edit controls of a record window to the fields of its dataset. A control
// names its field and whether a value is required through dynamic properties set in the
// window's .ui ("campo" and "obrigatorio"); one binder reads them all:
//   QLineEdit, QPlainTextEdit, QTextEdit (plain text), QComboBox (item data when given,
//   else its text), QSpinBox, QDateEdit/QTimeEdit/QDateTimeEdit, QCheckBox (stores its
//   "valorMarcado"/"valorDesmarcado" properties, default "S"/"N"), and a choice group:
//   any container (a QGroupBox) whose QRadioButtons carry a "valor" property.
// Required values (ValidarCamposObrigatorios) know two families: text controls (line
// edits, memos, combo boxes: missing when the trimmed text is empty) and choice groups
// (missing when no item is chosen). Other controls marked required are not checked.
#include <QList>
#include <QVariant>

class KbDataset;
class QWidget;

class FieldBinder {
public:
    static constexpr const char* kField = "campo";
    static constexpr const char* kRequired = "obrigatorio";
    static constexpr const char* kValue = "valor";
    static constexpr const char* kCheckedValue = "valorMarcado";
    static constexpr const char* kUncheckedValue = "valorDesmarcado";

    // Collects the bound controls under the root, in creation order.
    explicit FieldBinder(QWidget* root = nullptr);

    const QList<QWidget*>& controls() const { return controls_; }
    // Fills the controls from the dataset's edit buffer.
    void load(const KbDataset& dataset) const;
    // Writes every control into the dataset's edit buffer.
    void store(KbDataset& dataset) const;

    static QString fieldOf(const QWidget* control);
    static bool isRequired(const QWidget* control);
    static QVariant valueOf(const QWidget* control);
    static void setValue(QWidget* control, const QVariant& value);
    // Whether the control belongs to a family the required check knows, and then whether
    // its value is missing.
    static bool isChecked(const QWidget* control);
    static bool isMissing(const QWidget* control);

private:
    QList<QWidget*> controls_;
};
