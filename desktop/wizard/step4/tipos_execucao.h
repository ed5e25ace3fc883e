#pragma once
// SetAtualizaTipoExec's items: how each target table of a project is filled, as the grid's
// "Tipo Execução" list offers it for the project's target kind. Each item shows its text
// and stores its value in VESK_CONVERSAO_TP_EXEC.
#include <QList>
#include <QVariant>
#include <QString>

struct ItemTipoExecucao {
    QString texto;   // "1 - Limpar Dados Tabela Destino"
    int valor = 0;   // stored value
};

// The items for a target kind name (compared exactly): every mode for "Firebird",
// "MySQL", "Oracle", "PostgreSQL" and "SQLite"; the one export item for "CSV"; the modes
// without update-or-insert for every other kind.
QList<ItemTipoExecucao> ItensTipoExecucao(const QString& tipoBaseDestino);

// The text an item list shows for a stored value; the value itself when no item has it.
QString TextoTipoExecucao(const QList<ItemTipoExecucao>& itens, const QVariant& valor);
