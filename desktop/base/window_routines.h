#pragma once
// Small window routines of the common module that several windows share: the colour of a
// hex text and a window opened inside a tab page (AbrirFormAba). GUI thread only.
#include <QColor>
#include <QString>
#include <functional>

class QTabWidget;
class QWidget;

// HexToColor: "RRGGBB" (red, green, blue) as a colour. Raises ErroConversao when the
// text is not six hex digits.
QColor HexToColor(const QString& hex);

// AbrirFormAba: the window named nome (empty: the class name without its first letter,
// given as nomeClasse) is looked for in the tab widget on the page "TabSheet_" + name;
// when found its page becomes current and false is returned. Otherwise criar() makes the
// window, which goes on a new page of that name (caption: the window's title, or
// titulo when given, followed by five blanks), the page becomes current, and true is
// returned. Removing the page frees the window.
bool AbrirFormAba(QTabWidget& abas, const std::function<QWidget*()>& criar, const QString& nomeClasse,
                  const QString& titulo, const QString& nome);
