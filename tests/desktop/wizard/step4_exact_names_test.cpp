// Step 4 on target tables whose names the target's catalogue holds in a case of their own,
// as a user who made them with psql or isql has them: columns in mixed, lower and upper case
// linked automatically and by hand, previewed and filled in insert and update modes; and
// "Criar" of a source table named by a reserved word that the target already holds.
#include "desktop/wizard/step4/aba_mapeamento_campos.h"
#include "desktop/wizard/step4/modelo_ligacoes.h"
#include "editors/project/tfrm_aux_ocorrencia.h"
#include "tests/desktop/wizard/step4_helpers.h"
#include "tests/desktop/wizard/step4_schema_helpers.h"

#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class Step4ExactNames : public ::testing::TestWithParam<BaseReal> {};

QListWidgetItem* itemDoNome(ListaTabelasEtapa4* lista, const QString& nome)
{
    for (int i = 0; i < lista->count(); ++i)
        if (ListaTabelasEtapa4::nomeDoItem(lista->item(i)) == nome)
            return lista->item(i);
    return nullptr;
}

// A double click on the item, as a user links with it.
void duploClique(ListaTabelasEtapa4* lista, QListWidgetItem* item)
{
    lista->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lista->clearSelection();
    lista->setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(item).center());
    QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(item).center());
}

int linhaDaLigacao(TfrmFrameGetSetSelTablesConv& frame, const QString& destino)
{
    for (int i = 0; i < frame.cdsConvTabelas().quantidade(); ++i)
        if (frame.cdsConvTabelas().valor(i, QStringLiteral("VESK_CONVERSAO_TABELA_DESTINO")).toString().trimmed() == destino)
            return i;
    return -1;
}

// Every link of the project gets that execution type, through the grid.
void tipoDeExecucao(TfrmFrameGetSetSelTablesConv& frame, int tipo)
{
    QAbstractItemModel* m = frame.wwDBGrid1()->model();
    for (int i = 0; i < m->rowCount(); ++i)
        ASSERT_TRUE(m->setData(m->index(i, ModeloLigacoes::ColTipoExec), tipo, Qt::EditRole));
}

}  // namespace

