#include "desktop/base/pending_feature.h"

#include <QAction>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

void mostrarConteudoFuturo(QWidget* etapa, const QString& texto)
{
    auto* layout = new QVBoxLayout(etapa);
    auto* nota = new QLabel(texto, etapa);
    nota->setObjectName(QStringLiteral("lblConteudoFuturo"));
    nota->setWordWrap(true);
    nota->setAlignment(Qt::AlignCenter);
    nota->setEnabled(false);
    nota->setMargin(24);
    layout->addWidget(nota);
}

void marcarAindaNaoDisponivel(QWidget* comando)
{
    comando->setEnabled(false);
    comando->setToolTip(kAindaNaoDisponivel);
}

void marcarAindaNaoDisponivel(QAction* comando)
{
    comando->setEnabled(false);
    comando->setToolTip(kAindaNaoDisponivel);
}

bool aindaNaoDisponivel(const QAction* comando) { return comando->toolTip() == kAindaNaoDisponivel; }
