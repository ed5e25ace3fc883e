// Tab "&3 - Mapeamento de Campos" over real source and target databases: the first load
// of a link, automatic mapping by name, the row rule of "Converte?", the selection
// commands, the validation's findings, and the preview whose statements are those a real
// run then writes.
#include "common/runtime/dm_ostravelt.h"
#include "desktop/wizard/step4/aba_mapeamento_campos.h"
#include "desktop/wizard/step4/mapeamento_campos.h"
#include "desktop/wizard/step4/modelo_mapeamento_campos.h"
#include "dbaccess/connection/connection_clone.h"
#include "engine/run/table_conversion.h"
#include "editors/project/tfrm_aux_ocorrencia.h"
#include "editors/project/tfrm_cad_variaveis.h"
#include "tests/desktop/wizard/step4_helpers.h"

#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QRegularExpression>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

// Source is always SQLite and the target is the test parameter. abrir builds the project,
// connects, adds one CLIENTES link with the given source and shows the mapping tab on it.
// GTEST_SKIP inside abrir only leaves abrir, so every test checks IsSkipped right after calling
// it.
struct Step4FieldMapping : ::testing::TestWithParam<BaseReal> {
    void abrir(const QVariant& origem)
    {
        p = std::make_unique<ProjetoEtapa4>(BaseReal::SQLite, GetParam());
        if (!p->disponivel())
            GTEST_SKIP() << "servidor indisponível";
        CriarTabelasPadrao(p->origem, p->destino);
        p->conectar();
        // The source is a QVariant: a table name, a SELECT, or a null value, which gives a link
        // with no source.
        tabela = incluirLigacao(*p, QStringLiteral("CLIENTES"), origem, QStringLiteral("N"), 1);
        frame = frameEntrado(*p);
        // The link just added is the frame's only row, so row 0 is that link.
        frame->selecionarLinha(0);
        frame->cxPgControl()->setCurrentIndex(static_cast<int>(PaginaEtapa4::MapeamentoCampos));
        aba = dynamic_cast<AbaMapeamentoCampos*>(frame->aba(PaginaEtapa4::MapeamentoCampos));
        ASSERT_NE(aba, nullptr);
    }
    // "FIELD|SOURCE|CONVERTE" of the link's stored rows, by position.
    QStringList mapeamento()
    {
        QStringList r;
        // Rows are read from storage in target position order. Names are trimmed and upper-cased
        // so one expected list holds for every target kind, and an empty source shows as an empty
        // middle field, for example "NOME||N".
        for (const QVariantList& l : p->kb.linhas(
                 QStringLiteral("SELECT VESK_CONVERSAO_CAMPO_DESTINO, VESK_CONVERSAO_CAMPO_ORIGEM, VESK_CONVERSAO_CONVERTE "
                                "FROM VESK_CONVERSAO_CAMPOS WHERE VESK_CONVERSAO_TABELAS_ID = ? "
                                "ORDER BY VESK_CONVERSAO_CAMPO_DEST_POSI"),
                 {tabela}))
            r << QStringLiteral("%1|%2|%3").arg(l[0].toString().trimmed().toUpper(), l[1].toString().trimmed().toUpper(),
                                                l[2].toString());
        return r;
    }
    // The recording hooks keep the questions asked, the answers queued, and the warnings and
    // errors raised.
    RecordingUiHooks& ui() { return p->t.ui; }

    std::unique_ptr<ProjetoEtapa4> p;
    std::unique_ptr<TfrmFrameGetSetSelTablesConv> frame;
    AbaMapeamentoCampos* aba = nullptr;
    int tabela = 0;
};

