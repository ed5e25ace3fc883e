#pragma once
// The columns of a table as its catalogue gives them, found by the name a field mapping
// or a statement writes: the column of that very name, else one whose name differs from it
// only in letter case or blanks around it. Where a target holds twins that differ in
// letter case alone (PostgreSQL, Firebird), a field finds its own first.
#include "dbaccess/dialect/field_type.h"

#include <QHash>
#include <QString>

class ColunasPorNome {
public:
    ColunasPorNome() = default;   // no column known
    explicit ColunasPorNome(const TFields& colunas);

    // The column of the name; nullptr when the table holds none.
    const TFieldDef* coluna(const QString& nome) const;
    // That column's name as the catalogue holds it; empty when the table holds none.
    QString nomeNoCatalogo(const QString& nome) const;

private:
    QHash<QString, TFieldDef> colunas_;      // by the exact name
    QHash<QString, QString> porMaiusculas_;  // upper-cased name -> exact name
};
