#pragma once
// Which access layer serves a database kind. Almost every routine that touches a
// source or a target asks this first and then works on that layer's connection.
// The name is compared exactly: no trimming, letter case matters.
#include "common/connection/database_kind.h"

#include <QString>
#include <optional>

// The layer ("connection class") of a kind name; none for a name that is no kind.
std::optional<Layer> GetClasseConexao(const QString& ATipoBase);