// The row of a target field, whatever letter case the target kind gives its names.
int linhaDoCampo(const KbDataset& ds, const QString& campo)
{
    // Linear scan that returns the first match, or -1 when no row names the field.
    for (int i = 0; i < ds.quantidade(); ++i)
        if (ds.valor(i, QStringLiteral("VESK_CONVERSAO_CAMPO_DESTINO")).toString().trimmed().compare(campo, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The INSERT statements of a text, each with its blanks and line breaks made one space.
QStringList insercoes(const QString& texto)
{
    QStringList r;
    // simplified turns every run of blanks and line breaks into one space. This lets preview text
    // and run logs be compared statement by statement.
    const QString uma = texto.simplified();
    // [^;]* stops at the first semicolon, so each match runs from INSERT INTO up to the next
    // semicolon.
    static const QRegularExpression insert(QStringLiteral("INSERT INTO[^;]*;"));
    for (auto it = insert.globalMatch(uma); it.hasNext();)
        r << it.next().captured(0);
    return r;
}

}  // namespace

TEST_P(Step4FieldMapping, FirstLoadInsertsUnmappedRowsAndAutoMappingFillsSameNamedFields)
{
    abrir(QStringLiteral("SELECT ID, NOME AS NOME FROM CLIENTES"));
    if (IsSkipped())
        return;
    // The tester checks the model's consistency for as long as it lives, which is the rest of this
    // test.
    QAbstractItemModelTester tester(aba->modelo());
    // The first load stores one row per target field, with no source and "N".
    EXPECT_EQ(mapeamento(), (QStringList{QStringLiteral("ID||N"), QStringLiteral("NOME||N")}));
    EXPECT_EQ(aba->modelo()->rowCount(), 2);
    QStringList fontes;
    for (const QString& f : aba->FListFieldSoutce)
        fontes << f.toUpper();
    EXPECT_EQ(fontes, (QStringList{QStringLiteral("ID"), QStringLiteral("NOME")}));

    // The queued true answers the "reconfigure?" question with yes; without it the auto-mapping
    // would not be confirmed.
    ui().respostas = {true};
    frame->findChild<QPushButton*>(QStringLiteral("btnAutoMapearCampos"))->click();
    EXPECT_EQ(ui().perguntas.value(0), QStringLiteral("Deseja Realmente Reconfigurar os Campos?"));
    EXPECT_EQ(mapeamento(), (QStringList{QStringLiteral("ID|ID|S"), QStringLiteral("NOME|NOME|S")}));
    EXPECT_TRUE(ui().erros.isEmpty()) << ui().erros.join(QLatin1Char('\n')).toStdString();
}

TEST_P(Step4FieldMapping, MarkingAFieldWithoutSourceOrDefaultIsRefusedAndSelectionFollowsTheRule)
{
    // The source yields only ID, so after auto-mapping NOME keeps no source.
    abrir(QStringLiteral("SELECT ID FROM CLIENTES"));
    if (IsSkipped())
        return;
    ui().respostas = {true};
    aba->btnAutoMapearCamposClick();
    ASSERT_EQ(mapeamento(), (QStringList{QStringLiteral("ID|ID|S"), QStringLiteral("NOME||N")}));
    // Warnings are cleared so that only the refusal from the marking below is checked.
    ui().avisos.clear();

    aba->MarcarCamposConverte(false);
    EXPECT_EQ(mapeamento(), (QStringList{QStringLiteral("ID|ID|N"), QStringLiteral("NOME||N")}));
    // Marking all turns ID back to "S" but refuses NOME, which has neither a source nor a default,
    // and gives exactly one warning.
    aba->MarcarCamposConverte(true);
    EXPECT_EQ(mapeamento(), (QStringList{QStringLiteral("ID|ID|S"), QStringLiteral("NOME||N")}));
    EXPECT_EQ(ui().avisos.join(QLatin1Char('\n')).toUpper(),
              QStringLiteral("Campo [NOME] Não pode Ser Marcado para ser Convertido. Pois não há campo de origem "
                             "selecionado ou Valor Default.").toUpper());

    // A default makes the field mapped.
    ModeloMapeamentoCampos* m = aba->modelo();
    const int linhaNome = linhaDoCampo(m->dataset(), QStringLiteral("NOME"));
    ASSERT_GE(linhaNome, 0);
    // The default is set through the model, the way the grid edits it.
    ASSERT_TRUE(m->setData(m->index(linhaNome, m->columnOf(QStringLiteral("VESK_CONVERSAO_CAMPO_DEFAULT"))),
                           QStringLiteral("'sem nome'")));
    aba->MarcarCamposConverte(false);
    // Unmarking first proves that "select only mapped" marks both rows: ID for its source and NOME
    // for its default.
    aba->SelecionarSomenteMapeados1Click();
    EXPECT_EQ(mapeamento(), (QStringList{QStringLiteral("ID|ID|S"), QStringLiteral("NOME||S")}));
}

TEST_P(Step4FieldMapping, ValidationReportsTypeMismatchesAndRequiredFieldsLeftOut)
{
    abrir(QStringLiteral("SELECT ID FROM CLIENTES"));
    if (IsSkipped())
        return;
    KbDataset& ds = aba->modelo()->dataset();
    // The checks on the dataset's rows, with the source's own names and types.
    const int id = linhaDoCampo(ds, QStringLiteral("ID"));
    ASSERT_GE(id, 0);
    // ID becomes mapped, converted and required. NOME becomes required but stays unconverted, so
    // every run of the checks must report NOME.
    ds.editar(id);
    ds.definir(QStringLiteral("VESK_CONVERSAO_CAMPO_ORIGEM"), QStringLiteral("ID"));
    ds.definir(QStringLiteral("VESK_CONVERSAO_CONVERTE"), QStringLiteral("S"));
    ds.definir(QStringLiteral("VESK_CONVERSAO_CAMPO_DEST_OBRI"), QStringLiteral("S"));
    ds.postar();
    const int nome = linhaDoCampo(ds, QStringLiteral("NOME"));
    ds.editar(nome);
    ds.definir(QStringLiteral("VESK_CONVERSAO_CAMPO_DEST_OBRI"), QStringLiteral("S"));
    ds.postar();
    const QString tipoId = ds.valor(id, QStringLiteral("VESK_CONVERSAO_CAMPO_DEST_TPCP")).toString();

    struct Caso {
        const char* tipoOrigem;
        bool achado;
    };
    // With BCD as the source type, ID is reported with FLOAT as its source type. With the target's
    // own type (nullptr case) there is no mismatch, and only the NOME finding remains.
    for (const Caso& c : {Caso{"BCD", true}, Caso{nullptr, false}}) {
        const QString tipo = c.tipoOrigem ? QString::fromLatin1(c.tipoOrigem) : tipoId;
        const ResultadoValidacao r = ValidarCamposMapeados(ds, {QStringLiteral("ID")}, {tipo});
        EXPECT_TRUE(r.erro.isEmpty());
        QStringList esperado;
        if (c.achado)
            esperado << QStringLiteral("Campo Destino.: ID(%1) Campo Origem.: ID(FLOAT)").arg(NormalizarTipoDestino(tipoId));
        esperado << QStringLiteral("Campo Obrigatório.: NOME. Verifique.");
        QStringList achados = r.achados;
        // Both lists are sorted because the order of findings is not part of the contract.
        achados.sort();
        esperado.sort();
        EXPECT_EQ(achados.join(QLatin1Char('\n')).toUpper(), esperado.join(QLatin1Char('\n')).toUpper()) << tipo.toStdString();
    }
    // A mapped field the source no longer yields stops the checks with an error.
    const ResultadoValidacao semCampo = ValidarCamposMapeados(ds, {QStringLiteral("OUTRO")}, {QStringLiteral("INTEGER")});
    EXPECT_FALSE(semCampo.erro.isEmpty());

    EXPECT_EQ(NormalizarTipoOrigem(QStringLiteral("DATETIME")), QStringLiteral("TIMESTAMP"));
    EXPECT_EQ(NormalizarTipoOrigem(QStringLiteral("tinyint")), QStringLiteral("INTEGER"));
    EXPECT_EQ(NormalizarTipoDestino(QStringLiteral("CURRENCY")), QStringLiteral("FLOAT"));

    // Through the window: the findings in the occurrence window.
    aba->ValidarLigacoes();
    ASSERT_NE(frame->frmAuxOcorrencia(), nullptr);
    const QStringList linhas = frame->frmAuxOcorrencia()->linhas();
    // The occurrence window's first line is its header; the findings follow it.
    EXPECT_EQ(linhas.value(0), QStringLiteral("Ocorrências Geradas..."));
    EXPECT_TRUE(linhas.contains(QStringLiteral("Campo Obrigatório.: NOME. Verifique."), Qt::CaseInsensitive));
    frame->frmAuxOcorrencia()->close();
}

TEST_P(Step4FieldMapping, PreviewShowsTheStatementsARealRunThenWrites)
{
    abrir(QStringLiteral("CLIENTES"));
    if (IsSkipped())
        return;
    ui().respostas = {true};
    aba->btnAutoMapearCamposClick();
    aba->cxPgCSubMapCampos()->setCurrentIndex(1);
    // Text "2" limits the preview to two INSERTs. An empty text previews every row, which is
    // CLIENTES' three.
    for (const auto& [primeiros, esperado] : {std::pair{QStringLiteral("2"), 2}, {QString(), 3}}) {
        frame->findChild<QLineEdit*>(QStringLiteral("SpEditFisrtPrevia"))->setText(primeiros);
        aba->btnPreviaClick();
        EXPECT_EQ(insercoes(aba->cxMPreviaScript()->toPlainText()).size(), esperado)
            << aba->cxMPreviaScript()->toPlainText().toStdString();
    }
    EXPECT_EQ(LinhasDaTabela(p->destino, QStringLiteral("CLIENTES")), 0) << "a preview writes nothing";
    // The preview kept here is from the last round, which covers all three rows.
    const QStringList previa = insercoes(aba->cxMPreviaScript()->toPlainText());

    // The real run of the same link, its statements logged.
    auto memo = std::make_shared<MemoLista>();
    ParametrosConverterTabelas r;
    // MostrarScript makes the run log its statements into the memo, which is compared with the
    // preview below.
    r.MostrarScript = true;
    r.ConversaoId = p->projeto;
    r.TpBaseOrg = p->origem.tipoBase();
    r.TpBaseDest = p->destino.tipoBase();
    // The run selects links by "NAME(id)", here CLIENTES with the link's id.
    r.tabelas = QStringLiteral("CLIENTES(%1)").arg(tabela);
    r.controles.MemLogs = memo;
    r.conexaoOrigem = CopiarConexao(p->origem.conexao());
    r.conexaoDestino = CopiarConexao(p->destino.conexao());
    r.conexaoVesk = CopiarConexao(p->dm().SQLConectionBaseOstravelt());
    ConverterTabelas(r, {p->dm().registroThreads(), ui()});
    EXPECT_EQ(LinhasDaTabela(p->destino, QStringLiteral("CLIENTES")), 3);
    // The logged INSERTs must match the preview's, text and order.
    EXPECT_EQ(insercoes(memo->linhas().join(QLatin1Char('\n'))), previa);

    aba->btnLimparPreviaClick();
    EXPECT_TRUE(aba->cxMPreviaScript()->toPlainText().isEmpty());
}

TEST_P(Step4FieldMapping, LoadingWithoutSourceWarnsAndShowsTheSourceTab)
{
    abrir(QVariant());
    if (IsSkipped())
        return;
    EXPECT_TRUE(ui().avisos.contains(
        QStringLiteral("Atenção Informe a Tabela/SQL Origem Antes de prosseguir com a Aba [Mapeamento de Campos]")));
    // Besides the warning, the frame switches to the source tab so the missing source can be
    // entered.
    EXPECT_EQ(frame->cxPgControl()->currentIndex(), static_cast<int>(PaginaEtapa4::SQLOrigem));
}

// Each target kind runs every test; NomeBaseReal gives the instance names.
INSTANTIATE_TEST_SUITE_P(Destinos, Step4FieldMapping,
                         ::testing::Values(BaseReal::SQLite, BaseReal::PostgreSQL, BaseReal::Firebird),
                         [](const auto& info) { return NomeBaseReal(info.param); });

TEST_P(Step4FieldMapping, AVariableChosenInTheTreeBecomesTheFieldsDefault)
{
    abrir(QStringLiteral("SELECT ID FROM CLIENTES"));
    if (IsSkipped())
        return;
    // A variable of this project, with fixed id 901, that the tree must list.
    p->kb.executar(QStringLiteral("INSERT INTO VESK_VARIAVEIS (VESK_VARIAVEIS_ID, VESK_VARIAVEIS_TIPO, VESK_VARIAVEIS_VAR, "
                                  "VESK_VARIAVEIS_TYPE, VESK_VARIAVEIS_VALOR, VESK_CONVERSAO_ID) VALUES (?, ?, ?, ?, ?, ?)"),
                   {901, 2, QStringLiteral("NOME_PADRAO"), QStringLiteral("C"), QStringLiteral("Sem nome"), p->projeto});
    ModeloMapeamentoCampos* m = aba->modelo();
    const int nome = linhaDoCampo(m->dataset(), QStringLiteral("NOME"));
    ASSERT_GE(nome, 0);
    aba->cxGridConfigCampos()->setCurrentSourceRow(nome);
    // The click returns the window; a QPointer lets the test see when the window is deleted after
    // the choice.
    QPointer<TfrmCadVariaveis> janela = aba->SelecionarVarivelValorDefault1Click();
    ASSERT_FALSE(janela.isNull());
    QTRY_VERIFY(janela->isVisible());
    janela->arvore()->expandAll();   // a group loads its variables when opened
    QTreeWidgetItem* escolhida = nullptr;
    // The whole tree is scanned, and the last item whose text holds the name is the one kept.
    for (QTreeWidgetItemIterator it(janela->arvore()); *it; ++it)
        if ((*it)->text(0).contains(QStringLiteral("NOME_PADRAO")))
            escolhida = *it;
    ASSERT_NE(escolhida, nullptr);
    janela->arvore()->setCurrentItem(escolhida);
    janela->btnSelecionaClick();
    // Choosing closes the window and deletes it; only after that is the stored default read.
    QTRY_VERIFY(janela.isNull());
    const QVariantList linha = p->kb.linhas(QStringLiteral("SELECT VESK_CONVERSAO_CAMPO_DEFAULT FROM VESK_CONVERSAO_CAMPOS "
                                                           "WHERE VESK_CONVERSAO_TABELAS_ID = ? AND "
                                                           "UPPER(VESK_CONVERSAO_CAMPO_DESTINO) = 'NOME'"),
                                            {tabela})
                                    .value(0);
    // The default is stored as the variable's name prefixed with "@".
    EXPECT_EQ(linha.value(0).toString(), QStringLiteral("@NOME_PADRAO"));
}
