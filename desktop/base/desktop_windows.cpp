/*
 * Owns the three alert pop-ups, created with the object, and the wait window, created on request
 * with the current anchor and freed on demand.
 */
#include "desktop/base/desktop_windows.h"

DesktopWindows::DesktopWindows()
    : general_(std::make_unique<AlertPopup>(QStringLiteral("AdvAlertWin"), AlertPopup::Corner::BottomRight)),
      source_(std::make_unique<AlertPopup>(QStringLiteral("AdvAlertWinOrig"), AlertPopup::Corner::BottomRight)),
      target_(std::make_unique<AlertPopup>(QStringLiteral("AdvAlertWinDest"), AlertPopup::Corner::BottomLeft))
{
}

DesktopWindows::~DesktopWindows() = default;

void DesktopWindows::setAnchor(QWidget* anchor)
{
    anchor_ = anchor;
    // A wait window that already exists is re-centred on the new anchor; a later one is created
    // with it.
    if (wait_)
        wait_->setAnchor(anchor);
}

TfrmAguarde* DesktopWindows::frmAguarde(bool criar)
{
    // With criar false and no window yet, the result is null.
    if (!wait_ && criar)
        wait_ = std::make_unique<WaitWindow>(anchor_);
    return wait_.get();
}

TAdvAlertWin* DesktopWindows::alerta(AlertaJanela janela) { return &alertPopup(janela); }

AlertPopup& DesktopWindows::alertPopup(AlertaJanela janela)
{
    switch (janela) {
    case AlertaJanela::Origem:
        return *source_;
    case AlertaJanela::Destino:
        return *target_;
    // Geral, and any value outside these cases, falls through to the general pop-up.
    case AlertaJanela::Geral:
        break;
    }
    return *general_;
}

void DesktopWindows::releaseWaitWindow() { wait_.reset(); }
