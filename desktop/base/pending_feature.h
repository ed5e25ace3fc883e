#pragma once
// What the wizard shows where a step's content is still to come: a centred note saying
// what the step will hold, and commands marked as not yet available (disabled, with a
// tooltip). Removed by each step's own work as it fills the step.
#include <QString>

class QAction;
class QObject;
class QWidget;

inline const QString kAindaNaoDisponivel = QStringLiteral("Disponível em uma próxima versão.");

// Adds the note to an empty frame.
void mostrarConteudoFuturo(QWidget* etapa, const QString& texto);
// Disables a command and says in its tooltip that it is not available yet; the tooltip it
// had before is kept for when it becomes available (dicaAnterior).
void marcarAindaNaoDisponivel(QWidget* comando);
void marcarAindaNaoDisponivel(QAction* comando);
// The tooltip a command had before it was marked; empty when it had none.
QString dicaAnterior(const QObject* comando);
// Whether a command is still marked so (its window is built by enabling it and clearing the
// tooltip); granting a permission never enables such a command.
bool aindaNaoDisponivel(const QAction* comando);
