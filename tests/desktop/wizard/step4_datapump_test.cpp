// " Re&lac. Tabelas": same-named tables matched across kinds (schemas and letter case),
// tables without a partner left alone, each link's fields mapped to the same-named source
// fields, progress written to the occurrence window; and the question before existing
// links are replaced.
#include "desktop/wizard/step4/desenho_item_lista.h"
#include "desktop/wizard/step4/relacionar_tabelas.h"
#include "editors/project/tfrm_aux_ocorrencia.h"
#include "tests/desktop/wizard/step4_helpers.h"
#include "tests/desktop/wizard/step4_schema_helpers.h"

#include <gtest/gtest.h>

namespace {

// The settings at their defaults (SCHEMA_CREATE_TABLE_SQLSERVER "dbo" ...).
const LeitorConfiguracao kPadroes = [](const QString&, const QString& padrao) { return padrao; };

// Gives a table's name as the list of the given kind shows it. PostgreSQL lists it lower-cased
// under "public.", so "CLIENTES" becomes "public.clientes". Every other kind keeps the name
// exactly as passed.
QString nomeListado(BaseReal base, const char* tabela)
{
    const QString t = QLatin1String(tabela);
    return base == BaseReal::PostgreSQL ? QStringLiteral("public.") + t.toLower() : t;
}

class Step4DataPumpKinds : public ::testing::TestWithParam<ParBases> {};

}  // namespace

