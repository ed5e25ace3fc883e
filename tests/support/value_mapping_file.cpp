/*
 * Builds the empty in-memory table that a value-mapping file is written from: eight fixed OVT_
 * columns in a set order, then one 1000-character text column for each entry of campos.
 */
#include "tests/support/value_mapping_file.h"

TabelaMemoria TabelaArquivoDepara(const QStringList& campos)
{
    TabelaMemoria t;
    t.adicionarColuna(QStringLiteral("OVT_SOURCE_DISPLAY"), TipoColuna::Texto, 1000);
    t.adicionarColuna(QStringLiteral("OVT_SOURCE"), TipoColuna::Texto, 4000);
    t.adicionarColuna(QStringLiteral("OVT_QTDE"), TipoColuna::Inteiro);
    t.adicionarColuna(QStringLiteral("OVT_TARGET_DESCRICAO"), TipoColuna::Texto, 4000);
    t.adicionarColuna(QStringLiteral("OVT_AUTOMATICO"), TipoColuna::Texto, 1);
    t.adicionarColuna(QStringLiteral("OVT_TARGET_TABLE"), TipoColuna::Texto, 300);
    t.adicionarColuna(QStringLiteral("OVT_TARGET_TABLE_ID"), TipoColuna::Inteiro);
    t.adicionarColuna(QStringLiteral("OVT_DATA_CHANGED"), TipoColuna::DataHora);
    // The field columns follow the fixed ones in the order given, so campos = {"ESTADO"} gives
    // nine columns with ESTADO as the ninth.
    for (const QString& c : campos)
        t.adicionarColuna(c, TipoColuna::Texto, 1000);
    return t;
}
