/*
 * Reads a project's validations from VESK_VALIDACOES on the knowledge base and runs each one's SQL
 * on the source or the target query, writing what comes back into a RelatorioValidacoes.
 * ExecutarValidacoes builds both queries once. For each validation it removes comments,
 * substitutes default variables and hands the query to executarValidacao, which writes the
 * description and then the rows. A failure inside one validation is caught there and written as an
 * error block, so the loop goes on. A failure outside that loop shows the partial report and is
 * then rethrown.
 */
#include "engine/report/validations_report.h"

#include "dbaccess/connection/sql_error.h"
#include "common/errors/ostravelt_error.h"
#include "common/config/settings_store.h"
#include "common/connection/db_connection.h"
#include "common/repository/project_repository_query.h"
#include "common/text/variables.h"
#include "dbaccess/connection/access_layers.h"
#include "dbaccess/dialect/field_type_mappers.h"
#include "dbaccess/dialect/sql_analysis.h"
#include "engine/record/value_literals.h"
#include "engine/report/validations_report_text.h"

#include <QList>
#include <QSqlError>

namespace {

// One row of VESK_VALIDACOES as the report needs it; the id and occurrence columns are selected
// but not kept.
struct Validacao {
    QString descricao;
    QString sql;
    int lado = 1;   // VESK_VALIDACOES_TYPE_FIND: 1 source, 2 target
};

QList<Validacao> lerValidacoes(DbConnection& kb, int projeto, int validacao)
{
    QString sql = QStringLiteral(
        "SELECT VESK_VALIDACOES_ID, VESK_CONVERSAO_ID, VESK_VALIDACOES_DESC, VESK_VALIDACOES_SQL,\n"
        "       VESK_VALIDACOES_OCORR, VESK_VALIDACOES_TYPE_FIND\n"
        "FROM VESK_VALIDACOES\n"
        "WHERE VESK_CONVERSAO_ID = ?");
    QVariantList valores{projeto};
    // An id of 0 drops the second filter, so every validation of the project is read, in whatever
    // order the server returns them.
    if (validacao != 0) {
        sql += QStringLiteral(" AND VESK_VALIDACOES_ID = ?");
        valores << validacao;
    }
    QSqlQuery q = ExecutarNaBase(kb, sql, valores);
    QList<Validacao> lidas;
    // Columns 2, 3 and 5 of the select list are the description, the SQL and the side; a side that
    // does not convert to a number becomes 0 and is skipped later.
    while (ProximoRegistro(q))
        lidas << Validacao{q.value(2).toString(), q.value(3).toString(), q.value(5).toInt()};
    return lidas;
}

int layoutDoRelatorio(DbConnection& kb, UiHooks& ui)
{
    bool ok = false;
    // A setting that is blank or not a whole number gives layout 0, one column per line; for
    // example " 1 " trims to 1, side by side.
    const int layout = GetConfiguracao(QStringLiteral("DEFAULT_REGIST_VALID"), kb, ui).trimmed().toInt(&ok);
    return ok ? layout : 0;
}

// Opens the query and writes its block: the description line, then every row.
void executarValidacao(ConnectionQuery& consulta, const QString& sql, const QString& descricao,
                       RelatorioValidacoes& relatorio, const RegionalSettings& regional, bool& descrita)
{
    // Closing first lets the same query object serve validation after validation on its side.
    consulta.close();
    consulta.setSQL(sql);
    consulta.setNumericalPrecisionPolicy(QSql::HighPrecision);
    consulta.open();
    relatorio.ocorrencia(descricao);
    // Set as soon as the description is written, so a failure while reading rows does not make the
    // caller write the description a second time.
    descrita = true;
    const TFields campos = CamposDaConsulta(consulta.query(), consulta.connection()->database());
    QStringList nomes;
    for (const TFieldDef& campo : campos)
        nomes << campo.FieldName;
    while (consulta.next()) {
        QStringList valores;
        for (int i = 0; i < campos.size(); ++i)
            valores << TextoValorOrigem(consulta.value(i), campos.at(i).DataType, regional);
        relatorio.registro(nomes, valores);
    }
    // next() returning false does not tell the end of the rows from a failure, so the error is
    // checked here; without this a broken read would pass as a short result.
    if (consulta.query().lastError().isValid())
        throw ErroExecucaoSQL(consulta.query().lastError().text());
}

}  // namespace

