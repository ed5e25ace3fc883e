/*
 * Indexes a table's catalogue columns twice: by exact trimmed name and by upper-cased trimmed
 * name. Lookups try the exact key first and fall back to the upper-cased one.
 */
#include "dbaccess/catalog/catalog_column_names.h"

namespace {

QString chave(const QString& nome) { return nome.trimmed().toUpper(); }

}  // namespace

ColunasPorNome::ColunasPorNome(const TFields& colunas)
{
    for (const TFieldDef& c : colunas) {
        // When twins differ only by case, the upper-cased key keeps the later one, but each twin
        // stays reachable by its exact name.
        colunas_.insert(c.FieldName.trimmed(), c);
        porMaiusculas_.insert(chave(c.FieldName), c.FieldName.trimmed());
    }
}

const TFieldDef* ColunasPorNome::coluna(const QString& nome) const
{
    auto i = colunas_.constFind(nome.trimmed());
    if (i == colunas_.constEnd()) {
        const auto j = porMaiusculas_.constFind(chave(nome));
        if (j == porMaiusculas_.constEnd())
            return nullptr;
        i = colunas_.constFind(*j);
    }
    // Both lookups miss gives nullptr. So does an upper-case hit whose exact name is absent.
    return i == colunas_.constEnd() ? nullptr : &*i;
}

QString ColunasPorNome::nomeNoCatalogo(const QString& nome) const
{
    const TFieldDef* c = coluna(nome);
    return c ? c->FieldName.trimmed() : QString();
}
