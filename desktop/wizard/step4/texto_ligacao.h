#pragma once
// One text field of the current link (a row of cdsConvTabelas) edited in place by a tab:
// a change puts the row into edit state and sets the field in the edit buffer; "Comitar
// SQL" posts the row (the data module writes it at once), "Cancel. SQL" cancels the edit,
// "Limpar SQL" empties the field. Shared by the source-SQL and clearing-condition tabs.
#include <QString>

class TfrmFrameGetSetSelTablesConv;

class TextoLigacao {
public:
    TextoLigacao(TfrmFrameGetSetSelTablesConv& frame, QString campo) : frame_(frame), campo_(std::move(campo)) {}

    const QString& campo() const { return campo_; }
    // The stored value of the current link (or the edit buffer's while it is edited).
    QString valor() const;
    // Sets the field in the edit buffer, editing the current row first when browsed.
    void definir(const QString& texto);
    // The current link's row is being edited or inserted.
    bool pendente() const;
    void postar();
    void cancelar();

private:
    TfrmFrameGetSetSelTablesConv& frame_;
    QString campo_;
};
