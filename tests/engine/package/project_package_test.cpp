// Project packages over real knowledge bases: a complete project exported and imported
// into a second knowledge base arrives with equal rows, new ids and remapped references;
// imported into its own knowledge base it lands in the chosen folder with clashing public
// variables renamed; the package's entries and file names; and crafted packages that are
// refused with the knowledge base left exactly as it was.
#include "common/files/memory_table.h"
#include "engine/package/exportacao_pacote.h"
#include "engine/package/importacao_pacote.h"
#include "engine/package/in_memory_zip.h"
#include "engine/package/leitura_pacote.h"
#include "tests/support/full_project.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kPasta = QStringLiteral("VESK_CONVERSAO_PASTA_ID");

// The entries of an archive by name.
QMap<QString, QByteArray> entradas(const QByteArray& pacote)
{
    ZipReader zip(pacote);
    QMap<QString, QByteArray> r;
    const QStringList nomes = zip.names();
    for (int i = 0; i < nomes.size(); ++i)
        r.insert(nomes[i], zip.read(i, 1 << 28));
    return r;
}

QByteArray compactar(const QList<QPair<QString, QByteArray>>& lista)
{
    ZipWriter zip;
    for (const auto& [nome, dados] : lista)
        zip.add(nome, dados);
    return zip.finish();
}

int inserirPasta(BaseConhecimentoDeTeste& kb, const QString& nome)
{
    return kb.inserir(QStringLiteral("VESK_CONVERSAO_PASTA"), {{QStringLiteral("VESK_CONVERSAO_NOME_PASTA"), nome}});
}

}  // namespace

TEST(ProjectPackage, ARoundTripIntoAnotherKnowledgeBaseKeepsEveryRowUnderNewIds)
{
    BaseConhecimentoDeTeste origem;
    BaseConhecimentoDeTeste destino;
    const int projeto = CriarProjetoCompleto(origem, QString::fromUtf8("Vendas d'Água"));
    origem.executar(QStringLiteral("UPDATE VESK_CONVERSAO SET VESK_CONVERSAO_PASTA_ID = ? WHERE VESK_CONVERSAO_ID = ?"),
                    {inserirPasta(origem, QStringLiteral("Clientes")), projeto});
    // Rows already in the target push its generators past the source's ids.
    CriarProjetoCompleto(destino, QStringLiteral("Antigo"), false);
    CriarProjetoCompleto(destino, QStringLiteral("Antigo 2"), false);

    const QByteArray pacote = MontarPacoteProjeto(origem.conexao(), projeto);
    const int novo = ImportarPacoteProjeto(destino.conexao(), pacote, std::nullopt);

    ASSERT_GT(novo, 0);
    EXPECT_NE(novo, projeto);
    for (const QString& tabela : TabelasDoPacote(origem)) {
        SCOPED_TRACE(tabela.toStdString());
        const QStringList sem = tabela == QLatin1String("VESK_CONVERSAO") ? QStringList{kPasta} : QStringList{};
        const QStringList esperado = ConteudoDoProjeto(origem, projeto, tabela, sem);
        EXPECT_FALSE(esperado.isEmpty()) << "the fixture has rows in every table of a package";
        EXPECT_EQ(ConteudoDoProjeto(destino, novo, tabela, sem), esperado);
    }
    EXPECT_TRUE(destino.valor(QStringLiteral("SELECT VESK_CONVERSAO_PASTA_ID FROM VESK_CONVERSAO WHERE VESK_CONVERSAO_ID = ?"),
                              {novo})
                    .isNull())
        << "folders are not exported";
    // Every id is new: none of the source's table ids names a table of the copy.
    const auto tabelasDe = [](BaseConhecimentoDeTeste& kb, int p) {
        QSet<int> ids;
        for (const QVariantList& l : kb.linhas(QStringLiteral("SELECT VESK_CONVERSAO_TABELAS_ID FROM VESK_CONVERSAO_TABELAS "
                                                              "WHERE VESK_CONVERSAO_ID = ?"),
                                               {p}))
            ids.insert(l[0].toInt());
        return ids;
    };
    EXPECT_FALSE(tabelasDe(destino, novo).intersects(tabelasDe(origem, projeto)));
}

