/*
 * Builds a CREATE TABLE statement, or only its column names or types, for a source table name or
 * SELECT. MontarCreateTable drives the steps: it makes the source SELECT with
 * MontarSQLOrigemCreateTable, opens it to read the fields, and widens them by source kind. It then
 * either returns a column list, or joins a header, the columns and an optional primary-key clause.
 * When the knowledge base already holds columns for the table, those stored columns replace the
 * ones built from the fields. Problems go to the MemoLog when one is given, and otherwise to a
 * UiHooks dialog.
 */
#include "dbaccess/ddl/create_table.h"

#include "common/connection/database_kind.h"
#include "common/connection/db_connection.h"
#include "common/ui/memo_log.h"
#include "common/ui/uihooks.h"
#include "dbaccess/catalog/catalog_columns.h"
#include "dbaccess/catalog/catalog_count.h"
#include "dbaccess/connection/access_layers.h"
#include "dbaccess/connection/connection_query.h"
#include "dbaccess/ddl/column_types.h"
#include "dbaccess/ddl/create_table_settings.h"
#include "dbaccess/ddl/ddl_names.h"
#include "dbaccess/dialect/qualified_names.h"
#include "dbaccess/dialect/target_identifiers.h"
#include "dbaccess/dialect/target_table_statements.h"

#include <array>