TEST_P(Step4ExactNames, ColumnsInEveryLetterCaseAreFilledWhereverTheTableIsLinkedFrom)
{
    const BaseReal base = GetParam();
    ProjetoEtapa4 p(BaseReal::SQLite, base);
    EXIGIR_BASE(p.destino);
    // The source: the same two tables, ten rows each.
    for (const char* tabela : {"CAIXA_MISTA", "MinhaTabela"})
        p.origem.executar({QStringLiteral("CREATE TABLE %1 (Codigo INTEGER NOT NULL PRIMARY KEY, Nome VARCHAR(50), "
                                          "sigla VARCHAR(5), UF VARCHAR(2))")
                               .arg(QLatin1String(tabela)),
                           QStringLiteral("WITH RECURSIVE S(X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM S WHERE X < 10) "
                                          "INSERT INTO %1 SELECT X, 'Nome ' || X, 'S' || X, 'U' || (X % 3) FROM S")
                               .arg(QLatin1String(tabela))});
    // The target's columns as its catalogue holds them: a key and a column in mixed case, one
    // in lower and one in upper case (quoted, as psql and isql keep them).
    const QString colunas = QStringLiteral("(\"Codigo\" INTEGER NOT NULL PRIMARY KEY, \"Nome\" VARCHAR(50), "
                                           "\"sigla\" VARCHAR(5), \"UF\" VARCHAR(2))");
    p.destino.executar({QStringLiteral("CREATE TABLE CAIXA_MISTA ") + colunas});
    p.conectar();
    p.t.ui.resposta = true;
    auto frame = frameEntrado(p);
    const bool postgres = base == BaseReal::PostgreSQL;

    // Linked automatically, with its fields.
    frame->botao(QStringLiteral("btnDataPump"))->click();
    if (TfrmAuxOcorrencia* o = frame->frmAuxOcorrencia())
        o->close();
    const QString automatica = postgres ? QStringLiteral("public.CAIXA_MISTA") : QStringLiteral("CAIXA_MISTA");
    ASSERT_EQ(linhaDaLigacao(*frame, automatica), 0) << ligacoesDoProjeto(p).join(QLatin1Char('\n')).toStdString();

    // Linked by hand: a table made on the target meanwhile, the lists read again, the target
    // table and its source chosen by double clicks, its fields mapped by name.
    p.destino.executar({QStringLiteral("CREATE TABLE \"MinhaTabela\" ") + colunas});
    frame->botao(QStringLiteral("btnAtualizar"))->click();
    const QString manual = postgres ? QStringLiteral("public.\"MinhaTabela\"") : QStringLiteral("\"MinhaTabela\"");
    QListWidgetItem* alvo = itemDoNome(frame->lstBoxTablesDest(), manual);
    ASSERT_NE(alvo, nullptr) << frame->lstBoxTablesDest()->linhas().join(QLatin1Char(' ')).toStdString();
    duploClique(frame->lstBoxTablesDest(), alvo);
    QListWidgetItem* fonte = itemDoNome(frame->lstBoxTablesOrigem(), QStringLiteral("MinhaTabela"));
    ASSERT_NE(fonte, nullptr);
    duploClique(frame->lstBoxTablesOrigem(), fonte);
    const int linhaManual = linhaDaLigacao(*frame, manual);
    ASSERT_EQ(linhaManual, 1) << ligacoesDoProjeto(p).join(QLatin1Char('\n')).toStdString();
    frame->selecionarLinha(linhaManual);
    frame->cxPgControl()->setCurrentIndex(static_cast<int>(PaginaEtapa4::MapeamentoCampos));
    auto* aba = dynamic_cast<AbaMapeamentoCampos*>(frame->aba(PaginaEtapa4::MapeamentoCampos));
    ASSERT_NE(aba, nullptr);
    p.t.ui.respostas = {true};
    aba->btnAutoMapearCamposClick();

    // The preview names each column as the target holds it.
    aba->cxPgCSubMapCampos()->setCurrentIndex(1);
    aba->btnPreviaClick();
    const QString previa = aba->cxMPreviaScript()->toPlainText();
    const QString cabeca = postgres ? QStringLiteral("INSERT INTO public.\"MinhaTabela\" (\"Codigo\", \"Nome\", sigla, \"UF\")")
                                    : QStringLiteral("INSERT INTO \"MinhaTabela\" (\"Codigo\", \"Nome\", \"sigla\", UF)");
    EXPECT_TRUE(previa.contains(cabeca)) << previa.toStdString();
    frame->cxPgControl()->setCurrentIndex(0);

    const QString nomeAutomatica = postgres ? QStringLiteral("caixa_mista") : QStringLiteral("CAIXA_MISTA");
    const QStringList tabelas{nomeAutomatica, QStringLiteral("\"MinhaTabela\"")};
    auto conferir = [&](const QStringList& log) {
        for (const QString& t : tabelas) {
            SCOPED_TRACE(t.toStdString());
            const QString origem = t == tabelas.first() ? QStringLiteral("CAIXA_MISTA") : QStringLiteral("MinhaTabela");
            const QStringList esperado = ConteudoDaTabela(p.origem, origem);
            ASSERT_EQ(esperado.size(), 10);
            EXPECT_EQ(ConteudoDaTabela(p.destino, t), esperado) << log.join(QLatin1Char('\n')).toStdString();
        }
    };

    // Inserted (mode 1): every row arrives.
    conferir(ConverterLigacoes(p));

    // Updated (mode 4): the key finds each row, every other column takes the new value.
    for (const char* tabela : {"CAIXA_MISTA", "MinhaTabela"})
        p.origem.executar({QStringLiteral("UPDATE %1 SET Nome = Nome || ' novo', sigla = 'N' || Codigo, UF = 'X'")
                               .arg(QLatin1String(tabela))});
    tipoDeExecucao(*frame, 4);
    conferir(ConverterLigacoes(p));
    EXPECT_TRUE(ConteudoDaTabela(p.destino, QStringLiteral("\"MinhaTabela\"")).contains(QStringLiteral("1|Nome 1 novo|N1|X")));
    EXPECT_TRUE(p.t.ui.erros.isEmpty()) << p.t.ui.erros.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Destinos, Step4ExactNames, ::testing::Values(BaseReal::PostgreSQL, BaseReal::Firebird),
                         [](const ::testing::TestParamInfo<BaseReal>& i) { return NomeBaseReal(i.param); });

