#include "tests/editors/editors_fixture.h"

#include <stdexcept>

EditorsFixture::EditorsFixture()
{
    projeto = kb.criarProjeto(QStringLiteral("Vendas"));
    if (!conectarBaseConhecimento(t.dm, kb.arquivo()))
        throw std::runtime_error("knowledge base not connected");
    t.dm.contexto().alterar([this](ContextoExecucao& c) {
        c.ConversaoAtualId = projeto;
        c.NomeConversaoAtual = QStringLiteral("Vendas");
    });
}

EditorsFixture::~EditorsFixture()
{
    // The data module's side connections go before the databases they point at.
    t.dm.SQLConectionBaseDestino().close();
    t.dm.ZConnectionDestino().close();
    t.dm.ADOConectionDestino().close();
}

int EditorsFixture::incluirTabela(const QString& destino, int ordem)
{
    TabelaDeTeste tabela;
    tabela.destino = destino;
    tabela.origem = destino;
    tabela.ordem = ordem;
    return kb.incluirTabela(projeto, tabela);
}

bool EditorsFixture::conectarDestino(BaseReal base)
{
    destino_ = std::make_unique<BaseDeTeste>(base);
    if (!destino_->disponivel())
        return false;
    const ConnectionSettings& s = destino_->conexao().settings();
    TDMOstravelt& dm = t.dm;
    if (!dm.ConectarBase(s.kind, s.server, s.database, s.user, s.password, s.charSet, s.dialect,
                         &dm.SQLConectionBaseDestino(), false, false, s.driverVersion, &dm.ZConnectionDestino(),
                         &dm.ADOConectionDestino()))
        throw std::runtime_error(("target not connected: " + t.ui.erros.join(QLatin1Char('\n'))).toStdString());
    dm.contexto().alterar([&s](ContextoExecucao& c) { c.TipoBaseDestino = s.kind; });
    return true;
}
