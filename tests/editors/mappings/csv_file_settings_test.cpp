// The CSV file settings window: one file's section of the folder's Schema.ini loaded,
// edited and written back (the staged reader then reads the new layout), other sections
// and lines kept byte for byte, the initial section of a folder without Schema.ini, reset.
#include "dbaccess/staged/staged_csv_schema.h"
#include "editors/mappings/tfrm_cfg_arq_csv.h"
#include "tests/support/desktop_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Gives an empty array when the file cannot be opened.
QByteArray ler(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void escrever(const QString& caminho, const QByteArray& conteudo)
{
    QFile f(caminho);
    // A failed open ends only this helper, as a fatal failure.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(conteudo);
}

// Looks up a child widget by object name; null when it is missing.
template <typename T>
T* filho(QWidget* w, const char* nome)
{
    return w->findChild<T*>(QLatin1String(nome));
}

}  // namespace

TEST(CsvFileSettings, EditedSectionIsWrittenBackAndReadWhileOtherSectionsStayByteForByte)
{
    DesktopFixture t;
    QTemporaryDir pasta;
    // Text ahead of the edited section, with a comment line and another file's section, all CRLF.
    // It must come back unchanged as the start of the file.
    const QByteArray outra = "; ajustes manuais\r\n[produtos.csv]\r\nColNameHeader=True\r\nFormat=Delimited(|)\r\n"
                             "Col1=ID Integer\r\n\r\n";
    escrever(pasta.filePath(QStringLiteral("Schema.ini")),
             outra + "[clientes.csv]\r\nColNameHeader=False\r\nFormat=Delimited(,)\r\nCharacterSet=ANSI\r\n");
    escrever(pasta.filePath(QStringLiteral("clientes.csv")), "1;Ana\r\n2;Bruno\r\n");

    QPointer<TfrmCfgArqCSV> janela = new TfrmCfgArqCSV(t.dm, pasta.path(), QStringLiteral("clientes.csv"));
    janela->open();
    // Waits until the window is shown so that the key clicks below reach the field.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(janela));
    EXPECT_FALSE(filho<QCheckBox>(janela, "chkColNameHeader")->isChecked());
    EXPECT_EQ(filho<QLineEdit>(janela, "edtDelimitador")->text(), QStringLiteral(","));
    // A missing decimal symbol shows as ".".
    EXPECT_EQ(filho<QLineEdit>(janela, "edtSimboloDecimal")->text(), QStringLiteral("."));
    EXPECT_EQ(filho<QLineEdit>(janela, "edtMaxScanRows")->text(), QStringLiteral("1"));   // key missing
    EXPECT_EQ(filho<QComboBox>(janela, "cbCharacterSet")->currentText(), QStringLiteral("ANSI"));

    filho<QLineEdit>(janela, "edtDelimitador")->setText(QStringLiteral(";"));
    filho<QComboBox>(janela, "cbCharacterSet")->setCurrentText(QStringLiteral("OEM"));
    filho<QLineEdit>(janela, "edtMaxScanRows")->clear();
    // Letters are refused, so "a5b0" leaves "50".
    QTest::keyClicks(filho<QLineEdit>(janela, "edtMaxScanRows"), QStringLiteral("a5b0"));   // digits only
    EXPECT_EQ(filho<QLineEdit>(janela, "edtMaxScanRows")->text(), QStringLiteral("50"));
    filho<QPushButton>(janela, "btnOk")->click();
    EXPECT_EQ(t.ui.informacoes.value(0), QStringLiteral("Configurações Salvas Com Sucesso."));
    // OK closes the window and deletes it, which nulls the QPointer.
    QTRY_VERIFY(janela.isNull());

    const QByteArray depois = ler(pasta.filePath(QStringLiteral("Schema.ini")));
    // Everything before the edited section is kept byte for byte; the rewritten section follows
    // it.
    EXPECT_TRUE(depois.startsWith(outra)) << depois.toStdString();
    // The staged reader, given "," as a fallback, now sees the edited values.
    const LayoutCsv layout = LerLayoutCsv(pasta.path(), QStringLiteral("clientes.csv"), QStringLiteral(","));
    EXPECT_TRUE(layout.temSecao);
    EXPECT_EQ(layout.delimitador, QLatin1Char(';'));
    EXPECT_EQ(layout.conjuntoCaracteres, QStringLiteral("OEM"));
    EXPECT_EQ(layout.maxLinhasAnalise, 50);
    // The other file's section still reads its own "|".
    const LayoutCsv produtos = LerLayoutCsv(pasta.path(), QStringLiteral("produtos.csv"), QStringLiteral(","));
    EXPECT_EQ(produtos.delimitador, QLatin1Char('|'));
}

TEST(CsvFileSettings, AFolderWithoutSchemaIniGetsTheInitialSectionAndResetRestoresIt)
{
    DesktopFixture t;
    QTemporaryDir pasta;
    // Creating the window is enough to write a Schema.ini into a folder that had none.
    QPointer<TfrmCfgArqCSV> janela = new TfrmCfgArqCSV(t.dm, pasta.path(), QStringLiteral("vendas.txt"));
    const QString ini = pasta.filePath(QStringLiteral("Schema.ini"));
    ASSERT_TRUE(QFile::exists(ini));
    // The initial section has MaxScanRows 0 and ANSI.
    EXPECT_EQ(filho<QLineEdit>(janela, "edtMaxScanRows")->text(), QStringLiteral("0"));
    EXPECT_EQ(filho<QComboBox>(janela, "cbCharacterSet")->currentText(), QStringLiteral("ANSI"));

    filho<QLineEdit>(janela, "edtDelimitador")->setText(QStringLiteral("#;"));   // only the first character stays
    filho<QCheckBox>(janela, "chkColNameHeader")->setChecked(true);
    // Calls the OK handler directly instead of clicking the button.
    janela->btnOkClick();
    QTRY_VERIFY(janela.isNull());
    EXPECT_TRUE(ler(ini).contains("ColNameHeader=True"));

    // A new window reads back what was saved: "#" and a header row.
    janela = new TfrmCfgArqCSV(t.dm, pasta.path(), QStringLiteral("vendas.txt"));
    EXPECT_EQ(filho<QLineEdit>(janela, "edtDelimitador")->text(), QStringLiteral("#"));
    EXPECT_TRUE(filho<QCheckBox>(janela, "chkColNameHeader")->isChecked());
    filho<QPushButton>(janela, "btnResetar")->click();
    // Index 1, because the save above posted the first information message.
    EXPECT_EQ(t.ui.informacoes.value(1), QStringLiteral("Configurações do Arquivo resetadas com Sucesso."));
    EXPECT_FALSE(filho<QCheckBox>(janela, "chkColNameHeader")->isChecked());
    EXPECT_EQ(filho<QLineEdit>(janela, "edtDelimitador")->text(), QStringLiteral(","));
    // Reset also writes the initial section back to the file.
    EXPECT_TRUE(ler(ini).contains("ColNameHeader=False"));
    filho<QPushButton>(janela, "btnFechar")->click();
    QTRY_VERIFY(janela.isNull());
}
