/*
 * Shows a placeholder note in a wizard step and marks commands as unavailable. The tooltip a
 * command had before being marked is saved in the dynamic property dicaAnterior.
 */
#include "desktop/base/pending_feature.h"

#include <QAction>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

void mostrarConteudoFuturo(QWidget* etapa, const QString& texto)
{
    // Installs a new layout on the frame, so the frame must not have one yet.
    auto* layout = new QVBoxLayout(etapa);
    auto* nota = new QLabel(texto, etapa);
    nota->setObjectName(QStringLiteral("lblConteudoFuturo"));
    nota->setWordWrap(true);
    nota->setAlignment(Qt::AlignCenter);
    // A disabled label draws its text greyed.
    nota->setEnabled(false);
    nota->setMargin(24);
    layout->addWidget(nota);
}

namespace {
const char* const kDicaAnterior = "dicaAnterior";
}  // namespace

void marcarAindaNaoDisponivel(QWidget* comando)
{
    // Marking twice keeps the first saved tooltip instead of overwriting it with the notice.
    if (comando->toolTip() != kAindaNaoDisponivel)
        comando->setProperty(kDicaAnterior, comando->toolTip());
    comando->setEnabled(false);
    comando->setToolTip(kAindaNaoDisponivel);
}

void marcarAindaNaoDisponivel(QAction* comando)
{
    // QAction reports its text as tooltip when none was set, so that default is not saved and
    // dicaAnterior stays empty.
    if (comando->toolTip() != kAindaNaoDisponivel && comando->toolTip() != comando->text())
        comando->setProperty(kDicaAnterior, comando->toolTip());
    comando->setEnabled(false);
    comando->setToolTip(kAindaNaoDisponivel);
}

bool aindaNaoDisponivel(const QAction* comando) { return comando->toolTip() == kAindaNaoDisponivel; }

QString dicaAnterior(const QObject* comando) { return comando->property(kDicaAnterior).toString(); }
