#pragma once
// The settings of the knowledge base (VESK_CONFIGURACAO): name/value pairs shared by
// every workstation and the service. One table below holds every setting with its
// system-wide default; the seeding and every reader take the default from it, and the
// first reader that finds a setting missing stores it.
// Each call works on the connection it is given (a connection of the caller's thread).
// Failures of the INSERT/UPDATE are reported as the SQL script runner reports them
// (an error dialog through UiHooks; the service's hooks write its log) and never raised;
// a failure of the SELECT raises ErroBaseConhecimento.
#include "common/config/settings_reader.h"

#include <QList>
#include <QString>

class DbConnection;
class UiHooks;

struct DefinicaoConfiguracao {
    QString nome;
    QString padrao;           // the default text; see padraoPastaPrograma
    bool padraoPastaPrograma; // the default is the program's folder with its trailing separator
    bool semeada;             // created by CriarConfiguracoesPadrao
};

// Every setting, in the order of the options window (the seeded ones first).
const QList<DefinicaoConfiguracao>& ConfiguracoesBaseConhecimento();

// The system-wide default of a setting; empty for a name that is not in the table.
QString PadraoConfiguracao(const QString& nome);

// A seeded default that an earlier version stored and this one replaced: the knowledge
// base's upgrade moves a setting that still holds the old value to the current one (a
// value the user chose stays).
struct PadraoSubstituido {
    QString nome;
    QString antigo;
    QString atual;
};
const QList<PadraoSubstituido>& PadroesSubstituidos();

// The stored value, trimmed; a missing setting is stored with the trimmed default and
// the default is returned as given. Two callers that find it missing at once both get
// the default and one row stays (the unique name makes the second insert a no-op).
QString GetConfiguracao(const QString& nome, const QString& padrao, DbConnection& conexao, UiHooks& ui);

// GetConfiguracao with the system-wide default of the setting.
QString GetConfiguracao(const QString& nome, DbConnection& conexao, UiHooks& ui);

// Stores a new value for a setting that exists; a name without a row changes nothing.
// False when the write failed (already reported).
bool SetConfiguracao(const QString& nome, const QString& valor, DbConnection& conexao, UiHooks& ui);

// Reads every seeded setting once, so that each missing one is stored with its default.
void CriarConfiguracoesPadrao(DbConnection& conexao, UiHooks& ui);

// A reader bound to a knowledge-base connection, for the SQL generators. The
// connection and the hooks must outlive the reader; use it on the connection's thread.
LeitorConfiguracao LeitorConfiguracaoBase(DbConnection& conexao, UiHooks& ui);

// The error dialog of a failed write, as the SQL script runner words it.
QString MensagemFalhaScript(const QString& erro);
