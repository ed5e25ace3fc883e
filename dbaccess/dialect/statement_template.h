#pragma once
// Fills the statement templates of the dialect tables: "{X}" (one character between
// braces) stands for a value. One pass: a value that happens to read like a placeholder
// stays text, and a placeholder without a value stays as it is. Text only.
#include <QHash>
#include <QString>

QString PreencherModelo(const QString& modelo, const QHash<QChar, QString>& valores);
