/*
 * Builds, for each supported database kind, a catalogue query that lists a table's primary-key
 * columns, then runs it on a connection and joins the column names. MontarConsultaChavePrimaria
 * picks the SQL text, its named parameters and a LeituraChave that says how the rows are read.
 * GetChavePrimaria binds those parameters, or runs the text as it is when there are none, and
 * walks the rows according to that LeituraChave to fill a ChavePrimaria. A failure is not raised:
 * the key list is replaced by a text beginning with "Erro:", which ChavePrimaria::falhou detects.
 */
#include "dbaccess/catalog/primary_keys.h"

#include "common/connection/database_kind.h"
#include "common/connection/db_connection.h"
#include "dbaccess/connection/firebird_names.h"
#include "dbaccess/dialect/qualified_names.h"
#include "dbaccess/dialect/target_identifiers.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Placeholder names bound by name with bindValue; they must match the spelling in the SQL texts
// below, colon included.
const QString kTabela = QStringLiteral(":TABELA");
const QString kSchema = QStringLiteral(":SCHEMA");
const QString kOwner = QStringLiteral(":POWNER");

// Bound values are trimmed, so blanks around a configured schema, owner or table name do not
// defeat the catalogue comparison.
QVariant texto(const QString& valor) { return QVariant(valor.trimmed()); }

// Returns the text up to the first '.', or the whole text when it has none: "dbo.Clientes" gives
// "dbo" and "dbo" stays "dbo".
QString antesDoPrimeiroPonto(const QString& texto)
{
    const qsizetype ponto = texto.indexOf(QLatin1Char('.'));
    return ponto < 0 ? texto : texto.left(ponto);
}

// The result begins with "Erro:", the prefix ChavePrimaria::falhou tests. The driver's message is
// placed between two fixed sentences.
QString mensagemErro(const QString& mensagem)
{
    return QStringLiteral("Erro: Ocorreu o Seguinte erro ao Consultar Chaves Primárias: ") + mensagem
         + QStringLiteral("Verifique o Driver se esta informado corretamente na segunda etapa.");
}

// Returns an empty string when the result has no column of that name, instead of failing.
QString valorCampo(const QSqlQuery& q, const QString& nome)
{
    // QSqlRecord finds names without regard to case (PostgreSQL folds aliases to lower case).
    const int i = q.record().indexOf(nome);
    if (i < 0)
        return {};
    const QString valor = q.value(i).toString().trimmed();
    // QIBASE hands catalogue names over as Latin-1: an accented key column would come back
    // garbled and the key statement would name a column that does not exist.
    return q.driver() && q.driver()->dbmsType() == QSqlDriver::Interbase ? NomeFirebirdLido(valor) : valor;
}

}  // namespace

