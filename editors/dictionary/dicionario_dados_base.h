#pragma once
// What the data-dictionary window reads and writes in the knowledge base (VESK_DICIONARIO,
// VESK_DICIONARIO_ITEM, shared by all projects and keyed by the table's name), and the
// columns of the live target table it documents. Every value is bound, never pasted into
// the statement. Knowledge-base failures raise ErroBaseConhecimento after rolling back
// what the routine began, unless a routine says otherwise. GUI (data module) thread.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class DbConnection;
class TDMOstravelt;

// One row of the column grid (cdsDicionarioItem).
struct ItemDicionario {
    int posicao = 0;
    QString chave;          // "S" when the column belongs to the primary key
    QString campo;
    QString tipo;
    QString obrigatorio;    // "S" / "N"
    QString comentario;     // plain text; empty for none
    QString excluido;       // "S" once the column is no longer in the table
};

// A column of the live table, as the catalogue lists it.
struct CampoTabelaViva {
    QString nome;
    QString tipo;
    QString obrigatorio;
};

struct TabelaViva {
    QList<CampoTabelaViva> campos;
    QStringList chavePrimaria;
};

// The table comment (RTF) of the trimmed name; empty when the table has no entry.
QString LerComentarioTabela(const QString& tabela, DbConnection& kb);
// SalvarComentarioTabela: updates the entry's comment, or creates the entry with it; one
// transaction. Returns the entry's id.
int GravarComentarioTabela(const QString& tabela, const QString& rtf, DbConnection& kb);

// CarregarCampos: the entry's items by position.
QList<ItemDicionario> LerItensDicionario(int dicionarioId, DbConnection& kb);

// The target table's columns (names, types, required flags) and primary key, read on the
// data module's target connection of the target kind's layer. A table that cannot be
// listed gives no columns; a key that cannot be read gives no key.
TabelaViva LerTabelaDestino(TDMOstravelt& dm, const QString& tabela);

// SincronizarCampos: every listed column is updated (position, type, required, key, and it
// is no longer marked deleted) or added with an empty comment; items whose column is not
// listed are marked deleted. Runs in one knowledge-base transaction through the script
// runner, which reports a failing statement itself, and commits what went through. An
// empty column list marks nothing: a table that could not be read is not taken for a
// table without columns. Returns false when some statement failed.
bool SincronizarCamposDicionario(TDMOstravelt& dm, int dicionarioId, const TabelaViva& tabela);

// SalvarComentariosCampos: each column's comment (an empty trimmed text stores NULL), in
// one transaction: all or nothing.
void GravarComentariosCampos(int dicionarioId, const QList<ItemDicionario>& itens, DbConnection& kb);

// The comment most recently given to a column of this name in any table (the item with
// the highest id that has one); empty when there is none.
QString UltimoComentarioCampo(const QString& campo, DbConnection& kb);
