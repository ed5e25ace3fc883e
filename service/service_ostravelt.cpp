#include "service/service_ostravelt.h"

#include "common/config_file.h"
#include "common/scrambler.h"
#include "common/service_log.h"

#include <cstdio>

TServiceOstravelt::TServiceOstravelt(QObject* parent) : QObject(parent)
{
    TimerInicioETL.setInterval(1000);
    connect(&TimerInicioETL, &QTimer::timeout, this, &TServiceOstravelt::TimerInicioETLTimer);
    dm_ = std::make_unique<TDMOstravelt>(Programa::Servico, ui_);
}

TServiceOstravelt::~TServiceOstravelt()
{
    TimerInicioETL.stop();
    dm_.reset();
}

void TServiceOstravelt::log(const QString& mensagem)
{
    try {
        GravarLogServico(mensagem);
    } catch (const LogServicoError& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
}

void TServiceOstravelt::ServiceCreate()
{
    const QStringList valores = dm_->GetIni(secoes_cfg::kBaseOstravelt).split(QStringLiteral("\r\n"));
    bool vazio = true;
    for (int i = 0; i < 9; ++i)
        if (!valores.value(i).trimmed().isEmpty())
            vazio = false;
    if (vazio)
        return;   // no configuration: idle, silently

    const QString usuario = DecodificarTexto(valores.value(3).trimmed()).trimmed();
    const QString senha = DecodificarTexto(valores.value(4).trimmed()).trimmed();
    const bool conectado = dm_->ConectarBase(QStringLiteral("Firebird"), valores.value(1).trimmed(),
                                             valores.value(2).trimmed(), usuario, senha, valores.value(5),
                                             valores.value(6), &dm_->SQLConectionBaseOstravelt(), false, false,
                                             QString(), nullptr, nullptr);
    if (!conectado) {
        TimerInicioETL.stop();
        log(QStringLiteral("Serviço Parado de Agendamento Processo ETL..."));
        return;
    }
    log(QStringLiteral("Banco de dados Ostravelt Conectado Com Sucesso..."));
}

void TServiceOstravelt::TimerInicioETLTimer() {}
