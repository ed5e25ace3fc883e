// The data module's dataset events on a real knowledge base: defaults and ids of new
// target tables, the "finished" checks with their warnings, blank defaults, the source-SQL
// history, and write-backs that happen at once or fail leaving everything as it was.
#include "common/kb/kb_dataset_events.h"
#include "common/runtime/dm_ostravelt.h"
#include "common/ui/silent_cancel.h"
#include "tests/support/kb_project.h"
#include "tests/support/test_environment.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

// The warning texts are compared whole, so each must match the data module's wording character for
// character.
const QString kSemOrigem = QStringLiteral(
    "Atenção Tabela Não pode ser marcada como finalizada pois não existe Tabela/SQL de Origem Informado.");
const QString kSemCampo =
    QStringLiteral("Atenção tabela não pode ser marcada como finalizada pois não existe nenhum campo mapeado.");
// This is a question, not a warning. ui_.resposta answers it, and the answer decides whether the
// mark stays.
const QString kPerguntaDepara = QStringLiteral(
    "Atenção não existe arquivo vinculado a um do(s) depara(s). Deseja marcar a tabela como \"Finalizada\" assim mesmo?");
// Warning for a table with mode 3 whose target kind needs a field marked MATCH.
const QString kSemMatch = QStringLiteral(
    "Atenção tabela não pode ser marcada como finalizada pois não existe nenhum campo marcado a coluna \"Mach\" para "
    "ser gerado o Script de Insert or Update .");
// The two key warnings differ only in their last words. The target kind selects one: in the cases
// below, PostgreSQL and Oracle get "Update" and SQLite gets "Replace".
const QString kSemChaveUpdate = QStringLiteral(
    "Atenção tabela não pode ser marcada como finalizada pois não existe chave primária na tabela selecionada para "
    "ser gerado o Script de Insert or Update .");
const QString kSemChaveReplace = QStringLiteral(
    "Atenção tabela não pode ser marcada como finalizada pois não existe chave primária na tabela selecionada para "
    "ser gerado o Script de Insert or Replace .");
// Warning for mode 4 when no field is a key and no field has an update condition.
const QString kSemChaveOuCondicao = QStringLiteral(
    "Atenção tabela não pode ser marcada como finalizada pois não existe chave primária ou não foi informado nenhuma "
    "condição na coluna [Codição Update].");

// The "finished" mark column: "S" marks the table finished, "N" leaves it open.
const QString kVerificado = QStringLiteral("VESK_CONVERSAO_VERIFICADO");

// Each test gets a temporary home, a new knowledge base, recording hooks, and the data module
// connected to that base. The project "Vendas" is set as the current project with Firebird as the
// target.
class KbDatasetEventsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // On a failed connection, the recorded errors are printed with the assertion.
        ASSERT_TRUE(dm_.ConectarBase(QStringLiteral("Firebird"), QString(), kb_.arquivo(), QStringLiteral("SYSDBA"),
                                     QStringLiteral("masterkey"), QStringLiteral("ISO8859_1"), QStringLiteral("3"),
                                     &dm_.SQLConectionBaseOstravelt(), false, false, QString(), nullptr, nullptr))
            << ui_.erros.join(QLatin1Char('\n')).toStdString();
        projeto_ = kb_.criarProjeto(QStringLiteral("Vendas"));
        // The dataset events read the current project and target kind from this context. For
        // example, a new table takes ConversaoAtualId as its project.
        contexto([&](ContextoExecucao& c) {
            c.ConversaoAtualId = projeto_;
            c.TipoBaseDestino = QStringLiteral("Firebird");
        });
    }

    // Every change to the shared context goes through alterar with a callback.
    void contexto(const std::function<void(ContextoExecucao&)>& f) { dm_.contexto().alterar(f); }

    // Sets the project parameter and reopens on every call, so rows added directly through kb_
    // since the last call are loaded.
    KbDataset& tabelas()
    {
        KbDataset& ds = dm_.datasets().cdsConvTabelas();
        ds.setParametro(QStringLiteral("VESK_CONVERSAO_ID"), projeto_);
        ds.abrir(dm_.SQLConectionBaseOstravelt());
        return ds;
    }

    // Inserts a field row directly through kb_, with equal source and target names and converting
    // by default. QMap::insert(map) replaces keys already present, so extras override these
    // defaults. Returns the id that kb_.inserir gives.
    int campo(int tabela, const QString& nome, const QMap<QString, QVariant>& extras = {})
    {
        QMap<QString, QVariant> v{{QStringLiteral("VESK_CONVERSAO_TABELAS_ID"), tabela},
                                  {QStringLiteral("VESK_CONVERSAO_CAMPO_DESTINO"), nome},
                                  {QStringLiteral("VESK_CONVERSAO_CAMPO_ORIGEM"), nome},
                                  {QStringLiteral("VESK_CONVERSAO_CONVERTE"), QStringLiteral("S")}};
        v.insert(extras);
        return kb_.inserir(QStringLiteral("VESK_CONVERSAO_CAMPOS"), v);
    }

    // Adds a value mapping for the table. The file path may be a null QVariant, which means "no
    // file".
    void depara(int tabela, const QVariant& arquivo, const QString& ativo)
    {
        kb_.incluirDepara(projeto_, tabela,
                          {{QStringLiteral("VESK_FROMTO_SETTINGS_PATHFILE"), arquivo},
                           {QStringLiteral("VESK_FROMTO_SETTINGS_ACTIVE"), ativo}});
    }

    // Declaration order is construction order: the home and the base exist before the data module,
    // and ui_ exists before dm_, which receives it.
    TempHome home_;
    BaseConhecimentoDeTeste kb_;
    RecordingUiHooks ui_;
    TDMOstravelt dm_{Programa::Desktop, ui_};
    // Set in SetUp to the id of the project created there.
    int projeto_ = 0;
};

