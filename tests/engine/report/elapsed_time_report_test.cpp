// The elapsed-time report of a project's tables: the length of a run as the clock reads
// its stamps (past midnight and past a day too), a run still going, missing stamps, the stamps read from a
// real knowledge base, and the exact RTF with escaped names.
#include "engine/report/elapsed_time_report.h"
#include "richtext/rich_text.h"
#include "tests/support/kb_project.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

namespace {

QDateTime em(const char* texto) { return QDateTime::fromString(QLatin1String(texto), QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

}  // namespace

// Each case formats the span as hours, minutes and seconds, and the hours do not wrap at 24:
// 08:00:00 to 10:30:15 of the next day is 26 h 30 min 15 s, giving "26:30:15", and 23:50 to 00:10
// counts the 20 minutes across midnight.
TEST(TempoDecorrido, IsTheRealLengthOfTheRun)
{
    const struct {
        const char* inicio;
        const char* fim;
        const char* esperado;
    } casos[] = {
        {"2024-03-01 10:00:00", "2024-03-01 10:05:30", "00:05:30"},
        {"2024-03-01 23:50:00", "2024-03-02 00:10:00", "00:20:00"},   // past midnight
        {"2024-03-01 08:00:00", "2024-03-02 10:30:15", "26:30:15"},   // more than a day
        {"2024-03-01 10:00:00", "2024-03-01 10:00:00", "00:00:00"},
        {"2024-03-01 10:00:00", "2024-03-01 09:00:00", "00:00:00"},   // an end before the start counts nothing
    };
    // The "now" is years after every case, so a case with both stamps that wrongly used it would
    // show an absurdly large number of hours.
    const QDateTime agora = em("2030-01-01 00:00:00");
    for (const auto& c : casos) {
        // Labels any failure with the case's start stamp, since the loop body is the same for all
        // five.
        SCOPED_TRACE(c.inicio);
        EXPECT_EQ(TempoDecorrido(em(c.inicio), em(c.fim), agora), QLatin1String(c.esperado));
    }
    // With no end stamp the third argument stands in for it: 10:00:00 to 10:02:03 gives 00:02:03.
    EXPECT_EQ(TempoDecorrido(em("2024-03-01 10:00:00"), QDateTime(), em("2024-03-01 10:02:03")), QStringLiteral("00:02:03"))
        << "still running: until now";
    // With no start at all the result is zero, even though a "now" is given.
    EXPECT_EQ(TempoDecorrido(QDateTime(), QDateTime(), agora), QStringLiteral("00:00:00"));
    // DataHoraRelatorio writes dd/MM/yyyy HH:mm:ss and gives an empty string for an invalid stamp,
    // which is what leaves the date lines of an empty total blank.
    EXPECT_EQ(DataHoraRelatorio(QDateTime()), QString());
    EXPECT_EQ(DataHoraRelatorio(em("2024-03-01 09:08:07")), QStringLiteral("01/03/2024 09:08:07"));
}

TEST(RtfTempoConversao, TableAndTotalDocumentsHaveTheReportsLayoutAndEscapeTheName)
{
    // The braces give start, end and name; the braces in the name must come out as \{ and \} so
    // they cannot open or close an RTF group, and the "now" is invalid because both stamps are
    // present.
    const QString tabela =
        RtfTempoConversaoTabela({em("2024-03-01 23:50:00"), em("2024-03-02 00:10:00"), QStringLiteral("NOTAS{X}")}, QDateTime());
    // Pins the whole document: the Tahoma code-page-1252 prologue, the bold name, é of Término
    // written as \'e9, the elapsed time in bold, then a rule of 129 hyphens and the closing brace.
    EXPECT_EQ(tabela, QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1046{\\fonttbl{\\f0\\fnil\\fcharset0 Tahoma;}}"
                                     "\\viewkind4\\uc1\\pard\\b\\f0\\fs16 \\b Tabela: NOTAS\\{X\\}\\b0\\par "
                                     "Data/Hora Inicio.....: 01/03/2024 23:50:00\\par "
                                     "Data/Hora T\\'e9rmino.: 02/03/2024 00:10:00\\par "
                                     "Tempo Decorrido....: \\b 00:20:00\\b0\\par ")
                          + QString(129, QLatin1Char('-')) + QStringLiteral("\\par }"));
    // With no tables at all the total still has its three lines, dates empty and time zero;
    // comparing plain text pins only what a reader sees.
    const QString total = RtfTempoConversaoTotal({});
    EXPECT_EQ(richtext::rtfToPlainText(total),
              QStringLiteral("Informações Gerais - Tempo Decorrido Total \nData/Hora Inicio.....: \n"
                             "Data/Hora Término.: \nTempo Decorrido Total....: 00:00:00"));
}

TEST(LerTempoConversao, ReadsTheStampsOfTablesThatRanAndTheProjectsSpan)
{
    BaseConhecimentoDeTeste kb;
    const int projeto = kb.criarProjeto(QStringLiteral("Tempos"));
    const int outro = kb.criarProjeto(QStringLiteral("Outro"));
    // Adds a table to project p and then writes its start and end stamp columns directly, so any
    // pair, NULLs included, can be set.
    auto tabela = [&](int p, const QString& nome, const QVariant& inicio, const QVariant& fim) {
        TabelaDeTeste t;
        t.destino = nome;
        const int id = kb.incluirTabela(p, t);
        kb.executar(QStringLiteral("UPDATE VESK_CONVERSAO_TABELAS SET VESK_CONVERSAO_TABELAS_INI_CNV = ?, "
                                   "VESK_CONVERSAO_TABELAS_TER_CNV = ? WHERE VESK_CONVERSAO_TABELAS_ID = ?"),
                    {inicio, fim, id});
        return id;
    };
    // A null QVariant typed as QDateTime, so the bound parameter stores SQL NULL in the stamp
    // column.
    const QVariant nulo(QMetaType(QMetaType::QDateTime));
    // The trailing blanks in the name are expected to be gone when it is read back.
    const int clientes = tabela(projeto, QStringLiteral("CLIENTES  "), em("2024-03-01 22:00:00"), em("2024-03-01 22:10:00"));
    const int pedidos = tabela(projeto, QStringLiteral("PEDIDOS"), em("2024-03-01 23:50:00"), em("2024-03-02 00:10:00"));
    const int rodando = tabela(projeto, QStringLiteral("ITENS"), em("2024-03-02 01:00:00"), nulo);
    // Never started: reading this table gives no value at all.
    const int nunca = tabela(projeto, QStringLiteral("NUNCA"), nulo, nulo);
    // A table of another project spanning most of a year; if the total were not limited to its
    // project, the start would read 01/01/2024.
    tabela(outro, QStringLiteral("ALHEIA"), em("2024-01-01 00:00:00"), em("2024-12-31 00:00:00"));

    const auto c = LerTempoConversaoTabela(kb.conexao(), clientes);
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->tabela, QStringLiteral("CLIENTES"));
    // The "now" is invalid here because both stamps are set.
    EXPECT_EQ(TempoDecorrido(c->inicio, c->termino, QDateTime()), QStringLiteral("00:10:00"));
    const auto p = LerTempoConversaoTabela(kb.conexao(), pedidos);
    EXPECT_EQ(TempoDecorrido(p->inicio, p->termino, QDateTime()), QStringLiteral("00:20:00"));
    const auto r = LerTempoConversaoTabela(kb.conexao(), rodando);
    ASSERT_TRUE(r.has_value());
    // A table still running is read, with only its end left invalid.
    EXPECT_FALSE(r->termino.isValid());
    EXPECT_FALSE(LerTempoConversaoTabela(kb.conexao(), nunca).has_value());

    // Over the tables that ended, of this project only.
    const TempoConversaoTotal total = LerTempoConversaoTotal(kb.conexao(), projeto);
    EXPECT_EQ(DataHoraRelatorio(total.inicio), QStringLiteral("01/03/2024 22:00:00"));
    EXPECT_EQ(DataHoraRelatorio(total.termino), QStringLiteral("02/03/2024 00:10:00"));
    // From 22:00:00 to 00:10:00 of the next day: 2 h 10 min.
    EXPECT_EQ(TempoDecorrido(total.inicio, total.termino, QDateTime()), QStringLiteral("02:10:00"));

    // A project whose tables never ran gives two invalid stamps rather than a zero span.
    const int vazio = kb.criarProjeto(QStringLiteral("Sem execuções"));
    const TempoConversaoTotal nenhum = LerTempoConversaoTotal(kb.conexao(), vazio);
    EXPECT_FALSE(nenhum.inicio.isValid());
    EXPECT_FALSE(nenhum.termino.isValid());
}
