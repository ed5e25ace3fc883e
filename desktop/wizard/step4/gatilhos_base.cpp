/*
 * Reads and writes the hook rows of VESK_CONVERSAO_GATILHOS over the knowledge-base connection.
 * Both reads share one column list (kSelectGatilho) and one positional mapper (linhaDe), so the
 * order of the SELECT columns fixes the indexes linhaDe uses, and LerGatilho adds its two extra
 * columns after them at 8 and 9. A new hook is inserted through ExecutarNaBase with an id taken
 * from a generator first, while updates, copies, deletes and kind switches go through escrever,
 * which sends one field type name for each bound value, in the same order. Each write that names a
 * kind derives its side from LadoTipoGatilho, so EX_BAS always matches TIPO.
 */
#include "desktop/wizard/step4/gatilhos_base.h"

#include "common/connection/db_connection.h"
#include "common/repository/project_repository_query.h"
#include "common/runtime/dm_ostravelt.h"
#include "dbaccess/connection/firebird_helpers.h"
#include "dbaccess/script/script_runner.h"

namespace {

// Only the column list, with no FROM: each caller appends its own FROM, joins and WHERE. These
// eight columns become indexes 0 to 7 in linhaDe, so adding or reordering one shifts every index
// after it.
const QString kSelectGatilho = QStringLiteral(
    "SELECT FCG.VESK_CONVERSAO_GATILHOS_ID, FCG.VESK_CONVERSAO_TABELAS_ID, FCG.VESK_CONVERSAO_GATILHOS_NOME,"
    "       FCG.VESK_CONVERSAO_GATILHOS_EX_BAS, FCG.VESK_CONVERSAO_GATILHOS_TIPO, FCG.VESK_CONVERSAO_GATILHOS_ORDEM,"
    "       FCG.VESK_CONVERSAO_GATILHOS_SCRIPT, FCG.VESK_CONVERSAO_GATILHOS_ATIVO");

// Maps the current row by position, not by name. ORDEM arrives as text in posicao and ATIVO as its
// raw flag text, while the two fields only LerGatilho fills stay empty here.
LinhaGatilho linhaDe(const QSqlQuery& q)
{
    LinhaGatilho g;
    g.id = q.value(0).toInt();
    g.tabelaId = q.value(1).toInt();
    g.nome = q.value(2).toString();
    g.lado = q.value(3).toInt();
    g.tipo = q.value(4).toInt();
    g.posicao = q.value(5).toString();
    g.script = q.value(6).toString();
    g.ativo = q.value(7).toString();
    return g;
}

// A knowledge-base write in a transaction of its own, without wait window, log or variables.
bool escrever(TDMOstravelt& dm, const QString& sql, const QStringList& tipos, const QVariantList& valores)
{
    // The tipos list pairs one field type name with each value of valores, in the same order, so
    // the two lists must stay the same length.
    return ExecutarScriptSQL(AmbienteDoModulo(dm), sql, &dm.SQLConectionBaseOstravelt(), tipos, valores, false, false,
                             nullptr, QString(), nullptr, false, true);
}

}  // namespace

QString CabecalhoTipoGatilho(int tipo)
{
    // Captions exist only for kinds 1 to 4; any other kind gets an empty string.
    switch (tipo) {
    case 1: return QStringLiteral("Antes de Converter Base de Dados Origem");
    case 2: return QStringLiteral("Depois de Converter Base de Dados Origem");
    case 3: return QStringLiteral("Antes de Converter Base de Dados Destino");
    case 4: return QStringLiteral("Depois de Converter Base de Dados Destino");
    default: return QString();
    }
}

// Any kind up to 2, including 0 or a negative one, gives side 1, and anything above 2 gives side
// 2: kind 3, for example, gives 2.
int LadoTipoGatilho(int tipo) { return tipo <= 2 ? 1 : 2; }