// One case of the "finished" checks: the table's mode and source, the target kind, its
// field rows and value mappings, the user's answer, and what must come out.
struct CasoFinalizada {
    const char* nome;
    QString tipoDestino;
    // The table's mode: the cases use 1 (no mode checks), 3 (MATCH and key checks that depend on
    // the target kind) and 4 (a key or an update condition is needed).
    int modo = 1;
    bool comOrigem = true;
    bool convertido = true;    // one field converted
    bool chave = false;        // one field is PK
    bool match = false;        // one field is MATCH
    bool condicao = false;     // one field has an update condition
    int depara = 0;            // 0 none, 1 active without file, 2 active with file, 3 inactive without file
    bool resposta = true;
    // Warnings expected in this order. perguntou says whether the mapping question must be asked.
    // final is the mark read back from the base.
    QStringList avisos;
    bool perguntou = false;
    QString final;
};

// Built once and kept static. Each row lists values in CasoFinalizada's member order: name, target
// kind, mode, source, converted, key, match, condition, mapping, answer, warnings, asked, final. A
// missing source ends the checks at its warning. After any other refusal the remaining checks
// still run. For example, in the last row (mode 4, nothing converted, a mapping without a file,
// answer no), both warnings appear and the question is asked too.
const QList<CasoFinalizada>& casosFinalizada()
{
    const QString F = QStringLiteral("Firebird");
    const QString S = QStringLiteral("S");
    const QString N = QStringLiteral("N");
    static const QList<CasoFinalizada> casos = {
        {"nothing_missing", F, 1, true, true, false, false, false, 0, true, {}, false, S},
        {"no_source_only_the_first_warning", F, 3, false, false, false, false, false, 1, true, {kSemOrigem}, false, N},
        {"no_field_converted", F, 1, true, false, false, false, false, 0, true, {kSemCampo}, false, N},
        {"mapping_without_file_declined", F, 1, true, true, false, false, false, 1, false, {}, true, N},
        {"mapping_without_file_accepted", F, 1, true, true, false, false, false, 1, true, {}, true, S},
        {"mapping_with_file_asks_nothing", F, 1, true, true, false, false, false, 2, false, {}, false, S},
        {"inactive_mapping_asks_nothing", F, 1, true, true, false, false, false, 3, false, {}, false, S},
        {"csv_target_skips_fields_and_mappings", QStringLiteral("CSV"), 1, true, false, false, false, false, 1, false, {},
         false, S},
        {"csv_kind_is_trimmed_for_that_check", QStringLiteral(" CSV "), 1, true, false, false, false, false, 0, true, {},
         false, S},
        {"csv_target_still_runs_the_mode_checks", QStringLiteral("CSV"), 3, true, false, false, false, false, 0, true,
         {kSemMatch}, false, N},
        {"update_or_insert_without_match", F, 3, true, true, true, false, false, 0, true, {kSemMatch}, false, N},
        {"update_or_insert_with_match", F, 3, true, true, false, true, false, 0, true, {}, false, S},
        {"update_or_insert_postgresql_without_key", QStringLiteral("PostgreSQL"), 3, true, true, false, true, false, 0,
         true, {kSemChaveUpdate}, false, N},
        {"update_or_insert_oracle_without_match_nor_key", QStringLiteral("Oracle"), 3, true, true, false, false, false, 0,
         true, {kSemMatch, kSemChaveUpdate}, false, N},
        {"update_or_insert_oracle_complete", QStringLiteral("Oracle"), 3, true, true, true, true, false, 0, true, {},
         false, S},
        {"insert_or_replace_sqlite_without_key", QStringLiteral("SQLite"), 3, true, true, false, false, false, 0, true,
         {kSemChaveReplace}, false, N},
        {"insert_or_replace_sqlite_with_key_needs_no_match", QStringLiteral("SQLite"), 3, true, true, true, false, false, 0,
         true, {}, false, S},
        {"mode_kinds_are_compared_untrimmed", QStringLiteral(" SQLite"), 3, true, true, true, false, false, 0, true,
         {kSemMatch}, false, N},
        {"update_without_key_nor_condition", F, 4, true, true, false, false, false, 0, true, {kSemChaveOuCondicao}, false,
         N},
        {"update_with_key", F, 4, true, true, true, false, false, 0, true, {}, false, S},
        {"update_with_condition", F, 4, true, true, false, false, true, 0, true, {}, false, S},
        {"every_check_runs_after_a_refusal", F, 4, true, false, false, false, false, 1, false, {kSemCampo, kSemChaveOuCondicao},
         true, N},
    };
    return casos;
}

}  // namespace

