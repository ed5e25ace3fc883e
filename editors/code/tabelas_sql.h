#pragma once
// Tables defined by SQL: the definitions of the current project (name, SELECT, whether the
// table is related to the project after its creation and whether an existing one is
// dropped first) and their column lists, as the window "Criar Tabela de SQL" keeps them in
// memory until a save (status "U" stored, "I" new, "D" to delete). Reading, saving (every
// value bound; each statement through ExecutarScriptSQL in a transaction of its own) and
// deriving a definition's columns from its SELECT. Knowledge-base read failures raise to
// the caller. GUI thread (the data module's connections).
#include <QList>
#include <QString>

class DbConnection;
class TDMOstravelt;
struct AmbienteScriptSQL;

inline constexpr QChar kStatusGravado = u'U';
inline constexpr QChar kStatusNovo = u'I';
inline constexpr QChar kStatusExcluir = u'D';

// A row of cdsTabela (VESK_CREATE_TABLE_SQL plus STATUS).
struct DefinicaoTabelaSQL {
    int id = 0;
    int conversaoId = 0;
    QString nome;
    QString sql;
    QString etl = QStringLiteral("S");       // "S": related to the project once created
    QString recriar = QStringLiteral("S");   // "S": an existing target table is dropped first
    QChar status = kStatusNovo;
};

// A row of cdsFields (VESK_CREATE_TABLE_CAMPOS plus STATUS).
struct CampoTabelaSQL {
    int id = 0;
    int definicaoId = 0;
    int ordem = 0;
    QString campo;
    QString tipo;
    QString flag = QStringLiteral("S");      // "S": created; "N": left out
    QChar status = kStatusNovo;
};

// The in-memory copies of one showing of the window.
struct TabelasSQL {
    QList<DefinicaoTabelaSQL> cdsTabela;
    QList<CampoTabelaSQL> cdsFields;

    // The definition of that name not marked for deletion; null when there is none.
    DefinicaoTabelaSQL* definicao(const QString& nome);
    const DefinicaoTabelaSQL* definicao(const QString& nome) const;
    // The column rows of the definition that are not marked for deletion, in their order.
    QList<CampoTabelaSQL*> camposVisiveis(int definicaoId);
};

// CarregarTabelas: the project's definitions and all their columns, status "U".
TabelasSQL CarregarTabelasSQL(DbConnection& kb, int conversaoId);

// The stored columns of a definition, in their order.
QList<CampoTabelaSQL> LerCamposTabelaSQL(DbConnection& kb, int definicaoId);
qint64 ContarCamposTabelaSQL(DbConnection& kb, int definicaoId);

// The columns the SELECT gives for the target kind (MontarCreateTable's names and types on
// the source connection of the source kind's layer), each with a new id from
// GEN_VESK_CREATE_TABLE_CAMPOS_ID, its position, flag "S" and status "I". A SELECT that
// cannot be opened was reported by MontarCreateTable and gives no columns.
QList<CampoTabelaSQL> DerivarCamposTabelaSQL(TDMOstravelt& dm, int definicaoId, const QString& tabela,
                                             const QString& sql);

// GravarConfiguracoes: every definition, then every column, by status: "I" inserted and
// then "U", "U" updated, "D" deleted (a definition with its columns). A failing statement
// is shown by the runner; the others go on.
void GravarTabelasSQL(const AmbienteScriptSQL& ambiente, DbConnection& kb, int conversaoId, TabelasSQL& dados);