// Checks CorresponderTabela with no database, one listed target name at a time, against a source
// list, the two kinds and the default settings.
TEST(Step4DataPump, TargetTablesFindTheirSourceAcrossSchemasAndLetterCase)
{
    // Source list holding both "ORDER" and "order", so the cases can show which twin is taken by a
    // bare name and which by a quoted one.
    const QStringList gemeos{QStringLiteral("ARTIGO"), QStringLiteral("ORDER"), QStringLiteral("order"),
                             QStringLiteral("user")};
    // Case: destino is the target name as listed, origens the source list, and the two kinds
    // follow. origem is the source item expected to match, and nomeLigacao is the target name the
    // link is expected to store.
    struct Caso {
        const char* destino;
        QStringList origens;
        const char* tipoOrigem;
        const char* tipoDestino;
        const char* origem;       // nullptr: no partner
        const char* nomeLigacao;
    };
    // Schemas are matched by table name alone. A target "public.clientes" pairs with
    // "public.clientes" and keeps that name. Paired with "vendas.clientes", it is stored as
    // "public.CLIENTES". A SQL Server source's "dbo." is dropped for a Firebird target.
    const Caso casos[] = {
        {"CLIENTES", {"clientes", "pedidos"}, "SQLite", "SQLite", "clientes", "CLIENTES"},
        {"dbo.CLIENTES", {"vendas.clientes", "vendas.pedidos"}, "PostgreSQL", "SQLServer", "vendas.clientes", "dbo.CLIENTES"},
        {"public.clientes", {"CLIENTES"}, "SQLite", "PostgreSQL", "CLIENTES", "public.CLIENTES"},
        // A table kept in mixed case (listed in quotes): the upper-cased name would be
        // another table, so the link keeps the listed name.
        {"public.\"MinhaTabela\"", {"MinhaTabela"}, "SQLite", "PostgreSQL", "MinhaTabela", "public.\"MinhaTabela\""},
        {"public.clientes", {"public.clientes"}, "PostgreSQL", "PostgreSQL", "public.clientes", "public.clientes"},
        {"public.clientes", {"vendas.clientes"}, "PostgreSQL", "PostgreSQL", "vendas.clientes", "public.CLIENTES"},
        {"erp.clientes", {"CLIENTES"}, "MySQL", "PostgreSQL", "CLIENTES", "erp.CLIENTES"},
        {"CLIENTES", {"public.clientes"}, "PostgreSQL", "SQLite", "public.clientes", "CLIENTES"},
        {"CLIENTES", {"dbo.CLIENTES", "dbo.PEDIDOS"}, "SQLServer", "Firebird", "dbo.CLIENTES", "CLIENTES"},
        {"dbo.CLIENTES", {"dbo.CLIENTES"}, "SQLServer", "SQLServer", "dbo.CLIENTES", "dbo.CLIENTES"},
        {"ERP.CLIENTES", {"ERP.CLIENTES"}, "Oracle", "Oracle", "ERP.CLIENTES", "ERP.CLIENTES"},
        {"clientes", {"CLIENTES"}, "Firebird", "MySQL", "CLIENTES", "clientes"},
        {"FORNECEDORES", {"CLIENTES", "PEDIDOS"}, "Firebird", "SQLite", nullptr, ""},
        {"dbo.FORNECEDORES", {"vendas.clientes"}, "PostgreSQL", "SQLServer", nullptr, ""},
        // Names listed in quotes are found by the name the catalogue holds.
        // Firebird quotes every name that is not all upper case; the twin ORDER is listed bare.
        {"\"order\"", {"order", "user"}, "SQLite", "Firebird", "order", "\"order\""},
        {"\"user\"", {"order", "user"}, "SQLite", "Firebird", "user", "\"user\""},
        {"\"Nome Cliente\"", {"\"nome cliente\""}, "SQLite", "Firebird", "\"nome cliente\"", "\"Nome Cliente\""},
        {"\"order\"", gemeos, "MySQL", "Firebird", "order", "\"order\""},
        {"ORDER", gemeos, "MySQL", "Firebird", "ORDER", "ORDER"},
        {"\"order\"", gemeos, "MySQL", "Interbase", "order", "\"order\""},
        // A quoted source item is also taken by the name inside its quotes.
        {"order", {"ORDER", "\"order\""}, "Firebird", "SQLite", "\"order\"", "order"},
        {"\"Order\"", {"public.\"Order\"", "public.order"}, "PostgreSQL", "Firebird", "public.\"Order\"", "\"Order\""},
        {"\"minha tabela\"", {"`minha tabela`"}, "MySQL", "SQLite", "`minha tabela`", "\"minha tabela\""},
        {"`minha tabela`", {"\"minha tabela\""}, "SQLite", "MySQL", "\"minha tabela\"", "`minha tabela`"},
        // The listed name itself: exact before letter case alone.
        {"ARTIGO", {"artigo", "ARTIGO"}, "MySQL", "Firebird", "ARTIGO", "ARTIGO"},
        {"artigo", {"ARTIGO", "artigo"}, "MySQL", "MySQL", "artigo", "artigo"},
        // PostgreSQL still compares in upper case and keeps a mixed-case table's listed name.
        {"public.\"MinhaTabela\"", {"MinhaTabela"}, "SQLite", "PostgreSQL", "MinhaTabela", "public.\"MinhaTabela\""},
        {"\"pedido\"", {"order", "user"}, "SQLite", "Firebird", nullptr, ""},
    };
    // Each case is traced as "source -> target name", so a failing expectation names its case.
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tipoOrigem) + " -> " + c.tipoDestino + " " + c.destino);
        const QStringList prefixos = PrefixosSchemaOrigem(c.origens, QLatin1String(c.tipoOrigem));
        const auto r = CorresponderTabela(QString::fromUtf8(c.destino), c.origens, prefixos, QLatin1String(c.tipoOrigem),
                                          QLatin1String(c.tipoDestino), kPadroes);
        // A null expected origin means the target has no partner. The result must be empty, and
        // nomeLigacao is not checked.
        if (!c.origem) {
            EXPECT_FALSE(r.has_value());
            continue;
        }
        // ASSERT rather than EXPECT, so an unexpected miss ends the case before r is dereferenced.
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->origem, QString::fromUtf8(c.origem));
        EXPECT_EQ(r->destino, QString::fromUtf8(c.nomeLigacao));
    }
    // Each schema prefix is kept once, in first-seen order. A bare name adds an empty entry.
    // {"vendas.a","x","vendas.b","dbo.c"} gives {"vendas.", "", "dbo."}.
    EXPECT_EQ(PrefixosSchemaOrigem({QStringLiteral("vendas.a"), QStringLiteral("x"), QStringLiteral("vendas.b"),
                                    QStringLiteral("dbo.c")},
                                   QStringLiteral("SQLServer")),
              (QStringList{QStringLiteral("vendas."), QString(), QStringLiteral("dbo.")}));
    // A SQLite source yields no prefixes, even for a dotted name.
    EXPECT_TRUE(PrefixosSchemaOrigem({QStringLiteral("vendas.a")}, QStringLiteral("SQLite")).isEmpty());
}

