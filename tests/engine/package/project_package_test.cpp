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

// The project's folder column, whose value the package drops and the import sets again.
const QString kPasta = QStringLiteral("VESK_CONVERSAO_PASTA_ID");

// The entries of an archive by name.
QMap<QString, QByteArray> entradas(const QByteArray& pacote)
{
    // The reader takes the bytes by reference and reads them in place; pacote outlives it here.
    ZipReader zip(pacote);
    QMap<QString, QByteArray> r;
    const QStringList nomes = zip.names();
    for (int i = 0; i < nomes.size(); ++i)
        r.insert(nomes[i], zip.read(i, 1 << 28));
    return r;
}

// Entries are written as given, in list order, duplicate or climbing names included, so tests can
// craft packages a real export never makes.
QByteArray compactar(const QList<QPair<QString, QByteArray>>& lista)
{
    ZipWriter zip;
    for (const auto& [nome, dados] : lista)
        zip.add(nome, dados);
    return zip.finish();
}

int inserirPasta(BaseConhecimentoDeTeste& kb, const QString& nome)
{
    // Returns the new folder row's id.
    return kb.inserir(QStringLiteral("VESK_CONVERSAO_PASTA"), {{QStringLiteral("VESK_CONVERSAO_NOME_PASTA"), nome}});
}

// The table with one column's declared type changed, values kept.
TabelaMemoria comTipo(const TabelaMemoria& m, const QString& coluna, TipoColuna tipo)
{
    TabelaMemoria t;
    for (const ColunaTabela& c : m.colunas())
        t.adicionarColuna(c.nome, c.nome == coluna ? tipo : c.tipo, c.tamanho);
    for (int l = 0; l < m.quantidadeLinhas(); ++l) {
        const int nova = t.adicionarLinha();
        for (int c = 0; c < m.colunas().size(); ++c)
            t.definir(nova, c, m.valor(l, c));
    }
    return t;
}

// An archive whose end says it holds that many entries: a Zip64 end record and its
// locator, then an end record that points to them, after the archive's own directory.
QByteArray comEntradasDeclaradas(QByteArray zip, quint64 entradas)
{
    // Little-endian bytes of v's low part, e.g. le(44, 8) gives 2C 00 00 00 00 00 00 00.
    auto le = [](quint64 v, int bytes) {
        QByteArray b;
        for (int i = 0; i < bytes; ++i)
            b += char((v >> (8 * i)) & 0xFF);
        return b;
    };
    const qsizetype fim = zip.size() - 22;   // the archive's end record, no comment
    // Bytes 12 to 15 of the end record hold the central directory's size, little-endian.
    const quint64 tamanhoDiretorio = quint64(static_cast<unsigned char>(zip[fim + 12]))
                                     | quint64(static_cast<unsigned char>(zip[fim + 13])) << 8
                                     | quint64(static_cast<unsigned char>(zip[fim + 14])) << 16
                                     | quint64(static_cast<unsigned char>(zip[fim + 15])) << 24;
    // The directory lies just before the end record, so it starts at fim minus its size: with fim
    // 1000 and size 300 it starts at 700.
    const quint64 inicioDiretorio = quint64(fim) - tamanhoDiretorio;
    // The old end record is removed; the Zip64 records and a new end record take its place.
    zip.truncate(fim);
    // Where the Zip64 end record will start; the locator points to this offset.
    const quint64 registro64 = quint64(zip.size());
    // Zip64 end record: signature, remaining size 44, versions 45, disks 0, then the declared
    // entry count twice, and the directory's real size and start.
    zip += le(0x06064b50, 4) + le(44, 8) + le(45, 2) + le(45, 2) + le(0, 4) + le(0, 4) + le(entradas, 8) + le(entradas, 8)
           + le(tamanhoDiretorio, 8) + le(inicioDiretorio, 8);
    // Zip64 locator: signature, disk 0, the Zip64 end record's offset, one disk in all.
    zip += le(0x07064b50, 4) + le(0, 4) + le(registro64, 8) + le(1, 4);
    // Classic end record whose counts (0xFFFF) and size and offset (0xFFFFFFFF) tell a Zip reader
    // to take them from the Zip64 record, so the declared count is what it sees; comment length 0.
    zip += le(0x06054b50, 4) + le(0, 2) + le(0, 2) + le(0xFFFF, 2) + le(0xFFFF, 2) + le(0xFFFFFFFF, 4) + le(0xFFFFFFFF, 4)
           + le(0, 2);
    return zip;
}

