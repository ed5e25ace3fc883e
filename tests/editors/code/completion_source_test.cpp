// The completion lists the SQL and Pascal editors share, over a real knowledge base and real
// databases: one source per side and data module, the side's reserved words, variables,
// tables and fields, alias.field entries, the colouring they drive, and a reload through one
// editor seen by every other.
#include "dbaccess/dialect/reserved_words.h"
#include "editors/code/completion_source.h"
#include "editors/code/pascal_editor.h"
#include "editors/code/sql_editor.h"
#include "tests/editors/editors_fixture.h"
#include "tests/support/variables_fixture.h"

#include <Qsci/qscilexersql.h>

#include <QTest>

namespace {

// Two SQLite tables: CLIENTES with ID and NOME, and PEDIDOS with ID, CLIENTE_ID and VALOR. Several
// tests check their names and fields in the completion lists.
const QStringList kTabelas{
    QStringLiteral("CREATE TABLE CLIENTES (ID INTEGER PRIMARY KEY, NOME VARCHAR(40))"),
    QStringLiteral("CREATE TABLE PEDIDOS (ID INTEGER PRIMARY KEY, CLIENTE_ID INTEGER, VALOR NUMERIC(10,2))"),
};

// Tests drive completion sources directly, or through editors whose shared source depends on the
// data module and side.
class FontesCompletar : public EditorsTest {
protected:
    // Shows the editor with the text, the caret after `ate` (or at the end).
    void preparar(CodeEditor& e, const QString& texto, const QString& ate = QString())
    {
        e.setText(texto);
        // The caret offset is in UTF-8 bytes because SCI_GOTOPOS takes bytes. For "SELECT * FROM
        // PEDIDOS…" with `ate` "FROM PED", "FROM" starts at 9, and 9 + 8 = 17 puts the caret right
        // after "PED".
        const int pos = ate.isEmpty() ? static_cast<int>(texto.toUtf8().size())
                                      : static_cast<int>(texto.toUtf8().indexOf(ate.toUtf8()) + ate.toUtf8().size());
        e.SendScintilla(QsciScintilla::SCI_GOTOPOS, static_cast<unsigned long>(pos));
        // An editor is shown only on its first preparation, so later calls on the same editor keep
        // its window.
        if (!e.isVisible()) {
            e.resize(500, 200);
            e.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
        }
    }

