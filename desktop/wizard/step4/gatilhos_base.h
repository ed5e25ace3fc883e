#pragma once
// The knowledge-base rows of a link's hook scripts (VESK_CONVERSAO_GATILHOS) as the hooks
// tab of step 4 reads and writes them. Reads go straight to the knowledge base and raise
// ErroBaseConhecimento; writes go through ExecutarScriptSQL in a transaction of their own,
// which shows its own failure and answers false. Every value is bound, names included.
// GUI thread, over the data module's knowledge-base connection.
#include <QList>
#include <QString>

class TDMOstravelt;

// Hook kinds: 1 source before, 2 source after, 3 target before, 4 target after the table.
inline constexpr int kTiposGatilho = 4;
// The caption of a kind's header in the tree.
QString CabecalhoTipoGatilho(int tipo);
// The side a kind runs on: 1 source (kinds 1 and 2), 2 target (kinds 3 and 4).
int LadoTipoGatilho(int tipo);

struct LinhaGatilho {
    int id = 0;
    int tabelaId = 0;
    QString nome;
    int lado = 0;
    int tipo = 0;
    QString posicao;
    QString script;
    QString ativo;
    QString tabelaDestino;   // only from LerGatilho
    QString inativarAposExecutar;   // only from LerGatilho
};

// The hooks of a link in ascending position (equal positions as the database returns them).
QList<LinhaGatilho> LerGatilhosTabela(TDMOstravelt& dm, int tabelaId);
// One hook with its link's target table name; id 0 when it is gone.
LinhaGatilho LerGatilho(TDMOstravelt& dm, int gatilhoId);

// A new hook of the kind on the link: active, position 999, no script; its id. The
// generator's read or the insert failing raises (the caller's standard error dialog).
int InserirGatilho(TDMOstravelt& dm, int tabelaId, int tipo, const QString& nome);

struct EdicaoGatilho {
    int id = 0;
    QString nome;
    int posicao = 0;
    QString script;
    bool ativo = false;
    bool inativarAposExecutar = false;
};
bool GravarGatilho(TDMOstravelt& dm, const EdicaoGatilho& edicao);
// A copy of the hook named "Copy " + its trimmed name, at position 999.
bool DuplicarGatilho(TDMOstravelt& dm, int gatilhoId);
bool ExcluirGatilho(TDMOstravelt& dm, int gatilhoId);
// Switches every hook of one kind of the link on ("S") or off ("N").
bool AtivarGatilhosTipo(TDMOstravelt& dm, int tabelaId, int tipo, const QString& ativo);
