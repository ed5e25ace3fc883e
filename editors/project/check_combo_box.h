#pragma once
// A combo box of check items: its list stays open while items are checked (a click or
// the space bar toggles one), and its text is the short descriptions of the checked items,
// in the items' order, joined by a delimiter ("," by default); nothing checked shows an
// empty text. GUI thread only.
#include <QComboBox>

class QStandardItemModel;

class CheckComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit CheckComboBox(QWidget* parent = nullptr);

    void setDelimiter(const QString& delimitador);
    // An item: the list shows the description; the text collects the short description.
    void addCheckItem(const QString& descricao, const QString& descricaoCurta, bool marcado);
    bool isChecked(int indice) const;
    void setChecked(int indice, bool marcado);
    QString shortDescription(int indice) const;

    // The checked items' short descriptions joined by the delimiter.
    QString checkedText() const;

signals:
    void checkedTextChanged(const QString& texto);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void atualizarTexto();

    QStandardItemModel* modelo_;
    QString delimitador_ = QStringLiteral(",");
};
