// The mapping table of the value-mapping editor: its columns and grid model, the filling
// after loading (automatic links, condition), the links made by hand, the rows of a saved
// file copied back, the link check and the file written for the engine.
#include "common/files/memory_table.h"
#include "editors/mappings/arquivo_depara.h"
#include "editors/mappings/carga_depara.h"
#include "editors/mappings/tabela_depara.h"
#include "editors/mappings/vinculos_depara.h"
#include "engine/record/value_mapping_keys.h"
#include "janela_depara_teste.h"

#include <QAbstractItemModelTester>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Exercises TabelaDepara, the mapping table and grid model, together with the free functions that
// fill it after loading, link rows by hand, merge a saved file, check links against a lookup list
// and write the file. Each test sets the structure with definirEstrutura (receiving fields, then
// computed columns), adds rows by hand or through PreencherTabelaDepara, and compares rows
// flattened with LinhasTabelaDepara. Saved files are built as TabelaMemoria tables with the same
// OVT_ column names, and lookup lists as QStandardItemModel grids whose header labels are field
// names. kAgora is a fixed moment passed as the change time, so time columns compare exactly.
const QDateTime kAgora(QDate(2024, 12, 25), QTime(10, 11, 12));

// Key and display key get the same text; the computed values go in the order of the computed
// columns.
LinhaValorDepara valor(const QString& chave, qint64 qtde, const QStringList& calculados = {})
{
    return LinhaValorDepara{chave, chave, qtde, calculados};
}

LinhaPesquisaDepara pesquisa(const QString& chave, const QString& descricao, const QStringList& retornos)
{
    return LinhaPesquisaDepara{chave, descricao, retornos};
}

// Key then receiving values only, without count and Automático, so most expectations read as
// "key|value|value".
QStringList linhas(const TabelaDepara& t) { return LinhasTabelaDepara(t, false); }

// A lookup list as the editor's grid holds it: columns named like the query's fields.
std::unique_ptr<QStandardItemModel> listaPesquisa(const QStringList& campos, const QList<QStringList>& linhasLista)
{
    // Starts with no rows and one column per field name; appendRow takes ownership of the items
    // created below.
    auto m = std::make_unique<QStandardItemModel>(0, static_cast<int>(campos.size()));
    m->setHorizontalHeaderLabels(campos);
    for (const QStringList& l : linhasLista) {
        QList<QStandardItem*> itens;
        for (const QString& v : l)
            itens << new QStandardItem(v);
        m->appendRow(itens);
    }
    return m;
}

