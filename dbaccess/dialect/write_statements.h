#pragma once
// The per-record write statement of a target table, in the target kind's dialect.
// MontarSQLGravacao builds the statement head and the field lists once per table from
// the table's field mapping; FormaGravacao and RegistroGravacao complete one statement
// per record. Every value handed to RegistroGravacao must already be an SQL literal
// (LiteralTextoSQL of sql_literal.h, or a number the caller wrote itself): this file
// pastes values, it never quotes them. Text only: no connection, no state between calls.
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

#include "dbaccess/dialect/reserved_words.h"

// One row of the field mapping (VESK_CONVERSAO_CAMPOS) as the statements need it.
// The reader of the knowledge base fills it; NULL flags read as false.
struct CampoGravacao {
    QString destino;                          // VESK_CONVERSAO_CAMPO_DESTINO
    QString origem;                           // VESK_CONVERSAO_CAMPO_ORIGEM
    QString converte = QStringLiteral("S");   // VESK_CONVERSAO_CONVERTE: only "S" takes part
    int posicao = 0;                          // VESK_CONVERSAO_CAMPO_DEST_POSI: order of every list
    bool match = false;                       // VESK_CONVERSAO_CAMPOS_MATCH = 'S'
    bool chave = false;                       // VESK_CONVERSAO_CAMPO_PK = 'S'
    // The column as the target table's catalogue holds it, when it was read there (see
    // NomeColunaGravacaoCatalogo); empty: the statements write `destino` as stored.
    QString coluna;
};

// A target table (VESK_CONVERSAO_TABELAS) with its whole field mapping, in any order.
struct TabelaGravacao {
    QString tabelaDestino;                    // VESK_CONVERSAO_TABELA_DESTINO
    int modo = 1;                             // VESK_CONVERSAO_TP_EXEC: 1 clear+insert, 2 insert, 3 update or insert, 4 update
    std::vector<CampoGravacao> campos;
};

// tipoLista 1: the statement head; 2: target names joined by ", "; 3: source names;
// 4: the NULL-marker CASE items of the Firebird bulk path; other: empty text.
// The target kind is the kind name of the run's target connection (compared exactly).
QString MontarSQLGravacao(const TabelaGravacao& tabela, int tipoLista, const QString& tipoDestino);

// What a table's statements share, built once per table.
class FormaGravacao {
public:
    FormaGravacao(const TabelaGravacao& tabela, const QString& tipoDestino);

    int modo() const { return modo_; }
    const QString& tabela() const { return tabela_; }            // target table, written by NomeListadoExato
    const QString& tipoDestino() const { return tipoDestino_; }
    const QString& cabeca() const { return cabeca_; }            // MontarSQLGravacao list kind 1
    const QString& listaMatch() const { return listaMatch_; }    // Firebird MATCHING / MySQL update list
    // The converted fields, in position order.
    const std::vector<CampoGravacao>& campos() const { return campos_; }
    // Upper-cased trimmed target names of the fields that receive values.
    QStringList camposRecebem() const;
    // A target name as the MATCHING, SET and WHERE parts write it (quoted like the head).
    QString nomeNoComando(const QString& destino) const;

private:
    int modo_;
    QString tabela_;
    QString tipoDestino_;
    QString cabeca_;
    QString listaMatch_;
    std::vector<CampoGravacao> campos_;
    PalavrasReservadas reservadas_;
    // The converted fields' target names as the statements write them, by trimmed name.
    QHash<QString, QString> nomesEscritos_;
};

// The parts of one record's statement. Values are pasted as they are given. The form
// it is made from must outlive it.
class RegistroGravacao {
public:
    explicit RegistroGravacao(const FormaGravacao& forma) : forma_(forma)
    {
        valores_.reserve(qsizetype(forma.campos().size()));
    }

    // A field with its value: in modes 3 and 4 into the update list or the key
    // condition, then into the value list.
    void incluirCampo(const CampoGravacao& campo, const QString& valor);
    // An update condition already filled with the record's values; blank ones are ignored.
    void incluirCondicao(const QString& condicao);
    // The single steps, for callers that handle a field that failed apart.
    void incluirValor(const QString& valor);
    void incluirAtualizacao(const QString& destino, const QString& valor);
    void incluirChave(const QString& destino, const QString& valor);

    // The complete statement with its terminator (none for Oracle).
    QString comando() const;

private:
    const FormaGravacao& forma_;
    QStringList valores_;
    QStringList atualizacoes_;
    QStringList chaves_;
    QStringList condicoes_;
};

// A dollar-quote tag that does not occur in the body ("$$" whenever that is safe).
QString EtiquetaDolarLivre(const QString& corpo);
