// The common window's edit and grid menus: items added once, the memo commands, the
// export asking for a file and opening it, the field types of a source query and the
// column widths.
#include "desktop/base/common_menus.h"
#include "desktop/base/grid_view.h"
#include "desktop/base/memo_viewer.h"
#include "desktop/base/tfrm_comum.h"
#include "tests/support/desktop_fixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Separators become "-" so a menu's items and sections compare as one list.
QStringList textos(const QMenu& menu)
{
    QStringList r;
    for (const QAction* a : menu.actions())
        r << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return r;
}

// Column 0's caption is longer than its values and column 1's is shorter, so AjustarCampos has one
// case where the caption wins and one where the value wins.
QStandardItemModel* modeloGrade(QObject* dono, int linhas)
{
    // The model is parented to dono, which frees it.
    auto* m = new QStandardItemModel(linhas, 2, dono);
    m->setHorizontalHeaderLabels({QStringLiteral("NOME_COMPLETO_DO_CLIENTE"), QStringLiteral("ID")});
    for (int l = 0; l < linhas; ++l) {
        m->setData(m->index(l, 0), QStringLiteral("Maria"));
        m->setData(m->index(l, 1), QStringLiteral("Um texto bem mais longo que o título %1").arg(l));
    }
    return m;
}

}  // namespace

TEST(CommonMenus, EditMenuItemsAreAddedOnceAndActOnTheBoundMemo)
{
    DesktopFixture t;
    TfrmComum janela(t.dm);
    QMenu menu;
    menu.setObjectName(QStringLiteral("PopupMenu1"));
    auto* memo = new QPlainTextEdit(&janela);
    auto* outro = new QPlainTextEdit(&janela);
    // The first call binds the menu to outro; the second must rebind it to memo without adding the
    // items again.
    janela.menus().SetConfigBasicasPopMenu(&menu, nullptr, outro);
    janela.menus().SetConfigBasicasPopMenu(&menu, nullptr, memo);   // replaces the binding
    EXPECT_EQ(textos(menu), (QStringList{QStringLiteral("Recortar"), QStringLiteral("Copiar"), QStringLiteral("Colar"),
                                         QStringLiteral("-"), QStringLiteral("Selecionar Tudo")}));
    // Each item's object name is the menu's name plus the item's name plus "1".
    const QStringList nomes{QStringLiteral("PopupMenu1Recortar1"), QStringLiteral("PopupMenu1Copiar1"),
                            QStringLiteral("PopupMenu1Colar1"), QStringLiteral("PopupMenu1SelecionarTudo1")};
    for (const QString& nome : nomes)
        EXPECT_NE(menu.findChild<QAction*>(nome), nullptr) << nome.toStdString();
    EXPECT_EQ(menu.findChild<QAction*>(QStringLiteral("PopupMenu1Copiar1"))->shortcut(), QKeySequence::Copy);

    memo->setPlainText(QStringLiteral("texto do memo"));
    menu.findChild<QAction*>(QStringLiteral("PopupMenu1SelecionarTudo1"))->trigger();
    menu.findChild<QAction*>(QStringLiteral("PopupMenu1Copiar1"))->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("texto do memo"));
    // The commands acted only on memo; outro, the old binding, has no selection.
    EXPECT_EQ(outro->textCursor().selectedText(), QString());
}

TEST(CommonMenus, GridMenuExportsToTheFileTheUserNamesAndOpensIt)
{
    DesktopFixture t;
    TfrmComum janela(t.dm);
    auto* grade = new GridView(&janela);
    grade->setSourceModel(modeloGrade(&janela, 3));
    QMenu menu;
    janela.menus().SetConfigPopMenuGrid(&menu, grade, QString(), QStringLiteral("Origem"));
    // A second call with the same grid must not duplicate any item.
    janela.menus().SetConfigPopMenuGrid(&menu, grade, QString(), QStringLiteral("Origem"));
    EXPECT_EQ(textos(menu), (QStringList{QStringLiteral("Exportar para &XML"), QStringLiteral("Exportar para &HTML"),
                                         QStringLiteral("Exportar para &TXT"), QStringLiteral("Exportar para &XLS"),
                                         QStringLiteral("-"), QStringLiteral("Mostar Tipo &Campos"),
                                         QStringLiteral("Ajustar Campos")}));
    EXPECT_EQ(menu.findChild<QAction*>(QStringLiteral("AjustarCampos1"))->shortcut(),
              QKeySequence(QStringLiteral("Ctrl+A")));

    // Cancelled: nothing written, nothing opened.
    menu.findChild<QAction*>(QStringLiteral("ExportarparaTXT1"))->trigger();
    // The file dialog was shown once even though it was cancelled.
    EXPECT_EQ(t.ui.dialogosArquivo.size(), 1);
    EXPECT_TRUE(t.ui.enderecosAbertos.isEmpty());

    QTemporaryDir pasta;
    struct Caso {
        const char* item;
        const char* arquivo;
        const char* gravado;
    };
    // A missing extension is added per format (.xml, .txt, .xlsx for XLS) and a given one is kept,
    // as with grade.html.
    const Caso casos[] = {{"ExportarparaXML1", "grade", "grade.xml"},
                          {"ExportarparaHTML1", "grade.html", "grade.html"},
                          {"ExportarparaTXT1", "grade", "grade.txt"},
                          {"ExportarparaXLS1", "grade", "grade.xlsx"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.item);
        t.ui.enderecosAbertos.clear();
        t.ui.arquivo = pasta.filePath(QLatin1String(c.arquivo));
        menu.findChild<QAction*>(QLatin1String(c.item))->trigger();
        const QString gravado = pasta.filePath(QLatin1String(c.gravado));
        EXPECT_TRUE(QFile::exists(gravado));
        EXPECT_EQ(t.ui.enderecosAbertos, QList<QUrl>{QUrl::fromLocalFile(gravado)});
        EXPECT_TRUE(t.ui.erros.isEmpty()) << t.ui.erros.join(QLatin1Char('\n')).toStdString();
        // Every wait indicator opened during an export has been closed again.
        EXPECT_EQ(t.ui.aguardesAbertos, 0);
    }

    // A file that cannot be written: the error is shown, nothing is opened.
    t.ui.enderecosAbertos.clear();
    // The folder does not exist, so writing the file fails.
    t.ui.arquivo = pasta.filePath(QStringLiteral("não existe/grade.txt"));
    menu.findChild<QAction*>(QStringLiteral("ExportarparaTXT1"))->trigger();
    EXPECT_EQ(t.ui.erros.size(), 1);
    EXPECT_TRUE(t.ui.enderecosAbertos.isEmpty());
}

