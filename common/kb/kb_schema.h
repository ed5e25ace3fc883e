#pragma once
// The knowledge base's schema in its final state, as data: every VESK_ table with its
// columns (type, nullability, default, and the step that adds each), keys, indexes,
// generators and triggers. The creation script and the numbered upgrade steps build
// their DDL from this one reference, and the tests compare a real database with it.
// Nothing here touches a database.
#include <QList>
#include <QString>
#include <QStringList>

// Step 0 stands for the creation script (the "base" schema).
inline constexpr int kPassoBase = 0;

struct ColunaKb {
    QString nome;
    QString tipo;              // DDL type: INTEGER, VARCHAR(100), CHAR(1), BLOB SUB_TYPE 1 SEGMENT SIZE 80...
    bool obrigatoria = false;  // NOT NULL
    QString padrao;            // DEFAULT value as DDL text ('S', 'NOW', 999); empty: none
    int passo = kPassoBase;    // the step that adds it
    QString tipoInicial = {};  // the type it was made with, when a later step widened it
    int passoAlargamento = 0;  // that later step

    QString tipoAoCriar() const { return tipoInicial.isEmpty() ? tipo : tipoInicial; }
};

enum class TipoRestricao { ChavePrimaria, Unica, ChaveEstrangeira };

struct RestricaoKb {
    QString nome;
    TipoRestricao tipo;
    QStringList colunas;
    int passo = kPassoBase;
    QString tabelaReferida = {};   // foreign keys: the referenced table (its id column)
    bool cascata = false;          // foreign keys: ON DELETE CASCADE, else no action
};

struct IndiceKb {
    QString nome;
    QStringList colunas;
    int passo = kPassoBase;
};

struct TabelaKb {
    QString nome;
    int passo = kPassoBase;
    QList<ColunaKb> colunas;        // in the order of the table
    QList<RestricaoKb> restricoes;
    QList<IndiceKb> indices = {};
    // The id machinery; empty when the table has none.
    QString colunaId = {};
    QString gerador = {};
    int passoGerador = kPassoBase;
    QString gatilhoId = {};
    int passoGatilho = kPassoBase;

    const ColunaKb* coluna(const QString& nomeColuna) const;
};

struct GatilhoKb {
    QString nome;
    QString tabela;
    QString evento;     // "BEFORE INSERT", "BEFORE INSERT OR UPDATE"
    int posicao = 0;
    QString corpo;      // from AS to the final END
    int passo = kPassoBase;
    QString gerador;    // the generator an id trigger reads; empty for others
};

// Every table of the knowledge base.
const QList<TabelaKb>& TabelasBaseConhecimento();
const TabelaKb* TabelaBaseConhecimento(const QString& nome);

// Every generator (name, step) and trigger, id triggers included.
struct GeradorKb {
    QString nome;
    int passo;
};
QList<GeradorKb> GeradoresBaseConhecimento();
QList<GatilhoKb> GatilhosBaseConhecimento();

// Finds a constraint of any table by name; nullptr when there is none.
const RestricaoKb* RestricaoBaseConhecimento(const QString& nome, const TabelaKb** tabela = nullptr);

// DDL of the schema's objects.
QString DdlCriarTabela(const TabelaKb& tabela);               // columns of the table's own step, as first made
QString DdlAdicionarColuna(const TabelaKb& tabela, const ColunaKb& coluna);
QString DdlRestricao(const TabelaKb& tabela, const RestricaoKb& restricao);
QString DdlIndice(const TabelaKb& tabela, const IndiceKb& indice);
QString DdlGatilho(const GatilhoKb& gatilho, bool criarOuAlterar);
QString DdlGerador(const QString& nome);

// The DDL statements that make what the schema marks with the given step, in the
// order tables, columns, constraints, indexes, generators, triggers.
QStringList DdlDoPasso(int passo);
