/*
 * Draws a progress gauge whose look is chosen by Kind. Each setter stores its value and schedules
 * a repaint, and paintEvent copies the one image that render() builds off-screen. The range
 * setters keep min_ no greater than max_ and clamp progress_ into the range, so percentDone()
 * works on a value inside it. render() fills the body and, for the bar kinds, works out the
 * rectangle the fore colour covers. It then writes the text twice under two clip regions, so each
 * part takes the contrasting colour of what lies under it.
 */
#include "desktop/base/text_gauge.h"

#include <QPainter>
#include <cmath>

namespace {
// Black or white, whichever stands out on the colour.
QColor contraste(const QColor& fundo) { return qGray(fundo.rgb()) < 128 ? QColor(Qt::white) : QColor(Qt::black); }
}  // namespace

TextGauge::TextGauge(QWidget* parent) : QWidget(parent)
{
    // An unset back colour starts as the palette's button colour.
    back_ = palette().color(QPalette::Button);
    setMinimumHeight(19);
}

void TextGauge::setKind(Kind k)
{
    kind_ = k;
    update();
}

void TextGauge::setMinValue(int valor)
{
    // Example: with range 0..100 and progress 50, setMinValue(120) raises max_ and progress_ to
    // 120 as well, and percentDone() then reads 0 because the range is empty.
    min_ = valor;
    if (max_ < min_)
        max_ = min_;
    progress_ = qBound(min_, progress_, max_);
    update();
}

void TextGauge::setMaxValue(int valor)
{
    // Example: with min_ 0, setMaxValue(-5) lowers min_ to -5 too, and progress_ is clamped to -5.
    max_ = valor;
    if (min_ > max_)
        min_ = max_;
    progress_ = qBound(min_, progress_, max_);
    update();
}

void TextGauge::setProgress(int valor)
{
    // AddProgress goes through here, so its sum is clamped to the range as well.
    progress_ = qBound(min_, valor, max_);
    update();
}

void TextGauge::setForeColor(const QColor& cor)
{
    fore_ = cor;
    update();
}

void TextGauge::setBackColor(const QColor& cor)
{
    back_ = cor;
    update();
}

void TextGauge::setBorderStyle(Border b)
{
    border_ = b;
    update();
}

void TextGauge::setShowText(bool mostrar)
{
    showText_ = mostrar;
    update();
}

int TextGauge::percentDone() const
{
    // An empty range would divide by zero; it reads as 0%.
    if (max_ == min_)
        return 0;
    // Widened to 64 bits so that the multiplication by 100 cannot overflow near the int limits.
    // Example: min 10, max 30, progress 15 gives 5*100/20 = 25.
    return static_cast<int>((static_cast<qint64>(progress_) - min_) * 100 / (static_cast<qint64>(max_) - min_));
}

void TextGauge::setTexto(const QString& texto)
{
    if (texto != texto_)
        texto_ = texto;
    // repaint() draws before returning, unlike update(), so the new text shows even while the
    // caller keeps the GUI thread busy; each such paint raises paintCount().
    repaint();
}

QString TextGauge::shownText() const
{
    // Example: with no text set and 25% done, the gauge shows "25%".
    return texto_.isEmpty() ? QStringLiteral("%1%").arg(percentDone()) : texto_;
}

