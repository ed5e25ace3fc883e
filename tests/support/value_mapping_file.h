#pragma once
// The layout of a value-mapping file as the editor saves it, for tests that write one by
// hand (a current file or one of an older layout): the fixed columns, then one text
// column per field.
#include "common/files/memory_table.h"

#include <QStringList>

TabelaMemoria TabelaArquivoDepara(const QStringList& campos);