TEST_F(KbDatasetEventsTest, FinishedMarkIsRefusedWhileTheTableCannotBeConverted)
{
    // Each case adds a new table to the same project, and the earlier tables stay. The row is
    // therefore found by its id, not by position.
    for (const CasoFinalizada& c : casosFinalizada()) {
        SCOPED_TRACE(c.nome);
        // The source is null when the case has none. The case's mode is the last value given.
        const int tabela = kb_.incluirTabela(
            projeto_, {QStringLiteral("CLIENTES"), c.comOrigem ? QVariant(QStringLiteral("SELECT * FROM CLI")) : QVariant(),
                       QStringLiteral("N"), 1, 0, c.modo});
        // One field row per table, with flags from the case. MATCH and the update condition are
        // null when off, not "N".
        campo(tabela, QStringLiteral("ID"),
              {{QStringLiteral("VESK_CONVERSAO_CONVERTE"), c.convertido ? QStringLiteral("S") : QStringLiteral("N")},
               {QStringLiteral("VESK_CONVERSAO_CAMPO_PK"), c.chave ? QStringLiteral("S") : QStringLiteral("N")},
               {QStringLiteral("VESK_CONVERSAO_CAMPOS_MATCH"), c.match ? QVariant(QStringLiteral("S")) : QVariant()},
               {QStringLiteral("VESK_CONVERSAO_CAMPOS_CONDIUP"),
                c.condicao ? QVariant(QStringLiteral("ID > 0")) : QVariant()}});
        // Mapping 2 adds a file path. Mapping 3 keeps "no file" but marks the mapping inactive, so
        // it must not trigger the question.
        if (c.depara)
            depara(tabela, c.depara == 2 ? QVariant(QStringLiteral("/dados/uf.xml")) : QVariant(),
                   c.depara == 3 ? QStringLiteral("N") : QStringLiteral("S"));
        contexto([&](ContextoExecucao& x) { x.TipoBaseDestino = c.tipoDestino; });
        // Reset by assignment, so the object handed to dm_ stays the same and only this case's
        // messages are seen.
        ui_ = RecordingUiHooks();
        ui_.resposta = c.resposta;

        KbDataset& ds = tabelas();
        ds.editar(ds.localizar(QStringLiteral("VESK_CONVERSAO_TABELAS_ID"), tabela));
        ds.definir(kVerificado, QStringLiteral("S"));
        // Posting the mark runs the checks. A refused mark is stored as "N", and either outcome is
        // written to the base during the post.
        ds.postar();

        EXPECT_EQ(ui_.avisos, c.avisos);
        EXPECT_EQ(ui_.perguntas, c.perguntou ? QStringList{kPerguntaDepara} : QStringList());
        EXPECT_TRUE(ui_.erros.isEmpty()) << ui_.erros.join(QLatin1Char('\n')).toStdString();
        const QList<QVariantList> gravada =
            kb_.linhas(QStringLiteral("SELECT VESK_CONVERSAO_VERIFICADO, VESK_CONVERSAO_DATA_FINCV "
                                      "FROM VESK_CONVERSAO_TABELAS WHERE VESK_CONVERSAO_TABELAS_ID = ?"),
                       {tabela});
        ASSERT_EQ(gravada.size(), 1);
        EXPECT_EQ(gravada[0][0].toString(), c.final) << "written back at once";
        // The end stamp is set only when the mark stays "S" and is null otherwise.
        EXPECT_EQ(!gravada[0][1].isNull(), c.final == QLatin1String("S")) << "the end stamp follows the mark";
    }
}