// Each branch sets the SQL and the LeituraChave and adds its schema or owner parameter. It may
// also narrow nome to the bare table name, which is bound to :TABELA at the end. An unsupported
// kind, or a MySQL driver version other than "4" or "5", gives nullopt.
std::optional<ConsultaChavePrimaria> MontarConsultaChavePrimaria(const QString& tipo, const QString& tabela,
                                                                 const OpcoesChavePrimaria& opcoes)
{
    ConsultaChavePrimaria c;
    // Starts as the name the caller gave; the kind's branch may narrow it, and its final value is
    // what :TABELA receives.
    QString nome = tabela;
    if (IsFirebirdFamily(tipo)) {
        // Key columns come in their order inside the key's index. No schema is bound for this
        // kind, so :TABELA is the only parameter.
        c.sql = QStringLiteral(
            "SELECT IDX.RDB$FIELD_NAME AS CAMPO_CHAVE, TC.RDB$CONSTRAINT_NAME AS PK_NAME FROM RDB$RELATION_CONSTRAINTS TC "
            "INNER JOIN RDB$INDEX_SEGMENTS IDX ON (IDX.RDB$INDEX_NAME = TC.RDB$INDEX_NAME) WHERE TC.RDB$CONSTRAINT_TYPE = "
            "'PRIMARY KEY'  AND TC.RDB$RELATION_NAME = :TABELA ORDER BY IDX.RDB$FIELD_POSITION ");
        c.leitura = LeituraChave::CampoChaveEPkName;
    } else if (IsKind(tipo, DatabaseKind::MySQL)) {
        const QString versao = opcoes.driverVersaoMySQL.trimmed();
        // The version is compared exactly after trimming, so a value such as "5.0" falls to the
        // else branch and gives nullopt.
        if (versao == QLatin1String("5")) {
            c.sql = QStringLiteral(
                "SELECT COLUMN_NAME AS CAMPO_CHAVE FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = :TABELA  "
                "AND COLUMN_KEY = 'PRI'  AND TABLE_SCHEMA = :SCHEMA ");
            // In GetChavePrimaria, schemaMySQL is the connection's own database, so only the table
            // in that database is matched.
            c.parametros << qMakePair(kSchema, texto(opcoes.schemaMySQL));
            c.leitura = LeituraChave::CampoChave;
        } else if (versao == QLatin1String("4")) {
            // SHOW KEYS takes no parameters: the name goes in as a quoted identifier.
            QString identificador = SemAspasIdentificador(nome).trimmed();
            // Doubling each backtick keeps a name that contains one inside the quoted identifier:
            // a`b becomes `a``b`.
            identificador.replace(QLatin1Char('`'), QStringLiteral("``"));
            c.sql = QStringLiteral("SHOW KEYS FROM `") + identificador + QLatin1Char('`');
            c.leitura = LeituraChave::ShowKeysMySQL;
            // Returns before the :TABELA binding because the name is already in the text. The
            // empty parameter list makes GetChavePrimaria run this with exec(sql) and no prepare.
            return c;
        } else {
            return std::nullopt;
        }
    } else if (IsKind(tipo, DatabaseKind::SQLServer)) {
        c.sql = QStringLiteral(
            "SELECT CCU.COLUMN_NAME AS CAMPO_CHAVE, TC.CONSTRAINT_NAME AS PK_NAME FROM INFORMATION_SCHEMA.TABLE_CONSTRAINTS "
            "AS TC INNER JOIN INFORMATION_SCHEMA.CONSTRAINT_COLUMN_USAGE AS CCU ON TC.CONSTRAINT_NAME = CCU.CONSTRAINT_NAME "
            "WHERE TC.TABLE_SCHEMA = :SCHEMA  AND TC.TABLE_NAME = :TABELA  AND TC.CONSTRAINT_TYPE = 'PRIMARY KEY' ");
        // The schema is what GetNomeTabelaSchema gives for part 1, cut at its first '.'.
        const QString schema = antesDoPrimeiroPonto(GetNomeTabelaSchema(tipo, nome, 1, opcoes.configuracao));
        // Only a qualified name is narrowed to part 2; a bare name is bound as given.
        if (nome.contains(QLatin1Char('.')))
            nome = GetNomeTabelaSchema(tipo, nome, 2, opcoes.configuracao);
        c.parametros << qMakePair(kSchema, texto(SemAspasIdentificador(schema)));
        c.leitura = LeituraChave::CampoChaveEPkName;
    } else if (TipoSybase(tipo)) {
        // The constraint-type test is part of the LEFT JOIN condition on SYSCONSTRAINT, not of the
        // WHERE clause.
        c.sql = QStringLiteral(
                    "SELECT S.COLUMN_NAME AS CAMPO_CHAVE, C.CONSTRAINT_NAME AS PK_NAME FROM SYSCOLUMN S LEFT JOIN SYSTABLE T "
                    "ON T.TABLE_ID = S.TABLE_ID LEFT JOIN SYSUSERPERM P ON (P.USER_ID = T.CREATOR) LEFT JOIN SYSCONSTRAINT "
                    "C ON C.TABLE_ID = S.TABLE_ID")
              + QString(26, QLatin1Char(' '))
              + QStringLiteral("AND C.CONSTRAINT_TYPE = 'P' WHERE S.PKEY = 'Y'  AND T.TABLE_NAME = :TABELA  AND "
                               "P.USER_NAME = COALESCE(:POWNER, P.USER_NAME) ");
        // The owner comes from the table name when it carries one; otherwise the configured
        // ownerSybase is used.
        QString owner = GetNomeTabelaSchema(tipo, nome, 1, opcoes.configuracao);
        if (owner.trimmed().isEmpty())
            owner = opcoes.ownerSybase;
        // Unlike SQL Server, a Sybase name is always narrowed to part 2.
        nome = GetNomeTabelaSchema(tipo, nome, 2, opcoes.configuracao);
        // A blank owner goes in as NULL: any owner then matches.
        c.parametros << qMakePair(kOwner, owner.trimmed().isEmpty() ? QVariant(QMetaType::fromType<QString>())
                                                                     : texto(SemAspasIdentificador(owner)));
        c.leitura = LeituraChave::CampoChaveEPkName;
    } else if (IsKind(tipo, DatabaseKind::PostgreSQL)) {
        // The table is tied to its own schema: a same-named table of another schema
        // would otherwise add its key columns to this one.
        c.sql = QStringLiteral(
            "SELECT TA.ATTNAME AS CAMPO_CHAVE, IC.RELNAME AS PK_NAME FROM PG_CLASS BC, PG_CLASS IC, PG_INDEX I, "
            "PG_ATTRIBUTE TA, PG_ATTRIBUTE IA, PG_TABLES CL WHERE BC.OID = I.INDRELID  AND IC.OID = I.INDEXRELID  AND "
            "IA.ATTRELID = I.INDEXRELID  AND TA.ATTRELID = BC.OID  AND BC.RELNAME = :TABELA  AND TA.ATTRELID = "
            "I.INDRELID  AND TA.ATTNUM = I.INDKEY [IA.ATTNUM - 1]  AND CL.TABLENAME = BC.RELNAME  AND CL.SCHEMANAME = "
            ":SCHEMA  AND BC.RELNAMESPACE = (SELECT N.OID FROM PG_NAMESPACE N WHERE N.NSPNAME = CL.SCHEMANAME)  AND "
            "I.INDISPRIMARY ORDER BY TA.ATTNUM ");
        // A bare name takes the configured schema without its "." and stays bare.
        const QString schema = antesDoPrimeiroPonto(GetNomeTabelaSchema(tipo, nome, 1, opcoes.configuracao));
        // nome becomes part 3 of GetNomeTabelaSchema, which keeps a bare name bare.
        nome = GetNomeTabelaSchema(tipo, nome, 3, opcoes.configuracao);
        c.parametros << qMakePair(kSchema, texto(SemAspasIdentificador(schema)));
        c.leitura = LeituraChave::CampoChaveEPkName;
    } else if (IsKind(tipo, DatabaseKind::Oracle)) {
        // Only the configuration value "S" (default "N") binds the owner taken from the name.
        // Otherwise the query matches tables of the connected user (C.OWNER = USER). Both forms
        // list columns of unique ('U') as well as primary ('P') constraints, ordered by position.
        if (opcoes.configuracao(QStringLiteral("OWNER_TABLE_ORACLE"), QStringLiteral("N")) == QLatin1String("S")) {
            c.sql = QStringLiteral(
                "SELECT F.COLUMN_NAME AS CAMPO_CHAVE, C.CONSTRAINT_NAME AS PK_NAME FROM SYS.ALL_CONSTRAINTS C LEFT JOIN "
                "SYS.ALL_CONS_COLUMNS F ON (F.OWNER = C.OWNER AND F.CONSTRAINT_NAME = C.CONSTRAINT_NAME) WHERE C.OWNER = "
                ":SCHEMA  AND C.TABLE_NAME = :TABELA  AND (C.CONSTRAINT_TYPE = 'U' OR C.CONSTRAINT_TYPE = 'P') ORDER BY "
                "F.POSITION ");
            const QString schema = antesDoPrimeiroPonto(GetNomeTabelaSchema(tipo, nome, 1, opcoes.configuracao));
            nome = GetNomeTabelaSchema(tipo, nome, 3, opcoes.configuracao);
            c.parametros << qMakePair(kSchema, texto(SemAspasIdentificador(schema)));
        } else {
            c.sql = QStringLiteral(
                "SELECT F.COLUMN_NAME AS CAMPO_CHAVE, C.CONSTRAINT_NAME AS PK_NAME FROM SYS.ALL_CONSTRAINTS C LEFT JOIN "
                "SYS.ALL_CONS_COLUMNS F ON (F.OWNER = C.OWNER AND F.CONSTRAINT_NAME = C.CONSTRAINT_NAME) WHERE "
                "C.TABLE_NAME = :TABELA  AND (C.CONSTRAINT_TYPE = 'U' OR C.CONSTRAINT_TYPE = 'P')  AND C.OWNER = USER "
                "ORDER BY F.POSITION ");
        }
        c.leitura = LeituraChave::CampoChaveEPkName;
    } else if (IsKind(tipo, DatabaseKind::SQLite)) {
        // The table-valued form of table_info takes the name as a parameter.
        c.sql = QStringLiteral("SELECT name, pk FROM pragma_table_info(:TABELA) ORDER BY pk");
        // pk is 0 for non-key columns and the key position otherwise. ORDER BY pk puts the key
        // columns in key order after the zeros, and the zero rows are dropped when read.
        c.leitura = LeituraChave::PragmaSQLite;
    } else {
        return std::nullopt;
    }
    // The kinds that fold bare names find the table as their catalogue keeps it: a link
    // named PUBLIC.CLIENTES on PostgreSQL is the table clientes, one named "Clientes"
    // (quoted) the table Clientes.
    const bool dobra = IsKind(tipo, DatabaseKind::PostgreSQL) || IsFirebirdFamily(tipo) || IsKind(tipo, DatabaseKind::Oracle);
    // prepend puts :TABELA before any schema or owner parameter. Binding is by name, so the order
    // only affects the list.
    c.parametros.prepend(qMakePair(kTabela, texto(dobra ? NomeNoCatalogo(nome, tipo) : SemAspasIdentificador(nome))));
    return c;
}

