#pragma once
// File-dialog filters written the way the program's windows always wrote them
// ("Description (*.GDB)|*.GDB|Todos Arquivos (*.*)|*.*") turned into Qt's form
// ("Description (*.GDB *.gdb);;Todos Arquivos (*)"). Patterns also match in lower and upper
// case, because file names on this system are case-sensitive, and "*.*" becomes "*" so that
// files without an extension are listed too. Text only.
#include <QString>

QString qtFileFilter(const QString& vclFilter);
