#pragma once
// A project standing at step 4, as the wizard leaves it after step 3: a knowledge base with
// one project, a source and a target database of real kinds, open on the data module's
// wizard connections, and the run context pointing at them. The tables are the test's
// own (CriarTabelasPadrao gives the usual ones).
#include "common/connection/connection_factory.h"
#include "tests/support/desktop_fixture.h"
#include "tests/support/kb_project.h"
#include "tests/support/real_databases.h"

#include <QStringList>

class ProjetoEtapa4 {
public:
    ProjetoEtapa4(BaseReal origem = BaseReal::SQLite, BaseReal destino = BaseReal::SQLite);
    ~ProjetoEtapa4();

    // False when a server the kinds need is not running.
    bool disponivel() const { return origem.disponivel() && destino.disponivel(); }
    // Opens the data module's connections of both kinds on the two bases and sets the run
    // context (project, kinds, caption).
    void conectar();
    TDMOstravelt& dm() { return t.dm; }
    // Writes the project's saved source and target sections (step 2 loads them).
    void gravarSecoes();

    DesktopFixture t;
    BaseConhecimentoDeTeste kb;
    BaseDeTeste origem;
    BaseDeTeste destino;
    int projeto = 0;
};

// CLIENTES (3 rows), PEDIDOS (2 rows) and PRODUTOS (no row), each with a primary key
// named ID; the source also holds LOG_ORIGEM (no partner), the target FORNECEDORES (no
// partner) and every target table is empty.
void CriarTabelasPadrao(BaseDeTeste& origem, BaseDeTeste& destino);
// What step 2 would save for a base: kind, server, database, user, password, port.
ArgumentosConexao ArgumentosDaBase(BaseDeTeste& base);
// The rows of a table on a base.
int LinhasDaTabela(BaseDeTeste& base, const QString& tabela);
