/*
 * Keeps a project's per-table structure settings in VESK_TMP_CONFIG_TABELAS, one row per table,
 * and VESK_TMP_CONFIG_CAMPOS, one row per field with flag, name and type. Writes go through the
 * script runner with typed parameters, and reads go through ExecutarNaBase. When a table has no
 * stored settings, its fields are derived from the source structure: MontarCreateTable is asked
 * for names and types as separate text lists, which are paired by position. Table names are
 * trimmed on every read and write, so padded names match the stored ones.
 */
#include "editors/mappings/configuracao_tabelas.h"

#include "common/repository/project_repository_query.h"
#include "common/runtime/dm_ostravelt.h"
#include "dbaccess/catalog/catalog_count.h"
#include "dbaccess/ddl/ddl_data_module.h"
#include "dbaccess/script/script_runner.h"

namespace {

// Parameter type names, sent to the script runner alongside each value.
const QString kString = QStringLiteral("ftString");
const QString kInteger = QStringLiteral("ftInteger");

bool executar(const AmbienteScriptSQL& ambiente, DbConnection& kb, const QString& sql, const QStringList& tipos,
              const QVariantList& valores)
{
    // Every write goes through here with the same fixed runner options. Only
    // RemoverConfiguracaoTabela passes the result on; the other callers ignore it.
    return ExecutarScriptSQL(ambiente, sql, &kb, tipos, valores, false, false, nullptr, QString(), nullptr, false, true);
}

// Splits on carriage returns alone and trims each piece. Empty text gives no lines, while "A\rB\r"
// gives ("A", "B", ""), so a trailing break adds an empty last line.
QStringList linhas(const QString& texto)
{
    QStringList r;
    if (texto.isEmpty())
        return r;
    for (const QString& l : texto.split(QLatin1Char('\r')))
        r << l.trimmed();
    return r;
}

void inserirTabela(const AmbienteScriptSQL& ambiente, DbConnection& kb, int conversaoId, const QString& tabela,
                   bool recriar, bool criarPK)
{
    // The recreate and primary-key options are stored as "S" or "N".
    executar(ambiente, kb,
             QStringLiteral("INSERT INTO VESK_TMP_CONFIG_TABELAS (VESK_CONVERSAO_ID, VESK_TMP_CONFIG_TABELA, "
                            "VESK_TMP_CONFIG_TABELA_RECRIAR, VESK_TMP_CONFIG_TABELA_CRIA_PK) VALUES (?, ?, ?, ?)"),
             {kInteger, kString, kString, kString},
             {conversaoId, tabela, recriar ? QStringLiteral("S") : QStringLiteral("N"),
              criarPK ? QStringLiteral("S") : QStringLiteral("N")});
}

void inserirCampo(const AmbienteScriptSQL& ambiente, DbConnection& kb, int conversaoId, const QString& tabela,
                  const CampoConfigTabela& c)
{
    executar(ambiente, kb,
             QStringLiteral("INSERT INTO VESK_TMP_CONFIG_CAMPOS (VESK_CONVERSAO_ID, VESK_TMP_CONFIG_TABELA, "
                            "VESK_TMP_CONFIG_CAMPOS_FLAG, VESK_TMP_CONFIG_CAMPOS_CP, VESK_TMP_CONFIG_CAMPOS_TIPO) "
                            "VALUES (?, ?, ?, ?, ?)"),
             {kInteger, kString, kString, kString, kString}, {conversaoId, tabela, c.flag, c.campo.trimmed(), c.tipo.trimmed()});
}

}  // namespace

bool TemConfiguracaoTabela(DbConnection& kb, int conversaoId, const QString& tabela)
{
    // True when at least one table row exists for the trimmed name in the project.
    return GetQtdRegistros(QStringLiteral("VESK_TMP_CONFIG_TABELAS CT"), QStringLiteral("Firebird"), &kb,
                           QStringLiteral("CT.VESK_TMP_CONFIG_TABELA = ? AND CT.VESK_CONVERSAO_ID = ?"), false, nullptr,
                           {tabela.trimmed(), conversaoId})
           > 0;
}

QList<CampoConfigTabela> LerCamposConfigTabela(DbConnection& kb, int conversaoId, const QString& tabela)
{
    QSqlQuery q = ExecutarNaBase(kb,
                                 QStringLiteral("SELECT CT.VESK_CONVERSAO_ID, CT.VESK_TMP_CONFIG_TABELA, "
                                                "CT.VESK_TMP_CONFIG_CAMPOS_FLAG, CT.VESK_TMP_CONFIG_CAMPOS_CP,\n"
                                                "       CT.VESK_TMP_CONFIG_CAMPOS_TIPO\n"
                                                "FROM VESK_TMP_CONFIG_CAMPOS CT\n"
                                                "WHERE CT.VESK_CONVERSAO_ID = ?\n"
                                                " AND CT.VESK_TMP_CONFIG_TABELA = ?"),
                                 {conversaoId, tabela.trimmed()});
    QList<CampoConfigTabela> campos;
    // Flag, name and type are read from columns 2 to 4 and trimmed. The first two selected columns
    // go unused.
    while (ProximoRegistro(q))
        campos << CampoConfigTabela{q.value(2).toString().trimmed(), q.value(3).toString().trimmed(),
                                    q.value(4).toString().trimmed()};
    return campos;
}