QList<LinhaGatilho> LerGatilhosTabela(TDMOstravelt& dm, int tabelaId)
{
    // The link id is bound, not spliced into the text. Rows come in ascending ORDEM, and ties come
    // back in whatever order the database returns them.
    QSqlQuery q = ExecutarNaBase(dm.SQLConectionBaseOstravelt(),
                                 kSelectGatilho
                                     + QStringLiteral(" FROM VESK_CONVERSAO_GATILHOS FCG"
                                                      " WHERE FCG.VESK_CONVERSAO_TABELAS_ID = ?"
                                                      " ORDER BY FCG.VESK_CONVERSAO_GATILHOS_ORDEM"),
                                 {tabelaId});
    QList<LinhaGatilho> r;
    // An empty list means the link has no hooks, or that the query returned no rows.
    while (ProximoRegistro(q))
        r << linhaDe(q);
    return r;
}

LinhaGatilho LerGatilho(TDMOstravelt& dm, int gatilhoId)
{
    QSqlQuery q = ExecutarNaBase(
        dm.SQLConectionBaseOstravelt(),
        kSelectGatilho
            + QStringLiteral(", CT.VESK_CONVERSAO_TABELA_DESTINO, FCG.VESK_CONVERSAO_GATILHOS_INPEX"
                             " FROM VESK_CONVERSAO_GATILHOS FCG"
                             " LEFT JOIN VESK_CONVERSAO_TABELAS CT ON CT.VESK_CONVERSAO_TABELAS_ID = FCG.VESK_CONVERSAO_TABELAS_ID"
                             " WHERE FCG.VESK_CONVERSAO_GATILHOS_ID = ?"),
        {gatilhoId});
    // With no row, the answer is a default LinhaGatilho whose id is 0, which is how callers tell
    // that the hook is gone.
    if (!ProximoRegistro(q))
        return {};
    LinhaGatilho g = linhaDe(q);
    // The LEFT JOIN keeps a hook whose link row is missing; its target table then reads as empty
    // text.
    g.tabelaDestino = q.value(8).toString();
    g.inativarAposExecutar = q.value(9).toString();
    return g;
}

int InserirGatilho(TDMOstravelt& dm, int tabelaId, int tipo, const QString& nome)
{
    DbConnection& kb = dm.SQLConectionBaseOstravelt();
    // The id is drawn before the insert, so it can be bound explicitly and returned to the caller.
    const int id = static_cast<int>(GetNovoIdGenerator(QStringLiteral("GEN_VESK_CONVERSAO_GATILHOS_ID"), kb));
    // The new row is active ('S'), has no script (NULL) and sits at position 999, so it sorts
    // after any hook with a lower position. Its side is derived from the kind: kind 4, for
    // example, is stored with EX_BAS 2.
    ExecutarNaBase(kb,
                   QStringLiteral("INSERT INTO VESK_CONVERSAO_GATILHOS (VESK_CONVERSAO_GATILHOS_ID, VESK_CONVERSAO_TABELAS_ID, "
                                  "VESK_CONVERSAO_GATILHOS_EX_BAS, VESK_CONVERSAO_GATILHOS_NOME, VESK_CONVERSAO_GATILHOS_TIPO, "
                                  "VESK_CONVERSAO_GATILHOS_ORDEM, VESK_CONVERSAO_GATILHOS_SCRIPT, VESK_CONVERSAO_GATILHOS_ATIVO) "
                                  "VALUES (?, ?, ?, ?, ?, 999, NULL, 'S')"),
                   {id, tabelaId, LadoTipoGatilho(tipo), nome, tipo});
    return id;
}

