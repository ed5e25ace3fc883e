// Copies inside a real knowledge base: a whole project with every kind of child row,
// compared row by row with the original (ids new, references remapped, contents equal,
// what is not copied left out); a copy that fails midway leaves nothing behind; one table
// link copied into another project.
#include "common/kb/kb_schema.h"
#include "dbaccess/repository/project_copy.h"
#include "tests/support/kb_project.h"
#include "tests/support/knowledge_base.h"
#include "tests/support/test_environment.h"

#include <QDateTime>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// The rows of a table that meet the condition, as text, without the columns given (ids
// and the references that a copy changes), sorted, so two sets of rows compare equal
// when their contents are equal.
QStringList conteudo(BaseConhecimentoDeTeste& kb, const QString& tabela, const QString& condicao,
                     const QVariantList& valores, const QStringList& semColunas)
{
    // The column list comes from the knowledge-base schema description, so a column added to a
    // table is compared without changing the test.
    const TabelaKb* t = TabelaBaseConhecimento(tabela);
    QStringList colunas;
    for (const ColunaKb& c : t->colunas)
        if (!semColunas.contains(c.nome))
            colunas << c.nome;
    QStringList linhas;
    // The condition is pasted into the SQL while its values are bound. Callers therefore pass
    // placeholders, such as "VESK_CONVERSAO_ID = ?", together with the values.
    for (const QVariantList& l : kb.linhas(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                                               .arg(colunas.join(QStringLiteral(", ")), tabela, condicao),
                                           valores)) {
        QStringList campos;
        for (const QVariant& v : l)
            campos << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        linhas << campos.join(QStringLiteral(" | "));
    }
    // The query has no ORDER BY and copies get new ids, so rows are sorted by content to make the
    // comparison independent of row order.
    std::sort(linhas.begin(), linhas.end());
    return linhas;
}

// Returns the first column of every row as an int, in the order the query gives.
QList<int> ids(BaseConhecimentoDeTeste& kb, const QString& sql, const QVariantList& valores)
{
    QList<int> r;
    for (const QVariantList& l : kb.linhas(sql, valores))
        r << l.value(0).toInt();
    return r;
}

// Row counts of every table of the knowledge base.
QMap<QString, int> contagens(BaseConhecimentoDeTeste& kb)
{
    QMap<QString, int> c;
    // Covers every table the schema lists, so an unexpected insert or delete anywhere shows up as
    // a changed count.
    for (const TabelaKb& t : TabelasBaseConhecimento())
        c[t.nome] = kb.valor(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t.nome)).toInt();
    return c;
}

class ProjectCopyTest : public ::testing::Test {
protected:
    // Points the script environment at the test knowledge base, so the copy functions run their
    // scripts on the same database the checks read.
    void SetUp() override { ambiente_.SQLConectionBaseOstravelt = &kb_.conexao(); }

