/*
 * Pure decisions for the wizard's Next and Back, plus the titles and window sizes of each step.
 * DecidirAvancar chains them. It runs the permission check against the next step first. Only when
 * that passes does step 2 or step 6 run its own check. A refusal returns its own step, warning and
 * focus in place of the target. Callbacks bring in the facts that need the knowledge base. An
 * empty permission callback counts as not granted, while empty mapping callbacks count as no
 * mappings.
 */
#include "desktop/wizard/regras_navegacao.h"

#include "common/text/table_list_line.h"

namespace {

const QString kPortugues = QStringLiteral("Português(Brasil)");
const QString kIngles = QStringLiteral("Inglês");

}  // namespace

// Clamped at the last step: 3 gives 4, and 6 gives 6 again.
int EtapaSeguinte(int etapaAtual) { return etapaAtual < kEtapaFinal ? etapaAtual + 1 : etapaAtual; }

// Only step 1 is held in place: 4 gives 3, and 1 gives 1.
int EtapaAnterior(int etapaAtual) { return etapaAtual != 1 ? etapaAtual - 1 : etapaAtual; }

std::optional<Recusa> RecusaPermissao(int etapaDestino, int etapaAtual, const QString& controleUsuarioAtivo,
                                      const std::function<bool(int)>& permissaoEtapa)
{
    // Any value other than S after trimming, empty included, turns the check off, so every step is
    // allowed.
    if (controleUsuarioAtivo.trimmed() != QLatin1String("S"))
        return std::nullopt;
    // An empty callback is treated like a denied permission.
    if (permissaoEtapa && permissaoEtapa(etapaDestino))
        return std::nullopt;
    // The wizard keeps its current step: going from 3 to 4 without permission gives a warning
    // ending in 4, with etapa 3.
    return Recusa{QStringLiteral("Usuário Sem Permissão de Acesso a Etapa ") + QString::number(etapaDestino), etapaAtual,
                  FocoRecusa::Nenhum};
}

std::optional<Recusa> RecusaEtapa2(int conversaoAtualId, const QString& idioma)
{
    // Any nonzero id counts as a chosen project.
    if (conversaoAtualId != 0)
        return std::nullopt;
    QString aviso;
    if (idioma == kPortugues)
        aviso = QStringLiteral("Selecione Uma Conversão Antes de Prosseguir! \r\nDuplo Clique para Selecionar a Conversão.");
    else if (idioma == kIngles)
        aviso = QStringLiteral("Select One Before Continuing Conversion! \r\nDouble Click to Select the Conversion.");
    // For an unknown language the warning stays empty, yet the wizard is still sent to step 1 with
    // focus on the project tree.
    return Recusa{aviso, 1, FocoRecusa::ArvoreProjetos};
}

std::optional<Recusa> RecusaEtapa6(const QStringList& converte, const DeparasDoProjeto& deparas)
{
    // Lines of only whitespace do not count; at least one line with text is needed.
    bool vazia = true;
    for (const QString& linha : converte)
        if (!linha.trimmed().isEmpty())
            vazia = false;
    if (vazia)
        return Recusa{QStringLiteral("Selecione Uma Tabela para Ser Convertida/Migrada Antes de Prosseguir! "), 5,
                      FocoRecusa::Nenhum};
    // Without the callback or without active mappings, the per-table check is skipped.
    if (!deparas.ativos || deparas.ativos() <= 0)
        return std::nullopt;
    for (const QString& linha : converte) {
        const LinhaListaTabelas tabela = LerLinhaListaTabelas(linha);
        bool numero = false;
        tabela.id.toLongLong(&numero);
        // A line without an id names no table of the project: it has no value mapping.
        if (!numero || !deparas.semArquivo || deparas.semArquivo(tabela.id) <= 0)
            continue;
        // Only the first table with a mapping that lacks a file is reported; the wizard stays on
        // step 5 with focus on PesquisaConverte.
        return Recusa{QStringLiteral("Atenção não existe arquivo vinculado a um do(s) depara(s) para a Tabela ")
                          + tabela.nome + QLatin1Char(' ')
                          + QStringLiteral("Não será possível Converte-la. Se não deseja utlizar depara para esta ")
                          + QStringLiteral("tabela desative o mesmo nas configurações."),
                      5, FocoRecusa::PesquisaConverte};
    }
    return std::nullopt;
}

ResultadoAvancar DecidirAvancar(const FatosAvancar& fatos)
{
    // From step 6 the target is 6 again, so Next there repeats step 6's check.
    const int destino = EtapaSeguinte(fatos.etapaAtual);
    if (auto r = RecusaPermissao(destino, fatos.etapaAtual, fatos.controleUsuarioAtivo, fatos.permissaoEtapa))
        return {r->etapa, r->aviso, r->foco};
    std::optional<Recusa> recusa;
    // Steps 3, 4 and 5 have no refusal beyond the permission check.
    if (destino == 2)
        recusa = RecusaEtapa2(fatos.conversaoAtualId, fatos.idioma);
    else if (destino == 6)
        recusa = RecusaEtapa6(fatos.converte, fatos.deparas);
    if (recusa)
        return {recusa->etapa, recusa->aviso, recusa->foco};
    return {destino, QString(), FocoRecusa::Nenhum};
}

TituloEtapa TituloDaEtapa(int etapa)
{
    switch (etapa) {
    case 2:
        return {QStringLiteral("Etapa 2 de 6 - Selecione Banco de Dados de Origem e Destino"),
                QStringLiteral("Selecione o Banco de Dados de Origem e Destino e Clique em Avançar")};
    case 3:
        return {QStringLiteral("Etapa 3 de 6 - Lembrete"),
                QStringLiteral("Verifique as Anotações Abaixo e Depois Clique em Avançar")};
    case 4:
        return {QStringLiteral("Etapa 4 de 6 - Ligações Tabelas de Destino e Origem/SQL"),
                QStringLiteral("Verifique as Ligações das Tabelas Destino e Origem/SQL a Serem Processadas e Clique em "
                               "Avançar")};
    case 5:
        return {QStringLiteral("Etapa 5 de 6 - Selecione as Tabelas a Serem Convertidas"),
                QStringLiteral("Selecione as Tabelas a Serem Convertidas e Clique em Avançar")};
    case 6:
        return {QStringLiteral("Etapa 6 de 6 - Migração/ETL"),
                QStringLiteral("Etapa Final Após Configurar as Etapas Anteriores Clique em Script e Execute a Opção "
                               "Desejada.")};
    default:
        // Step 1 and any unknown number get empty texts.
        return {};
    }
}

JanelaDaEtapa JanelaParaEtapa(int etapa, const QString& preferencia)
{
    // Only the first line of the preference is read, and only M after trimming means maximized; a
    // first line of " M " counts, while "m" does not.
    const bool maximizada = preferencia.trimmed().section(QLatin1Char('\n'), 0, 0).trimmed() == QLatin1String("M");
    switch (etapa) {
    case 1:
        return {maximizada, 0};
    case 2:
        // In the normal state, steps 2 and 5 get outer widths of 448 and 795; when maximized, 0
        // keeps the width.
        return {maximizada, maximizada ? 0 : 448};
    case 5:
        return {maximizada, maximizada ? 0 : 795};
    default:
        // Every other step, including 3, 4 and 6, is maximized whatever the preference.
        return {true, 0};
    }
}
