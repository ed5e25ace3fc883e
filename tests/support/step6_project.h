#pragma once
// A project ready to run from step 6, as the wizard leaves it: a knowledge base with a
// project of two finished tables (CLIENTES, PEDIDOS: ID, NOME), a SQLite source holding
// their rows and a SQLite target holding them empty, both open on the data module's
// connections, and the run context pointing at them.
#include "tests/support/desktop_fixture.h"
#include "tests/support/kb_project.h"

#include <QStringList>
#include <QTemporaryDir>

class ProjetoEtapa6 {
public:
    // linhasClientes / linhasPedidos: rows of each source table.
    ProjetoEtapa6(int linhasClientes = 30, int linhasPedidos = 20);
    ~ProjetoEtapa6();

    DesktopFixture t;
    BaseConhecimentoDeTeste kb;
    int projeto = 0;
    int tabelaClientes = 0;
    int tabelaPedidos = 0;
    QString origem;
    QString destino;

    // "CLIENTES(id)\rPEDIDOS(id)" or one of them.
    QString linhasTabelas() const;
    QString linhaClientes() const;
    // Rows of a target table.
    int linhasDestino(const QString& tabela) const;
    TDMOstravelt& dm() { return t.dm; }

private:
    QTemporaryDir pasta_;
};
