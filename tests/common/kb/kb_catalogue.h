#pragma once
// Reads the schema of a Firebird database from its RDB$ catalogue, and describes the
// knowledge-base reference (common/kb/kb_schema.h) in the same words, so that the two can
// be compared line by line.
#include <QSqlDatabase>
#include <QStringList>

struct DescricaoEsquema {
    QStringList tabelas;
    QStringList colunas;       // "TABLE.COLUMN #pos TYPE [DEFAULT x] [NOT NULL]"
    QStringList restricoes;    // "NAME PRIMARY KEY TABLE (cols)", "... FOREIGN KEY ... -> REF (cols) CASCADE"
    QStringList indices;       // indexes that back no constraint: "NAME TABLE (cols)"
    QStringList geradores;
    QStringList gatilhos;      // "NAME TABLE BEFORE INSERT POSITION 0 ACTIVE"
    QStringList usosGeradores; // "TRIGGER uses GENERATOR"
};

DescricaoEsquema LerEsquemaDoCatalogo(const QSqlDatabase& db);

// The reference after every step up to ultimoPasso (everything by default).
DescricaoEsquema EsquemaDeReferencia(int ultimoPasso = 1000);

// Empty when both lists hold the same lines; else the missing and the unexpected ones.
QString DiferencaListas(const QStringList& esperado, const QStringList& real);

// Compares every part of two descriptions; one line per part that differs.
QStringList CompararEsquemas(const DescricaoEsquema& esperado, const DescricaoEsquema& real);
