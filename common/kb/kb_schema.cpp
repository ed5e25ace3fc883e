/*
 * Describes the knowledge base's schema as data and turns it into Firebird DDL, one numbered step
 * at a time. Each table, column, constraint, index, generator and id trigger carries the step that
 * creates it. montarTabelas builds the list once, TabelasBaseConhecimento keeps it, and the
 * generator and trigger functions derive their entries from each table's id settings. DdlDoPasso
 * collects one step's statements so that tables and columns come before the constraints, indices
 * and triggers that name them. The lookups return pointers into the kept list.
 */
#include "common/kb/kb_schema.h"

namespace {

// These are the Firebird spellings of the column types; TEXTO80 and TEXTO8K are both text blobs
// (SUB_TYPE 1) and differ only in segment size.
const QString INTEIRO = QStringLiteral("INTEGER");
const QString DATAHORA = QStringLiteral("TIMESTAMP");
const QString DATA = QStringLiteral("DATE");
const QString HORA = QStringLiteral("TIME");
const QString TEXTO80 = QStringLiteral("BLOB SUB_TYPE 1 SEGMENT SIZE 80");
const QString TEXTO8K = QStringLiteral("BLOB SUB_TYPE 1 SEGMENT SIZE 8192");
QString VARCHAR(int n) { return QStringLiteral("VARCHAR(%1)").arg(n); }
QString CHAR(int n) { return QStringLiteral("CHAR(%1)").arg(n); }

// These are read as the obrigatoria argument: NN adds NOT NULL to the column's definition, and NUL
// adds nothing.
constexpr bool NN = true;    // not null
constexpr bool NUL = false;  // null

// Builds one column. padrao is SQL text placed after DEFAULT as written, so string literals carry
// their own quotes ("'S'", "'NOW'") while numbers do not ("1", "999"); an empty padrao adds no
// DEFAULT clause. passo is the step that creates the column: when it equals the table's step, the
// column goes into CREATE TABLE; otherwise ALTER TABLE adds it at that step.
ColunaKb col(const char* nome, const QString& tipo, bool obrigatoria, const char* padrao, int passo)
{
    return ColunaKb{QString::fromLatin1(nome), tipo, obrigatoria, QString::fromLatin1(padrao), passo};
}

// Builds a column with no default whose final type is tipo, recording tipoInicial and the step
// passoAlargamento at which it was widened. The two widened columns below are both VARCHAR:
// VESK_VARIAVEIS_VALOR goes from 500 to 10000 at step 136, and VESK_FROMTO_SETTINGS_FIELD_T_GT
// from 250 to 500 at step 108.
ColunaKb alargada(const char* nome, const QString& tipo, bool obrigatoria, int passo, const QString& tipoInicial,
                  int passoAlargamento)
{
    return ColunaKb{QString::fromLatin1(nome), tipo, obrigatoria, QString(), passo, tipoInicial, passoAlargamento};
}

// A primary key built here covers one column; multi-column rules in the list are unique
// constraints made through unq.
RestricaoKb pk(const char* nome, const char* coluna, int passo)
{
    return RestricaoKb{QString::fromLatin1(nome), TipoRestricao::ChavePrimaria, {QString::fromLatin1(coluna)}, passo};
}

RestricaoKb unq(const char* nome, const QStringList& colunas, int passo)
{
    return RestricaoKb{QString::fromLatin1(nome), TipoRestricao::Unica, colunas, passo};
}

// Only fk reads these. cascade makes DdlRestricao append ON DELETE CASCADE; restrict adds no ON
// DELETE clause and leaves deletes of referenced rows to the engine's default rule.
enum Exclusao { restrict, cascade };

// Builds a single-column foreign key that stores only the referred table's name. DdlRestricao
// looks that table up and points the key at its colunaId.
RestricaoKb fk(const char* nome, const char* coluna, const char* referida, Exclusao exclusao, int passo)
{
    return RestricaoKb{QString::fromLatin1(nome), TipoRestricao::ChaveEstrangeira, {QString::fromLatin1(coluna)},
                       passo, QString::fromLatin1(referida), exclusao == cascade};
}

IndiceKb idx(const char* nome, const QStringList& colunas, int passo)
{
    return IndiceKb{QString::fromLatin1(nome), colunas, passo};
}

// A table whose id follows the common pattern, with the steps of its generator and trigger.
TabelaKb comId(TabelaKb t, const char* colunaId, const char* gerador, int passoGerador, const char* gatilho,
               int passoGatilho)
{
    // Sets the id column, the generator, the trigger and their steps. In every comId call below,
    // the generator's step is no later than the trigger's, since the trigger body calls GEN_ID on
    // it (VESK_AGENDAMENTO: generator 2, trigger 8). Foreign keys to the table reference colunaId.
    t.colunaId = QString::fromLatin1(colunaId);
    t.gerador = QString::fromLatin1(gerador);
    t.passoGerador = passoGerador;
    t.gatilhoId = QString::fromLatin1(gatilho);
    t.passoGatilho = passoGatilho;
    return t;
}

// The list order decides the order of same-kind statements within a step, and the order of the
// generators and triggers derived from it.
QList<TabelaKb> montarTabelas()
{
    QList<TabelaKb> t;

    // Projects and their tables.
    t << comId({QStringLiteral("VESK_CONVERSAO"), kPassoBase,
                {col("VESK_CONVERSAO_ID", INTEIRO, NN, "", 0),
                 col("VESK_CONVERSAO", VARCHAR(100), NN, "", 0),
                 col("VESK_BLOQUEADO", VARCHAR(1), NN, "", 0),
                 col("VESK_CONVERSAO_PASTA_ID", INTEIRO, NUL, "", 0),
                 col("VESK_CONVERSAO_LEMBRETE", TEXTO80, NUL, "", 0)},
                {pk("PK_VESK_CONVERSAO", "VESK_CONVERSAO_ID", 0),
                 fk("FK_VESK_CONVERSAO_PASTA", "VESK_CONVERSAO_PASTA_ID", "VESK_CONVERSAO_PASTA", restrict, 0)}},
               "VESK_CONVERSAO_ID", "GEN_VESK_CONVERSAO_ID", 0, "VESK_CONVERSAO_BI", 0);

    // The parent column arrives later. The table is created at kPassoBase without
    // VESK_CONVERSAO_PASTA_ID_PAI; step 74 adds that column with ALTER TABLE, and step 75 adds the
    // self-referencing key. VESK_CONVERSAO, listed earlier, references this table at kPassoBase.
    // That works because DdlDoPasso emits every table of a step before any constraint.
    t << comId({QStringLiteral("VESK_CONVERSAO_PASTA"), kPassoBase,
                {col("VESK_CONVERSAO_PASTA_ID", INTEIRO, NN, "", 0),
                 col("VESK_CONVERSAO_NOME_PASTA", VARCHAR(100), NN, "", 0),
                 col("VESK_CONVERSAO_PASTA_ID_PAI", INTEIRO, NUL, "", 74)},
                {pk("PK_VESK_CONVERSAO_PASTA", "VESK_CONVERSAO_PASTA_ID", 0),
                 fk("FK_VESK_CONVERSAO_PASTA_PAI", "VESK_CONVERSAO_PASTA_ID_PAI", "VESK_CONVERSAO_PASTA", restrict,
                    75)}},
               "VESK_CONVERSAO_PASTA_ID", "GEN_VESK_CONVERSAO_PASTA_ID", 0, "VESK_CONVERSAO_PASTA_BI", 0);

    // Target tables of a project, removed with it through the cascading key.
    // VESK_CONVERSAO_VERIFICADO defaults to 'S' here, yet the data module's new-record handler
    // sets 'N' on the rows it creates. VESK_CONVERSAO_DATA_INICV takes the server's 'NOW' at
    // insert. ANOT, INI_CNV and TER_CNV arrive through ALTER TABLE at steps 25, 26 and 27.
    t << comId({QStringLiteral("VESK_CONVERSAO_TABELAS"), kPassoBase,
                {col("VESK_CONVERSAO_TABELAS_ID", INTEIRO, NN, "", 0),
                 col("VESK_CONVERSAO_ID", INTEIRO, NN, "", 0),
                 col("VESK_CONVERSAO_TABELA_DESTINO", VARCHAR(300), NN, "", 0),
                 col("VESK_CONVERSAO_TABELA_ORIGEM", TEXTO80, NUL, "", 0),
                 col("VESK_CONVERSAO_VERIFICADO", CHAR(1), NN, "'S'", 0),
                 col("VESK_CONVERSAO_ORDEM", INTEIRO, NN, "", 0),
                 col("VESK_CONVERSAO_DATA_INICV", DATAHORA, NN, "'NOW'", 0),
                 col("VESK_CONVERSAO_DATA_FINCV", DATAHORA, NUL, "", 0),
                 col("VESK_CONVERSAO_TP_EXEC", INTEIRO, NN, "1", 0),
                 col("VESK_CONVERSAO_TP_EXEC_CONDICA", TEXTO8K, NUL, "", 0),
                 col("VESK_CONVERSAO_TABELAS_ANOT", TEXTO8K, NUL, "", 25),
                 col("VESK_CONVERSAO_TABELAS_INI_CNV", DATAHORA, NUL, "", 26),
                 col("VESK_CONVERSAO_TABELAS_TER_CNV", DATAHORA, NUL, "", 27)},
                {pk("PK_VESK_CONVERSAO_TABELAS", "VESK_CONVERSAO_TABELAS_ID", 0),
                 fk("FK_VESK_CONVERSAO_TABELAS_CONV", "VESK_CONVERSAO_ID", "VESK_CONVERSAO", cascade, 0)}},
               "VESK_CONVERSAO_TABELAS_ID", "GEN_VESK_CONVERSAO_TABELAS_ID", 0, "VESK_CONVERSAO_TABELAS_BI", 0);

    // Field mappings of a target table, removed with it. The finished checks count rows here by
    // CONVERTE, CAMPOS_MATCH, CAMPO_PK and CAMPOS_CONDIUP; the last three are added at steps 98,
    // 51 and 158. Besides VESK_CONVERSAO_CAMPOS_BI, this table gets VESK_CONVERSAO_CAMPOS_BI0,
    // which reads VESK_CONVERSAO_CAMPOS_ID and VESK_CONVERSAO_CAMPO_DEST_ATIN.
    t << comId({QStringLiteral("VESK_CONVERSAO_CAMPOS"), kPassoBase,
                {col("VESK_CONVERSAO_CAMPOS_ID", INTEIRO, NN, "", 0),
                 col("VESK_CONVERSAO_TABELAS_ID", INTEIRO, NN, "", 0),
                 col("VESK_CONVERSAO_CAMPO_ORIGEM", VARCHAR(250), NUL, "", 0),
                 col("VESK_CONVERSAO_CAMPO_DESTINO", VARCHAR(250), NN, "", 0),
                 col("VESK_CONVERSAO_CONVERTE", VARCHAR(1), NN, "", 0),
                 col("VESK_CONVERSAO_CAMPO_DEST_POSI", INTEIRO, NN, "0", 0),
                 col("VESK_CONVERSAO_CAMPO_DEFAULT", VARCHAR(250), NUL, "", 0),
                 col("VESK_CONVERSAO_CAMPO_DEST_TPCP", VARCHAR(250), NUL, "", 0),
                 col("VESK_CONVERSAO_CAMPO_DEST_OBRI", CHAR(1), NN, "'N'", 0),
                 col("VESK_CONVERSAO_CAMPO_DEST_ATIN", CHAR(1), NN, "'N'", 0),
                 col("VESK_CONVERSAO_CAMPO_PK", CHAR(1), NN, "'N'", 51),
                 col("VESK_CONVERSAO_CAMPOS_MATCH", VARCHAR(1), NUL, "", 98),
                 col("VESK_CONVERSAO_CAMPOS_MANTER", INTEIRO, NUL, "", 113),
                 col("VESK_CONVERSAO_CAMPOS_MANTER_C", VARCHAR(30), NUL, "", 114),
                 col("VESK_CONVERSAO_CAMPOS_CODE_ATV", CHAR(1), NN, "'N'", 144),
                 col("VESK_CONVERSAO_CAMPOS_CODE", TEXTO8K, NUL, "", 146),
                 col("VESK_CONVERSAO_CAMPOS_CONDIUP", TEXTO8K, NUL, "", 158)},
                {pk("PK_VESK_CONVERSAO_CAMPOS", "VESK_CONVERSAO_CAMPOS_ID", 0),
                 fk("FK_VESK_CONVERSAO_CAMPOS_TABELA", "VESK_CONVERSAO_TABELAS_ID", "VESK_CONVERSAO_TABELAS", cascade,
                    0)}},
               "VESK_CONVERSAO_CAMPOS_ID", "GEN_VESK_CONVERSAO_CAMPOS_ID", 0, "VESK_CONVERSAO_CAMPOS_BI", 0);

    t << comId({QStringLiteral("VESK_CONVERSAO_GATILHOS"), kPassoBase,
                {col("VESK_CONVERSAO_GATILHOS_ID", INTEIRO, NN, "", 0),
                 col("VESK_CONVERSAO_TABELAS_ID", INTEIRO, NN, "", 0),
                 col("VESK_CONVERSAO_GATILHOS_NOME", VARCHAR(200), NN, "", 0),
                 col("VESK_CONVERSAO_GATILHOS_EX_BAS", INTEIRO, NN, "", 0),
                 col("VESK_CONVERSAO_GATILHOS_TIPO", INTEIRO, NN, "", 0),
                 col("VESK_CONVERSAO_GATILHOS_ORDEM", INTEIRO, NN, "999", 0),
                 col("VESK_CONVERSAO_GATILHOS_SCRIPT", TEXTO8K, NUL, "", 0),
                 col("VESK_CONVERSAO_GATILHOS_ATIVO", CHAR(1), NN, "'S'", 0),
                 col("VESK_CONVERSAO_GATILHOS_INPEX", CHAR(1), NN, "'N'", 23)},
                {pk("PK_VESK_CONVERSAO_GATILHOS", "VESK_CONVERSAO_GATILHOS_ID", 0),
                 fk("FK_VESK_CONVERSAO_GATILHOS_TB_I", "VESK_CONVERSAO_TABELAS_ID", "VESK_CONVERSAO_TABELAS", cascade,
                    0)}},
               "VESK_CONVERSAO_GATILHOS_ID", "GEN_VESK_CONVERSAO_GATILHOS_ID", 0, "VESK_CONVERSAO_GATILHOS_BI", 0);

    // History of a target table's source SQL, one row per saved version stamped with the server's
    // 'NOW'. Its generator, trigger and primary key names are cut to 31 characters:
    // GEN_VESK_CONVERSAO_TABELA_LOG_S, VESK_CONVERSAO_TABELA_LOG_SQL_B and
    // PK_VESK_CONVERSAO_TABELA_LOG_SQ. Anything naming them must use these spellings.
    t << comId({QStringLiteral("VESK_CONVERSAO_TABELA_LOG_SQL"), kPassoBase,
                {col("VESK_CONVERSAO_TAB_LOG_SQL_ID", INTEIRO, NN, "", 0),
                 col("VESK_CONVERSAO_TABELAS_ID", INTEIRO, NN, "", 0),
                 col("VESK_CONVERSAO_TAB_ORIG_SQL", TEXTO80, NUL, "", 0),
                 col("VESK_CONVERSAO_DATA_HORA_LOG", DATAHORA, NN, "'NOW'", 0),
                 col("VESK_ESTACAO_ALTERACAO", VARCHAR(200), NUL, "", 24)},
                {pk("PK_VESK_CONVERSAO_TABELA_LOG_SQ", "VESK_CONVERSAO_TAB_LOG_SQL_ID", 0),
                 fk("FK_VESK_CONVERSAO_TABELA_LOG_SQ", "VESK_CONVERSAO_TABELAS_ID", "VESK_CONVERSAO_TABELAS", cascade,
                    0)}},
               "VESK_CONVERSAO_TAB_LOG_SQL_ID", "GEN_VESK_CONVERSAO_TABELA_LOG_S", 0,
               "VESK_CONVERSAO_TABELA_LOG_SQL_B", 0);

    // The whole table is added at later steps, in an order that lets each statement find what it
    // names. The generator comes at 147, the table with all its columns at 148, the primary key at
    // 149 and the foreign key at 150. The id trigger follows at 151, after the generator it calls.
    t << comId({QStringLiteral("VESK_CONVERSAO_CAMPOS_LOG"), 148,
                {col("VESK_CONVERSAO_CAMPOS_LOG_ID", INTEIRO, NN, "", 148),
                 col("VESK_CONVERSAO_CAMPOS_ID", INTEIRO, NN, "", 148),
                 col("VESK_CONVERSAO_CAMPOS_LOG_CODE", TEXTO8K, NUL, "", 148),
                 col("VESK_CONVERSAO_DATA_HORA_LOG", DATAHORA, NN, "'NOW'", 148),
                 col("VESK_ESTACAO_ALTERACAO", VARCHAR(200), NUL, "", 148)},
                {pk("PK_VESK_CONVERSAO_CAMPOS_LOG", "VESK_CONVERSAO_CAMPOS_LOG_ID", 149),
                 fk("FK_VESK_CONVERSAO_CAMPOS_LOGID", "VESK_CONVERSAO_CAMPOS_ID", "VESK_CONVERSAO_CAMPOS", cascade,
                    150)}},
               "VESK_CONVERSAO_CAMPOS_LOG_ID", "GEN_VESK_CONVERSAO_CAMP_LOG_ID", 147, "VESK_CONVERSAO_CAMPOS_LOG_BI",
               151);

    // Schedules, versions and settings.
    t << comId({QStringLiteral("VESK_AGENDAMENTO"), 3,
                {col("VESK_AGENDAMENTO_ID", INTEIRO, NN, "", 3),
                 col("VESK_CONVERSAO_ID", INTEIRO, NN, "", 3),
                 col("VESK_DATA_AGENDAMENTO", DATA, NN, "", 3),
                 col("VESK_HORA_AGENDAMENTO", HORA, NN, "", 3),
                 col("VESK_AGENDAMENTO_EXEC", VARCHAR(1), NN, "'N'", 3),
                 col("VESK_LOG_EXECUCAO", TEXTO80, NUL, "", 3),
                 col("VESK_DTHR_INEXECUCAO", DATAHORA, NUL, "", 3),
                 col("VESK_DTHR_TEXECUCAO", DATAHORA, NUL, "", 3),
                 col("VESK_NUM_MAX_ERRO", INTEIRO, NN, "", 3),
                 col("VESK_GRAVAR_REGISTRO", INTEIRO, NN, "", 3),
                 col("VESK_PRIORIDADE", INTEIRO, NN, "", 3)},
                {unq("UNQ_VESK_AGENDAMENTO",
                     {QStringLiteral("VESK_CONVERSAO_ID"), QStringLiteral("VESK_DATA_AGENDAMENTO"),
                      QStringLiteral("VESK_HORA_AGENDAMENTO")},
                     4),
                 pk("PK_VESK_AGENDAMENTO", "VESK_AGENDAMENTO_ID", 5),
                 fk("FK_VESK_AGENDAMENTO_CNV_ID", "VESK_CONVERSAO_ID", "VESK_CONVERSAO", restrict, 6)},
                {idx("VESK_AGENDAMENTO_DATA_AGEND", {QStringLiteral("VESK_DATA_AGENDAMENTO")}, 7)}},
               "VESK_AGENDAMENTO_ID", "GEN_VESK_AGENDAMENTO_ID", 2, "VESK_AGENDAMENTO_BI", 8);

    // Listed without comId, so no generator or id trigger is derived for it, and each insert must
    // supply VESK_VERSAO_ID, the NOT NULL primary key.
    t << TabelaKb{QStringLiteral("VESK_VERSAO"), kPassoBase,
                  {col("VESK_VERSAO_ID", INTEIRO, NN, "", 0),
                   col("VESK_DESCRICAO", VARCHAR(200), NN, "", 0),
                   col("VESK_DATA_ATUALIZACAO", DATAHORA, NN, "'NOW'", 0),
                   col("VESK_DESENVOLVEDOR", VARCHAR(50), NN, "", 0),
                   col("VESK_ERRO", CHAR(1), NN, "'N'", 0),
                   col("VESK_MSG", VARCHAR(1000), NUL, "", 0)},
                  {pk("PK_VESK_VERSAO", "VESK_VERSAO_ID", 0)}};

    // UNQ_VESK_CONFIGURACAO_NOME, added at step 20, allows one row per setting name across the
    // whole knowledge base.
    t << comId({QStringLiteral("VESK_CONFIGURACAO"), 19,
                {col("VESK_CONFIGURACAO_ID", INTEIRO, NN, "", 19),
                 col("VESK_CONFIGURACAO_NOME", VARCHAR(50), NN, "", 19),
                 col("VESK_CONFIGURACAO_VALOR", VARCHAR(250), NN, "", 19)},
                {unq("UNQ_VESK_CONFIGURACAO_NOME", {QStringLiteral("VESK_CONFIGURACAO_NOME")}, 20),
                 pk("PK_VESK_CONFIGURACAO", "VESK_CONFIGURACAO_ID", 21)}},
               "VESK_CONFIGURACAO_ID", "GEN_VESK_CONFIGURACAO_ID", 18, "VESK_CONFIGURACAO_BI", 22);

    // Documents.
    t << comId({QStringLiteral("VESK_DOCUMENTACAO_PAD"), 10,
                {col("VESK_DOCUMENTACAO_PAD_ID", INTEIRO, NN, "", 10),
                 col("VESK_DOCUMENTACAO_TITULO", VARCHAR(100), NN, "", 10),
                 col("VESK_DOCUMENTO_PADRAO", TEXTO80, NUL, "", 10)},
                {pk("PK_VESK_DOCUMENTACAO_PAD", "VESK_DOCUMENTACAO_PAD_ID", 11)}},
               "VESK_DOCUMENTACAO_PAD_ID", "GEN_VESK_DOCUMENTACAO_PAD_ID", 9, "VESK_DOCUMENTACAO_PAD_BI", 12);

    // Project documents. Unlike the project's target tables, this key to VESK_CONVERSAO is
    // restrict, so a project with documents is not deleted until its documents are.
    t << comId({QStringLiteral("VESK_DOCUMENTACAO"), 14,
                {col("VESK_DOCUMENTACAO_ID", INTEIRO, NN, "", 14),
                 col("VESK_CONVERSAO_ID", INTEIRO, NN, "", 14),
                 col("VESK_TITULO", VARCHAR(100), NN, "", 14),
                 col("VESK_DATA_DOCUMENTO", DATAHORA, NN, "'NOW'", 14),
                 col("VESK_DOCUMENTO", TEXTO80, NUL, "", 14)},
                {pk("PK_VESK_DOCUMENTACAO", "VESK_DOCUMENTACAO_ID", 15),
                 fk("FK_VESK_DOCUMENTACAO_CNV_ID", "VESK_CONVERSAO_ID", "VESK_CONVERSAO", restrict, 16)}},
               "VESK_DOCUMENTACAO_ID", "GEN_VESK_DOCUMENTACAO_ID", 13, "VESK_DOCUMENTACAO_BI", 17);

    // Validations.
    t << comId({QStringLiteral("VESK_VALIDACOES"), 29,
                {col("VESK_VALIDACOES_ID", INTEIRO, NN, "", 29),
                 col("VESK_CONVERSAO_ID", INTEIRO, NN, "", 29),
                 col("VESK_VALIDACOES_DESC", VARCHAR(1000), NN, "", 29),
                 col("VESK_VALIDACOES_SQL", TEXTO80, NN, "", 29),
                 col("VESK_VALIDACOES_OCORR", TEXTO8K, NUL, "", 29),
                 col("VESK_VALIDACOES_TYPE_FIND", INTEIRO, NN, "1", 166)},
                {pk("PK_VESK_VALIDACOES", "VESK_VALIDACOES_ID", 30),
                 fk("FK_VESK_VALIDACOES_CNV_ID", "VESK_CONVERSAO_ID", "VESK_CONVERSAO", restrict, 31)}},
               "VESK_VALIDACOES_ID", "GEN_VESK_VALIDACOES_ID", 28, "VESK_VALIDACOES_BI", 32);

    // Creation of target tables.
    t << TabelaKb{QStringLiteral("VESK_TMP_CONFIG_TABELAS"), 33,
                  {col("VESK_CONVERSAO_ID", INTEIRO, NN, "", 33),
                   col("VESK_TMP_CONFIG_TABELA", VARCHAR(300), NN, "", 33),
                   col("VESK_TMP_CONFIG_TABELA_RECRIAR", CHAR(1), NN, "", 33),
                   col("VESK_TMP_CONFIG_TABELA_CRIA_PK", CHAR(1), NN, "", 33)},
                  {fk("FK_VESK_TMP_CONFIG_TABELAS_CFG", "VESK_CONVERSAO_ID", "VESK_CONVERSAO", cascade, 34)},
                  {idx("VESK_TMP_CONFIG_TABELAS_TAB", {QStringLiteral("VESK_TMP_CONFIG_TABELA")}, 35)}};

    // This table has no primary key and no id column. Rows are reached through the non-unique
    // index on table and field name (step 38), and leave with their project through the cascading
    // key of step 37.
    t << TabelaKb{QStringLiteral("VESK_TMP_CONFIG_CAMPOS"), 36,
                  {col("VESK_CONVERSAO_ID", INTEIRO, NN, "", 36),
                   col("VESK_TMP_CONFIG_TABELA", VARCHAR(300), NN, "", 36),
                   col("VESK_TMP_CONFIG_CAMPOS_FLAG", CHAR(1), NN, "", 36),
                   col("VESK_TMP_CONFIG_CAMPOS_CP", VARCHAR(300), NN, "", 36),
                   col("VESK_TMP_CONFIG_CAMPOS_TIPO", VARCHAR(300), NN, "", 36)},
                  {fk("FK_VESK_TMP_CONFIG_CAMPOS", "VESK_CONVERSAO_ID", "VESK_CONVERSAO", cascade, 37)},
                  {idx("VESK_TMP_CONFIG_CAMPOS_IDX_TCP",
                       {QStringLiteral("VESK_TMP_CONFIG_TABELA"), QStringLiteral("VESK_TMP_CONFIG_CAMPOS_CP")}, 38)}};

    // One script row per project and target table name, held by UNQ_VESK_CREATE_TABLE_SQL at step
    // 89. Deleting a project cascades here and on to VESK_CREATE_TABLE_CAMPOS, whose key on
    // VESK_CREATE_TABLE_SQL_ID also cascades.
    t << comId({QStringLiteral("VESK_CREATE_TABLE_SQL"), 88,
                {col("VESK_CREATE_TABLE_SQL_ID", INTEIRO, NN, "", 88),
                 col("VESK_CONVERSAO_ID", INTEIRO, NN, "", 88),
                 col("VESK_CREATE_TABLE_NAME", VARCHAR(300), NN, "", 88),
                 col("VESK_CREATE_TABLE_SQLTEXT", TEXTO80, NN, "", 88),
                 col("VESK_CREATE_TABLE_ETL", CHAR(1), NN, "", 88),
                 col("VESK_CREATE_TABLE_RECREATE", VARCHAR(1), NN, "", 88)},
                {unq("UNQ_VESK_CREATE_TABLE_SQL",
                     {QStringLiteral("VESK_CONVERSAO_ID"), QStringLiteral("VESK_CREATE_TABLE_NAME")}, 89),
                 pk("PK_VESK_CREATE_TABLE_SQL", "VESK_CREATE_TABLE_SQL_ID", 90),
                 fk("FK_VESK_CREATE_TABLE_SQL_CNV_ID", "VESK_CONVERSAO_ID", "VESK_CONVERSAO", cascade, 91)}},
               "VESK_CREATE_TABLE_SQL_ID", "GEN_VESK_CREATE_TABLE_SQL_ID", 87, "VESK_CREATE_TABLE_SQL_BI", 92);

    t << comId({QStringLiteral("VESK_CREATE_TABLE_CAMPOS"), 94,
                {col("VESK_CREATE_TABLE_CAMPOS_ID", INTEIRO, NN, "", 94),
                 col("VESK_CREATE_TABLE_SQL_ID", INTEIRO, NN, "", 94),
                 col("VESK_CREATE_TABLE_ORDEM", INTEIRO, NN, "", 94),
                 col("VESK_CREATE_TABLE_CAMPO", VARCHAR(300), NN, "", 94),
                 col("VESK_CREATE_TABLE_TIPO", VARCHAR(300), NN, "", 94),
                 col("VESK_CREATE_TABLE_FLAG", CHAR(1), NN, "", 94)},
                {pk("PK_VESK_CREATE_TABLE_CAMPOS", "VESK_CREATE_TABLE_CAMPOS_ID", 95),
                 fk("FK_VESK_CREATE_TABLE_SQL_ID", "VESK_CREATE_TABLE_SQL_ID", "VESK_CREATE_TABLE_SQL", cascade, 96)}},
               "VESK_CREATE_TABLE_CAMPOS_ID", "GEN_VESK_CREATE_TABLE_CAMPOS_ID", 93, "VESK_CREATE_TABLE_CAMPOS_BI", 97);

    // Data dictionary, shared by all projects.
    t << comId({QStringLiteral("VESK_DICIONARIO"), 40,
                {col("VESK_DICIONARIO_ID", INTEIRO, NN, "", 40),
                 col("VESK_DICIONARIO_TABELA", VARCHAR(300), NN, "", 40),
                 col("VESK_DICIONARIO_DESCRICAO", TEXTO80, NUL, "", 40)},
                {unq("UNQ_VESK_DICIONARIO_TAB", {QStringLiteral("VESK_DICIONARIO_TABELA")}, 41),
                 pk("PK_VESK_DICIONARIO", "VESK_DICIONARIO_ID", 42)}},
               "VESK_DICIONARIO_ID", "GEN_VESK_DICIONARIO_ID", 39, "VESK_DICIONARIO_BI", 43);

    // Items of a dictionary table, one per field name within it (UNQ at step 46). The restrict key
    // keeps a dictionary table with items from being deleted. VESK_DICIONARIO_ITEM_KEY is added at
    // step 50, after the id trigger of step 49.
    t << comId({QStringLiteral("VESK_DICIONARIO_ITEM"), 45,
                {col("VESK_DICIONARIO_ITEM_ID", INTEIRO, NN, "", 45),
                 col("VESK_DICIONARIO_ID", INTEIRO, NN, "", 45),
                 col("VESK_DICIONARIO_ITEM_POS", INTEIRO, NN, "", 45),
                 col("VESK_DICIONARIO_ITEM_CAMPO", VARCHAR(250), NN, "", 45),
                 col("VESK_DICIONARIO_ITEM_TPCP", VARCHAR(250), NN, "", 45),
                 col("VESK_DICIONARIO_ITEM_OBRIG", CHAR(1), NN, "", 45),
                 col("VESK_DICIONARIO_ITEM_DESCRICAO", TEXTO80, NUL, "", 45),
                 col("VESK_DICIONARIO_ITEM_EXCLUIDO", CHAR(1), NN, "'N'", 45),
                 col("VESK_DICIONARIO_ITEM_KEY", CHAR(1), NN, "'N'", 50)},
                {unq("UNQ_VESK_DICIONARIO_ITEM_TBFD",
                     {QStringLiteral("VESK_DICIONARIO_ID"), QStringLiteral("VESK_DICIONARIO_ITEM_CAMPO")}, 46),
                 pk("PK_VESK_DICIONARIO_ITEM", "VESK_DICIONARIO_ITEM_ID", 47),
                 fk("FK_VESK_DICIONARIO_ITEM_DIC", "VESK_DICIONARIO_ID", "VESK_DICIONARIO", restrict, 48)}},
               "VESK_DICIONARIO_ITEM_ID", "GEN_VESK_DICIONARIO_ITEM_ID", 44, "VESK_DICIONARIO_ITEM_BI", 49);

    // Variables.
    t << comId({QStringLiteral("VESK_VARIAVEIS"), 53,
                {col("VESK_VARIAVEIS_ID", INTEIRO, NN, "", 53),
                 col("VESK_VARIAVEIS_TIPO", INTEIRO, NN, "", 53),
                 col("VESK_VARIAVEIS_VAR", VARCHAR(100), NN, "", 53),
                 col("VESK_VARIAVEIS_DESC", VARCHAR(500), NUL, "", 57),   // moved to position 4 by step 58
                 col("VESK_VARIAVEIS_TYPE", CHAR(1), NN, "", 53),
                 alargada("VESK_VARIAVEIS_VALOR", VARCHAR(10000), NN, 53, VARCHAR(500), 136),
                 col("VESK_CONVERSAO_ID", INTEIRO, NUL, "", 53)},
                {pk("PK_VESK_VARIAVEIS", "VESK_VARIAVEIS_ID", 54),
                 fk("FK_VESK_VARIAVEIS_CNV_ID", "VESK_CONVERSAO_ID", "VESK_CONVERSAO", cascade, 55)}},
               "VESK_VARIAVEIS_ID", "GEN_VESK_VARIAVEIS_ID", 52, "VESK_VARIAVEIS_BI", 56);

    // UNQ_VESK_VARIAVEIS_ID covers VESK_VARIAVEIS_ID alone, so a variable has at most one form
    // row. Six columns are added later, from MULT_SELECT at step 127 to LIST_TABLES at step 164.
    t << comId({QStringLiteral("VESK_VARIAVEIS_FORM"), 122,
                {col("VESK_VARIAVEIS_FORM_ID", INTEIRO, NN, "", 122),
                 col("VESK_VARIAVEIS_ID", INTEIRO, NN, "", 122),
                 col("VESK_VARIAVEIS_FORM_LABEL", VARCHAR(50), NN, "", 122),
                 col("VESK_VARIAVEIS_FORM_TYPE_FIND", INTEIRO, NUL, "", 122),
                 col("VESK_VARIAVEIS_FORM_SQL_FIND", TEXTO80, NUL, "", 122),
                 col("VESK_VARIAVEIS_FORM_FIELD_GET", VARCHAR(250), NUL, "", 122),
                 col("VESK_VARIAVEIS_FORM_ORDEM", INTEIRO, NN, "", 122),
                 col("VESK_VARIAVEIS_FORM_MULT_SELECT", CHAR(1), NN, "'N'", 127),
                 col("VESK_VARIAVEIS_FORM_ATIVO", CHAR(1), NN, "'S'", 134),
                 col("VESK_VARIAVEIS_FORM_REQUIRED", VARCHAR(1), NN, "'N'", 159),
                 col("VESK_VARIAVEIS_FORM_HINT", VARCHAR(500), NUL, "", 161),
                 col("VESK_VARIAVEIS_FORM_LIST_TABLES", VARCHAR(1), NN, "'N'", 164)},
                {unq("UNQ_VESK_VARIAVEIS_ID", {QStringLiteral("VESK_VARIAVEIS_ID")}, 123),
                 pk("PK_VESK_VARIAVEIS_FORM", "VESK_VARIAVEIS_FORM_ID", 124),
                 fk("FK_VESK_VARIAVEIS_FORM_VAR", "VESK_VARIAVEIS_ID", "VESK_VARIAVEIS", cascade, 125)}},
               "VESK_VARIAVEIS_FORM_ID", "GEN_VESK_VARIAVEIS_FORM_ID", 121, "VESK_VARIAVEIS_FORM_BI", 126);

    // Users, groups and permissions.
    t << comId({QStringLiteral("VESK_GRUPO"), 60,
                {col("VESK_GRUPO_ID", INTEIRO, NN, "", 60), col("VESK_GRUPO_NOME", VARCHAR(100), NN, "", 60)},
                {pk("PK_VESK_GRUPO", "VESK_GRUPO_ID", 61)}},
               "VESK_GRUPO_ID", "GEN_VESK_GRUPO_ID", 59, "VESK_GRUPO_BI", 62);

    t << comId({QStringLiteral("VESK_PERMISSAO"), 64,
                {col("VESK_PERMISSAO_ID", INTEIRO, NN, "", 64),
                 col("VESK_GRUPO_ID", INTEIRO, NN, "", 64),
                 col("VESK_PERMISSAO_TIPO", INTEIRO, NN, "", 64),
                 col("VESK_PERMISSAO_NAME", VARCHAR(250), NN, "", 64),
                 col("VESK_PERMISSAO_DESC", VARCHAR(250), NN, "", 64),
                 col("VESK_PERMISSAO_ACTION", VARCHAR(20), NN, "", 64)},
                {pk("PK_VESK_PERMISSAO", "VESK_PERMISSAO_ID", 65),
                 fk("FK_VESK_PERMISSAO_PGRUPO_ID", "VESK_GRUPO_ID", "VESK_GRUPO", restrict, 66)}},
               "VESK_PERMISSAO_ID", "GEN_VESK_PERMISSAO_ID", 63, "VESK_PERMISSAO_BI", 67);

    // Logins are unique (step 70). Users and permissions point at their group through restrict
    // keys, so a group is deleted only once no user or permission refers to it.
    t << comId({QStringLiteral("VESK_USUARIO"), 69,
                {col("VESK_USUARIO_ID", INTEIRO, NN, "", 69),
                 col("VESK_GRUPO_ID", INTEIRO, NN, "", 69),
                 col("VESK_USUARIO_LOGIN", VARCHAR(30), NN, "", 69),
                 col("VESK_USUARIO_NOME", VARCHAR(100), NN, "", 69),
                 col("VESK_USUARIO_SENHA", VARCHAR(100), NN, "", 69),
                 col("VESK_USUARIO_ALT_SENHA", CHAR(1), NN, "", 69)},
                {unq("UNQ_VESK_USUARIO_LOGIN", {QStringLiteral("VESK_USUARIO_LOGIN")}, 70),
                 pk("PK_VESK_USUARIO", "VESK_USUARIO_ID", 71),
                 fk("FK_VESK_USUARIO_GRUPO_ID", "VESK_GRUPO_ID", "VESK_GRUPO", restrict, 72)}},
               "VESK_USUARIO_ID", "GEN_VESK_USUARIO_ID", 68, "VESK_USUARIO_BI", 73);

    // Value mappings, scripts, ignored errors and functions.
    t << comId({QStringLiteral("VESK_FROMTO_SETTINGS"), 101,
                {col("VESK_FROMTO_SETTINGS_ID", INTEIRO, NN, "", 101),
                 col("VESK_CONVERSAO_ID", INTEIRO, NN, "", 101),
                 col("VESK_FROMTO_SETTINGS_ALIAS", VARCHAR(500), NN, "", 101),
                 col("VESK_CONVERSAO_TABELAS_ID", INTEIRO, NN, "", 101),
                 col("VESK_FROMTO_SETTINGS_TABLE_T", VARCHAR(300), NN, "", 101),
                 alargada("VESK_FROMTO_SETTINGS_FIELD_T_GT", VARCHAR(500), NN, 101, VARCHAR(250), 108),
                 col("VESK_FROMTO_SETTINGS_TP_T_ST", INTEIRO, NN, "", 101),
                 col("VESK_FROMTO_SETTINGS_FIELD_T_DP", VARCHAR(500), NN, "", 101),
                 col("VESK_FROMTO_SETTINGS_TP_S_FIND", INTEIRO, NN, "", 101),
                 col("VESK_FROMTO_SETTINGS_SQLFD_S", TEXTO8K, NN, "", 101),
                 col("VESK_FROMTO_SETTINGS_FIELD_S_GT", VARCHAR(500), NN, "", 101),
                 col("VESK_FROMTO_SETTINGS_FIELD_S_DP", VARCHAR(500), NN, "", 101),
                 col("VESK_FROMTO_SETTINGS_NOTE", TEXTO8K, NUL, "", 110),
                 col("VESK_FROMTO_SETTINGS_PATHFILE", VARCHAR(1000), NUL, "", 111),
                 col("VESK_FROMTO_SETTINGS_COMPUTED", VARCHAR(1000), NUL, "", 112),
                 col("VESK_FROMTO_SETTINGS_ACTIVE", CHAR(1), NN, "'S'", 115),
                 col("VESK_FROMTO_SETTINGS_TP_S_CCD", INTEIRO, NUL, "", 117),
                 col("VESK_FROMTO_SETTINGS_TP_S_COND", INTEIRO, NUL, "", 118),
                 col("VESK_FROMTO_SETTINGS_SQL_CND_S", TEXTO8K, NUL, "", 119),
                 col("VESK_FROMTO_SETTINGS_FIELD_S_CC", VARCHAR(500), NUL, "", 120),
                 col("VESK_FROMTO_SETTINGS_CL_PATH", CHAR(1), NN, "'N'", 137)},
                {pk("PK_VESK_FROMTO_SETTINGS", "VESK_FROMTO_SETTINGS_ID", 103),
                 fk("FK_VESK_FROMTO_SETTINGS_CNV_ID", "VESK_CONVERSAO_ID", "VESK_CONVERSAO", cascade, 104),
                 fk("FK_VESK_FROMTO_SETTINGS_TBL_ID", "VESK_CONVERSAO_TABELAS_ID", "VESK_CONVERSAO_TABELAS", cascade,
                    105),
                 // Made by step 102, dropped by step 107 for the widening of step 108, made again here.
                 unq("UNQ_VESK_FROMTO_SETTINGS",
                     {QStringLiteral("VESK_CONVERSAO_ID"), QStringLiteral("VESK_CONVERSAO_TABELAS_ID"),
                      QStringLiteral("VESK_FROMTO_SETTINGS_FIELD_T_GT")},
                     109)}},
               "VESK_FROMTO_SETTINGS_ID", "GEN_VESK_FROMTO_SETTINGS_ID", 100, "VESK_FROMTO_SETTINGS_BI", 106);

    t << comId({QStringLiteral("VESK_EXEC_SCRIPT"), 130,
                {col("VESK_EXEC_SCRIPT_ID", INTEIRO, NN, "", 130),
                 col("VESK_CONVERSAO_ID", INTEIRO, NN, "", 130),
                 col("VESK_EXEC_SCRIPT_NAME", VARCHAR(100), NN, "", 130),
                 col("VESK_EXEC_SCRIPT_TYPE_CONECT", INTEIRO, NUL, "", 130),
                 col("VESK_EXEC_SCRIPT_SQL", TEXTO8K, NUL, "", 130)},
                {pk("PK_VESK_EXEC_SCRIPT", "VESK_EXEC_SCRIPT_ID", 131),
                 fk("FK_VESK_EXEC_SCRIPT_CONVID", "VESK_CONVERSAO_ID", "VESK_CONVERSAO", cascade, 132)}},
               "VESK_EXEC_SCRIPT_ID", "GEN_VESK_EXEC_SCRIPT_ID", 129, "VESK_EXEC_SCRIPT_BI", 133);

    t << comId({QStringLiteral("VESK_EXCEPTION_IGNORE"), 140,
                {col("VESK_EXCEPTION_IGNORE_ID", INTEIRO, NN, "", 140),
                 col("VESK_CONVERSAO_ID", INTEIRO, NN, "", 140),
                 col("VESK_EXCEPTION_IGNORE_MESSAGE", VARCHAR(500), NN, "", 140),
                 col("VESK_EXCEPTION_IGNORE_ACTIVE", VARCHAR(1), NN, "'S'", 140)},
                {pk("PK_VESK_EXCEPTION_IGNORE", "VESK_EXCEPTION_IGNORE_ID", 141),
                 fk("FK_VESK_EXCEPTION_IGNORE_CNVID", "VESK_CONVERSAO_ID", "VESK_CONVERSAO", cascade, 142)}},
               "VESK_EXCEPTION_IGNORE_ID", "GEN_VESK_EXCEPTION_IGNORE_ID", 139, "VESK_EXCEPTION_IGNORE_BI", 143);

    t << comId({QStringLiteral("VESK_FUNCOES"), 153,
                {col("VESK_FUNCOES_ID", INTEIRO, NN, "", 153),
                 col("VESK_FUNCOES_TYPE", INTEIRO, NN, "", 153),
                 col("VESK_FUNCOES_HEADER", VARCHAR(500), NN, "", 153),
                 col("VESK_FUNCOES_NAME", VARCHAR(200), NN, "", 153),
                 col("VESK_FUNCOES_CODE", TEXTO8K, NN, "", 153),
                 col("VESK_CONVERSAO_ID", INTEIRO, NUL, "", 153)},
                {unq("UNQ_VESK_FUNCOES_NAME", {QStringLiteral("VESK_FUNCOES_NAME"), QStringLiteral("VESK_CONVERSAO_ID")},
                     154),
                 pk("PK_VESK_FUNCOES", "VESK_FUNCOES_ID", 155),
                 fk("FK_VESK_FUNCOES_CONV_ID", "VESK_CONVERSAO_ID", "VESK_CONVERSAO", cascade, 156)}},
               "VESK_FUNCOES_ID", "GEN_VESK_FUNCOES_ID", 152, "VESK_FUNCOES_BI", 157);

    // The target tables runs are writing, claimed by every program on this knowledge base
    // (common/runtime/kb_table_claims.h). A claim is a row no transaction ever commits.
    t << TabelaKb{QStringLiteral("VESK_TABELA_EXECUCAO"), 168,
                  {col("VESK_TABELA_EXECUCAO_NOME", VARCHAR(300), NN, "", 168)},
                  {pk("PK_VESK_TABELA_EXECUCAO", "VESK_TABELA_EXECUCAO_NOME", 169)}};

    return t;
}

// Keeps one sequence per auto-increment field ("GEN_CAMPOS_ID_" + the field's id): made
// when the flag is "S" and it is missing, dropped when the flag is not "S" and it exists.
// Named after VESK_CONVERSAO_CAMPOS_BI at the same position, so the id is set first.
const char* kCorpoSequenciaCampo =
    "AS\n"
    "DECLARE VARIABLE NOME_SEQUENCIA VARCHAR(31);\n"
    "DECLARE VARIABLE QTD INTEGER;\n"
    "BEGIN\n"
    "  NOME_SEQUENCIA = 'GEN_CAMPOS_ID_' || NEW.VESK_CONVERSAO_CAMPOS_ID;\n"
    "  SELECT COUNT(1) FROM RDB$GENERATORS\n"
    "   WHERE TRIM(RDB$GENERATOR_NAME) = :NOME_SEQUENCIA\n"
    "    INTO :QTD;\n"
    "  IF (NEW.VESK_CONVERSAO_CAMPO_DEST_ATIN = 'S') THEN\n"
    "  BEGIN\n"
    "    IF (QTD = 0) THEN\n"
    "      EXECUTE STATEMENT 'CREATE SEQUENCE ' || NOME_SEQUENCIA;\n"
    "  END\n"
    "  ELSE IF (QTD > 0) THEN\n"
    "    EXECUTE STATEMENT 'DROP SEQUENCE ' || NOME_SEQUENCIA;\n"
    "END";

// Builds the id trigger's body, which assigns a generator value only when the insert left the id
// null. For VESK_CONVERSAO_TABELAS it reads IF (NEW.VESK_CONVERSAO_TABELAS_ID IS NULL) THEN
// NEW.VESK_CONVERSAO_TABELAS_ID = GEN_ID(GEN_VESK_CONVERSAO_TABELAS_ID, 1). An id the program
// sends, such as GetSeqConvTabela's, is kept.
QString corpoGatilhoId(const TabelaKb& t)
{
    return QStringLiteral("AS\nBEGIN\n  IF (NEW.%1 IS NULL) THEN\n    NEW.%1 = GEN_ID(%2, 1);\nEND")
        .arg(t.colunaId, t.gerador);
}

// Writes type, then DEFAULT, then NOT NULL, the order Firebird's column syntax takes.
// VESK_CONVERSAO_VERIFICADO gives "VESK_CONVERSAO_VERIFICADO CHAR(1) DEFAULT 'S' NOT NULL".
QString definicaoColuna(const ColunaKb& c, const QString& tipo)
{
    QString texto = c.nome + QLatin1Char(' ') + tipo;
    if (!c.padrao.isEmpty())
        texto += QStringLiteral(" DEFAULT ") + c.padrao;
    if (c.obrigatoria)
        texto += QStringLiteral(" NOT NULL");
    return texto;
}

}  // namespace