TEST(ProjectPackage, AnImportIntoTheSameKnowledgeBaseLandsInTheFolderAndRenamesClashingPublicVariables)
{
    BaseConhecimentoDeTeste kb;
    const int projeto = CriarProjetoCompleto(kb, QStringLiteral("Vendas"));
    const int pasta = inserirPasta(kb, QStringLiteral("Importados"));
    const QMap<QString, int> antes = ContagemDeLinhas(kb);

    const int novo = ImportarPacoteProjeto(kb.conexao(), MontarPacoteProjeto(kb.conexao(), projeto), pasta);

    ASSERT_GT(novo, projeto);
    EXPECT_EQ(kb.valor(QStringLiteral("SELECT VESK_CONVERSAO_PASTA_ID FROM VESK_CONVERSAO WHERE VESK_CONVERSAO_ID = ?"), {novo})
                  .toInt(),
              pasta);
    for (const QString& tabela : TabelasDoPacote(kb)) {
        if (tabela == QLatin1String("VESK_VARIAVEIS"))
            continue;
        SCOPED_TRACE(tabela.toStdString());
        const QStringList sem = tabela == QLatin1String("VESK_CONVERSAO") ? QStringList{kPasta} : QStringList{};
        EXPECT_EQ(ConteudoDoProjeto(kb, novo, tabela, sem), ConteudoDoProjeto(kb, projeto, tabela, sem));
    }
    // The copy's own variables keep their names; the public one arrives again, renamed.
    EXPECT_EQ(kb.valor(QStringLiteral("SELECT COUNT(*) FROM VESK_VARIAVEIS WHERE VESK_CONVERSAO_ID = ?"), {novo}).toInt(), 2);
    const QList<QVariantList> publicas = kb.linhas(QStringLiteral(
        "SELECT VESK_VARIAVEIS_VAR, VESK_VARIAVEIS_ID FROM VESK_VARIAVEIS WHERE VESK_CONVERSAO_ID IS NULL "
        "ORDER BY VESK_VARIAVEIS_ID"));
    ASSERT_EQ(publicas.size(), 2);
    EXPECT_EQ(publicas[0][0].toString(), QStringLiteral("PUBLICA_VENDAS"));
    EXPECT_EQ(publicas[1][0].toString(), QStringLiteral("PUBLICA_VENDAS") + publicas[1][1].toString());
    // The input form of a public variable is neither exported nor imported.
    const QMap<QString, int> depois = ContagemDeLinhas(kb);
    EXPECT_EQ(depois[QStringLiteral("VESK_VARIAVEIS_FORM")], antes[QStringLiteral("VESK_VARIAVEIS_FORM")] + 2);
    EXPECT_EQ(depois[QStringLiteral("VESK_CONVERSAO")], antes[QStringLiteral("VESK_CONVERSAO")] + 1);
    EXPECT_EQ(depois[QStringLiteral("VESK_CONVERSAO_TABELA_LOG_SQL")], antes[QStringLiteral("VESK_CONVERSAO_TABELA_LOG_SQL")]);
}

TEST(ProjectPackage, EachTableWithRowsIsOneEntryCarryingTheProjectAndAnEmptyNewIdColumn)
{
    BaseConhecimentoDeTeste kb;
    const int projeto = kb.criarProjeto(QStringLiteral("Pequeno"));
    kb.executar(QStringLiteral("UPDATE VESK_CONVERSAO SET VESK_CONVERSAO_PASTA_ID = ? WHERE VESK_CONVERSAO_ID = ?"),
                {inserirPasta(kb, QStringLiteral("P")), projeto});
    kb.incluirExcecao(projeto, QStringLiteral("deadlock"));

    const QMap<QString, QByteArray> lidas = entradas(MontarPacoteProjeto(kb.conexao(), projeto));

    EXPECT_EQ(lidas.keys(), (QStringList{QStringLiteral("VESK_CONVERSAO.xml"), QStringLiteral("VESK_EXCEPTION_IGNORE.xml")}));
    const TabelaMemoria conversao = TabelaMemoria::deXml(lidas.value(QStringLiteral("VESK_CONVERSAO.xml")));
    ASSERT_EQ(conversao.quantidadeLinhas(), 1);
    EXPECT_EQ(conversao.colunas().last().nome, QStringLiteral("ID_NEW_IMP"));
    EXPECT_EQ(conversao.colunas()[conversao.colunas().size() - 2].nome, QStringLiteral("VESK_ID_CONVERSAO_EXPORT"));
    EXPECT_EQ(conversao.valor(0, QStringLiteral("VESK_ID_CONVERSAO_EXPORT")).toInt(), projeto);
    EXPECT_EQ(conversao.valor(0, QStringLiteral("ID_NEW_IMP")).toInt(), 0);
    EXPECT_TRUE(conversao.valor(0, kPasta).isNull());
    EXPECT_EQ(conversao.valor(0, QStringLiteral("VESK_CONVERSAO")).toString(), QStringLiteral("Pequeno"));

    EXPECT_TRUE(MontarPacoteProjeto(kb.conexao(), projeto + 1000).isEmpty()) << "no such project";
}

