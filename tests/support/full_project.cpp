/*
 * Builds one fully populated test project through a BaseConhecimentoDeTeste and reads a project's
 * rows back in a form that does not depend on ids. CriarProjetoCompleto adds rows through the
 * helper's dataset and bound-value inserts, then sets with UPDATE statements the columns those
 * inserts do not take. ConteudoDoProjeto turns a project's rows of one table into sorted
 * "column=value" texts, replacing each reference by a subquery that fetches the name of the
 * referenced row, so two copies of a project compare equal. TabelasDoPacote and ContagemDeLinhas
 * expose the schema's table lists for checking what a package carries and how many rows each table
 * holds.
 */
#include "tests/support/full_project.h"

#include "common/kb/kb_generators.h"
#include "common/kb/kb_schema.h"
#include "engine/package/pacote_projeto_regras.h"

#include <QDateTime>
#include <algorithm>

namespace {

// Decodes a literal as UTF-8; every text below that holds accents goes through it so the
// characters are stored as written.
QString s(const char* texto) { return QString::fromUtf8(texto); }

// The column that names a row of each referable table.
QString colunaNome(const QString& tabela)
{
    // Only these three referable tables name their rows by some other column; any other table name
    // falls through to VESK_VARIAVEIS_VAR, which ConteudoDoProjeto's subquery then selects from
    // that table.
    if (tabela == QLatin1String("VESK_CONVERSAO"))
        return QStringLiteral("VESK_CONVERSAO");
    if (tabela == QLatin1String("VESK_CONVERSAO_TABELAS"))
        return QStringLiteral("VESK_CONVERSAO_TABELA_DESTINO");
    if (tabela == QLatin1String("VESK_CREATE_TABLE_SQL"))
        return QStringLiteral("VESK_CREATE_TABLE_NAME");
    return QStringLiteral("VESK_VARIAVEIS_VAR");
}

// NULL becomes "<null>" so it differs from an empty string, and dates keep milliseconds so stamps
// such as 07:08:09.123 and 03:04:06.500 set below are compared in full; anything else goes through
// QVariant::toString.
QString texto(const QVariant& v)
{
    if (v.isNull())
        return QStringLiteral("<null>");
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    return v.toString();
}

}  // namespace

