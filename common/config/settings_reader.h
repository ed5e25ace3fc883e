#pragma once
// Reads a setting of the knowledge base by name, with its system-wide default
// (GetConfiguracao on a knowledge-base connection of the caller's thread).
// SQL generators take one of these instead of reaching for a connection themselves.
#include <QString>
#include <functional>

using LeitorConfiguracao = std::function<QString(const QString& nome, const QString& padrao)>;