TEST(ProjectPackage, AFileNameWithoutTheExtensionGetsIt)
{
    const struct {
        const char* digitado;
        const char* gravado;
    } casos[] = {
        {"/tmp/Projeto", "/tmp/Projeto.VESK"},
        {"/tmp/Projeto.vesk", "/tmp/Projeto.vesk"},
        {" /tmp/Projeto.Vesk ", "/tmp/Projeto.Vesk"},
        {"/tmp/Projeto.xml", "/tmp/Projeto.xml.VESK"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        EXPECT_EQ(NomeArquivoPacote(QString::fromUtf8(c.digitado)), QString::fromUtf8(c.gravado));
    }
}

TEST(ProjectPackage, AWrittenPackageReadsBackAndAnOversizedFileIsRefused)
{
    BaseConhecimentoDeTeste kb;
    const int projeto = CriarProjetoCompleto(kb, QStringLiteral("Arquivo"));
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("Arquivo.VESK"));
    const QByteArray pacote = MontarPacoteProjeto(kb.conexao(), projeto);
    GravarArquivoPacote(arquivo, pacote);
    EXPECT_EQ(LerArquivoPacote(arquivo), pacote);
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{QStringLiteral("Arquivo.VESK")});

    LimitesPacote pequeno;
    pequeno.arquivo = pacote.size() - 1;
    try {
        LerArquivoPacote(arquivo, pequeno);
        ADD_FAILURE() << "an oversized file was read";
    } catch (const ErroPacoteProjeto& e) {
        EXPECT_TRUE(e.texto().startsWith(QStringLiteral("Erro ao Descompactar: "))) << e.texto().toStdString();
    }
    EXPECT_THROW(LerArquivoPacote(pasta.filePath(QStringLiteral("nao_existe.vesk"))), ErroPacoteProjeto);
}

// Crafted packages: each is made from a real package with one change, imported into the
// knowledge base that exported it, and must leave every table as it was.
class CraftedPackage : public ::testing::Test {
public:
    void SetUp() override
    {
        projeto_ = CriarProjetoCompleto(kb_, QStringLiteral("Origem"));
        const QMap<QString, QByteArray> lidas = entradas(MontarPacoteProjeto(kb_.conexao(), projeto_));
        for (auto it = lidas.begin(); it != lidas.end(); ++it)
            originais_ << qMakePair(it.key(), it.value());
        entradas_ = originais_;
    }

    QByteArray& entrada(const QString& nome)
    {
        for (auto& e : entradas_)
            if (e.first == nome)
                return e.second;
        throw std::runtime_error(("no entry " + nome).toStdString());
    }

    // Changes one table of the package through its in-memory table.
    void alterar(const QString& tabela, const std::function<void(TabelaMemoria&)>& alteracao)
    {
        QByteArray& xml = entrada(tabela + QStringLiteral(".xml"));
        TabelaMemoria t = TabelaMemoria::deXml(xml);
        alteracao(t);
        xml = t.paraXml();
    }

