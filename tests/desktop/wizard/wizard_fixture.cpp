/*
 * Builds a project "Vendas" in a test knowledge base with five tables, four verified "S" and one
 * "N", connects the data module to that knowledge base's file, and points the run context at the
 * project. "finalizadas" gets "NAME(id)" for each verified table in insertion order, using the id
 * returned by incluirTabela. A failed connection throws.
 */
#include "tests/desktop/wizard/wizard_fixture.h"

#include <stdexcept>

WizardFixture::WizardFixture()
{
    projeto = kb.criarProjeto(QStringLiteral("Vendas"), 7);
    struct Tabela {
        const char* nome;
        const char* verificado;
        int ordem;
    };
    for (const Tabela& tb : {Tabela{"CLIENTES", "S", 1}, Tabela{"PRODUTOS", "S", 2}, Tabela{"VENDAS(2020)", "S", 3},
                             Tabela{"RASCUNHO", "N", 4}, Tabela{"CIDADES", "S", 5}}) {
        TabelaDeTeste d;
        d.destino = QLatin1String(tb.nome);
        d.origem = QLatin1String(tb.nome);
        d.verificado = QLatin1String(tb.verificado);
        d.ordem = tb.ordem;
        const int id = kb.incluirTabela(projeto, d);
        if (d.verificado == QLatin1String("S"))
            finalizadas << d.destino + QLatin1Char('(') + QString::number(id) + QLatin1Char(')');
    }
    if (!conectarBaseConhecimento(t.dm, kb.arquivo()))
        throw std::runtime_error("knowledge base not connected");
    t.dm.contexto().alterar([this](ContextoExecucao& c) {
        c.ConversaoAtualId = projeto;
        c.CaptionConversaoSelecionada = QStringLiteral("Projeto: Vendas");
    });
}
