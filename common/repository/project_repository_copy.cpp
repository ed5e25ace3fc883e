/*
 * Builds, without running them, SQL scripts that copy a conversion project's child rows to a new
 * project id, or one table of a project. CopiarRegistroTabela is the core: it learns a table's
 * columns and rewrites the key, the parent columns and the VESK_CONVERSAO column into expressions
 * of an INSERT ... SELECT or a plain SELECT. CopiarConversao walks the old project's tables and
 * variables, taking new ids from generators as it goes so each child statement can name its new
 * parent. A generator that gives no value aborts the build with ErroBaseConhecimento.
 */
#include "common/repository/project_repository_copy.h"

#include "common/kb/kb_error.h"
#include "common/kb/kb_generators.h"
#include "common/repository/project_repository_query.h"

#include <QList>
#include <QSqlRecord>
#include <QStringList>

namespace {

// Appended after every statement, the last included, so each script ends in "; ".
const QString kSeparador = QStringLiteral("; ");

QString n(int valor) { return QString::number(valor); }

// A generator value that must be known before the copy; a failure to take one is an
// error of the copy, never a row under id 0.
int tomarId(DbConnection& conexao, const QString& gerador)
{
    QStringList erros;
    // Any reported error or a non-positive value fails the copy; the first reported error becomes
    // the exception's message, else a message naming the generator.
    const int id = GetProximoGenerator(0, conexao, &erros, gerador);
    if (!erros.isEmpty() || id <= 0)
        throw ErroBaseConhecimento(erros.isEmpty() ? QStringLiteral("O generator %1 não forneceu um valor.").arg(gerador)
                                                   : erros.first());
    return id;
}

// The ids of the rows a mode-2 statement selects, read before any further statement is
// built (taking generator values runs transactions of their own on the connection).
QList<int> idsLidos(DbConnection& conexao, const QString& tabela, const QString& colunaId, const QString& condicao)
{
    int semId = 0;
    QString semNome;
    // Mode 2 with no key, generator or parents yields a SELECT of every column filtered by the
    // condition; the id column is then found by name in the result.
    const QString sql =
        CopiarRegistroTabela(tabela, QString(), QString(), condicao, conexao, semId, QString(), 0, false, 2, semNome);
    QList<int> ids;
    QSqlQuery q = ExecutarNaBase(conexao, sql);
    const int coluna = q.record().indexOf(colunaId);
    while (ProximoRegistro(q))
        ids << q.value(coluna).toInt();
    return ids;
}

// One statement of mode 1 with a key from its generator per row and up to two parents.
QString copia(DbConnection& conexao, const QString& tabela, const QString& chave, const QString& condicao,
              const QString& pai1, int valor1, const QString& pai2 = QString(), int valor2 = 0)
{
    int semId = 0;
    QString semNome;
    // The generator name comes from the table, e.g. VESK_CONVERSAO_CAMPOS uses
    // GEN_VESK_CONVERSAO_CAMPOS_ID; with ATomarNovoId false the key becomes GEN_ID(...), evaluated
    // per inserted row, so the condition may select many rows.
    return CopiarRegistroTabela(tabela, chave, QStringLiteral("GEN_") + tabela + QStringLiteral("_ID"), condicao, conexao,
                                semId, pai1, valor1, false, 1, semNome, pai2, valor2)
           + kSeparador;
}

// One statement of mode 1 whose single row gets a new id taken now; the id comes back.
QString copiaComNovoId(DbConnection& conexao, const QString& tabela, const QString& chave, const QString& condicao,
                       const QString& pai, int valorPai, int& novoId)
{
    QString semNome;
    // ATomarNovoId true makes CopiarRegistroTabela take one value now and write it as a literal
    // key; the caller then uses that id as the parent value of the child statements.
    return CopiarRegistroTabela(tabela, chave, QStringLiteral("GEN_") + tabela + QStringLiteral("_ID"), condicao, conexao,
                                novoId, pai, valorPai, true, 1, semNome)
           + kSeparador;
}

}  // namespace

