#pragma once
// QIBASE attaches as UTF8 but decodes relation and column names as Latin-1. The bytes are
// intact, so a name that forms valid UTF-8 is read again as such ("DESCRIÃ§Ã£O" becomes
// "DESCRIÇÃO"); any other name is returned unchanged.
#include <QString>

QString NomeFirebirdLido(const QString& lido);
