// Step 4's commands that create the target's schema from the source: tables with their
// primary keys, indexes and uniques, foreign keys, for each real kind of target, read
// back from the target's catalogue and then linked and converted; the same statements
// only written into the "Scripts" window; the recreate rule with a table prefix; and the
// table-creation settings and type replacement changing the columns created.
#include "common/config/settings_store.h"
#include "common/runtime/dm_ostravelt.h"
#include "editors/mappings/modelo_campos_tabela.h"
#include "editors/mappings/tfrm_aux_subst_tipo_campo.h"
#include "editors/mappings/tfrm_config_tabelas.h"
#include "editors/project/tfrm_aux_ocorrencia.h"
#include "tests/desktop/wizard/step4_helpers.h"
#include "tests/desktop/wizard/step4_schema_helpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Names of every row in the source list, with each row's text reduced to its table name by
// ListaTabelasEtapa4::nomeTabela.
QStringList nomesOrigem(TfrmFrameGetSetSelTablesConv& frame)
{
    QStringList r;
    for (const QString& l : frame.lstBoxTablesOrigem()->linhas())
        r << ListaTabelasEtapa4::nomeTabela(l);
    return r;
}

void selecionarTodasOrigem(TfrmFrameGetSetSelTablesConv& frame) { selecionarItens(frame.lstBoxTablesOrigem(), nomesOrigem(frame)); }

// The occurrence window's lines joined by newlines, or an empty string when the frame has not
// created the window.
QString textoJanela(TfrmFrameGetSetSelTablesConv& frame)
{
    return frame.frmAuxOcorrencia() ? frame.frmAuxOcorrencia()->linhas().join(QLatin1Char('\n')) : QString();
}

// The window's text holds no failure of the script runner.
void esperarSemFalhas(TfrmFrameGetSetSelTablesConv& frame)
{
    const QString texto = textoJanela(frame);
    EXPECT_FALSE(texto.contains(QStringLiteral("Ocorreu o Seguinte erro"))) << texto.toStdString();
    EXPECT_TRUE(texto.endsWith(QStringLiteral("PROCESSO FINALIZADO..."))) << texto.toStdString();
}

// The target's own name of a created table, as its list shows it (a MariaDB target takes
// a PostgreSQL source's lower-case names).
QString nomeListado(TfrmFrameGetSetSelTablesConv& frame, const QString& tabela)
{
    // The match ignores letter case and also accepts a "public." prefix. The table's own name is
    // returned when no row matches.
    for (const QString& l : frame.lstBoxTablesDest()->linhas())
        if (QString n = ListaTabelasEtapa4::nomeTabela(l); n.compare(tabela, Qt::CaseInsensitive) == 0
                                                           || n.compare(QStringLiteral("public.") + tabela, Qt::CaseInsensitive) == 0)
            return n;
    return tabela;
}

// Each instance runs with one source and target pair of real database kinds.
class Step4CreateKinds : public ::testing::TestWithParam<ParBases> {};

}  // namespace

