// What Avançar decides from the facts of one click: the step it ends on and the warning,
// for every refusal (permission, no project, nothing to run, a value mapping without its
// file) and the plain moves; plus the step titles and window states.
#include "desktop/wizard/regras_navegacao.h"

#include <gtest/gtest.h>

namespace {

const QString kPortugues = QStringLiteral("Português(Brasil)");

// One Avançar case. It gives the facts of a click (step, user-control flag, permission, project,
// tables to convert, value-mapping counts) and the expected step, warning and focus.
struct CasoAvancar {
    const char* caso;
    int etapa;
    // The user-control flag as text. " S " with spaces still counts as on, as one of the cases
    // shows.
    const char* controle;
    bool permitido;
    int projeto;
    QStringList converte;
    // Active value mappings. When this is 0, semArquivo has no effect: "step 5 with tables, no
    // value mapping" gives 5 files missing and still moves to step 6.
    qint64 deparasAtivos;
    qint64 deparasSemArquivo;
    int etapaFinal;
    QString aviso;
    FocoRecusa foco;
};

}  // namespace

TEST(RegrasNavegacao, NextEndsOnTheStepAndWarningOfEachCase)
{
    const QString semProjeto =
        QStringLiteral("Selecione Uma Conversão Antes de Prosseguir! \r\nDuplo Clique para Selecionar a Conversão.");
    const QString semTabela = QStringLiteral("Selecione Uma Tabela para Ser Convertida/Migrada Antes de Prosseguir! ");
    const QString semArquivo = QStringLiteral(
        "Atenção não existe arquivo vinculado a um do(s) depara(s) para a Tabela CLIENTES Não será possível "
        "Converte-la. Se não deseja utlizar depara para esta tabela desative o mesmo nas configurações.");
    // The name "CLIENTES" appears in the missing-file warning, and the number in parentheses is
    // the id the semArquivo callback is asked about ("12").
    const QStringList umaTabela{QStringLiteral("CLIENTES(12)")};
    // A permission refusal names the step being entered: at step 2 the warning says "Etapa 3". At
    // step 1 with no project and no permission, the permission warning wins, so permission is
    // checked before the project.
    const CasoAvancar casos[] = {
        {"step 1 without a project", 1, "N", true, 0, {}, 0, 0, 1, semProjeto, FocoRecusa::ArvoreProjetos},
        {"step 1 with a project", 1, "N", true, 7, {}, 0, 0, 2, {}, FocoRecusa::Nenhum},
        {"user control off ignores permissions", 2, "N", false, 7, {}, 0, 0, 3, {}, FocoRecusa::Nenhum},
        {"user control on, permission granted", 2, "S", true, 7, {}, 0, 0, 3, {}, FocoRecusa::Nenhum},
        {"user control on, no permission", 2, " S ", false, 7, {}, 0, 0, 2,
         QStringLiteral("Usuário Sem Permissão de Acesso a Etapa 3"), FocoRecusa::Nenhum},
        {"permission checked before the project", 1, "S", false, 0, {}, 0, 0, 1,
         QStringLiteral("Usuário Sem Permissão de Acesso a Etapa 2"), FocoRecusa::Nenhum},
        {"step 5 with nothing to run", 5, "N", true, 7, {}, 0, 0, 5, semTabela, FocoRecusa::Nenhum},
        {"step 5 with blank lines only", 5, "N", true, 7, {QStringLiteral("  ")}, 0, 0, 5, semTabela,
         FocoRecusa::Nenhum},
        {"step 5 with tables, no value mapping", 5, "N", true, 7, umaTabela, 0, 5, 6, {}, FocoRecusa::Nenhum},
        {"step 5, value mappings all with files", 5, "N", true, 7, umaTabela, 2, 0, 6, {}, FocoRecusa::Nenhum},
        {"step 5, a value mapping without file", 5, "N", true, 7, umaTabela, 2, 1, 5, semArquivo,
         FocoRecusa::PesquisaConverte},
        {"step 6 enters step 6 again", 6, "N", true, 7, umaTabela, 0, 0, 6, {}, FocoRecusa::Nenhum},
        {"step 3 goes on", 3, "N", true, 7, {}, 0, 0, 4, {}, FocoRecusa::Nenhum},
    };
    for (const CasoAvancar& c : casos) {
        SCOPED_TRACE(c.caso);
        QStringList idsPerguntados;
        FatosAvancar f;
        f.etapaAtual = c.etapa;
        f.controleUsuarioAtivo = QString::fromUtf8(c.controle);
        // Returns the same answer whatever step is asked about.
        f.permissaoEtapa = [&](int) { return c.permitido; };
        f.conversaoAtualId = c.projeto;
        f.idioma = kPortugues;
        f.converte = c.converte;
        f.deparas.ativos = [&] { return c.deparasAtivos; };
        // Records every id it is asked for, so the loop can check it is called with the table's id
        // alone.
        f.deparas.semArquivo = [&](const QString& id) {
            idsPerguntados << id;
            return c.deparasSemArquivo;
        };
        const ResultadoAvancar r = DecidirAvancar(f);
        EXPECT_EQ(r.etapa, c.etapaFinal);
        EXPECT_EQ(r.aviso, c.aviso);
        EXPECT_EQ(r.foco, c.foco);
        // Checked only at step 5 with active mappings. That is the only situation where the
        // missing-file count is looked at.
        if (c.deparasAtivos > 0 && c.etapa == 5)
            EXPECT_EQ(idsPerguntados, QStringList{QStringLiteral("12")});
    }
}