QString CopiarRegistroTabela(const QString& ATabela, const QString& AChave, const QString& AGerador,
                             const QString& ACondicao, DbConnection& AConexao, int& ANovoId, const QString& APai1,
                             int AValorPai1, bool ATomarNovoId, int AModo, QString& AExpressaoNome,
                             const QString& APai2, int AValorPai2)
{
    const QString tabela = ATabela.trimmed();
    // When ATomarNovoId is false ANovoId is reset to 0, and that 0 is what appears in the
    // VESK_CONVERSAO copy name below.
    ANovoId = ATomarNovoId ? tomarId(AConexao, AGerador.trimmed()) : 0;
    AExpressaoNome.clear();

    // The query is opened only to learn the columns; the table may be empty.
    QSqlQuery q = ExecutarNaBase(AConexao, QStringLiteral("SELECT FIRST 1 X.* FROM %1 X").arg(tabela));
    const QSqlRecord registro = q.record();
    QStringList colunas, expressoes;
    for (int i = 0; i < registro.count(); ++i) {
        const QString coluna = registro.fieldName(i);
        QString expressao = coluna;
        // A column named VESK_CONVERSAO gets a new text: with ANovoId 57 the expression is 'Copy
        // '||VESK_CONVERSAO||'(57)', also handed back through AExpressaoNome.
        if (coluna == QLatin1String("VESK_CONVERSAO")) {
            expressao = QStringLiteral("'Copy '||VESK_CONVERSAO||'(%1)'").arg(ANovoId);
            AExpressaoNome = expressao;
        }
        // The key column becomes the literal new id (e.g. "57 ") when one was taken, else
        // GEN_ID(gerador, 1) when a generator is named, else it is copied unchanged.
        if (!AChave.trimmed().isEmpty() && coluna == AChave.trimmed()) {
            if (ATomarNovoId)
                expressao = n(ANovoId) + QLatin1Char(' ');
            else if (!AGerador.trimmed().isEmpty())
                expressao = QStringLiteral("GEN_ID(") + AGerador.trimmed() + QStringLiteral(", 1) ");
        }
        // Parents are matched on the expression, not the column name, so a key or VESK_CONVERSAO
        // column already rewritten above is never replaced by a parent value; an untouched column
        // still equals its own name.
        if (!APai1.trimmed().isEmpty() && expressao.trimmed() == APai1.trimmed())
            expressao = n(AValorPai1) + QLatin1Char(' ');
        if (!APai2.trimmed().isEmpty() && expressao.trimmed() == APai2.trimmed())
            expressao = n(AValorPai2) + QLatin1Char(' ');
        colunas << coluna;
        expressoes << expressao;
    }
    q.clear();

    const QString listaColunas = colunas.join(QStringLiteral(", "));
    const QString listaExpressoes = expressoes.join(QStringLiteral(", "));
    QString sql;
    // Mode 1 copies rows with INSERT ... SELECT, mode 2 only selects the rewritten rows, mode 3
    // gives just the INSERT header; any other mode builds no statement.
    switch (AModo) {
    case 1:
        sql = QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (") + listaColunas + QStringLiteral(") ")
              + QStringLiteral("SELECT ") + listaExpressoes + QStringLiteral(" ") + QStringLiteral("FROM ") + tabela
              + QStringLiteral(" ");
        break;
    case 2:
        sql = QStringLiteral("SELECT ") + listaExpressoes + QStringLiteral(" ") + QStringLiteral("FROM ") + tabela
              + QStringLiteral(" ");
        break;
    case 3:
        sql = QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (") + listaColunas + QStringLiteral(") ");
        break;
    default:
        break;
    }
    if (!ACondicao.isEmpty())
        sql += QStringLiteral(" WHERE ") + ACondicao;
    return sql;
}

