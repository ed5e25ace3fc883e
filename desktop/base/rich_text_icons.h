#pragma once
// The icons of the rich-text editor's bars, drawn here so that each says what its command
// does on any platform (no icon theme is needed): undo, redo, cut, copy, paste, selectAll,
// find, replace, print, preview, pageSetup, pdf, large, save, close, template, open,
// alignLeft, alignCenter, alignRight, justify, indentLess, indentMore. An unknown name
// gives an empty icon. GUI thread only.
#include <QIcon>
#include <QString>

QIcon richTextIcon(const QString& name);
