/*
 * Reads and writes the data dictionary kept in the knowledge base, and reads the live columns and
 * key of a target table. Table comments live in VESK_DICIONARIO, one row per table name. Column
 * items live in VESK_DICIONARIO_ITEM under that row's id, which GravarComentarioTabela returns or
 * creates and the item routines take. SincronizarCamposDicionario folds the TabelaViva built by
 * LerTabelaDestino into those items. The writing routines open a TransacaoBase on kb and commit
 * only at their very end.
 */
#include "editors/dictionary/dicionario_dados_base.h"

#include "common/config/settings_store.h"
#include "common/connection/db_connection.h"
#include "common/kb/kb_error.h"
#include "common/repository/project_repository_dictionary.h"
#include "common/repository/project_repository_query.h"
#include "common/runtime/dm_ostravelt.h"
#include "common/text/general_routines.h"
#include "common/text/variables.h"
#include "dbaccess/catalog/catalog_fields.h"
#include "dbaccess/catalog/primary_keys.h"
#include "dbaccess/connection/access_layers.h"
#include "dbaccess/connection/module_connections.h"
#include "dbaccess/script/script_runner.h"

#include <QSet>

namespace {

// Text that Aparar leaves empty is bound as TextoNulo(), so a comment of only spaces is not stored
// as spaces; any other text is bound untrimmed.
QVariant textoOuNulo(const QString& texto) { return Aparar(texto).isEmpty() ? TextoNulo() : QVariant(texto); }

}  // namespace

QString LerComentarioTabela(const QString& tabela, DbConnection& kb)
{
    QSqlQuery q = ExecutarNaBase(kb,
                                 QStringLiteral("SELECT FD.VESK_DICIONARIO_DESCRICAO FROM VESK_DICIONARIO FD\n"
                                                "WHERE FD.VESK_DICIONARIO_TABELA = ?"),
                                 {Aparar(tabela)});
    // Only the first matching row is read; with no row the result is an empty string.
    return ProximoRegistro(q) ? q.value(0).toString() : QString();
}

int GravarComentarioTabela(const QString& tabela, const QString& rtf, DbConnection& kb)
{
    // The name goes through Aparar once, so the lookup and the insert both see the same form of
    // it.
    const QString nome = Aparar(tabela);
    TransacaoBase transacao(kb);
    int id = GetIdDicionario(nome, kb);
    // An id of 0 is taken to mean the name has no entry yet, and that case takes the insert
    // branch.
    if (id != 0) {
        ExecutarNaBase(kb,
                       QStringLiteral("UPDATE VESK_DICIONARIO SET VESK_DICIONARIO_DESCRICAO = ?\n"
                                      "WHERE VESK_DICIONARIO_ID = ?"),
                       {rtf, id});
    } else {
        // RETURNING hands back the new id in the same statement; if no row is read, id stays 0 and
        // that is what the caller gets.
        QSqlQuery q = ExecutarNaBase(kb,
                                     QStringLiteral("INSERT INTO VESK_DICIONARIO (VESK_DICIONARIO_TABELA, "
                                                    "VESK_DICIONARIO_DESCRICAO)\n"
                                                    "VALUES (?, ?) RETURNING VESK_DICIONARIO_ID"),
                                     {nome, rtf});
        if (ProximoRegistro(q))
            id = q.value(0).toInt();
    }
    // This line is reached only when no statement threw, so an exception leaves the transaction
    // uncommitted.
    transacao.commit();
    return id;
}

QList<ItemDicionario> LerItensDicionario(int dicionarioId, DbConnection& kb)
{
    QSqlQuery q = ExecutarNaBase(kb,
                                 QStringLiteral("SELECT DI.VESK_DICIONARIO_ITEM_POS, DI.VESK_DICIONARIO_ITEM_KEY,\n"
                                                "       DI.VESK_DICIONARIO_ITEM_CAMPO, DI.VESK_DICIONARIO_ITEM_TPCP,\n"
                                                "       DI.VESK_DICIONARIO_ITEM_OBRIG, DI.VESK_DICIONARIO_ITEM_DESCRICAO,\n"
                                                "       DI.VESK_DICIONARIO_ITEM_EXCLUIDO\n"
                                                "FROM VESK_DICIONARIO_ITEM DI\n"
                                                "WHERE DI.VESK_DICIONARIO_ID = ?\n"
                                                "ORDER BY DI.VESK_DICIONARIO_ITEM_POS"),
                                 {dicionarioId});
    QList<ItemDicionario> itens;
    // Values are read by SELECT position into ItemDicionario's member order (posicao, chave,
    // campo, tipo, obrigatorio, comentario, excluido), so reordering either side breaks the
    // mapping. An id with no items gives an empty list.
    while (ProximoRegistro(q))
        itens << ItemDicionario{q.value(0).toInt(),      q.value(1).toString(), q.value(2).toString(),
                                q.value(3).toString(),   q.value(4).toString(), q.value(5).toString(),
                                q.value(6).toString()};
    return itens;
}