namespace {

const QString CR = QStringLiteral("\r");

// Which target kinds take a schema in front of the table, and which source kinds' names
// each strips to the bare name: always, or only when the name holds a ".".
struct FormaCabecalho {
    // Matched exactly against the target type string; a target not named in kCabecalhos gets no
    // header.
    const char* destino;
    bool schema;
    unsigned semSchema;
    unsigned semSchemaComPonto;
};

// One row per kind of generated DDL. For example, an Oracle source going to PostgreSQL is always
// stripped to the bare name. A PostgreSQL source going to PostgreSQL is stripped only when its
// name holds a dot, as in vendas.clientes.
constexpr std::array<FormaCabecalho, 8> kCabecalhos{{
    {"Firebird", false, OrigemSQLServer | OrigemSybase | OrigemPostgreSQL | OrigemOracle, 0},
    {"SQLServer", true, OrigemSQLServer | OrigemSybase | OrigemPostgreSQL | OrigemOracle, 0},
    {"MySQL", false, OrigemSQLServer | OrigemPostgreSQL | OrigemOracle, 0},
    {"Interbase", false, OrigemSQLServer | OrigemPostgreSQL | OrigemOracle, 0},
    {"PostgreSQL", true, OrigemSybase | OrigemOracle, OrigemSQLServer | OrigemPostgreSQL},
    {"Oracle", true, OrigemSybase, OrigemSQLServer | OrigemPostgreSQL},
    {"SQLite", false, OrigemSQLServer | OrigemSybase | OrigemPostgreSQL | OrigemOracle, 0},
    {"ODBC", false, OrigemSQLServer | OrigemSybase | OrigemPostgreSQL | OrigemOracle, 0},
}};

// A linear search by exact name; nullptr for any other target.
const FormaCabecalho* formaCabecalho(const QString& tipoDestino)
{
    for (const FormaCabecalho& f : kCabecalhos)
        if (tipoDestino == QLatin1String(f.destino))
            return &f;
    return nullptr;
}

// The key and its default are passed as Latin-1 literals.
QString config(const LeitorConfiguracao& leitor, const char* nome, const char* padrao)
{
    return leitor(QLatin1String(nome), QLatin1String(padrao));
}

QString nomeSemSchema(const FormaCabecalho& forma, const QString& tipoOrigem, const QString& tabela,
                      const LeitorConfiguracao& leitor)
{
    const unsigned origem = OrigemQualificadaDoTipo(tipoOrigem);
    const bool comPonto = tabela.contains(QLatin1Char('.'));
    // The part after the schema or owner; a PostgreSQL name without one stays bare (with
    // the configured schema in front of it the target would refuse the name).
    if ((forma.semSchema & origem) || (comPonto && (forma.semSchemaComPonto & origem)))
        return GetNomeTabelaSchema(tipoOrigem, tabela, 3, leitor);
    // A CSV source names a file. Everything from the first .CSV, found case-insensitively, is cut:
    // vendas.csv gives vendas, and a name with no such part is returned whole.
    if (IsKind(tipoOrigem, DatabaseKind::CSV)) {
        const qsizetype extensao = tabela.toUpper().indexOf(QLatin1String(".CSV"));
        return extensao < 0 ? tabela : tabela.left(extensao);
    }
    return tabela;
}

// With a memo, its heading line and the message are written as two entries; without one, a single
// dialog joins the dialog text and the message with a carriage return.
void relatarFalha(MemoLog* memo, UiHooks& ui, const QString& linhaMemo, const QString& textoDialogo,
                  const QString& mensagem)
{
    if (memo) {
        memo->adicionar(linhaMemo);
        memo->adicionar(mensagem);
    } else {
        ui.mostrarErro(textoDialogo + CR + mensagem);
    }
}

// The fields of the source SELECT; none when it cannot be opened (reported) or when the
// source kind has no access layer.
TFields camposDaOrigem(const QString& tipoOrigem, const QString& sql, const QString& tabelaInformada,
                       DbConnection* conexao, DbConnection* zconexao, MemoLog* memo, UiHooks& ui)
{
    // A source kind without an access layer gives no fields and reports nothing.
    const std::optional<Layer> camada = GetClasseConexao(tipoOrigem);
    if (!camada)
        return {};
    try {
        // The Zeos layer reads through the separate Zeos connection; every other layer uses
        // conexao.
        ConnectionQuery q(*camada, *camada == Layer::Zeos ? zconexao : conexao);
        q.setSQL(sql);
        q.open();
        // tabelaInformada is non-empty only when the caller was given a bare table name rather
        // than a SELECT.
        return CamposComCatalogo(q, tabelaInformada);
    } catch (const ErroExecucaoSQL& e) {
        relatarFalha(memo, ui, QStringLiteral("Ocorreu o Seguinte erro ao Abrir: ") + sql,
                     QStringLiteral("Ocorreu o Seguinte Erro ao Abrir SQL: ") + sql, e.texto());
    }
    return {};
}

// Counts rows in the knowledge base, queried as Firebird. Mode CreateTableConfigurada checks the
// per-table configuration; every other mode checks the stored CREATE TABLE fields of the
// conversion. The parameters bind in the order of the ? marks: table then conversion in the first
// query, conversion then table in the second.
bool tabelaConfigurada(int modo, const QString& tabela, DbConnection& base, int conversaoId)
{
    if (modo == CreateTableConfigurada)
        return GetQtdRegistros(QStringLiteral("VESK_TMP_CONFIG_TABELAS CT"), QStringLiteral("Firebird"), &base,
                               QStringLiteral("CT.VESK_TMP_CONFIG_TABELA = ? AND CT.VESK_CONVERSAO_ID = ?"), false,
                               nullptr, {tabela, conversaoId})
             > 0;
    return GetQtdRegistros(QStringLiteral("VESK_CREATE_TABLE_CAMPOS TC JOIN VESK_CREATE_TABLE_SQL TS ON "
                                          "TS.VESK_CREATE_TABLE_SQL_ID = TC.VESK_CREATE_TABLE_SQL_ID "),
                           QStringLiteral("Firebird"), &base,
                           QStringLiteral("TS.VESK_CONVERSAO_ID = ?  AND TS.VESK_CREATE_TABLE_NAME = ? "), false, nullptr,
                           {conversaoId, tabela})
         > 0;
}

}  // namespace

