#pragma once
// TServiceOstravelt: the scheduling service without windows. At start it connects the
// knowledge base named in Ostravelt.cfg and decides once whether it is active; while
// active a one-second timer hands today's due schedules to the schedule runner.
// Everything it does is written to its daily log.
#include "common/dm_ostravelt.h"
#include "common/ui_hooks.h"

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <memory>

class TServiceOstravelt : public QObject {
    Q_OBJECT
public:
    explicit TServiceOstravelt(QObject* parent = nullptr);
    ~TServiceOstravelt() override;

    // Start-up: reads the configuration, connects the knowledge base, logs the outcome.
    void ServiceCreate();
    bool ativo() const { return TimerInicioETL.isActive(); }
    TDMOstravelt& dataModule() { return *dm_; }

private slots:
    void TimerInicioETLTimer();

private:
    void log(const QString& mensagem);

    ServiceUiHooks ui_;
    std::unique_ptr<TDMOstravelt> dm_;
    QTimer TimerInicioETL;
    QStringList FListCnvHrAgend;
};