// A new row gets order 999, mark "N" and mode 1 on insert. Its id stays null until the post. The
// post is applied at once and draws the id from the generator.
TEST_F(KbDatasetEventsTest, NewTableGetsItsDefaultsTheProjectAndAFreshIdWhenPosted)
{
    KbDataset& ds = tabelas();
    ds.inserir();
    EXPECT_EQ(ds.atual(QStringLiteral("VESK_CONVERSAO_ORDEM")).toInt(), 999);
    EXPECT_EQ(ds.atual(kVerificado).toString(), QStringLiteral("N"));
    EXPECT_EQ(ds.atual(QStringLiteral("VESK_CONVERSAO_TP_EXEC")).toInt(), 1);
    EXPECT_TRUE(ds.atual(QStringLiteral("VESK_CONVERSAO_TABELAS_ID")).isNull());
    ds.definir(QStringLiteral("VESK_CONVERSAO_TABELA_DESTINO"), QStringLiteral("PEDIDOS"));
    ds.postar();

    EXPECT_EQ(ds.alteracoesPendentes(), 0) << "applied at once";
    const int id = ds.valor(0, QStringLiteral("VESK_CONVERSAO_TABELAS_ID")).toInt();
    // GEN_ID with step 0 reads the generator without advancing it, so it equals the last id drawn.
    EXPECT_EQ(id, kb_.valor(QStringLiteral("SELECT GEN_ID(GEN_VESK_CONVERSAO_TABELAS_ID, 0) FROM RDB$DATABASE")).toInt())
        << "the id is the generator's latest value";
    const QList<QVariantList> linha = kb_.linhas(
        QStringLiteral("SELECT VESK_CONVERSAO_ID, VESK_CONVERSAO_TABELA_DESTINO, VESK_CONVERSAO_ORDEM, "
                       "VESK_CONVERSAO_VERIFICADO, VESK_CONVERSAO_TP_EXEC, VESK_CONVERSAO_DATA_FINCV "
                       "FROM VESK_CONVERSAO_TABELAS WHERE VESK_CONVERSAO_TABELAS_ID = ?"),
        {id});
    ASSERT_EQ(linha.size(), 1);
    EXPECT_EQ(linha[0][0].toInt(), projeto_);
    EXPECT_EQ(linha[0][1].toString(), QStringLiteral("PEDIDOS"));
    EXPECT_EQ(linha[0][2].toInt(), 999);
    EXPECT_EQ(linha[0][3].toString(), QStringLiteral("N"));
    EXPECT_EQ(linha[0][4].toInt(), 1);
    // Not finished, so no end stamp.
    EXPECT_TRUE(linha[0][5].isNull());
    EXPECT_TRUE(ui_.avisos.isEmpty());
}