    // The style the lexer gives the first character of a text.
    static int estiloDe(QsciScintilla& e, const QString& texto)
    {
        // Styling the whole document first ensures GETSTYLEAT reads lexer styles instead of text
        // that is not yet coloured.
        e.SendScintilla(QsciScintilla::SCI_COLOURISE, 0UL, -1L);
        const long pos = e.text().toUtf8().indexOf(texto.toUtf8());
        return static_cast<int>(e.SendScintilla(QsciScintilla::SCI_GETSTYLEAT, static_cast<unsigned long>(pos)));
    }
};

TEST_F(FontesCompletar, EachSideHasOneSourcePerDataModule)
{
    // doLado returns a reference, so identity checks show one source per data module and side.
    FonteCompletarSQL& origem = FonteCompletarSQL::doLado(dm, QStringLiteral("Origem"));
    FonteCompletarSQL& destino = FonteCompletarSQL::doLado(dm, QStringLiteral("Destino"));
    EXPECT_EQ(&origem, &FonteCompletarSQL::doLado(dm, QStringLiteral("Origem")));
    EXPECT_NE(&origem, &destino);
    EXPECT_EQ(&FonteCompletarPascal::doModulo(dm), &FonteCompletarPascal::doModulo(dm));
    RecordingUiHooks outroUi;
    // A second data module with its own recording hooks must get its own source for the same side
    // name.
    TDMOstravelt outro(Programa::Desktop, outroUi);
    EXPECT_NE(&FonteCompletarSQL::doLado(outro, QStringLiteral("Origem")), &origem);
    // Before any load: the styler's first lists.
    EXPECT_EQ(origem.entradas(), (QStringList{QStringLiteral("SELECT"), QStringLiteral("WHERE")}));
    EXPECT_TRUE(origem.palavrasChave().contains(QStringLiteral("or_credor")));
}

TEST_F(FontesCompletar, ALoadGivesTheKindsWordsTheVariablesTheTablesAndTheFieldsOfTheSide)
{
    const QString base = f.conectarBaseConhecimento();
    const int projeto = 7001;
    // One variable belongs to project 7001 and the other has project 0; both appear once the
    // current conversion is 7001.
    InserirVariaveis(base, {{1, "CLIENTE_INICIAL", "I", "10", projeto}, {2, "EMPRESA", "C", "X", 0}});
    dm.contexto().alterar([](ContextoExecucao& c) { c.ConversaoAtualId = 7001; });
    const QString arquivo = conectarSqlite(true, kTabelas);

    FonteCompletarSQL& fonte = FonteCompletarSQL::doLado(dm, QStringLiteral("Origem"));
    // PEDIDOS names the table whose fields are listed, so NOME from CLIENTES never appears. true
    // is the flag that the later comment's "without clearing" contrasts with.
    fonte.carregarDoLado(QStringLiteral("PEDIDOS"), true);

    const QStringList reservadas = PalavrasReservadasDoTipo(QStringLiteral("SQLite"), UsoPalavrasReservadas::EditorSQL);
    ASSERT_FALSE(reservadas.isEmpty());
    // The keywords are the SQLite reserved words followed by the variables with "@" prefixed;
    // tables are kept apart in tabelas().
    EXPECT_EQ(fonte.palavrasChave(),
              (reservadas + QStringList{QStringLiteral("@EMPRESA"), QStringLiteral("@CLIENTE_INICIAL")}));
    EXPECT_EQ(fonte.tabelas(), (QStringList{QStringLiteral("CLIENTES"), QStringLiteral("PEDIDOS")}));
    // The entries run in this order: reserved words, variables, tables, then the chosen table's
    // fields. mid drops the reserved part.
    EXPECT_EQ(fonte.entradas().mid(reservadas.size()),
              (QStringList{QStringLiteral("@EMPRESA"), QStringLiteral("@CLIENTE_INICIAL"), QStringLiteral("CLIENTES"),
                           QStringLiteral("PEDIDOS"), QStringLiteral("ID"), QStringLiteral("CLIENTE_ID"),
                           QStringLiteral("VALOR")}));

    // Full: a second load without clearing keeps what is there.
    execOnSqlite(arquivo, {QStringLiteral("CREATE TABLE NOVA (X INTEGER)")});
    // With its defaults, this load keeps the existing lists, so NOVA, created after the first
    // load, stays absent.
    fonte.carregarDoLado();
    EXPECT_FALSE(fonte.tabelas().contains(QStringLiteral("NOVA")));
}

TEST_F(FontesCompletar, ThePostgreSQLSideOffersItsOwnWordsAndSchemaQualifiedTables)
{
    REQUIRE_POSTGRES(pg);
    ScratchDatabase base(ScratchDatabase::Server::PostgreSQL, pg);
    execOnPostgres(pg, base.name(),
                   pedidosDeVendas(0, {QStringLiteral("CREATE TABLE clientes (id integer primary key, nome varchar(40))")}));
    // The two bases are connected with true and false. The checks below show that Origem then
    // reads SQLite words and Destino reads PostgreSQL words.
    conectarSqlite(true, kTabelas);
    conectarPostgres(false, pg, base.name());

    FonteCompletarSQL& destino = FonteCompletarSQL::doLado(dm, QStringLiteral("Destino"));
    destino.carregarDoLado(QStringLiteral("vendas.pedidos"), true);
    const QStringList reservadas = PalavrasReservadasDoTipo(QStringLiteral("PostgreSQL"), UsoPalavrasReservadas::EditorSQL);
    // No variables exist in this knowledge base, so Destino's keywords are exactly PostgreSQL's
    // reserved words.
    EXPECT_EQ(destino.palavrasChave(), reservadas);
    EXPECT_TRUE(destino.tabelas().contains(QStringLiteral("vendas.pedidos"))) << destino.tabelas().join(' ').toStdString();
    // PostgreSQL tables are listed with their schema, even the public one.
    EXPECT_TRUE(destino.tabelas().contains(QStringLiteral("public.clientes"))) << destino.tabelas().join(' ').toStdString();
    EXPECT_TRUE(destino.entradas().contains(QStringLiteral("total")));

    // The source side is not touched by the target's load.
    EXPECT_EQ(FonteCompletarSQL::doLado(dm, QStringLiteral("Origem")).entradas(),
              (QStringList{QStringLiteral("SELECT"), QStringLiteral("WHERE")}));

    // A table of the other side lends its fields: the source's words with the target table's fields.
    FonteCompletarSQL& origem = FonteCompletarSQL::doLado(dm, QStringLiteral("Origem"));
    // The table list comes as CRLF-separated text, while the fields of vendas.pedidos are read
    // from the Destino side named in the last argument.
    origem.carregar(QStringLiteral("vendas.pedidos"), QStringLiteral("CLIENTES\r\nPEDIDOS\r\n"), true,
                    QStringLiteral("Destino"));
    const QStringList doSQLite = PalavrasReservadasDoTipo(QStringLiteral("SQLite"), UsoPalavrasReservadas::EditorSQL);
    EXPECT_EQ(origem.entradas().mid(doSQLite.size()),
              (QStringList{QStringLiteral("CLIENTES"), QStringLiteral("PEDIDOS"), QStringLiteral("id"), QStringLiteral("total")}));

    SqlEditor editor(dm, QStringLiteral("Destino"));
    preparar(editor, QStringLiteral("SELECT p.total FROM vendas.pedidos p JOIN clientes c ON c.id = p.id"));
    // Schema-qualified names and the bare "clientes" both take the table style in a Destino
    // editor.
    EXPECT_EQ(estiloDe(editor, QStringLiteral("vendas.pedidos")), QsciLexerSQL::KeywordSet5);
    EXPECT_EQ(estiloDe(editor, QStringLiteral("clientes")), QsciLexerSQL::KeywordSet5);
}

TEST_F(FontesCompletar, AReloadThroughOneEditorIsSeenByEveryEditorOfTheSide)
{
    const QString arquivo = conectarSqlite(true, kTabelas);
    SqlEditor primeiro(dm, QStringLiteral("Origem"));
    SqlEditor segundo(dm, QStringLiteral("Origem"));
    FonteCompletarSQL& fonte = *primeiro.fonte();
    // Emptying the shared source makes the first Ctrl+Space take the load path.
    fonte.esvaziar();

    // Ctrl+Space in the first editor with an empty list loads the side.
    preparar(primeiro, QStringLiteral("SELECT * FROM CLI"));
    QTest::keyClick(&primeiro, Qt::Key_Space, Qt::ControlModifier);
    // Only CLIENTES starts with "CLI", so the list holds that single entry.
    EXPECT_EQ(primeiro.listaCompletar(), QStringList{QStringLiteral("CLIENTES")});

    // The caret stops after "PED" while text follows, so only the word before the caret is
    // completed.
    preparar(segundo, QStringLiteral("SELECT * FROM PEDIDOS WHERE VALOR > 'x' -- nota"), QStringLiteral("FROM PED"));
    QTest::keyClick(&segundo, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(segundo.listaCompletar(), QStringList{QStringLiteral("PEDIDOS")});
    EXPECT_EQ(estiloDe(segundo, QStringLiteral("PEDIDOS")), QsciLexerSQL::KeywordSet5);
    EXPECT_EQ(estiloDe(segundo, QStringLiteral("SELECT")), QsciLexerSQL::Keyword);
    EXPECT_EQ(estiloDe(segundo, QStringLiteral("'x'")), QsciLexerSQL::SingleQuotedString);
    EXPECT_EQ(estiloDe(segundo, QStringLiteral("-- nota")), QsciLexerSQL::CommentLine);

    // A new table, reloaded through the second editor's source, reaches the first editor.
    execOnSqlite(arquivo, {QStringLiteral("CREATE TABLE FORNECEDORES (ID INTEGER)")});
    primeiro.setText(QStringLiteral("SELECT * FROM FORNECEDORES"));
    // Before the reload FORNECEDORES is a plain identifier. Reloading through the second editor
    // restyles the first, because both hold the same source.
    EXPECT_EQ(estiloDe(primeiro, QStringLiteral("FORNECEDORES")), QsciLexerSQL::Identifier);
    segundo.fonte()->carregarDoLado(QString(), true);
    EXPECT_EQ(estiloDe(primeiro, QStringLiteral("FORNECEDORES")), QsciLexerSQL::KeywordSet5);
    preparar(primeiro, QStringLiteral("SELECT * FROM FORN"));
    QTest::keyClick(&primeiro, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(primeiro.listaCompletar(), QStringList{QStringLiteral("FORNECEDORES")});
}

TEST_F(FontesCompletar, TheOwnersLoadRunsWhenTheListIsEmpty)
{
    conectarSqlite(true, kTabelas);
    SqlEditor editor(dm, QStringLiteral("Origem"));
    editor.fonte()->esvaziar();
    int cargas = 0;
    // When the list is empty, the owner's hook does the loading instead of the side load. Here it
    // fills in one table from CRLF text.
    editor.aoPrecisarPalavrasChave = [&] {
        ++cargas;
        editor.fonte()->carregar(QString(), QStringLiteral("MINHA_TABELA\r\n"), false);
    };
    preparar(editor, QStringLiteral("MIN"));
    QTest::keyClick(&editor, Qt::Key_Space, Qt::ControlModifier);
    // The second Ctrl+Space finds the list already filled, so the hook runs only once.
    QTest::keyClick(&editor, Qt::Key_Escape);
    QTest::keyClick(&editor, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(cargas, 1);
    EXPECT_EQ(editor.listaCompletar(), QStringList{QStringLiteral("MINHA_TABELA")});
}

TEST_F(FontesCompletar, APointAfterAnAliasOffersItsFieldsAndAChoiceReplacesTheWord)
{
    conectarSqlite(true, kTabelas);
    SqlEditor editor(dm, QStringLiteral("Origem"));
    editor.fonte()->carregarDoLado(QString(), true);
    // Lines as the editor keeps them (LF), each table's alias at the end of its line.
    preparar(editor, QStringLiteral("SELECT C\nFROM CLIENTES C\nJOIN PEDIDOS P\nON P.CLIENTE_ID = C.ID"),
             QStringLiteral("SELECT C"));
    // The alias C is taken from the line "FROM CLIENTES C", so typing the point lists CLIENTES'
    // fields prefixed with "C.".
    QTest::keyClick(&editor, '.');
    EXPECT_EQ(editor.listaCompletar(), (QStringList{QStringLiteral("C.ID"), QStringLiteral("C.NOME")}));
    // Down then Return picks the second entry, C.NOME, which replaces the "C" word rather than
    // being appended after the point.
    QTest::keyClick(&editor, Qt::Key_Down);
    QTest::keyClick(&editor, Qt::Key_Return);
    EXPECT_TRUE(editor.text().startsWith(QStringLiteral("SELECT C.NOME\nFROM"))) << editor.text().toStdString();
    // Entries for the other alias, P, were added to the shared source as well.
    EXPECT_TRUE(editor.fonte()->entradas().contains(QStringLiteral("P.VALOR")));

    // The list opens with what the word begins with, in any letter case.
    preparar(editor, QStringLiteral("SELECT 'Água', p.cl"));   // accented letters before the word
    QTest::keyClick(&editor, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(editor.listaCompletar(), QStringList{QStringLiteral("P.CLIENTE_ID")});
    QTest::keyClick(&editor, Qt::Key_Escape);
    // A prefix with no match shows no list at all.
    preparar(editor, QStringLiteral("SELECT QQQ"));
    QTest::keyClick(&editor, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_FALSE(editor.isListActive());
}

TEST_F(FontesCompletar, ThePascalSourceOffersTheScriptWordsTheUserFunctionsAndTheirHints)
{
    const int projeto = conectarBaseComProjeto();
    // A user function is stored with its header, its name and the project, so it belongs to that
    // project.
    executarNaBase(QStringLiteral("INSERT INTO VESK_FUNCOES (VESK_FUNCOES_TYPE, VESK_FUNCOES_HEADER, VESK_FUNCOES_NAME, "
                                  "VESK_FUNCOES_CODE, VESK_CONVERSAO_ID) VALUES (1, ?, ?, ?, ?)"),
                   {QStringLiteral("fCalcularDigito(_AValor: String): Integer;"), QStringLiteral("fCalcularDigito"),
                    QStringLiteral("begin end;"), projeto});
    PascalEditor primeiro(dm);
    PascalEditor segundo(dm);
    const QStringList colunas{QStringLiteral("COD_CLIENTE")};
    // Loading through the first editor's source with one column and the project is enough for the
    // second editor, since both share the module's source.
    primeiro.fonte()->carregar(&colunas, projeto);

    preparar(segundo, QStringLiteral("Result := fCalc"));
    QTest::keyClick(&segundo, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(segundo.listaCompletar(), QStringList{QStringLiteral("fCalcularDigito")});
    QTest::keyClick(&segundo, Qt::Key_Escape);
    preparar(segundo, QStringLiteral("x := COD_"));
    QTest::keyClick(&segundo, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(segundo.listaCompletar(), QStringList{QStringLiteral("COD_CLIENTE")});
    QTest::keyClick(&segundo, Qt::Key_Escape);

    preparar(primeiro, QStringLiteral("Result := "));
    // Typing the opening parenthesis after a known function shows its call tip, and the closing
    // one typed below dismisses it.
    QTest::keyClicks(&primeiro, QStringLiteral("IntToStr("));
    EXPECT_TRUE(primeiro.SendScintilla(QsciScintilla::SCI_CALLTIPACTIVE));
    // The hint lookup ignores case: the lowercase name returns the stored header.
    EXPECT_EQ(primeiro.fonte()->dicaDe(QStringLiteral("fcalculardigito")),
              QStringLiteral("fCalcularDigito(_AValor: String): Integer;"));
    QTest::keyClicks(&primeiro, QStringLiteral("x)"));
    EXPECT_FALSE(primeiro.SendScintilla(QsciScintilla::SCI_CALLTIPACTIVE));
}

}  // namespace
