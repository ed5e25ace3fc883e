/*
 * Builds, once, the fixed list of knowledge-base dataset definitions and offers lookups over it.
 * Each definition gives the SELECT, its integer parameters, the table written back, the provider's
 * update mode, the sort column and the columns with their provider flags. The definitions are
 * written as Latin-1 literals and passed through two helpers that turn them into QStrings and turn
 * flag words into booleans. The list lives in a function-local static, so every caller shares one
 * copy and pointers into it stay valid for the program's life. DatasetsBase makes one KbDataset
 * per definition, in list order, and hands them out by name.
 */
#include "common/kb/kb_dataset_definitions.h"

namespace {

using T = TipoCampoDataset;

// A column with the provider flags written as in the data module's listing:
// any of "key", "where", "upd", "req" separated by blanks.
CampoDataset c(const char* nome, TipoCampoDataset tipo, int tamanho, const char* flags)
{
    // Splits on single blanks and drops empty parts, so doubled blanks are harmless and word order
    // does not matter. Unknown words are ignored, and matching is exact and case-sensitive. For
    // example, "key where" sets chave and onde and leaves atualiza and obrigatorio false; ""
    // leaves all four false.
    const QStringList f = QString::fromLatin1(flags).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The braces fill CampoDataset by position: nome, tipo, tamanho, then chave, onde, atualiza,
    // obrigatorio. Reordering those struct members would silently swap the flags of every column.
    return CampoDataset{QString::fromLatin1(nome), tipo,
                        tamanho,
                        f.contains(QStringLiteral("key")),
                        f.contains(QStringLiteral("where")),
                        f.contains(QStringLiteral("upd")),
                        f.contains(QStringLiteral("req"))};
}

// Builds a definition positionally in DefinicaoDatasetKb's member order. An empty tabela makes the
// dataset read-only, and an empty indice keeps rows in load order, so here the SELECT's ORDER BY
// decides.
DefinicaoDatasetKb d(const char* nome, const char* provedor, const char* origem, const char* sql,
                     QStringList parametros, const char* tabela, ModoAtualizacao modo, const char* indice,
                     QList<CampoDataset> campos)
{
    // fromLatin1 reads each literal as Latin-1, one byte per character; every literal given here
    // is plain ASCII.
    return DefinicaoDatasetKb{QString::fromLatin1(nome),  QString::fromLatin1(provedor), QString::fromLatin1(origem),
                              QString::fromLatin1(sql),   std::move(parametros),          QString::fromLatin1(tabela),
                              modo,                       QString::fromLatin1(indice),    std::move(campos)};
}

// Short aliases so each definition's mode stays readable on one line: WHERE finds a row by its
// "where" columns, ALTERADAS by its "key" columns plus the changed ones.
const auto WHERE = ModoAtualizacao::PorColunasOnde;
const auto ALTERADAS = ModoAtualizacao::PorAlteradas;

// Each column list names the SELECT's output columns in the same order the SELECT writes them. A
// parameter name must match its :PLACEHOLDER and stays 0 until set.
QList<DefinicaoDatasetKb> montar()
{
    QList<DefinicaoDatasetKb> l;

    // The row is found by VESK_CONVERSAO_TABELAS_ID, its only "where" column, and rows are kept
    // sorted by VESK_CONVERSAO_ORDEM. The two Memo columns are written back but never used to find
    // a row.
    l << d("cdsConvTabelas", "DSPConvTabelas", "SQLDSConvTabelas",
           "SELECT VESK_CONVERSAO_TABELAS_ID, VESK_CONVERSAO_ID, VESK_CONVERSAO_TABELA_DESTINO,\n"
           "       VESK_CONVERSAO_TABELA_ORIGEM, VESK_CONVERSAO_VERIFICADO, VESK_CONVERSAO_ORDEM,\n"
           "       VESK_CONVERSAO_DATA_FINCV, VESK_CONVERSAO_TP_EXEC, VESK_CONVERSAO_TP_EXEC_CONDICA\n"
           "FROM VESK_CONVERSAO_TABELAS\n"
           "WHERE VESK_CONVERSAO_ID = :VESK_CONVERSAO_ID",
           {QStringLiteral("VESK_CONVERSAO_ID")}, "VESK_CONVERSAO_TABELAS", WHERE, "VESK_CONVERSAO_ORDEM",
           {c("VESK_CONVERSAO_TABELAS_ID", T::Inteiro, 0, "upd where"),
            c("VESK_CONVERSAO_ID", T::Inteiro, 0, "req upd"),
            c("VESK_CONVERSAO_TABELA_DESTINO", T::Texto, 300, "req upd"),
            c("VESK_CONVERSAO_TABELA_ORIGEM", T::Memo, 0, "upd"),
            c("VESK_CONVERSAO_VERIFICADO", T::TextoFixo, 1, "req upd"),
            c("VESK_CONVERSAO_ORDEM", T::Inteiro, 0, "req upd"),
            c("VESK_CONVERSAO_DATA_FINCV", T::DataHora, 0, "upd"),
            c("VESK_CONVERSAO_TP_EXEC", T::Inteiro, 0, "req upd"),
            c("VESK_CONVERSAO_TP_EXEC_CONDICA", T::Memo, 0, "upd")});

    // Uses ALTERADAS, so a row is found by VESK_CONVERSAO_CAMPOS_ID plus the columns that changed.
    // TMP_TIPO_CAMPO_ORIGEM is an empty cast and the dictionary description comes from a join;
    // both have no flags and are never written. VESK_CONVERSAO_CAMPOS_CODE_ATV is "req" without
    // "upd": it must hold a value at post, yet it is not written back.
    l << d("cdsCampos", "DSPCampos", "SQLDSCampos",
           "SELECT C.VESK_CONVERSAO_CAMPOS_ID, C.VESK_CONVERSAO_TABELAS_ID, C.VESK_CONVERSAO_CAMPO_ORIGEM,\n"
           "       C.VESK_CONVERSAO_CAMPO_DESTINO, C.VESK_CONVERSAO_CONVERTE, C.VESK_CONVERSAO_CAMPO_DEST_POSI,\n"
           "       C.VESK_CONVERSAO_CAMPO_DEFAULT, C.VESK_CONVERSAO_CAMPO_DEST_TPCP, C.VESK_CONVERSAO_CAMPO_DEST_OBRI,\n"
           "       C.VESK_CONVERSAO_CAMPO_DEST_ATIN, CAST('' AS VARCHAR(250)) AS TMP_TIPO_CAMPO_ORIGEM,\n"
           "       C.VESK_CONVERSAO_CAMPO_PK, DI.VESK_DICIONARIO_ITEM_DESCRICAO, C.VESK_CONVERSAO_CAMPOS_MATCH,\n"
           "       C.VESK_CONVERSAO_CAMPOS_MANTER, C.VESK_CONVERSAO_CAMPOS_MANTER_C, C.VESK_CONVERSAO_CAMPOS_CODE_ATV,\n"
           "       C.VESK_CONVERSAO_CAMPOS_CONDIUP\n"
           "FROM VESK_CONVERSAO_CAMPOS C\n"
           "LEFT JOIN VESK_CONVERSAO_TABELAS T ON T.VESK_CONVERSAO_TABELAS_ID = C.VESK_CONVERSAO_TABELAS_ID\n"
           "LEFT JOIN VESK_DICIONARIO D ON D.VESK_DICIONARIO_TABELA = T.VESK_CONVERSAO_TABELA_DESTINO\n"
           "LEFT JOIN VESK_DICIONARIO_ITEM DI ON DI.VESK_DICIONARIO_ID = D.VESK_DICIONARIO_ID\n"
           "      AND DI.VESK_DICIONARIO_ITEM_CAMPO = C.VESK_CONVERSAO_CAMPO_DESTINO\n"
           "WHERE C.VESK_CONVERSAO_TABELAS_ID = :VESK_CONVERSAO_TABELAS_ID\n"
           "ORDER BY C.VESK_CONVERSAO_CAMPO_ORIGEM",
           {QStringLiteral("VESK_CONVERSAO_TABELAS_ID")}, "VESK_CONVERSAO_CAMPOS", ALTERADAS, "",
           {c("VESK_CONVERSAO_CAMPOS_ID", T::Inteiro, 0, "key where"),
            c("VESK_CONVERSAO_TABELAS_ID", T::Inteiro, 0, "req upd"),
            c("VESK_CONVERSAO_CAMPO_ORIGEM", T::Texto, 250, "upd"),
            c("VESK_CONVERSAO_CAMPO_DESTINO", T::Texto, 250, "req upd"),
            c("VESK_CONVERSAO_CONVERTE", T::Texto, 1, "req upd"),
            c("VESK_CONVERSAO_CAMPO_DEST_POSI", T::Inteiro, 0, "req upd"),
            c("VESK_CONVERSAO_CAMPO_DEFAULT", T::Texto, 250, "upd"),
            c("VESK_CONVERSAO_CAMPO_DEST_TPCP", T::Texto, 250, "upd"),
            c("VESK_CONVERSAO_CAMPO_DEST_OBRI", T::TextoFixo, 1, "req upd"),
            c("VESK_CONVERSAO_CAMPO_DEST_ATIN", T::TextoFixo, 1, "req upd"),
            c("TMP_TIPO_CAMPO_ORIGEM", T::Texto, 250, ""),
            c("VESK_CONVERSAO_CAMPO_PK", T::TextoFixo, 1, "req upd"),
            c("VESK_DICIONARIO_ITEM_DESCRICAO", T::Memo, 0, ""),
            c("VESK_CONVERSAO_CAMPOS_MATCH", T::Texto, 1, "upd"),
            c("VESK_CONVERSAO_CAMPOS_MANTER", T::Inteiro, 0, "upd"),
            c("VESK_CONVERSAO_CAMPOS_MANTER_C", T::Texto, 30, "upd"),
            c("VESK_CONVERSAO_CAMPOS_CODE_ATV", T::TextoFixo, 1, "req"),
            c("VESK_CONVERSAO_CAMPOS_CONDIUP", T::Memo, 0, "upd")});

    // No table is given, so this log view is read-only. The placeholder is :TABELAS_ID, not the
    // column's full name, and the parameter list must use that shorter name. Rows come newest
    // first from the ORDER BY, since no sort column is set.
    l << d("cdsQueryHistorico", "dspQueryHistorico", "SQLQueryHistorico",
           "SELECT FL.VESK_CONVERSAO_TAB_ORIG_SQL, FL.VESK_CONVERSAO_DATA_HORA_LOG, FL.VESK_ESTACAO_ALTERACAO\n"
           "FROM VESK_CONVERSAO_TABELA_LOG_SQL FL\n"
           "WHERE FL.VESK_CONVERSAO_TABELAS_ID = :TABELAS_ID\n"
           "ORDER BY FL.VESK_CONVERSAO_DATA_HORA_LOG DESC",
           {QStringLiteral("TABELAS_ID")}, "", WHERE, "",
           {c("VESK_CONVERSAO_TAB_ORIG_SQL", T::Memo, 0, ""),
            c("VESK_CONVERSAO_DATA_HORA_LOG", T::DataHora, 0, "req"),
            c("VESK_ESTACAO_ALTERACAO", T::Texto, 200, "")});

    // A read-only log view like the one above, filtered by the edited column's id through
    // :VESK_CONVERSAO_CAMPOS_ID and sorted newest first by the SELECT.
    l << d("cdsQueryHistoricoCode", "dspSQLQueryHistoricoCode", "SQLQueryHistoricoCode",
           "SELECT FC.VESK_CONVERSAO_CAMPOS_LOG_CODE, FC.VESK_CONVERSAO_DATA_HORA_LOG, FC.VESK_ESTACAO_ALTERACAO\n"
           "FROM VESK_CONVERSAO_CAMPOS_LOG FC\n"
           "WHERE FC.VESK_CONVERSAO_CAMPOS_ID = :VESK_CONVERSAO_CAMPOS_ID\n"
           "ORDER BY FC.VESK_CONVERSAO_DATA_HORA_LOG DESC",
           {QStringLiteral("VESK_CONVERSAO_CAMPOS_ID")}, "", WHERE, "",
           {c("VESK_CONVERSAO_CAMPOS_LOG_CODE", T::Memo, 0, ""),
            c("VESK_CONVERSAO_DATA_HORA_LOG", T::DataHora, 0, "req"),
            c("VESK_ESTACAO_ALTERACAO", T::Texto, 200, "")});

    // VESK_AGENDAMENTO_ID is "key where" without "upd", so it locates the row but is never
    // written. Date and time are kept as separate Data and Hora columns, and both are required.
    l << d("cdsAgendamento", "dspAgendamento", "SQLDAgendamento",
           "SELECT VESK_AGENDAMENTO_ID, VESK_CONVERSAO_ID, VESK_DATA_AGENDAMENTO, VESK_HORA_AGENDAMENTO,\n"
           "       VESK_AGENDAMENTO_EXEC, VESK_LOG_EXECUCAO, VESK_DTHR_INEXECUCAO, VESK_DTHR_TEXECUCAO,\n"
           "       VESK_NUM_MAX_ERRO, VESK_GRAVAR_REGISTRO, VESK_PRIORIDADE\n"
           "FROM VESK_AGENDAMENTO\n"
           "WHERE VESK_CONVERSAO_ID = :VESK_CONVERSAO_ID",
           {QStringLiteral("VESK_CONVERSAO_ID")}, "VESK_AGENDAMENTO", WHERE, "",
           {c("VESK_AGENDAMENTO_ID", T::Inteiro, 0, "key where"),
            c("VESK_CONVERSAO_ID", T::Inteiro, 0, "req upd"),
            c("VESK_DATA_AGENDAMENTO", T::Data, 0, "req upd"),
            c("VESK_HORA_AGENDAMENTO", T::Hora, 0, "req upd"),
            c("VESK_AGENDAMENTO_EXEC", T::Texto, 1, "req upd"),
            c("VESK_LOG_EXECUCAO", T::Memo, 0, "upd"),
            c("VESK_DTHR_INEXECUCAO", T::DataHora, 0, "upd"),
            c("VESK_DTHR_TEXECUCAO", T::DataHora, 0, "upd"),
            c("VESK_NUM_MAX_ERRO", T::Inteiro, 0, "req upd"),
            c("VESK_GRAVAR_REGISTRO", T::Inteiro, 0, "req upd"),
            c("VESK_PRIORIDADE", T::Inteiro, 0, "req upd")});

    // There is no parameter, so opening loads every document of every conversion. Changes find
    // their row by VESK_DOCUMENTACAO_ID and the changed columns.
    l << d("cdsDocumento", "dspDocumento", "SQLDDocumento",
           "SELECT FD.VESK_DOCUMENTACAO_ID, FD.VESK_CONVERSAO_ID, FD.VESK_TITULO, FD.VESK_DOCUMENTO\n"
           "FROM VESK_DOCUMENTACAO FD",
           {}, "VESK_DOCUMENTACAO", ALTERADAS, "",
           {c("VESK_DOCUMENTACAO_ID", T::Inteiro, 0, "key where"),
            c("VESK_CONVERSAO_ID", T::Inteiro, 0, "req upd"),
            c("VESK_TITULO", T::Texto, 100, "req upd"),
            c("VESK_DOCUMENTO", T::Memo, 0, "upd")});

    // A read-only listing that joins each document to its conversion's name. Its "req" flags only
    // matter if a row is posted, because nothing is written back.
    l << d("cdsConsDocumentos", "dspConsDocumentos", "oQryConsDocumentos",
           "SELECT FC.VESK_CONVERSAO, FD.VESK_TITULO, FD.VESK_DATA_DOCUMENTO, FD.VESK_DOCUMENTACAO_ID\n"
           "FROM VESK_DOCUMENTACAO FD\n"
           "LEFT JOIN VESK_CONVERSAO FC ON FC.VESK_CONVERSAO_ID = FD.VESK_CONVERSAO_ID",
           {}, "", WHERE, "",
           {c("VESK_CONVERSAO", T::Texto, 100, ""),
            c("VESK_TITULO", T::Texto, 100, "req"),
            c("VESK_DATA_DOCUMENTO", T::DataHora, 0, "req"),
            c("VESK_DOCUMENTACAO_ID", T::Inteiro, 0, "req")});

    // A plain table with no parameters. WHERE mode finds the row by VESK_DOCUMENTACAO_PAD_ID, the
    // only "where" column.
    l << d("cdsCadDocPad", "dspCadDocPad", "SQLDCadDocPad",
           "SELECT FP.VESK_DOCUMENTACAO_PAD_ID, FP.VESK_DOCUMENTACAO_TITULO, FP.VESK_DOCUMENTO_PADRAO\n"
           "FROM VESK_DOCUMENTACAO_PAD FP",
           {}, "VESK_DOCUMENTACAO_PAD", WHERE, "",
           {c("VESK_DOCUMENTACAO_PAD_ID", T::Inteiro, 0, "key where"),
            c("VESK_DOCUMENTACAO_TITULO", T::Texto, 100, "req upd"),
            c("VESK_DOCUMENTO_PADRAO", T::Memo, 0, "upd")});

    // CHEC is a constant 'N' produced by the SELECT, not a table column. With no table, nothing in
    // this list is written back, and rows keep the ORDER BY on the conversion name.
    l << d("cdsQryConsConv", "dspQryConsConv", "SQLQryConsConv",
           "SELECT CAST('N' AS CHAR(1)) AS CHEC, FC.VESK_CONVERSAO_ID, FC.VESK_CONVERSAO\n"
           "FROM VESK_CONVERSAO FC\n"
           "ORDER BY FC.VESK_CONVERSAO",
           {}, "", WHERE, "",
           {c("CHEC", T::TextoFixo, 1, "req"),
            c("VESK_CONVERSAO_ID", T::Inteiro, 0, "req"),
            c("VESK_CONVERSAO", T::Texto, 100, "req")});

    // VESK_VALIDACOES_ID is "key" only, which is enough because ALTERADAS finds rows by key
    // columns. In WHERE mode the same flags would give no column to find a row by.
    l << d("cdsValidacoes", "dspValidacoes", "SQLDValidacoes",
           "SELECT FV.VESK_VALIDACOES_ID, FV.VESK_CONVERSAO_ID, FV.VESK_VALIDACOES_DESC, FV.VESK_VALIDACOES_SQL,\n"
           "       FV.VESK_VALIDACOES_OCORR, FV.VESK_VALIDACOES_TYPE_FIND\n"
           "FROM VESK_VALIDACOES FV\n"
           "WHERE FV.VESK_CONVERSAO_ID = :VESK_CONVERSAO_ID",
           {QStringLiteral("VESK_CONVERSAO_ID")}, "VESK_VALIDACOES", ALTERADAS, "",
           {c("VESK_VALIDACOES_ID", T::Inteiro, 0, "key"),
            c("VESK_CONVERSAO_ID", T::Inteiro, 0, "req upd"),
            c("VESK_VALIDACOES_DESC", T::Texto, 1000, "req upd"),
            c("VESK_VALIDACOES_SQL", T::Memo, 0, "req upd"),
            c("VESK_VALIDACOES_OCORR", T::Memo, 0, "upd"),
            c("VESK_VALIDACOES_TYPE_FIND", T::Inteiro, 0, "req upd")});

    // VESK_GRUPO_ID is "where" but neither "key" nor "upd": it locates the row under WHERE mode
    // and is never written.
    l << d("cdsGrupoUsuarios", "dspGrupoUsuarios", "SQLDGrupoUsuarios",
           "SELECT VESK_GRUPO_ID, VESK_GRUPO_NOME\n"
           "FROM VESK_GRUPO",
           {}, "VESK_GRUPO", WHERE, "",
           {c("VESK_GRUPO_ID", T::Inteiro, 0, "where"), c("VESK_GRUPO_NOME", T::Texto, 100, "req upd")});

    // Every user column except the id is required and written back. The 30- and 100-character
    // limits are checked at post, and nothing is cut.
    l << d("cdsUsuarios", "dspUsuarios", "SQLDUsuarios",
           "SELECT VESK_USUARIO_ID, VESK_GRUPO_ID, VESK_USUARIO_LOGIN, VESK_USUARIO_NOME, VESK_USUARIO_SENHA,\n"
           "       VESK_USUARIO_ALT_SENHA\n"
           "FROM VESK_USUARIO",
           {}, "VESK_USUARIO", WHERE, "",
           {c("VESK_USUARIO_ID", T::Inteiro, 0, "key where"),
            c("VESK_GRUPO_ID", T::Inteiro, 0, "req upd"),
            c("VESK_USUARIO_LOGIN", T::Texto, 30, "req upd"),
            c("VESK_USUARIO_NOME", T::Texto, 100, "req upd"),
            c("VESK_USUARIO_SENHA", T::Texto, 100, "req upd"),
            c("VESK_USUARIO_ALT_SENHA", T::TextoFixo, 1, "req upd")});

    // Two parameters must both be set before opening; each is 0 until then, which filters for id
    // 0. VESK_FROMTO_SETTINGS_ID is "upd where", so it locates the row and is also written.
    l << d("cdsFromToSettings", "dspFromToSettings", "SQLDFromToSettings",
           "SELECT FS.VESK_FROMTO_SETTINGS_ID, FS.VESK_CONVERSAO_ID, FS.VESK_FROMTO_SETTINGS_ALIAS,\n"
           "       FS.VESK_CONVERSAO_TABELAS_ID, FS.VESK_FROMTO_SETTINGS_TABLE_T, FS.VESK_FROMTO_SETTINGS_TP_T_ST,\n"
           "       FS.VESK_FROMTO_SETTINGS_FIELD_T_DP, FS.VESK_FROMTO_SETTINGS_FIELD_T_GT,\n"
           "       FS.VESK_FROMTO_SETTINGS_TP_S_FIND, FS.VESK_FROMTO_SETTINGS_SQLFD_S,\n"
           "       FS.VESK_FROMTO_SETTINGS_FIELD_S_GT, FS.VESK_FROMTO_SETTINGS_FIELD_S_DP,\n"
           "       FS.VESK_FROMTO_SETTINGS_NOTE, FS.VESK_FROMTO_SETTINGS_PATHFILE, FS.VESK_FROMTO_SETTINGS_COMPUTED,\n"
           "       FS.VESK_FROMTO_SETTINGS_ACTIVE, FS.VESK_FROMTO_SETTINGS_TP_S_CCD, FS.VESK_FROMTO_SETTINGS_TP_S_COND,\n"
           "       FS.VESK_FROMTO_SETTINGS_SQL_CND_S, FS.VESK_FROMTO_SETTINGS_FIELD_S_CC,\n"
           "       FS.VESK_FROMTO_SETTINGS_CL_PATH\n"
           "FROM VESK_FROMTO_SETTINGS FS\n"
           "WHERE FS.VESK_CONVERSAO_ID = :VESK_CONVERSAO_ID\n"
           "  AND FS.VESK_CONVERSAO_TABELAS_ID = :VESK_CONVERSAO_TABELAS_ID",
           {QStringLiteral("VESK_CONVERSAO_ID"), QStringLiteral("VESK_CONVERSAO_TABELAS_ID")}, "VESK_FROMTO_SETTINGS",
           WHERE, "",
           {c("VESK_FROMTO_SETTINGS_ID", T::Inteiro, 0, "upd where"),
            c("VESK_CONVERSAO_ID", T::Inteiro, 0, "req upd"),
            c("VESK_FROMTO_SETTINGS_ALIAS", T::Texto, 500, "req upd"),
            c("VESK_CONVERSAO_TABELAS_ID", T::Inteiro, 0, "req upd"),
            c("VESK_FROMTO_SETTINGS_TABLE_T", T::Texto, 300, "req upd"),
            c("VESK_FROMTO_SETTINGS_TP_T_ST", T::Inteiro, 0, "req upd"),
            c("VESK_FROMTO_SETTINGS_FIELD_T_DP", T::Texto, 500, "req upd"),
            c("VESK_FROMTO_SETTINGS_FIELD_T_GT", T::Texto, 500, "req upd"),
            c("VESK_FROMTO_SETTINGS_TP_S_FIND", T::Inteiro, 0, "req upd"),
            c("VESK_FROMTO_SETTINGS_SQLFD_S", T::Memo, 0, "req upd"),
            c("VESK_FROMTO_SETTINGS_FIELD_S_GT", T::Texto, 500, "req upd"),
            c("VESK_FROMTO_SETTINGS_FIELD_S_DP", T::Texto, 500, "req upd"),
            c("VESK_FROMTO_SETTINGS_NOTE", T::Memo, 0, "upd"),
            c("VESK_FROMTO_SETTINGS_PATHFILE", T::Texto, 1000, "upd"),
            c("VESK_FROMTO_SETTINGS_COMPUTED", T::Texto, 1000, "upd"),
            c("VESK_FROMTO_SETTINGS_ACTIVE", T::TextoFixo, 1, "req upd"),
            c("VESK_FROMTO_SETTINGS_TP_S_CCD", T::Inteiro, 0, "upd"),
            c("VESK_FROMTO_SETTINGS_TP_S_COND", T::Inteiro, 0, "upd"),
            c("VESK_FROMTO_SETTINGS_SQL_CND_S", T::Memo, 0, "upd"),
            c("VESK_FROMTO_SETTINGS_FIELD_S_CC", T::Texto, 500, "upd"),
            c("VESK_FROMTO_SETTINGS_CL_PATH", T::TextoFixo, 1, "req upd")});

    // Two constant rows, 1 and 2, are selected from RDB$DATABASE, the engine's one-row system
    // table, to serve as a fixed lookup list. DESCRICAO is CHAR(17), so it is declared TextoFixo
    // of 17 characters.
    l << d("cdsLookupManter", "dspLookupManter", "oQryLookupManter",
           "SELECT 1 AS CKEY, CAST('Is Null' AS CHAR(17)) AS DESCRICAO FROM RDB$DATABASE\n"
           "UNION ALL\n"
           "SELECT 2 AS CKEY, CAST('Is Not Null' AS CHAR(17)) AS DESCRICAO FROM RDB$DATABASE",
           {}, "", WHERE, "",
           {c("CKEY", T::Inteiro, 0, ""), c("DESCRICAO", T::TextoFixo, 17, "")});

    // Loads the form variables that are global (null conversion) or belong to the given
    // conversion, in form order. VESK_VARIAVEIS_VAR comes from the joined table, has no flags and
    // is never written.
    l << d("cdsVariaveisForm", "dspVariaveisForm", "SQLDVariaveisForm",
           "SELECT VF.VESK_VARIAVEIS_FORM_ID, VF.VESK_VARIAVEIS_ID, V.VESK_VARIAVEIS_VAR,\n"
           "       VF.VESK_VARIAVEIS_FORM_LABEL, VF.VESK_VARIAVEIS_FORM_TYPE_FIND, VF.VESK_VARIAVEIS_FORM_SQL_FIND,\n"
           "       VF.VESK_VARIAVEIS_FORM_FIELD_GET, VF.VESK_VARIAVEIS_FORM_ORDEM, VF.VESK_VARIAVEIS_FORM_MULT_SELECT,\n"
           "       VF.VESK_VARIAVEIS_FORM_ATIVO, VF.VESK_VARIAVEIS_FORM_REQUIRED, VF.VESK_VARIAVEIS_FORM_HINT,\n"
           "       VF.VESK_VARIAVEIS_FORM_LIST_TABLES\n"
           "FROM VESK_VARIAVEIS_FORM VF\n"
           "JOIN VESK_VARIAVEIS V ON V.VESK_VARIAVEIS_ID = VF.VESK_VARIAVEIS_ID\n"
           "WHERE V.VESK_CONVERSAO_ID IS NULL OR V.VESK_CONVERSAO_ID = :VESK_CONVERSAO_ID\n"
           "ORDER BY VF.VESK_VARIAVEIS_FORM_ORDEM",
           {QStringLiteral("VESK_CONVERSAO_ID")}, "VESK_VARIAVEIS_FORM", WHERE, "",
           {c("VESK_VARIAVEIS_FORM_ID", T::Inteiro, 0, "upd where"),
            c("VESK_VARIAVEIS_ID", T::Inteiro, 0, "req upd"),
            c("VESK_VARIAVEIS_VAR", T::Texto, 100, ""),
            c("VESK_VARIAVEIS_FORM_LABEL", T::Texto, 50, "req upd"),
            c("VESK_VARIAVEIS_FORM_TYPE_FIND", T::Inteiro, 0, "upd"),
            c("VESK_VARIAVEIS_FORM_SQL_FIND", T::Memo, 0, "upd"),
            c("VESK_VARIAVEIS_FORM_FIELD_GET", T::Texto, 250, "upd"),
            c("VESK_VARIAVEIS_FORM_ORDEM", T::Inteiro, 0, "req upd"),
            c("VESK_VARIAVEIS_FORM_MULT_SELECT", T::TextoFixo, 1, "req upd"),
            c("VESK_VARIAVEIS_FORM_ATIVO", T::TextoFixo, 1, "req upd"),
            c("VESK_VARIAVEIS_FORM_REQUIRED", T::Texto, 1, "req upd"),
            c("VESK_VARIAVEIS_FORM_HINT", T::Texto, 500, "upd"),
            c("VESK_VARIAVEIS_FORM_LIST_TABLES", T::Texto, 1, "req upd")});

    // A read-only lookup of the same global-or-conversion variables, leaving out those of type
    // 'S', sorted by name.
    l << d("cdsLookupVariaveis", "dspLookupVariaveis", "oQryLookupVariaveis",
           "SELECT FV.VESK_VARIAVEIS_ID, FV.VESK_VARIAVEIS_VAR\n"
           "FROM VESK_VARIAVEIS FV\n"
           "WHERE (FV.VESK_CONVERSAO_ID IS NULL OR FV.VESK_CONVERSAO_ID = :VESK_CONVERSAO_ID)\n"
           "  AND FV.VESK_VARIAVEIS_TYPE <> 'S'\n"
           "ORDER BY FV.VESK_VARIAVEIS_VAR",
           {QStringLiteral("VESK_CONVERSAO_ID")}, "", WHERE, "",
           {c("VESK_VARIAVEIS_ID", T::Inteiro, 0, "req"), c("VESK_VARIAVEIS_VAR", T::Texto, 100, "req")});

    // VESK_EXCEPTION_IGNORE_ID carries all three of "key where upd", so it both locates the row
    // and is written back.
    l << d("cdsExcecaoIgnorar", "dspExcecaoIgnorar", "SQLDExcecaoIgnorar",
           "SELECT FE.VESK_EXCEPTION_IGNORE_ID, FE.VESK_CONVERSAO_ID, FE.VESK_EXCEPTION_IGNORE_MESSAGE,\n"
           "       FE.VESK_EXCEPTION_IGNORE_ACTIVE\n"
           "FROM VESK_EXCEPTION_IGNORE FE\n"
           "WHERE FE.VESK_CONVERSAO_ID = :VESK_CONVERSAO_ID",
           {QStringLiteral("VESK_CONVERSAO_ID")}, "VESK_EXCEPTION_IGNORE", WHERE, "",
           {c("VESK_EXCEPTION_IGNORE_ID", T::Inteiro, 0, "key where upd"),
            c("VESK_CONVERSAO_ID", T::Inteiro, 0, "req upd"),
            c("VESK_EXCEPTION_IGNORE_MESSAGE", T::Texto, 500, "req upd"),
            c("VESK_EXCEPTION_IGNORE_ACTIVE", T::Texto, 1, "req upd")});

    // Returned by value only once, into the static in DatasetsBaseConhecimento.
    return l;
}

}  // namespace

