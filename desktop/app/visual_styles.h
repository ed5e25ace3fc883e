#pragma once
// The visual styles the program offers in "Aparência": the platform's look ("Default",
// stored as "Windows") and six named styles, each the Fusion style with a palette of its
// own. The choice is stored in Ostravelt.cfg (StyleOstravelt/Style) and applied at the
// next start, before any window is created.
#include <QPalette>
#include <QString>
#include <QStringList>
#include <optional>

class QApplication;

// The list of the style window, in order: "Default" first.
QStringList NomesEstilosVisuais();
// The palette of a named style; none for "Default", "Windows", empty or unknown names.
std::optional<QPalette> PaletaDoEstilo(const QString& nome);
// Applies the stored style name (trimmed); empty, "Windows" or an unknown name keep the
// platform's look. True when a named style was applied.
bool AplicarEstiloVisual(QApplication& app, const QString& nome);