// The Sybase owner is put in front first, even of a text that is already a SELECT. A text
// containing SELECT anywhere (in upper case), or a source kind with no layer, is then returned as
// it stands. Otherwise the name is wrapped in SELECT * FROM with quoting chosen by the layer, and
// WHERE ACondicao is added.
QString MontarSQLOrigemCreateTable(const QString& ATipoOrigem, const QString& ASQLOrigem, const QString& AOwnerSybase,
                                   const QString& ACondicao, const AmbienteCreateTable& ambiente)
{
    const std::optional<Layer> camada = GetClasseConexao(ATipoOrigem);
    const bool sybase = TipoSybase(ATipoOrigem);
    // Brackets are used only for the ADO layer, for a non-Sybase kind, and when
    // DEFAULT_COLCHET_ODBC_ORG reads S, which is its default.
    const bool colchetes = camada == Layer::Ado && !sybase
                        && config(ambiente.configuracao, "DEFAULT_COLCHET_ODBC_ORG", "S") == QLatin1String("S");

    QString texto = ASQLOrigem;
    // The owner vendas becomes vendas. in front of the trimmed text. An owner that already holds a
    // dot is used as given, and an empty owner adds nothing.
    if (sybase && config(ambiente.configuracao, "DEFAULT_OWNER_SYBASE_OR", "S") == QLatin1String("S")) {
        QString owner = AOwnerSybase;
        if (!owner.isEmpty() && !owner.contains(QLatin1Char('.')))
            owner += QLatin1Char('.');
        texto = owner + texto.trimmed();
    }
    if (texto.toUpper().contains(QLatin1String("SELECT")) || !camada)
        return texto;

    QString sql;
    if (*camada == Layer::DbExpress || *camada == Layer::Zeos) {
        // The listed name read exactly by the source kind's rule: a table named order or
        // "Clientes" is that table, not a syntax error or its upper-case twin.
        sql = QStringLiteral("SELECT * FROM ") + NomeListadoExato(texto, ATipoOrigem);
    } else if (colchetes) {
        sql = QStringLiteral("SELECT * FROM [") + texto + QLatin1Char(']');
    } else {
        // Checks the base kind in the environment, not ATipoOrigem. A bare Excel sheet name gets
        // brackets unless it already holds one.
        if (IsKind(ambiente.tipoBaseOrigem, DatabaseKind::Excel) && !texto.contains(QLatin1Char('[')))
            texto = QLatin1Char('[') + texto.trimmed() + QLatin1Char(']');
        sql = QStringLiteral("SELECT * FROM ") + texto;
    }
    // Reached only when the SELECT is built here; a SELECT given by the caller never gets the
    // condition.
    if (!ACondicao.isEmpty())
        sql += QStringLiteral(" WHERE ") + ACondicao;
    return sql;
}

QString MensagemTabelaSemCampos(const QString& tabela)
{
    return QStringLiteral("A Tabela ") + tabela.trimmed()
         + QStringLiteral(" não será criada: nenhum campo foi lido da origem.");
}

bool TemFormaCreateTable(const QString& tipoDestino) { return formaCabecalho(tipoDestino) != nullptr; }

// Empty for a target outside the eight. The name is stripped according to the source kind,
// trimmed, and given the configured prefix through NomeTabelaDestino. The target's schema goes in
// front only for kinds marked with a schema.
QString NomeTabelaCreateTable(const QString& ATipoOrigem, const QString& ATipoDestino, const QString& ATabela,
                              const LeitorConfiguracao& configuracao)
{
    const FormaCabecalho* forma = formaCabecalho(ATipoDestino);
    if (!forma)
        return {};
    const QString P = PrefixoTabelasDestino(configuracao);
    const QString N = nomeSemSchema(*forma, ATipoOrigem, ATabela, configuracao).trimmed();
    // A name that still holds its own schema or owner (a source kind this target keeps
    // whole) gets no second one in front.
    QString S;
    if (forma->schema && !N.contains(QLatin1Char('.')))
        S = SchemaDoDestino(ATipoDestino, configuracao);
    return S + NomeTabelaDestino(P, N, ATipoDestino);
}

// Empty for an unknown target, and MontarCreateTable then clears its result. The text ends with "
// ( " so that the columns follow on the next line.
QString MontarCabecalhoCreateTable(const QString& ATipoOrigem, const QString& ATipoDestino, const QString& ATabela,
                                   const LeitorConfiguracao& configuracao)
{
    if (!formaCabecalho(ATipoDestino))
        return {};
    return QStringLiteral("CREATE TABLE ") + NomeTabelaCreateTable(ATipoOrigem, ATipoDestino, ATabela, configuracao)
         + QStringLiteral(" ( ");
}

