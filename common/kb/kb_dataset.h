#pragma once
// An in-memory dataset over a knowledge-base query, as the editors share them: rows are
// loaded by the definition's SELECT, edited one at a time (edit or insert, set values,
// post or cancel), deleted, and written back when the caller applies the pending changes,
// in the way the definition's provider writes them: only columns marked "upd" are
// written, and the row to change is found by its "where" columns with their old values
// (or, for a provider that compares changed columns, by its "key" columns and the
// columns that changed). Text BLOBs never take part in finding a row.
//
// The data module's datasets write every post (and some every delete) back at once: a
// failing write puts the rows back as they were before the change (a posted row goes
// back into edit with the values given), reports the database's text and raises.
//
// Values follow the platform the editors were written for: setting an empty text on a
// text column stores null. Required columns must hold a value and texts must fit their
// size when a row is posted; nothing is ever cut.
// No widgets: a Qt model adapter over this class lives in the desktop. Belongs to the
// thread that uses it (the main thread); it opens no connection of its own.
#include "common/errors/ostravelt_error.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <stdexcept>
#include <vector>

class DbConnection;

enum class TipoCampoDataset { Inteiro, Texto, TextoFixo, Memo, DataHora, Data, Hora };

struct CampoDataset {
    QString nome;
    TipoCampoDataset tipo;
    int tamanho = 0;            // characters of Texto (str) and TextoFixo (char)
    bool chave = false;         // key
    bool onde = false;          // where
    bool atualiza = false;      // upd: written back
    bool obrigatorio = false;   // req
};

enum class ModoAtualizacao {
    PorColunasOnde,      // the row is found by all its "where" columns
    PorAlteradas,        // by its "key" columns and the columns that changed
};

struct DefinicaoDatasetKb {
    QString nome;               // cdsConvTabelas
    QString provedor;           // DSPConvTabelas (empty for datasets without one)
    QString origem;             // SQLDSConvTabelas
    QString sql;                // SELECT with :PARAMETER placeholders
    QStringList parametros;     // integer parameters, 0 until set
    QString tabela;             // the table written back; empty: read-only
    ModoAtualizacao modo = ModoAtualizacao::PorColunasOnde;
    QString indice;             // column the rows are kept sorted by; empty: as loaded
    QList<CampoDataset> campos;

    int campo(const QString& nome) const;
};

class ErroDataset : public ErroOstravelt {
public:
    using ErroOstravelt::ErroOstravelt;
};

class KbDataset {
public:
    enum class Estado { Navegando, Editando, Inserindo };

    explicit KbDataset(DefinicaoDatasetKb definicao);

    const DefinicaoDatasetKb& definicao() const { return def_; }
    const QString& nome() const { return def_.nome; }

    // The SELECT the rows are loaded by from now on (a window narrowing the rows it shows,
    // as CommandText is set), with its parameters (0 until set). The columns, the table
    // written back and the provider's mode stay the definition's. Closes the dataset.
    void setConsulta(const QString& sql, const QStringList& parametros = {});

    void setParametro(const QString& nome, const QVariant& valor);
    QVariant parametro(const QString& nome) const;

    // Loads every row of the SELECT; pending changes are dropped. Raises ErroBaseConhecimento.
    void abrir(DbConnection& conexao);
    void fechar();
    bool aberto() const { return aberto_; }

    int quantidade() const { return static_cast<int>(visao_.size()); }
    // The row's value; the edit buffer for the row being edited or inserted.
    QVariant valor(int linha, const QString& campo) const;
    QVariant valor(int linha, int coluna) const;
    // Finds the first row whose column equals the value.
    int localizar(const QString& campo, const QVariant& valor) const;

    // Editing, one row at a time.
    Estado estado() const { return estado_; }
    int linhaEditada() const { return estado_ == Estado::Navegando ? -1 : linhaEditada_; }
    void editar(int linha);
    int inserir();                                   // the new row's number
    void definir(const QString& campo, const QVariant& valor);
    QVariant atual(const QString& campo) const;      // in the edit buffer
    void postar();                                   // raises ErroDataset; the row stays in edit then
    void cancelar();
    void excluir(int linha);

    // The changes not yet written back (ChangeCount).
    int alteracoesPendentes() const;
    // ApplyUpdates: writes every pending change in one transaction. On success the rows
    // become unchanged (inserted rows learn the ids the triggers gave them); on failure
    // nothing is written, the changes stay pending and the error text is returned.
    QString aplicar(DbConnection& conexao);
    // CancelUpdates: the rows return to what was loaded or last applied.
    void descartarAlteracoes();

    // Writes each post and/or each delete back at once, on this connection (null: never).
    // When the write fails: the rows are as before the change, a posted row is in edit
    // again with the values given, aoFalharGravacao hears the database's text, and
    // ErroDataset is raised with it.
    void setGravacaoImediata(DbConnection* conexao, bool aoPostar, bool aoExcluir);
    // One post or delete written at once on this connection, as immediate writing does,
    // whatever setGravacaoImediata says (a record window saves each row as it goes).
    void postarGravando(DbConnection& conexao);
    void excluirGravando(int linha, DbConnection& conexao);

    // The statements and values a pending change is written with, in apply order.
    struct Comando {
        QString sql;
        QVariantList valores;
    };
    std::vector<Comando> comandosPendentes() const;

    // Hooks of the data module's events.
    std::function<void(KbDataset&)> aoNovoRegistro;
    std::function<void(KbDataset&)> antesDePostar;
    std::function<void(KbDataset&)> depoisDePostar;
    std::function<void(KbDataset&)> depoisDeExcluir;
    std::function<void(KbDataset&, const QString&)> aoFalharGravacao;

    // Change observers (the Qt model adapters: several windows may show one dataset at
    // once). Each is called after every change to rows or state; the returned number
    // removes it again and must be removed before the observer goes away.
    int observarAlteracoes(std::function<void()> observador);
    void deixarDeObservar(int numero);

private:
    enum class Situacao { Inalterada, Modificada, Inserida, Excluida };
    struct Linha {
        QVariantList original;
        QVariantList atual;
        Situacao situacao = Situacao::Inalterada;
    };

    int colunaObrigatoria(const QString& campo) const;
    QVariant normalizar(const CampoDataset& campo, const QVariant& valor) const;
    void validar(const QVariantList& valores) const;
    void ordenar();
    void avisar();
    Comando comandoDe(const Linha& linha) const;
    QString condicao(const Linha& linha, QVariantList& valores) const;
    // Applies at once; on a failure the rows go back to `antes` and the failure is raised.
    void gravarAgora(std::vector<Linha> antes);

    DefinicaoDatasetKb def_;
    QVariantList parametros_;
    bool aberto_ = false;
    std::vector<Linha> linhas_;   // every row, deleted ones too, in load/insert order
    std::vector<int> visao_;      // the visible rows (indexes into linhas_), sorted by the index
    Estado estado_ = Estado::Navegando;
    int linhaEditada_ = -1;       // row number in visao_
    QVariantList buffer_;
    std::vector<std::pair<int, std::function<void()>>> observadores_;
    int proximoObservador_ = 1;
    DbConnection* gravacaoImediata_ = nullptr;
    bool gravarAoPostar_ = false;
    bool gravarAoExcluir_ = false;
};