// The only field row starts unconverted, and its edit to "S" is still open in the fields dataset.
// Posting the table's mark first posts that edit. Otherwise the check would see no converted field
// and warn kSemCampo.
TEST_F(KbDatasetEventsTest, FieldMappingBeingEditedIsPostedBeforeTheTable)
{
    const int tabela = kb_.incluirTabela(projeto_, {QStringLiteral("CLIENTES"), QStringLiteral("CLI"), QStringLiteral("N")});
    campo(tabela, QStringLiteral("NOME"), {{QStringLiteral("VESK_CONVERSAO_CONVERTE"), QStringLiteral("N")}});
    KbDataset& campos = dm_.datasets().cdsCampos();
    campos.setParametro(QStringLiteral("VESK_CONVERSAO_TABELAS_ID"), tabela);
    campos.abrir(dm_.SQLConectionBaseOstravelt());
    campos.editar(0);
    campos.definir(QStringLiteral("VESK_CONVERSAO_CONVERTE"), QStringLiteral("S"));

    KbDataset& ds = tabelas();
    ds.editar(ds.localizar(QStringLiteral("VESK_CONVERSAO_TABELAS_ID"), tabela));
    ds.definir(kVerificado, QStringLiteral("S"));
    ds.postar();

    // Back to browsing: the pending field edit was posted by the table's post.
    EXPECT_EQ(campos.estado(), KbDataset::Estado::Navegando);
    EXPECT_TRUE(ui_.avisos.isEmpty()) << ui_.avisos.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(kb_.valor(QStringLiteral("SELECT VESK_CONVERSAO_VERIFICADO FROM VESK_CONVERSAO_TABELAS "
                                       "WHERE VESK_CONVERSAO_TABELAS_ID = ?"),
                        {tabela})
                  .toString(),
              QStringLiteral("S"));
}

// A default made only of blanks is stored as null. A default with text is stored as typed,
// surrounding spaces included.
TEST_F(KbDatasetEventsTest, BlankFieldDefaultIsStoredAsNull)
{
    const int tabela = kb_.incluirTabela(projeto_, {QStringLiteral("CLIENTES"), QStringLiteral("CLI")});
    const int id = campo(tabela, QStringLiteral("UF"), {{QStringLiteral("VESK_CONVERSAO_CAMPO_DEFAULT"), QStringLiteral("SP")}});
    KbDataset& campos = dm_.datasets().cdsCampos();
    campos.setParametro(QStringLiteral("VESK_CONVERSAO_TABELAS_ID"), tabela);
    campos.abrir(dm_.SQLConectionBaseOstravelt());
    const QString sql = QStringLiteral("SELECT VESK_CONVERSAO_CAMPO_DEFAULT FROM VESK_CONVERSAO_CAMPOS "
                                       "WHERE VESK_CONVERSAO_CAMPOS_ID = ?");
    // All three values go to the same row in turn. The first one replaces the starting "SP".
    for (const QString& padrao : {QStringLiteral("   "), QStringLiteral(" \t "), QStringLiteral(" @HOJE ")}) {
        SCOPED_TRACE(padrao.toStdString());
        campos.editar(0);
        campos.definir(QStringLiteral("VESK_CONVERSAO_CAMPO_DEFAULT"), padrao);
        campos.postar();
        const QVariant gravado = kb_.valor(sql, {id});
        if (padrao.trimmed().isEmpty())
            EXPECT_TRUE(gravado.isNull());
        else
            EXPECT_EQ(gravado.toString(), padrao) << "a default with text is kept as typed";
    }
}

// The source-SQL history is written only when the context flag SQLOrigemAlterado is set. It then
// keeps the text being replaced, while the row takes the new text.
TEST_F(KbDatasetEventsTest, ChangedSourceSqlKeepsTheReplacedVersionInTheHistory)
{
    const int tabela = kb_.incluirTabela(projeto_, {QStringLiteral("CLIENTES"), QStringLiteral("SELECT * FROM CLI_V1")});
    const QString historico = QStringLiteral("SELECT VESK_CONVERSAO_TAB_ORIG_SQL FROM VESK_CONVERSAO_TABELA_LOG_SQL "
                                             "WHERE VESK_CONVERSAO_TABELAS_ID = ? ORDER BY VESK_CONVERSAO_DATA_HORA_LOG");
    KbDataset& ds = tabelas();
    const int linha = ds.localizar(QStringLiteral("VESK_CONVERSAO_TABELAS_ID"), tabela);

    // Flag off, and only the mode changes, so no history row may appear.
    contexto([](ContextoExecucao& c) { c.SQLOrigemAlterado = false; });
    ds.editar(linha);
    ds.definir(QStringLiteral("VESK_CONVERSAO_TP_EXEC"), 2);
    ds.postar();
    EXPECT_TRUE(kb_.linhas(historico, {tabela}).isEmpty());

    // Flag on and the source replaced: one history row holding the old text.
    contexto([](ContextoExecucao& c) { c.SQLOrigemAlterado = true; });
    ds.editar(linha);
    ds.definir(QStringLiteral("VESK_CONVERSAO_TABELA_ORIGEM"), QStringLiteral("SELECT * FROM CLI_V2"));
    ds.postar();
    const QList<QVariantList> versoes = kb_.linhas(historico, {tabela});
    ASSERT_EQ(versoes.size(), 1);
    EXPECT_EQ(versoes[0][0].toString(), QStringLiteral("SELECT * FROM CLI_V1"));
    EXPECT_EQ(kb_.valor(QStringLiteral("SELECT VESK_CONVERSAO_TABELA_ORIGEM FROM VESK_CONVERSAO_TABELAS "
                                       "WHERE VESK_CONVERSAO_TABELAS_ID = ?"),
                        {tabela})
                  .toString(),
              QStringLiteral("SELECT * FROM CLI_V2"));
}