void MontarCreateTable(const QString& ATipoOrigem, const QString& ATipoDestino, const QString& ATabela,
                       const QString& ASQLOrigem, DbConnection& ABaseConhecimento, DbConnection* AConexaoOrigem,
                       int AModo, MemoLog* AMemo, DbConnection* AZConexaoOrigem, const QString& AOwnerSybase,
                       const QString& ACondicao, QString& AResultado, const AmbienteCreateTable& ambiente)
{
    // Modes outside the range leave AResultado as it was.
    if (AModo < CreateTableConfigurada || AModo > CreateTableSQL)
        return;
    const QString sql = MontarSQLOrigemCreateTable(ATipoOrigem, ASQLOrigem, AOwnerSybase, ACondicao, ambiente);
    // The test is made on ASQLOrigem, before any owner prefix. When it is a bare name, its trimmed
    // text is passed on for the catalog lookup.
    const bool nomeDeTabela = !sql.isEmpty() && !ASQLOrigem.toUpper().contains(QLatin1String("SELECT"));
    const TFields campos = CamposComLarguraDaOrigem(
        camposDaOrigem(ATipoOrigem, sql, nomeDeTabela ? ASQLOrigem.trimmed() : QString(), AConexaoOrigem,
                       AZConexaoOrigem, AMemo, ambiente.ui),
        ATipoOrigem, ATipoDestino);

    // The names and types modes stop here, with no header, key or stored configuration. AModo is
    // passed straight on as a column mode, so these modes' values must equal ColunasNomes and
    // ColunasTipos.
    if (AModo == CreateTableNomes || AModo == CreateTableTipos) {
        AResultado = MontarColunasCreateTable(campos, AModo, ATipoDestino, ambiente.ui);
        return;
    }

    // When true, the stored columns below replace the ones built from the source's fields.
    const bool configurada = tabelaConfigurada(AModo, ATabela, ABaseConhecimento, ambiente.conversaoAtualId);
    const QString cabecalho = MontarCabecalhoCreateTable(ATipoOrigem, ATipoDestino, ATabela, ambiente.configuracao);
    // An unknown target clears any earlier value from the result.
    if (cabecalho.isEmpty()) {
        AResultado.clear();
        return;
    }

    QString clausulaChave;
    // A key clause is sought only for an SQLite target whose table setting 2 in GetConfigTabela
    // reads S.
    if (IsKind(ATipoDestino, DatabaseKind::SQLite)
        && GetConfigTabela(ambiente.conversaoAtualId, 2, ATabela, ABaseConhecimento) == QLatin1String("S")) {
        const std::optional<Layer> camada = GetClasseConexao(ATipoOrigem);
        // The same choice of connection as in camposDaOrigem; without a connection there is no key
        // clause.
        DbConnection* conexao = camada == Layer::Zeos ? AZConexaoOrigem : AConexaoOrigem;
        // The key is read from the table as listed (its own schema), then named after it.
        const QString chave = conexao ? GetSQLAddChavePrimaria(ATipoOrigem, ATipoDestino, ATabela, AOwnerSybase, *conexao,
                                                               ambiente.driverVersaoOrigem, ambiente.configuracao)
                                      : QString();
        if (chave.startsWith(QLatin1String("Erro:"))) {
            // The lookup's message goes to the user, not into the statement: the table is
            // made without its key rather than the statement refused.
            if (AMemo)
                AMemo->adicionar(chave);
            else
                ambiente.ui.mostrarErro(chave);
        } else if (!chave.isEmpty()) {
            // Placed after the columns line, inside the closing parenthesis.
            clausulaChave = QStringLiteral(", ") + chave;
        }
    }

    QString colunas;
    if (!configurada)
        colunas = MontarColunasCreateTable(campos, ColunasDefinicao, ATipoDestino, ambiente.ui);
    else if (AModo == CreateTableConfigurada)
        colunas = GetCamposConfigTabela(ambiente.conversaoAtualId, ATabela, ABaseConhecimento);
    else
        colunas = GetCamposCreateTableSQL(ambiente.conversaoAtualId, ATabela, ABaseConhecimento);
    if (colunas.trimmed().isEmpty()) {
        // A table without columns is never sent: some kinds (PostgreSQL) would create it.
        const QString motivo = MensagemTabelaSemCampos(ATabela);
        if (AMemo)
            AMemo->adicionar(motivo);
        else
            ambiente.ui.mostrarErro(motivo);
        AResultado.clear();
        return;
    }
    // With no key clause this gives, for example, CREATE TABLE T ( , then a carriage return, ID
    // INTEGER NOT NULL, another carriage return, and );.
    AResultado = cabecalho + CR + colunas + CR + clausulaChave + QStringLiteral(");");
}
