#pragma once
// What Avançar and Retornar decide, as plain functions over the facts the main window
// gathers: the step a command moves to, the refusals of the permission check and of the
// steps that can refuse to open (2 and 6), the step titles and the window state of each
// step. The wizard's navigation (navegacao_assistente.h) does the entry work around them.
// No widget and no database here: the facts that need one come in as callbacks.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

inline constexpr int kEtapaFinal = 6;   // FEtaFinal

// Where the focus goes after a refusal.
enum class FocoRecusa { Nenhum, ArvoreProjetos, PesquisaConverte };

// A step that does not open: the warning, the step the wizard stays on, the focus.
struct Recusa {
    QString aviso;
    int etapa = 1;
    FocoRecusa foco = FocoRecusa::Nenhum;
};

// Next's step: one more, up to the last (Next on step 6 enters step 6 again).
int EtapaSeguinte(int etapaAtual);
// Back's step: one less, down to the first.
int EtapaAnterior(int etapaAtual);

// The permission check of Next: with user control on ("S", trimmed) and the step's
// permission ("Etapa<n>de6") not granted, the refusal that keeps the wizard where it was.
std::optional<Recusa> RecusaPermissao(int etapaDestino, int etapaAtual, const QString& controleUsuarioAtivo,
                                      const std::function<bool(int etapa)>& permissaoEtapa);

// Step 2 opens only with a project chosen; the warning follows the interface language
// (none for a language the program does not know, and the step still does not open).
std::optional<Recusa> RecusaEtapa2(int conversaoAtualId, const QString& idioma);

// What step 6's value-mapping check asks of the knowledge base.
struct DeparasDoProjeto {
    std::function<qint64()> ativos;                          // the project's active mappings
    std::function<qint64(const QString& tabelaId)> semArquivo;  // a table's active ones without a file
};

// Step 6 opens only with tables to run, each of whose active value mappings has a file.
std::optional<Recusa> RecusaEtapa6(const QStringList& converte, const DeparasDoProjeto& deparas);

// The facts of one Next, for the decision as a whole.
struct FatosAvancar {
    int etapaAtual = 1;
    QString controleUsuarioAtivo;
    std::function<bool(int)> permissaoEtapa;
    int conversaoAtualId = 0;
    QString idioma;
    QStringList converte;
    DeparasDoProjeto deparas;
};

// The step Next ends on and the warning it shows (empty when none): the permission check,
// then the refusal of the step entered.
struct ResultadoAvancar {
    int etapa = 1;
    QString aviso;
    FocoRecusa foco = FocoRecusa::Nenhum;
};
ResultadoAvancar DecidirAvancar(const FatosAvancar& fatos);

// lblEtapa and lblObservacao of steps 2 to 6 (step 1 follows the language and the
// settings panel: the main window's captions).
struct TituloEtapa {
    QString etapa;
    QString observacao;
};
TituloEtapa TituloDaEtapa(int etapa);

// The window on each step, by the stored preference (AplicacaoMaxiNorm, first line
// trimmed): maximized, or normal with an outer width (0: the width stays).
struct JanelaDaEtapa {
    bool maximizada = false;
    int largura = 0;
};
JanelaDaEtapa JanelaParaEtapa(int etapa, const QString& preferencia);
