// The window of all value mappings and the step-4 tab "&6 - Depara": one editor page per
// active mapping in alias order, the tab built, kept, rebuilt and removed as the mappings
// change, and the filter that shows only the current link's editors.
#include "tests/support/value_mapping_project.h"

#include "editors/mappings/abas_depara.h"
#include "editors/mappings/tfrm_from_to_all.h"
#include "editors/mappings/tfrm_from_to_user.h"

#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

class TodosDepara : public ::testing::Test {
protected:
    void SetUp() override
    {
        EXIGIR_BASE(c.origem());
        TabelaDeTeste outra;
        outra.destino = QStringLiteral("ESTADOS");
        outra.origem = QStringLiteral("CLIENTES");
        outraTabela = c.kb.incluirTabela(c.projeto, outra);
        estados = c.incluirDepara({{QStringLiteral("VESK_FROMTO_SETTINGS_ALIAS"), QStringLiteral("B Estados")}});
        inativo = c.incluirDepara({{QStringLiteral("VESK_FROMTO_SETTINGS_ALIAS"), QStringLiteral("A Inativo")},
                                   {QStringLiteral("VESK_FROMTO_SETTINGS_FIELD_T_GT"), QStringLiteral("NOME")},
                                   {QStringLiteral("VESK_FROMTO_SETTINGS_ACTIVE"), QStringLiteral("N")}});
        siglas = c.kb.incluirDepara(c.projeto, outraTabela,
                                    {{QStringLiteral("VESK_FROMTO_SETTINGS_ALIAS"), QStringLiteral("C Siglas")},
                                     {QStringLiteral("VESK_FROMTO_SETTINGS_TABLE_T"), QStringLiteral("ESTADOS")}});
        // The step-4 page control with its five own pages.
        for (const char* titulo : {"&1 - Tabelas Destino", "&2 - SQL/Tabela Origem", "&3 - Mapeamento de Campos",
                                   "&4 - Gatilhos", "&5 - Condição Limpar Dados Tabela Destino"})
            passo4.addTab(new QWidget, QString::fromUtf8(titulo));
    }

    QStringList paginas(const TfrmFromToAll& form) const
    {
        QStringList r;
        QTabWidget* abas = form.pgControlFromToAll();
        for (int i = 0; i < abas->count(); ++i)
            r << abas->widget(i)->objectName() + QLatin1Char(':') + abas->tabText(i).trimmed()
                     + (abas->isTabVisible(i) ? QString() : QStringLiteral("(oculta)"));
        return r;
    }

    CenarioDepara c{BaseReal::SQLite, BaseReal::SQLite};
    int outraTabela = 0, estados = 0, inativo = 0, siglas = 0;
    QTabWidget passo4;
};

TEST_F(TodosDepara, OnePagePerActiveMappingInAliasOrderEachEditorKnowingItsLink)
{
    TfrmFromToAll form(c.dm());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("De/para"));
    form.GetOpenAllFromTo(QStringLiteral("Out_"));
    EXPECT_EQ(paginas(form), QStringList({QStringLiteral("TabSheet_frmFromToUser_Out_%1:B Estados").arg(estados),
                                          QStringLiteral("TabSheet_frmFromToUser_Out_%1:C Siglas").arg(siglas)}));
    EXPECT_EQ(form.pgControlFromToAll()->currentIndex(), 0);
    TfrmFromToUser* editor = form.editorDaPagina(1);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->objectName(), QStringLiteral("frmFromToUser_Out_%1").arg(siglas));
    EXPECT_EQ(editor->tag(), outraTabela);
    EXPECT_EQ(editor->FConversaoId, c.projeto);
    EXPECT_EQ(editor->FTipoBaseOrig, c.tipoOrigem());
    // Opening again reuses the pages.
    QPointer<TfrmFromToUser> antes = form.editorDaPagina(0);
    form.GetOpenAllFromTo(QStringLiteral("Out_"));
    EXPECT_EQ(form.pgControlFromToAll()->count(), 2);
    EXPECT_EQ(form.editorDaPagina(0), antes.data());
}

TEST_F(TodosDepara, AProjectWithoutActiveMappingsGivesAContainerWithoutPages)
{
    c.kb.executar(QStringLiteral("UPDATE VESK_FROMTO_SETTINGS SET VESK_FROMTO_SETTINGS_ACTIVE = 'N'"));
    TfrmFromToAll form(c.dm());
    form.GetOpenAllFromTo(QStringLiteral("Out_"));
    EXPECT_EQ(form.pgControlFromToAll()->count(), 0);
}

TEST_F(TodosDepara, TheStepFourTabIsBuiltKeptRebuiltAndRemovedAsTheMappingsChange)
{
    passo4.setCurrentIndex(3);
    CreateTabSheetDepara(c.dm(), passo4, false);
    ASSERT_EQ(passo4.count(), 6);
    EXPECT_EQ(passo4.tabText(5), QStringLiteral("&6 - Depara"));
    EXPECT_EQ(passo4.widget(5)->objectName(), QStringLiteral("TabSheet_frmFromToAllTab"));
    EXPECT_EQ(passo4.currentIndex(), 0);
    QPointer<TfrmFromToAll> form = FormDeparaTab(passo4);
    ASSERT_FALSE(form.isNull());
    EXPECT_TRUE(form->pnFromToAlBase()->isHidden());
    // Three mappings (one inactive) against two pages: the count differs, the tab is rebuilt.
    CreateTabSheetDepara(c.dm(), passo4, false);
    EXPECT_TRUE(form.isNull());
    form = FormDeparaTab(passo4);
    ASSERT_FALSE(form.isNull());
    EXPECT_EQ(paginas(*form).size(), 2);

    // Asked for, the tab is rebuilt; without mappings it goes.
    CreateTabSheetDepara(c.dm(), passo4, true);
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(passo4.count(), 6);
    c.kb.executar(QStringLiteral("DELETE FROM VESK_FROMTO_SETTINGS"));
    CreateTabSheetDepara(c.dm(), passo4, false);
    EXPECT_EQ(passo4.count(), 5);
    EXPECT_EQ(FormDeparaTab(passo4), nullptr);
}

TEST_F(TodosDepara, TheFilterShowsOnlyTheCurrentLinksEditors)
{
    CreateTabSheetDepara(c.dm(), passo4, false);
    TfrmFromToAll* form = FormDeparaTab(passo4);
    ASSERT_NE(form, nullptr);
    passo4.setCurrentIndex(5);
    EXPECT_TRUE(FiltrarAbasDepara(passo4, outraTabela, c.ui()));
    EXPECT_EQ(paginas(*form), QStringList({QStringLiteral("TabSheet_frmFromToUser_Tab%1:B Estados(oculta)").arg(estados),
                                           QStringLiteral("TabSheet_frmFromToUser_Tab%1:C Siglas").arg(siglas)}));
    EXPECT_EQ(form->pgControlFromToAll()->currentIndex(), 1);
    EXPECT_EQ(passo4.currentIndex(), 5);

    EXPECT_FALSE(FiltrarAbasDepara(passo4, 9999, c.ui()));
    EXPECT_EQ(c.ui().avisos, QStringList({QStringLiteral("Não à depara para a tabela selecionada.")}));
    EXPECT_EQ(passo4.currentIndex(), 0);
}

}  // namespace
