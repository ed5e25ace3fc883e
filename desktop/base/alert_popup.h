#pragma once
// AdvAlertWin, AdvAlertWinOrig, AdvAlertWinDest: the main window's alert pop-ups. A small
// frameless window in a bottom corner of the screen that shows one message, stays
// for the display time and fades out by itself. It never takes the focus and is not on
// top. Driven only through UiHooks::mostrarAlerta (the core's rules decide when a notice
// is dropped); GUI thread only.
#include "common/ui/desktop_services.h"

#include <QTimer>
#include <QWidget>

class QLabel;
class QPropertyAnimation;

class AlertPopup : public QWidget, public TAdvAlertWin {
    Q_OBJECT
public:
    enum class Corner { BottomRight, BottomLeft };
    // Display time 1000 ms; alpha from 0 to 180; fades in 10 ms steps of 2.
    static constexpr int kDisplayMs = 1000;
    static constexpr int kMaxAlpha = 180;
    static constexpr int kFadeStepMs = 10;
    static constexpr int kFadeStep = 2;

    AlertPopup(const QString& objectName, Corner corner);

    QString text() const;

    bool visivel() const override { return isVisible(); }
    int quantidadeMensagens() const override { return 1; }
    void setTextoPrimeiraMensagem(const QString& texto) override;
    void mostrar() override;   // fades in at its corner
    void ocultar() override;   // after the display time, fades out and hides

private:
    void placeInCorner();

    Corner corner_;
    QLabel* message_;
    QPropertyAnimation* fade_;
    QTimer displayTimer_;
};
