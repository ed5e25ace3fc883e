/*
 * Builds the step-6 fixture on two SQLite files in a private temporary folder. The source gets
 * CLIENTES from the scheduled-project helpers plus a PEDIDOS table of generated rows, and the
 * target gets both tables empty. The knowledge base gets a project holding the two tables in order
 * 1 and 2, and the data module's connections and run context are pointed at them. linhasDestino
 * counts target rows through a separate Qt connection.
 */
#include "tests/support/step6_project.h"

#include "common/connection/connection_settings.h"
#include "dbaccess/connection/access_layers.h"
#include "dbaccess/connection/module_connections.h"
#include "tests/support/scheduled_project.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <stdexcept>

namespace {

void abrirLado(TDMOstravelt& dm, const QString& arquivo, bool origem)
{
    ConnectionSettings s;
    // Only kind and file are set, since a SQLite side uses neither server nor user here.
    s.kind = QStringLiteral("SQLite");
    s.database = arquivo;
    ConexaoDoModulo(dm, *GetClasseConexao(s.kind), origem).open(s);
}

const char* const kPedidos = "PEDIDOS";

}  // namespace

ProjetoEtapa6::ProjetoEtapa6(int linhasClientes, int linhasPedidos)
{
    origem = criarOrigemClientes(pasta_.path(), QStringLiteral("origem.sqlite"), linhasClientes);
    // The recursive CTE yields X from 1 to linhasPedidos; for example, 3 gives rows 1 to 3 named
    // 'Pedido 1' to 'Pedido 3'. With 0 or less, the seed SELECT 1 still adds row 1.
    execOnSqlite(origem, {QStringLiteral("CREATE TABLE PEDIDOS (ID INTEGER PRIMARY KEY, NOME VARCHAR(60))"),
                          QStringLiteral("INSERT INTO PEDIDOS (ID, NOME) WITH RECURSIVE N(X) AS (SELECT 1 UNION ALL "
                                         "SELECT X + 1 FROM N WHERE X < %1) SELECT X, 'Pedido ' || X FROM N")
                              .arg(linhasPedidos)});
    destino = criarDestinoClientesSqlite(pasta_.path(), QStringLiteral("destino.sqlite"));
    execOnSqlite(destino, {QStringLiteral("CREATE TABLE PEDIDOS (ID INTEGER PRIMARY KEY, NOME VARCHAR(60))")});

    projeto = kb.criarProjeto(QStringLiteral("Projeto Etapa 6"));
    tabelaClientes = incluirTabelaClientes(kb, projeto, kClientes, 1);
    // PEDIDOS gets the same ID, NOME field mapping as CLIENTES, which matches its two columns.
    tabelaPedidos = incluirTabelaClientes(kb, projeto, QLatin1String(kPedidos), 2);

    // Throws before any side is opened when the knowledge base cannot be connected.
    if (!conectarBaseConhecimento(t.dm, kb.arquivo()))
        throw std::runtime_error("knowledge base not connected");
    abrirLado(t.dm, origem, true);
    abrirLado(t.dm, destino, false);
    // TabelasSelecionadas gets both tables in the form linhasTabelas builds.
    const QString tabelas = linhasTabelas();
    const int id = projeto;
    t.dm.contexto().alterar([&](ContextoExecucao& c) {
        c.ConversaoAtualId = id;
        c.TipoBaseOrigem = QStringLiteral("SQLite");
        c.TipoBaseDestino = QStringLiteral("SQLite");
        c.TabelasSelecionadas = tabelas;
    });
}

ProjetoEtapa6::~ProjetoEtapa6()
{
    // Closes both SQLite module connections, which the constructor opened.
    for (bool origemLado : {true, false})
        ConexaoDoModulo(t.dm, *GetClasseConexao(QStringLiteral("SQLite")), origemLado).close();
}

QString ProjetoEtapa6::linhaClientes() const { return QStringLiteral("%1(%2)").arg(kClientes).arg(tabelaClientes); }

QString ProjetoEtapa6::linhasTabelas() const
{
    // Joins the entries with a carriage return; for example, ids 5 and 6 give
    // "CLIENTES(5)\rPEDIDOS(6)".
    return linhaClientes() + QLatin1Char('\r') + QStringLiteral("%1(%2)").arg(QLatin1String(kPedidos)).arg(tabelaPedidos);
}

int ProjetoEtapa6::linhasDestino(const QString& tabela) const
{
    const QString nome = QStringLiteral("contagem-destino");
    // Stays -1 when the file cannot be opened or the query fails, for example on a missing table.
    int n = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        db.setDatabaseName(destino);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + tabela) && q.next())
                n = q.value(0).toInt();
        }
    }
    QSqlDatabase::removeDatabase(nome);
    return n;
}