TEST(TabelaDepara, ColumnsFollowTheFileAndTheGridShowsTheDesignedOnesFirst)
{
    TabelaDepara t;
    // With the Fatal mode the tester aborts the test at the first model rule broken while the
    // structure and rows change.
    QAbstractItemModelTester tester(&t, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // A receiving field named like a computed column gets one column only.
    t.definirEstrutura({QStringLiteral("UF_ID"), QStringLiteral("TOTAL")}, {QStringLiteral("TOTAL"), QStringLiteral("SOMA")});
    QStringList nomes;
    for (const ColunaTabela& c : t.colunas())
        nomes << c.nome + QLatin1Char(':') + QString::number(c.tamanho);
    // The file order is fixed: eight OVT_ columns, then the receiving fields at size 1000, then
    // the computed columns not already named. So SOMA gets 2000, while TOTAL, also a receiving
    // field, stays at 1000.
    EXPECT_EQ(nomes, QStringList({"OVT_SOURCE_DISPLAY:1000", "OVT_SOURCE:4000", "OVT_QTDE:0", "OVT_TARGET_DESCRICAO:4000",
                                  "OVT_AUTOMATICO:1", "OVT_TARGET_TABLE:300", "OVT_TARGET_TABLE_ID:0",
                                  "OVT_DATA_CHANGED:0", "UF_ID:1000", "TOTAL:1000", "SOMA:2000"}));
    QStringList titulos;
    for (int c = 0; c < t.columnCount(); ++c)
        if (!t.colunaOculta(c))
            titulos << t.headerData(c, Qt::Horizontal).toString();
    // Three of the eleven columns are hidden from the grid. The grid order is not the file order:
    // "Data/Hora Alteração" comes before "Descrição Destino".
    EXPECT_EQ(titulos, QStringList({"Origem", "Qtde", "Automático", "Data/Hora Alteração", "Descrição Destino", "UF_ID",
                                    "TOTAL", "SOMA"}));

    const int l = t.adicionarLinha();
    t.definir(l, TabelaDepara::cSource, QStringLiteral("SP"));
    t.definir(l, TabelaDepara::cAutomatico, QStringLiteral("S"));
    // Only the receiving columns are edited in the grid, and a typed value changes nothing else.
    const int uf = t.colunaNoModelo(t.coluna(QStringLiteral("UF_ID")));
    const int soma = t.colunaNoModelo(t.coluna(QStringLiteral("SOMA")));
    EXPECT_TRUE(t.flags(t.index(0, uf)) & Qt::ItemIsEditable);
    // SOMA is a computed column, so it stays read-only even though it follows the receiving fields
    // in the grid.
    EXPECT_FALSE(t.flags(t.index(0, soma)) & Qt::ItemIsEditable);
    EXPECT_FALSE(t.flags(t.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(t.setData(t.index(0, uf), QStringLiteral("35")));
    EXPECT_EQ(t.texto(0, t.coluna(QStringLiteral("UF_ID"))), QStringLiteral("35"));
    EXPECT_EQ(t.texto(0, TabelaDepara::cAutomatico), QStringLiteral("S"));
    // The "S" mark reaches the grid as a check state, not as text.
    EXPECT_EQ(t.data(t.index(0, t.colunaNoModelo(TabelaDepara::cAutomatico)), Qt::CheckStateRole), Qt::Checked);
    // The first grid column carries a fixed background colour for this row.
    EXPECT_EQ(t.data(t.index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(0xFF, 0xFF, 0xE0));
    // Read-only mode removes the editable flag even from receiving columns.
    t.setSomenteLeitura(true);
    EXPECT_FALSE(t.flags(t.index(0, uf)) & Qt::ItemIsEditable);
}

TEST(PreencherTabelaDepara, AutomaticLinksTheFirstMatchAndSortsUnlinkedKeysFirst)
{
    TabelaDepara t;
    QAbstractItemModelTester tester(&t, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // TOTAL is computed and OUTRO is a return field that matches no table column, so only UF_ID
    // can be filled from the lookup.
    t.definirEstrutura({QStringLiteral("UF_ID"), QStringLiteral("REGIAO")}, {QStringLiteral("TOTAL")});
    DadosCargaDepara d;
    d.camposRetorno = {QStringLiteral("UF_ID"), QStringLiteral("OUTRO")};
    d.tabela = QStringLiteral("CLIENTES");
    d.tabelaId = 7;
    // The key São Paulo appears twice in the lookup; only the first row, with 35 and its
    // description, may be used.
    d.pesquisa = {pesquisa(QStringLiteral("São Paulo"), QStringLiteral("Estado de SP"), {"35", "x"}),
                  pesquisa(QStringLiteral("São Paulo"), QStringLiteral("repetido"), {"99", "y"}),
                  pesquisa(QStringLiteral("Rio"), QStringLiteral("RJ"), {"33", "z"})};
    // The value "são paulo" differs only in case, and with Igual it finds no lookup row.
    d.valores = {valor(QStringLiteral("São Paulo"), 2, {"10"}), valor(QStringLiteral("são paulo"), 1, {"5"}),
                 valor(QStringLiteral("Rio"), 3, {"7"})};
    PreencherTabelaDepara(t, d, TipoComparacaoDepara::Igual, kAgora);

    // REGIAO has no return field of its name: it stays empty.
    EXPECT_EQ(linhas(t), QStringList({"são paulo||", "Rio|33|", "São Paulo|35|"}));
    // Row 2 is the linked São Paulo. Its description, S mark, change time, table name and id come
    // from the link, and TOTAL comes from the value row's computed list.
    EXPECT_EQ(t.texto(2, TabelaDepara::cTargetDescricao), QStringLiteral("Estado de SP"));
    EXPECT_EQ(t.texto(2, TabelaDepara::cAutomatico), QStringLiteral("S"));
    EXPECT_EQ(t.valor(2, TabelaDepara::cDataChanged).toDateTime(), kAgora);
    EXPECT_EQ(t.texto(2, TabelaDepara::cTargetTable), QStringLiteral("CLIENTES"));
    EXPECT_EQ(t.valor(2, TabelaDepara::cTargetTableId).toInt(), 7);
    EXPECT_EQ(t.texto(2, t.coluna(QStringLiteral("TOTAL"))), QStringLiteral("10"));
    // An unlinked row is marked N and leaves the time and description null, not empty.
    EXPECT_EQ(t.texto(0, TabelaDepara::cAutomatico), QStringLiteral("N"));
    EXPECT_TRUE(t.valor(0, TabelaDepara::cDataChanged).isNull());
    EXPECT_TRUE(t.valor(0, TabelaDepara::cTargetDescricao).isNull());

    // Without matching nothing is linked; with a condition only the kept keys are listed.
    PreencherTabelaDepara(t, d, std::nullopt, kAgora);
    // Each fill replaces the rows; without a comparison all three are unlinked, and their order
    // puts the capitalised keys before "são paulo".
    EXPECT_EQ(linhas(t), QStringList({"Rio||", "São Paulo||", "são paulo||"}));
    d.comCondicao = true;
    // Only the keys listed in the condition, Rio and são paulo, remain, and Rio is still linked to
    // 33.
    d.condicao = {{2, QStringLiteral("Rio")}, {2, QStringLiteral("são paulo")}};
    PreencherTabelaDepara(t, d, TipoComparacaoDepara::Igual, kAgora);
    EXPECT_EQ(linhas(t), QStringList({"são paulo||", "Rio|33|"}));
    // A condition side without rows keeps every key.
    d.condicao.clear();
    PreencherTabelaDepara(t, d, std::nullopt, kAgora);
    // Three rows again, not three added to the earlier ones, because filling starts from an empty
    // table.
    EXPECT_EQ(t.quantidade(), 3);
}

TEST(VinculosDepara, HandLinksCopyTheLookupRowsColumnsAndClearingEmptiesThem)
{
    TabelaDepara t;
    t.definirEstrutura({QStringLiteral("UF_ID"), QStringLiteral("SIGLA")}, {});
    for (const char* k : {"A", "B"}) {
        const int l = t.adicionarLinha();
        t.definir(l, TabelaDepara::cSource, QString::fromUtf8(k));
        t.definir(l, TabelaDepara::cSourceDisplay, QString::fromUtf8(k));
    }
    // Row B's SIGLA holds XX before any link, to show which calls overwrite a value and which keep
    // it.
    t.definir(1, t.coluna(QStringLiteral("SIGLA")), QStringLiteral("XX"));
    // The header "sigla" in lower case still feeds SIGLA, and the list's column order differs from
    // the table's.
    const auto lista = listaPesquisa({"NOME", "sigla", "UF_ID"}, {{"Paraná", "PR", "41"}});
    // VincularLinhaDepara copies each receiving field from lookup row 0 by column name and uses
    // the given text as the target description. A hand link is marked N and stamped with the given
    // time.
    VincularLinhaDepara(t, 0, *lista, 0, QStringLiteral("Paraná"), kAgora);
    EXPECT_EQ(linhas(t), QStringList({"A|41|PR", "B||XX"}));
    EXPECT_EQ(t.texto(0, TabelaDepara::cTargetDescricao), QStringLiteral("Paraná"));
    EXPECT_EQ(t.texto(0, TabelaDepara::cAutomatico), QStringLiteral("N"));
    EXPECT_EQ(t.valor(0, TabelaDepara::cDataChanged).toDateTime(), kAgora);
    // Linking the blanks leaves what a row holds.
    EXPECT_TRUE(VincularVaziosDepara(t, 1, *lista, 0, QStringLiteral("Paraná"), kAgora));
    EXPECT_EQ(linhas(t), QStringList({"A|41|PR", "B|41|XX"}));
    // The second call finds no blank left in row 1 and returns false.
    EXPECT_FALSE(VincularVaziosDepara(t, 1, *lista, 0, QStringLiteral("Paraná"), kAgora));
    // Clearing empties the receiving fields and the description, but it stamps the new time rather
    // than clearing it.
    LimparVinculoDepara(t, 0, kAgora.addDays(1));
    EXPECT_EQ(linhas(t), QStringList({"A||", "B|41|XX"}));
    EXPECT_TRUE(t.valor(0, TabelaDepara::cTargetDescricao).isNull());
    EXPECT_EQ(t.valor(0, TabelaDepara::cDataChanged).toDateTime(), kAgora.addDays(1));
    // A lookup list without a column of a receiving field's name stops the link.
    const auto semColuna = listaPesquisa({"NOME", "UF_ID"}, {{"Paraná", "41"}});
    // The list lacks a SIGLA column, so the link fails with an exception instead of leaving that
    // field alone.
    EXPECT_THROW(VincularLinhaDepara(t, 0, *semColuna, 0, QString(), kAgora), std::exception);
}

TEST(MesclarArquivoDepara, SavedLinksGoToTheirOwnKeysOnlyNeverToKeysThatStartLikeThem)
{
    TabelaDepara t;
    t.definirEstrutura({QStringLiteral("UF_ID")}, {});
    // The keys 10 and 1x both start with 1, the file's key that no row holds.
    for (const char* k : {"10", "2", "1x", "30"}) {
        const int l = t.adicionarLinha();
        t.definir(l, TabelaDepara::cSource, QString::fromUtf8(k));
        t.definir(l, TabelaDepara::cAutomatico, QStringLiteral("N"));
    }
    TabelaMemoria arquivo;
    for (const char* c : {"OVT_SOURCE", "OVT_TARGET_DESCRICAO", "OVT_AUTOMATICO", "UF_ID"})
        arquivo.adicionarColuna(QString::fromUtf8(c), TipoColuna::Texto, 100);
    arquivo.adicionarColuna(QStringLiteral("OVT_DATA_CHANGED"), TipoColuna::DataHora);
    const struct {
        const char* chave;
        const char* uf;
        QDateTime data;
    } linhasArquivo[] = {{"2", "22", kAgora}, {"1", "11", kAgora}, {"1x", "12", QDateTime()}, {"99", "9", kAgora}};
    for (const auto& l : linhasArquivo) {
        const int i = arquivo.adicionarLinha();
        arquivo.definir(i, QStringLiteral("OVT_SOURCE"), QString::fromUtf8(l.chave));
        arquivo.definir(i, QStringLiteral("UF_ID"), QString::fromUtf8(l.uf));
        arquivo.definir(i, QStringLiteral("OVT_AUTOMATICO"), QStringLiteral("S"));
        arquivo.definir(i, QStringLiteral("OVT_TARGET_DESCRICAO"), QStringLiteral("d") + QString::fromUtf8(l.chave));
        if (l.data.isValid())
            arquivo.definir(i, QStringLiteral("OVT_DATA_CHANGED"), l.data);
    }
    MesclarArquivoDepara(t, arquivo);
    // "1" is no key of the table: "10" and "1x", which start with it, keep what they hold.
    EXPECT_EQ(linhas(t), QStringList({"10|", "30|", "1x|12", "2|22"}));
    EXPECT_EQ(t.texto(2, TabelaDepara::cTargetDescricao), QStringLiteral("d1x"));
    EXPECT_EQ(t.texto(2, TabelaDepara::cAutomatico), QStringLiteral("S"));
    // The file's S mark, description and null time all replace the row's own values.
    EXPECT_TRUE(t.valor(2, TabelaDepara::cDataChanged).isNull());
    EXPECT_EQ(t.valor(3, TabelaDepara::cDataChanged).toDateTime(), kAgora);
    EXPECT_EQ(t.texto(0, TabelaDepara::cAutomatico), QStringLiteral("N"));

    // A file saved before a receiving field was added cannot be applied; nothing changes.
    TabelaDepara outra;
    outra.definirEstrutura({QStringLiteral("UF_ID"), QStringLiteral("SIGLA")}, {});
    // This table has a SIGLA field that the file lacks, which is what makes the merge below throw.
    outra.definir(outra.adicionarLinha(), TabelaDepara::cSource, QStringLiteral("2"));
    EXPECT_THROW(MesclarArquivoDepara(outra, arquivo), std::exception);
    EXPECT_EQ(linhas(outra), QStringList({"2||"}));
}

// A file saved before keys had a separator: each old key goes to the one row whose values
// run together the same way; a key that two rows make ((1, 23) and (12, 3)) is left out
// and counted, never given to either.
TEST(MesclarArquivoDepara, KeysOfAnOldFileFindTheirRowWhenOnlyOneFits)
{
    const QString sep(kSeparadorChaveDepara);
    TabelaDepara t;
    t.definirEstrutura({QStringLiteral("UF_ID")}, {});
    for (const QString& k : {QStringLiteral("1") + sep + QStringLiteral("23"), QStringLiteral("12") + sep + QStringLiteral("3"),
                             QStringLiteral("SP") + sep + QStringLiteral("1"), QStringLiteral("RJ") + sep + QStringLiteral("2")}) {
        const int l = t.adicionarLinha();
        t.definir(l, TabelaDepara::cSource, k);
        t.definir(l, TabelaDepara::cAutomatico, QStringLiteral("N"));
    }
    TabelaMemoria arquivo;
    for (const char* c : {"OVT_SOURCE", "OVT_TARGET_DESCRICAO", "OVT_AUTOMATICO", "UF_ID"})
        arquivo.adicionarColuna(QString::fromUtf8(c), TipoColuna::Texto, 100);
    arquivo.adicionarColuna(QStringLiteral("OVT_DATA_CHANGED"), TipoColuna::DataHora);
    // The old keys run the values together. 123 fits both 1/23 and 12/3 and goes to neither, while
    // SP1 and RJ2 each fit exactly one row.
    for (const auto& [chave, uf] : {std::pair{"123", "9"}, std::pair{"SP1", "35"}, std::pair{"RJ2", "33"}}) {
        const int i = arquivo.adicionarLinha();
        arquivo.definir(i, QStringLiteral("OVT_SOURCE"), QString::fromUtf8(chave));
        arquivo.definir(i, QStringLiteral("UF_ID"), QString::fromUtf8(uf));
    }
    // The returned 1 is the count of old keys left out, here 123.
    EXPECT_EQ(MesclarArquivoDepara(t, arquivo), 1);
    QStringList valores;
    for (int i = 0; i < t.quantidade(); ++i)
        valores << t.texto(i, TabelaDepara::cSource).replace(sep, QStringLiteral("/")) + QLatin1Char('=')
                       + t.texto(i, t.coluna(QStringLiteral("UF_ID")));
    valores.sort();
    EXPECT_EQ(valores, QStringList({"1/23=", "12/3=", "RJ/2=33", "SP/1=35"}));
}

TEST(ConferirVinculosDepara, LinksWhoseValueNoLookupRowHoldsAreEmptiedAndListed)
{
    TabelaDepara t;
    t.definirEstrutura({QStringLiteral("UF_ID"), QStringLiteral("SIGLA")}, {});
    const struct {
        const char* chave;
        const char* uf;
        const char* sigla;
    } linhasTabela[] = {{"A", "35", "sp"}, {"B", "7", "XX"}, {"C", "", ""}, {"D", "99", "SP"}};
    for (const auto& l : linhasTabela) {
        const int i = t.adicionarLinha();
        t.definir(i, TabelaDepara::cSource, QString::fromUtf8(l.chave));
        t.definir(i, t.coluna(QStringLiteral("UF_ID")), QString::fromUtf8(l.uf));
        t.definir(i, t.coluna(QStringLiteral("SIGLA")), QString::fromUtf8(l.sigla));
        t.definir(i, TabelaDepara::cTargetDescricao, QStringLiteral("desc"));
    }
    // "sp" is "SP" without regard to case; "7" is gone although "70" starts with it; "99" is gone.
    const auto lista = listaPesquisa({"NOME", "UF_ID", "SIGLA"}, {{"São Paulo", "35", "SP"}, {"Outro", "70", "XX"}});
    TabelaDepara resultado;
    // resultado takes the same columns, so emptied rows can be copied into it.
    resultado.copiarEstrutura(t);
    // Returns the number of rows emptied. B and D are copied into resultado with the values they
    // held before being emptied.
    EXPECT_EQ(ConferirVinculosDepara(t, *lista, resultado), 2);
    EXPECT_EQ(linhas(t), QStringList({"A|35|sp", "B||", "C||", "D||"}));
    EXPECT_EQ(linhas(resultado), QStringList({"B|7|XX", "D|99|SP"}));
    EXPECT_EQ(t.texto(3, TabelaDepara::cTargetDescricao), QStringLiteral("desc"));
}

TEST(ArquivoDepara, TheNameGetsXmlUnlessItHoldsItAndTheFileCarriesEveryColumn)
{
    const struct {
        const char* escolhido;
        const char* nome;
    } nomes[] = {{" /tmp/mapa ", "/tmp/mapa.xml"}, {"/tmp/mapa.XML", "/tmp/mapa.XML"},
                 {"/tmp/mapa.xml.bak", "/tmp/mapa.xml.bak"}, {"/tmp/m.txt", "/tmp/m.txt.xml"}};
    for (const auto& n : nomes)
        EXPECT_EQ(NomeArquivoDepara(QString::fromUtf8(n.escolhido)), QString::fromUtf8(n.nome));

    // The directory and the file written into it are removed when pasta goes out of scope.
    QTemporaryDir pasta;
    TabelaDepara t;
    t.definirEstrutura({QStringLiteral("UF_ID")}, {QStringLiteral("TOTAL")});
    const int l = t.adicionarLinha();
    // The trailing blanks of the key must survive the round trip through the file.
    t.definir(l, TabelaDepara::cSource, QStringLiteral("São Paulo  "));
    t.definir(l, TabelaDepara::cSourceDisplay, QStringLiteral("São Paulo  "));
    t.definir(l, TabelaDepara::cQtde, 3);
    t.definir(l, TabelaDepara::cDataChanged, kAgora);
    t.definir(l, t.coluna(QStringLiteral("UF_ID")), QStringLiteral("35"));
    const QString caminho = pasta.filePath(QStringLiteral("mapa.xml"));
    GravarArquivoDepara(t, caminho);
    const TabelaMemoria lida = TabelaMemoria::carregarArquivo(caminho);
    QStringList colunas;
    for (const ColunaTabela& c : lida.colunas())
        colunas << c.nome;
    EXPECT_EQ(colunas, QStringList({"OVT_SOURCE_DISPLAY", "OVT_SOURCE", "OVT_QTDE", "OVT_TARGET_DESCRICAO",
                                    "OVT_AUTOMATICO", "OVT_TARGET_TABLE", "OVT_TARGET_TABLE_ID", "OVT_DATA_CHANGED",
                                    "UF_ID", "TOTAL"}));
    EXPECT_EQ(lida.valor(0, QStringLiteral("OVT_SOURCE")).toString(), QStringLiteral("São Paulo  "));
    EXPECT_EQ(lida.valor(0, QStringLiteral("OVT_QTDE")).toInt(), 3);
    EXPECT_EQ(lida.valor(0, QStringLiteral("OVT_DATA_CHANGED")).toDateTime(), kAgora);
    // TOTAL was never set, so it reads back null rather than as an empty string.
    EXPECT_TRUE(lida.valor(0, QStringLiteral("TOTAL")).isNull());

    // An empty table still writes the columns.
    t.limparLinhas();
    GravarArquivoDepara(t, caminho);
    EXPECT_EQ(TabelaMemoria::carregarArquivo(caminho).quantidadeLinhas(), 0);
    // Ten columns: the eight OVT_ columns plus UF_ID and TOTAL.
    EXPECT_EQ(TabelaMemoria::carregarArquivo(caminho).colunas().size(), 10);
}

}  // namespace
