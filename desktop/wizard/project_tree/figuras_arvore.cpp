/*
 * Maps a node's picture number to an icon taken from the application style. The current project
 * gets the file icon with a drawn green tick, and any unknown number gets an empty icon.
 */
#include "desktop/wizard/project_tree/figuras_arvore.h"

#include "desktop/wizard/project_tree/modelo_arvore_projetos.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace {

// The project's picture with a green tick in its lower right corner.
QIcon projetoAtual()
{
    const QIcon base = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    // On the 32 by 32 image, the 18-pixel disc at 14,14 reaches the lower right edge, and the tick
    // is drawn inside it.
    QPixmap imagem = base.pixmap(32, 32);
    QPainter pintor(&imagem);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(QColor(0x2e, 0x8b, 0x3a));
    pintor.drawEllipse(QRectF(14, 14, 18, 18));
    QPen traco(Qt::white, 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pintor.setPen(traco);
    pintor.drawPolyline(QPolygonF({QPointF(18, 23), QPointF(22, 27), QPointF(28, 19)}));
    pintor.end();
    return QIcon(imagem);
}

}  // namespace

QIcon FiguraArvore(int figura)
{
    QStyle* estilo = QApplication::style();
    switch (figura) {
    case FiguraNo::Projeto:
        return estilo->standardIcon(QStyle::SP_FileIcon);
    case FiguraNo::ProjetoAtual:
        // The marked icon is drawn again on every call; the model keeps one per picture number.
        return projetoAtual();
    case FiguraNo::PastaAberta:
        return estilo->standardIcon(QStyle::SP_DirOpenIcon);
    case FiguraNo::PastaFechada:
        return estilo->standardIcon(QStyle::SP_DirClosedIcon);
    default:
        return {};
    }
}
