#pragma once
// What the field mapping hands the field-code editor when "Code Implementation" (Ctrl+E)
// opens it for the selected field (TfrmFrameGetSetSelTablesConv::AbrirCodigoCampo).
#include <QString>
#include <QStringList>

struct PedidoCodigoCampo {
    int tabelaId = 0;          // the link (VESK_CONVERSAO_TABELAS_ID)
    int campoId = 0;           // the field row (VESK_CONVERSAO_CAMPOS_ID)
    int conversaoId = 0;       // the project
    QStringList camposOrigem;  // the source field names of the link (FListFieldSoutce)
    QString sqlOrigem;         // the link's source text, for sample rows
    QString campoOrigem;       // the trimmed source field of the row
};
