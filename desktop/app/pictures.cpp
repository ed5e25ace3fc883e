/*
 * Draws small square pictures with QPainter at whatever side length is asked, each on a
 * transparent canvas from tela, so the rounded mark, the round picture and the banded one keep
 * see-through corners. Every shape is laid out as a fraction of the side, so one function serves
 * every size.
 */
#include "desktop/app/pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace {
QPixmap tela(int lado)
{
    QPixmap p(lado, lado);
    // A new QPixmap holds undefined pixels; filling it with transparent keeps the area outside the
    // rounded or round shapes clear.
    p.fill(Qt::transparent);
    return p;
}
}  // namespace

QPixmap marcaOstravelt(int lado)
{
    QPixmap p = tela(lado);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(0x1f, 0x5f, 0x9f));
    g.drawRoundedRect(QRectF(0, 0, lado, lado), lado * 0.18, lado * 0.18);
    // Two arrows passing each other: data going from one base to another.
    g.setBrush(Qt::white);
    // A ten-step grid: at lado 72, u is 7.2, so the right-pointing arrow's tip at 8.4u lands at x
    // 60.48 and the left-pointing one's tip at 1.6u at x 11.52.
    const double u = lado / 10.0;
    QPainterPath ida;
    ida.moveTo(2 * u, 3 * u);
    ida.lineTo(6 * u, 3 * u);
    ida.lineTo(6 * u, 1.8 * u);
    ida.lineTo(8.4 * u, 3.8 * u);
    ida.lineTo(6 * u, 5.8 * u);
    ida.lineTo(6 * u, 4.6 * u);
    ida.lineTo(2 * u, 4.6 * u);
    ida.closeSubpath();
    g.drawPath(ida);
    g.setBrush(QColor(0xff, 0xc8, 0x3d));
    QPainterPath volta;
    volta.moveTo(8 * u, 5.6 * u);
    volta.lineTo(4 * u, 5.6 * u);
    volta.lineTo(4 * u, 4.4 * u);
    volta.lineTo(1.6 * u, 6.4 * u);
    volta.lineTo(4 * u, 8.4 * u);
    volta.lineTo(4 * u, 7.2 * u);
    volta.lineTo(8 * u, 7.2 * u);
    volta.closeSubpath();
    g.drawPath(volta);
    return p;
}

QPixmap imagemRedeSocial(int lado)
{
    QPixmap p = tela(lado);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(0x18, 0x77, 0xf2));
    g.drawEllipse(QRectF(0, 0, lado, lado));
    QFont fonte(QStringLiteral("DejaVu Sans"));
    fonte.setBold(true);
    fonte.setPixelSize(qRound(lado * 0.78));
    g.setFont(fonte);
    g.setPen(Qt::white);
    g.drawText(QRectF(0, lado * 0.08, lado, lado), Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("f"));
    return p;
}

QPixmap imagemCanalVideos(int lado)
{
    QPixmap p = tela(lado);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(0xe6, 0x21, 0x17));
    // The band takes 70% of the height, centred: at lado 32 it runs from y 4.8 to y 27.2.
    g.drawRoundedRect(QRectF(0, lado * 0.15, lado, lado * 0.7), lado * 0.2, lado * 0.2);
    g.setBrush(Qt::white);
    QPolygonF play;
    play << QPointF(lado * 0.4, lado * 0.33) << QPointF(lado * 0.68, lado * 0.5) << QPointF(lado * 0.4, lado * 0.67);
    g.drawPolygon(play);
    return p;
}