    // Imports the package and returns the refusal's text (empty when it was imported).
    QString importar(const QByteArray& pacote, const LimitesPacote& limites = {})
    {
        try {
            ImportarPacoteProjeto(kb_.conexao(), pacote, std::nullopt, limites);
            return {};
        } catch (const ErroPacoteProjeto& e) {
            return e.texto();
        }
    }

    BaseConhecimentoDeTeste kb_;
    int projeto_ = 0;
    QList<QPair<QString, QByteArray>> originais_;
    QList<QPair<QString, QByteArray>> entradas_;
};

TEST_F(CraftedPackage, RefusedPackagesLeaveTheKnowledgeBaseAsItWas)
{
    const struct Caso {
        const char* nome;
        std::function<QByteArray(CraftedPackage&)> montar;
        const char* mensagem;
        LimitesPacote limites = {};
    } casos[] = {
        {"bytes that are no zip archive", [](CraftedPackage&) { return QByteArray("isto não é um zip"); },
         "Erro ao Descompactar: o arquivo não é um pacote de projeto válido"},
        {"the project entry only under a climbing name",
         [](CraftedPackage& t) {
             return compactar({{QStringLiteral("../VESK_CONVERSAO.xml"), t.entrada(QStringLiteral("VESK_CONVERSAO.xml"))},
                               {QStringLiteral("pasta/VESK_CONVERSAO.xml"), t.entrada(QStringLiteral("VESK_CONVERSAO.xml"))}});
         },
         "O arquivo não contém um projeto: falta a entrada VESK_CONVERSAO.xml."},
        {"broken XML",
         [](CraftedPackage& t) {
             t.entrada(QStringLiteral("VESK_CONVERSAO_CAMPOS.xml")).chop(40);
             return compactar(t.entradas_);
         },
         "Processo Abortado: Tabela: VESK_CONVERSAO_CAMPOS Arquivo de tabela inválido"},
        {"a field whose table is not in the package",
         [](CraftedPackage& t) {
             t.alterar(QStringLiteral("VESK_CONVERSAO_CAMPOS"),
                       [](TabelaMemoria& m) { m.definir(m.quantidadeLinhas() - 1, QStringLiteral("VESK_CONVERSAO_TABELAS_ID"), 987654); });
             return compactar(t.entradas_);
         },
         "Processo Abortado: Tabela: VESK_CONVERSAO_CAMPOS O valor 987654 da coluna VESK_CONVERSAO_TABELAS_ID não "
         "corresponde a nenhum registro de VESK_CONVERSAO_TABELAS no pacote."},
        {"children without their parent entry",
         [](CraftedPackage& t) {
             t.entradas_.removeIf([](const auto& e) { return e.first == QLatin1String("VESK_CREATE_TABLE_SQL.xml"); });
             return compactar(t.entradas_);
         },
         "Processo Abortado: Tabela: VESK_CREATE_TABLE_CAMPOS O valor"},
        {"an entry larger than the limit",
         [](CraftedPackage& t) {
             t.alterar(QStringLiteral("VESK_DOCUMENTACAO"), [](TabelaMemoria& m) {
                 m.definir(0, QStringLiteral("VESK_DOCUMENTO"), QString(3 * 1024 * 1024, QLatin1Char('a')));
             });
             return compactar(t.entradas_);
         },
         "Erro ao Descompactar: a entrada VESK_DOCUMENTACAO.xml não pôde ser lida ou excede o tamanho máximo",
         LimitesPacote{256LL << 20, 2LL << 20, 256LL << 20}},
        {"entries larger than the total limit",
         [](CraftedPackage& t) { return compactar(t.entradas_); },
         "Erro ao Descompactar: a entrada", LimitesPacote{256LL << 20, 64LL << 20, 20000}},
        {"more entries than a package holds",
         [](CraftedPackage& t) {
             for (int i = 0; i < 30; ++i)
                 t.entradas_ << qMakePair(QStringLiteral("extra%1.txt").arg(i), QByteArray("x"));
             return compactar(t.entradas_);
         },
         "Erro ao Descompactar: o pacote contém", LimitesPacote{256LL << 20, 64LL << 20, 256LL << 20, 40}},
        {"a table written by another program",
         [](CraftedPackage& t) {
             t.entrada(QStringLiteral("VESK_CONVERSAO.xml")) =
                 QByteArray("<?xml version=\"1.0\"?><ADQueryData><Manager/></ADQueryData>");
             return compactar(t.entradas_);
         },
         "O arquivo não é um pacote de projeto do Ostravelt: a entrada VESK_CONVERSAO.xml foi gravada por outro programa"},
        {"two projects",
         [](CraftedPackage& t) {
             t.alterar(QStringLiteral("VESK_CONVERSAO"), [](TabelaMemoria& m) {
                 const int l = m.adicionarLinha();
                 for (int c = 0; c < m.colunas().size(); ++c)
                     m.definir(l, c, m.valor(0, c));
             });
             return compactar(t.entradas_);
         },
         "O pacote deve conter exatamente um projeto; a entrada VESK_CONVERSAO.xml contém 2."},
        {"a column the table does not have",
         [](CraftedPackage& t) {
             t.alterar(QStringLiteral("VESK_FUNCOES"), [](TabelaMemoria& m) {
                 m.adicionarColuna(QStringLiteral("VESK_FUNCOES_ID = 1; DROP TABLE VESK_CONVERSAO; --"), TipoColuna::Texto);
             });
             return compactar(t.entradas_);
         },
         "Processo Abortado: Tabela: VESK_FUNCOES A coluna VESK_FUNCOES_ID = 1; DROP TABLE VESK_CONVERSAO; -- do pacote "
         "não existe nesta base de conhecimento."},
        {"one table twice",
         [](CraftedPackage& t) {
             t.entradas_ << qMakePair(QStringLiteral("vesk_funcoes.XML"), t.entrada(QStringLiteral("VESK_FUNCOES.xml")));
             return compactar(t.entradas_);
         },
         "Erro ao Descompactar: o pacote contém mais de uma entrada VESK_FUNCOES.xml."},
        {"a value the column refuses",
         [](CraftedPackage& t) {
             t.alterar(QStringLiteral("VESK_EXEC_SCRIPT"),
                       [](TabelaMemoria& m) { m.definir(0, QStringLiteral("VESK_EXEC_SCRIPT_NAME"), QVariant()); });
             return compactar(t.entradas_);
         },
         "Processo Abortado: Tabela: VESK_EXEC_SCRIPT "},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        entradas_ = originais_;
        const QMap<QString, int> antes = ContagemDeLinhas(kb_);
        const QString mensagem = importar(caso.montar(*this), caso.limites);
        EXPECT_TRUE(mensagem.startsWith(QString::fromUtf8(caso.mensagem))) << mensagem.toStdString();
        EXPECT_EQ(ContagemDeLinhas(kb_), antes);
    }
}