bool GravarGatilho(TDMOstravelt& dm, const EdicaoGatilho& e)
{
    // Rewrites position, script, active flag, name and INPEX of one hook, matched by id. The two
    // bools become "S" or "N", and the six type names line up with the six values.
    return escrever(dm,
                    QStringLiteral("UPDATE VESK_CONVERSAO_GATILHOS CG SET CG.VESK_CONVERSAO_GATILHOS_ORDEM = ?, "
                                   "    CG.VESK_CONVERSAO_GATILHOS_SCRIPT = ?, "
                                   "    CG.VESK_CONVERSAO_GATILHOS_ATIVO = ?, "
                                   "    CG.VESK_CONVERSAO_GATILHOS_NOME = ?, "
                                   "    CG.VESK_CONVERSAO_GATILHOS_INPEX = ? "
                                   "WHERE (CG.VESK_CONVERSAO_GATILHOS_ID = ?) "),
                    {QStringLiteral("ftInteger"), QStringLiteral("ftMemo"), QStringLiteral("ftString"),
                     QStringLiteral("ftString"), QStringLiteral("ftString"), QStringLiteral("ftInteger")},
                    {e.posicao, e.script, e.ativo ? QStringLiteral("S") : QStringLiteral("N"), e.nome,
                     e.inativarAposExecutar ? QStringLiteral("S") : QStringLiteral("N"), e.id});
}

bool DuplicarGatilho(TDMOstravelt& dm, int gatilhoId)
{
    // Copies the row inside the database with INSERT ... SELECT. No id is bound and none is
    // returned, and an unknown gatilhoId selects no row, so nothing is inserted.
    return escrever(dm,
                    QStringLiteral("INSERT INTO VESK_CONVERSAO_GATILHOS (VESK_CONVERSAO_TABELAS_ID, VESK_CONVERSAO_GATILHOS_NOME, "
                                   "VESK_CONVERSAO_GATILHOS_EX_BAS, VESK_CONVERSAO_GATILHOS_TIPO, VESK_CONVERSAO_GATILHOS_ORDEM, "
                                   "VESK_CONVERSAO_GATILHOS_SCRIPT, VESK_CONVERSAO_GATILHOS_ATIVO, VESK_CONVERSAO_GATILHOS_INPEX) "
                                   "SELECT GT.VESK_CONVERSAO_TABELAS_ID, 'Copy '||TRIM(GT.VESK_CONVERSAO_GATILHOS_NOME), "
                                   "GT.VESK_CONVERSAO_GATILHOS_EX_BAS, GT.VESK_CONVERSAO_GATILHOS_TIPO, 999, "
                                   "GT.VESK_CONVERSAO_GATILHOS_SCRIPT, GT.VESK_CONVERSAO_GATILHOS_ATIVO, "
                                   "GT.VESK_CONVERSAO_GATILHOS_INPEX "
                                   "FROM VESK_CONVERSAO_GATILHOS GT WHERE GT.VESK_CONVERSAO_GATILHOS_ID = ?"),
                    {QStringLiteral("ftInteger")}, {gatilhoId});
}

bool ExcluirGatilho(TDMOstravelt& dm, int gatilhoId)
{
    return escrever(dm, QStringLiteral("DELETE FROM VESK_CONVERSAO_GATILHOS P WHERE P.VESK_CONVERSAO_GATILHOS_ID = ?"),
                    {QStringLiteral("ftInteger")}, {gatilhoId});
}

bool AtivarGatilhosTipo(TDMOstravelt& dm, int tabelaId, int tipo, const QString& ativo)
{
    // Matches on link, side and kind together. ativo is bound exactly as given, with no check that
    // it is "S" or "N".
    return escrever(dm,
                    QStringLiteral("UPDATE VESK_CONVERSAO_GATILHOS FCG SET FCG.VESK_CONVERSAO_GATILHOS_ATIVO = ? "
                                   "WHERE FCG.VESK_CONVERSAO_TABELAS_ID = ? "
                                   " AND FCG.VESK_CONVERSAO_GATILHOS_EX_BAS = ? AND FCG.VESK_CONVERSAO_GATILHOS_TIPO = ?"),
                    {QStringLiteral("ftString"), QStringLiteral("ftInteger"), QStringLiteral("ftInteger"),
                     QStringLiteral("ftInteger")},
                    {ativo, tabelaId, LadoTipoGatilho(tipo), tipo});
}
