#pragma once
// The elapsed-time report of a project's tables (the table-notes window shows it): per
// table that has run, its start, end and elapsed time, then the project's totals, each as
// an RTF document of its own in Tahoma 8 (report_header.h), inserted one after another.
// The stamps are the knowledge base's (VESK_CONVERSAO_TABELAS_INI_CNV / _TER_CNV, written
// by the conversion engine). Reads on the knowledge-base connection it is given; a failing
// read raises ErroBaseConhecimento. No Gui.
//
// The elapsed time is the end stamp less the start stamp, as a clock reads them, so a run
// that passed midnight (or lasted days) shows its real length, in hours beyond 24 when
// needed. A stamp that is missing shows as the zero date 30/12/1899 00:00:00, and a run
// without its end (still running, or stopped by a failure) shows 00:00:00 elapsed.
#include <QDateTime>
#include <QString>
#include <optional>

class DbConnection;

struct TempoConversaoTabela {
    QString tabela;      // target table name, trimmed
    QDateTime inicio;    // null when missing
    QDateTime fim;
};

struct TempoConversaoTotal {
    QDateTime inicio;    // earliest start of the tables that ended
    QDateTime fim;       // latest end
};

// The table's stamps, only when it has a start stamp.
std::optional<TempoConversaoTabela> LerTempoConversaoTabela(int tabelaId, DbConnection& kb);
// Over the project's tables that have an end stamp; both null when none has.
TempoConversaoTotal LerTempoConversaoTotal(int conversaoId, DbConnection& kb);

// "hh:mm:ss" (hours may pass 24); "00:00:00" when either stamp is missing.
QString TempoDecorrido(const QDateTime& inicio, const QDateTime& fim);
// A stamp as "dd/mm/yyyy hh:mm:ss"; the zero date for a missing one.
QString DataHoraRelatorio(const QDateTime& valor);

// The RTF documents of one table and of the totals.
QString RtfTempoConversaoTabela(const TempoConversaoTabela& tempo);
QString RtfTempoConversaoTotal(const TempoConversaoTotal& tempo);
