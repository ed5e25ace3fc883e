/*
 * Creates target tables from SQL table definitions and relates them to the current conversion, in
 * two passes over the given names. CriacaoTabelasSQL takes a snapshot of the execution context,
 * the script environment and the configuration reader once in its constructor. It also resolves
 * the source and target connections from the context's base types, so both passes see the same ids
 * and connections. The first pass builds and runs each CREATE TABLE on the target, with an
 * optional drop first, and for ETL definitions inserts a row into VESK_CONVERSAO_TABELAS. The
 * second pass finds that row again by the same prefixed name and fills in its field mapping. A
 * statement that fails stops the first pass and skips the second; a thrown error is logged and the
 * loop moves on to the next name.
 */
#include "editors/code/criar_tabelas_sql.h"

#include "common/config/settings_store.h"
#include "common/connection/db_connection.h"
#include "common/errors/ostravelt_error.h"
#include "common/runtime/dm_ostravelt.h"
#include "common/text/variables.h"
#include "common/ui/memo_log.h"
#include "dbaccess/catalog/catalog_fields.h"
#include "dbaccess/connection/access_layers.h"
#include "dbaccess/connection/module_connections.h"
#include "dbaccess/ddl/create_table.h"
#include "dbaccess/ddl/ddl_data_module.h"
#include "dbaccess/dialect/qualified_names.h"
#include "dbaccess/dialect/table_select.h"
#include "dbaccess/dialect/target_name_folding.h"
#include "dbaccess/dialect/target_table_statements.h"
#include "dbaccess/repository/project_repository_field_mapping.h"
#include "dbaccess/script/script_runner.h"
#include "editors/code/tabelas_sql.h"
#include "engine/run/table_conversion.h"

#include <QCoreApplication>

namespace {

// The flag value that the recriar and etl fields of a definition are compared against.
const QString kSim = QStringLiteral("S");

// Null when GetClasseConexao knows no layer for the base type; origem picks the module's source
// connection rather than its target one.
DbConnection* conexaoDoTipo(TDMOstravelt& dm, const QString& tipo, bool origem)
{
    const std::optional<Layer> camada = GetClasseConexao(tipo);
    return camada ? &ConexaoDoModulo(dm, *camada, origem) : nullptr;
}

// Passes the connection on only when its layer is of the kind asked for (Zeos or not), so a callee
// gets at most one non-null connection of each pair; a Zeos connection asked for with zeos=false
// gives nullptr.
DbConnection* daCamada(DbConnection* c, bool zeos)
{
    return c && (c->layer() == Layer::Zeos) == zeos ? c : nullptr;
}

// True when any listed name is the same target table under MesmaTabelaNoDestino's comparison; an
// empty list is always false.
bool listada(const QStringList& tabelas, const QString& nome, const QString& tipoDestino)
{
    for (const QString& t : tabelas)
        if (MesmaTabelaNoDestino(t, nome, tipoDestino))
            return true;
    return false;
}

class CriacaoTabelasSQL {
public:
    // origem_ and destino_ may be null here; daCamada and ExecutarScriptSQL receive them as they
    // are.
    CriacaoTabelasSQL(TDMOstravelt& dm, const TabelasSQL& dados, const QStringList& tabelasDestino, MemoLog& log)
        : dm_(dm), dados_(dados), tabelasDestino_(tabelasDestino), log_(log), contexto_(dm.contexto().snapshot()),
          ambiente_(AmbienteDoModulo(dm)), configuracao_(LeitorConfiguracaoBase(dm.SQLConectionBaseOstravelt(), dm.ui())),
          origem_(conexaoDoTipo(dm, contexto_.TipoBaseOrigem, true)),
          destino_(conexaoDoTipo(dm, contexto_.TipoBaseDestino, false))
    {
    }

