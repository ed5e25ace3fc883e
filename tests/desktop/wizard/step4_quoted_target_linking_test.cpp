// " Re&lac. Tabelas" on targets whose table list shows names in quotes (reserved words,
// lower or mixed case): each such table is matched to its source table by the name its
// catalogue holds, a source spelt letter for letter as that name goes before a case twin,
// and the link keeps the target's listed name, so that its fields are mapped and a run
// writes to that very table.
#include "editors/project/tfrm_aux_ocorrencia.h"
#include "tests/desktop/wizard/step4_helpers.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// A pair of real bases, the tables each gets, and the links the command must leave
// ("TARGET|SOURCE", sorted).
struct CasoLigacao {
    const char* nome;
    BaseReal origem;
    BaseReal destino;
    QStringList tabelasOrigem;
    QStringList tabelasDestino;
    QStringList ligacoes;
};
void PrintTo(const CasoLigacao& c, std::ostream* os) { *os << c.nome; }

class Step4QuotedTargetLinkingKinds : public ::testing::TestWithParam<CasoLigacao> {};

// MariaDB tells table names apart by letter case: order and ORDER are two tables there.
const QStringList kOrigemComGemeos{
    QStringLiteral("CREATE TABLE `order` (id INTEGER NOT NULL PRIMARY KEY, descricao VARCHAR(20))"),
    QStringLiteral("CREATE TABLE `ORDER` (id INTEGER NOT NULL PRIMARY KEY, total INTEGER)"),
    QStringLiteral("CREATE TABLE `user` (id INTEGER NOT NULL PRIMARY KEY, nome VARCHAR(20))"),
    QStringLiteral("CREATE TABLE ARTIGO (ID INTEGER NOT NULL PRIMARY KEY, TITULO VARCHAR(20))")};
// Firebird keeps "order" and "user" in lower case, so its list shows them in quotes.
const QStringList kDestinoFirebird{
    QStringLiteral("CREATE TABLE \"order\" (ID INTEGER NOT NULL PRIMARY KEY, DESCRICAO VARCHAR(20))"),
    QStringLiteral("CREATE TABLE \"ORDER\" (ID INTEGER NOT NULL PRIMARY KEY, TOTAL INTEGER)"),
    QStringLiteral("CREATE TABLE \"user\" (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20))"),
    QStringLiteral("CREATE TABLE ARTIGO (ID INTEGER NOT NULL PRIMARY KEY, TITULO VARCHAR(20))"),
    QStringLiteral("CREATE TABLE SEM_PAR (ID INTEGER)")};
const QStringList kLigacoesFirebird{QStringLiteral("\"order\"|order"), QStringLiteral("\"user\"|user"),
                                    QStringLiteral("ARTIGO|ARTIGO"), QStringLiteral("ORDER|ORDER")};

}  // namespace

