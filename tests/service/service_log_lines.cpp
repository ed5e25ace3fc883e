/*
 * Test helpers read today's service log without its stamps, set ATIVAR_SERVICE, check that lines
 * come in order, and start the service program with its own clock.
 */
#include "tests/service/service_log_lines.h"

#include "common/config/settings_store.h"
#include "tests/support/service_process.h"
#include "tests/support/test_environment.h"

#include <QProcessEnvironment>
#include <QRegularExpression>

QStringList mensagensDoLogDeHoje()
{
    // Only a stamp at the very start of a line is removed; any other line is kept with "(sem data)
    // " in front, so no line is lost.
    static const QRegularExpression carimbo(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d - "));
    QStringList mensagens;
    // Log lines end in CRLF; empty pieces are skipped.
    for (const QString& linha : todaysServiceLog().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = carimbo.match(linha);
        mensagens << (m.hasMatch() ? linha.mid(m.capturedLength()) : QStringLiteral("(sem data) ") + linha);
    }
    return mensagens;
}

void definirAtivarServico(DbConnection& kb, const QString& valor)
{
    RecordingUiHooks ui;
    GetConfiguracao(QStringLiteral("ATIVAR_SERVICE"), kb, ui);
    SetConfiguracao(QStringLiteral("ATIVAR_SERVICE"), valor, kb, ui);
}

bool emOrdem(const QStringList& mensagens, const QStringList& esperadas)
{
    // Greedy match: each expected line must come after the one before. With {A,X,B}, {A,B} gives
    // true and {B,A} gives false.
    int proxima = 0;
    for (const QString& m : mensagens)
        if (proxima < esperadas.size() && m == esperadas[proxima])
            ++proxima;
    return proxima == esperadas.size();
}

QString linhaServicoNaoIniciado()
{
    return QStringLiteral("Serviço de Agendamento Processo ETL não iniciado. Deverá Ativar parâmetro no Ostravelt no menu "
                          "Ferramentas/Opções Guia Geral e Marque a Flag (Ativar Serviço Ostravelt(OstraveltService)). "
                          "Após Ativar o parâmetro deverá reiniciar o OstraveltService");
}

bool iniciarComRelogio(ServiceProcess& servico, const QTime& hora)
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // The seconds are kept; the rest of the environment is inherited.
    ambiente.insert(QStringLiteral("OSTRAVELT_SERVICE_CLOCK"), hora.toString(QStringLiteral("hh:mm:ss")));
    return servico.start(programPath(QStringLiteral("OstraveltService")), {}, ambiente);
}