TEST_F(CraftedPackage, EntriesOtherThanTheTablesAreIgnoredAndNothingIsWrittenOutside)
{
    QTemporaryDir raiz;
    const QString pasta = raiz.filePath(QStringLiteral("pacotes"));
    QDir().mkpath(pasta);
    entradas_ << qMakePair(QStringLiteral("../fora.xml"), QByteArray("<TabelaMemoria/>"))
              << qMakePair(QStringLiteral("../../VESK_CONVERSAO_TABELAS.xml"), entrada(QStringLiteral("VESK_CONVERSAO_TABELAS.xml")))
              << qMakePair(QStringLiteral("/etc/VESK_FUNCOES.xml"), QByteArray("x"))
              << qMakePair(QStringLiteral("LEIA-ME.txt"), QByteArray("texto"));
    const QString arquivo = pasta + QStringLiteral("/Origem.vesk");
    GravarArquivoPacote(arquivo, compactar(entradas_));

    const QString mensagem = importar(LerArquivoPacote(arquivo));

    EXPECT_TRUE(mensagem.isEmpty()) << mensagem.toStdString();
    EXPECT_EQ(kb_.valor(QStringLiteral("SELECT COUNT(*) FROM VESK_CONVERSAO_TABELAS")).toInt(), 4)
        << "the tables came once, from their own entry";
    EXPECT_EQ(QDir(pasta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("Origem.vesk")});
    EXPECT_EQ(QDir(raiz.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("pacotes")});
}