TEST_P(Step4QuotedTargetLinkingKinds, EveryTableWithASameNamedSourceIsLinkedUnderItsListedNameWithItsFieldsMapped)
{
    const CasoLigacao& c = GetParam();
    ProjetoEtapa4 p(c.origem, c.destino);
    EXIGIR_BASE(p.origem);
    EXIGIR_BASE(p.destino);
    p.origem.executar(c.tabelasOrigem);
    p.destino.executar(c.tabelasDestino);
    p.conectar();
    incluirLigacao(p, QStringLiteral("SEM_PAR"), QStringLiteral("SELECT 1 AS ID"));
    auto frame = frameEntrado(p);

    // The existing link goes once the question is answered Yes.
    p.t.ui.respostas = {true};
    QTest::mouseClick(frame->botao(QStringLiteral("btnDataPump")), Qt::LeftButton);
    EXPECT_EQ(p.t.ui.perguntas, QStringList{QStringLiteral("Atenção Existem Tabelas Relacionadas. Ao prosseguir o Sistema "
                                                           "irá Remove-las. Deseja Continuar?")});
    EXPECT_TRUE(p.t.ui.erros.isEmpty()) << p.t.ui.erros.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(ligacoesOrdenadas(p), c.ligacoes);

    TfrmAuxOcorrencia* janela = frame->frmAuxOcorrencia();
    ASSERT_NE(janela, nullptr);
    const QStringList linhas = janela->linhas();
    for (const QString& ligacao : c.ligacoes) {
        const QString destino = ligacao.section(QLatin1Char('|'), 0, 0);
        EXPECT_TRUE(linhas.contains(QStringLiteral("Relacionando Tabela (") + destino + QStringLiteral(")...")))
            << destino.toStdString() << "\n" << linhas.join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_FALSE(linhas.join(QLatin1Char('\n')).contains(QStringLiteral("Erro ao Relacionar")))
        << linhas.join(QLatin1Char('\n')).toStdString();
    janela->close();

    // The field phase read each linked table (twins included) and fed every field from its
    // same-named source field.
    for (const QVariantList& l : p.kb.linhas(QStringLiteral("SELECT T.VESK_CONVERSAO_TABELA_DESTINO, "
                                                            "(SELECT COUNT(*) FROM VESK_CONVERSAO_CAMPOS C "
                                                            "WHERE C.VESK_CONVERSAO_TABELAS_ID = T.VESK_CONVERSAO_TABELAS_ID), "
                                                            "(SELECT COUNT(*) FROM VESK_CONVERSAO_CAMPOS C "
                                                            "WHERE C.VESK_CONVERSAO_TABELAS_ID = T.VESK_CONVERSAO_TABELAS_ID "
                                                            "AND C.VESK_CONVERSAO_CONVERTE = 'S' "
                                                            "AND UPPER(C.VESK_CONVERSAO_CAMPO_ORIGEM) = "
                                                            "UPPER(C.VESK_CONVERSAO_CAMPO_DESTINO)) "
                                                            "FROM VESK_CONVERSAO_TABELAS T WHERE T.VESK_CONVERSAO_ID = ?"),
                                             {p.projeto})) {
        SCOPED_TRACE(l[0].toString().toStdString());
        EXPECT_EQ(l[1].toInt(), 2);
        EXPECT_EQ(l[2].toInt(), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Step4QuotedTargetLinkingKinds,
    ::testing::Values(CasoLigacao{"MariaDBToFirebird", BaseReal::MariaDB, BaseReal::Firebird, kOrigemComGemeos,
                                  kDestinoFirebird, kLigacoesFirebird},
                      CasoLigacao{"MariaDBToFirebirdServer", BaseReal::MariaDB, BaseReal::FirebirdServer,
                                  kOrigemComGemeos, kDestinoFirebird, kLigacoesFirebird},
                      CasoLigacao{"SQLiteToFirebird",
                                  BaseReal::SQLite,
                                  BaseReal::Firebird,
                                  {QStringLiteral("CREATE TABLE \"order\" (id INTEGER NOT NULL PRIMARY KEY, descricao TEXT)"),
                                   QStringLiteral("CREATE TABLE \"user\" (id INTEGER NOT NULL PRIMARY KEY, nome TEXT)")},
                                  {kDestinoFirebird.at(0), kDestinoFirebird.at(2), kDestinoFirebird.at(4)},
                                  {QStringLiteral("\"order\"|order"), QStringLiteral("\"user\"|user")}},
                      CasoLigacao{"SQLiteToPostgreSQL",
                                  BaseReal::SQLite,
                                  BaseReal::PostgreSQL,
                                  {QStringLiteral("CREATE TABLE MinhaTabela (Codigo INTEGER NOT NULL PRIMARY KEY, Nome TEXT)")},
                                  {QStringLiteral("CREATE TABLE \"MinhaTabela\" (codigo INTEGER NOT NULL PRIMARY KEY, "
                                                  "nome VARCHAR(20))")},
                                  {QStringLiteral("public.\"MinhaTabela\"|MinhaTabela")}}),
    [](const ::testing::TestParamInfo<CasoLigacao>& i) { return std::string(i.param.nome); });