// Searches linearly by exact, case-sensitive name and returns null when nothing matches. The
// pointer points into this table's colunas and lives as long as the table does.
const ColunaKb* TabelaKb::coluna(const QString& nomeColuna) const
{
    for (const ColunaKb& c : colunas)
        if (c.nome == nomeColuna)
            return &c;
    return nullptr;
}

const QList<TabelaKb>& TabelasBaseConhecimento()
{
    // The list is built once, on first call, as a function-local static whose initialisation C++
    // makes thread-safe. The pointers handed out by the lookups below point into this list.
    static const QList<TabelaKb> tabelas = montarTabelas();
    return tabelas;
}

const TabelaKb* TabelaBaseConhecimento(const QString& nome)
{
    for (const TabelaKb& t : TabelasBaseConhecimento())
        if (t.nome == nome)
            return &t;
    return nullptr;
}

// Yields one generator per table that went through comId, in list order, with the step that comId
// gave it.
QList<GeradorKb> GeradoresBaseConhecimento()
{
    QList<GeradorKb> geradores;
    for (const TabelaKb& t : TabelasBaseConhecimento())
        if (!t.gerador.isEmpty())
            geradores << GeradorKb{t.gerador, t.passoGerador};
    return geradores;
}

QList<GatilhoKb> GatilhosBaseConhecimento()
{
    QList<GatilhoKb> gatilhos;
    for (const TabelaKb& t : TabelasBaseConhecimento()) {
        if (t.gatilhoId.isEmpty())
            continue;
        // Each id trigger fires BEFORE INSERT at position 0, at the step comId gave it, and
        // carries its generator's name.
        gatilhos << GatilhoKb{t.gatilhoId, t.nome, QStringLiteral("BEFORE INSERT"), 0, corpoGatilhoId(t), t.passoGatilho,
                              t.gerador};
        // VESK_CONVERSAO_CAMPOS alone gets a second trigger, on insert and update, created at
        // kPassoBase with no generator of its own.
        if (t.nome == QLatin1String("VESK_CONVERSAO_CAMPOS"))
            gatilhos << GatilhoKb{QStringLiteral("VESK_CONVERSAO_CAMPOS_BI0"), t.nome,
                                  QStringLiteral("BEFORE INSERT OR UPDATE"), 0, QString::fromLatin1(kCorpoSequenciaCampo),
                                  kPassoBase, QString()};
    }
    return gatilhos;
}

