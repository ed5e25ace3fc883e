#pragma once
// A date edit that may also be empty, with the buttons that empty it and that put today's
// date in it (the date editor of the variables windows). Its text is the date written in
// the regional short date format, or empty; a text that is no date in that format
// empties it. GUI thread only.
#include "common/text/regional_settings.h"

#include <QDate>
#include <QWidget>

class QDateEdit;
class QToolButton;

class ClearableDateEdit : public QWidget {
    Q_OBJECT
public:
    explicit ClearableDateEdit(QWidget* parent = nullptr);

    // Which of the buttons show: clear, now and today (all by default).
    void setButtons(bool limpar, bool agora, bool hoje);
    void setRegional(const RegionalSettings& regional);

    QString text() const;
    void setText(const QString& texto);
    QDate date() const;   // null when empty
    void setDate(const QDate& data);
    void clear() { setDate(QDate()); }
    bool isEmpty() const { return date().isNull(); }

    QDateEdit* editor() const { return editor_; }

signals:
    void textChanged(const QString& texto);

private:
    QDateEdit* editor_;
    QToolButton* limpar_;
    QToolButton* agora_;
    QToolButton* hoje_;
    RegionalSettings regional_;
};
