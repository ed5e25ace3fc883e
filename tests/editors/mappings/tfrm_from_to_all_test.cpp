// The window of all value mappings: one editor page per active mapping in alias order, and
// in the step-4 tab's page the filter that shows only the current link's editors.
#include "tests/support/value_mapping_project.h"

#include "editors/mappings/abas_depara.h"
#include "editors/mappings/tfrm_from_to_all.h"
#include "editors/mappings/tfrm_from_to_user.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

// Tests TfrmFromToAll, the window that gathers one TfrmFromToUser editor page per active value
// mapping, on a scenario with SQLite on both sides. SetUp adds a second table, ESTADOS, and three
// mappings. B Estados and the inactive A Inativo belong to the scenario's table, and C Siglas
// belongs to the new one, so alias order, the skipping of inactive mappings and the per-table
// filter each have a case. paginas flattens each tab into object name, trimmed title and a hidden
// mark so the page list compares as one string list.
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
    // Ids returned when the rows are added, used to build the expected object names and tags.
    int outraTabela = 0, estados = 0, inativo = 0, siglas = 0;
};

TEST_F(TodosDepara, OnePagePerActiveMappingInAliasOrderEachEditorKnowingItsLink)
{
    TfrmFromToAll form(c.dm());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("De/para"));
    // The prefix goes into each page and editor name together with the mapping id, as the expected
    // names show.
    form.GetOpenAllFromTo(QStringLiteral("Out_"));
    EXPECT_EQ(paginas(form), QStringList({QStringLiteral("TabSheet_frmFromToUser_Out_%1:B Estados").arg(estados),
                                          QStringLiteral("TabSheet_frmFromToUser_Out_%1:C Siglas").arg(siglas)}));
    EXPECT_EQ(form.pgControlFromToAll()->currentIndex(), 0);
    TfrmFromToUser* editor = form.editorDaPagina(1);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->objectName(), QStringLiteral("frmFromToUser_Out_%1").arg(siglas));
    // The editor's tag holds the id of the table its mapping belongs to, here the table added in
    // SetUp.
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

TEST_F(TodosDepara, InAPageTheContainerHidesItsButtonsAndTheFilterShowsOnlyTheLinksEditors)
{
    QWidget pagina;
    // Inside a page the container is named frmFromToAllTab, and its pages use the prefix Tab
    // instead of Out_.
    TfrmFromToAll* form = AbrirDeparaNaPagina(c.dm(), pagina);
    EXPECT_EQ(form->objectName(), QStringLiteral("frmFromToAllTab"));
    EXPECT_TRUE(form->pnFromToAlBase()->isHidden());
    // Opening again reuses the container.
    EXPECT_EQ(AbrirDeparaNaPagina(c.dm(), pagina), form);

    // Filtering by a table id hides pages of other tables' mappings and selects the first visible
    // page. It returns true when one shows, and an id with no mapping returns false.
    EXPECT_TRUE(FiltrarAbasDepara(*form, outraTabela));
    EXPECT_EQ(paginas(*form), QStringList({QStringLiteral("TabSheet_frmFromToUser_Tab%1:B Estados(oculta)").arg(estados),
                                           QStringLiteral("TabSheet_frmFromToUser_Tab%1:C Siglas").arg(siglas)}));
    EXPECT_EQ(form->pgControlFromToAll()->currentIndex(), 1);
    // Filtering again by the scenario's table brings B Estados back and selects it as page 0.
    EXPECT_TRUE(FiltrarAbasDepara(*form, c.tabela));
    EXPECT_EQ(form->pgControlFromToAll()->currentIndex(), 0);
    EXPECT_FALSE(FiltrarAbasDepara(*form, 9999));
}

}  // namespace
