#pragma once
// What the record-pipeline tests share: a source row held in memory, and a knowledge base
// (a copy of the upgraded model) with helpers that add the rows the pipeline reads:
// projects, tables, field mappings, value-mapping settings, variables and hook scripts.
// Rows go in with bound values.
#include "common/connection/db_connection.h"
#include "engine/record/source_row.h"
#include "tests/support/qt_printers.h"

#include <QMap>
#include <QTemporaryDir>
#include <QVariant>
#include <QVector>

// A row of named, typed values.
struct ColunaFixa {
    QString nome;
    TFieldType tipo;
    QVariant valor;
};

class LinhaFixa {
public:
    explicit LinhaFixa(QVector<ColunaFixa> colunas);
    LinhaFixa(const LinhaFixa&) = delete;
    LinhaFixa& operator=(const LinhaFixa&) = delete;
    LinhaOrigem& linha() { return linha_; }
    void definir(const QString& nome, const QVariant& valor);

private:
    QVector<ColunaFixa> colunas_;
    LinhaOrigem linha_;
};

// One field of a field mapping as the tests write it.
struct CampoDeTeste {
    QString destino;
    QString origem;
    QString tipoNome;
    QVariant padrao{};                // null: none
    QString autoIncremento = QStringLiteral("N");
    QVariant manter{};                // null, 1 or 2
    QString codigoAtivo = QStringLiteral("N");
    QString codigo{};
    bool chave = false;
    bool match = false;
    QString condicaoUpdate{};
};

class BaseProjetoTeste {
public:
    BaseProjetoTeste();
    ~BaseProjetoTeste();

    DbConnection& kb() { return kb_; }
    QString pasta() const { return pasta_.path(); }

    void projeto(int id);
    void tabela(int id, int projeto, const QString& destino, int modo = 1, const QString& condicao = QString());
    // Fields in the order given (positions 1, 2, ...); ids from the table's generator.
    void campos(int tabela, const QVector<CampoDeTeste>& campos);
    void variavel(int id, const QString& nome, const QString& tipo, const QString& valor, int projeto = 0);
    // comparados: the compared-field list (VESK_FROMTO_SETTINGS_FIELD_T_DP).
    void depara(int id, int projeto, int tabela, const QString& camposDestino, const QString& arquivo,
                const QString& ativo = QStringLiteral("S"), const QString& limpar = QStringLiteral("N"),
                const QString& comparados = QStringLiteral("DESCRICAO"));
    void gatilho(int id, int tabela, const QString& nome, int lado, int tipo, int ordem, const QVariant& script,
                 const QString& ativo = QStringLiteral("S"), const QString& umaVez = QStringLiteral("N"));

    void inserir(const QString& tabela, const QMap<QString, QVariant>& valores);
    QVariant valor(const QString& sql, const QVariantList& valores = {});

private:
    QTemporaryDir pasta_;
    DbConnection kb_{Layer::DbExpress, QStringLiteral("SQLConectionBaseOstravelt")};
};