TabelaViva LerTabelaDestino(TDMOstravelt& dm, const QString& tabela)
{
    // A snapshot is taken, so the conversion id and the target kind stay fixed for the whole read.
    const ContextoExecucao contexto = dm.contexto().snapshot();
    DbConnection& kb = dm.SQLConectionBaseOstravelt();
    AmbienteCatalogo ambiente(dm.ui());
    ambiente.configuracao = LeitorConfiguracaoBase(kb, dm.ui());
    const int conversao = contexto.ConversaoAtualId;
    // The catalogue helpers expand variables through this lambda with the current conversion. It
    // captures kb by reference and lives only as long as ambiente.
    ambiente.substituirVariaveis = [conversao, &kb](const QString& texto) {
        return SubstituirVariaveis(texto, conversao, kb);
    };
    const QString tipo = contexto.TipoBaseDestino;
    // The three lists are fetched separately and joined by index below; the names list decides how
    // many columns there are.
    const QStringList nomes = GetListaCamposDestino(tipo, tabela, ListaNomes, dm, ambiente);
    const QStringList tipos = GetListaCamposDestino(tipo, tabela, ListaTipos, dm, ambiente);
    const QStringList obrigatorios = GetListaCamposDestino(tipo, tabela, ListaObrigatorios, dm, ambiente);

    TabelaViva viva;
    // If the types or required list is shorter than the names, value(i) yields empty strings
    // instead of reading past its end.
    for (qsizetype i = 0; i < nomes.size(); ++i)
        viva.campos << CampoTabelaViva{Aparar(nomes[i]), Aparar(tipos.value(i)), Aparar(obrigatorios.value(i))};
    const std::optional<Layer> camada = GetClasseConexao(tipo);
    if (camada && !viva.campos.isEmpty()) {
        DbConnection& conexao = ConexaoDoModulo(dm, *camada, false);
        // The key of a MySQL target is read the way its own driver version says (the
        // current server's way when none is kept), not the source's.
        QString versaoMySQL = conexao.settings().driverVersion.trimmed();
        if (versaoMySQL != QLatin1String("4"))
            versaoMySQL = QStringLiteral("5");
        // GetChavePrimaria returns the key columns as one text separated by ", ", so "ID, SERIE"
        // is split into ID and SERIE.
        const ChavePrimaria chave =
            GetChavePrimaria(tipo, tabela, conexao, QString(), versaoMySQL, ambiente.configuracao);
        // A key that cannot be read flags no column.
        if (!chave.falhou())
            viva.chavePrimaria = chave.chaves.split(QStringLiteral(", "), Qt::SkipEmptyParts);
    }
    return viva;
}

