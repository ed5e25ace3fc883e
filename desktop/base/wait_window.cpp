/*
 * A frameless tool window that stays on top and shows a wait message with an animation: a GIF from
 * the program folder when it loads, else a twelve-spoke spinner redrawn every 80 ms. mostrar() and
 * fechar() record whether the window is wanted. suspender() and retomar() nest as a counter: the
 * window is hidden while any suspension holds, and the last retomar() shows it again only if it is
 * still wanted.
 */
#include "desktop/base/wait_window.h"

#include "common/config/program_paths.h"
#include "ui_wait_window.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLayout>
#include <QMovie>
#include <QPainter>
#include <QScreen>

WaitWindow::WaitWindow(QWidget* anchor)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      ui_(std::make_unique<Ui::WaitWindow>()), anchor_(anchor)
{
    ui_->setupUi(this);
    // Showing the window does not take focus from the window the user is working in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    QFont fonte = ui_->Label1->font();
    fonte.setBold(true);
    fonte.setPointSizeF(fonte.pointSizeF() * 1.1);
    ui_->Label1->setFont(fonte);
    QFont pequena = ui_->Label2->font();
    pequena.setPointSizeF(pequena.pointSizeF() * 0.85);
    ui_->Label2->setFont(pequena);
    busyTimer_.setInterval(80);
    connect(&busyTimer_, &QTimer::timeout, this, [this] {
        // The step cycles through 0..11, one step per spoke.
        busyStep_ = (busyStep_ + 1) % 12;
        paintBusyFrame();
    });
}

WaitWindow::~WaitWindow() = default;

QString WaitWindow::textoLinha() const { return ui_->Label1->text(); }

void WaitWindow::setTextoLinha(const QString& texto) { ui_->Label1->setText(texto); }

void WaitWindow::mostrar()
{
    wanted_ = true;
    // While suspended, the call only records the wish; the last retomar() shows the window.
    if (suspensions_ > 0)
        return;
    loadAnimation();
    // 362 x 88, taller only when a long message needs more lines.
    const int altura = layout()->hasHeightForWidth() ? layout()->heightForWidth(362) : 0;
    resize(362, qMax(88, altura));
    const QRect area = anchor_ && anchor_->isVisible() ? anchor_->frameGeometry()
                       : screen()                      ? screen()->availableGeometry()
                                                       : QRect(0, 0, 1024, 768);
    move(area.center() - rect().center());
    show();
    raise();
    ui_->Label1->repaint();
    // The caller goes on with its work on this thread: let the window be drawn first.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void WaitWindow::fechar()
{
    wanted_ = false;
    busyTimer_.stop();
    if (movie_)
        movie_->stop();
    hide();
}

void WaitWindow::suspender()
{
    // Only the first suspension hides the window. Example: two suspender() calls and one retomar()
    // leave it hidden.
    if (suspensions_++ > 0)
        return;
    busyTimer_.stop();
    if (movie_)
        movie_->stop();
    hide();
}

void WaitWindow::retomar()
{
    // A retomar() with no suspension pending is ignored.
    if (suspensions_ == 0 || --suspensions_ > 0)
        return;
    if (wanted_)
        mostrar();
}

void WaitWindow::loadAnimation()
{
    const QString arquivo = QDir(PastaPrograma()).filePath(QStringLiteral("Aguarde.gif"));
    // Any previous movie is deleted, so repeated mostrar() calls do not pile up movies.
    delete movie_;
    movie_ = nullptr;
    if (QFileInfo::exists(arquivo)) {
        movie_ = new QMovie(arquivo, QByteArray(), this);
        // A file that does not load as a movie falls back to the spinner.
        if (movie_->isValid()) {
            busyTimer_.stop();
            ui_->RxGIFAnimator->setMovie(movie_);
            movie_->start();
            return;
        }
        delete movie_;
        movie_ = nullptr;
    }
    paintBusyFrame();
    busyTimer_.start();
}

// Twelve spokes, the current one darkest: the usual "busy" sign.
void WaitWindow::paintBusyFrame()
{
    const int lado = 36;
    // The pixmap is sized in device pixels and tagged with the ratio, so the spinner stays sharp
    // on high-DPI screens.
    QPixmap quadro(lado * devicePixelRatio(), lado * devicePixelRatio());
    quadro.setDevicePixelRatio(devicePixelRatio());
    quadro.fill(Qt::transparent);
    QPainter p(&quadro);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn around the centre: each spoke runs from radius 8 to 15 above it, and 12 turns of 30
    // degrees make a full circle.
    p.translate(lado / 2.0, lado / 2.0);
    for (int i = 0; i < 12; ++i) {
        // The age is how many steps ago spoke i was current. Example: the current spoke has age 0
        // and full alpha; the oldest has age 11 and alpha 2/13.
        const int idade = (busyStep_ - i + 12) % 12;
        QColor cor(0x1f, 0x5f, 0x9f);
        cor.setAlphaF(1.0 - idade / 13.0);
        p.setPen(QPen(cor, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0, -8), QPointF(0, -15));
        p.rotate(30);
    }
    p.end();
    ui_->RxGIFAnimator->setPixmap(quadro);
}