// The row is deleted behind the dataset before the edit is posted. The post shows the error and
// throws CancelamentoSilencioso. The dataset stays in edit with the user's values, and cancelling
// restores the loaded values with nothing pending.
TEST_F(KbDatasetEventsTest, FailedWriteBackIsShownAndLeavesTheRowAsItWas)
{
    const int tabela = kb_.incluirTabela(projeto_, {QStringLiteral("CLIENTES"), QStringLiteral("CLI"), QStringLiteral("N")});
    KbDataset& ds = tabelas();
    const int linha = ds.localizar(QStringLiteral("VESK_CONVERSAO_TABELAS_ID"), tabela);
    // Another workstation removes the row meanwhile.
    kb_.executar(QStringLiteral("DELETE FROM VESK_CONVERSAO_TABELAS WHERE VESK_CONVERSAO_TABELAS_ID = ?"), {tabela});

    ds.editar(linha);
    ds.definir(QStringLiteral("VESK_CONVERSAO_TABELA_DESTINO"), QStringLiteral("CLIENTES_NOVO"));
    EXPECT_THROW(ds.postar(), CancelamentoSilencioso);
    EXPECT_EQ(ui_.erros, QStringList{QStringLiteral("Ocorreu o Seguinte erro ao Gravar o Registro: Registro não "
                                                    "encontrado ou alterado por outro usuário.")});
    EXPECT_EQ(ds.estado(), KbDataset::Estado::Editando) << "the user's values stay in the edit";
    EXPECT_EQ(ds.atual(QStringLiteral("VESK_CONVERSAO_TABELA_DESTINO")).toString(), QStringLiteral("CLIENTES_NOVO"));
    ds.cancelar();
    EXPECT_EQ(ds.valor(linha, QStringLiteral("VESK_CONVERSAO_TABELA_DESTINO")).toString(), QStringLiteral("CLIENTES"));
    EXPECT_EQ(ds.alteracoesPendentes(), 0);

    // A new row the database refuses (its project does not exist) is not kept either.
    ui_.erros.clear();
    // This project id is expected not to exist, so the base refuses a new row that takes it from
    // the context.
    contexto([](ContextoExecucao& c) { c.ConversaoAtualId = 987654; });
    const int antes = ds.quantidade();
    ds.inserir();
    ds.definir(QStringLiteral("VESK_CONVERSAO_TABELA_DESTINO"), QStringLiteral("ORFA"));
    EXPECT_THROW(ds.postar(), CancelamentoSilencioso);
    ASSERT_EQ(ui_.erros.size(), 1);
    EXPECT_TRUE(ui_.erros[0].startsWith(QStringLiteral("Ocorreu o Seguinte erro ao Gravar o Registro: ")));
    EXPECT_EQ(ds.estado(), KbDataset::Estado::Inserindo);
    ds.cancelar();
    // Cancelling the refused insert removes the row from the dataset, and the base holds no such
    // row.
    EXPECT_EQ(ds.quantidade(), antes);
    EXPECT_EQ(kb_.valor(QStringLiteral("SELECT COUNT(*) FROM VESK_CONVERSAO_TABELAS WHERE VESK_CONVERSAO_TABELA_DESTINO "
                                       "= 'ORFA'"))
                  .toInt(),
              0);
}