QString CopiarConversao(int ANovoId, int AAntigoId, DbConnection& AConexao)
{
    // Every child row is selected from the old project by this condition and rewritten to ANovoId;
    // no project row itself is inserted here.
    const QString projetoAntigo = QStringLiteral("VESK_CONVERSAO_ID = ") + n(AAntigoId);
    const QString projeto = QStringLiteral("VESK_CONVERSAO_ID");
    const QString tabelaLigacao = QStringLiteral("VESK_CONVERSAO_TABELAS_ID");
    QString script;

    // The ids are fully read before the loop takes generator values; each old table t is copied
    // under id novaTabela, then its fields and triggers follow with VESK_CONVERSAO_TABELAS_ID set
    // to novaTabela, so a parent's statement always precedes its children's.
    for (int t : idsLidos(AConexao, QStringLiteral("VESK_CONVERSAO_TABELAS"), tabelaLigacao, projetoAntigo)) {
        const QString daTabela = QStringLiteral("VESK_CONVERSAO_TABELAS_ID = ") + n(t);
        int novaTabela = 0;
        script += copiaComNovoId(AConexao, QStringLiteral("VESK_CONVERSAO_TABELAS"), tabelaLigacao, daTabela, projeto,
                                 ANovoId, novaTabela);
        script += copia(AConexao, QStringLiteral("VESK_CONVERSAO_CAMPOS"), QStringLiteral("VESK_CONVERSAO_CAMPOS_ID"),
                        daTabela, tabelaLigacao, novaTabela);
        script += copia(AConexao, QStringLiteral("VESK_CONVERSAO_GATILHOS"), QStringLiteral("VESK_CONVERSAO_GATILHOS_ID"),
                        daTabela, tabelaLigacao, novaTabela);
        // FROMTO settings hang on both the project and the table: the condition picks the old pair
        // and the two parent arguments rewrite it to ANovoId and novaTabela.
        script += copia(AConexao, QStringLiteral("VESK_FROMTO_SETTINGS"), QStringLiteral("VESK_FROMTO_SETTINGS_ID"),
                        projetoAntigo + QStringLiteral(" AND ") + daTabela, projeto, ANovoId, tabelaLigacao, novaTabela);
    }
    // Exception-ignore and function rows depend on the project only, so one statement each copies
    // all of them with per-row generated keys.
    script += copia(AConexao, QStringLiteral("VESK_EXCEPTION_IGNORE"), QStringLiteral("VESK_EXCEPTION_IGNORE_ID"),
                    projetoAntigo, projeto, ANovoId);
    script += copia(AConexao, QStringLiteral("VESK_FUNCOES"), QStringLiteral("VESK_FUNCOES_ID"), projetoAntigo, projeto,
                    ANovoId);

    const QString variavel = QStringLiteral("VESK_VARIAVEIS_ID");
    // Variables follow the table pattern: one new id per variable, used as the parent of its
    // VESK_VARIAVEIS_FORM rows.
    for (int v : idsLidos(AConexao, QStringLiteral("VESK_VARIAVEIS"), variavel, projetoAntigo)) {
        const QString daVariavel = QStringLiteral("VESK_VARIAVEIS_ID = ") + n(v);
        int novaVariavel = 0;
        script += copiaComNovoId(AConexao, QStringLiteral("VESK_VARIAVEIS"), variavel, daVariavel, projeto, ANovoId,
                                 novaVariavel);
        script += copia(AConexao, QStringLiteral("VESK_VARIAVEIS_FORM"), QStringLiteral("VESK_VARIAVEIS_FORM_ID"),
                        daVariavel, variavel, novaVariavel);
    }
    return script;
}