// The static is built on the first call, and the language makes that first initialization
// thread-safe. Later calls return the same const list, so references and pointers into it never
// dangle.
const QList<DefinicaoDatasetKb>& DatasetsBaseConhecimento()
{
    static const QList<DefinicaoDatasetKb> definicoes = montar();
    return definicoes;
}

// A linear scan that returns the first definition with that exact name, or nullptr when none
// matches. The pointer refers into the shared static list, not a copy.
const DefinicaoDatasetKb* DatasetBaseConhecimento(const QString& nome)
{
    for (const DefinicaoDatasetKb& d : DatasetsBaseConhecimento())
        if (d.nome == nome)
            return &d;
    return nullptr;
}

// Creates one KbDataset per definition in list order. Each dataset takes its own copy of the
// definition, because the constructor takes it by value, so setConsulta on one dataset never
// alters the shared list.
DatasetsBase::DatasetsBase()
{
    for (const DefinicaoDatasetKb& d : DatasetsBaseConhecimento())
        datasets_.push_back(std::make_unique<KbDataset>(d));
}

// Scans linearly and returns the first dataset with that exact name. The datasets live on the
// heap, so the returned reference stays valid as long as this DatasetsBase lives. An unknown name
// raises ErroDataset with a message that includes the name.
KbDataset& DatasetsBase::dataset(const QString& nome)
{
    for (const auto& d : datasets_)
        if (d->nome() == nome)
            return *d;
    throw ErroDataset(QStringLiteral("Conjunto de dados desconhecido: %1").arg(nome));
}
