#include "desktop/app/main_window.h"

#include "common/config/version.h"

#include <QLabel>
#include <QStatusBar>

TfrmPrincipalOstravelt::TfrmPrincipalOstravelt(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmPrincipalOstravelt"));
    setWindowTitle(QStringLiteral("Ostravelt"));
    lblVersao = new QLabel(QStringLiteral("Versão %1").arg(QLatin1String(kVersaoSistema)), this);
    lblVersao->setObjectName(QStringLiteral("lblVersao"));
    statusBar()->addPermanentWidget(lblVersao);
    resize(1024, 700);
}

QString TfrmPrincipalOstravelt::versaoExibida() const { return lblVersao->text(); }