// Full run on real databases: standard tables on both sides, then the Data Pump button. The test
// checks the stored links, their field mappings, the progress window and the frame afterwards.
TEST_P(Step4DataPumpKinds, SameNamedTablesAreLinkedInTargetOrderWithTheirSameNamedFields)
{
    ProjetoEtapa4 p(GetParam().origem, GetParam().destino);
    EXIGIR_BASE(p.origem);
    EXIGIR_BASE(p.destino);
    CriarTabelasPadrao(p.origem, p.destino);
    p.conectar();
    auto frame = frameEntrado(p);
    frame->botao(QStringLiteral("btnDataPump"))->click();
    EXPECT_TRUE(p.t.ui.perguntas.isEmpty());
    EXPECT_TRUE(p.t.ui.erros.isEmpty()) << p.t.ui.erros.join(QLatin1Char('\n')).toStdString();

    const BaseReal o = GetParam().origem;
    const BaseReal d = GetParam().destino;
    // A PostgreSQL target keeps its schema and compares in upper case.
    auto ligacao = [&](const char* tabela) {
        return d == BaseReal::PostgreSQL ? QStringLiteral("public.") + QLatin1String(tabela) : QString::fromLatin1(tabela);
    };
    // One row per link: target, then source as listed, then its position. Positions run 1, 2 and 3
    // in target order. FORNECEDORES gets no row.
    EXPECT_EQ(ligacoesDoProjeto(p),
              (QStringList{ligacao("CLIENTES") + QLatin1Char('|') + nomeListado(o, "CLIENTES") + QStringLiteral("|1|1|N"),
                           ligacao("PEDIDOS") + QLatin1Char('|') + nomeListado(o, "PEDIDOS") + QStringLiteral("|2|1|N"),
                           ligacao("PRODUTOS") + QLatin1Char('|') + nomeListado(o, "PRODUTOS") + QStringLiteral("|3|1|N")}));
    // Every target field is fed by its same-named source field.
    const QList<QVariantList> campos = p.kb.linhas(
        QStringLiteral("SELECT T.VESK_CONVERSAO_TABELA_DESTINO, C.VESK_CONVERSAO_CAMPO_DESTINO, C.VESK_CONVERSAO_CAMPO_ORIGEM, "
                       "C.VESK_CONVERSAO_CONVERTE FROM VESK_CONVERSAO_CAMPOS C JOIN VESK_CONVERSAO_TABELAS T "
                       "ON T.VESK_CONVERSAO_TABELAS_ID = C.VESK_CONVERSAO_TABELAS_ID WHERE T.VESK_CONVERSAO_ID = ?"),
        {p.projeto});
    // The target fields of the three linked tables, counted per table. An unmapped or extra field
    // changes the total.
    EXPECT_EQ(campos.size(), 2 + 3 + 2);
    for (const QVariantList& c : campos) {
        SCOPED_TRACE(c[0].toString().toStdString() + "." + c[1].toString().toStdString());
        // Each target field is fed by the source field of the same name, ignoring letter case, and
        // is marked "S" to convert.
        EXPECT_EQ(c[1].toString().compare(c[2].toString(), Qt::CaseInsensitive), 0);
        EXPECT_EQ(c[3].toString(), QStringLiteral("S"));
    }

    // The run leaves its occurrence window open, visible and not modeless, for the checks below.
    TfrmAuxOcorrencia* janela = frame->frmAuxOcorrencia();
    ASSERT_NE(janela, nullptr);
    EXPECT_TRUE(janela->isVisible());
    EXPECT_NE(janela->windowModality(), Qt::NonModal);
    // Table lines name the table as the target's list shows it, e.g. "public.clientes". The field
    // line at 217 uses the link's name instead, e.g. "public.PEDIDOS".
    const QString alvo = nomeListado(d, "CLIENTES");
    const QStringList linhas = janela->linhas();
    EXPECT_EQ(linhas.first(), QStringLiteral("Aguarde Processando Data Pump..."));
    EXPECT_TRUE(linhas.contains(QStringLiteral("Relacionando Tabela (") + alvo + QStringLiteral(")...")));
    const QString fornecedores = nomeListado(d, "FORNECEDORES");
    // FORNECEDORES is analysed but never related, because no source table matches it.
    EXPECT_TRUE(linhas.contains(QStringLiteral("Analisando Tabela (") + fornecedores + QStringLiteral(")...")));
    EXPECT_FALSE(linhas.contains(QStringLiteral("Relacionando Tabela (") + fornecedores + QStringLiteral(")...")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("Relacionando Campos Tabela (") + ligacao("PEDIDOS") + QStringLiteral(")...")));
    EXPECT_FALSE(linhas.join(QLatin1Char('\n')).contains(QStringLiteral("Erro ao Relacionar"))) << linhas.join(QLatin1Char('\n')).toStdString();
    // The log ends with a blank line followed by "PROCESSO FINALIZADO...".
    EXPECT_EQ(linhas.mid(linhas.size() - 2), (QStringList{QString(), QStringLiteral("PROCESSO FINALIZADO...")}));
    // The grid shows the three new links, and counting is enabled once links exist.
    EXPECT_EQ(frame->wwDBGrid1()->model()->rowCount(), 3);
    EXPECT_TRUE(frame->botao(QStringLiteral("btnContar"))->isEnabled());
    // Closes the window the run left open.
    janela->close();
}

