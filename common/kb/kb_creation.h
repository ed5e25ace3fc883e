#pragma once
// CriarBaseConhecimento: creates a new, empty knowledge base (the base schema only; the
// first connection of the desktop program applies the upgrade steps). It tells the user
// of every outcome itself through UiHooks, so its caller shows nothing more.
// Only SQL dialect 3 is created: another dialect is refused before anything is made.
#include <QString>
#include <QStringList>

class UiHooks;

bool CriarBaseConhecimento(const QString& database, const QString& usuario, const QString& senha,
                           const QString& pageSize, const QString& charSet, const QString& dialeto, UiHooks& ui);

// The statements that build the base schema on the new database, in the order they run.
QStringList ScriptCriacaoBaseConhecimento();

// The error dialog's text for a failure of the creation script.
QString MensagemFalhaCriacaoBase(const QString& erro);