TEST_P(Step4CreateKinds, TablesKeysIndexesAndForeignKeysAreCreatedInAnEmptyTargetThenLinkedAndConverted)
{
    ProjetoEtapa4 p(GetParam().origem, GetParam().destino);
    EXIGIR_BASE(p.origem);
    EXIGIR_BASE(p.destino);
    CriarEsquemaEncadeado(p.origem);
    p.conectar();
    auto frame = frameEntrado(p);
    // The target must start with no tables, so everything listed later was created by the command.
    ASSERT_EQ(frame->lstBoxTablesDest()->count(), 0);

    selecionarTodasOrigem(*frame);
    // A real mouse click drives btnCriar, going through the button rather than calling the
    // handler.
    QTest::mouseClick(frame->botao(QStringLiteral("btnCriar")), Qt::LeftButton);
    ASSERT_NE(frame->frmAuxOcorrencia(), nullptr);
    EXPECT_EQ(frame->frmAuxOcorrencia()->windowTitle(), QStringLiteral("Ocorrências"));
    esperarSemFalhas(*frame);
    EXPECT_TRUE(textoJanela(*frame).contains(QStringLiteral("Script Executado com Sucesso... Tabela: ")));
    // The lists were loaded again: the new tables are there.
    EXPECT_EQ(nomesComparaveis(frame->lstBoxTablesDest()), kTabelasEncadeadas);

    // For a SQLite target, the index and foreign-key commands only write the unavailability line
    // and the final line.
    const bool destinoSQLite = p.destino.base() == BaseReal::SQLite;
    for (const char* item : {"CriarIndicesUniquesTabelasSelecionadas1", "CriarForeignKeyTabelasSelecionadas1"}) {
        SCOPED_TRACE(item);
        selecionarTodasOrigem(*frame);
        frame->acao(QLatin1String(item))->trigger();
        if (destinoSQLite)
            EXPECT_EQ(frame->frmAuxOcorrencia()->linhas(),
                      (QStringList{QStringLiteral("Rotina Indisponivel para Base de Dados de Destino (SQLite)"),
                                   QStringLiteral("PROCESSO FINALIZADO...")}));
        else
            esperarSemFalhas(*frame);
    }
    const QString fk = textoJanela(*frame);
    if (!destinoSQLite) {
        // The foreign-key log line is checked ignoring case, because targets may list names in
        // other letter cases.
        EXPECT_TRUE(fk.contains(QStringLiteral("Iniciando Processo Chave Estrangeira: FK_PEDIDOS_CLIENTES - Tabela: "),
                                Qt::CaseInsensitive))
            << fk.toStdString();
    }

    for (const QString& tabela : kTabelasEncadeadas) {
        SCOPED_TRACE(tabela.toStdString());
        // Both sides are read with the same two flags, which are false only for a SQLite target,
        // whose index and foreign-key commands did nothing above.
        EXPECT_EQ(EsquemaDaTabela(p.destino, nomeListado(*frame, tabela), !destinoSQLite, !destinoSQLite),
                  EsquemaDaTabela(p.origem, NomeNaBase(p.origem, tabela), !destinoSQLite, !destinoSQLite));
    }

    // Linked automatically and run: the target's rows are the source's.
    frame->botao(QStringLiteral("btnDataPump"))->click();
    ASSERT_EQ(frame->cdsConvTabelas().quantidade(), 4);
    // The conversion log must hold no line containing "Erro"; the whole log is printed on failure.
    const QStringList log = ConverterLigacoes(p);
    EXPECT_FALSE(log.join(QLatin1Char('\n')).contains(QStringLiteral("Erro"))) << log.join(QLatin1Char('\n')).toStdString();
    for (const QString& tabela : kTabelasEncadeadas) {
        SCOPED_TRACE(tabela.toStdString());
        EXPECT_EQ(ConteudoDaTabela(p.destino, nomeListado(*frame, tabela)),
                  ConteudoDaTabela(p.origem, NomeNaBase(p.origem, tabela)));
    }
    // PEDIDOS_ITENS must hold rows, so the equality above cannot pass by comparing two empty
    // tables.
    EXPECT_FALSE(ConteudoDaTabela(p.destino, nomeListado(*frame, QStringLiteral("PEDIDOS_ITENS"))).isEmpty());
    EXPECT_TRUE(p.t.ui.erros.isEmpty()) << p.t.ui.erros.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(p.t.ui.avisos.isEmpty()) << p.t.ui.avisos.join(QLatin1Char('\n')).toStdString();
}

// Five pairs: Firebird, PostgreSQL and MariaDB each appear as a source and as a target, and SQLite
// appears only as a target.
INSTANTIATE_TEST_SUITE_P(Kinds, Step4CreateKinds,
                         ::testing::Values(ParBases{BaseReal::Firebird, BaseReal::PostgreSQL},
                                           ParBases{BaseReal::PostgreSQL, BaseReal::MariaDB},
                                           ParBases{BaseReal::MariaDB, BaseReal::Firebird},
                                           ParBases{BaseReal::PostgreSQL, BaseReal::Firebird},
                                           ParBases{BaseReal::Firebird, BaseReal::SQLite}),
                         NomeParBases);