int CriarProjetoCompleto(BaseConhecimentoDeTeste& kb, const QString& nome, bool publica)
{
    // The project row takes its id from the trigger (id 0); every later row points to this id.
    const int projeto = kb.criarProjeto(nome);
    // One RTF text with an escaped accented byte, reused for the project reminder, the second
    // table's note, both value mappings' notes and the document.
    const QString rtf = s("{\\rtf1\\ansi {\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Lembrete d\\'e1gua\\par }");
    // Set afterwards because InserirProjetoKb writes only the id, the name and VESK_BLOQUEADO.
    kb.executar(QStringLiteral("UPDATE VESK_CONVERSAO SET VESK_CONVERSAO_LEMBRETE = ? WHERE VESK_CONVERSAO_ID = ?"),
                {rtf, projeto});
    // Each repetition is 32 characters ("Linha longa com acentuação ção" plus CR and LF), so 3000
    // of them make 96,000 characters.
    const QString longo = QString(s("Linha longa com acentuação ção\r\n")).repeated(3000);
    // Two tables, the second with an accented name; primeira gives each column contrasting values:
    // source SQL with a doubled apostrophe against NULL, order 1 against 2, long text against RTF,
    // an end date against NULL, an active hook against an inactive one.
    for (const QString& destino : {QStringLiteral("CLIENTES"), s("PEDIDOS_AÇÃO")}) {
        const bool primeira = destino == QLatin1String("CLIENTES");
        // Fills destino, origem, verificado and ordem of TabelaDeTeste; id stays 0 so the trigger
        // assigns it, and modo stays 1.
        const int t = kb.incluirTabela(projeto, {destino, primeira ? QVariant(s("SELECT * FROM CLIENTES WHERE NOME = 'D''Ávila'")) : QVariant(),
                                                 QStringLiteral("S"), primeira ? 1 : 2});
        // The annotation and the start and end times are not fields of TabelaDeTeste, so they are
        // written after the dataset insert, by the id it returned.
        kb.executar(QStringLiteral("UPDATE VESK_CONVERSAO_TABELAS SET VESK_CONVERSAO_TABELAS_ANOT = ?, "
                                   "VESK_CONVERSAO_TABELAS_INI_CNV = ?, VESK_CONVERSAO_DATA_FINCV = ? "
                                   "WHERE VESK_CONVERSAO_TABELAS_ID = ?"),
                    {primeira ? longo : rtf, QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9, 123)),
                     primeira ? QVariant(QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59))) : QVariant(), t});
        // Three fields per table, six in all: field 0 is the key, keeps -1 and has an empty
        // default, field 1 has the default "-1", field 2 has a NULL origin.
        for (int i = 0; i < 3; ++i)
            kb.inserir(QStringLiteral("VESK_CONVERSAO_CAMPOS"),
                       {{QStringLiteral("VESK_CONVERSAO_TABELAS_ID"), t},
                        {QStringLiteral("VESK_CONVERSAO_CAMPO_ORIGEM"), i == 2 ? QVariant() : QVariant(QStringLiteral("C%1").arg(i))},
                        {QStringLiteral("VESK_CONVERSAO_CAMPO_DESTINO"), s("DESTINO_Ç%1").arg(i)},
                        {QStringLiteral("VESK_CONVERSAO_CONVERTE"), QStringLiteral("S")},
                        {QStringLiteral("VESK_CONVERSAO_CAMPO_DEST_POSI"), i},
                        {QStringLiteral("VESK_CONVERSAO_CAMPO_DEFAULT"), i == 1 ? QVariant(QStringLiteral("-1")) : QVariant(QString())},
                        {QStringLiteral("VESK_CONVERSAO_CAMPO_PK"), i == 0 ? QStringLiteral("S") : QStringLiteral("N")},
                        {QStringLiteral("VESK_CONVERSAO_CAMPOS_MANTER"), i == 0 ? QVariant(-1) : QVariant()},
                        {QStringLiteral("VESK_CONVERSAO_CAMPOS_CODE_ATV"), QStringLiteral("S")},
                        {QStringLiteral("VESK_CONVERSAO_CAMPOS_CODE"), s("Result := 'ação';\r\n  // fim ")}});
        // One hook script per table, named after its target table.
        kb.inserir(QStringLiteral("VESK_CONVERSAO_GATILHOS"),
                   {{QStringLiteral("VESK_CONVERSAO_TABELAS_ID"), t},
                    {QStringLiteral("VESK_CONVERSAO_GATILHOS_NOME"), QStringLiteral("Antes de ") + destino},
                    {QStringLiteral("VESK_CONVERSAO_GATILHOS_EX_BAS"), 2},
                    {QStringLiteral("VESK_CONVERSAO_GATILHOS_TIPO"), 3},
                    {QStringLiteral("VESK_CONVERSAO_GATILHOS_ATIVO"), primeira ? QStringLiteral("S") : QStringLiteral("N")},
                    {QStringLiteral("VESK_CONVERSAO_GATILHOS_SCRIPT"), QStringLiteral("DELETE FROM X WHERE A = 'b';")}});
        // incluirDepara supplies the required columns; these four override or add alias, target
        // table, note and file path.
        kb.incluirDepara(projeto, t,
                         {{QStringLiteral("VESK_FROMTO_SETTINGS_ALIAS"), QStringLiteral("UF de ") + destino},
                          {QStringLiteral("VESK_FROMTO_SETTINGS_TABLE_T"), destino},
                          {QStringLiteral("VESK_FROMTO_SETTINGS_NOTE"), rtf},
                          {QStringLiteral("VESK_FROMTO_SETTINGS_PATHFILE"), s("/dados/depara/uf ção.xml")}});
    }
    // Two ignored errors: one with double quotes, active by default ("S"), and one inactive.
    kb.incluirExcecao(projeto, s("violation of PRIMARY or UNIQUE KEY constraint \"PK_X\""));
    kb.incluirExcecao(projeto, QStringLiteral("deadlock"), QStringLiteral("N"));
    // One user function tied to the project.
    kb.inserir(QStringLiteral("VESK_FUNCOES"),
               {{QStringLiteral("VESK_FUNCOES_TYPE"), 1},
                {QStringLiteral("VESK_FUNCOES_HEADER"), QStringLiteral("function fDobro(x: Integer): Integer;")},
                {QStringLiteral("VESK_FUNCOES_NAME"), QStringLiteral("fDobro")},
                {QStringLiteral("VESK_FUNCOES_CODE"), QStringLiteral("Result := x * 2;")},
                {QStringLiteral("VESK_CONVERSAO_ID"), projeto}});
    // Two project variables (TIPO 2), each with one input-form row; DESC is NULL, DATA_CORTE's
    // value is a single space and FILIAL's is "-1".
    for (const QString& variavel : {QStringLiteral("DATA_CORTE"), QStringLiteral("FILIAL")}) {
        const int v = kb.inserir(QStringLiteral("VESK_VARIAVEIS"),
                                 {{QStringLiteral("VESK_VARIAVEIS_TIPO"), 2},
                                  {QStringLiteral("VESK_VARIAVEIS_VAR"), variavel},
                                  {QStringLiteral("VESK_VARIAVEIS_DESC"), QVariant()},
                                  {QStringLiteral("VESK_VARIAVEIS_TYPE"), QStringLiteral("C")},
                                  {QStringLiteral("VESK_VARIAVEIS_VALOR"), variavel == QLatin1String("FILIAL") ? QStringLiteral("-1") : QStringLiteral(" ")},
                                  {QStringLiteral("VESK_CONVERSAO_ID"), projeto}});
        kb.inserir(QStringLiteral("VESK_VARIAVEIS_FORM"),
                   {{QStringLiteral("VESK_VARIAVEIS_ID"), v},
                    {QStringLiteral("VESK_VARIAVEIS_FORM_LABEL"), variavel + QLatin1Char(':')},
                    {QStringLiteral("VESK_VARIAVEIS_FORM_ORDEM"), 1},
                    {QStringLiteral("VESK_VARIAVEIS_FORM_SQL_FIND"), QStringLiteral("SELECT ID FROM FILIAIS")}});
    }
    // The public variable (TIPO 1) carries no VESK_CONVERSAO_ID; its name comes from nome's first
    // word in upper case, so "Projeto A" gives "PUBLICA_PROJETO".
    if (publica) {
        const int v = kb.inserir(QStringLiteral("VESK_VARIAVEIS"),
                                 {{QStringLiteral("VESK_VARIAVEIS_TIPO"), 1},
                                  {QStringLiteral("VESK_VARIAVEIS_VAR"), QStringLiteral("PUBLICA_") + nome.section(QLatin1Char(' '), 0, 0).toUpper()},
                                  {QStringLiteral("VESK_VARIAVEIS_TYPE"), QStringLiteral("I")},
                                  {QStringLiteral("VESK_VARIAVEIS_VALOR"), QStringLiteral("7")}});
        // The input form of a public variable belongs to no package.
        kb.inserir(QStringLiteral("VESK_VARIAVEIS_FORM"), {{QStringLiteral("VESK_VARIAVEIS_ID"), v},
                                                            {QStringLiteral("VESK_VARIAVEIS_FORM_LABEL"), QStringLiteral("Pública:")},
                                                            {QStringLiteral("VESK_VARIAVEIS_FORM_ORDEM"), 1}});
    }
    // Table-creation settings for CLIENTES and one of its fields, both keyed by project and table
    // name rather than by an id.
    kb.inserir(QStringLiteral("VESK_TMP_CONFIG_TABELAS"), {{QStringLiteral("VESK_CONVERSAO_ID"), projeto},
                                                           {QStringLiteral("VESK_TMP_CONFIG_TABELA"), QStringLiteral("CLIENTES")},
                                                           {QStringLiteral("VESK_TMP_CONFIG_TABELA_RECRIAR"), QStringLiteral("S")},
                                                           {QStringLiteral("VESK_TMP_CONFIG_TABELA_CRIA_PK"), QStringLiteral("N")}});
    kb.inserir(QStringLiteral("VESK_TMP_CONFIG_CAMPOS"), {{QStringLiteral("VESK_CONVERSAO_ID"), projeto},
                                                          {QStringLiteral("VESK_TMP_CONFIG_TABELA"), QStringLiteral("CLIENTES")},
                                                          {QStringLiteral("VESK_TMP_CONFIG_CAMPOS_FLAG"), QStringLiteral("S")},
                                                          {QStringLiteral("VESK_TMP_CONFIG_CAMPOS_CP"), QStringLiteral("NOME")},
                                                          {QStringLiteral("VESK_TMP_CONFIG_CAMPOS_TIPO"), QStringLiteral("VARCHAR(60)")}});
    // A table defined by SQL, RESUMO, whose two columns A and B (order 0 and 1) point to it
    // through the id returned here.
    const int criada = kb.inserir(QStringLiteral("VESK_CREATE_TABLE_SQL"),
                                  {{QStringLiteral("VESK_CONVERSAO_ID"), projeto},
                                   {QStringLiteral("VESK_CREATE_TABLE_NAME"), QStringLiteral("RESUMO")},
                                   {QStringLiteral("VESK_CREATE_TABLE_SQLTEXT"), QStringLiteral("SELECT A, B FROM X")},
                                   {QStringLiteral("VESK_CREATE_TABLE_ETL"), QStringLiteral("S")},
                                   {QStringLiteral("VESK_CREATE_TABLE_RECREATE"), QStringLiteral("N")}});
    for (int i = 0; i < 2; ++i)
        kb.inserir(QStringLiteral("VESK_CREATE_TABLE_CAMPOS"), {{QStringLiteral("VESK_CREATE_TABLE_SQL_ID"), criada},
                                                                {QStringLiteral("VESK_CREATE_TABLE_ORDEM"), i},
                                                                {QStringLiteral("VESK_CREATE_TABLE_CAMPO"), i ? QStringLiteral("B") : QStringLiteral("A")},
                                                                {QStringLiteral("VESK_CREATE_TABLE_TIPO"), QStringLiteral("INTEGER")},
                                                                {QStringLiteral("VESK_CREATE_TABLE_FLAG"), QStringLiteral("S")}});
    // A validation, a saved script and a document, each a single row tied to the project.
    kb.inserir(QStringLiteral("VESK_VALIDACOES"), {{QStringLiteral("VESK_CONVERSAO_ID"), projeto},
                                                   {QStringLiteral("VESK_VALIDACOES_DESC"), QStringLiteral("Duplicados")},
                                                   {QStringLiteral("VESK_VALIDACOES_SQL"), QStringLiteral("SELECT 1 FROM RDB$DATABASE")}});
    kb.inserir(QStringLiteral("VESK_EXEC_SCRIPT"), {{QStringLiteral("VESK_CONVERSAO_ID"), projeto},
                                                    {QStringLiteral("VESK_EXEC_SCRIPT_NAME"), QStringLiteral("Limpeza")},
                                                    {QStringLiteral("VESK_EXEC_SCRIPT_SQL"), QStringLiteral("DELETE FROM T;")}});
    kb.inserir(QStringLiteral("VESK_DOCUMENTACAO"), {{QStringLiteral("VESK_CONVERSAO_ID"), projeto},
                                                     {QStringLiteral("VESK_TITULO"), QStringLiteral("Manual")},
                                                     {QStringLiteral("VESK_DATA_DOCUMENTO"), QDateTime(QDate(2023, 2, 3), QTime(4, 5, 6))},
                                                     {QStringLiteral("VESK_DOCUMENTO"), rtf}});
    // The schedule goes through cdsAgendamento; its log (with a lone CR) and its start time with
    // 500 ms are then written by UPDATE.
    const int agenda = kb.incluirAgendamento(projeto, QDate(2030, 1, 2), QTime(3, 4, 5));
    kb.executar(QStringLiteral("UPDATE VESK_AGENDAMENTO SET VESK_LOG_EXECUCAO = ?, VESK_DTHR_INEXECUCAO = ? "
                               "WHERE VESK_AGENDAMENTO_ID = ?"),
                {s("Conversão\rfinalizada"), QDateTime(QDate(2030, 1, 2), QTime(3, 4, 6, 500)), agenda});
    return projeto;
}

