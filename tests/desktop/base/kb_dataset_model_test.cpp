// The model over a knowledge-base dataset: rows and columns as the dataset holds them,
// read-only cells on the read-only colour, and edits written through the dataset.
#include "desktop/base/kb_dataset_model.h"
#include "tests/support/desktop_fixture.h"
#include "tests/support/kb_project.h"

#include <QAbstractItemModelTester>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <memory>

namespace {

class KbDatasetModelTest : public ::testing::Test {
protected:
    // Each test starts with a knowledge base holding one new project. That project is set as the
    // dataset's VESK_CONVERSAO_ID parameter before any test opens the dataset.
    void SetUp() override
    {
        t.conectarBaseConhecimento();
        projeto = InserirProjetoKb(t.dm.SQLConectionBaseOstravelt(), QStringLiteral("Projeto Modelo"));
        ds.setParametro(QStringLiteral("VESK_CONVERSAO_ID"), projeto);
    }
    // Inserts and posts one row in this project, then applies it to the database. The test treats
    // an empty string from aplicar as success; any other text fails it and is shown.
    void incluir(const QString& mensagem, const QString& ativa)
    {
        ds.inserir();
        ds.definir(QStringLiteral("VESK_CONVERSAO_ID"), projeto);
        ds.definir(QStringLiteral("VESK_EXCEPTION_IGNORE_MESSAGE"), mensagem);
        ds.definir(QStringLiteral("VESK_EXCEPTION_IGNORE_ACTIVE"), ativa);
        ds.postar();
        ASSERT_EQ(ds.aplicar(t.dm.SQLConectionBaseOstravelt()), QString());
    }
    // Reads the message straight from the table by id, bypassing the dataset, to confirm what was
    // actually written. It returns an empty string when the query fails or finds no row.
    QString mensagemNaBase(int id)
    {
        QSqlQuery q(t.dm.SQLConectionBaseOstravelt().database());
        q.prepare(QStringLiteral("SELECT VESK_EXCEPTION_IGNORE_MESSAGE FROM VESK_EXCEPTION_IGNORE "
                                 "WHERE VESK_EXCEPTION_IGNORE_ID = ?"));
        q.addBindValue(id);
        return q.exec() && q.next() ? q.value(0).toString() : QString();
    }

    DesktopFixture t;
    int projeto = 0;
    // This is a reference into t's data module. It must stay declared after t, because members are
    // initialised in declaration order.
    KbDataset& ds = t.dm.datasets().cdsExcecaoIgnorar();
};

}  // namespace

