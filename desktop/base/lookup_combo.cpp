/*
 * Fills a combo box from a query: column 0 becomes each item's data, column 1, trimmed, its text,
 * and the key chosen before is chosen again when it is still listed.
 */
#include "desktop/base/lookup_combo.h"

#include "common/repository/project_repository_query.h"

#include <QComboBox>
#include <QSignalBlocker>

void ConfigurarLookupCombo(const QString& sql, QComboBox* lista, DbConnection& conexao)
{
    const QVariant escolhida = lista->currentData();
    QSqlQuery q = ExecutarNaBase(conexao, sql);
    // Clearing and refilling emit no change signals, so handlers see no passing empty choice.
    const QSignalBlocker bloqueio(lista);
    lista->clear();
    while (ProximoRegistro(q))
        lista->addItem(q.value(1).toString().trimmed(), q.value(0));
    // A key no longer listed makes findData return -1, leaving nothing chosen.
    lista->setCurrentIndex(escolhida.isValid() ? lista->findData(escolhida) : -1);
}