// Throws std::runtime_error for a table the schema does not list.
QStringList ConteudoDoProjeto(BaseConhecimentoDeTeste& kb, int projeto, const QString& tabela, const QStringList& semColunas)
{
    const TabelaKb* t = TabelaBaseConhecimento(tabela);
    if (!t)
        throw std::runtime_error(("unknown table " + tabela).toStdString());
    // Parallel lists: the i-th label in colunas names the i-th select expression, and the result
    // columns are matched by that position.
    QStringList colunas, expressoes;
    for (const ColunaKb& c : t->colunas) {
        // The table's own key is skipped since it differs between copies; semColunas lets a caller
        // drop other columns too.
        if (c.nome == t->colunaId || semColunas.contains(c.nome))
            continue;
        colunas << c.nome;
        // TabelaReferida gives the table a column refers to, or an empty string for a plain
        // column.
        const QString referida = TabelaReferida(tabela, c.nome);
        if (referida.isEmpty()) {
            expressoes << QStringLiteral("X.") + c.nome;
        } else {
            // The id is replaced by the name of the row it points to, e.g. a
            // VESK_CONVERSAO_TABELAS_ID becomes that table row's VESK_CONVERSAO_TABELA_DESTINO,
            // looked up by the parent's key.
            const TabelaKb* pai = TabelaBaseConhecimento(referida);
            expressoes << QStringLiteral("(SELECT P.%1 FROM %2 P WHERE P.%3 = X.%4)")
                              .arg(colunaNome(referida), referida, pai->colunaId, c.nome);
        }
    }
    // The condition holds one '?' per place the project id is needed; each gets the same id, so a
    // condition with two marks binds it twice.
    const QString condicao = CondicaoLinhasDoProjeto(tabela);
    QVariantList valores;
    for (int i = 0; i < condicao.count(QLatin1Char('?')); ++i)
        valores << projeto;
    QStringList linhas;
    // The inner select filters the project's rows; the outer one computes the expressions over
    // them as X.
    for (const QVariantList& l : kb.linhas(QStringLiteral("SELECT %1 FROM (SELECT * FROM %2 WHERE %3) X")
                                              .arg(expressoes.join(QStringLiteral(", ")), tabela, condicao),
                                          valores)) {
        QStringList campos;
        for (int i = 0; i < l.size(); ++i)
            campos << colunas[i] + QLatin1Char('=') + texto(l[i]);
        linhas << campos.join(QStringLiteral(" | "));
    }
    // Sorted so that the comparison does not depend on the order the server returns rows in.
    std::sort(linhas.begin(), linhas.end());
    return linhas;
}

// Delegates to GetTabelasOrdemDependencia on the test base's connection.
QStringList TabelasDoPacote(BaseConhecimentoDeTeste& kb) { return GetTabelasOrdemDependencia(kb.conexao()); }

// One COUNT(*) query per schema table, keyed by table name.
QMap<QString, int> ContagemDeLinhas(BaseConhecimentoDeTeste& kb)
{
    QMap<QString, int> c;
    for (const TabelaKb& t : TabelasBaseConhecimento())
        c[t.nome] = kb.valor(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t.nome)).toInt();
    return c;
}