TEST(Step4CreateTables, ShowModesWriteTheStatementsWithoutTouchingTheTarget)
{
    ProjetoEtapa4 p(BaseReal::Firebird, BaseReal::Firebird);
    CriarEsquemaEncadeado(p.origem);
    // A target table with a row is planted first, so the end of the test can prove the show
    // commands changed nothing.
    p.destino.executar({QStringLiteral("CREATE TABLE CIDADES (UF CHAR(2), CODIGO INTEGER, NOME VARCHAR(10))"),
                        QStringLiteral("INSERT INTO CIDADES VALUES ('MG', 7, 'Uberaba')")});
    p.conectar();
    auto frame = frameEntrado(p);
    selecionarItens(frame->lstBoxTablesOrigem(), {QStringLiteral("CIDADES"), QStringLiteral("CLIENTES")});
    frame->acao(QStringLiteral("CopiarDDL1"))->trigger();
    ASSERT_NE(frame->frmAuxOcorrencia(), nullptr);
    EXPECT_EQ(frame->frmAuxOcorrencia()->windowTitle(), QStringLiteral("Scripts"));
    // DROP is written only for CIDADES, the one table already in the target. The columns come from
    // the source's schema, so NOME reads VARCHAR(60) and not the target's VARCHAR(10). The key
    // comes as a separate ALTER TABLE statement.
    EXPECT_EQ(frame->frmAuxOcorrencia()->linhas(),
              (QStringList{QStringLiteral("DROP TABLE CIDADES;"), QString(),
                           QStringLiteral("CREATE TABLE CIDADES ( "), QStringLiteral("UF VARCHAR(2) NOT NULL,"),
                           QStringLiteral("CODIGO INTEGER NOT NULL,"), QStringLiteral("NOME VARCHAR(60) NOT NULL"),
                           QStringLiteral(");"), QString(),
                           QStringLiteral("ALTER TABLE CIDADES ADD CONSTRAINT PK_CIDADES PRIMARY KEY (UF, CODIGO);"),
                           QString(), QStringLiteral("CREATE TABLE CLIENTES ( "), QStringLiteral("ID INTEGER NOT NULL,"),
                           QStringLiteral("NOME VARCHAR(60),"), QStringLiteral("EMAIL VARCHAR(80),"),
                           QStringLiteral("UF VARCHAR(2),"), QStringLiteral("CIDADE INTEGER"), QStringLiteral(");"), QString(),
                           QStringLiteral("ALTER TABLE CLIENTES ADD CONSTRAINT PK_CLIENTES PRIMARY KEY (ID);"), QString(),
                           QString(), QStringLiteral("PROCESSO FINALIZADO...")}));

    // The index listing goes to a window titled "Ocorrências" and not "Scripts". It reports tables
    // without indexes by name.
    frame->acao(QStringLiteral("CopiarDDLCreateIndexUnique1"))->trigger();
    EXPECT_EQ(frame->frmAuxOcorrencia()->windowTitle(), QStringLiteral("Ocorrências"));
    const QStringList indices = frame->frmAuxOcorrencia()->linhas();
    EXPECT_TRUE(indices.contains(QStringLiteral("CREATE INDEX IDX_CLIENTES_NOME ON CLIENTES (NOME);")))
        << indices.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(indices.contains(QStringLiteral("Não à Indice para a Tabela: (CIDADES)")));
    frame->acao(QStringLiteral("CopiarDDLCreateForeignKey1"))->trigger();
    const QStringList chaves = frame->frmAuxOcorrencia()->linhas();
    EXPECT_TRUE(chaves.contains(QStringLiteral("Não à Foreign Key para a Tabela: (CIDADES)")));
    // The two-column foreign key from CLIENTES to CIDADES must be written exactly once.
    EXPECT_EQ(chaves.filter(QStringLiteral("ADD CONSTRAINT FK_CLIENTES_CIDADES FOREIGN KEY (UF, CIDADE) REFERENCES "
                                           "CIDADES (UF, CODIGO)")).size(),
              1)
        << chaves.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(chaves.last(), QStringLiteral("PROCESSO FINALIZADO..."));

    // Nothing reached the target: the old table and its row are as they were.
    EXPECT_EQ(nomesComparaveis(frame->lstBoxTablesDest()), QStringList{QStringLiteral("CIDADES")});
    EXPECT_EQ(ConteudoDaTabela(p.destino, QStringLiteral("CIDADES")), QStringList{QStringLiteral("MG|7|Uberaba")});
    EXPECT_TRUE(p.t.ui.mensagens().isEmpty()) << p.t.ui.mensagens().join(QLatin1Char('\n')).toStdString();
}