TEST(Step4ExactNames, CreatingAReservedWordTableTheFirebirdTargetHoldsDropsThatTableFirst)
{
    ProjetoEtapa4 p(BaseReal::SQLite, BaseReal::Firebird);
    EXIGIR_BASE(p.destino);
    p.origem.executar({QStringLiteral("CREATE TABLE \"order\" (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20))"),
                       QStringLiteral("INSERT INTO \"order\" VALUES (1, 'Ana')")});
    // What an earlier creation left: the table under the name the CREATE writes, its key
    // column still nullable, a row of its own.
    p.destino.executar({QStringLiteral("CREATE TABLE \"order\" (ID INTEGER, OBS VARCHAR(10))"),
                        QStringLiteral("INSERT INTO \"order\" VALUES (7, 'velho')")});
    p.conectar();
    p.t.ui.resposta = true;
    auto frame = frameEntrado(p);
    selecionarItens(frame->lstBoxTablesOrigem(), {QStringLiteral("order")});
    QTest::mouseClick(frame->botao(QStringLiteral("btnCriar")), Qt::LeftButton);
    ASSERT_NE(frame->frmAuxOcorrencia(), nullptr);
    const QStringList linhas = frame->frmAuxOcorrencia()->linhas();
    const QString texto = linhas.join(QLatin1Char('\n'));
    EXPECT_FALSE(texto.contains(QStringLiteral("Ocorreu o Seguinte erro"))) << texto.toStdString();
    EXPECT_EQ(linhas.filter(QStringLiteral("Removendo ")).size(), 1) << texto.toStdString();
    // The table made again from the source, with its key.
    EXPECT_EQ(EsquemaDaTabela(p.destino, QStringLiteral("\"order\""), false, false),
              (QStringList{QStringLiteral("COLUMNS: ID,NOME"), QStringLiteral("PK: ID")}));
    EXPECT_TRUE(ConteudoDaTabela(p.destino, QStringLiteral("\"order\"")).isEmpty());
}

TEST(Step4ExactNames, IndexesAndForeignKeysReachTargetTablesWhoseColumnsAreInMixedCase)
{
    ProjetoEtapa4 p(BaseReal::PostgreSQL, BaseReal::PostgreSQL);
    EXIGIR_BASE(p.origem);
    // The same two tables on both sides, as psql makes them; only the source has the
    // index and the foreign key.
    const QStringList tabelas{
        QStringLiteral("CREATE TABLE pais (\"Codigo\" INTEGER NOT NULL PRIMARY KEY, \"Nome\" VARCHAR(30))"),
        QStringLiteral("CREATE TABLE filhos (\"Id\" INTEGER NOT NULL PRIMARY KEY, \"PaiCodigo\" INTEGER, \"Nome\" VARCHAR(30))")};
    p.origem.executar(tabelas + QStringList{
        QStringLiteral("CREATE INDEX idx_filhos_nome ON filhos (\"Nome\", \"PaiCodigo\")"),
        QStringLiteral("ALTER TABLE filhos ADD CONSTRAINT fk_filhos_pais FOREIGN KEY (\"PaiCodigo\") REFERENCES pais (\"Codigo\")")});
    p.destino.executar(tabelas);
    p.conectar();
    p.t.ui.resposta = true;
    auto frame = frameEntrado(p);
    for (const char* item : {"CriarIndicesUniquesTabelasSelecionadas1", "CriarForeignKeyTabelasSelecionadas1"}) {
        SCOPED_TRACE(item);
        selecionarItens(frame->lstBoxTablesOrigem(), {QStringLiteral("public.pais"), QStringLiteral("public.filhos")});
        frame->acao(QLatin1String(item))->trigger();
        ASSERT_NE(frame->frmAuxOcorrencia(), nullptr);
        const QString texto = frame->frmAuxOcorrencia()->linhas().join(QLatin1Char('\n'));
        EXPECT_FALSE(texto.contains(QStringLiteral("Ocorreu o Seguinte erro"))) << texto.toStdString();
    }
    for (const char* tabela : {"public.pais", "public.filhos"})
        EXPECT_EQ(EsquemaDaTabela(p.destino, QLatin1String(tabela)), EsquemaDaTabela(p.origem, QLatin1String(tabela))) << tabela;
}