// Searches every table's constraints and returns the first with that name. When tabela is given,
// it receives the owning table; it is left untouched when nothing matches.
const RestricaoKb* RestricaoBaseConhecimento(const QString& nome, const TabelaKb** tabela)
{
    for (const TabelaKb& t : TabelasBaseConhecimento())
        for (const RestricaoKb& r : t.restricoes)
            if (r.nome == nome) {
                if (tabela)
                    *tabela = &t;
                return &r;
            }
    return nullptr;
}

// Only columns whose step equals the table's step go into CREATE TABLE. For VESK_CONVERSAO_PASTA
// that leaves out VESK_CONVERSAO_PASTA_ID_PAI (step 74), which DdlDoPasso adds later through
// DdlAdicionarColuna. Each column takes the type tipoAoCriar() gives.
QString DdlCriarTabela(const TabelaKb& tabela)
{
    QStringList definicoes;
    for (const ColunaKb& c : tabela.colunas)
        if (c.passo == tabela.passo)
            definicoes << QStringLiteral("    ") + definicaoColuna(c, c.tipoAoCriar());
    return QStringLiteral("CREATE TABLE %1 (\n%2\n)").arg(tabela.nome, definicoes.join(QStringLiteral(",\n")));
}

QString DdlAdicionarColuna(const TabelaKb& tabela, const ColunaKb& coluna)
{
    return QStringLiteral("ALTER TABLE %1 ADD %2").arg(tabela.nome, definicaoColuna(coluna, coluna.tipoAoCriar()));
}