// The pairs cover same-kind, SQLite to and from PostgreSQL, and MariaDB to and from Firebird.
// NomeParBases names each instance.
INSTANTIATE_TEST_SUITE_P(Kinds, Step4DataPumpKinds,
                         ::testing::Values(ParBases{BaseReal::SQLite, BaseReal::SQLite},
                                           ParBases{BaseReal::SQLite, BaseReal::PostgreSQL},
                                           ParBases{BaseReal::PostgreSQL, BaseReal::SQLite},
                                           ParBases{BaseReal::MariaDB, BaseReal::Firebird},
                                           ParBases{BaseReal::Firebird, BaseReal::MariaDB}),
                         NomeParBases);

// A project that already has links must confirm before Data Pump removes them.
TEST(Step4DataPump, ExistingLinksAreReplacedOnlyAfterTheQuestionAndDecliningChangesNothing)
{
    ProjetoEtapa4 p;
    CriarTabelasPadrao(p.origem, p.destino);
    p.conectar();
    // A hand-made link for FORNECEDORES with a query as its source. A rebuild would not produce
    // it, so its survival or removal is visible.
    incluirLigacao(p, QStringLiteral("FORNECEDORES"), QStringLiteral("SELECT 1 AS ID"), QStringLiteral("S"));
    auto frame = frameEntrado(p);
    const QString pergunta = QStringLiteral("Atenção Existem Tabelas Relacionadas. Ao prosseguir o Sistema irá Remove-las. "
                                            "Deseja Continuar?");
    // The answer is set to decline. Only the question is recorded, the stored link is unchanged,
    // no occurrence window opens and the button stays enabled.
    p.t.ui.resposta = false;
    frame->btnDataPumpClick();
    EXPECT_EQ(p.t.ui.perguntas, QStringList{pergunta});
    EXPECT_EQ(ligacoesDoProjeto(p), QStringList{QStringLiteral("FORNECEDORES|SELECT 1 AS ID|999|1|S")});
    EXPECT_EQ(frame->frmAuxOcorrencia(), nullptr);
    EXPECT_TRUE(frame->botao(QStringLiteral("btnDataPump"))->isEnabled());

    // Accepting removes the old link and relinks. The result is three links without FORNECEDORES,
    // and ListTabelasSel holds the linked target tables in order.
    p.t.ui.resposta = true;
    frame->btnDataPumpClick();
    const QStringList ligacoes = ligacoesDoProjeto(p);
    EXPECT_EQ(ligacoes.size(), 3);
    EXPECT_FALSE(ligacoes.join(QLatin1Char(' ')).contains(QStringLiteral("FORNECEDORES")));
    EXPECT_EQ(frame->ListTabelasSel,
              (QStringList{QStringLiteral("CLIENTES"), QStringLiteral("PEDIDOS"), QStringLiteral("PRODUTOS")}));
    // Closes the window the accepted run opened.
    frame->frmAuxOcorrencia()->close();
}