bool SincronizarCamposDicionario(TDMOstravelt& dm, int dicionarioId, const TabelaViva& tabela)
{
    DbConnection& kb = dm.SQLConectionBaseOstravelt();
    // Item statements run through the script runner rather than ExecutarNaBase. Each result is
    // folded into tudoCerto and the loop carries on past a failed statement.
    const AmbienteScriptSQL ambiente = AmbienteDoModulo(dm);
    const auto executar = [&](const QString& sql, const QStringList& tipos, const QVariantList& valores) {
        return ExecutarScriptSQL(ambiente, sql, &kb, tipos, valores, false, false, nullptr, QString(), nullptr, false,
                                 false);
    };
    const QString s = QStringLiteral("ftString");
    const QString n = QStringLiteral("ftInteger");

    TransacaoBase transacao(kb);
    bool tudoCerto = true;
    QSet<QString> listados;
    // Position is the 0-based index in the live listing, so the third column listed gets 2 whether
    // or not it existed before.
    for (qsizetype i = 0; i < tabela.campos.size(); ++i) {
        const CampoTabelaViva& campo = tabela.campos[i];
        listados.insert(campo.nome);
        // The flag is "S" only when the live name appears in the key list exactly as written.
        const QString chave = tabela.chavePrimaria.contains(campo.nome) ? QStringLiteral("S") : QStringLiteral("N");
        if (ExisteItemDicionario(dicionarioId, campo.nome, kb)) {
            // A column that came back is no longer shown as deleted.
            tudoCerto &= executar(QStringLiteral("UPDATE VESK_DICIONARIO_ITEM SET VESK_DICIONARIO_ITEM_POS = ?,\n"
                                                 "       VESK_DICIONARIO_ITEM_TPCP = ?, VESK_DICIONARIO_ITEM_OBRIG = ?,\n"
                                                 "       VESK_DICIONARIO_ITEM_KEY = ?, VESK_DICIONARIO_ITEM_EXCLUIDO = 'N'\n"
                                                 "WHERE VESK_DICIONARIO_ID = ? AND VESK_DICIONARIO_ITEM_CAMPO = ?"),
                                  {n, s, s, s, n, s},
                                  {int(i), campo.tipo, campo.obrigatorio, chave, dicionarioId, campo.nome});
        } else {
            // A new item starts with a NULL comment and is not marked deleted. The placeholder
            // types run id, position, then four strings.
            tudoCerto &= executar(QStringLiteral("INSERT INTO VESK_DICIONARIO_ITEM (VESK_DICIONARIO_ID,\n"
                                                 "       VESK_DICIONARIO_ITEM_POS, VESK_DICIONARIO_ITEM_CAMPO,\n"
                                                 "       VESK_DICIONARIO_ITEM_TPCP, VESK_DICIONARIO_ITEM_OBRIG,\n"
                                                 "       VESK_DICIONARIO_ITEM_DESCRICAO, VESK_DICIONARIO_ITEM_EXCLUIDO,\n"
                                                 "       VESK_DICIONARIO_ITEM_KEY)\n"
                                                 "VALUES (?, ?, ?, ?, ?, NULL, 'N', ?)"),
                                  {n, n, s, s, s, s},
                                  {dicionarioId, int(i), campo.nome, campo.tipo, campo.obrigatorio, chave});
        }
    }
    if (!tabela.campos.isEmpty()) {
        // The entry's columns that the table no longer has; compared here, so that no list of
        // names has to fit into one statement.
        QSqlQuery q = ExecutarNaBase(kb,
                                     QStringLiteral("SELECT DI.VESK_DICIONARIO_ITEM_ID, DI.VESK_DICIONARIO_ITEM_CAMPO\n"
                                                    "FROM VESK_DICIONARIO_ITEM DI\n"
                                                    "WHERE DI.VESK_DICIONARIO_ID = ? AND DI.VESK_DICIONARIO_ITEM_EXCLUIDO = 'N'"),
                                     {dicionarioId});
        QList<int> ausentes;
        while (ProximoRegistro(q))
            if (!listados.contains(Aparar(q.value(1).toString())))
                ausentes << q.value(0).toInt();
        // The ids are collected first, and the result set is released here before the marking
        // UPDATEs run on kb.
        q.finish();
        // Only items not yet marked are listed, so an item already marked "S" is not touched
        // again.
        for (int item : ausentes)
            tudoCerto &= executar(QStringLiteral("UPDATE VESK_DICIONARIO_ITEM SET VESK_DICIONARIO_ITEM_EXCLUIDO = 'S'\n"
                                                 "WHERE VESK_DICIONARIO_ITEM_ID = ?"),
                                  {n}, {item});
    }
    // The commit happens even when some statement failed; the returned flag is the only sign of
    // that.
    transacao.commit();
    return tudoCerto;
}

void GravarComentariosCampos(int dicionarioId, const QList<ItemDicionario>& itens, DbConnection& kb)
{
    TransacaoBase transacao(kb);
    // There is one UPDATE per item, keyed by the entry id and the item's field name. An item with
    // no matching row changes nothing.
    for (const ItemDicionario& item : itens)
        ExecutarNaBase(kb,
                       QStringLiteral("UPDATE VESK_DICIONARIO_ITEM SET VESK_DICIONARIO_ITEM_DESCRICAO = ?\n"
                                      "WHERE VESK_DICIONARIO_ID = ? AND VESK_DICIONARIO_ITEM_CAMPO = ?"),
                       {textoOuNulo(item.comentario), dicionarioId, Aparar(item.campo)});
    // The commit comes after the whole list, so if any item throws, none of the comments is
    // committed.
    transacao.commit();
}

QString UltimoComentarioCampo(const QString& campo, DbConnection& kb)
{
    // The search covers every entry, not just one table. FIRST 1 over ids in descending order
    // picks the newest item of this name whose comment is not NULL.
    QSqlQuery q = ExecutarNaBase(kb,
                                 QStringLiteral("SELECT FIRST 1 DI.VESK_DICIONARIO_ITEM_DESCRICAO\n"
                                                "FROM VESK_DICIONARIO_ITEM DI\n"
                                                "WHERE DI.VESK_DICIONARIO_ITEM_CAMPO = ?\n"
                                                "  AND DI.VESK_DICIONARIO_ITEM_DESCRICAO IS NOT NULL\n"
                                                "ORDER BY DI.VESK_DICIONARIO_ITEM_ID DESC"),
                                 {Aparar(campo)});
    // Only NULL is excluded, so a stored empty text can still be the result.
    return ProximoRegistro(q) ? q.value(0).toString() : QString();
}