// Three fixed statements: the table row ATabelaId copied as ANovaTabelaId under project
// AConversaoId with VESK_CONVERSAO_ORDEM set to 999, then its fields and triggers re-parented to
// the new table; with (5, 12, 40), row 12 becomes 40 under project 5. The fields' and triggers'
// own key columns are not listed, so these statements give them no value.
QString ScriptCopiaTabelaConversao(int AConversaoId, int ATabelaId, int ANovaTabelaId)
{
    const QString tabela = n(ATabelaId);
    const QString nova = n(ANovaTabelaId);
    return QStringLiteral(
               "INSERT INTO VESK_CONVERSAO_TABELAS (VESK_CONVERSAO_TABELAS_ID, VESK_CONVERSAO_ID, "
               "VESK_CONVERSAO_TABELA_DESTINO, VESK_CONVERSAO_TABELA_ORIGEM, VESK_CONVERSAO_VERIFICADO, "
               "VESK_CONVERSAO_ORDEM, VESK_CONVERSAO_DATA_INICV, VESK_CONVERSAO_DATA_FINCV, VESK_CONVERSAO_TP_EXEC, "
               "VESK_CONVERSAO_TP_EXEC_CONDICA, VESK_CONVERSAO_TABELAS_ANOT, VESK_CONVERSAO_TABELAS_INI_CNV, "
               "VESK_CONVERSAO_TABELAS_TER_CNV) "
               "SELECT %1, %2, VESK_CONVERSAO_TABELA_DESTINO, VESK_CONVERSAO_TABELA_ORIGEM, VESK_CONVERSAO_VERIFICADO, "
               "999, VESK_CONVERSAO_DATA_INICV, VESK_CONVERSAO_DATA_FINCV, VESK_CONVERSAO_TP_EXEC, "
               "VESK_CONVERSAO_TP_EXEC_CONDICA, VESK_CONVERSAO_TABELAS_ANOT, VESK_CONVERSAO_TABELAS_INI_CNV, "
               "VESK_CONVERSAO_TABELAS_TER_CNV "
               "FROM VESK_CONVERSAO_TABELAS WHERE VESK_CONVERSAO_TABELAS_ID = %3; ")
               .arg(nova, n(AConversaoId), tabela)
           + QStringLiteral(
                 "INSERT INTO VESK_CONVERSAO_CAMPOS (VESK_CONVERSAO_TABELAS_ID, VESK_CONVERSAO_CAMPO_ORIGEM, "
                 "VESK_CONVERSAO_CAMPO_DESTINO, VESK_CONVERSAO_CONVERTE, VESK_CONVERSAO_CAMPO_DEST_POSI, "
                 "VESK_CONVERSAO_CAMPO_DEFAULT, VESK_CONVERSAO_CAMPO_DEST_TPCP, VESK_CONVERSAO_CAMPO_DEST_OBRI, "
                 "VESK_CONVERSAO_CAMPO_DEST_ATIN) "
                 "SELECT %1, VESK_CONVERSAO_CAMPO_ORIGEM, VESK_CONVERSAO_CAMPO_DESTINO, VESK_CONVERSAO_CONVERTE, "
                 "VESK_CONVERSAO_CAMPO_DEST_POSI, VESK_CONVERSAO_CAMPO_DEFAULT, VESK_CONVERSAO_CAMPO_DEST_TPCP, "
                 "VESK_CONVERSAO_CAMPO_DEST_OBRI, VESK_CONVERSAO_CAMPO_DEST_ATIN "
                 "FROM VESK_CONVERSAO_CAMPOS WHERE VESK_CONVERSAO_TABELAS_ID = %2; ")
                 .arg(nova, tabela)
           + QStringLiteral(
                 "INSERT INTO VESK_CONVERSAO_GATILHOS (VESK_CONVERSAO_TABELAS_ID, VESK_CONVERSAO_GATILHOS_NOME, "
                 "VESK_CONVERSAO_GATILHOS_EX_BAS, VESK_CONVERSAO_GATILHOS_TIPO, VESK_CONVERSAO_GATILHOS_ORDEM, "
                 "VESK_CONVERSAO_GATILHOS_SCRIPT, VESK_CONVERSAO_GATILHOS_ATIVO, VESK_CONVERSAO_GATILHOS_INPEX) "
                 "SELECT %1, VESK_CONVERSAO_GATILHOS_NOME, VESK_CONVERSAO_GATILHOS_EX_BAS, VESK_CONVERSAO_GATILHOS_TIPO, "
                 "VESK_CONVERSAO_GATILHOS_ORDEM, VESK_CONVERSAO_GATILHOS_SCRIPT, VESK_CONVERSAO_GATILHOS_ATIVO, "
                 "VESK_CONVERSAO_GATILHOS_INPEX "
                 "FROM VESK_CONVERSAO_GATILHOS WHERE VESK_CONVERSAO_TABELAS_ID = %2; ")
                 .arg(nova, tabela);
}
