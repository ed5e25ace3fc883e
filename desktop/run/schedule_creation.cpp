/*
 * Checks a request for one project's schedules over a date range at one time of day, then inserts
 * one VESK_AGENDAMENTO row for each day not yet scheduled for that project at that time. The
 * checks run in order, and the first that fails shows its warning, names the field to focus and
 * returns with concluido false. Days already taken are skipped and listed together in one warning
 * at the end.
 */
#include "desktop/run/schedule_creation.h"

#include "common/connection/db_connection.h"
#include "common/errors/ostravelt_error.h"
#include "common/ui/uihooks.h"
#include "dbaccess/catalog/catalog_count.h"
#include "dbaccess/script/script_runner.h"

#include <QStringList>
#include <QTime>

namespace {

qint64 contarAgendamentos(DbConnection& kb, const QString& condicao, const QVariantList& valores)
{
    return GetQtdRegistros(QStringLiteral("VESK_AGENDAMENTO"), QStringLiteral("Firebird"), &kb, condicao, false, nullptr,
                           valores);
}

// Blank text and "0", after trimming, count as not given.
bool numeroInformado(const QString& texto) { return !texto.trimmed().isEmpty() && texto.trimmed() != QLatin1String("0"); }

}  // namespace

ResultadoAgendamentos CriarAgendamentos(DbConnection& kb, UiHooks& ui, const NovosAgendamentos& n)
{
    using Foco = ResultadoAgendamentos::Foco;
    ResultadoAgendamentos r;
    // Equal dates are allowed and give a single day.
    if (n.dataInicial > n.dataFinal) {
        ui.mostrarAviso(kAvisoDataInicialMaior);
        return r;
    }
    // Only hours and minutes are typed; ":00" supplies the seconds so the text matches hh:mm:ss,
    // for example "08:30" becomes 08:30:00.
    const QTime hora = QTime::fromString(n.horario.trimmed() + QStringLiteral(":00"), QStringLiteral("hh:mm:ss"));
    if (!hora.isValid()) {
        ui.mostrarAviso(kAvisoHorarioInvalido);
        r.foco = Foco::Horario;
        return r;
    }
    if (!numeroInformado(n.numMaxErros)) {
        ui.mostrarAviso(kAvisoNumMaxErros);
        r.foco = Foco::NumMaxErros;
        return r;
    }
    if (!numeroInformado(n.gravarCada)) {
        ui.mostrarAviso(kAvisoGravarCada);
        r.foco = Foco::GravarCada;
        return r;
    }
    // Any project's schedule at exactly that date and time: the start date only.
    if (contarAgendamentos(kb, QStringLiteral("VESK_DATA_AGENDAMENTO = ? AND VESK_HORA_AGENDAMENTO = ?"),
                           {n.dataInicial, hora})
        > 0) {
        ui.mostrarAviso(kAvisoHorarioOcupado);
        r.foco = Foco::Horario;
        return r;
    }

    // The runner is given the knowledge base both in this environment and as its connection
    // argument.
    AmbienteScriptSQL ambiente(ui);
    ambiente.SQLConectionBaseOstravelt = &kb;
    const QString horaTexto = hora.toString(QStringLiteral("hh:mm:ss"));
    QStringList ignorados;
    try {
        // The range is inclusive; r.criados counts only the inserts the runner reports as done, so
        // it can be below the number of days.
        for (QDate dia = n.dataInicial; dia <= n.dataFinal; dia = dia.addDays(1)) {
            // Here only the same project, day and time counts as a duplicate; such days are listed
            // and skipped.
            if (contarAgendamentos(kb,
                                   QStringLiteral("VESK_CONVERSAO_ID = ? AND VESK_DATA_AGENDAMENTO = ? AND "
                                                  "VESK_HORA_AGENDAMENTO = ?"),
                                   {n.projeto, dia, hora})
                > 0) {
                ignorados << QStringLiteral("Data: %1 Hora: %2").arg(dia.toString(QStringLiteral("dd/MM/yyyy")), horaTexto);
                continue;
            }
            // Every value is bound; a failing insert is shown by the runner and the next day goes on.
            if (ExecutarScriptSQL(ambiente,
                                  QStringLiteral("INSERT INTO VESK_AGENDAMENTO (VESK_CONVERSAO_ID, VESK_DATA_AGENDAMENTO, "
                                                 "VESK_HORA_AGENDAMENTO, VESK_AGENDAMENTO_EXEC, VESK_NUM_MAX_ERRO, "
                                                 "VESK_GRAVAR_REGISTRO, VESK_PRIORIDADE) VALUES (?, CAST(? AS DATE), "
                                                 "CAST(? AS TIME), 'N', ?, ?, ?)"),
                                  &kb,
                                  {QStringLiteral("ftInteger"), QStringLiteral("ftString"), QStringLiteral("ftString"),
                                   QStringLiteral("ftInteger"), QStringLiteral("ftInteger"), QStringLiteral("ftInteger")},
                                  {n.projeto, dia.toString(QStringLiteral("yyyy-MM-dd")), horaTexto,
                                   n.numMaxErros.trimmed().toInt(), n.gravarCada.trimmed().toInt(), n.prioridade},
                                  false, false, nullptr, QString(), nullptr, false, true))
                ++r.criados;
        }
    } catch (const std::exception& e) {
        // An exception stops the remaining days; rows inserted before it stay, and concluido stays
        // false.
        ui.mostrarErro(QStringLiteral("Ocorreu o Seguinte Erro ao Fazer Agendamento. ") + TextoErro(e));
        return r;
    }
    // The warning lists one skipped date per line, separated by carriage returns.
    if (!ignorados.isEmpty())
        ui.mostrarAviso(QStringLiteral("A(s) Seguinte(s) Data(s)/Hora(s) não fo(i)(ram) possíve(l)(is) Agendar pois já "
                                       "existe(m). \r")
                        + ignorados.join(QLatin1Char('\r')) + QStringLiteral("\rVerifique..."));
    // This is set even when every day was skipped or no insert succeeded; criados tells how many
    // rows were made.
    r.concluido = true;
    return r;
}
