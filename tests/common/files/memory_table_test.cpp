#include "common/files/memory_table.h"
#include "tests/support/test_environment.h"

#include <QDateTime>
#include <QDir>
#include <gtest/gtest.h>

namespace {
TabelaMemoria tabelaDepara()
{
    TabelaMemoria t;
    t.adicionarColuna(QStringLiteral("OVT_SOURCE_DISPLAY"), TipoColuna::Texto, 1000);
    t.adicionarColuna(QStringLiteral("OVT_SOURCE"), TipoColuna::Texto, 4000);
    t.adicionarColuna(QStringLiteral("OVT_QTDE"), TipoColuna::Inteiro);
    t.adicionarColuna(QStringLiteral("OVT_DATA_CHANGED"), TipoColuna::DataHora);
    t.adicionarColuna(QStringLiteral("ID_CIDADE"), TipoColuna::Texto, 1000);
    return t;
}
}  // namespace

TEST(TabelaMemoria, AnyTextSurvivesTheFileUnchanged)
{
    TempHome home;
    const QString textos[] = {
        QStringLiteral("simples"),
        QString(),                                  // empty, not null
        QStringLiteral("linha1\rlinha2\r\nlinha3\n"),
        QStringLiteral("tab\tsino\x07nulo") + QChar(0) + QStringLiteral("fim"),
        QStringLiteral("aspas ' \" <tag> & ]]>"),
        QStringLiteral("São Paulo – Grüße € Ω 😀 ﾃｽﾄ"),
        QStringLiteral("  espaços nas pontas  "),
        QStringLiteral("01"),
    };
    TabelaMemoria t = tabelaDepara();
    for (const QString& texto : textos) {
        const int l = t.adicionarLinha();
        t.definir(l, QStringLiteral("OVT_SOURCE"), texto);
        t.definir(l, QStringLiteral("OVT_QTDE"), l + 1);
    }
    const int comNulo = t.adicionarLinha();
    t.definir(comNulo, QStringLiteral("OVT_DATA_CHANGED"), QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 123)));
    const QString caminho = home.file(QStringLiteral("Depara/cidades.xml"));
    QDir().mkpath(home.file(QStringLiteral("Depara")));
    t.salvarArquivo(caminho);

    const TabelaMemoria lida = TabelaMemoria::carregarArquivo(caminho);
    ASSERT_EQ(lida.colunas().size(), 5);
    EXPECT_EQ(lida.colunas()[1].nome, QStringLiteral("OVT_SOURCE"));
    EXPECT_EQ(lida.colunas()[1].tamanho, 4000);
    ASSERT_EQ(lida.quantidadeLinhas(), t.quantidadeLinhas());
    for (int i = 0; i < static_cast<int>(std::size(textos)); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(lida.valor(i, QStringLiteral("OVT_SOURCE")).isNull());
        EXPECT_EQ(lida.valor(i, QStringLiteral("ovt_source")).toString(), textos[i]);
        EXPECT_EQ(lida.valor(i, QStringLiteral("OVT_QTDE")).toInt(), i + 1);
        EXPECT_TRUE(lida.valor(i, QStringLiteral("ID_CIDADE")).isNull());
    }
    EXPECT_TRUE(lida.valor(comNulo, QStringLiteral("OVT_SOURCE")).isNull());
    EXPECT_EQ(lida.valor(comNulo, QStringLiteral("OVT_DATA_CHANGED")).toDateTime(),
              QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 123)));
}

TEST(TabelaMemoria, EmptyTableKeepsItsColumns)
{
    const TabelaMemoria lida = TabelaMemoria::deXml(tabelaDepara().paraXml());
    EXPECT_EQ(lida.colunas().size(), 5);
    EXPECT_EQ(lida.quantidadeLinhas(), 0);
}

TEST(TabelaMemoria, DamagedFilesGiveAClearError)
{
    const QByteArray casos[] = {
        "",
        "<outra/>",
        "<TabelaMemoria><Colunas><Coluna nome=\"A\" tipo=\"inteiro\"/></Colunas><Linhas><L><V>x</V></L></Linhas></TabelaMemoria>",
        "<TabelaMemoria><Colunas><Coluna nome=\"A\" tipo=\"estranho\"/></Colunas></TabelaMemoria>",
        "<TabelaMemoria><Colunas><Coluna nome=\"A\" tipo=\"texto\"/></Colunas><Linhas><L><V>a</V><V>b</V></L></Linhas></TabelaMemoria>",
        "<TabelaMemoria><Colunas>",
    };
    for (const QByteArray& xml : casos) {
        SCOPED_TRACE(xml.toStdString());
        EXPECT_THROW(TabelaMemoria::deXml(xml), TabelaMemoriaErro);
    }
    EXPECT_THROW(TabelaMemoria::carregarArquivo(QStringLiteral("/nao/existe.xml")), TabelaMemoriaErro);
}