QList<CampoConfigTabela> CamposDaEstruturaOrigem(TDMOstravelt& dm, const QString& tabela, const QString& condicao)
{
    const ContextoExecucao c = dm.contexto().snapshot();
    // The two calls differ only in mode, so both lists must describe the same columns in the same
    // order for the pairing below to hold.
    const QStringList nomes = linhas(MontarCreateTable(dm, c.TipoBaseOrigem, c.TipoBaseDestino, tabela, tabela,
                                                       CreateTableNomes, nullptr, QString(), condicao));
    const QStringList tipos = linhas(MontarCreateTable(dm, c.TipoBaseOrigem, c.TipoBaseDestino, tabela, tabela,
                                                       CreateTableTipos, nullptr, QString(), condicao));
    QList<CampoConfigTabela> campos;
    for (qsizetype i = 0; i < nomes.size(); ++i)
        campos << CampoConfigTabela{QStringLiteral("S"), nomes[i], i < tipos.size() ? tipos[i] : QString()};
    return campos;
}

void GravarConfiguracaoTabela(const AmbienteScriptSQL& ambiente, DbConnection& kb, int conversaoId,
                              const QString& tabela, bool recriar, bool criarPK, const QList<CampoConfigTabela>& campos)
{
    const QString nome = tabela.trimmed();
    // Fields are deleted first, then the table row, then both are inserted again. A save therefore
    // replaces all earlier settings of that table rather than merging with them.
    executar(ambiente, kb,
             QStringLiteral("DELETE FROM VESK_TMP_CONFIG_CAMPOS CT WHERE CT.VESK_TMP_CONFIG_TABELA = ? AND "
                            "CT.VESK_CONVERSAO_ID = ?"),
             {kString, kInteger}, {nome, conversaoId});
    RemoverConfiguracaoTabela(ambiente, kb, conversaoId, nome);
    inserirTabela(ambiente, kb, conversaoId, nome, recriar, criarPK);
    for (const CampoConfigTabela& c : campos)
        inserirCampo(ambiente, kb, conversaoId, nome, c);
}

bool RemoverConfiguracaoTabela(const AmbienteScriptSQL& ambiente, DbConnection& kb, int conversaoId,
                               const QString& tabela)
{
    return executar(ambiente, kb,
                    QStringLiteral("DELETE FROM VESK_TMP_CONFIG_TABELAS TB WHERE TB.VESK_TMP_CONFIG_TABELA = ? AND "
                                   "TB.VESK_CONVERSAO_ID = ?"),
                    {kString, kInteger}, {tabela.trimmed(), conversaoId});
}

// Collects the distinct non-empty types across the tables, in first-seen order. The callback, when
// given, receives the 1-based position of each table before that table is read.
QStringList TiposDeCamposOrigem(TDMOstravelt& dm, const QStringList& tabelas,
                                const std::function<void(int posicao)>& aCadaTabela)
{
    QStringList tipos;
    for (int i = 0; i < tabelas.size(); ++i) {
        if (aCadaTabela)
            aCadaTabela(i + 1);
        // The condition "0 = 1" is false for every row.
        for (const CampoConfigTabela& c : CamposDaEstruturaOrigem(dm, tabelas[i], QStringLiteral("0 = 1")))
            if (!c.tipo.isEmpty() && !tipos.contains(c.tipo))
                tipos << c.tipo;
    }
    return tipos;
}

// Changes one field type in a table's settings. With stored settings, it updates the matching rows
// in place. Without them, it derives the fields from the source structure, replaces the matching
// types in memory, and stores the table with recreate and primary key both "S" together with all
// its fields.
void SubstituirTipoCamposTabela(TDMOstravelt& dm, const AmbienteScriptSQL& ambiente, int conversaoId,
                                const QString& tabela, const QString& procurado, const QString& substituto,
                                bool diferenciarCaixa)
{
    DbConnection& kb = dm.SQLConectionBaseOstravelt();
    const QString nome = tabela.trimmed();
    const QString busca = procurado.trimmed();
    const QString novo = substituto.trimmed();
    if (TemConfiguracaoTabela(kb, conversaoId, nome)) {
        // The case-insensitive form compares the upper-cased column with the upper-cased search
        // text. For example, searching "varchar" matches a stored "VarChar".
        const QString condicao = diferenciarCaixa ? QStringLiteral(" AND CC.VESK_TMP_CONFIG_CAMPOS_TIPO = ?")
                                                  : QStringLiteral(" AND UPPER(CC.VESK_TMP_CONFIG_CAMPOS_TIPO) = ?");
        executar(ambiente, kb,
                 QStringLiteral("UPDATE VESK_TMP_CONFIG_CAMPOS CC SET CC.VESK_TMP_CONFIG_CAMPOS_TIPO = ? "
                                "WHERE CC.VESK_CONVERSAO_ID = ? AND CC.VESK_TMP_CONFIG_TABELA = ?")
                     + condicao,
                 {kString, kInteger, kString, kString},
                 {novo, conversaoId, nome, diferenciarCaixa ? busca : busca.toUpper()});
        return;
    }
    // The same case rule is applied in memory to the derived fields.
    const Qt::CaseSensitivity caixa = diferenciarCaixa ? Qt::CaseSensitive : Qt::CaseInsensitive;
    QList<CampoConfigTabela> campos = CamposDaEstruturaOrigem(dm, nome, QStringLiteral("0 = 1"));
    for (CampoConfigTabela& c : campos)
        if (c.tipo.compare(busca, caixa) == 0)
            c.tipo = novo;
    // No delete comes before this insert, because this path runs only after TemConfiguracaoTabela
    // found no table row for the name.
    inserirTabela(ambiente, kb, conversaoId, nome, true, true);
    for (const CampoConfigTabela& c : campos)
        inserirCampo(ambiente, kb, conversaoId, nome, c);
}
