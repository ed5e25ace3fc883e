#pragma once
// What the editor tests stand on: the data module with the recording hooks, optionally its
// knowledge base (an upgraded copy) with a project, and real databases on the source and
// target sides: SQLite files, or scratch databases on the PostgreSQL server.
#include "tests/support/desktop_fixture.h"

#include <gtest/gtest.h>

class EditorsTest : public ::testing::Test {
protected:
    void TearDown() override;

    // Connects the knowledge base and makes it the current project's; returns the project id.
    int conectarBaseComProjeto(const QString& nomeProjeto = QStringLiteral("Projeto Editores"));
    // A new SQLite file with the statements run on it, connected on the side; its path.
    QString conectarSqlite(bool origem, const QStringList& comandos, const QString& nome = QString());
    // Connects the side to a database of the PostgreSQL server.
    void conectarPostgres(bool origem, const ServerCoordinates& pg, const QString& base);
    // Statements that make the table vendas.pedidos (id, total) with n rows, then the extra ones.
    static QStringList pedidosDeVendas(int linhas, const QStringList& extras = {});
    // Runs a statement on the knowledge base with bound values.
    void executarNaBase(const QString& sql, const QVariantList& valores = {});

    bool conectar(const QString& tipo, const QString& servidor, const QString& base, const QString& usuario,
                  const QString& senha, const QString& dialeto, bool origem);

    DesktopFixture f;
    RecordingUiHooks& ui = f.ui;
    TDMOstravelt& dm = f.dm;
};

// CREATE TABLE and INSERT statements of a table with an id and a name column and n rows.
QStringList TabelaComLinhas(const QString& tabela, int linhas);
