#pragma once
// The elapsed-time report of a project's tables (the table-notes window shows it): per
// table that has run, its start, end and elapsed time, then the project's totals, each as
// an RTF document of its own in Tahoma 8 (report_header.h), inserted one after another.
// The stamps are the knowledge base's (VESK_CONVERSAO_TABELAS_INI_CNV / _TER_CNV, written
// by the conversion engine). Reads on the knowledge-base connection it is given; a failing
// read raises ErroBaseConhecimento. No Gui.
//
// The elapsed time is the end stamp less the start stamp as a clock reads them, so a run
// that passed midnight (or lasted days) shows its real length, in hours beyond 24 when
// needed. A stamp that is missing shows empty; a run without its end (still going, or
// stopped by a failure) shows the time from its start until now. Step 4's message of the
// current link's time reads the same stamps here.
#include <QDateTime>
#include <QString>
#include <optional>

class DbConnection;

struct TempoConversaoTabela {
    QDateTime inicio;
    QDateTime termino;   // null while the run is still going
    QString tabela;      // target table name, trimmed
};

struct TempoConversaoTotal {
    QDateTime inicio;    // earliest start of the tables that ended
    QDateTime termino;   // latest end
};

// The table's stamps, only when it has a start stamp.
std::optional<TempoConversaoTabela> LerTempoConversaoTabela(DbConnection& kb, int tabelaId);
// Over the project's tables that have an end stamp; both null when none has.
TempoConversaoTotal LerTempoConversaoTotal(DbConnection& kb, int conversaoId);

// The seconds from one stamp to the other as a clock reads them (no time zone enters).
qint64 SegundosDecorridos(const QDateTime& inicio, const QDateTime& fim);
// hh:mm:ss of a number of seconds (hours not wrapped at 24; a negative count is 0).
QString FormatarDuracao(qint64 segundos);
// The elapsed time of a run: to its end, or to `agora` while it has none; "00:00:00"
// without a start.
QString TempoDecorrido(const QDateTime& inicio, const QDateTime& termino, const QDateTime& agora);
// A stamp as "dd/mm/yyyy hh:mm:ss"; empty for a missing one.
QString DataHoraRelatorio(const QDateTime& valor);

// The RTF documents of one table and of the totals.
QString RtfTempoConversaoTabela(const TempoConversaoTabela& tempo, const QDateTime& agora);
QString RtfTempoConversaoTotal(const TempoConversaoTotal& tempo);