TEST(Step4CreateTables, ARecreatedTableIsDroppedOnlyWhenTheTargetListsItsPrefixedName)
{
    ProjetoEtapa4 p(BaseReal::Firebird, BaseReal::Firebird);
    CriarEsquemaEncadeado(p.origem);
    // CLIENTES is another table than X_CLIENTES: never dropped.
    p.destino.executar({QStringLiteral("CREATE TABLE CLIENTES (ID INTEGER)"), QStringLiteral("INSERT INTO CLIENTES VALUES (5)"),
                        QStringLiteral("CREATE TABLE X_PEDIDOS (ID INTEGER)"), QStringLiteral("INSERT INTO X_PEDIDOS VALUES (5)")});
    p.conectar();
    DbConnection& kb = p.dm().SQLConectionBaseOstravelt();
    GetConfiguracao(QStringLiteral("PREFIXO_TABELAS_DEST"), kb, p.t.ui);
    // Every created table takes the X_ prefix from here on, so CLIENTES becomes X_CLIENTES and
    // PEDIDOS becomes X_PEDIDOS.
    ASSERT_TRUE(SetConfiguracao(QStringLiteral("PREFIXO_TABELAS_DEST"), QStringLiteral("X_"), kb, p.t.ui));
    auto frame = frameEntrado(p);
    selecionarItens(frame->lstBoxTablesOrigem(), {QStringLiteral("CLIENTES"), QStringLiteral("PEDIDOS")});
    frame->botao(QStringLiteral("btnCriar"))->click();
    esperarSemFalhas(*frame);
    const QStringList linhas = frame->frmAuxOcorrencia()->linhas();
    // Only PEDIDOS is dropped, because the target listed X_PEDIDOS. X_CLIENTES did not exist, and
    // the unprefixed CLIENTES does not count.
    EXPECT_EQ(linhas.filter(QStringLiteral("Removendo ")), QStringList{QStringLiteral("Removendo Tabela: PEDIDOS...")});
    EXPECT_EQ(ConteudoDaTabela(p.destino, QStringLiteral("CLIENTES")), QStringList{QStringLiteral("5")});
    // X_PEDIDOS was dropped and created again from the source's columns, so its old row is gone.
    EXPECT_TRUE(ConteudoDaTabela(p.destino, QStringLiteral("X_PEDIDOS")).isEmpty());
    EXPECT_EQ(nomesComparaveis(frame->lstBoxTablesDest()),
              (QStringList{QStringLiteral("CLIENTES"), QStringLiteral("X_CLIENTES"), QStringLiteral("X_PEDIDOS")}));
    EXPECT_EQ(EsquemaDaTabela(p.destino, QStringLiteral("X_PEDIDOS"), false, false),
              (QStringList{QStringLiteral("COLUMNS: ID,NUMERO,CLIENTE,VALOR"), QStringLiteral("PK: ID")}));

    // Not to be recreated, and without its key: X_CLIENTES stays and its CREATE fails;
    // the next table is still dropped and created.
    auto configurar = [&](const char* tabela, bool recriar) {
        selecionarItens(frame->lstBoxTablesOrigem(), {QLatin1String(tabela)});
        frame->acao(QStringLiteral("MostrarCamposTabelaDestino1"))->trigger();
        auto* form = frame->findChild<TfrmConfigTabelas*>();
        form->findChild<QCheckBox*>(QStringLiteral("chkRecriarTabela"))->setChecked(recriar);
        form->findChild<QCheckBox*>(QStringLiteral("chkCriarPK"))->setChecked(false);
        form->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
    };
    configurar("CLIENTES", false);
    configurar("PEDIDOS", true);
    // A row put into X_CLIENTES shows afterwards that this table was neither dropped nor
    // recreated.
    p.destino.executar({QStringLiteral("INSERT INTO X_CLIENTES (ID) VALUES (8)")});
    selecionarItens(frame->lstBoxTablesOrigem(), {QStringLiteral("CLIENTES"), QStringLiteral("PEDIDOS")});
    frame->botao(QStringLiteral("btnCriar"))->click();
    const QStringList segunda = frame->frmAuxOcorrencia()->linhas();
    const QString texto = segunda.join(QLatin1Char('\n'));
    // X_CLIENTES is not recreated, so its CREATE fails against the existing table. That gives
    // exactly one error, and the run goes on to PEDIDOS.
    EXPECT_EQ(segunda.filter(QStringLiteral("Ocorreu o Seguinte erro ao Processar Script: ")).size(), 1) << texto.toStdString();
    EXPECT_TRUE(segunda.contains(QStringLiteral("Operação Cancelada. Tabela: CLIENTES"))) << texto.toStdString();
    EXPECT_EQ(segunda.filter(QStringLiteral("Removendo ")), QStringList{QStringLiteral("Removendo Tabela: PEDIDOS...")});
    EXPECT_TRUE(segunda.contains(QStringLiteral("Script Executado com Sucesso... Tabela: PEDIDOS")));
    // With chkCriarPK unchecked for both tables, no primary-key step is logged.
    EXPECT_TRUE(segunda.filter(QStringLiteral("Chave Primária")).isEmpty()) << texto.toStdString();
    // X_CLIENTES keeps the five columns of its first creation; only ID was given, so the other
    // four read null.
    EXPECT_EQ(ConteudoDaTabela(p.destino, QStringLiteral("X_CLIENTES")),
              QStringList{QStringLiteral("8|<null>|<null>|<null>|<null>")});
    // The recreated X_PEDIDOS has the same columns as before but no primary key.
    EXPECT_EQ(EsquemaDaTabela(p.destino, QStringLiteral("X_PEDIDOS"), false, false),
              (QStringList{QStringLiteral("COLUMNS: ID,NUMERO,CLIENTE,VALOR"), QStringLiteral("PK: ")}));
    EXPECT_EQ(segunda.last(), QStringLiteral("PROCESSO FINALIZADO..."));
}

