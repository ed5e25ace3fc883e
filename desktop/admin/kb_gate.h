#pragma once
// The knowledge-base gate of the desktop program: what connecting, testing, creating and
// disconnecting the knowledge base do, in the order the step-1 frame runs them. No widgets
// here: the frame (TfrmFrameSourceDatabase) calls these steps, shows the windows between
// them (version history, login) and sets its fields. Everything the user must be told goes
// through the data module's UiHooks. GUI thread (the knowledge-base connection's thread).
#include <QString>

class DbConnection;
class ObservadorVersoes;
class TDMOstravelt;

// The connection fields of the settings panel, trimmed by whoever fills them.
struct CamposBaseConhecimento {
    QString host;       // blank: the embedded engine opens the file itself
    QString database;   // the database file
    QString usuario;
    QString senha;
    QString charSet;
    QString dialeto;
};

// The table every knowledge base holds from its creation on, and nothing else does.
inline constexpr const char* kTabelaMarcadoraBase = "VESK_VERSAO";

// The warning shown when the database is not a knowledge base.
QString MensagemNaoEhBaseConhecimento();

// The database string: "host:path" when a server is given, else the path alone.
QString CaminhoBaseConhecimento(const CamposBaseConhecimento& campos);

// Testing: connects and disconnects at once; on success says so and saves the connection
// in section BaseOstravelt. False when ConectarBase has shown its diagnostic.
bool TestarBaseConhecimento(TDMOstravelt& dm, const CamposBaseConhecimento& campos);

enum class AberturaBase {
    Aberta,       // connected, and it is a knowledge base
    Falhou,       // ConectarBase has shown its diagnostic
    NaoEhBase,    // connected to a database without the marker: warned and closed again
    MaisNova,     // a knowledge base that a newer version has upgraded: warned and closed again
};
// The first steps of connecting: required fields are the caller's; this opens the
// connection and checks that the database is a knowledge base of no newer version than
// this program's (a newer one may hold what this program does not know, such as another
// form of the table claims, so it is refused as the service refuses it).
AberturaBase AbrirBaseConhecimento(TDMOstravelt& dm, const CamposBaseConhecimento& campos);

// True when the open connection holds the marker table.
bool EhBaseConhecimento(DbConnection& conexao);

// Brings the schema up to date, writing each applied step to the observer.
void AtualizarEsquemaBase(TDMOstravelt& dm, ObservadorVersoes& observador);

// Why the upgraded knowledge base cannot be used: the steps of this version that it still
// lacks (each that failed again and that nobody marked as done in the version history),
// and, when the base's character set UTF8 alone keeps them out, that cause, what avoids it
// and what the base goes without once they are marked as done; empty when it has every step.
QString MotivoBaseIncompleta(TDMOstravelt& dm);

// Stores every known setting with its default when the settings table has no rows.
void SemearConfiguracoesBase(TDMOstravelt& dm);

// Section BaseOstravelt of the configuration file (user and password scrambled).
void GravarConexaoBase(TDMOstravelt& dm, const CamposBaseConhecimento& campos);

// Reads ATIVA_CONTROLE_USUARIO and ATIVAR_SERVICE into the run context; true when a login
// is required. The signed-in user of an earlier connection is forgotten here.
bool LerChavesBase(TDMOstravelt& dm);

// Whether schedules are pending for today (the main window's schedule timer).
bool ExistemAgendamentosHoje(TDMOstravelt& dm);

// Disconnecting: closes the connection and empties the project state (no current project,
// nobody signed in).
void DesconectarBaseConhecimento(TDMOstravelt& dm);

// Whether the signed-in user may open the wizard step (1 to 6): always while user control
// is off; with it on, only when the user's group is granted "Etapa<n>de6".
bool UsuarioPodeAcessarEtapa(TDMOstravelt& dm, int etapa);

// The fields proposed for a new local knowledge base: the file Ostravelt.GDB in the folder
// Dados under the program folder (created when missing), opened by the embedded engine,
// user SYSDBA with the administrator's default password, ISO8859_1, dialect 3.
CamposBaseConhecimento PropostaNovaBase(TDMOstravelt& dm);

// The administrator's default password for a new knowledge base: key
// SenhaPadraoAdministrador of section ConfigOstravelt (scrambled), else the built-in one.
QString SenhaPadraoAdministrador(TDMOstravelt& dm);

// Before a knowledge base is created with the character set UTF8: asks (Yes/No) whether to
// go on, naming what such a base goes without. True for any other character set.
bool ConfirmarCharSetNovaBase(TDMOstravelt& dm, const QString& charSet);

// CriarBaseConhecimento with the fields, in pages of 8192 bytes, once ConfirmarCharSetNovaBase
// agrees (No creates nothing); it tells the user of every outcome itself.
bool CriarNovaBaseConhecimento(TDMOstravelt& dm, const CamposBaseConhecimento& campos);