// Builds the options with the connection's database name as the MySQL schema, then builds and runs
// the kind's query.
ChavePrimaria GetChavePrimaria(const QString& tipo, const QString& tabela, DbConnection& conexao,
                               const QString& ownerSybase, const QString& driverVersaoMySQL,
                               const LeitorConfiguracao& configuracao)
{
    ChavePrimaria resultado;
    const OpcoesChavePrimaria opcoes{ownerSybase, driverVersaoMySQL, conexao.settings().database.trimmed(), configuracao};
    const std::optional<ConsultaChavePrimaria> consulta = MontarConsultaChavePrimaria(tipo, tabela, opcoes);
    // For an unsupported kind, both fields come back empty, and falhou() does not report that as a
    // failure.
    if (!consulta || consulta->sql.trimmed().isEmpty())
        return resultado;

    // Adds ", " only after a non-blank list: key columns ID then SEQ give "ID, SEQ".
    auto anexar = [&](const QString& coluna) {
        if (!resultado.chaves.trimmed().isEmpty())
            resultado.chaves += QStringLiteral(", ");
        resultado.chaves += coluna;
    };
    QSqlQuery q(conexao.database());
    // The rows are read once, in order, so the query needs no scrolling.
    q.setForwardOnly(true);
    bool ok = false;
    if (consulta->parametros.isEmpty()) {
        ok = q.exec(consulta->sql);
    } else if (q.prepare(consulta->sql)) {
        for (const auto& [nome, valor] : consulta->parametros)
            q.bindValue(nome, valor);
        ok = q.exec();
    }
    if (!ok) {
        // On failure the key list holds the message and nomeConstraint stays empty.
        resultado.chaves = mensagemErro(q.lastError().text());
        return resultado;
    }
    while (q.next()) {
        switch (consulta->leitura) {
        case LeituraChave::PragmaSQLite:
            // Every column of a composite key has its position in pk (1, 2, ...).
            if (valorCampo(q, QStringLiteral("pk")).toInt() >= 1)
                anexar(valorCampo(q, QStringLiteral("name")));
            break;
        case LeituraChave::ShowKeysMySQL:
            if (valorCampo(q, QStringLiteral("Key_name")) == QLatin1String("PRIMARY"))
                anexar(valorCampo(q, QStringLiteral("Column_name")));
            break;
        case LeituraChave::CampoChave:
            anexar(valorCampo(q, QStringLiteral("CAMPO_CHAVE")));
            break;
        case LeituraChave::CampoChaveEPkName:
            anexar(valorCampo(q, QStringLiteral("CAMPO_CHAVE")));
            // Overwritten on each row, so the value from the last row is kept.
            resultado.nomeConstraint = valorCampo(q, QStringLiteral("PK_NAME"));
            break;
        }
    }
    // An error met while stepping rows replaces any columns already collected and clears the
    // constraint name, so a partial list is not returned as a success.
    if (q.lastError().isValid()) {
        resultado.chaves = mensagemErro(q.lastError().text());
        resultado.nomeConstraint.clear();
    }
    return resultado;
}
