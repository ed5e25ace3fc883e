/*
 * Schema helpers for tests over real bases. One builds a chain CIDADES, CLIENTES, PEDIDOS,
 * PEDIDOS_ITENS with keys, indexes and rows. Others describe a table's columns, primary key,
 * indexes and foreign keys, and dump its rows, as sorted lines free of case, quotes and the
 * "public." prefix, so different kinds compare equal. The last converts every link of a project
 * through ConverterTabelas and returns that run's log.
 */
#include "tests/desktop/wizard/step4_schema_helpers.h"

#include "common/runtime/dm_ostravelt.h"
#include "dbaccess/catalog/primary_keys.h"
#include "dbaccess/connection/connection_clone.h"
#include "dbaccess/ddl/foreign_key_catalog.h"
#include "dbaccess/ddl/index_catalog.h"
#include "engine/run/table_conversion.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// This configuration reader always returns the default it is given, so catalogue calls ignore
// stored settings.
const LeitorConfiguracao kPadroes = [](const QString&, const QString& padrao) { return padrao; };

// Upper-cases the name, strips double quotes and backticks, then drops a leading "PUBLIC.", e.g.
// public."Clientes" becomes CLIENTES.
QString semSchema(QString nome)
{
    nome = nome.toUpper();
    nome.remove(QLatin1Char('"'));
    nome.remove(QLatin1Char('`'));
    if (nome.startsWith(QLatin1String("PUBLIC.")))
        nome = nome.mid(7);
    return nome;
}

// Also removes spaces from a field list, e.g. "uf, cidade" becomes "UF,CIDADE".
QString campos(const QString& lista) { return semSchema(lista).remove(QLatin1Char(' ')); }

// Each foreign key is used either inline in its CREATE TABLE (SQLite) or in an ALTER TABLE ...
// ADD.
const char* const kFkClientes = "CONSTRAINT FK_CLIENTES_CIDADES FOREIGN KEY (UF, CIDADE) REFERENCES CIDADES (UF, CODIGO)";
const char* const kFkPedidos = "CONSTRAINT FK_PEDIDOS_CLIENTES FOREIGN KEY (CLIENTE) REFERENCES CLIENTES (ID)";
const char* const kFkItens =
    "CONSTRAINT FK_ITENS_PEDIDOS FOREIGN KEY (PEDIDO) REFERENCES PEDIDOS (ID) ON DELETE CASCADE";

}  // namespace