QString ExecutarValidacoes(int AConversaoId, const QString& ATipoBaseOrigem, DbConnection* ASQLConexaoOrigem,
                           DbConnection& AConexaoBase, DbConnection* AADOConexaoOrigem, int AValidacaoId,
                           DbConnection* AZConexaoOrigem, const QString& ATipoBaseDestino,
                           DbConnection* ASQLConexaoDestino, DbConnection* AADOConexaoDestino,
                           DbConnection* AZConexaoDestino, UiHooks& ui, const ExibirRelatorio& exibir,
                           const RegionalSettings& regional)
{
    const ConexoesCamadas origem{ASQLConexaoOrigem, AADOConexaoOrigem, AZConexaoOrigem};
    const ConexoesCamadas destino{ASQLConexaoDestino, AADOConexaoDestino, AZConexaoDestino};
    // Declared outside the try so the catch below can still show the report built so far.
    std::unique_ptr<ConnectionQuery> consultaOrigem, consultaDestino;
    std::unique_ptr<RelatorioValidacoes> relatorio;
    try {
        // Only the connections given are used, never the data module's.
        consultaOrigem = CriarQueryConexao(GetClasseConexao(ATipoBaseOrigem), 1, origem, destino, nullptr);
        consultaDestino = CriarQueryConexao(GetClasseConexao(ATipoBaseDestino), 2, origem, destino, nullptr);
        relatorio = std::make_unique<RelatorioValidacoes>(layoutDoRelatorio(AConexaoBase, ui));

        for (const Validacao& v : lerValidacoes(AConexaoBase, AConversaoId, AValidacaoId)) {
            // Sides other than 1 and 2 are dropped without any line in the report.
            if (v.lado != 1 && v.lado != 2)
                continue;
            ConnectionQuery* consulta = v.lado == 1 ? consultaOrigem.get() : consultaDestino.get();
            // Comments are removed by the source's rules, whichever side the query runs on.
            QString sql = RemoverComentariosSQL(v.sql, ATipoBaseOrigem);
            bool descrita = false;
            try {
                QString erroVariaveis;
                // If the substitution throws, the error block shows the SQL with comments removed
                // but its variables not yet replaced.
                sql = SubstituirVariaveisDefault(sql, AConversaoId, AConexaoBase, nullptr, 0, false, erroVariaveis);
                // A side without a query or a connection fails only this validation, with a
                // message naming the side and its kind.
                if (!consulta || !consulta->connection())
                    throw ErroExecucaoSQL(QStringLiteral("Não há conexão com a base de %1 (%2).")
                                           .arg(v.lado == 1 ? QStringLiteral("origem") : QStringLiteral("destino"),
                                                v.lado == 1 ? ATipoBaseOrigem : ATipoBaseDestino));
                executarValidacao(*consulta, sql, v.descricao, *relatorio, regional, descrita);
            } catch (const std::exception& e) {
                // Closing here leaves the query ready for the next validation on its side.
                if (consulta)
                    consulta->close();
                if (!descrita)
                    relatorio->ocorrencia(v.descricao);
                // Rows already written for this validation stay above the error block.
                relatorio->erro(sql, TextoErro(e));
            }
        }
    } catch (...) {
        if (exibir)
            exibir(relatorio ? relatorio->texto() : RelatorioValidacoes(0).texto());
        throw;
    }
    const QString texto = relatorio->texto();
    if (exibir)
        exibir(texto);
    return texto;
}
