/*
 * Builds the knowledge-base fixture in its constructor: a "Vendas" project, the data module
 * connected to the knowledge base file, and the run context set to that project. Construction
 * throws if the connection fails. Tests then add links with incluirTabela, and conectarDestino or
 * conectarOrigem can attach a fresh real database to one side. The fixture keeps that database
 * alive, and the destructor closes the target connections before the source ones.
 */
#include "tests/editors/kb_editors_fixture.h"

#include <stdexcept>

KbEditorsFixture::KbEditorsFixture()
{
    projeto = kb.criarProjeto(QStringLiteral("Vendas"));
    // Without this connection no editor can read the project, so the fixture refuses to exist.
    if (!conectarBaseConhecimento(t.dm, kb.arquivo()))
        throw std::runtime_error("knowledge base not connected");
    t.dm.contexto().alterar([this](ContextoExecucao& c) {
        c.ConversaoAtualId = projeto;
        c.NomeConversaoAtual = QStringLiteral("Vendas");
    });
}

KbEditorsFixture::~KbEditorsFixture()
{
    // The data module's side connections go before the databases they point at.
    for (DbConnection* c : {&t.dm.SQLConectionBaseDestino(), &t.dm.ZConnectionDestino(), &t.dm.ADOConectionDestino(),
                            &t.dm.SQLConectionBaseOrigem(), &t.dm.ZConnectionOrigem(), &t.dm.ADOConectionOrigem()})
        c->close();
}

int KbEditorsFixture::incluirTabela(const QString& destino, int ordem)
{
    TabelaDeTeste tabela;
    tabela.destino = destino;
    // The source name is set equal to the target name.
    tabela.origem = destino;
    tabela.ordem = ordem;
    return kb.incluirTabela(projeto, tabela);
}

bool KbEditorsFixture::conectarDestino(BaseReal base) { return conectarLado(destino_, base, false); }

bool KbEditorsFixture::conectarOrigem(BaseReal base) { return conectarLado(origem_, base, true); }

bool KbEditorsFixture::conectarLado(std::unique_ptr<BaseDeTeste>& base, BaseReal tipo, bool ladoOrigem)
{
    // Replaces any earlier database of that side. When its server is not there, the unavailable
    // object stays stored and false is returned.
    base = std::make_unique<BaseDeTeste>(tipo);
    if (!base->disponivel())
        return false;
    const ConnectionSettings& s = base->conexao().settings();
    TDMOstravelt& dm = t.dm;
    // Connects with the test database's own settings, including the character set and driver
    // version. A failure throws with the recorded errors.
    if (!dm.ConectarBase(s.kind, s.server, s.database, s.user, s.password, s.charSet, s.dialect,
                         ladoOrigem ? &dm.SQLConectionBaseOrigem() : &dm.SQLConectionBaseDestino(), false, false,
                         s.driverVersion, ladoOrigem ? &dm.ZConnectionOrigem() : &dm.ZConnectionDestino(),
                         ladoOrigem ? &dm.ADOConectionOrigem() : &dm.ADOConectionDestino()))
        throw std::runtime_error(("side not connected: " + t.ui.erros.join(QLatin1Char('\n'))).toStdString());
    // The side's database kind goes into the run context only after a successful connection.
    dm.contexto().alterar([&s, ladoOrigem](ContextoExecucao& c) { (ladoOrigem ? c.TipoBaseOrigem : c.TipoBaseDestino) = s.kind; });
    return true;
}
