#pragma once
// AdvSmoothSplashScreenVesk: the short start-up picture with the program's name, its
// version and a progress bar that runs 0, 5, ..., 100 in under a second. It never blocks
// the event loop; when it has run it closes and says so (terminado). Not shown in tests.
#include <QTimer>
#include <QWidget>

class QProgressBar;

class TfrmSplash : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPassoMs = 35;

    explicit TfrmSplash(QWidget* parent = nullptr);
    void iniciar();

signals:
    void terminado();

private:
    QProgressBar* progresso_;
    QTimer passo_;
};