// Constraints are added by ALTER TABLE once the table exists. Columns are joined with ", ", so
// UNQ_VESK_AGENDAMENTO covers its three columns in the order listed.
QString DdlRestricao(const TabelaKb& tabela, const RestricaoKb& r)
{
    const QString colunas = r.colunas.join(QStringLiteral(", "));
    switch (r.tipo) {
    case TipoRestricao::ChavePrimaria:
        return QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 PRIMARY KEY (%3)").arg(tabela.nome, r.nome, colunas);
    case TipoRestricao::Unica:
        return QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 UNIQUE (%3)").arg(tabela.nome, r.nome, colunas);
    case TipoRestricao::ChaveEstrangeira: {
        // The key references the referred table's id column as comId recorded it; every fk in the
        // list names a table built with comId.
        const TabelaKb* referida = TabelaBaseConhecimento(r.tabelaReferida);
        const QString colunaReferida = referida ? referida->colunaId : QString();
        QString texto = QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 FOREIGN KEY (%3) REFERENCES %4 (%5)")
                            .arg(tabela.nome, r.nome, colunas, r.tabelaReferida, colunaReferida);
        if (r.cascata)
            texto += QStringLiteral(" ON DELETE CASCADE");
        return texto;
    }
    }
    return {};
}