QImage TextGauge::render() const
{
    // qMax keeps the image at least 1x1 while the widget has no size yet.
    QImage imagem(qMax(1, width()), qMax(1, height()), QImage::Format_RGB32);
    imagem.fill(Qt::black);   // a single border stays out of the body
    QRect r = imagem.rect();
    // With a single border the body is inset by one pixel, so the black fill is left showing as a
    // one-pixel frame.
    if (border_ == Border::Single)
        r.adjust(1, 1, -1, -1);
    const int pct = percentDone();
    QPainter p(&imagem);
    p.setPen(Qt::NoPen);
    // The part of the body the fore colour covers: the text there takes its contrast.
    QRect preenchido;
    switch (kind_) {
    case Kind::TextOnly:
        p.fillRect(r, back_);
        break;
    case Kind::HorizontalBar:
        p.fillRect(r, back_);
        // Example: a body 200 pixels wide at 37% fills 74 pixels from the left; qMin keeps the
        // fill inside the body.
        preenchido = QRect(r.left(), r.top(), qMin(r.width(), static_cast<int>(pct * r.width() * 0.01)), r.height());
        p.fillRect(preenchido, fore_);
        break;
    case Kind::VerticalBar: {
        p.fillRect(r, back_);
        const int h = qMin(r.height(), static_cast<int>(pct * r.height() * 0.01));
        // The bar grows upward: the top is r.bottom() - h + 1, so the h rows end on the body's
        // last row. Example: at 25% of a body 100 tall, h is 25.
        preenchido = QRect(r.left(), r.bottom() - h + 1, r.width(), h);
        p.fillRect(preenchido, fore_);
        break;
    }
    case Kind::Pie:
        // The round kinds first paint the window colour, so the corners outside the shape match
        // the surroundings.
        p.fillRect(r, palette().color(QPalette::Window));
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(back_);
        p.drawEllipse(r);
        if (pct > 0) {
            // From the top, clockwise, the done fraction of the circle.
            p.setBrush(fore_);
            // Qt angles are in sixteenths of a degree and positive runs anticlockwise: the pie
            // starts at 90 degrees (the top) and the negative span turns clockwise. Example: 25%
            // gives -1440, a quarter turn.
            p.drawPie(r, 90 * 16, -pct * 360 * 16 / 100);
        }
        break;
    case Kind::Needle: {
        p.fillRect(r, palette().color(QPalette::Window));
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(back_);
        // The chord's rectangle is twice the body's height, so only the upper half of the ellipse
        // lies in the body: a half disc resting on the bottom edge.
        p.drawChord(QRect(r.left(), r.top(), r.width(), r.height() * 2), 0, 180 * 16);
        if (pct > 0) {
            p.setPen(fore_);
            const QPointF centro(r.left() + r.width() / 2.0, r.bottom());
            // The angle runs from 0 to pi radians. Because the cosine is subtracted, 0% points
            // left, 50% points straight up and 100% points right.
            const double angulo = pct / 100.0 * M_PI;
            p.drawLine(centro, QPointF(centro.x() - std::cos(angulo) * r.width() / 2.0,
                                       centro.y() - std::sin(angulo) * r.height()));
        }
        break;
    }
    }
    if (showText_) {
        // Centred, clipped to the body, light over the filled part and dark over the rest
        // (each in the colour that stands out on what lies under it).
        const QString t = shownText();
        const QFontMetrics fm(font());
        // Example: a body 200 wide and a text 50 wide give x = left + (201 - 50) / 2 = left + 75.
        // The baseline is the top plus half the spare height plus the ascent.
        const int x = r.left() + (r.width() + 1 - fm.horizontalAdvance(t)) / 2;
        const int y = r.top() + (r.height() + 1 - fm.height()) / 2 + fm.ascent();
        p.setFont(font());
        const QRegion corpo(r);
        // For TextOnly, Pie and Needle the filled rectangle stays empty, so the text is drawn
        // once, in the contrast of the back colour.
        const QRegion cheio = corpo.intersected(QRegion(preenchido));
        p.setClipRegion(corpo.subtracted(cheio));
        p.setPen(contraste(back_));
        p.drawText(x, y, t);
        if (!cheio.isEmpty()) {
            p.setClipRegion(cheio);
            p.setPen(contraste(fore_));
            p.drawText(x, y, t);
        }
    }
    p.end();
    return imagem;
}

void TextGauge::paintEvent(QPaintEvent*)
{
    // This counts every paint event, including the synchronous ones started by setTexto().
    ++paintCount_;
    QPainter p(this);
    p.drawImage(0, 0, render());
}