    void executar(const QStringList& nomes)
    {
        bool parou = false;
        // The check sits at the top of the loop, so the events are still processed after the table
        // that failed before the loop ends.
        for (const QString& nome : nomes) {
            if (parou)
                break;
            // Only a false return sets parou; an exception is logged and the next name is still
            // tried.
            try {
                parou = !criar(nome);
            } catch (const std::exception& e) {
                RegistrarErroDescartado("CriarTabelasDeSQL: criar", e);
                log_.adicionar(QStringLiteral("Erro ao Criar/Relacionar Tabela (") + nome.trimmed()
                               + QStringLiteral(")..."));
            }
            // Lets the window repaint and show the log between tables without letting user input
            // re-enter this loop.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        // The field mapping needs the rows that the first pass inserted, so it is skipped once a
        // statement has failed.
        if (parou)
            return;
        int desdeLiberacao = 0;
        for (const QString& nome : nomes) {
            log_.adicionar(QStringLiteral("Relacionando Campos Tabela (") + nome.trimmed() + QStringLiteral(")..."));
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            try {
                relacionarCampos(nome);
                // The counter only grows when relacionarCampos returns normally; with 250 names
                // and no errors, memory is freed after the 100th and the 200th.
                if (++desdeLiberacao == 100) {
                    LiberarMemoria();
                    desdeLiberacao = 0;
                }
            } catch (const std::exception& e) {
                RegistrarErroDescartado("CriarTabelasDeSQL: campos", e);
                log_.adicionar(QStringLiteral("Erro ao Relacionar Campos Tabela (") + nome.trimmed()
                               + QStringLiteral(")..."));
            }
        }
    }

private:
    // The schema prefix of the target base for the name (GetNomeTabelaSchema in mode 1), trimmed.
    QString prefixo(const QString& nome) const
    {
        return GetNomeTabelaSchema(contexto_.TipoBaseDestino, nome, 1, configuracao_).trimmed();
    }

    // Runs one statement through ExecutarScriptSQL, which logs into the memo under the
    // description, then appends a blank line so consecutive statements stand apart.
    bool rodar(const QString& comando, DbConnection* conexao, const QString& descricao, AcaoComandoSQL acao)
    {
        const bool ok = ExecutarScriptSQL(ambiente_, comando, conexao, {}, {}, false, false, &log_, descricao, nullptr,
                                          false, true, acao);
        log_.adicionar(QString());
        return ok;
    }

    // False when a statement failed: the pass stops.
    bool criar(const QString& nome)
    {
        // An unknown name is skipped without stopping the pass.
        const DefinicaoTabelaSQL* d = dados_.definicao(nome);
        if (!d)
            return true;
        if (d->sql.trimmed().isEmpty()) {
            log_.adicionar(QStringLiteral("Instrução SQL Null. Não será possivel criar a tabela [") + nome
                           + QLatin1Char(']'));
            return true;
        }
        QString create;
        // MontarCreateTable writes the statement into create, and gets the source connection split
        // by layer.
        MontarCreateTable(contexto_.TipoBaseOrigem, contexto_.TipoBaseDestino, nome, d->sql.trimmed(),
                          dm_.SQLConectionBaseOstravelt(), daCamada(origem_, false), CreateTableSQL, &log_,
                          daCamada(origem_, true), QString(), QString(), create, AmbienteCreateTableDoModulo(dm_));
        // A definition that yields no statement is not treated as a failure.
        if (create.trimmed().isEmpty())
            return true;
        const QString descricao = QStringLiteral("Tabela: ") + nome;
        // The prefixed name is stored in the conversion row and looked up again by
        // relacionarCampos, so both must build it the same way.
        const QString alvo = prefixo(nome) + nome;
        // The table the CREATE would collide with is listed under the name it writes: a
        // reserved word such as order is "order" on Firebird, never ORDER.
        const QString escrito =
            NomeTabelaCreateTable(contexto_.TipoBaseOrigem, contexto_.TipoBaseDestino, nome, configuracao_);
        // The drop runs only when recreation is asked for and the table already shows in the
        // target list; a failed drop returns false before the CREATE is tried.
        if (d->recriar == kSim && listada(tabelasDestino_, escrito, contexto_.TipoBaseDestino)
            && !rodar(GetSQLDropTable(QString(), contexto_.TipoBaseDestino, nome, configuracao_), destino_, descricao,
                      AcaoComandoSQL::Remover))
            return false;
        if (!rodar(create, destino_, descricao, AcaoComandoSQL::Criar))
            return false;
        // The insert runs on the module's base connection without the memo, with the conversion
        // id, the prefixed name and the SQL text as a memo parameter; the progress line is logged
        // whether or not it succeeded.
        if (d->etl == kSim) {
            const bool ok = ExecutarScriptSQL(
                ambiente_,
                QStringLiteral("INSERT INTO VESK_CONVERSAO_TABELAS (VESK_CONVERSAO_ID, VESK_CONVERSAO_TABELA_DESTINO, "
                               "VESK_CONVERSAO_TABELA_ORIGEM, VESK_CONVERSAO_VERIFICADO, VESK_CONVERSAO_ORDEM, "
                               "VESK_CONVERSAO_DATA_FINCV, VESK_CONVERSAO_TP_EXEC) "
                               "VALUES (?, ?, ?, 'N', 999, CAST('NOW' AS TIMESTAMP), 1)"),
                &dm_.SQLConectionBaseOstravelt(),
                {QStringLiteral("ftInteger"), QStringLiteral("ftString"), QStringLiteral("ftMemo")},
                {contexto_.ConversaoAtualId, alvo, d->sql}, false, false, nullptr, QString(), nullptr, false, true);
            log_.adicionar(QStringLiteral("Relacionando Tabela (") + nome + QStringLiteral(")..."));
            if (!ok)
                return false;
        }
        return true;
    }

    void relacionarCampos(const QString& nome)
    {
        const DefinicaoTabelaSQL* d = dados_.definicao(nome);
        // Only ETL definitions with SQL got a conversion row in the first pass.
        if (!d || d->etl != kSim || d->sql.trimmed().isEmpty())
            return;
        DbConnection& kb = dm_.SQLConectionBaseOstravelt();
        const QString alvo = prefixo(nome) + nome;
        // Zero means no conversion row matches the prefixed name for this conversion, so there is
        // nothing to map.
        const int id = GetIdTabelaConversao(alvo, contexto_.ConversaoAtualId, kb);
        if (id == 0)
            return;
        AmbienteCatalogo catalogo(dm_.ui());
        catalogo.configuracao = configuracao_;
        const int conversao = contexto_.ConversaoAtualId;
        // The conversion id is captured by value; kb is the module's connection, referenced only
        // during AtualizarCamposConversao.
        catalogo.substituirVariaveis = [conversao, &kb](const QString& texto) {
            return SubstituirVariaveis(texto, conversao, kb);
        };
        AtualizarCamposConversao(id, alvo, d->sql, contexto_.TipoBaseDestino, contexto_.TipoBaseOrigem, false,
                                 daCamada(origem_, false), daCamada(destino_, false), kb, false, true,
                                 daCamada(origem_, true), daCamada(destino_, true), catalogo,
                                 contexto_.DriverVersaoOrigem.isEmpty() ? QStringLiteral("5")
                                                                        : contexto_.DriverVersaoOrigem);
    }

    TDMOstravelt& dm_;
    const TabelasSQL& dados_;
    // A copy of the target list, so the drop test is not affected if the caller's list changes.
    const QStringList tabelasDestino_;
    MemoLog& log_;
    const ContextoExecucao contexto_;
    const AmbienteScriptSQL ambiente_;
    const LeitorConfiguracao configuracao_;
    DbConnection* origem_;
    DbConnection* destino_;
};

}  // namespace

void CriarTabelasDeSQL(TDMOstravelt& dm, const TabelasSQL& dados, const QStringList& nomes,
                       const QStringList& tabelasDestino, MemoLog& log)
{
    // A new object per call, so the connections and the context are read each time the action
    // runs.
    CriacaoTabelasSQL(dm, dados, tabelasDestino, log).executar(nomes);
}
