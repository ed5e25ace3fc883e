/*
 * Shared setup for the editor tests. It connects the data module's source or target side to a
 * fresh SQLite file or to a PostgreSQL database, and can connect the knowledge base with a new
 * project made current. Both side helpers go through conectar, which stores the side's database
 * kind in the run context after ConectarBase returns, whether or not the connection succeeded.
 * TearDown closes the six side connections.
 */
#include "tests/editors/editors_fixture.h"

#include "tests/support/kb_project.h"

#include <QSqlError>
#include <QSqlQuery>

void EditorsTest::TearDown()
{
    // Closes the SQL, Z and ADO connections of both the source and the target side.
    for (DbConnection* c : {&dm.SQLConectionBaseOrigem(), &dm.SQLConectionBaseDestino(), &dm.ZConnectionOrigem(),
                            &dm.ZConnectionDestino(), &dm.ADOConectionOrigem(), &dm.ADOConectionDestino()})
        c->close();
}

int EditorsTest::conectarBaseComProjeto(const QString& nomeProjeto)
{
    // The knowledge base must be connected before the project is inserted through it.
    f.conectarBaseConhecimento();
    const int projeto = InserirProjetoKb(dm.SQLConectionBaseOstravelt(), nomeProjeto);
    dm.contexto().alterar([projeto](ContextoExecucao& c) { c.ConversaoAtualId = projeto; });
    return projeto;
}

QString EditorsTest::conectarSqlite(bool origem, const QStringList& comandos, const QString& nome)
{
    // The default name depends on the side, so a source file and a target file can share the home
    // folder.
    const QString arquivo = createSqliteFile(
        f.home.path(), nome.isEmpty() ? (origem ? QStringLiteral("origem.sqlite") : QStringLiteral("destino.sqlite")) : nome);
    // An empty statement list leaves the new file empty.
    if (!comandos.isEmpty())
        execOnSqlite(arquivo, comandos);
    // EXPECT rather than ASSERT, so the path is still returned on failure; the message lists the
    // recorded errors.
    EXPECT_TRUE(conectar(QStringLiteral("SQLite"), {}, arquivo, {}, {}, {}, origem))
        << ui.erros.join(QLatin1Char('\n')).toStdString();
    return arquivo;
}

void EditorsTest::conectarPostgres(bool origem, const ServerCoordinates& pg, const QString& base)
{
    // A failure here is fatal but only returns from this helper; the calling test goes on unless
    // it checks for it.
    ASSERT_TRUE(conectar(QStringLiteral("PostgreSQL"), pg.host, base, pg.user, pg.password, QString::number(pg.port),
                         origem))
        << ui.erros.join(QLatin1Char('\n')).toStdString();
}

bool EditorsTest::conectar(const QString& tipo, const QString& servidor, const QString& base, const QString& usuario,
                           const QString& senha, const QString& dialeto, bool origem)
{
    // conectarPostgres passes the port in the dialeto slot. The last three pointers pick the
    // chosen side's SQL, Z and ADO connections.
    const bool ok = dm.ConectarBase(tipo, servidor, base, usuario, senha, {}, dialeto,
                                    origem ? &dm.SQLConectionBaseOrigem() : &dm.SQLConectionBaseDestino(), false, false,
                                    {}, origem ? &dm.ZConnectionOrigem() : &dm.ZConnectionDestino(),
                                    origem ? &dm.ADOConectionOrigem() : &dm.ADOConectionDestino());
    // The kind is stored even when ok is false.
    dm.contexto().alterar([origem, tipo](ContextoExecucao& c) { (origem ? c.TipoBaseOrigem : c.TipoBaseDestino) = tipo; });
    return ok;
}

QStringList EditorsTest::pedidosDeVendas(int linhas, const QStringList& extras)
{
    QStringList comandos{QStringLiteral("CREATE SCHEMA vendas"),
                         QStringLiteral("CREATE TABLE vendas.pedidos (id integer primary key, total numeric(12,2))")};
    // generate_series needs PostgreSQL. With 2 rows the inserts give (1, 1.5) and (2, 3.0); zero
    // or fewer rows adds no INSERT.
    if (linhas > 0)
        comandos << QStringLiteral("INSERT INTO vendas.pedidos SELECT g, g * 1.5 FROM generate_series(1, %1) g").arg(linhas);
    return comandos + extras;
}

void EditorsTest::executarNaBase(const QString& sql, const QVariantList& valores)
{
    // Runs on the knowledge-base connection, not on a side connection.
    QSqlQuery q(dm.SQLConectionBaseOstravelt().database());
    q.prepare(sql);
    for (const QVariant& v : valores)
        q.addBindValue(v);
    // A failed statement throws with the driver's error text.
    if (!q.exec())
        throw std::runtime_error(q.lastError().text().toStdString());
}

QStringList TabelaComLinhas(const QString& tabela, int linhas)
{
    QStringList comandos{QStringLiteral("CREATE TABLE %1 (ID INTEGER PRIMARY KEY, NOME VARCHAR(40))").arg(tabela)};
    // TabelaComLinhas("T", 2) gives the CREATE and then the rows (1, 'nome 1') and (2, 'nome 2').
    for (int i = 1; i <= linhas; ++i)
        comandos << QStringLiteral("INSERT INTO %1 VALUES (%2, 'nome %2')").arg(tabela).arg(i);
    return comandos;
}
