/*
 * Builds the step-4 fixture. The constructor creates a project in the test knowledge base and
 * connects the data module to it. conectar opens the module's source and target connections on the
 * two test bases and points the run context at the project, and the destructor closes those
 * connections again. Free helpers create the standard tables, count rows and turn a base's
 * settings into the connection arguments that gravarSecoes writes into the config file.
 */
#include "tests/support/step4_project.h"

#include "common/config/config_file.h"
#include "dbaccess/connection/access_layers.h"
#include "dbaccess/connection/module_connections.h"
#include "desktop/wizard/paineis_conexao.h"

#include <stdexcept>

namespace {

void abrirLado(TDMOstravelt& dm, BaseDeTeste& base, bool origem)
{
    // Uses the settings the test base itself was opened with, so the module connection reaches the
    // same database. The origem flag chooses which of the module's two connections is opened.
    const ConnectionSettings s = base.conexao().settings();
    ConexaoDoModulo(dm, *GetClasseConexao(s.kind), origem).open(s);
}

}  // namespace

ProjetoEtapa4::ProjetoEtapa4(BaseReal o, BaseReal d) : origem(o), destino(d)
{
    projeto = kb.criarProjeto(QStringLiteral("Projeto Etapa 4"));
    // Throws instead of leaving a fixture whose data module has no knowledge base.
    if (!conectarBaseConhecimento(t.dm, kb.arquivo()))
        throw std::runtime_error("knowledge base not connected");
}

ProjetoEtapa4::~ProjetoEtapa4()
{
    // Only sides whose base is available are closed. The third argument is true for the source,
    // matching the flag used when opening.
    for (BaseDeTeste* b : {&origem, &destino})
        if (b->disponivel())
            ConexaoDoModulo(t.dm, *GetClasseConexao(b->tipoBase()), b == &origem).close();
}

void ProjetoEtapa4::conectar()
{
    abrirLado(t.dm, origem, true);
    abrirLado(t.dm, destino, false);
    const int id = projeto;
    const QString tipoOrigem = origem.tipoBase();
    const QString tipoDestino = destino.tipoBase();
    // Makes the project current, resets ConversaoAnteriorId to 0 and records both kinds and the
    // caption the later steps read.
    t.dm.contexto().alterar([&](ContextoExecucao& c) {
        c.ConversaoAtualId = id;
        c.ConversaoAnteriorId = 0;
        c.TipoBaseOrigem = tipoOrigem;
        c.TipoBaseDestino = tipoDestino;
        c.CaptionConversaoSelecionada = QStringLiteral("Projeto Selecionado: Projeto Etapa 4");
    });
}

void CriarTabelasPadrao(BaseDeTeste& origem, BaseDeTeste& destino)
{
    const QStringList tabelas{
        QStringLiteral("CREATE TABLE CLIENTES (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(60))"),
        QStringLiteral("CREATE TABLE PEDIDOS (ID INTEGER NOT NULL PRIMARY KEY, CLIENTE INTEGER, VALOR NUMERIC(12,2))"),
        QStringLiteral("CREATE TABLE PRODUTOS (ID INTEGER NOT NULL PRIMARY KEY, DESCRICAO VARCHAR(60))")};
    // The same three CREATE statements run on both sides, so the tables pair up by name. Rows go
    // into the source only, which leaves every target table empty.
    origem.executar(tabelas);
    // The source gets 3 CLIENTES rows and 2 PEDIDOS rows, with order 2 pointing at client 3.
    origem.executar({QStringLiteral("CREATE TABLE LOG_ORIGEM (ID INTEGER NOT NULL PRIMARY KEY, TEXTO VARCHAR(60))"),
                     QStringLiteral("INSERT INTO CLIENTES (ID, NOME) VALUES (1, 'Ana')"),
                     QStringLiteral("INSERT INTO CLIENTES (ID, NOME) VALUES (2, 'Bruno')"),
                     QStringLiteral("INSERT INTO CLIENTES (ID, NOME) VALUES (3, 'Carla')"),
                     QStringLiteral("INSERT INTO PEDIDOS (ID, CLIENTE, VALOR) VALUES (1, 1, 10.50)"),
                     QStringLiteral("INSERT INTO PEDIDOS (ID, CLIENTE, VALOR) VALUES (2, 3, 99.90)")});
    destino.executar(tabelas);
    destino.executar({QStringLiteral("CREATE TABLE FORNECEDORES (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(60))")});
}

int LinhasDaTabela(BaseDeTeste& base, const QString& tabela)
{
    // The table name is appended as it is, so it must be an identifier the base accepts unquoted.
    return base.valor(QStringLiteral("SELECT COUNT(*) FROM ") + tabela).toInt();
}

ArgumentosConexao ArgumentosDaBase(BaseDeTeste& base)
{
    const ConnectionSettings s = base.conexao().settings();
    ArgumentosConexao a;
    // Only kind, server, database, user, password and dialect are carried over from the settings.
    a._ATipoConexao = s.kind;
    a._ANomeServ = s.server;
    a._ACaminhoNomeBase = s.database;
    a._AUsuario = s.user;
    a._ASenha = s.password;
    a._ADialeto = s.dialect;
    return a;
}

void ProjetoEtapa4::gravarSecoes()
{
    // Both sections are keyed by the project id and written into the fixture's config.
    GravarSecaoConexao(t.config(), SecaoOrigem(projeto), ArgumentosDaBase(origem));
    GravarSecaoConexao(t.config(), SecaoDestino(projeto), ArgumentosDaBase(destino));
}
