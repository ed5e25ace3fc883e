#pragma once
// The controls the input form of variables (TfrmAuxFormVar) builds, one per row: each is
// the usual control of its kind that also knows the variable it edits (VariavelId).
//   TDBEditVesk      text (value types C and R)
//   TDBSpinEditVesk  integer (I)
//   TDBDateVesk      date (D), which may be empty
//   TDBMaskEditVesk  number (N), right-aligned
//   TLookupComboVesk lookup of one value: a drop-down grid over a query's rows, keeping the
//                    value of the return column
//   TComboBoxVesk    a list of tables
// GUI thread only.
#include "editors/project/clearable_date_edit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QStringList>

class QStandardItemModel;
class QTableView;

class ComVariavelId {
public:
    int VariavelId() const { return FVariavelId; }
    void setVariavelId(int id) { FVariavelId = id; }

private:
    int FVariavelId = 0;
};

class TDBEditVesk : public QLineEdit, public ComVariavelId {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
};

class TDBSpinEditVesk : public QSpinBox, public ComVariavelId {
    Q_OBJECT
public:
    explicit TDBSpinEditVesk(QWidget* parent = nullptr);
};

class TDBDateVesk : public ClearableDateEdit, public ComVariavelId {
    Q_OBJECT
public:
    using ClearableDateEdit::ClearableDateEdit;
};

class TDBMaskEditVesk : public QLineEdit, public ComVariavelId {
    Q_OBJECT
public:
    explicit TDBMaskEditVesk(QWidget* parent = nullptr);
};

class TLookupComboVesk : public QComboBox, public ComVariavelId {
    Q_OBJECT
public:
    explicit TLookupComboVesk(QWidget* parent = nullptr);

    // The lookup's rows (one text per field) and the column whose value is kept.
    void setLookup(const QStringList& campos, const QList<QStringList>& linhas, int colunaRetorno);
    // The kept value: the return column's value of the chosen row (or what was typed).
    QString valor() const { return currentText().trimmed(); }
    void setValor(const QString& valor);
    // Each column as wide as the chosen row's value in it, plus five characters.
    void ajustarLarguras();
    QTableView* grade() const { return grade_; }

    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QStandardItemModel* modelo_;
    QTableView* grade_;
};

class TComboBoxVesk : public QComboBox, public ComVariavelId {
    Q_OBJECT
public:
    explicit TComboBoxVesk(QWidget* parent = nullptr);
};
