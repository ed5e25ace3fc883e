// Step 4's commands on tables whose names are awkward on each kind of target: twins that
// differ only in letter case or accents, reserved words, quotes and blanks inside names.
// Creating a table from the source keeps its column names exactly and refuses a table of
// which no field could be read; emptying and dropping touch the selected table only.
#include "common/runtime/dm_ostravelt.h"
#include "dbaccess/dialect/field_type_mappers.h"
#include "editors/project/tfrm_aux_ocorrencia.h"
#include "tests/desktop/wizard/step4_helpers.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class Step4AwkwardTargetNames : public ::testing::TestWithParam<BaseReal> {};

// A name in the identifier quotes of the kind.
QString q(BaseReal base, const QString& nome)
{
    if (base == BaseReal::MariaDB)
        return QLatin1Char('`') + QString(nome).replace(QLatin1Char('`'), QStringLiteral("``")) + QLatin1Char('`');
    return QLatin1Char('"') + QString(nome).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// The rows of a table named exactly, -1 when there is no such table.
int linhasExatas(BaseDeTeste& b, const QString& nome)
{
    QSqlQuery consulta(b.conexao().database());
    if (!consulta.exec(QStringLiteral("SELECT COUNT(*) FROM ") + q(b.base(), nome)) || !consulta.next())
        return -1;
    return consulta.value(0).toInt();
}

// The columns of a table named exactly, as its statement reports them.
QStringList colunasExatas(BaseDeTeste& b, const QString& nome)
{
    QSqlQuery consulta(b.conexao().database());
    if (!consulta.exec(QStringLiteral("SELECT * FROM ") + q(b.base(), nome) + QStringLiteral(" WHERE 1 = 0")))
        return {QStringLiteral("ERRO: ") + consulta.lastError().text()};
    QStringList r;
    for (const TFieldDef& c : CamposDaConsulta(consulta, b.conexao().database()))
        r << c.FieldName;
    return r;
}

// The list item whose table is exactly that name, whatever quotes or schema the list shows.
QString itemExato(const ListaTabelasEtapa4* lista, const QString& nome)
{
    for (const QString& l : lista->linhas()) {
        QString n = ListaTabelasEtapa4::nomeTabela(l);
        if (n.startsWith(QLatin1String("public.")))
            n = n.mid(7);
        if ((n.startsWith(QLatin1Char('"')) && n.endsWith(QLatin1Char('"')))
            || (n.startsWith(QLatin1Char('`')) && n.endsWith(QLatin1Char('`')))) {
            const QChar aspa = n.front();
            n = n.mid(1, n.size() - 2).replace(QString(2, aspa), QString(aspa));
        }
        if (n == nome)
            return ListaTabelasEtapa4::nomeTabela(l);
    }
    return {};
}

QString textoJanela(TfrmFrameGetSetSelTablesConv& frame)
{
    return frame.frmAuxOcorrencia() ? frame.frmAuxOcorrencia()->linhas().join(QLatin1Char('\n')) : QString();
}

TEST_P(Step4AwkwardTargetNames, TheRightTableIsTouchedAndNamesArriveExactly)
{
    const BaseReal base = GetParam();
    ProjetoEtapa4 p(BaseReal::SQLite, base);
    EXIGIR_BASE(p.destino);
    p.origem.executar({QStringLiteral("CREATE TABLE \"order\" (id INTEGER NOT NULL PRIMARY KEY, \"x\"\"y\" VARCHAR(20), "
                                      "\"Nome Cliente\" VARCHAR(30), \"a;b\" VARCHAR(5))"),
                       QStringLiteral("INSERT INTO \"order\" VALUES (1, 'a\"b', 'Ana', 'z')")});

    // Twins on the target: in letter case where the kind tells them apart, in accents on all.
    struct Gemeos {
        QString alvo;
        QString outro;
    };
    QList<Gemeos> gemeos{{QStringLiteral("Ação"), QStringLiteral("AÇÃO")}};
    if (base != BaseReal::SQLite)
        gemeos.prepend({QStringLiteral("Clientes"), base == BaseReal::PostgreSQL ? QStringLiteral("clientes")
                                                                                  : QStringLiteral("CLIENTES")});
    QStringList preparo;
    for (const Gemeos& g : gemeos)
        for (const QString& nome : {g.alvo, g.outro})
            preparo << QStringLiteral("CREATE TABLE %1 (ID INTEGER)").arg(q(base, nome));
    preparo << QStringLiteral("CREATE TABLE %1 (ID INTEGER)").arg(q(base, QStringLiteral("group")));
    for (const Gemeos& g : gemeos)
        preparo << QStringLiteral("INSERT INTO %1 (ID) VALUES (1)").arg(q(base, g.alvo))
                << QStringLiteral("INSERT INTO %1 (ID) VALUES (1)").arg(q(base, g.outro))
                << QStringLiteral("INSERT INTO %1 (ID) VALUES (2)").arg(q(base, g.outro));
    preparo << QStringLiteral("INSERT INTO %1 (ID) VALUES (1)").arg(q(base, QStringLiteral("group")));
    p.destino.executar(preparo);
    p.conectar();
    p.t.ui.resposta = true;
    auto frame = frameEntrado(p);
    ListaTabelasEtapa4* destino = frame->lstBoxTablesDest();

    // Create: the source table order, its columns named exactly as the source holds them.
    selecionarItens(frame->lstBoxTablesOrigem(), {QStringLiteral("order")});
    QTest::mouseClick(frame->botao(QStringLiteral("btnCriar")), Qt::LeftButton);
    const QString criacao = textoJanela(*frame);
    EXPECT_FALSE(criacao.contains(QStringLiteral("Ocorreu o Seguinte erro"))) << criacao.toStdString();
    const QStringList colunas = colunasExatas(p.destino, QStringLiteral("order"));
    EXPECT_EQ(colunas.size(), 4) << colunas.join(QLatin1Char(',')).toStdString();
    for (const char* nome : {"x\"y", "Nome Cliente", "a;b"})
        EXPECT_TRUE(colunas.contains(QString::fromUtf8(nome))) << nome << " in " << colunas.join(QLatin1Char(',')).toStdString();

    // A source table of which no field can be read is refused, by name, and nothing is made.
    frame->lstBoxTablesOrigem()->addItem(QStringLiteral("sumida"));
    selecionarItens(frame->lstBoxTablesOrigem(), {QStringLiteral("sumida")});
    QTest::mouseClick(frame->botao(QStringLiteral("btnCriar")), Qt::LeftButton);
    const QString recusa = textoJanela(*frame);
    EXPECT_TRUE(recusa.contains(QStringLiteral("A Tabela sumida não será criada: nenhum campo foi lido da origem.")))
        << recusa.toStdString();
    EXPECT_FALSE(recusa.contains(QStringLiteral("CREATE TABLE"))) << recusa.toStdString();
    EXPECT_EQ(linhasExatas(p.destino, QStringLiteral("sumida")), -1);

    // Empty, then drop, each twin's first: the other keeps its rows and stays.
    for (const Gemeos& g : gemeos) {
        SCOPED_TRACE(g.alvo.toStdString());
        const QString item = itemExato(destino, g.alvo);
        ASSERT_FALSE(item.isEmpty()) << destino->linhas().join(QLatin1Char(',')).toStdString();
        selecionarItens(destino, {item});
        frame->acao(QStringLiteral("LimparDadosTabelasSelecionadas1"))->trigger();
        EXPECT_EQ(linhasExatas(p.destino, g.alvo), 0) << textoJanela(*frame).toStdString();
        EXPECT_EQ(linhasExatas(p.destino, g.outro), 2);
        selecionarItens(destino, {itemExato(destino, g.alvo)});
        frame->acao(QStringLiteral("RemoverTabela1"))->trigger();
        EXPECT_EQ(linhasExatas(p.destino, g.alvo), -1) << textoJanela(*frame).toStdString();
        EXPECT_EQ(linhasExatas(p.destino, g.outro), 2);
    }

    // A reserved word: emptied, then dropped.
    selecionarItens(destino, {itemExato(destino, QStringLiteral("group"))});
    frame->acao(QStringLiteral("LimparDadosTabelasSelecionadas1"))->trigger();
    EXPECT_EQ(linhasExatas(p.destino, QStringLiteral("group")), 0) << textoJanela(*frame).toStdString();
    selecionarItens(destino, {itemExato(destino, QStringLiteral("group"))});
    frame->acao(QStringLiteral("RemoverTabela1"))->trigger();
    EXPECT_EQ(linhasExatas(p.destino, QStringLiteral("group")), -1) << textoJanela(*frame).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Destinos, Step4AwkwardTargetNames,
                         ::testing::Values(BaseReal::SQLite, BaseReal::Firebird, BaseReal::PostgreSQL, BaseReal::MariaDB),
                         [](const ::testing::TestParamInfo<BaseReal>& i) { return NomeBaseReal(i.param); });

}  // namespace
