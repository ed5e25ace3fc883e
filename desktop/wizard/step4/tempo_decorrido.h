#pragma once
// The start and end of a table's last run (VESK_CONVERSAO_TABELAS_INI_CNV and _TER_CNV,
// written by the engine) and the three-line report step 4 shows of them. Runs on the
// caller's thread over its knowledge-base connection.
#include <QDateTime>
#include <optional>

class DbConnection;

struct TempoConversaoTabela {
    QDateTime inicio;
    QDateTime termino;   // null while the run is still going
};

// Nothing when the table has no start recorded. Raises ErroBaseConhecimento.
std::optional<TempoConversaoTabela> LerTempoConversaoTabela(DbConnection& kb, int tabelaId);

// "Data/Hora Inicio......: dd/mm/yyyy hh:mm:ss", "Data/Hora Término.: ..." and
// "Tempo Decorrido....: hh:mm:ss" (the end minus the start; whole hours beyond a day
// are kept, not wrapped), one a line. A run still going shows an empty end and the
// time elapsed until `agora`.
QString TextoTempoDecorrido(const TempoConversaoTabela& tempo, const QDateTime& agora);
// hh:mm:ss of a number of seconds (hours not wrapped at 24).
QString FormatarDuracao(qint64 segundos);
