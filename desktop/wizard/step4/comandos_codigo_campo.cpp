/*
 * Fills the frame's field-code hook and supplies the sample rows it reads. AbrirCodigoCampo opens
 * a TfrmCodeImplement for a PedidoCodigoCampo and hands it the field names and the source field.
 * Its ClientDataSet is a function that, when the editor asks for rows, calls PrimeirasLinhasOrigem
 * on the link's source text. That function reads the rows on the wizard's source connection and
 * raises ErroOstravelt when it cannot.
 */
#include "desktop/wizard/step4/comandos_codigo_campo.h"

#include "common/errors/ostravelt_error.h"
#include "common/runtime/dm_ostravelt.h"
#include "dbaccess/dialect/table_select.h"
#include "desktop/base/module_environment.h"
#include "desktop/wizard/step4/codigo_campo.h"
#include "desktop/wizard/step4/listas_etapa4.h"
#include "desktop/wizard/tfrm_frame_get_set_sel_tables_conv.h"
#include "editors/code/tfrm_code_implement.h"

#include <QSqlError>
#include <QSqlQuery>

std::vector<QSqlRecord> PrimeirasLinhasOrigem(TDMOstravelt& dm, const QString& origem, int primeiros)
{
    DbConnection* conexao = ConexaoDoLado(dm, TTypeConnection::tcOrigem);
    // A missing or disconnected source connection raises before any SQL is built.
    if (!conexao || !conexao->connected())
        throw ErroOstravelt(QStringLiteral("Conecte a base de Origem antes de gerar a prévia."));
    const ContextoExecucao c = dm.contexto().snapshot();
    const AmbienteGrade ambiente = AmbienteGradeDoModulo(dm);
    std::optional<Layer> classe;
    const QString sql = GetSQLSelectTabela(origem, QStringLiteral("Origem"), classe, {c.TipoBaseOrigem, c.TipoBaseDestino},
                                           ambiente.configuracao, ambiente.substituirVariaveis);
    QSqlQuery q(conexao->database());
    q.setForwardOnly(true);
    // Variables are substituted only when the environment supplies a substituter; a failed exec
    // raises with the driver's error text.
    if (!q.exec(ambiente.substituirVariaveis ? ambiente.substituirVariaveis(sql) : sql))
        throw ErroOstravelt(q.lastError().text());
    std::vector<QSqlRecord> linhas;
    // Stops at primeiros rows or at the end of the result: asking for 5 on a 3-row result returns
    // 3, and 0 or less returns none.
    while (static_cast<int>(linhas.size()) < primeiros && q.next())
        linhas.push_back(q.record());
    return linhas;
}

void ligarComandosCodigoCampo(TfrmFrameGetSetSelTablesConv& frame)
{
    frame.AbrirCodigoCampo = [&frame](const PedidoCodigoCampo& pedido) -> QDialog* {
        TDMOstravelt& dm = frame.modulo();
        auto* janela = new TfrmCodeImplement(dm, pedido.tabelaId, pedido.campoId, pedido.conversaoId, &frame);
        janela->ListFieldsSource() = pedido.camposOrigem;
        janela->FieldName = pedido.campoOrigem;
        // The source text is captured by value, while dm is captured by reference and must outlive
        // the window.
        janela->ClientDataSet = [&dm, origem = pedido.sqlOrigem](int primeiros) {
            return PrimeirasLinhasOrigem(dm, origem, primeiros);
        };
        janela->open();
        return janela;
    };
}
