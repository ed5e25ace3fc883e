#pragma once
// Inserts rows into any knowledge-base table from the schema reference alone: required
// columns get a plausible value, foreign keys point to a given parent row or to a new
// one made the same way. For tests of keys, triggers and cascades.
#include <QMap>
#include <QSqlDatabase>
#include <QVariant>

class GeradorLinhas {
public:
    explicit GeradorLinhas(QSqlDatabase db) : db_(std::move(db)) {}

    // Inserts one row; valores overrides columns (the id too). Parents of foreign keys
    // come from `pais` (table -> id) when present. Returns the row's id (0 for a table
    // without id). Throws std::runtime_error when the insert fails.
    int inserir(const QString& tabela, const QMap<QString, QVariant>& valores = {},
                const QMap<QString, int>& pais = {});

    // The insert as a statement that may fail: the error text, empty on success.
    QString tentarInserir(const QString& tabela, const QMap<QString, QVariant>& valores,
                          const QMap<QString, int>& pais = {}, int* id = nullptr);

private:
    QSqlDatabase db_;
    int contador_ = 0;
};
