#pragma once
// Creating a project's schedules over a range of days at one time of day ("&OK" of the
// schedules window while its creation panel shows): the checks in their order, each
// refusal a warning naming the field to focus, then one row of VESK_AGENDAMENTO per day
// that the project has free at that time; the days it already holds are listed in one
// warning at the end. No widget: the window passes what its fields hold.
// Owner thread of the knowledge-base connection.
#include <QDate>
#include <QString>

class DbConnection;
class UiHooks;

struct NovosAgendamentos {
    int projeto = 0;
    QDate dataInicial;
    QDate dataFinal;
    QString horario;       // the time field's text, "hh:nn"
    QString numMaxErros;   // the spin fields' texts
    QString gravarCada;
    int prioridade = 3;    // RdGrpPriority index
};

struct ResultadoAgendamentos {
    enum class Foco { Nenhum, Horario, NumMaxErros, GravarCada };
    bool concluido = false;   // false: refused or ended by an error; the panel stays open
    Foco foco = Foco::Nenhum;
    int criados = 0;
};

inline const QString kAvisoDataInicialMaior = QStringLiteral("Data Inicial Maior que a Data Final. Verifique.");
inline const QString kAvisoHorarioInvalido = QStringLiteral("Horário Inválido Verifique.");
inline const QString kAvisoNumMaxErros =
    QStringLiteral("Atenção Informe o Número Máximo de Erros que pode Ocorrer em uma Conversão");
inline const QString kAvisoGravarCada = QStringLiteral("Atenção a Quantidade de Registrar a Comitar na Base de dados.");
inline const QString kAvisoHorarioOcupado = QStringLiteral(
    "Atenção já Existe uma conversão Agendada neste horário.  Por Favor Escolha um \r\nhorário de no minimo 5 minutos "
    "de diferença de uma conversão para Outra.");

ResultadoAgendamentos CriarAgendamentos(DbConnection& baseConhecimento, UiHooks& ui, const NovosAgendamentos& novos);