TEST(RegrasNavegacao, StepTwoWarningFollowsTheLanguage)
{
    // With no project, the step-2 refusal follows the language; here English gives an English
    // warning.
    EXPECT_EQ(RecusaEtapa2(0, QStringLiteral("Inglês"))->aviso,
              QStringLiteral("Select One Before Continuing Conversion! \r\nDouble Click to Select the Conversion."));
    // A language without texts still refuses, silently.
    const auto outra = RecusaEtapa2(0, QStringLiteral("Klingon"));
    ASSERT_TRUE(outra.has_value());
    EXPECT_TRUE(outra->aviso.isEmpty());
    EXPECT_EQ(outra->etapa, 1);
    // With a project (id 3), there is no refusal at all, so the optional comes back empty.
    EXPECT_FALSE(RecusaEtapa2(3, QStringLiteral("Klingon")).has_value());
}

TEST(RegrasNavegacao, BackStopsAtTheFirstStepAndNextAtTheLast)
{
    // Back never goes below step 1, and Next never goes past step 6.
    EXPECT_EQ(EtapaAnterior(1), 1);
    EXPECT_EQ(EtapaAnterior(4), 3);
    EXPECT_EQ(EtapaSeguinte(6), 6);
    EXPECT_EQ(EtapaSeguinte(1), 2);
}

TEST(RegrasNavegacao, WindowStateOfEachStepFollowsThePreference)
{
    struct Caso {
        int etapa;
        const char* preferencia;
        bool maximizada;
        int largura;
    };
    // Steps 3, 4 and 6 are always maximized. Steps 1, 2 and 5 are maximized only for "M",
    // otherwise they use widths 0, 448 and 795. " M \r\nN" counts as "M", so only the trimmed
    // first line is read.
    const Caso casos[] = {
        {1, "M", true, 0},  {1, "N", false, 0}, {1, "", false, 0},   {2, "M", true, 0},   {2, "N", false, 448},
        {2, "", false, 448}, {3, "N", true, 0},  {4, "", true, 0},    {5, "M", true, 0},   {5, "x", false, 795},
        {6, "N", true, 0},  {2, " M \r\nN", true, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.etapa) + " " + c.preferencia);
        const JanelaDaEtapa j = JanelaParaEtapa(c.etapa, QString::fromUtf8(c.preferencia));
        EXPECT_EQ(j.maximizada, c.maximizada);
        EXPECT_EQ(j.largura, c.largura);
    }
}

TEST(RegrasNavegacao, TitlesOfTheSteps)
{
    // The step titles count the steps out of 6.
    EXPECT_EQ(TituloDaEtapa(2).etapa, QStringLiteral("Etapa 2 de 6 - Selecione Banco de Dados de Origem e Destino"));
    EXPECT_EQ(TituloDaEtapa(3).observacao, QStringLiteral("Verifique as Anotações Abaixo e Depois Clique em Avançar"));
    EXPECT_EQ(TituloDaEtapa(5).etapa, QStringLiteral("Etapa 5 de 6 - Selecione as Tabelas a Serem Convertidas"));
    EXPECT_EQ(TituloDaEtapa(6).etapa, QStringLiteral("Etapa 6 de 6 - Migração/ETL"));
}