// A schedule is written on post. Deleting a schedule already removed from the base fails: the
// error is shown, CancelamentoSilencioso is thrown, and the row comes back in the dataset. A
// delete of a row that still exists reaches the base.
TEST_F(KbDatasetEventsTest, SchedulesAreWrittenBackOnPostAndDeleteAndAFailedDeleteKeepsTheRow)
{
    KbDataset& ds = dm_.datasets().cdsAgendamento();
    ds.setParametro(QStringLiteral("VESK_CONVERSAO_ID"), projeto_);
    ds.abrir(dm_.SQLConectionBaseOstravelt());
    ds.inserir();
    ds.definir(QStringLiteral("VESK_CONVERSAO_ID"), projeto_);
    ds.definir(QStringLiteral("VESK_DATA_AGENDAMENTO"), QDate(2030, 1, 2));
    ds.definir(QStringLiteral("VESK_HORA_AGENDAMENTO"), QTime(3, 4));
    ds.definir(QStringLiteral("VESK_AGENDAMENTO_EXEC"), QStringLiteral("N"));
    ds.definir(QStringLiteral("VESK_NUM_MAX_ERRO"), 10);
    ds.definir(QStringLiteral("VESK_GRAVAR_REGISTRO"), 100);
    ds.definir(QStringLiteral("VESK_PRIORIDADE"), 3);
    ds.postar();
    const QString contagem = QStringLiteral("SELECT COUNT(*) FROM VESK_AGENDAMENTO WHERE VESK_CONVERSAO_ID = ?");
    EXPECT_EQ(kb_.valor(contagem, {projeto_}).toInt(), 1);

    const int id = ds.valor(0, QStringLiteral("VESK_AGENDAMENTO_ID")).toInt();
    kb_.executar(QStringLiteral("DELETE FROM VESK_AGENDAMENTO WHERE VESK_AGENDAMENTO_ID = ?"), {id});
    // The delete finds no row in the base and is undone in the dataset.
    EXPECT_THROW(ds.excluir(0), CancelamentoSilencioso);
    EXPECT_EQ(ui_.erros.size(), 1);
    EXPECT_EQ(ds.quantidade(), 1) << "the row is back";
    EXPECT_EQ(ds.alteracoesPendentes(), 0);

    ds.abrir(dm_.SQLConectionBaseOstravelt());
    kb_.incluirAgendamento(projeto_, QDate(2030, 2, 3), QTime(4, 5));
    // Reopening after incluirAgendamento loads the row inserted directly through kb_, so exactly
    // one row is deleted below.
    ds.abrir(dm_.SQLConectionBaseOstravelt());
    ASSERT_EQ(ds.quantidade(), 1);
    ds.excluir(0);
    EXPECT_EQ(kb_.valor(contagem, {projeto_}).toInt(), 0);
}

// A document is opened without a project parameter and written on post. Its RTF text is stored
// unchanged, backslashes and braces included.
TEST_F(KbDatasetEventsTest, DocumentsAreWrittenBackOnPost)
{
    KbDataset& ds = dm_.datasets().cdsDocumento();
    ds.abrir(dm_.SQLConectionBaseOstravelt());
    ds.inserir();
    ds.definir(QStringLiteral("VESK_CONVERSAO_ID"), projeto_);
    ds.definir(QStringLiteral("VESK_TITULO"), QStringLiteral("Manual"));
    ds.definir(QStringLiteral("VESK_DOCUMENTO"), QStringLiteral("{\\rtf1 texto}"));
    ds.postar();
    EXPECT_EQ(kb_.valor(QStringLiteral("SELECT VESK_DOCUMENTO FROM VESK_DOCUMENTACAO WHERE VESK_CONVERSAO_ID = ?"),
                        {projeto_})
                  .toString(),
              QStringLiteral("{\\rtf1 texto}"));
}

// The connection is never opened. The sequence read then shows one error with its prefix and
// returns 0 instead of throwing.
TEST(GetSeqConvTabela, FailureIsShownAndGivesZero)
{
    RecordingUiHooks ui;
    DbConnection fechada(Layer::DbExpress, QStringLiteral("SQLConectionBaseOstravelt"));
    EXPECT_EQ(GetSeqConvTabela(fechada, ui), 0);
    ASSERT_EQ(ui.erros.size(), 1);
    EXPECT_TRUE(ui.erros[0].startsWith(QStringLiteral("Ocorreu o Seguinte erro ao Retornar Seq. Tabela Conv: ")));
}