// The columns a copy is not expected to keep: the folder of the project (chosen at the
// import) and the state of a schedule (it arrives done).
QStringList colunasAlteradas(const QString& tabela)
{
    // Only these columns are excluded from comparisons; every other column must arrive equal.
    if (tabela == QLatin1String("VESK_CONVERSAO"))
        return {kPasta};
    if (tabela == QLatin1String("VESK_AGENDAMENTO"))
        return {QStringLiteral("VESK_AGENDAMENTO_EXEC")};
    return {};
}

}  // namespace

TEST(ProjectPackage, ARoundTripIntoAnotherKnowledgeBaseKeepsEveryRowUnderNewIds)
{
    BaseConhecimentoDeTeste origem;
    BaseConhecimentoDeTeste destino;
    // A name with an apostrophe and an accent must survive the package.
    const int projeto = CriarProjetoCompleto(origem, QString::fromUtf8("Vendas d'Água"));
    // The source project gets a folder, so the test can see the folder is not carried over.
    origem.executar(QStringLiteral("UPDATE VESK_CONVERSAO SET VESK_CONVERSAO_PASTA_ID = ? WHERE VESK_CONVERSAO_ID = ?"),
                    {inserirPasta(origem, QStringLiteral("Clientes")), projeto});
    // Rows already in the target push its generators past the source's ids.
    CriarProjetoCompleto(destino, QStringLiteral("Antigo"), false);
    // The third argument false is passed for both target projects, unlike the source project.
    CriarProjetoCompleto(destino, QStringLiteral("Antigo 2"), false);

    const QByteArray pacote = MontarPacoteProjeto(origem.conexao(), projeto);
    // No folder is given, so the copy lands outside any folder.
    const int novo = ImportarPacoteProjeto(destino.conexao(), pacote, std::nullopt);

    ASSERT_GT(novo, 0);
    EXPECT_NE(novo, projeto);
    for (const QString& tabela : TabelasDoPacote(origem)) {
        SCOPED_TRACE(tabela.toStdString());
        const QStringList sem = colunasAlteradas(tabela);
        const QStringList esperado = ConteudoDoProjeto(origem, projeto, tabela, sem);
        // Guards the comparison: an empty table on both sides would match without proving
        // anything.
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
    // Table ids of the copy and of the source share no value.
    EXPECT_FALSE(tabelasDe(destino, novo).intersects(tabelasDe(origem, projeto)));
}

TEST(ProjectPackage, AnImportIntoTheSameKnowledgeBaseLandsInTheFolderAndRenamesClashingPublicVariables)
{
    BaseConhecimentoDeTeste kb;
    const int projeto = CriarProjetoCompleto(kb, QStringLiteral("Vendas"));
    const int pasta = inserirPasta(kb, QStringLiteral("Importados"));
    // Row counts of every table before the import, compared afterwards.
    const QMap<QString, int> antes = ContagemDeLinhas(kb);

    const int novo = ImportarPacoteProjeto(kb.conexao(), MontarPacoteProjeto(kb.conexao(), projeto), pasta);

    // The import takes new ids from the same knowledge base, after the project it copies.
    ASSERT_GT(novo, projeto);
    EXPECT_EQ(kb.valor(QStringLiteral("SELECT VESK_CONVERSAO_PASTA_ID FROM VESK_CONVERSAO WHERE VESK_CONVERSAO_ID = ?"), {novo})
                  .toInt(),
              pasta);
    for (const QString& tabela : TabelasDoPacote(kb)) {
        // Variables are left out here: the public one is renamed, and its rows are checked below.
        if (tabela == QLatin1String("VESK_VARIAVEIS"))
            continue;
        SCOPED_TRACE(tabela.toStdString());
        const QStringList sem = colunasAlteradas(tabela);
        EXPECT_EQ(ConteudoDoProjeto(kb, novo, tabela, sem), ConteudoDoProjeto(kb, projeto, tabela, sem));
    }
    // The copy's own variables keep their names; the public one arrives again, renamed.
    EXPECT_EQ(kb.valor(QStringLiteral("SELECT COUNT(*) FROM VESK_VARIAVEIS WHERE VESK_CONVERSAO_ID = ?"), {novo}).toInt(), 2);
    // Public variables have no project; ordering by id puts the original first and the imported
    // one second.
    const QList<QVariantList> publicas = kb.linhas(QStringLiteral(
        "SELECT VESK_VARIAVEIS_VAR, VESK_VARIAVEIS_ID FROM VESK_VARIAVEIS WHERE VESK_CONVERSAO_ID IS NULL "
        "ORDER BY VESK_VARIAVEIS_ID"));
    ASSERT_EQ(publicas.size(), 2);
    EXPECT_EQ(publicas[0][0].toString(), QStringLiteral("PUBLICA_VENDAS"));
    // The imported copy is renamed by appending its own id, e.g. id 42 gives "PUBLICA_VENDAS42".
    EXPECT_EQ(publicas[1][0].toString(), QStringLiteral("PUBLICA_VENDAS") + publicas[1][1].toString());
    // The input form of a public variable is neither exported nor imported.
    const QMap<QString, int> depois = ContagemDeLinhas(kb);
    EXPECT_EQ(depois[QStringLiteral("VESK_VARIAVEIS_FORM")], antes[QStringLiteral("VESK_VARIAVEIS_FORM")] + 2);
    // Exactly one project row is added.
    EXPECT_EQ(depois[QStringLiteral("VESK_CONVERSAO")], antes[QStringLiteral("VESK_CONVERSAO")] + 1);
    // The import adds no rows to this log table.
    EXPECT_EQ(depois[QStringLiteral("VESK_CONVERSAO_TABELA_LOG_SQL")], antes[QStringLiteral("VESK_CONVERSAO_TABELA_LOG_SQL")]);
}

TEST(ProjectPackage, EachTableWithRowsIsOneEntryCarryingTheProjectAndAnEmptyNewIdColumn)
{
    BaseConhecimentoDeTeste kb;
    const int projeto = kb.criarProjeto(QStringLiteral("Pequeno"));
    kb.executar(QStringLiteral("UPDATE VESK_CONVERSAO SET VESK_CONVERSAO_PASTA_ID = ? WHERE VESK_CONVERSAO_ID = ?"),
                {inserirPasta(kb, QStringLiteral("P")), projeto});
    // One exception row gives the package a second table with rows.
    kb.incluirExcecao(projeto, QStringLiteral("deadlock"));

    const QMap<QString, QByteArray> lidas = entradas(MontarPacoteProjeto(kb.conexao(), projeto));

    // Only these two tables have rows for this project, so only they become entries; map keys come
    // back sorted.
    EXPECT_EQ(lidas.keys(), (QStringList{QStringLiteral("VESK_CONVERSAO.xml"), QStringLiteral("VESK_EXCEPTION_IGNORE.xml")}));
    const TabelaMemoria conversao = TabelaMemoria::deXml(lidas.value(QStringLiteral("VESK_CONVERSAO.xml")));
    ASSERT_EQ(conversao.quantidadeLinhas(), 1);
    // The export appends two columns at the end: the exported project's id, then ID_NEW_IMP, which
    // stays 0 in the package.
    EXPECT_EQ(conversao.colunas().last().nome, QStringLiteral("ID_NEW_IMP"));
    EXPECT_EQ(conversao.colunas()[conversao.colunas().size() - 2].nome, QStringLiteral("VESK_ID_CONVERSAO_EXPORT"));
    EXPECT_EQ(conversao.valor(0, QStringLiteral("VESK_ID_CONVERSAO_EXPORT")).toInt(), projeto);
    EXPECT_EQ(conversao.valor(0, QStringLiteral("ID_NEW_IMP")).toInt(), 0);
    // The folder id is emptied in the package, although the project has one.
    EXPECT_TRUE(conversao.valor(0, kPasta).isNull());
    EXPECT_EQ(conversao.valor(0, QStringLiteral("VESK_CONVERSAO")).toString(), QStringLiteral("Pequeno"));

    // A project id that does not exist gives empty bytes instead of a package.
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
    // Writing leaves only the package in the folder, no temporary file beside it.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{QStringLiteral("Arquivo.VESK")});

    LimitesPacote pequeno;
    // One byte below the package's size, so the file is just too large to read.
    pequeno.arquivo = pacote.size() - 1;
    try {
        LerArquivoPacote(arquivo, pequeno);
        ADD_FAILURE() << "an oversized file was read";
    } catch (const ErroPacoteProjeto& e) {
        EXPECT_TRUE(e.texto().startsWith(QStringLiteral("Erro ao Descompactar: "))) << e.texto().toStdString();
    }
    // A file that does not exist also raises ErroPacoteProjeto.
    EXPECT_THROW(LerArquivoPacote(pasta.filePath(QStringLiteral("nao_existe.vesk"))), ErroPacoteProjeto);
}

// Crafted packages: each is made from a real package with one change, imported into the
// knowledge base that exported it, and must leave every table as it was.
class CraftedPackage : public ::testing::Test {
public:
    void SetUp() override
    {
        // A full project's package, split into entries by name, is the base every crafted package
        // starts from.
        projeto_ = CriarProjetoCompleto(kb_, QStringLiteral("Origem"));
        const QMap<QString, QByteArray> lidas = entradas(MontarPacoteProjeto(kb_.conexao(), projeto_));
        for (auto it = lidas.begin(); it != lidas.end(); ++it)
            originais_ << qMakePair(it.key(), it.value());
        // originais_ stays as read; entradas_ is the copy each case edits, reset before every
        // case.
        entradas_ = originais_;
    }

    // Returns a reference so cases can edit an entry in place; a missing name throws
    // std::runtime_error.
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
        // The entry is decoded, changed and encoded again, so only the change differs from a real
        // export.
        QByteArray& xml = entrada(tabela + QStringLiteral(".xml"));
        TabelaMemoria t = TabelaMemoria::deXml(xml);
        alteracao(t);
        xml = t.paraXml();
    }

    // Imports the package and returns the refusal's text (empty when it was imported).
    QString importar(const QByteArray& pacote, const LimitesPacote& limites = {})
    {
        // Returns the refusal's text, or an empty string when the import went through.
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
        // Most cases import under default limits; some set lower ones to reach a limit with a
        // small package.
        LimitesPacote limites = {};
    } casos[] = {
        {"bytes that are no zip archive", [](CraftedPackage&) { return QByteArray("isto não é um zip"); },
         "Erro ao Descompactar: o arquivo não é um pacote de projeto válido"},
        {"the project entry only under a climbing name",
         [](CraftedPackage& t) {
             // Both names hold the project's entry, but neither is exactly VESK_CONVERSAO.xml, so
             // the package has no project.
             return compactar({{QStringLiteral("../VESK_CONVERSAO.xml"), t.entrada(QStringLiteral("VESK_CONVERSAO.xml"))},
                               {QStringLiteral("pasta/VESK_CONVERSAO.xml"), t.entrada(QStringLiteral("VESK_CONVERSAO.xml"))}});
         },
         "O arquivo não contém um projeto: falta a entrada VESK_CONVERSAO.xml."},
        {"broken XML",
         [](CraftedPackage& t) {
             // Cutting the last 40 bytes leaves the XML unclosed.
             t.entrada(QStringLiteral("VESK_CONVERSAO_CAMPOS.xml")).chop(40);
             return compactar(t.entradas_);
         },
         "Processo Abortado: Tabela: VESK_CONVERSAO_CAMPOS Arquivo de tabela inválido"},
        {"a field whose table is not in the package",
         [](CraftedPackage& t) {
             // The last field row points at table id 987654, which no row of the package has.
             t.alterar(QStringLiteral("VESK_CONVERSAO_CAMPOS"),
                       [](TabelaMemoria& m) { m.definir(m.quantidadeLinhas() - 1, QStringLiteral("VESK_CONVERSAO_TABELAS_ID"), 987654); });
             return compactar(t.entradas_);
         },
         "Processo Abortado: Tabela: VESK_CONVERSAO_CAMPOS O valor 987654 da coluna VESK_CONVERSAO_TABELAS_ID não "
         "corresponde a nenhum registro de VESK_CONVERSAO_TABELAS no pacote."},
        {"children without their parent entry",
         [](CraftedPackage& t) {
             // With the parent entry gone, its children point at rows the package lacks.
             t.entradas_.removeIf([](const auto& e) { return e.first == QLatin1String("VESK_CREATE_TABLE_SQL.xml"); });
             return compactar(t.entradas_);
         },
         "Processo Abortado: Tabela: VESK_CREATE_TABLE_CAMPOS O valor"},
        {"an entry larger than the limit",
         [](CraftedPackage& t) {
             // The text is 3 MiB (3 * 1024 * 1024 = 3145728 bytes), above the 2 MiB (2LL << 20)
             // limit this case sets.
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
             // Thirty extra entries push the count past the limit of 40 this case sets.
             for (int i = 0; i < 30; ++i)
                 t.entradas_ << qMakePair(QStringLiteral("extra%1.txt").arg(i), QByteArray("x"));
             return compactar(t.entradas_);
         },
         "Erro ao Descompactar: o pacote contém", LimitesPacote{256LL << 20, 64LL << 20, 256LL << 20, 40}},
        {"a table written by another program",
         [](CraftedPackage& t) {
             // Valid XML, but not in the format of a table written by this program.
             t.entrada(QStringLiteral("VESK_CONVERSAO.xml")) =
                 QByteArray("<?xml version=\"1.0\"?><ADQueryData><Manager/></ADQueryData>");
             return compactar(t.entradas_);
         },
         "O arquivo não é um pacote de projeto do Ostravelt: a entrada VESK_CONVERSAO.xml foi gravada por outro programa"},
        {"two projects",
         [](CraftedPackage& t) {
             // A second row copies the first column by column, so the entry holds two projects.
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
             // A column name holding SQL text is refused as a column the table lacks, and the
             // message quotes it verbatim.
             t.alterar(QStringLiteral("VESK_FUNCOES"), [](TabelaMemoria& m) {
                 m.adicionarColuna(QStringLiteral("VESK_FUNCOES_ID = 1; DROP TABLE VESK_CONVERSAO; --"), TipoColuna::Texto);
             });
             return compactar(t.entradas_);
         },
         "Processo Abortado: Tabela: VESK_FUNCOES A coluna VESK_FUNCOES_ID = 1; DROP TABLE VESK_CONVERSAO; -- do pacote "
         "não existe nesta base de conhecimento."},
        {"one table twice",
         [](CraftedPackage& t) {
             // The second entry differs only in case, so names are compared ignoring case when
             // duplicates are looked for.
             t.entradas_ << qMakePair(QStringLiteral("vesk_funcoes.XML"), t.entrada(QStringLiteral("VESK_FUNCOES.xml")));
             return compactar(t.entradas_);
         },
         "Erro ao Descompactar: o pacote contém mais de uma entrada VESK_FUNCOES.xml."},
        {"a value the column refuses",
         [](CraftedPackage& t) {
             // The script name is emptied to null, a value that column refuses.
             t.alterar(QStringLiteral("VESK_EXEC_SCRIPT"),
                       [](TabelaMemoria& m) { m.definir(0, QStringLiteral("VESK_EXEC_SCRIPT_NAME"), QVariant()); });
             return compactar(t.entradas_);
         },
         "Processo Abortado: Tabela: VESK_EXEC_SCRIPT "},
        // Hostile packages of a few KB: each is refused while it is read, before the
        // memory it asks for is taken.
        {"rows left empty in an entry of many columns",
         [](CraftedPackage& t) {
             // 150 columns by 5000 empty rows ask for 750,000 cells from a few KB of XML.
             QByteArray xml = "<TabelaMemoria versao=\"1\"><Colunas>";
             for (int i = 0; i < 150; ++i)
                 xml += "<Coluna nome=\"C" + QByteArray::number(i) + "\" tipo=\"texto\" tamanho=\"10\"/>";
             xml += "</Colunas><Linhas>";
             for (int i = 0; i < 5000; ++i)
                 xml += "<L/>";
             t.entrada(QStringLiteral("VESK_FUNCOES.xml")) = xml + "</Linhas></TabelaMemoria>";
             return compactar(t.entradas_);
         },
         "Processo Abortado: Tabela: VESK_FUNCOES Arquivo de tabela inválido (linha 1): "},
        {"more columns than a table has",
         [](CraftedPackage& t) {
             t.alterar(QStringLiteral("VESK_FUNCOES"), [](TabelaMemoria& m) {
                 // 500 extra columns, more than the table has.
                 for (int i = 0; i < 500; ++i)
                     m.adicionarColuna(QStringLiteral("EXTRA%1").arg(i), TipoColuna::Texto);
             });
             return compactar(t.entradas_);
         },
         "Processo Abortado: Tabela: VESK_FUNCOES Arquivo de tabela inválido"},
        {"an entity of a DTD repeated in a value",
         [](CraftedPackage& t) {
             TabelaMemoria m = TabelaMemoria::deXml(t.entrada(QStringLiteral("VESK_CONVERSAO.xml")));
             // A placeholder is set through the table and replaced in the raw XML afterwards, so
             // paraXml cannot escape the '&' of the entity references.
             m.definir(0, QStringLiteral("VESK_CONVERSAO"), QStringLiteral("@@X@@"));
             QByteArray xml = m.paraXml();
             QByteArray referencias;
             // Expanded, 1000 references to a 4000-character entity would give 4,000,000
             // characters in one value.
             for (int i = 0; i < 1000; ++i)
                 referencias += "&x;";
             xml.replace("@@X@@", referencias);
             xml.replace("<TabelaMemoria", "<!DOCTYPE TabelaMemoria [<!ENTITY x \"" + QByteArray(4000, 'a')
                                               + "\">]>\n<TabelaMemoria");
             t.entrada(QStringLiteral("VESK_CONVERSAO.xml")) = xml;
             return compactar(t.entradas_);
         },
         "Processo Abortado: Tabela: VESK_CONVERSAO Arquivo de tabela inválido (linha 2): o documento contém uma "
         "declaração DTD"},
        {"a column name of 100,000 characters",
         [](CraftedPackage& t) {
             // A column name of 100,000 characters; the message must still stay under 1000
             // characters.
             t.alterar(QStringLiteral("VESK_FUNCOES"),
                       [](TabelaMemoria& m) { m.adicionarColuna(QString(100000, QLatin1Char('N')), TipoColuna::Texto); });
             return compactar(t.entradas_);
         },
         "Processo Abortado: Tabela: VESK_FUNCOES Arquivo de tabela inválido"},
        {"numbers with a fraction for an integer column",
         [](CraftedPackage& t) {
             // The column's declared type is changed to number so it can carry 2.7, a fraction for
             // an integer column.
             TabelaMemoria m = comTipo(TabelaMemoria::deXml(t.entrada(QStringLiteral("VESK_FUNCOES.xml"))),
                                       QStringLiteral("VESK_FUNCOES_TYPE"), TipoColuna::Numero);
             m.definir(0, QStringLiteral("VESK_FUNCOES_TYPE"), 2.7);
             t.entrada(QStringLiteral("VESK_FUNCOES.xml")) = m.paraXml();
             return compactar(t.entradas_);
         },
         "Processo Abortado: Tabela: VESK_FUNCOES A coluna VESK_FUNCOES_TYPE do pacote traz valores do tipo número"},
        {"an integer larger than its column",
         [](CraftedPackage& t) {
             t.alterar(QStringLiteral("VESK_FUNCOES"),
                       [](TabelaMemoria& m) { m.definir(0, QStringLiteral("VESK_FUNCOES_TYPE"), 5'000'000'000LL); });
             return compactar(t.entradas_);
         },
         "Processo Abortado: Tabela: VESK_FUNCOES O valor 5000000000 da coluna VESK_FUNCOES_TYPE não cabe"},
        {"a field that names no table",
         [](CraftedPackage& t) {
             t.alterar(QStringLiteral("VESK_CONVERSAO_CAMPOS"),
                       [](TabelaMemoria& m) { m.definir(0, QStringLiteral("VESK_CONVERSAO_TABELAS_ID"), QVariant()); });
             return compactar(t.entradas_);
         },
         "Processo Abortado: Tabela: VESK_CONVERSAO_CAMPOS A coluna VESK_CONVERSAO_TABELAS_ID está vazia em um "
         "registro; ela deve indicar um registro de VESK_CONVERSAO_TABELAS no pacote."},
        {"a target table named to climb out of a folder",
         [](CraftedPackage& t) {
             t.alterar(QStringLiteral("VESK_CONVERSAO_TABELAS"), [](TabelaMemoria& m) {
                 // "../x" as a destination would climb out of the export folder.
                 m.definir(0, QStringLiteral("VESK_CONVERSAO_TABELA_DESTINO"), QStringLiteral("../x"));
             });
             return compactar(t.entradas_);
         },
         "Processo Abortado: Tabela: VESK_CONVERSAO_TABELAS O nome da tabela ../x não pode ser usado como nome de "
         "arquivo: não pode conter \"/\", \"\\\" nem \"..\"."},
        {"a directory that declares a million entries",
         [](CraftedPackage& t) { return comEntradasDeclaradas(compactar(t.entradas_), 1'000'000); },
         "Erro ao Descompactar: o pacote contém 1000000 entradas; o máximo é 1000."},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Each case starts from the original entries, so one case's edits never reach the next.
        entradas_ = originais_;
        // Row counts before this case's import; afterwards every count must be the same.
        const QMap<QString, int> antes = ContagemDeLinhas(kb_);
        const QByteArray pacote = caso.montar(*this);
        const QString mensagem = importar(pacote, caso.limites);
        // Only the message's start is compared; the trace shows at most 2000 characters of it.
        EXPECT_TRUE(mensagem.startsWith(QString::fromUtf8(caso.mensagem))) << mensagem.left(2000).toStdString();
        // A message box can show it: nothing the package holds is repeated at length.
        EXPECT_LT(mensagem.size(), 1000);
        EXPECT_EQ(ContagemDeLinhas(kb_), antes);
    }
}

TEST_F(CraftedPackage, EntriesOtherThanTheTablesAreIgnoredAndNothingIsWrittenOutside)
{
    QTemporaryDir raiz;
    const QString pasta = raiz.filePath(QStringLiteral("pacotes"));
    QDir().mkpath(pasta);
    // Entries under climbing or absolute names, and one that is no table, are added beside the
    // real ones.
    entradas_ << qMakePair(QStringLiteral("../fora.xml"), QByteArray("<TabelaMemoria/>"))
              << qMakePair(QStringLiteral("../../VESK_CONVERSAO_TABELAS.xml"), entrada(QStringLiteral("VESK_CONVERSAO_TABELAS.xml")))
              << qMakePair(QStringLiteral("/etc/VESK_FUNCOES.xml"), QByteArray("x"))
              << qMakePair(QStringLiteral("LEIA-ME.txt"), QByteArray("texto"));
    const QString arquivo = pasta + QStringLiteral("/Origem.vesk");
    // The package goes through a file in its own folder, so anything the import wrote outside
    // would show in the two listings below.
    GravarArquivoPacote(arquivo, compactar(entradas_));

    const QString mensagem = importar(LerArquivoPacote(arquivo));

    EXPECT_TRUE(mensagem.isEmpty()) << mensagem.toStdString();
    EXPECT_EQ(kb_.valor(QStringLiteral("SELECT COUNT(*) FROM VESK_CONVERSAO_TABELAS")).toInt(), 4)
        << "the tables came once, from their own entry";
    // Only the package itself is in its folder.
    EXPECT_EQ(QDir(pasta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("Origem.vesk")});
    // Nothing was created beside the package's folder either.
    EXPECT_EQ(QDir(raiz.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("pacotes")});
}

TEST_F(CraftedPackage, EveryImportedRowBelongsToTheNewProjectEvenWhenThePackageNamesNone)
{
    // A user function with no project would be one of every project; a table without the
    // project's column would be the same.
    alterar(QStringLiteral("VESK_FUNCOES"),
            [](TabelaMemoria& m) { m.definir(0, QStringLiteral("VESK_CONVERSAO_ID"), QVariant()); });
    // VESK_EXCEPTION_IGNORE is rebuilt without the project column, keeping its other columns and
    // values.
    alterar(QStringLiteral("VESK_EXCEPTION_IGNORE"), [](TabelaMemoria& m) {
        TabelaMemoria sem;
        for (const ColunaTabela& c : m.colunas())
            if (c.nome != QLatin1String("VESK_CONVERSAO_ID"))
                sem.adicionarColuna(c.nome, c.tipo, c.tamanho);
        for (int l = 0; l < m.quantidadeLinhas(); ++l) {
            const int nova = sem.adicionarLinha();
            for (const ColunaTabela& c : sem.colunas())
                sem.definir(nova, c.nome, m.valor(l, c.nome));
        }
        m = sem;
    });
    // Functions without a project before the import; the import must not add to them.
    const int globaisAntes =
        kb_.valor(QStringLiteral("SELECT COUNT(*) FROM VESK_FUNCOES WHERE VESK_CONVERSAO_ID IS NULL")).toInt();

    const int novo = ImportarPacoteProjeto(kb_.conexao(), compactar(entradas_), std::nullopt);

    EXPECT_EQ(kb_.valor(QStringLiteral("SELECT COUNT(*) FROM VESK_FUNCOES WHERE VESK_CONVERSAO_ID IS NULL")).toInt(),
              globaisAntes);
    // The function row whose project was emptied lands in the new project.
    EXPECT_EQ(kb_.valor(QStringLiteral("SELECT COUNT(*) FROM VESK_FUNCOES WHERE VESK_CONVERSAO_ID = ?"), {novo}).toInt(), 1);
    // The exceptions rebuilt without a project column all arrive in the new project, one for each
    // row the source project has.
    EXPECT_EQ(kb_.valor(QStringLiteral("SELECT COUNT(*) FROM VESK_EXCEPTION_IGNORE WHERE VESK_CONVERSAO_ID = ?"), {novo})
                  .toInt(),
              kb_.valor(QStringLiteral("SELECT COUNT(*) FROM VESK_EXCEPTION_IGNORE WHERE VESK_CONVERSAO_ID = ?"), {projeto_})
                  .toInt());
}

TEST_F(CraftedPackage, ImportedSchedulesArriveDoneAndNeverRunUnattended)
{
    // The package carries a schedule pending for 2030, also one the entry leaves without state.
    ASSERT_EQ(kb_.valor(QStringLiteral("SELECT COUNT(*) FROM VESK_AGENDAMENTO WHERE VESK_CONVERSAO_ID = ? "
                                       "AND VESK_AGENDAMENTO_EXEC = 'N'"),
                        {projeto_})
                  .toInt(),
              1);
    const int novo = ImportarPacoteProjeto(kb_.conexao(), compactar(entradas_), std::nullopt);
    const QList<QVariantList> agendamentos = kb_.linhas(
        QStringLiteral("SELECT VESK_AGENDAMENTO_EXEC FROM VESK_AGENDAMENTO WHERE VESK_CONVERSAO_ID = ?"), {novo});
    ASSERT_EQ(agendamentos.size(), 1);
    // The imported schedule arrives with its execution flag "S", so it is not left pending.
    EXPECT_EQ(agendamentos[0][0].toString(), QStringLiteral("S"));
}
