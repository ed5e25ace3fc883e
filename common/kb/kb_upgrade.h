#pragma once
// The knowledge base's schema upgrade: numbered steps, each one SQL statement, each
// applied once in the life of a knowledge base and recorded in VESK_VERSAO with its outcome.
// A failed step is recorded and the next steps still run; no step failure reaches the
// caller. A step recorded as failed was not applied: every upgrade tries it again (its
// record then tells the latest outcome), until it succeeds or someone marks it as done in
// the version-history window. Progress goes to an ObservadorVersoes (the desktop's version-history window;
// a log or nothing elsewhere). Runs on the thread that owns the connection.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class DbConnection;
class QSqlDatabase;
class UiHooks;

// A step that is a routine rather than one statement: it runs on the connection inside
// the step's transaction and raises ErroBaseConhecimento to fail the step.
using RotinaVersao = void (*)(QSqlDatabase& db);

struct PassoVersao {
    int numero;
    QString descricao;   // at most 200 characters
    QString comando;     // one statement, possibly over several lines; empty for a routine
    RotinaVersao rotina = nullptr;
};

// Every step, in ascending order (1 to 172; 76 to 86, 162 and 163 are no steps).
const QList<PassoVersao>& PassosVersao();

inline constexpr const char* kAutorVersao = "MASTER";

// One row of the version-history list.
struct LinhaHistoricoVersao {
    int numero = 0;
    QString legenda;     // the number in the list's bold markup: "<b>3</b>"
    QString descricao;
    QString data;        // dd-mm-yyyy
    QString autor;
    QString mensagem;
    bool falhou = false;
};

// What the version-history window shows while the upgrade runs.
class ObservadorVersoes {
public:
    virtual ~ObservadorVersoes() = default;
    // The window's status line ("Checando Versão: ..." / "Atualizando Versão: ...").
    virtual void statusVersao(const QString& texto) = 0;
    // AdicionarVersaoHistorico: one more row of the list.
    virtual void adicionarVersaoHistorico(const LinhaHistoricoVersao& linha) = 0;
};

class ObservadorVersoesNulo : public ObservadorVersoes {
public:
    void statusVersao(const QString&) override {}
    void adicionarVersaoHistorico(const LinhaHistoricoVersao&) override {}
};

// Writes each history row as one line through the given writer (the service's log).
class ObservadorVersoesLog : public ObservadorVersoes {
public:
    explicit ObservadorVersoesLog(std::function<void(const QString&)> escrever) : escrever_(std::move(escrever)) {}
    void statusVersao(const QString&) override {}
    void adicionarVersaoHistorico(const LinhaHistoricoVersao& linha) override;

private:
    std::function<void(const QString&)> escrever_;
};

LinhaHistoricoVersao MontarLinhaHistorico(int numero, const QString& descricao, const QString& data,
                                          const QString& autor, const QString& mensagem, bool falhou);

struct AmbienteVersoes {
    DbConnection& conexao;           // the knowledge base
    UiHooks& ui;                     // wait window
    ObservadorVersoes& observador;
};

// The public entry: forwards to AplicarVersoesBase. The buffer is a work list the
// caller creates empty and frees afterwards. Throws ErroBaseConhecimento only when
// VESK_VERSAO itself cannot be read, or when another program's upgrade of the same
// knowledge base kept it waiting past the lock timeout ("A base de conhecimento está sendo
// atualizada por outro programa; ..."): then no step is applied.
// Programs that upgrade one knowledge base at the same moment (the desktop program and
// the service, two desktops) take turns: each first inserts, on an attachment of its own,
// a row of VESK_VERSAO that it never commits (number kVezAtualizacao); the next one's
// insert of that row waits until the first has finished, then sees its steps recorded.
// A program that dies mid-upgrade releases its turn with its attachment.
void AtualizarBaseConhecimento(QStringList& buffer, const AmbienteVersoes& ambiente);
inline constexpr int kVezAtualizacao = -1;

// The version of this program's schema: its last step's number.
int VersaoEsquemaPrograma();

// A step that failed: its number and the engine's message alone.
struct FalhaVersao {
    int numero = 0;
    QString mensagem;
};

// Where a knowledge base stands against this program's steps, read in one query.
struct SituacaoVersaoBase {
    QList<int> pendentes;        // steps of this program not applied: no record, or recorded as failed
    QList<FalhaVersao> falhas;   // those of them recorded as failed, in ascending order
    int maisNova = 0;            // the highest recorded number above this program's version (0: none)
    int versao = 0;              // the highest number recorded as applied
};
// Raises ErroBaseConhecimento when VESK_VERSAO cannot be read.
SituacaoVersaoBase LerSituacaoVersaoBase(DbConnection& conexao);

// Every failed step, "Versão <n> - <its message>", separated by "; ".
QString FalhasDescritas(const QList<FalhaVersao>& falhas);

// What a refusal of a base with steps pending names: every failed step (FalhasDescritas),
// else "versão <n> sem registro" for the first pending one; empty when nothing is pending.
QString PassoPendenteDescrito(const SituacaoVersaoBase& situacao);

// Why a program refuses a base that a newer version has upgraded; programa: the program's
// name as the user knows it ("Ostravelt", "OstraveltService").
QString MensagemBaseMaisNova(int versaoBase, const QString& programa);
void AplicarVersoesBase(QStringList& buffer, const AmbienteVersoes& ambiente);

// True when VESK_VERSAO holds no row for the step, or one that says it failed (it has to
// run); sets the status line.
bool VerificarVersaoBase(int numero, const AmbienteVersoes& ambiente);

// Runs the statement in the buffer (then the routine, when given) and records the
// outcome in the same transaction (over the step's failed record, when it has one);
// empties the buffer.
void AtualizarVersaoBase(int numero, const QString& descricao, const QString& autor, QStringList& buffer,
                         const AmbienteVersoes& ambiente, RotinaVersao rotina = nullptr);

// Fills the history list from VESK_VERSAO, newest step first. Errors reach the caller.
void CarregarHistoricoVersoes(DbConnection& conexao, ObservadorVersoes& observador);