void CriarEsquemaEncadeado(BaseDeTeste& base)
{
    // SQLite takes no ALTER TABLE ... ADD CONSTRAINT: there the foreign keys are declared
    // with their tables.
    const bool sqlite = base.base() == BaseReal::SQLite;
    // Returns no statement on SQLite, else the ALTER TABLE that adds the key.
    auto chave = [sqlite](const char* tabela, const char* definicao) {
        return sqlite ? QStringList{}
                      : QStringList{QStringLiteral("ALTER TABLE %1 ADD %2").arg(QLatin1String(tabela), QLatin1String(definicao))};
    };
    // Returns ", CONSTRAINT ..." for SQLite and an empty string otherwise, filled into the %1 of
    // the table's CREATE.
    auto embutida = [sqlite](const char* definicao) {
        return sqlite ? QStringLiteral(", ") + QLatin1String(definicao) : QString();
    };
    QStringList comandos{
        QStringLiteral("CREATE TABLE CIDADES (UF CHAR(2) NOT NULL, CODIGO INTEGER NOT NULL, NOME VARCHAR(60) NOT NULL, "
                       "CONSTRAINT PK_CIDADES PRIMARY KEY (UF, CODIGO))"),
        QStringLiteral("CREATE TABLE CLIENTES (ID INTEGER NOT NULL, NOME VARCHAR(60), EMAIL VARCHAR(80), UF CHAR(2), "
                       "CIDADE INTEGER, CONSTRAINT PK_CLIENTES PRIMARY KEY (ID), "
                       "CONSTRAINT UNQ_CLIENTES_EMAIL UNIQUE (EMAIL)%1)")
            .arg(embutida(kFkClientes)),
        QStringLiteral("CREATE INDEX IDX_CLIENTES_NOME ON CLIENTES (NOME)"),
        QStringLiteral("CREATE TABLE PEDIDOS (ID INTEGER NOT NULL, NUMERO VARCHAR(20) NOT NULL, CLIENTE INTEGER NOT NULL, "
                       "VALOR NUMERIC(12,2), CONSTRAINT PK_PEDIDOS PRIMARY KEY (ID)%1)")
            .arg(embutida(kFkPedidos)),
        QStringLiteral("CREATE UNIQUE INDEX IDX_PEDIDOS_NUMERO ON PEDIDOS (NUMERO)"),
        QStringLiteral("CREATE TABLE PEDIDOS_ITENS (PEDIDO INTEGER NOT NULL, ITEM INTEGER NOT NULL, PRODUTO VARCHAR(40), "
                       "QUANTIDADE NUMERIC(10,2), CONSTRAINT PK_PEDIDOS_ITENS PRIMARY KEY (PEDIDO, ITEM)%1)")
            .arg(embutida(kFkItens)),
        QStringLiteral("CREATE INDEX IDX_ITENS_PRODUTO ON PEDIDOS_ITENS (PRODUTO, QUANTIDADE)"),
    };
    // The ALTERs run after every table exists, so each referenced table is already there.
    comandos << chave("CLIENTES", kFkClientes) << chave("PEDIDOS", kFkPedidos) << chave("PEDIDOS_ITENS", kFkItens);
    // Rows go in parents first (cities, clients, orders, items), so each foreign key already has
    // its target row. Client 2's NULL e-mail leaves the UNIQUE constraint unaffected.
    comandos << QStringList{
        QStringLiteral("INSERT INTO CIDADES (UF, CODIGO, NOME) VALUES ('SP', 1, 'São Paulo')"),
        QStringLiteral("INSERT INTO CIDADES (UF, CODIGO, NOME) VALUES ('RJ', 1, 'Niterói')"),
        QStringLiteral("INSERT INTO CLIENTES (ID, NOME, EMAIL, UF, CIDADE) VALUES (1, 'Ana', 'ana@x.br', 'SP', 1)"),
        QStringLiteral("INSERT INTO CLIENTES (ID, NOME, EMAIL, UF, CIDADE) VALUES (2, 'Bruno', NULL, 'RJ', 1)"),
        QStringLiteral("INSERT INTO CLIENTES (ID, NOME, EMAIL, UF, CIDADE) VALUES (3, 'Carla', 'carla@x.br', 'SP', 1)"),
        QStringLiteral("INSERT INTO PEDIDOS (ID, NUMERO, CLIENTE, VALOR) VALUES (10, 'P-10', 1, 10.50)"),
        QStringLiteral("INSERT INTO PEDIDOS (ID, NUMERO, CLIENTE, VALOR) VALUES (11, 'P-11', 3, 99.90)"),
        QStringLiteral("INSERT INTO PEDIDOS_ITENS (PEDIDO, ITEM, PRODUTO, QUANTIDADE) VALUES (10, 1, 'Caneta', 2.50)"),
        QStringLiteral("INSERT INTO PEDIDOS_ITENS (PEDIDO, ITEM, PRODUTO, QUANTIDADE) VALUES (10, 2, 'Lápis', 1)"),
        QStringLiteral("INSERT INTO PEDIDOS_ITENS (PEDIDO, ITEM, PRODUTO, QUANTIDADE) VALUES (11, 1, 'Caderno', 3)"),
    };
    base.executar(comandos);
}

// Unquoted names reach PostgreSQL in lower case and are listed under public, e.g. "CLIENTES"
// becomes "public.clientes". On other kinds the name is returned unchanged.
QString NomeNaBase(BaseDeTeste& base, const QString& tabela)
{
    return base.base() == BaseReal::PostgreSQL ? QStringLiteral("public.") + tabela.toLower() : tabela;
}