// PostgreSQL target with a lower-case table and a quoted mixed-case one. Both must be matched,
// struck through in the list, keyed in the mapping and filled by a run.
TEST(Step4DataPump, PostgreSQLTargetTablesInLowerAndInQuotedMixedCaseAreStruckThroughKeyedAndRun)
{
    ProjetoEtapa4 p(BaseReal::SQLite, BaseReal::PostgreSQL);
    EXIGIR_BASE(p.destino);
    // The source creates its tables without quotes in mixed case.
    p.origem.executar({QStringLiteral("CREATE TABLE Album (AlbumId INTEGER NOT NULL PRIMARY KEY, Title VARCHAR(60))"),
                       QStringLiteral("CREATE TABLE MinhaTabela (Codigo INTEGER NOT NULL PRIMARY KEY, Nome VARCHAR(60))"),
                       QStringLiteral("INSERT INTO Album VALUES (1, 'Um')"), QStringLiteral("INSERT INTO Album VALUES (2, 'Dois')"),
                       QStringLiteral("INSERT INTO MinhaTabela VALUES (7, 'Sete')")});
    // The target has "album" in lower case, "MinhaTabela" quoted and so kept in mixed case, and
    // "outra", which has no partner.
    p.destino.executar({QStringLiteral("CREATE TABLE album (albumid INTEGER NOT NULL PRIMARY KEY, title VARCHAR(60))"),
                        QStringLiteral("CREATE TABLE \"MinhaTabela\" (codigo INTEGER NOT NULL PRIMARY KEY, nome VARCHAR(60))"),
                        QStringLiteral("CREATE TABLE outra (x INTEGER)")});
    p.conectar();
    auto frame = frameEntrado(p);
    frame->botao(QStringLiteral("btnDataPump"))->click();
    EXPECT_TRUE(p.t.ui.erros.isEmpty()) << p.t.ui.erros.join(QLatin1Char('\n')).toStdString();
    // The window is closed only if the run opened one, so a missing window does not crash here.
    if (frame->frmAuxOcorrencia())
        frame->frmAuxOcorrencia()->close();

    // "album" is stored upper-cased as public.ALBUM. The quoted table keeps its listed name, since
    // upper-casing it would name another table. MinhaTabela takes position 1 and ALBUM position 2.
    const QStringList ligacoes = ligacoesDoProjeto(p);
    EXPECT_EQ(ligacoes, (QStringList{QStringLiteral("public.\"MinhaTabela\"|MinhaTabela|1|1|N"),
                                     QStringLiteral("public.ALBUM|Album|2|1|N")}));

    // The target list strikes the linked tables through, and only them.
    ListaTabelasEtapa4* lista = frame->lstBoxTablesDest();
    // The list's delegate decides whether an item is struck through; the test asks it directly.
    auto* desenho = qobject_cast<DesenharItemLista*>(lista->itemDelegate());
    ASSERT_NE(desenho, nullptr);
    // Finds an item by its exact listed name. A missing item records a failure and counts as not
    // struck.
    auto riscado = [&](const QString& nome) {
        const int i = lista->indiceDoNome(nome, Qt::CaseSensitive);
        EXPECT_GE(i, 0) << nome.toStdString();
        return i >= 0 && desenho->riscado(PartesDoItem(lista->item(i)->text(), ListaTabelasEtapa4::nomeDoItem(lista->item(i))));
    };
    EXPECT_TRUE(riscado(QStringLiteral("public.album")));
    EXPECT_TRUE(riscado(QStringLiteral("public.\"MinhaTabela\"")));
    EXPECT_FALSE(riscado(QStringLiteral("public.outra")));

    // The mapping ticks the key column of both tables.
    const QList<QVariantList> chaves = p.kb.linhas(
        QStringLiteral("SELECT T.VESK_CONVERSAO_TABELA_DESTINO, C.VESK_CONVERSAO_CAMPO_DESTINO, C.VESK_CONVERSAO_CAMPO_PK "
                       "FROM VESK_CONVERSAO_CAMPOS C JOIN VESK_CONVERSAO_TABELAS T "
                       "ON T.VESK_CONVERSAO_TABELAS_ID = C.VESK_CONVERSAO_TABELAS_ID WHERE T.VESK_CONVERSAO_ID = ? "
                       "ORDER BY 1, 2"),
        {p.projeto});
    // Builds "table.field=flag" from the ordered rows, trimming each value before joining.
    QStringList pk;
    for (const QVariantList& c : chaves)
        pk << c[0].toString().trimmed() + QLatin1Char('.') + c[1].toString().trimmed() + QLatin1Char('=')
                  + c[2].toString().trimmed();
    EXPECT_EQ(pk, (QStringList{QStringLiteral("public.\"MinhaTabela\".codigo=S"), QStringLiteral("public.\"MinhaTabela\".nome=N"),
                               QStringLiteral("public.ALBUM.albumid=S"), QStringLiteral("public.ALBUM.title=N")}));

    // The run arrives in the right tables.
    const QStringList run = ConverterLigacoes(p);
    EXPECT_FALSE(run.join(QLatin1Char('\n')).contains(QStringLiteral("Erro"))) << run.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(ConteudoDaTabela(p.destino, QStringLiteral("public.album")), (QStringList{QStringLiteral("1|Um"), QStringLiteral("2|Dois")}));
    EXPECT_EQ(ConteudoDaTabela(p.destino, QStringLiteral("public.\"MinhaTabela\"")), QStringList{QStringLiteral("7|Sete")});
}
