/*
 * Builds the execution-mode lists for each target kind and maps a stored mode back to its text.
 * The items are fixed constants. ItensTipoExecucao picks a subset by kind, and TextoTipoExecucao
 * searches whichever list it is given.
 */
#include "desktop/wizard/step4/tipos_execucao.h"

#include "common/connection/database_kind.h"

#include <QVariant>

namespace {

const ItemTipoExecucao kLimpar{QStringLiteral("1 - Limpar Dados Tabela Destino"), 1};
const ItemTipoExecucao kManter{QStringLiteral("2 - Manter Dados Tabela Destino"), 2};
const ItemTipoExecucao kAtualizarOuInserir{QStringLiteral("3 - Atualizar ou Inserir Dados Tabela Destino"), 3};
const ItemTipoExecucao kAtualizar{QStringLiteral("4 - Atualizar Dados Tabela Destino"), 4};
const ItemTipoExecucao kExportacaoCSV{QStringLiteral("0 - Exportação Arquivo CSV"), 1};

}  // namespace

QList<ItemTipoExecucao> ItensTipoExecucao(const QString& tipoBaseDestino)
{
    // The first kind that matches returns the full four-mode list.
    for (DatabaseKind k : {DatabaseKind::Firebird, DatabaseKind::MySQL, DatabaseKind::Oracle, DatabaseKind::PostgreSQL,
                           DatabaseKind::SQLite})
        if (IsKind(tipoBaseDestino, k))
            return {kLimpar, kManter, kAtualizarOuInserir, kAtualizar};
    if (IsKind(tipoBaseDestino, DatabaseKind::CSV))
        return {kExportacaoCSV};
    return {kLimpar, kManter, kAtualizar};
}

QString TextoTipoExecucao(const QList<ItemTipoExecucao>& itens, const QVariant& valor)
{
    // A null or invalid value shows nothing. A non-numeric value, or a number no item has, shows
    // as its own text, so 7 shows "7".
    if (valor.isNull() || !valor.isValid())
        return {};
    bool ok = false;
    const int v = valor.toInt(&ok);
    if (ok)
        for (const ItemTipoExecucao& item : itens)
            if (item.valor == v)
                return item.texto;
    return valor.toString();
}
