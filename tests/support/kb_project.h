#pragma once
// A knowledge base for the tests of the project routines: a copy of the upgraded model in
// a folder of its own, open on a knowledge-base connection, with helpers that add
// projects and their rows. Rows that the program adds through the data module's datasets
// (tables, schedules, ignored errors) are added through those same datasets; rows that no
// routine of the core adds yet (the project itself, hook scripts, dictionary entries,
// value-mapping settings, variables) are inserted with bound values.
#include "common/connection/db_connection.h"

#include <QDate>
#include <QMap>
#include <QTemporaryDir>
#include <QTime>
#include <QVariant>

// The project row: an explicit id (0: the trigger's) and its name.
int InserirProjetoKb(DbConnection& kb, const QString& nome, int id = 0);

struct TabelaDeTeste {
    QString destino;
    QVariant origem;              // null: no source
    QString verificado = QStringLiteral("S");
    int ordem = 999;
    int id = 0;                   // 0: the trigger's
    int modo = 1;                 // 1 clear, 2 keep, 3 update or insert, 4 update
    QVariant condicao;            // the clear's condition; null: none
};

struct ServerCoordinates;

// The default character set of the model a test knowledge base is copied from: UTF8 is the
// base on which the steps it cannot hold are recorded as failed.
enum class CharSetBaseTeste { Iso8859_1, Utf8 };

class BaseConhecimentoDeTeste {
public:
    explicit BaseConhecimentoDeTeste(CharSetBaseTeste charSet = CharSetBaseTeste::Iso8859_1);
    // The copy in the data folder of the test Firebird server, opened through the server.
    explicit BaseConhecimentoDeTeste(const ServerCoordinates& servidorFirebird);
    ~BaseConhecimentoDeTeste();

    DbConnection& conexao() { return conexao_; }
    const QString& arquivo() const { return arquivo_; }
    const QString& pasta() const;

    int criarProjeto(const QString& nome, int id = 0) { return InserirProjetoKb(conexao_, nome, id); }
    // Through cdsConvTabelas; returns the table's id.
    int incluirTabela(int projeto, const TabelaDeTeste& tabela);
    // Changes fields of one row of a table's field mapping through cdsCampos, as the
    // field-mapping grid does; the row is found by its target field (letter case ignored).
    void editarCampo(int tabelaId, const QString& campoDestino, const QMap<QString, QVariant>& valores);
    // Through cdsAgendamento; returns the schedule's id.
    int incluirAgendamento(int projeto, const QDate& data, const QTime& hora, const QString& exec = QStringLiteral("N"));
    // Through cdsExcecaoIgnorar; returns the entry's id.
    int incluirExcecao(int projeto, const QString& mensagem, const QString& ativo = QStringLiteral("S"));
    // A value mapping (VESK_FROMTO_SETTINGS) of a table: the required columns get plain
    // values, `valores` sets or overrides any column; returns its id.
    int incluirDepara(int projeto, int tabela, const QMap<QString, QVariant>& valores = {});
    // A row of any knowledge-base table with bound values; returns its id when it has one.
    int inserir(const QString& tabela, const QMap<QString, QVariant>& valores);

    // The first column of the first row (null when there is none).
    QVariant valor(const QString& sql, const QVariantList& valores = {});
    // Every row of a query, each as its columns.
    QList<QVariantList> linhas(const QString& sql, const QVariantList& valores = {});
    void executar(const QString& sql, const QVariantList& valores = {});

private:
    int incluirPorDataset(const QString& dataset, const QMap<QString, QVariant>& parametros,
                          const QMap<QString, QVariant>& valores, const QString& colunaId);

    QTemporaryDir pasta_;
    QString arquivo_;
    QString caminhoPasta_;
    DbConnection conexao_{Layer::DbExpress, QStringLiteral("SQLConectionBaseOstravelt")};
};
