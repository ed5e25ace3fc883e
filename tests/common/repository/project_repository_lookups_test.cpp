/*
 * Tests the knowledge-base lookups: the active ignored-error messages of a project, dictionary
 * ids, items and descriptions, the numbered columns of a from-to setting with its file, and the
 * from-to folder. Each test builds its own BaseConhecimentoDeTeste and inserts rows directly, then
 * compares the lookup results, including the results for unknown ids and names and for text that
 * contains quotes or accents.
 */
#include "common/kb/kb_error.h"
#include "common/repository/project_repository_dictionary.h"
#include "common/repository/project_repository_ignored_errors.h"
#include "common/repository/project_repository_value_mappings.h"
#include "tests/support/kb_project.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

TEST(ExcecoesIgnoradas, ActiveMessagesOfTheProjectTrimmedOnePerLine)
{
    BaseConhecimentoDeTeste kb;
    const int projeto = kb.criarProjeto(QStringLiteral("P1"));
    const int outro = kb.criarProjeto(QStringLiteral("P2"));
    const int vazio = kb.criarProjeto(QStringLiteral("P3"));
    kb.incluirExcecao(projeto, QStringLiteral("  violation of PRIMARY or UNIQUE KEY  "));
    // The third argument "N" stores this message as inactive, so the lookup leaves it out.
    kb.incluirExcecao(projeto, QStringLiteral("deadlock"), QStringLiteral("N"));
    kb.incluirExcecao(projeto, QStringLiteral("chave 'duplicada' ção"));
    kb.incluirExcecao(outro, QStringLiteral("de outro projeto"));

    // Only the active messages of that project are returned, each trimmed and followed by CRLF,
    // the last one included; a project with no messages gives a null QString.
    EXPECT_EQ(GetExcecoesIgnoradas(projeto, kb.conexao()),
              QStringLiteral("violation of PRIMARY or UNIQUE KEY\r\nchave 'duplicada' ção\r\n"));
    EXPECT_EQ(GetExcecoesIgnoradas(outro, kb.conexao()), QStringLiteral("de outro projeto\r\n"));
    EXPECT_EQ(GetExcecoesIgnoradas(vazio, kb.conexao()), QString());
}

TEST(Dicionario, EntriesAndItemsAreFoundByExactNames)
{
    BaseConhecimentoDeTeste kb;
    const int clientes = kb.inserir(QStringLiteral("VESK_DICIONARIO"),
                                    {{QStringLiteral("VESK_DICIONARIO_TABELA"), QStringLiteral("CLIENTES")}});
    const int obrien = kb.inserir(QStringLiteral("VESK_DICIONARIO"),
                                  {{QStringLiteral("VESK_DICIONARIO_TABELA"), QStringLiteral("O'BRIEN")}});
    // Inserts one item at position 0 with the given field and description; a null QVariant stores
    // a NULL description.
    auto item = [&](int dicionario, const char* campo, const QVariant& descricao) {
        kb.inserir(QStringLiteral("VESK_DICIONARIO_ITEM"), {{QStringLiteral("VESK_DICIONARIO_ID"), dicionario},
                                                            {QStringLiteral("VESK_DICIONARIO_ITEM_POS"), 0},
                                                            {QStringLiteral("VESK_DICIONARIO_ITEM_CAMPO"), QString::fromUtf8(campo)},
                                                            {QStringLiteral("VESK_DICIONARIO_ITEM_TPCP"), QStringLiteral("INTEGER")},
                                                            {QStringLiteral("VESK_DICIONARIO_ITEM_OBRIG"), QStringLiteral("N")},
                                                            {QStringLiteral("VESK_DICIONARIO_ITEM_DESCRICAO"), descricao}});
    };
    item(clientes, "NOME", QStringLiteral("Nome do cliente, com 'aspas' e ção"));
    item(clientes, "CODIGO", QVariant());
    item(obrien, "X", QStringLiteral("do O'Brien"));

    struct CasoId {
        const char* tabela;
        int esperado;
    };
    // The table name is trimmed but matched case-sensitively, quotes are taken literally, and an
    // unknown or empty name gives 0.
    const CasoId ids[] = {{"CLIENTES", clientes}, {"  CLIENTES  ", clientes}, {"clientes", 0},
                          {"O'BRIEN", obrien},    {"' OR '1'='1", 0},         {"", 0}};
    for (const CasoId& c : ids) {
        SCOPED_TRACE(c.tabela);
        EXPECT_EQ(GetIdDicionario(QString::fromUtf8(c.tabela), kb.conexao()), c.esperado);
    }

    struct CasoItem {
        int dicionario;
        const char* campo;
        bool esperado;
    };
    // Item fields are also trimmed and case-sensitive, and dictionary id 0 matches nothing.
    const CasoItem itens[] = {{clientes, "NOME", true}, {clientes, " NOME ", true}, {clientes, "nome", false},
                              {clientes, "X", false},   {obrien, "X", true},        {0, "NOME", false}};
    for (const CasoItem& c : itens) {
        SCOPED_TRACE(testing::Message() << c.dicionario << " " << c.campo);
        EXPECT_EQ(ExisteItemDicionario(c.dicionario, QString::fromUtf8(c.campo), kb.conexao()), c.esperado);
    }

    struct CasoDescricao {
        const char* tabela;
        const char* campo;
        const char* esperado;
    };
    // The description lookup does not trim the table name, and a NULL description comes back as an
    // empty string.
    const CasoDescricao descricoes[] = {
        {"CLIENTES", "NOME", "Nome do cliente, com 'aspas' e ção"},
        {" CLIENTES", "NOME", ""},   // compared untrimmed
        {"CLIENTES", "CODIGO", ""},  // no description
        {"CLIENTES", "X", ""},
        {"O'BRIEN", "X", "do O'Brien"},
        {"' OR ''='", "NOME", ""},
    };
    for (const CasoDescricao& c : descricoes) {
        SCOPED_TRACE(std::string(c.tabela) + "." + c.campo);
        EXPECT_EQ(GetDescricaoCampoDicionario(QString::fromUtf8(c.tabela), QString::fromUtf8(c.campo), kb.conexao()),
                  QString::fromUtf8(c.esperado));
    }
}

