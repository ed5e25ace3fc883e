#pragma once
// The check lists of the value-mapping settings window (QListWidget with checkable items):
// the field list of the checked items (GetCamposMarcados), checking the items a stored list
// names (MarcarCamposLista), and refilling a list from the fields of a table or SQL text.
// Filling never runs the lists' click handlers (their signals are held). GUI thread only.
#include "editors/mappings/validacao_depara.h"

#include <QString>
#include <QStringList>

class QListWidget;

// The checked items in list order, each trimmed, joined by "||".
QString GetCamposMarcados(const QListWidget& lista);
// Every item of the list with whether it is checked.
QList<ItemListaDepara> ItensListaDepara(const QListWidget& lista);
// Checks every item whose text equals a part of the stored list (letter case ignored).
void MarcarCamposLista(const QString& valorColuna, QListWidget& lista);
// Replaces the items by the fields, all unchecked.
void PreencherListaDepara(QListWidget& lista, const QStringList& campos);
