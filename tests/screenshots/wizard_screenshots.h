#pragma once
// The wizard's steps 2, 3 and 5 inside the main window, for several kinds, rendered into
// PNG files (part of the screenshots program; not a test).
#include <QString>
#include <functional>

class TDMOstravelt;
class QPixmap;

// The data module is connected to a knowledge base holding the project; salvar writes one
// picture under the given name.
void SalvarTelasAssistente(TDMOstravelt& dm, int projeto,
                           const std::function<void(const QPixmap&, const QString&)>& salvar);
