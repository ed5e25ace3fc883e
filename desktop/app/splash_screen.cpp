/*
 * Builds a frameless, always-on-top start-up window with the mark, name, version and a 0 to 100
 * bar, and lets a QTimer advance the bar without blocking. iniciar must be called to show it and
 * start the timer. Once the bar is full, the next tick stops the timer, closes the window and
 * emits terminado.
 */
#include "desktop/app/splash_screen.h"

#include "common/config/version.h"
#include "desktop/app/pictures.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

TfrmSplash::TfrmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("AdvSmoothSplashScreenVesk"));
    // A plain QWidget paints a style-sheet background only with this attribute; the
    // #AdvSmoothSplashScreenVesk selector matches the object name set just above.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#AdvSmoothSplashScreenVesk { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                 "stop:0 #1f5f9f, stop:1 #143e68); border: 1px solid #0e2d4d; }"
                                 "QLabel { color: white; background: transparent; }"
                                 "QProgressBar { border: 1px solid #0e2d4d; border-radius: 3px; background: #e8eef5;"
                                 " color: #143e68; text-align: center; min-height: 18px; }"
                                 "QProgressBar::chunk { background: #ffc83d; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 18);
    auto* topo = new QHBoxLayout;
    auto* marca = new QLabel(this);
    marca->setPixmap(marcaOstravelt(72));
    topo->addWidget(marca);
    auto* textos = new QVBoxLayout;
    auto* nome = new QLabel(QStringLiteral("Ostravelt Data"), this);
    nome->setObjectName(QStringLiteral("lblNome"));
    QFont grande = nome->font();
    grande.setPointSizeF(grande.pointSizeF() * 2.0);
    grande.setBold(true);
    nome->setFont(grande);
    auto* versao = new QLabel(QStringLiteral("Versão %1").arg(QLatin1String(kVersaoSistema)), this);
    versao->setObjectName(QStringLiteral("lblVersao"));
    textos->addWidget(nome);
    textos->addWidget(versao);
    textos->addStretch();
    topo->addLayout(textos, 1);
    layout->addLayout(topo);
    layout->addStretch();
    progresso_ = new QProgressBar(this);
    progresso_->setRange(0, 100);
    progresso_->setFormat(QStringLiteral("%p%"));
    layout->addWidget(progresso_);
    resize(460, 220);

    passo_.setInterval(kPassoMs);
    // Each tick adds 5: 20 ticks at kPassoMs 35 reach 100 at 700 ms, and the 21st, at 735 ms, ends
    // the splash.
    connect(&passo_, &QTimer::timeout, this, [this] {
        if (progresso_->value() >= 100) {
            passo_.stop();
            // close comes before terminado, so a slot that shows the next window finds the splash
            // already closed.
            close();
            emit terminado();
            return;
        }
        progresso_->setValue(progresso_->value() + 5);
    });
}

void TfrmSplash::iniciar()
{
    if (const QScreen* tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
    // Resets the bar so that a second iniciar runs the whole sequence again.
    progresso_->setValue(0);
    show();
    passo_.start();
}