TEST_F(KbDatasetModelTest, ShowsTheRowsAndFollowsTheDataset)
{
    // The model is built before the dataset is opened. It must show zero rows until abrir, then
    // follow the dataset without being reset by hand.
    KbDatasetModel modelo(ds);
    QAbstractItemModelTester verificador(&modelo, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Two fields get only one title. The second column falls back to its field name, as the header
    // check below shows.
    modelo.setColumns({QStringLiteral("VESK_EXCEPTION_IGNORE_MESSAGE"), QStringLiteral("VESK_EXCEPTION_IGNORE_ACTIVE")},
                      {QStringLiteral("Mensagem")});
    EXPECT_EQ(modelo.rowCount(), 0);   // not open yet
    ds.abrir(t.dm.SQLConectionBaseOstravelt());
    incluir(QStringLiteral("deadlock \"<&>\" ação"), QStringLiteral("S"));
    incluir(QStringLiteral("timeout"), QStringLiteral("N"));
    ASSERT_EQ(modelo.rowCount(), 2);
    EXPECT_EQ(modelo.columnCount(), 2);
    EXPECT_EQ(modelo.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Mensagem"));
    EXPECT_EQ(modelo.headerData(1, Qt::Horizontal).toString(), QStringLiteral("VESK_EXCEPTION_IGNORE_ACTIVE"));
    EXPECT_EQ(modelo.index(0, 0).data().toString(), QStringLiteral("deadlock \"<&>\" ação"));

    // The row being inserted shows last, with what is typed so far.
    ds.inserir();
    // A row being inserted appears at once as the last row, before it is posted. cancelar removes
    // it again.
    EXPECT_EQ(modelo.rowCount(), 3);
    ds.definir(QStringLiteral("VESK_EXCEPTION_IGNORE_MESSAGE"), QStringLiteral("nova"));
    EXPECT_EQ(modelo.index(2, 0).data().toString(), QStringLiteral("nova"));
    ds.cancelar();
    EXPECT_EQ(modelo.rowCount(), 2);
}

TEST_F(KbDatasetModelTest, TwoWindowsOverOneDatasetBothFollowItWhicheverCloseFirst)
{
    ds.abrir(t.dm.SQLConectionBaseOstravelt());
    auto primeiro = std::make_unique<KbDatasetModel>(ds);
    auto segundo = std::make_unique<KbDatasetModel>(ds);
    for (KbDatasetModel* m : {primeiro.get(), segundo.get()})
        new QAbstractItemModelTester(m, QAbstractItemModelTester::FailureReportingMode::Fatal, m);
    incluir(QStringLiteral("deadlock"), QStringLiteral("S"));
    EXPECT_EQ(primeiro->rowCount(), 1);
    EXPECT_EQ(segundo->rowCount(), 1);

    // The first window closes: the second still follows, and nothing calls the closed one.
    primeiro.reset();
    incluir(QStringLiteral("timeout"), QStringLiteral("N"));
    EXPECT_EQ(segundo->rowCount(), 2);
    segundo.reset();
    incluir(QStringLiteral("lock"), QStringLiteral("S"));
    // Once both models are gone, the dataset still accepts inserts and holds all three rows.
    EXPECT_EQ(ds.quantidade(), 3);
}

TEST_F(KbDatasetModelTest, EditableGridWritesThroughTheDatasetAndMarksReadOnlyCells)
{
    ds.abrir(t.dm.SQLConectionBaseOstravelt());
    incluir(QStringLiteral("antes"), QStringLiteral("S"));
    KbDatasetModel modelo(ds);
    QAbstractItemModelTester verificador(&modelo, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // With the connection given, an edit in the grid is written to the database at once, as
    // mensagemNaBase confirms below.
    modelo.setEditable(true, &t.dm.SQLConectionBaseOstravelt());
    modelo.setReadOnlyFields({QStringLiteral("VESK_EXCEPTION_IGNORE_ACTIVE")});
    const int colMensagem = modelo.columnOf(QStringLiteral("VESK_EXCEPTION_IGNORE_MESSAGE"));
    const int colAtiva = modelo.columnOf(QStringLiteral("VESK_EXCEPTION_IGNORE_ACTIVE"));
    EXPECT_TRUE(modelo.flags(modelo.index(0, colMensagem)) & Qt::ItemIsEditable);
    EXPECT_FALSE(modelo.flags(modelo.index(0, colAtiva)) & Qt::ItemIsEditable);
    // A read-only cell loses Qt::ItemIsEditable and gets the light yellow background (FF, FF, E0).
    // An editable cell has no background value at all.
    EXPECT_EQ(modelo.index(0, colAtiva).data(Qt::BackgroundRole).value<QColor>(), QColor(0xFF, 0xFF, 0xE0));
    EXPECT_FALSE(modelo.index(0, colMensagem).data(Qt::BackgroundRole).isValid());

    const int id = ds.valor(0, QStringLiteral("VESK_EXCEPTION_IGNORE_ID")).toInt();
    EXPECT_TRUE(modelo.setData(modelo.index(0, colMensagem), QStringLiteral("depois 'aspas'")));
    EXPECT_EQ(mensagemNaBase(id), QStringLiteral("depois 'aspas'"));
    // setData on the read-only column returns false.
    EXPECT_FALSE(modelo.setData(modelo.index(0, colAtiva), QStringLiteral("N")));

    // A value the dataset refuses leaves nothing pending and nothing written.
    QStringList falhas;
    // writeFailed carries the dataset's message. A 501-character text exceeds the field's limit,
    // and the message names 500.
    QObject::connect(&modelo, &KbDatasetModel::writeFailed, [&](const QString& m) { falhas << m; });
    EXPECT_FALSE(modelo.setData(modelo.index(0, colMensagem), QString(501, QLatin1Char('x'))));
    ASSERT_EQ(falhas.size(), 1);
    EXPECT_TRUE(falhas.first().contains(QStringLiteral("500")));
    // After a refused write there are no pending changes, the dataset is back to Navegando, and
    // the database still holds the previous value.
    EXPECT_EQ(ds.alteracoesPendentes(), 0);
    EXPECT_EQ(ds.estado(), KbDataset::Estado::Navegando);
    EXPECT_EQ(mensagemNaBase(id), QStringLiteral("depois 'aspas'"));
}

TEST(KbDatasetModel, DisplaysDatesAndTimesAsTheGridsDo)
{
    // Dates show as dd/MM/yyyy and times as HH:mm:ss, both zero-padded: QTime(7, 5, 3) becomes
    // "07:05:03". An invalid variant gives an empty string.
    EXPECT_EQ(KbDatasetModel::displayText(QDate(2024, 3, 9)), QStringLiteral("09/03/2024"));
    EXPECT_EQ(KbDatasetModel::displayText(QTime(7, 5, 3)), QStringLiteral("07:05:03"));
    EXPECT_EQ(KbDatasetModel::displayText(QDateTime(QDate(2024, 3, 9), QTime(23, 0))),
              QStringLiteral("09/03/2024 23:00:00"));
    EXPECT_EQ(KbDatasetModel::displayText(QVariant()), QString());
}