TEST(CommonMenus, AjustarCamposFitsTheLongerOfCaptionAndCurrentValue)
{
    DesktopFixture t;
    TfrmComum janela(t.dm);
    auto* grade = new GridView(&janela);
    grade->setSourceModel(modeloGrade(&janela, 0));
    janela.menus().AjustarCampos(grade);
    // No row: the captions' lengths.
    EXPECT_EQ(grade->columnWidth(0), grade->widthForText(QStringLiteral("NOME_COMPLETO_DO_CLIENTE")));
    EXPECT_EQ(grade->columnWidth(1), grade->widthForText(QStringLiteral("ID")));

    auto* cheia = new GridView(&janela);
    cheia->setSourceModel(modeloGrade(&janela, 2));
    // Row 1 is current, so its value, ending in "1", is the one measured, not row 0's.
    cheia->setCurrentSourceRow(1);
    janela.menus().AjustarCampos(cheia);
    EXPECT_EQ(cheia->columnWidth(0), cheia->widthForText(QStringLiteral("NOME_COMPLETO_DO_CLIENTE")));
    EXPECT_EQ(cheia->columnWidth(1), cheia->widthForText(QStringLiteral("Um texto bem mais longo que o título 1")));
}

TEST(CommonMenus, MostrarTipoCamposListsTheSourceQuerysFields)
{
    DesktopFixture t;
    TfrmComum janela(t.dm);
    // SQL made only of spaces counts as none: a warning, no query.
    janela.menus().MostrarTipoCampos(QStringLiteral("   "), QStringLiteral("Origem"));
    EXPECT_EQ(t.ui.avisos, QStringList{QStringLiteral("Não hà SQL para ser Executado.")});

    QTemporaryDir pasta;
    const QString arquivo = createSqliteFile(pasta.path());
    execOnSqlite(arquivo, {QStringLiteral("CREATE TABLE CLIENTES (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(60))")});
    // Opens the origin connection on the new SQLite file so the query below has a table to
    // describe.
    ASSERT_TRUE(t.dm.ConectarBase(QStringLiteral("SQLite"), QString(), arquivo, QString(), QString(), QString(),
                                  QString(), nullptr, false, false, QString(), &t.dm.ZConnectionOrigem(), nullptr))
        << t.ui.erros.join(QLatin1Char('\n')).toStdString();
    // Sets the origin base type so the field listing knows which database it is reading.
    t.dm.contexto().alterar([](ContextoExecucao& c) { c.TipoBaseOrigem = QStringLiteral("SQLite"); });
    janela.menus().MostrarTipoCampos(QStringLiteral("SELECT ID, NOME FROM CLIENTES"), QStringLiteral("Origem"));
    // A wait message is shown while the query runs and is closed afterwards.
    EXPECT_EQ(t.ui.aguardes.value(0), QStringLiteral("Aguarde Validando Ligações..."));
    EXPECT_EQ(t.ui.aguardesAbertos, 0);
    auto* visor = janela.findChild<TAFrm*>();
    ASSERT_NE(visor, nullptr);
    EXPECT_EQ(visor->windowTitle(), QStringLiteral("Campos"));
    const QStringList linhas = visor->memo()->toPlainText().split(QLatin1Char('\n'));
    // Four lines: a header, a blank line, then one "index - name (type…" line per selected field
    // in query order.
    ASSERT_EQ(linhas.size(), 4);
    EXPECT_EQ(linhas[0], QStringLiteral("Campos Tabela Origem..."));
    EXPECT_EQ(linhas[1], QString());
    EXPECT_TRUE(linhas[2].startsWith(QStringLiteral("0 - ID ("))) << linhas[2].toStdString();
    EXPECT_TRUE(linhas[3].startsWith(QStringLiteral("1 - NOME ("))) << linhas[3].toStdString();
    // Closes the origin connection before the temporary folder holding the file is removed.
    t.dm.ZConnectionOrigem().close();
}