    // A project with rows of every kind a clone copies, and of every kind it does not.
    int projetoCompleto(const QString& nome)
    {
        // Each call builds two tables (CLIENTES with order 1, PEDIDOS with order 2). Each table
        // has three fields, one hook, one value mapping and one source-SQL history row. The
        // project also gets two ignored errors, one function, two variables with a form entry on
        // FILIAL, and one row in each of five tables a clone leaves out.
        const int projeto = kb_.criarProjeto(nome);
        // The RTF reminder here, and each table's note and timestamp below, give the copy text and
        // date values it must carry over unchanged.
        kb_.executar(QStringLiteral("UPDATE VESK_CONVERSAO SET VESK_CONVERSAO_LEMBRETE = ? WHERE VESK_CONVERSAO_ID = ?"),
                     {QStringLiteral("{\\rtf1 lembrete}"), projeto});
        for (const QString& destino : {QStringLiteral("CLIENTES"), QStringLiteral("PEDIDOS")}) {
            const int t = kb_.incluirTabela(projeto, {destino, QStringLiteral("SELECT * FROM ") + destino,
                                                      QStringLiteral("S"), destino == QLatin1String("CLIENTES") ? 1 : 2});
            kb_.executar(QStringLiteral("UPDATE VESK_CONVERSAO_TABELAS SET VESK_CONVERSAO_TABELAS_ANOT = ?, "
                                        "VESK_CONVERSAO_TABELAS_INI_CNV = ? WHERE VESK_CONVERSAO_TABELAS_ID = ?"),
                         {QStringLiteral("{\\rtf1 nota de ") + destino + QLatin1Char('}'),
                          QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)), t});
            // Field 0 is the key, field 1 has the default @HOJE and field 2 has none. The copy
            // therefore has to keep key flags, a set default and a null default. Every field
            // carries code containing a non-ASCII character.
            for (int i = 0; i < 3; ++i)
                kb_.inserir(QStringLiteral("VESK_CONVERSAO_CAMPOS"),
                            {{QStringLiteral("VESK_CONVERSAO_TABELAS_ID"), t},
                             {QStringLiteral("VESK_CONVERSAO_CAMPO_ORIGEM"), QStringLiteral("C%1").arg(i)},
                             {QStringLiteral("VESK_CONVERSAO_CAMPO_DESTINO"), QStringLiteral("D%1").arg(i)},
                             {QStringLiteral("VESK_CONVERSAO_CONVERTE"), QStringLiteral("S")},
                             {QStringLiteral("VESK_CONVERSAO_CAMPO_DEST_POSI"), i},
                             {QStringLiteral("VESK_CONVERSAO_CAMPO_DEFAULT"), i == 1 ? QVariant(QStringLiteral("@HOJE")) : QVariant()},
                             {QStringLiteral("VESK_CONVERSAO_CAMPO_PK"), i == 0 ? QStringLiteral("S") : QStringLiteral("N")},
                             {QStringLiteral("VESK_CONVERSAO_CAMPOS_MATCH"), QStringLiteral("S")},
                             {QStringLiteral("VESK_CONVERSAO_CAMPOS_CODE_ATV"), QStringLiteral("S")},
                             {QStringLiteral("VESK_CONVERSAO_CAMPOS_CODE"), QStringLiteral("Result := 'ação';")}});
            kb_.inserir(QStringLiteral("VESK_CONVERSAO_GATILHOS"),
                        {{QStringLiteral("VESK_CONVERSAO_TABELAS_ID"), t},
                         {QStringLiteral("VESK_CONVERSAO_GATILHOS_NOME"), QStringLiteral("Antes de ") + destino},
                         {QStringLiteral("VESK_CONVERSAO_GATILHOS_EX_BAS"), 2},
                         {QStringLiteral("VESK_CONVERSAO_GATILHOS_TIPO"), 3},
                         {QStringLiteral("VESK_CONVERSAO_GATILHOS_SCRIPT"), QStringLiteral("DELETE FROM X;")}});
            // The value mapping refers to both the project and the table, so a clone must remap
            // both references.
            kb_.incluirDepara(projeto, t,
                              {{QStringLiteral("VESK_FROMTO_SETTINGS_ALIAS"), QStringLiteral("UF de ") + destino},
                               {QStringLiteral("VESK_FROMTO_SETTINGS_TABLE_T"), destino},
                               {QStringLiteral("VESK_FROMTO_SETTINGS_FIELD_T_GT"), QStringLiteral("D1")},
                               {QStringLiteral("VESK_FROMTO_SETTINGS_TP_S_FIND"), 2},
                               {QStringLiteral("VESK_FROMTO_SETTINGS_PATHFILE"), QStringLiteral("/dados/uf.xml")}});
            // Source-SQL history, which a clone is expected to leave out.
            kb_.executar(QStringLiteral("INSERT INTO VESK_CONVERSAO_TABELA_LOG_SQL (VESK_CONVERSAO_TABELAS_ID, "
                                        "VESK_CONVERSAO_TAB_ORIG_SQL) VALUES (?, 'SELECT 1')"),
                         {t});
        }
        kb_.incluirExcecao(projeto, QStringLiteral("violation of PRIMARY"));
        kb_.incluirExcecao(projeto, QStringLiteral("deadlock"), QStringLiteral("N"));
        kb_.inserir(QStringLiteral("VESK_FUNCOES"), {{QStringLiteral("VESK_FUNCOES_TYPE"), 1},
                                                     {QStringLiteral("VESK_FUNCOES_HEADER"), QStringLiteral("function fDobro(x: Integer): Integer;")},
                                                     {QStringLiteral("VESK_FUNCOES_NAME"), QStringLiteral("fDobro")},
                                                     {QStringLiteral("VESK_FUNCOES_CODE"), QStringLiteral("Result := x * 2;")},
                                                     {QStringLiteral("VESK_CONVERSAO_ID"), projeto}});
        for (const QString& nomeVariavel : {QStringLiteral("DATA_CORTE"), QStringLiteral("FILIAL")}) {
            const int v = kb_.inserir(QStringLiteral("VESK_VARIAVEIS"),
                                      {{QStringLiteral("VESK_VARIAVEIS_TIPO"), 2},
                                       {QStringLiteral("VESK_VARIAVEIS_VAR"), nomeVariavel},
                                       {QStringLiteral("VESK_VARIAVEIS_TYPE"), QStringLiteral("C")},
                                       {QStringLiteral("VESK_VARIAVEIS_VALOR"), QStringLiteral("valor de ") + nomeVariavel},
                                       {QStringLiteral("VESK_CONVERSAO_ID"), projeto}});
            // Only FILIAL gets a form entry, so the copied entry must follow the copy of that
            // variable and not DATA_CORTE's.
            if (nomeVariavel == QLatin1String("FILIAL"))
                kb_.inserir(QStringLiteral("VESK_VARIAVEIS_FORM"),
                            {{QStringLiteral("VESK_VARIAVEIS_ID"), v},
                             {QStringLiteral("VESK_VARIAVEIS_FORM_LABEL"), QStringLiteral("Filial:")},
                             {QStringLiteral("VESK_VARIAVEIS_FORM_ORDEM"), 1},
                             {QStringLiteral("VESK_VARIAVEIS_FORM_SQL_FIND"), QStringLiteral("SELECT ID FROM FILIAIS")}});
        }
        // Rows a clone leaves behind.
        kb_.inserir(QStringLiteral("VESK_VALIDACOES"), {{QStringLiteral("VESK_CONVERSAO_ID"), projeto},
                                                        {QStringLiteral("VESK_VALIDACOES_DESC"), QStringLiteral("Duplicados")},
                                                        {QStringLiteral("VESK_VALIDACOES_SQL"), QStringLiteral("SELECT 1 FROM RDB$DATABASE")}});
        kb_.incluirAgendamento(projeto, QDate(2030, 1, 1), QTime(1, 0));
        kb_.inserir(QStringLiteral("VESK_DOCUMENTACAO"), {{QStringLiteral("VESK_CONVERSAO_ID"), projeto},
                                                          {QStringLiteral("VESK_TITULO"), QStringLiteral("Manual")}});
        kb_.inserir(QStringLiteral("VESK_EXEC_SCRIPT"), {{QStringLiteral("VESK_CONVERSAO_ID"), projeto},
                                                         {QStringLiteral("VESK_EXEC_SCRIPT_NAME"), QStringLiteral("Limpeza")}});
        kb_.inserir(QStringLiteral("VESK_TMP_CONFIG_TABELAS"), {{QStringLiteral("VESK_CONVERSAO_ID"), projeto},
                                                                {QStringLiteral("VESK_TMP_CONFIG_TABELA"), QStringLiteral("CLIENTES")},
                                                                {QStringLiteral("VESK_TMP_CONFIG_TABELA_RECRIAR"), QStringLiteral("S")},
                                                                {QStringLiteral("VESK_TMP_CONFIG_TABELA_CRIA_PK"), QStringLiteral("S")}});
        return projeto;
    }

    BaseConhecimentoDeTeste kb_;
    // Records the errors and wait messages shown by the code under test. ambiente_ is built from
    // ui_, which is declared first so it is initialized first.
    RecordingUiHooks ui_;
    AmbienteScriptSQL ambiente_{ui_};
};

}  // namespace