// Builds a plain non-unique ascending index over the listed columns in order.
QString DdlIndice(const TabelaKb& tabela, const IndiceKb& indice)
{
    return QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
        .arg(indice.nome, tabela.nome, indice.colunas.join(QStringLiteral(", ")));
}

// The first arg fills %1 to %4 in one pass; the next two fill the lowest markers left, %5 with the
// position and %6 with the body. At a later step, VESK_AGENDAMENTO_BI becomes "CREATE OR ALTER
// TRIGGER VESK_AGENDAMENTO_BI FOR VESK_AGENDAMENTO", then "ACTIVE BEFORE INSERT POSITION 0", then
// its body.
QString DdlGatilho(const GatilhoKb& g, bool criarOuAlterar)
{
    return QStringLiteral("%1 TRIGGER %2 FOR %3\nACTIVE %4 POSITION %5\n%6")
        .arg(criarOuAlterar ? QStringLiteral("CREATE OR ALTER") : QStringLiteral("CREATE"), g.nome, g.tabela, g.evento)
        .arg(g.posicao)
        .arg(g.corpo);
}

QString DdlGerador(const QString& nome) { return QStringLiteral("CREATE GENERATOR ") + nome; }

// Collects everything step passo creates, in five passes over the list: tables and added columns,
// then constraints, indices, generators and, last, triggers. This order lets a foreign key meet
// both tables of its step, and lets a trigger follow a generator made in the same step. A step
// nothing names yields an empty list.
QStringList DdlDoPasso(int passo)
{
    QStringList ddl;
    for (const TabelaKb& t : TabelasBaseConhecimento()) {
        // A table created at this step contributes its CREATE TABLE only. A table made at another
        // step contributes one ALTER TABLE ADD for each of its columns assigned to this step; step
        // 74, for example, adds VESK_CONVERSAO_PASTA_ID_PAI.
        if (t.passo == passo)
            ddl << DdlCriarTabela(t);
        else
            for (const ColunaKb& c : t.colunas)
                if (c.passo == passo)
                    ddl << DdlAdicionarColuna(t, c);
    }
    for (const TabelaKb& t : TabelasBaseConhecimento())
        for (const RestricaoKb& r : t.restricoes)
            if (r.passo == passo)
                ddl << DdlRestricao(t, r);
    for (const TabelaKb& t : TabelasBaseConhecimento())
        for (const IndiceKb& i : t.indices)
            if (i.passo == passo)
                ddl << DdlIndice(t, i);
    for (const GeradorKb& g : GeradoresBaseConhecimento())
        if (g.passo == passo)
            ddl << DdlGerador(g.nome);
    for (const GatilhoKb& g : GatilhosBaseConhecimento())
        if (g.passo == passo)
            ddl << DdlGatilho(g, passo != kPassoBase);
    return ddl;
}
