#pragma once
// The desktop program's main window (frmPrincipalOstravelt).
#include <QMainWindow>

class QLabel;

class TfrmPrincipalOstravelt : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmPrincipalOstravelt(QWidget* parent = nullptr);
    QString versaoExibida() const;

private:
    QLabel* lblVersao;
};
