// "Criar Indices/Uniques ..." and "Criar Foreign Key ..." (and their "Copiar" twins, which
// only write the statements): the indexes, unique constraints and foreign keys of the
// selected source tables, read from the source's catalogue and created on the target.
// Kinds whose catalogue the generators cannot read, and targets that take no such
// statements afterwards, are refused with a line in the window.
#include "common/config/settings_store.h"
#include "common/errors/ostravelt_error.h"
#include "common/runtime/dm_ostravelt.h"
#include "common/ui/silent_cancel.h"
#include "dbaccess/ddl/ddl_data_module.h"
#include "dbaccess/dialect/qualified_names.h"
#include "dbaccess/script/script_runner.h"
#include "desktop/wizard/step4/ddl_destino.h"
#include "desktop/wizard/step4/ddl_destino_comum.h"
#include "desktop/wizard/step4/lista_tabelas_etapa4.h"
#include "desktop/wizard/step4/listas_etapa4.h"
#include "desktop/wizard/step4/registro_ocorrencias.h"
#include "desktop/wizard/tfrm_frame_get_set_sel_tables_conv.h"
#include "editors/project/tfrm_aux_ocorrencia.h"

#include <functional>

namespace {

// What tells the two commands apart.
struct ObjetosDestino {
    // aviso is what exigirTabelaFocada shows when no source table is focused. gerador returns one
    // table's whole DDL text, read with "Origem" as the side. descricao labels each executed
    // statement in the log.
    QString aviso;   // nothing selected
    std::function<QString(TDMOstravelt&, const QString& tipoDestino, const QString& tabela, const QString& tipoOrigem)>
        gerador;
    std::function<QString(const QString& comando, const QString& tabela)> descricao;
};

const ObjetosDestino& indices()
{
    // A function-local static, built on first use and shared by every later call.
    static const ObjetosDestino o{
        QStringLiteral("Selecione uma Tabela para criar os Indices/Uniques."),
        [](TDMOstravelt& dm, const QString& destino, const QString& tabela, const QString& origem) {
            return GetSQLCreateIndices(dm, destino, tabela, origem, QStringLiteral("Origem"));
        },
        [](const QString& comando, const QString& tabela) {
            // Example: ALTER TABLE T ADD CONSTRAINT UQ_X UNIQUE (A) on table T is described as
            // "Unique: UQ_X - Origem Tabela: T"; without the word CONSTRAINT it would be "Index".
            return TipoObjetoIndice(comando) + QStringLiteral(": ") + NomeObjetoDDL(comando)
                   + QStringLiteral(" - Origem Tabela: ") + tabela;
        }};
    return o;
}

const ObjetosDestino& chavesEstrangeiras()
{
    static const ObjetosDestino o{
        QStringLiteral("Selecione uma Tabela para criar as Foreign Key."),
        [](TDMOstravelt& dm, const QString& destino, const QString& tabela, const QString& origem) {
            return GetSQLAddForeignKeys(dm, destino, tabela, origem, QStringLiteral("Origem"));
        },
        [](const QString& comando, const QString& tabela) {
            // Example: ADD CONSTRAINT FK_A FOREIGN KEY (X) on table T gives "Chave Estrangeira:
            // FK_A - Tabela: T".
            return QStringLiteral("Chave Estrangeira: ") + NomeObjetoDDL(comando) + QStringLiteral(" - Tabela: ")
                   + tabela;
        }};
    return o;
}

// Access and SQLite targets are refused by both commands before anything is generated.
bool destinoSemChaves(const QString& tipo)
{
    return IsKind(tipo, DatabaseKind::Access) || IsKind(tipo, DatabaseKind::SQLite);
}

// The source kinds whose catalogue gives neither indexes nor foreign keys.
bool origemSemCatalogo(const QString& tipo)
{
    for (DatabaseKind k : {DatabaseKind::Excel, DatabaseKind::ODBC, DatabaseKind::CSV, DatabaseKind::Access,
                           DatabaseKind::SQLite})
        if (IsKind(tipo, k))
            return true;
    // Sybase kinds are matched through TipoSybase rather than a single DatabaseKind.
    return TipoSybase(tipo);
}

void criarObjetos(TfrmFrameGetSetSelTablesConv& frame, ModoDDL modo, const ObjetosDestino& objetos)
{
    ListaTabelasEtapa4* lista = frame.lstBoxTablesOrigem();
    // With no focused table only the warning is shown, and no occurrence window is made.
    if (frame.exigirTabelaFocada(lista, objetos.aviso).isEmpty())
        return;
    TDMOstravelt& dm = frame.modulo();
    // The context is a snapshot taken once, and tipoOrigem and tipoDestino refer into this copy,
    // so the kinds stay fixed for the whole run.
    const ContextoExecucao contexto = dm.contexto().snapshot();
    const QString& tipoOrigem = contexto.TipoBaseOrigem;
    const QString& tipoDestino = contexto.TipoBaseDestino;
    DbConnection* destino = ConexaoDoLado(dm, TTypeConnection::tcDestino);
    // The log exists before the kind checks, so each refusal writes its line into it and returns
    // before any statement is generated; the target check runs first.
    RegistroOcorrencias log(frame, kCaptionOcorrencias, {kProcessoFinalizado});
    if (destinoSemChaves(tipoDestino)) {
        log.adicionar(QStringLiteral("Rotina Indisponivel para Base de Dados de Destino (") + tipoDestino
                      + QLatin1Char(')'));
        return;
    }
    if (origemSemCatalogo(tipoOrigem)) {
        log.adicionar(QStringLiteral("Rotina Indisponivel para Base de Dados de Origem (") + tipoOrigem
                      + QStringLiteral(") para (") + tipoDestino + QLatin1Char(')'));
        return;
    }
    const AmbienteScriptSQL ambiente = AmbienteDoModulo(dm);
    for (const QString& tabela : lista->nomesSelecionados()) {
        // The generator's text is turned into this target kind's statements by ComandosDoGerador,
        // which is given the log as well.
        const QStringList comandos = ComandosDoGerador(
            [&] { return objetos.gerador(dm, tipoDestino, tabela, tipoOrigem); }, tipoDestino, log);
        for (const QString& comando : comandos) {
            // Exibir only writes each statement into the window; nothing reaches the target.
            if (modo == ModoDDL::Exibir) {
                log.exibir(comando);
                continue;
            }
            // The result is not checked here, so the loop goes on with the next statement and the
            // next table, and each executed statement is followed by a blank log line.
            ExecutarComandoDestino(ambiente, destino, comando, log, objetos.descricao(comando, tabela),
                                   AcaoComandoSQL::Criar);
            log.adicionar(QString());
        }
    }
}

}  // namespace

// The two public commands differ only in the ObjetosDestino they pass.
void CriarIndicesDestino(TfrmFrameGetSetSelTablesConv& frame, ModoDDL modo) { criarObjetos(frame, modo, indices()); }

void CriarForeignKeysDestino(TfrmFrameGetSetSelTablesConv& frame, ModoDDL modo)
{
    criarObjetos(frame, modo, chavesEstrangeiras());
}
