#pragma once
// The pictures of the project tree's nodes, by picture number (14 project, 22 the current
// project, 21 closed folder, 20 open folder), drawn from the style's own icons; the
// current project carries a mark of its own so that it stands out. GUI thread only.
#include <QIcon>

QIcon FiguraArvore(int figura);