TEST(Step4CreateTables, SettingsAndTypeReplacementChangeTheColumnsCreated)
{
    // A PostgreSQL target lets the checks below read column types from information_schema.
    ProjetoEtapa4 p(BaseReal::Firebird, BaseReal::PostgreSQL);
    EXIGIR_BASE(p.destino);
    CriarEsquemaEncadeado(p.origem);
    p.conectar();
    auto frame = frameEntrado(p);

    // CLIENTES: EMAIL left out, UF a fixed CHAR(2), no primary key.
    selecionarItens(frame->lstBoxTablesOrigem(), {QStringLiteral("CLIENTES")});
    frame->acao(QStringLiteral("MostrarCamposTabelaDestino1"))->trigger();
    auto* form = frame->findChild<TfrmConfigTabelas*>();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Configurações Tabela: CLIENTES"));
    ModeloCamposTabela& campos = form->cdsCfgTabelas();
    // The form lists the five source columns of CLIENTES; row 2 is EMAIL and row 3 is UF.
    ASSERT_EQ(campos.rowCount(), 5);
    EXPECT_EQ(campos.campos()[2], (CampoConfigTabela{QStringLiteral("S"), QStringLiteral("EMAIL"), QStringLiteral("VARCHAR(80)")}));
    // Unchecking a row's flag leaves that column out of the created table.
    campos.setData(campos.index(2, ModeloCamposTabela::ColFlag), Qt::Unchecked, Qt::CheckStateRole);
    campos.setData(campos.index(3, ModeloCamposTabela::ColAtributo), QStringLiteral("CHAR(2)"), Qt::EditRole);
    form->findChild<QCheckBox*>(QStringLiteral("chkCriarPK"))->setChecked(false);
    form->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(p.t.ui.informacoes, QStringList{QStringLiteral("Configurações Gravadas com Sucesso.")});

    // "varchar(60)" (letter case ignored) becomes VARCHAR(90): the stored NOME of CLIENTES;
    // CIDADES gets its settings from its source, where NOME reads "VARCHAR(60) NOT NULL".
    selecionarItens(frame->lstBoxTablesOrigem(), {QStringLiteral("CIDADES"), QStringLiteral("CLIENTES")});
    frame->acao(QStringLiteral("SubstituirTiposdeCamposTabelasSelecionadas1"))->trigger();
    auto* troca = frame->findChild<TfrmAuxSubstTipoCampo*>();
    ASSERT_NE(troca, nullptr);
    EXPECT_EQ(troca->tabelas(), (QStringList{QStringLiteral("CIDADES"), QStringLiteral("CLIENTES")}));
    // The search list offers the types found in the selected tables, including CIDADES'
    // "VARCHAR(60) NOT NULL".
    EXPECT_GE(troca->cbbTipoCampoFind()->findText(QStringLiteral("VARCHAR(60) NOT NULL")), 0);
    troca->cbbTipoCampoFind()->setCurrentText(QStringLiteral("varchar(60)"));
    troca->cbbTipoCampoSubst()->setCurrentText(QStringLiteral("VARCHAR(90)"));
    troca->findChild<QPushButton*>(QStringLiteral("btnSubstituir"))->click();
    // The replacement form closes itself once it is done; QTRY_VERIFY keeps the event loop running
    // until the form is gone.
    QTRY_VERIFY(!frame->findChild<TfrmAuxSubstTipoCampo*>());
    // The replacement stored settings for CIDADES with "S" in both the recreate and primary-key
    // flags.
    EXPECT_EQ(p.kb.linhas(QStringLiteral("SELECT VESK_TMP_CONFIG_TABELA_RECRIAR, VESK_TMP_CONFIG_TABELA_CRIA_PK FROM "
                                         "VESK_TMP_CONFIG_TABELAS WHERE VESK_CONVERSAO_ID = ? AND VESK_TMP_CONFIG_TABELA = 'CIDADES'"),
                          {p.projeto}),
              (QList<QVariantList>{{QStringLiteral("S"), QStringLiteral("S")}}));

    selecionarItens(frame->lstBoxTablesOrigem(), {QStringLiteral("CIDADES"), QStringLiteral("CLIENTES")});
    frame->botao(QStringLiteral("btnCriar"))->click();
    esperarSemFalhas(*frame);
    // Returns the data type and maximum length of a PostgreSQL column, joined by a space. The
    // names are given in lower case.
    auto coluna = [&](const char* tabela, const char* nome) {
        return p.destino
            .valor(QStringLiteral("SELECT data_type || ' ' || character_maximum_length FROM information_schema.columns "
                                  "WHERE table_name = '%1' AND column_name = '%2'")
                       .arg(QLatin1String(tabela), QLatin1String(nome)))
            .toString();
    };
    // CIDADES keeps 60, because its "VARCHAR(60) NOT NULL" is not the replaced text; CLIENTES'
    // NOME becomes 90.
    EXPECT_EQ(coluna("cidades", "nome"), QStringLiteral("character varying 60"));
    EXPECT_EQ(coluna("clientes", "nome"), QStringLiteral("character varying 90"));
    EXPECT_EQ(coluna("clientes", "uf"), QStringLiteral("character 2"));
    // CLIENTES is created without EMAIL and without a primary key, while CIDADES keeps its
    // two-column key.
    EXPECT_EQ(EsquemaDaTabela(p.destino, QStringLiteral("public.clientes"), false, false),
              (QStringList{QStringLiteral("COLUMNS: ID,NOME,UF,CIDADE"), QStringLiteral("PK: ")}));
    EXPECT_EQ(EsquemaDaTabela(p.destino, QStringLiteral("public.cidades"), false, false),
              (QStringList{QStringLiteral("COLUMNS: UF,CODIGO,NOME"), QStringLiteral("PK: UF,CODIGO")}));
    EXPECT_TRUE(p.t.ui.erros.isEmpty()) << p.t.ui.erros.join(QLatin1Char('\n')).toStdString();
}