QStringList EsquemaDaTabela(BaseDeTeste& base, const QString& tabela, bool indices, bool chaves)
{
    const QString tipo = base.tipoBase();
    DbConnection& conexao = base.conexao();
    QStringList r;
    QSqlQuery q(conexao.database());
    QStringList colunas;
    // WHERE 1 = 0 gives the column names without reading rows. A failing query leaves the list
    // empty, so the result reads "COLUMNS: ".
    if (q.exec(QStringLiteral("SELECT * FROM ") + tabela + QStringLiteral(" WHERE 1 = 0")))
        for (int i = 0; i < q.record().count(); ++i)
            colunas << q.record().fieldName(i).toUpper();
    // The query and its result are released before the catalogue calls run on the same connection.
    q = QSqlQuery();
    r << QStringLiteral("COLUMNS: ") + colunas.join(QLatin1Char(','));
    r << QStringLiteral("PK: ") + campos(GetChavePrimaria(tipo, tabela, conexao, QString(), QStringLiteral("5"), kPadroes).chaves);
    if (indices)
        for (const IndiceTabela& i : GetIndicesTabela(tabela, tipo, conexao, kPadroes))
            r << QStringLiteral("INDEX %1(%2)").arg(semSchema(i.INDEXNAME), campos(i.FIELDSINDEX));
    if (chaves)
        for (const ChaveEstrangeira& c : GetForeignKeysTabela(tabela, tipo, conexao, kPadroes))
            r << QStringLiteral("FK %1(%2) -> %3(%4)")
                     .arg(semSchema(c.NOMEFKATUAL), campos(c.CAMPOATUAL), semSchema(c.NOMETABORGFK), campos(c.NOMECAMPORGFK));
    // Sorting makes the result independent of the order in which the catalogue returns entries.
    r.sort();
    return r;
}

QStringList ConteudoDaTabela(BaseDeTeste& base, const QString& tabela)
{
    QSqlQuery q(base.conexao().database());
    // With HighPrecision, Qt returns numeric values as strings instead of doubles, so decimals are
    // not rounded through floating point.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    QStringList r;
    if (!q.exec(QStringLiteral("SELECT * FROM ") + tabela))
        return {QStringLiteral("erro: ") + tabela};
    while (q.next()) {
        QStringList valores;
        for (int i = 0; i < q.record().count(); ++i) {
            // NULL becomes "<null>". Trimming removes the padding of CHAR values.
            QString v = q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString().trimmed();
            bool numero = false;
            const double d = v.toDouble(&numero);
            // Decimal columns read as "1" on some kinds and "1.00" on others; only integer
            // columns keep their text.
            const int tipo = q.record().field(i).metaType().id();
            const bool inteiro = tipo == QMetaType::Int || tipo == QMetaType::LongLong || tipo == QMetaType::Short
                                 || tipo == QMetaType::UInt || tipo == QMetaType::ULongLong;
            // Any numeric text outside an integer column is reformatted with two decimals, e.g.
            // "10.5" becomes "10.50" and "2" becomes "2.00".
            if (numero && !inteiro)
                v = QString::number(d, 'f', 2);
            valores << v;
        }
        r << valores.join(QLatin1Char('|'));
    }
    // The SELECT has no ORDER BY, so the rows are sorted to compare.
    r.sort();
    return r;
}

QStringList ConverterLigacoes(ProjetoEtapa4& p)
{
    QStringList tabelas;
    for (const QVariantList& l :
         p.kb.linhas(QStringLiteral("SELECT VESK_CONVERSAO_TABELAS_ID, VESK_CONVERSAO_TABELA_DESTINO FROM "
                                    "VESK_CONVERSAO_TABELAS WHERE VESK_CONVERSAO_ID = ? ORDER BY VESK_CONVERSAO_ORDEM"),
                     {p.projeto}))
        tabelas << l[1].toString().trimmed() + QLatin1Char('(') + l[0].toString() + QLatin1Char(')');
    auto memo = std::make_shared<MemoLista>();
    ParametrosConverterTabelas par;
    par.tabelas = tabelas.join(QLatin1Char('\r'));
    par.threadId = 77;
    par.controles.MemLogs = memo;
    par.TpBaseOrg = p.origem.tipoBase();
    par.TpBaseDest = p.destino.tipoBase();
    par.conexaoOrigem = CopiarConexao(p.origem.conexao());
    par.conexaoDestino = CopiarConexao(p.destino.conexao());
    par.conexaoVesk = CopiarConexao(p.kb.conexao());
    par.ConversaoId = p.projeto;
    ConverterTabelas(par, {p.dm().registroThreads(), p.t.ui});
    // The memo's lines are read once ConverterTabelas has returned.
    return memo->linhas();
}