TEST_F(ProjectCopyTest, CloneCopiesEveryChildRowWithNewIdsAndRemappedReferences)
{
    // The apostrophe and accented letter check that the name reaches the copy's name unchanged,
    // even though it passes through a script.
    const int velho = projetoCompleto(QStringLiteral("Vendas d'Água"));
    // A public variable and another project stay as they are.
    kb_.inserir(QStringLiteral("VESK_VARIAVEIS"), {{QStringLiteral("VESK_VARIAVEIS_TIPO"), 1},
                                                   {QStringLiteral("VESK_VARIAVEIS_VAR"), QStringLiteral("PUBLICA")},
                                                   {QStringLiteral("VESK_VARIAVEIS_TYPE"), QStringLiteral("I")},
                                                   {QStringLiteral("VESK_VARIAVEIS_VALOR"), QStringLiteral("1")}});
    // A second full project supplies rows the copy must not touch. Its two tables are checked at
    // the end of the test.
    const int outro = projetoCompleto(QStringLiteral("Outro"));
    const QMap<QString, int> antes = contagens(kb_);

    // Returns the new project's id, or 0 on failure, as the later tests show.
    const int novo = ClonarProjetoConversao(ambiente_, kb_.conexao(), velho);
    // Fatal, since every check below queries by the new id.
    ASSERT_GT(novo, 0) << ui_.erros.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(ui_.erros.isEmpty());
    // Exactly one wait message is shown for the whole clone.
    EXPECT_EQ(ui_.aguardes, QStringList{QStringLiteral("Aguarde Clonando...")});

    // The project row: a new id, the copy's name, everything else equal.
    EXPECT_EQ(kb_.valor(QStringLiteral("SELECT VESK_CONVERSAO FROM VESK_CONVERSAO WHERE VESK_CONVERSAO_ID = ?"), {novo})
                  .toString(),
              QStringLiteral("Copy Vendas d'Água(%1)").arg(novo));
    const QStringList semIdNome{QStringLiteral("VESK_CONVERSAO_ID"), QStringLiteral("VESK_CONVERSAO")};
    // Every other project column, the RTF reminder included, must match the original.
    EXPECT_EQ(conteudo(kb_, QStringLiteral("VESK_CONVERSAO"), QStringLiteral("VESK_CONVERSAO_ID = ?"), {novo}, semIdNome),
              conteudo(kb_, QStringLiteral("VESK_CONVERSAO"), QStringLiteral("VESK_CONVERSAO_ID = ?"), {velho}, semIdNome));

    // Tables, each with its fields, hooks and value mappings pointing to the new table.
    const QString tabelasDe = QStringLiteral(
        "SELECT VESK_CONVERSAO_TABELAS_ID FROM VESK_CONVERSAO_TABELAS WHERE VESK_CONVERSAO_ID = ? "
        "ORDER BY VESK_CONVERSAO_TABELA_DESTINO");
    // Both projects are ordered by target name, so index 0 pairs CLIENTES with its copy and index
    // 1 pairs PEDIDOS.
    const QList<int> tabelasVelhas = ids(kb_, tabelasDe, {velho});
    const QList<int> tabelasNovas = ids(kb_, tabelasDe, {novo});
    ASSERT_EQ(tabelasNovas.size(), 2);
    const QStringList semIds{QStringLiteral("VESK_CONVERSAO_TABELAS_ID"), QStringLiteral("VESK_CONVERSAO_ID"),
                             QStringLiteral("VESK_CONVERSAO_CAMPOS_ID"), QStringLiteral("VESK_CONVERSAO_GATILHOS_ID"),
                             QStringLiteral("VESK_FROMTO_SETTINGS_ID")};
    const QString daTabela = QStringLiteral("VESK_CONVERSAO_TABELAS_ID = ?");
    for (int i = 0; i < 2; ++i) {
        const int t = tabelasVelhas[i], nt = tabelasNovas[i];
        SCOPED_TRACE(t);
        // A new table id must not reuse any old one.
        EXPECT_FALSE(tabelasVelhas.contains(nt));
        // Leaving every id column out compares contents only. Selecting by the new table id then
        // shows that each child row points to the new table.
        for (const QString& tabela : {QStringLiteral("VESK_CONVERSAO_TABELAS"), QStringLiteral("VESK_CONVERSAO_CAMPOS"),
                                      QStringLiteral("VESK_CONVERSAO_GATILHOS"), QStringLiteral("VESK_FROMTO_SETTINGS")}) {
            SCOPED_TRACE(tabela.toStdString());
            const QStringList copia = conteudo(kb_, tabela, daTabela, {nt}, semIds);
            // Requiring a non-empty copy keeps the equality from passing when both sides are
            // empty.
            EXPECT_FALSE(copia.isEmpty());
            EXPECT_EQ(copia, conteudo(kb_, tabela, daTabela, {t}, semIds));
        }
        // A value mapping carries two references, and both must point to the copy.
        EXPECT_EQ(kb_.valor(QStringLiteral("SELECT COUNT(*) FROM VESK_FROMTO_SETTINGS WHERE VESK_CONVERSAO_TABELAS_ID = ? "
                                           "AND VESK_CONVERSAO_ID = ?"),
                            {nt, novo})
                      .toInt(),
                  1)
            << "the value mapping points to the new project and the new table";
        EXPECT_EQ(kb_.valor(QStringLiteral("SELECT COUNT(*) FROM VESK_CONVERSAO_TABELA_LOG_SQL "
                                           "WHERE VESK_CONVERSAO_TABELAS_ID = ?"),
                            {nt})
                      .toInt(),
                  0)
            << "the source-SQL history is not copied";
    }
    // Collects the old project's field ids, to show that no copied field reuses one of them.
    const QList<int> camposVelhos = ids(kb_, QStringLiteral("SELECT C.VESK_CONVERSAO_CAMPOS_ID FROM VESK_CONVERSAO_CAMPOS C "
                                                             "JOIN VESK_CONVERSAO_TABELAS T ON T.VESK_CONVERSAO_TABELAS_ID = "
                                                             "C.VESK_CONVERSAO_TABELAS_ID WHERE T.VESK_CONVERSAO_ID = ?"),
                                         {velho});
    for (int id : ids(kb_, QStringLiteral("SELECT C.VESK_CONVERSAO_CAMPOS_ID FROM VESK_CONVERSAO_CAMPOS C "
                                          "JOIN VESK_CONVERSAO_TABELAS T ON T.VESK_CONVERSAO_TABELAS_ID = "
                                          "C.VESK_CONVERSAO_TABELAS_ID WHERE T.VESK_CONVERSAO_ID = ?"),
                      {novo}))
        EXPECT_FALSE(camposVelhos.contains(id)) << "every copied field has an id of its own";

    // Project rows: ignored errors, user functions, variables and their form entries.
    const QString doProjeto = QStringLiteral("VESK_CONVERSAO_ID = ?");
    for (const QString& tabela : {QStringLiteral("VESK_EXCEPTION_IGNORE"), QStringLiteral("VESK_FUNCOES"),
                                  QStringLiteral("VESK_VARIAVEIS")}) {
        SCOPED_TRACE(tabela.toStdString());
        // The id column name comes from the schema, since each table names its own id column.
        const QStringList semChave{TabelaBaseConhecimento(tabela)->colunaId, QStringLiteral("VESK_CONVERSAO_ID")};
        const QStringList copia = conteudo(kb_, tabela, doProjeto, {novo}, semChave);
        EXPECT_FALSE(copia.isEmpty());
        EXPECT_EQ(copia, conteudo(kb_, tabela, doProjeto, {velho}, semChave));
    }
    const QString formDoProjeto = QStringLiteral(
        "VESK_VARIAVEIS_ID IN (SELECT VESK_VARIAVEIS_ID FROM VESK_VARIAVEIS WHERE VESK_CONVERSAO_ID = ?)");
    const QStringList semIdsForm{QStringLiteral("VESK_VARIAVEIS_FORM_ID"), QStringLiteral("VESK_VARIAVEIS_ID")};
    // Exactly one form entry is copied, the one under FILIAL.
    EXPECT_EQ(conteudo(kb_, QStringLiteral("VESK_VARIAVEIS_FORM"), formDoProjeto, {novo}, semIdsForm).size(), 1);
    EXPECT_EQ(conteudo(kb_, QStringLiteral("VESK_VARIAVEIS_FORM"), formDoProjeto, {novo}, semIdsForm),
              conteudo(kb_, QStringLiteral("VESK_VARIAVEIS_FORM"), formDoProjeto, {velho}, semIdsForm));
    EXPECT_EQ(kb_.valor(QStringLiteral("SELECT V.VESK_VARIAVEIS_VAR FROM VESK_VARIAVEIS_FORM F JOIN VESK_VARIAVEIS V "
                                       "ON V.VESK_VARIAVEIS_ID = F.VESK_VARIAVEIS_ID WHERE V.VESK_CONVERSAO_ID = ?"),
                        {novo})
                  .toString(),
              QStringLiteral("FILIAL"))
        << "the form entry follows its own variable's copy";

    // What a clone leaves behind, and nothing else changed.
    for (const QString& tabela : {QStringLiteral("VESK_VALIDACOES"), QStringLiteral("VESK_AGENDAMENTO"),
                                  QStringLiteral("VESK_DOCUMENTACAO"), QStringLiteral("VESK_EXEC_SCRIPT"),
                                  QStringLiteral("VESK_TMP_CONFIG_TABELAS")})
        EXPECT_EQ(kb_.valor(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE VESK_CONVERSAO_ID = ?").arg(tabela), {novo}).toInt(),
                  0)
            << tabela.toStdString();
    // One clone of the fixture's project adds 1 project, 2 tables, 6 fields (2 × 3), 2 hooks, 2
    // value mappings, 2 ignored errors, 1 function, 2 variables and 1 form entry. Every other
    // table keeps its count, source-SQL history included, and so do the other project's rows.
    QMap<QString, int> esperado = antes;
    esperado[QStringLiteral("VESK_CONVERSAO")] += 1;
    esperado[QStringLiteral("VESK_CONVERSAO_TABELAS")] += 2;
    esperado[QStringLiteral("VESK_CONVERSAO_CAMPOS")] += 6;
    esperado[QStringLiteral("VESK_CONVERSAO_GATILHOS")] += 2;
    esperado[QStringLiteral("VESK_FROMTO_SETTINGS")] += 2;
    esperado[QStringLiteral("VESK_EXCEPTION_IGNORE")] += 2;
    esperado[QStringLiteral("VESK_FUNCOES")] += 1;
    esperado[QStringLiteral("VESK_VARIAVEIS")] += 2;
    esperado[QStringLiteral("VESK_VARIAVEIS_FORM")] += 1;
    EXPECT_EQ(contagens(kb_), esperado);
    // The other project still has its two tables.
    EXPECT_EQ(ids(kb_, tabelasDe, {outro}).size(), 2);
}

TEST_F(ProjectCopyTest, CloneThatFailsMidwayLeavesTheKnowledgeBaseUnchanged)
{
    const int velho = projetoCompleto(QStringLiteral("Vendas"));
    // The last rows of the script, the variables' form entries, are refused by the server.
    kb_.executar(QStringLiteral("CREATE EXCEPTION E_TESTE_COPIA 'copia interrompida'"));
    kb_.executar(QStringLiteral("CREATE TRIGGER T_TESTE_COPIA FOR VESK_VARIAVEIS_FORM BEFORE INSERT AS "
                                "BEGIN EXCEPTION E_TESTE_COPIA; END"));
    const QMap<QString, int> antes = contagens(kb_);

    // A failed clone returns 0 and reports one error that carries the script prefix and the
    // server's message.
    EXPECT_EQ(ClonarProjetoConversao(ambiente_, kb_.conexao(), velho), 0);
    ASSERT_EQ(ui_.erros.size(), 1);
    EXPECT_TRUE(ui_.erros[0].startsWith(QStringLiteral("Ocorreu o Seguinte erro ao Processar Script: ")));
    EXPECT_TRUE(ui_.erros[0].contains(QStringLiteral("copia interrompida")));
    // Equal counts in every table show that the earlier inserts, the project row included, did not
    // remain after the failed script.
    EXPECT_EQ(contagens(kb_), antes);
}

TEST_F(ProjectCopyTest, CloneWhoseNameDoesNotFitIsRefusedWhole)
{
    // A 100-character name, which grows further with the "Copy " prefix and the id suffix. The
    // test expects the copy to refuse it.
    const int velho = projetoCompleto(QString(100, QLatin1Char('N')));
    const QMap<QString, int> antes = contagens(kb_);
    EXPECT_EQ(ClonarProjetoConversao(ambiente_, kb_.conexao(), velho), 0);
    EXPECT_EQ(ui_.erros.size(), 1);
    // Nothing from the refused clone stays, not even the project row.
    EXPECT_EQ(contagens(kb_), antes);
}

TEST_F(ProjectCopyTest, CloneOfAProjectThatCannotBeReadShowsTheCloneError)
{
    // With the connection closed, reading the project fails before any script runs. The error
    // therefore carries the clone prefix rather than the script prefix.
    kb_.conexao().close();
    // Any id works here, since nothing can be read.
    EXPECT_EQ(ClonarProjetoConversao(ambiente_, kb_.conexao(), 1), 0);
    ASSERT_EQ(ui_.erros.size(), 1);
    EXPECT_TRUE(ui_.erros[0].startsWith(QStringLiteral("Ocorreu o Seguinte erro ao Clonar Projeto de Conversão: ")))
        << ui_.erros[0].toStdString();
    // Reopens the same file so kb_ is usable again after the test.
    kb_.conexao().open(knowledgeBaseSettings(kb_.arquivo()));
}

TEST_F(ProjectCopyTest, TableCopyGoesLastWithItsFieldsAndHooksButNoCodeNorKeys)
{
    const int origem = projetoCompleto(QStringLiteral("Origem"));
    // The destination already has a table at order 1, so the copied table's order can be told
    // apart from it.
    const int destino = kb_.criarProjeto(QStringLiteral("Destino"));
    kb_.incluirTabela(destino, {QStringLiteral("JA_EXISTE"), QStringLiteral("X"), QStringLiteral("N"), 1});
    // value(0) gives the first id returned, or 0 if the query returns none.
    const int tabela = ids(kb_, QStringLiteral("SELECT VESK_CONVERSAO_TABELAS_ID FROM VESK_CONVERSAO_TABELAS WHERE "
                                               "VESK_CONVERSAO_ID = ? AND VESK_CONVERSAO_TABELA_DESTINO = 'CLIENTES'"),
                           {origem})
                           .value(0);

    // Returns true on success. On failure, the recorded errors are printed to explain why.
    ASSERT_TRUE(CopiarTabelaConversao(ambiente_, kb_.conexao(), destino, tabela))
        << ui_.erros.join(QLatin1Char('\n')).toStdString();
    // Selects by the destination project and the target name, so only the copy is found and not
    // the original.
    const QList<QVariantList> copia =
        kb_.linhas(QStringLiteral("SELECT VESK_CONVERSAO_TABELAS_ID, VESK_CONVERSAO_ORDEM, VESK_CONVERSAO_TABELA_ORIGEM, "
                                  "VESK_CONVERSAO_TABELAS_ANOT FROM VESK_CONVERSAO_TABELAS WHERE VESK_CONVERSAO_ID = ? "
                                  "AND VESK_CONVERSAO_TABELA_DESTINO = 'CLIENTES'"),
                   {destino});
    ASSERT_EQ(copia.size(), 1);
    const int nova = copia[0][0].toInt();
    // The copy gets order 999, whatever orders already exist in the destination.
    EXPECT_EQ(copia[0][1].toInt(), 999);
    // The source SQL and the RTF note are carried over unchanged.
    EXPECT_EQ(copia[0][2].toString(), QStringLiteral("SELECT * FROM CLIENTES"));
    EXPECT_EQ(copia[0][3].toString(), QStringLiteral("{\\rtf1 nota de CLIENTES}"));

    const QString campos = QStringLiteral(
        "SELECT VESK_CONVERSAO_CAMPO_ORIGEM, VESK_CONVERSAO_CAMPO_DESTINO, VESK_CONVERSAO_CAMPO_DEFAULT, "
        "VESK_CONVERSAO_CAMPO_DEST_POSI, VESK_CONVERSAO_CAMPO_PK, VESK_CONVERSAO_CAMPOS_MATCH, "
        "VESK_CONVERSAO_CAMPOS_CODE_ATV, VESK_CONVERSAO_CAMPOS_CODE FROM VESK_CONVERSAO_CAMPOS "
        "WHERE VESK_CONVERSAO_TABELAS_ID = ? ORDER BY VESK_CONVERSAO_CAMPO_DEST_POSI");
    // Both lists are in position order, so rows pair up by index.
    const QList<QVariantList> novos = kb_.linhas(campos, {nova});
    const QList<QVariantList> velhos = kb_.linhas(campos, {tabela});
    ASSERT_EQ(novos.size(), velhos.size());
    for (qsizetype i = 0; i < novos.size(); ++i) {
        SCOPED_TRACE(i);
        // Columns 0 to 3 are source, target, default and position.
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(novos[i][c], velhos[i][c]) << "sources, targets, defaults and positions are kept";
        EXPECT_EQ(novos[i][4].toString(), QStringLiteral("N")) << "keys take the column default";
        // The match flag and code stay null and the code-active flag becomes "N", so a copied
        // table starts with no field code active.
        EXPECT_TRUE(novos[i][5].isNull());
        EXPECT_EQ(novos[i][6].toString(), QStringLiteral("N"));
        EXPECT_TRUE(novos[i][7].isNull()) << "no field code";
    }
    // The hook comes along with the table.
    EXPECT_EQ(kb_.valor(QStringLiteral("SELECT VESK_CONVERSAO_GATILHOS_NOME FROM VESK_CONVERSAO_GATILHOS "
                                       "WHERE VESK_CONVERSAO_TABELAS_ID = ?"),
                        {nova})
                  .toString(),
              QStringLiteral("Antes de CLIENTES"));
    EXPECT_EQ(kb_.valor(QStringLiteral("SELECT COUNT(*) FROM VESK_FROMTO_SETTINGS WHERE VESK_CONVERSAO_TABELAS_ID = ?"),
                        {nova})
                  .toInt(),
              0)
        << "value mappings are not copied";
}

TEST_F(ProjectCopyTest, TableCopyIntoAMissingProjectCopiesNothing)
{
    const int origem = projetoCompleto(QStringLiteral("Origem"));
    // Takes any one of the source project's tables, since the copy is expected to fail before it
    // matters which.
    const int tabela = ids(kb_, QStringLiteral("SELECT VESK_CONVERSAO_TABELAS_ID FROM VESK_CONVERSAO_TABELAS WHERE "
                                               "VESK_CONVERSAO_ID = ?"),
                           {origem})
                           .value(0);
    const QMap<QString, int> antes = contagens(kb_);
    // 987654 is an id with no project in this knowledge base. The copy fails inside its script,
    // reports one error and leaves every count as it was.
    EXPECT_FALSE(CopiarTabelaConversao(ambiente_, kb_.conexao(), 987654, tabela));
    ASSERT_EQ(ui_.erros.size(), 1);
    EXPECT_TRUE(ui_.erros[0].startsWith(QStringLiteral("Ocorreu o Seguinte erro ao Processar Script: ")));
    EXPECT_EQ(contagens(kb_), antes);
}
