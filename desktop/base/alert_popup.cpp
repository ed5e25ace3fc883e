/*
 * Shows one rich-text notice in a frameless tool window at a bottom corner of the primary screen,
 * using a single opacity animation for both fades. mostrar places the window and fades it in;
 * ocultar arms the single-shot display timer, whose timeout fades to zero, and the animation's
 * finished handler hides the window.
 */
#include "desktop/base/alert_popup.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPropertyAnimation>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// Integer arithmetic: 180 / 2 * 10 = 900 ms, the length of a whole fade at 2 alpha units per 10
// ms.
constexpr int kFadeMs = AlertPopup::kMaxAlpha / AlertPopup::kFadeStep * AlertPopup::kFadeStepMs;
// 180 / 255.0 is about 0.71, the opacity at which the fade-in stops.
constexpr double kOpacity = AlertPopup::kMaxAlpha / 255.0;
}  // namespace

AlertPopup::AlertPopup(const QString& objectName, Corner corner)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), corner_(corner)
{
    setObjectName(objectName);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    // A light card: the notices carry dark colours of their own (navy, black).
    setStyleSheet(QStringLiteral("QWidget#%1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fbfcfe, "
                                 "stop:1 #e3e9f2); border: 1px solid #7d93b2; }"
                                 "QLabel { color: #1b2430; background: transparent; }")
                      .arg(objectName));
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("lblMensagem"));
    message_->setWordWrap(true);
    message_->setTextFormat(Qt::RichText);   // the program's notices carry <B> and <FONT>
    layout->addWidget(message_);
    setFixedWidth(320);

    fade_ = new QPropertyAnimation(this, "windowOpacity", this);
    connect(fade_, &QPropertyAnimation::finished, this, [this] {
        // A finished fade-in also reaches this handler, so the window is hidden only when the fade
        // was heading to zero.
        if (fade_->endValue().toDouble() == 0.0)
            hide();
    });
    displayTimer_.setSingleShot(true);
    displayTimer_.setInterval(kDisplayMs);
    connect(&displayTimer_, &QTimer::timeout, this, [this] {
        fade_->stop();
        fade_->setDuration(kFadeMs);
        // Starting from the current opacity lets a fade-out take over smoothly even while the
        // fade-in is still running.
        fade_->setStartValue(windowOpacity());
        fade_->setEndValue(0.0);
        fade_->start();
    });
}

QString AlertPopup::text() const { return message_->text(); }

void AlertPopup::setTextoPrimeiraMensagem(const QString& texto) { message_->setText(texto); }

void AlertPopup::mostrar()
{
    displayTimer_.stop();
    fade_->stop();
    adjustSize();
    placeInCorner();
    setWindowOpacity(0.0);
    show();
    fade_->setDuration(kFadeMs);
    fade_->setStartValue(0.0);
    fade_->setEndValue(kOpacity);
    fade_->start();
}

// Example: a call 300 ms into the 900 ms fade-in arms 1000 + 900 - 300 = 1600 ms; a call after the
// fade-in arms 1000 ms.
void AlertPopup::ocultar()
{
    // The display time counts from when the fade-in ends.
    if (fade_->state() == QAbstractAnimation::Running && fade_->endValue().toDouble() > 0.0)
        displayTimer_.setInterval(kDisplayMs + fade_->duration() - fade_->currentTime());
    else
        displayTimer_.setInterval(kDisplayMs);
    displayTimer_.start();
}

void AlertPopup::placeInCorner()
{
    const QScreen* tela = QGuiApplication::primaryScreen();
    const QRect area = tela ? tela->availableGeometry() : QRect(0, 0, 1024, 768);
    const int margem = 12;
    // Example: an available area of 1920 by 1040 at 0,0 and a 100 px tall popup give y = 1039 -
    // 100 - 12 = 927, and for the right corner x = 1919 - 320 - 12 = 1587.
    const int y = area.bottom() - height() - margem;
    const int x = corner_ == Corner::BottomRight ? area.right() - width() - margem : area.left() + margem;
    move(x, y);
}