TEST(ConfigDepara, ColumnsByNumberAndEmptyForUnknownNumbersOrIds)
{
    BaseConhecimentoDeTeste kb;
    const int projeto = kb.criarProjeto(QStringLiteral("P"));
    const int tabela = kb.incluirTabela(projeto, {QStringLiteral("CLIENTES"), QStringLiteral("CLIENTES")});
    // The row is marked inactive with ACTIVE "N", but the cases below show that its columns are
    // still returned.
    QMap<QString, QVariant> linha{{QStringLiteral("VESK_CONVERSAO_ID"), projeto},
                                  {QStringLiteral("VESK_FROMTO_SETTINGS_ALIAS"), QStringLiteral("[UF]")},
                                  {QStringLiteral("VESK_CONVERSAO_TABELAS_ID"), tabela},
                                  {QStringLiteral("VESK_FROMTO_SETTINGS_TABLE_T"), QStringLiteral("ESTADOS")},
                                  {QStringLiteral("VESK_FROMTO_SETTINGS_FIELD_T_GT"), QStringLiteral("UF_ID")},
                                  {QStringLiteral("VESK_FROMTO_SETTINGS_TP_T_ST"), 1},
                                  {QStringLiteral("VESK_FROMTO_SETTINGS_FIELD_T_DP"), QStringLiteral("SIGLA")},
                                  {QStringLiteral("VESK_FROMTO_SETTINGS_TP_S_FIND"), 1},
                                  {QStringLiteral("VESK_FROMTO_SETTINGS_SQLFD_S"), QStringLiteral("SELECT 1")},
                                  {QStringLiteral("VESK_FROMTO_SETTINGS_FIELD_S_GT"), QStringLiteral("A")},
                                  {QStringLiteral("VESK_FROMTO_SETTINGS_FIELD_S_DP"), QStringLiteral("B")},
                                  {QStringLiteral("VESK_FROMTO_SETTINGS_PATHFILE"), QStringLiteral("/dados/Depara/uf d'água.xml")},
                                  {QStringLiteral("VESK_FROMTO_SETTINGS_ACTIVE"), QStringLiteral("N")}};
    const int inativo = kb.inserir(QStringLiteral("VESK_FROMTO_SETTINGS"), linha);
    // The second row has no file path and a different FIELD_T_GT, so its lookups can be told apart
    // from the first row's.
    linha.remove(QStringLiteral("VESK_FROMTO_SETTINGS_PATHFILE"));
    linha[QStringLiteral("VESK_FROMTO_SETTINGS_FIELD_T_GT")] = QStringLiteral("OUTRO");
    const int semArquivo = kb.inserir(QStringLiteral("VESK_FROMTO_SETTINGS"), linha);

    struct Caso {
        int id;
        int coluna;
        QString esperado;
    };
    // Column numbers 1 to 6 map to the target table, the table id, the project id, FIELD_T_GT, the
    // alias and the file path, and ids come back as decimal text. Numbers 0 and 7, a NULL path and
    // an unknown id each give an empty string.
    const Caso casos[] = {
        {inativo, 1, QStringLiteral("ESTADOS")},
        {inativo, 2, QString::number(tabela)},
        {inativo, 3, QString::number(projeto)},
        {inativo, 4, QStringLiteral("UF_ID")},
        {inativo, 5, QStringLiteral("[UF]")},
        {inativo, 6, QStringLiteral("/dados/Depara/uf d'água.xml")},
        {inativo, 7, QString()},
        {inativo, 0, QString()},
        {semArquivo, 6, QString()},
        {semArquivo + 100, 1, QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.id << " column " << c.coluna);
        EXPECT_EQ(GetConfigDepara(c.id, c.coluna, kb.conexao()), c.esperado);
    }
    // Gives the same value as column 6.
    EXPECT_EQ(GetArquivoDepara(inativo, kb.conexao()), QStringLiteral("/dados/Depara/uf d'água.xml"));
    EXPECT_EQ(GetArquivoDepara(semArquivo, kb.conexao()), QString());
}

TEST(ConfigDepara, FailingQueryRaises)
{
    BaseConhecimentoDeTeste kb;
    // Closing the connection makes each lookup throw instead of returning an empty result.
    kb.conexao().close();
    EXPECT_THROW(GetConfigDepara(1, 1, kb.conexao()), ErroBaseConhecimento);
    EXPECT_THROW(GetExcecoesIgnoradas(1, kb.conexao()), ErroBaseConhecimento);
    EXPECT_THROW(GetIdDicionario(QStringLiteral("X"), kb.conexao()), ErroBaseConhecimento);
}

TEST(PastaDepara, ProgramFolderFollowedByDeparaWithoutCreatingIt)
{
    // TempHome supplies the program folder; the result is its cleaned path plus "/Depara/" with a
    // trailing slash, and the folder is not created.
    TempHome home;
    EXPECT_EQ(GetPastaDepara(), QDir::cleanPath(home.path()) + QStringLiteral("/Depara/"));
    EXPECT_FALSE(QDir(home.file(QStringLiteral("Depara"))).exists());
}

}  // namespace
