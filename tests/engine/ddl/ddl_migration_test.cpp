// A source schema of eight related tables (composite keys, unique and plain indexes, a
// chain of foreign keys and a self-reference, the common column types, accented names) is
// recreated in another real kind through the DDL routines, as the table-linking step would:
// CREATE TABLE, primary key, indexes, then the foreign keys once every table exists. The
// target's own catalogue is read back and compared with the source's; then the rows of every
// table are converted by the conversion run and land identical.
#include "tests/engine/run/conversion_fixture.h"

#include "common/config/settings_store.h"
#include "dbaccess/catalog/catalog_columns.h"
#include "dbaccess/catalog/catalog_tables.h"
#include "dbaccess/catalog/primary_keys.h"
#include "dbaccess/connection/connection_query.h"
#include "dbaccess/ddl/create_table.h"
#include "dbaccess/ddl/foreign_key_statements.h"
#include "dbaccess/ddl/index_statements.h"
#include "dbaccess/dialect/qualified_names.h"
#include "dbaccess/dialect/target_identifiers.h"
#include "dbaccess/dialect/target_table_statements.h"
#include "tests/support/qt_printers.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {

// ---- the source schema, per source kind ----

QString tipoNaOrigem(BaseReal base, const QString& generico)
{
    // Turns the fixture's generic type codes into the source kind's own types. TXT60 gives
    // VARCHAR(60), NUM12_2 gives NUMERIC(12,2), and FLOAT, TS, MEMO and BIN are picked per kind.
    // Any other code passes through as already valid in every kind.
    const bool pg = base == BaseReal::PostgreSQL;
    const bool my = base == BaseReal::MariaDB;
    if (generico.startsWith(QLatin1String("TXT")))
        return QStringLiteral("VARCHAR(%1)").arg(generico.mid(3));
    if (generico.startsWith(QLatin1String("NUM")))
        return QStringLiteral("NUMERIC(%1)").arg(generico.mid(3).replace(QLatin1Char('_'), QLatin1Char(',')));
    if (generico == QLatin1String("FLOAT"))
        return pg ? QStringLiteral("DOUBLE PRECISION") : my ? QStringLiteral("DOUBLE") : QStringLiteral("REAL");
    if (generico == QLatin1String("TS"))
        return my ? QStringLiteral("DATETIME") : QStringLiteral("TIMESTAMP");
    if (generico == QLatin1String("MEMO"))
        return my ? QStringLiteral("MEDIUMTEXT") : QStringLiteral("TEXT");
    if (generico == QLatin1String("BIN"))
        return pg ? QStringLiteral("BYTEA") : my ? QStringLiteral("LONGBLOB") : QStringLiteral("BLOB");
    return generico;   // INTEGER, SMALLINT, BIGINT, BOOLEAN, DATE, TIME
}

// Columns as "name TYPE [NOT NULL]"; constraints as given.
QString criarTabela(BaseReal base, const QString& nome, const QStringList& colunas, const QStringList& restricoes = {})
{
    // Each column is split on single spaces, so a name must hold no space, the type code is always
    // the second word and each column text needs at least two words. "preço NUM12_2" becomes
    // "preço NUMERIC(12,2)", while a trailing NOT NULL is kept as it was.
    QStringList partes;
    for (const QString& c : colunas) {
        QStringList p = c.split(QLatin1Char(' '));
        p[1] = tipoNaOrigem(base, p[1]);
        partes << p.join(QLatin1Char(' '));
    }
    // Constraints come after all the columns, in the order given.
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(nome, (partes + restricoes).join(QStringLiteral(", ")));
}

// Returns the statements in the order they must run: the eight CREATE TABLE first, unique keys
// inline. After them come the four indexes and the seven foreign keys. Adding the keys with ALTER
// TABLE once every table exists lets categorias refer to itself.
QStringList esquemaOrigem(BaseReal b)
{
    // SQLite keeps its foreign keys and indexes to itself (its catalogue is not read for
    // them); the other kinds get them after the tables.
    QStringList s{
        criarTabela(b, QStringLiteral("categorias"),
                    {QStringLiteral("id INTEGER NOT NULL"), QStringLiteral("nome TXT60 NOT NULL"),
                     QStringLiteral("descrição TXT200"), QStringLiteral("pai_id INTEGER")},
                    {QStringLiteral("CONSTRAINT pk_categorias PRIMARY KEY (id)"),
                     QStringLiteral("CONSTRAINT unq_categorias_nome UNIQUE (nome)")}),
        criarTabela(b, QStringLiteral("produtos"),
                    {QStringLiteral("id INTEGER NOT NULL"), QStringLiteral("código TXT20 NOT NULL"),
                     QStringLiteral("nome TXT80 NOT NULL"), QStringLiteral("preço NUM12_2"), QStringLiteral("peso FLOAT"),
                     QStringLiteral("ativo BOOLEAN"), QStringLiteral("categoria_id INTEGER"), QStringLiteral("criado TS"),
                     QStringLiteral("obs MEMO")},
                    {QStringLiteral("CONSTRAINT pk_produtos PRIMARY KEY (id)")}),
        criarTabela(b, QStringLiteral("clientes"),
                    {QStringLiteral("id INTEGER NOT NULL"), QStringLiteral("nome TXT60 NOT NULL"),
                     QStringLiteral("cidade TXT40"), QStringLiteral("email TXT80"), QStringLiteral("nascimento DATE"),
                     QStringLiteral("limite NUM12_2")},
                    {QStringLiteral("CONSTRAINT pk_clientes PRIMARY KEY (id)"),
                     QStringLiteral("CONSTRAINT unq_clientes_email UNIQUE (email)")}),
        criarTabela(b, QStringLiteral("pedidos"),
                    {QStringLiteral("id INTEGER NOT NULL"), QStringLiteral("cliente_id INTEGER NOT NULL"),
                     QStringLiteral("data DATE"), QStringLiteral("hora TIME"), QStringLiteral("total NUM14_2")},
                    {QStringLiteral("CONSTRAINT pk_pedidos PRIMARY KEY (id)")}),
        criarTabela(b, QStringLiteral("itens_pedido"),
                    {QStringLiteral("pedido_id INTEGER NOT NULL"), QStringLiteral("seq SMALLINT NOT NULL"),
                     QStringLiteral("produto_id INTEGER NOT NULL"), QStringLiteral("quantidade INTEGER"),
                     QStringLiteral("preço NUM12_2")},
                    {QStringLiteral("CONSTRAINT pk_itens_pedido PRIMARY KEY (pedido_id, seq)")}),
        criarTabela(b, QStringLiteral("entregas"),
                    {QStringLiteral("pedido_id INTEGER NOT NULL"), QStringLiteral("seq SMALLINT NOT NULL"),
                     QStringLiteral("numero INTEGER NOT NULL"), QStringLiteral("endereço TXT120"),
                     QStringLiteral("entregue TS")},
                    {QStringLiteral("CONSTRAINT pk_entregas PRIMARY KEY (pedido_id, seq, numero)")}),
        criarTabela(b, QStringLiteral("arquivos"),
                    {QStringLiteral("id BIGINT NOT NULL"), QStringLiteral("nome TXT60"), QStringLiteral("conteudo BIN"),
                     QStringLiteral("tamanho BIGINT")},
                    {QStringLiteral("CONSTRAINT pk_arquivos PRIMARY KEY (id)")}),
        criarTabela(b, QStringLiteral("produção"),
                    {QStringLiteral("lote TXT20 NOT NULL"), QStringLiteral("produto_id INTEGER NOT NULL"),
                     QStringLiteral("quantidade NUM10_3")},
                    {QStringLiteral("CONSTRAINT pk_producao PRIMARY KEY (lote)")}),
    };
    // For SQLite only the table statements are returned, so an SQLite source has no index or
    // foreign key beyond its inline constraints.
    if (b == BaseReal::SQLite)
        return s;
    // produtos takes two indexes and entregas one composite foreign key; the counts checked near
    // the end of the test rely on these.
    s << QStringLiteral("CREATE INDEX idx_produtos_nome ON produtos (nome)")
      << QStringLiteral("CREATE UNIQUE INDEX idx_produtos_codigo ON produtos (código)")
      << QStringLiteral("CREATE INDEX idx_clientes_nome_cidade ON clientes (nome, cidade)")
      << QStringLiteral("CREATE INDEX idx_pedidos_data ON pedidos (data)")
      << QStringLiteral("ALTER TABLE categorias ADD CONSTRAINT fk_categorias_pai FOREIGN KEY (pai_id) "
                        "REFERENCES categorias (id) ON DELETE SET NULL")
      << QStringLiteral("ALTER TABLE produtos ADD CONSTRAINT fk_produtos_categoria FOREIGN KEY (categoria_id) "
                        "REFERENCES categorias (id) ON DELETE CASCADE")
      << QStringLiteral("ALTER TABLE pedidos ADD CONSTRAINT fk_pedidos_cliente FOREIGN KEY (cliente_id) "
                        "REFERENCES clientes (id) ON UPDATE CASCADE")
      << QStringLiteral("ALTER TABLE itens_pedido ADD CONSTRAINT fk_itens_pedido FOREIGN KEY (pedido_id) "
                        "REFERENCES pedidos (id) ON DELETE CASCADE")
      << QStringLiteral("ALTER TABLE itens_pedido ADD CONSTRAINT fk_itens_produto FOREIGN KEY (produto_id) "
                        "REFERENCES produtos (id)")
      << QStringLiteral("ALTER TABLE entregas ADD CONSTRAINT fk_entregas_item FOREIGN KEY (pedido_id, seq) "
                        "REFERENCES itens_pedido (pedido_id, seq) ON DELETE CASCADE ON UPDATE CASCADE")
      << QStringLiteral("ALTER TABLE produção ADD CONSTRAINT fk_producao_produto FOREIGN KEY (produto_id) "
                        "REFERENCES produtos (id)");
    return s;
}

// The tables in an order that satisfies their foreign keys.
const QStringList kTabelas{QStringLiteral("categorias"), QStringLiteral("produtos"),     QStringLiteral("clientes"),
                           QStringLiteral("pedidos"),    QStringLiteral("itens_pedido"), QStringLiteral("entregas"),
                           QStringLiteral("arquivos"),   QStringLiteral("produção")};

// Prepares one INSERT per row, with one placeholder per value, so each row must give every column
// in table order. An ASSERT here only leaves this helper, which is why the test checks
// HasFatalFailure() after inserting.
void inserir(BaseDeTeste& base, const QString& tabela, const QList<QVariantList>& linhas)
{
    for (const QVariantList& valores : linhas) {
        QSqlQuery q(base.conexao().database());
        QStringList marcas;
        for (int i = 0; i < valores.size(); ++i)
            marcas << QStringLiteral("?");
        // The table name goes into the text unquoted, so accented names such as produção must be
        // accepted bare by every source kind.
        ASSERT_TRUE(q.prepare(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(tabela, marcas.join(QLatin1Char(',')))));
        for (const QVariant& v : valores)
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << tabela.toStdString() << ": " << q.lastError().text().toStdString();
    }
}

// The rows are inserted in kTabelas order so every foreign key finds its parent. Categories 2 and
// 3 point at 1, inserted just before them in the same call. The values cover nulls, both quote
// kinds, semicolons, a newline, a backslash, accented text, a negative decimal, a 64-bit key and
// binary data.
void inserirLinhasOrigem(BaseDeTeste& b)
{
    const QVariant nulo;
    // One date-time reused in produtos and entregas.
    const QDateTime criado(QDate(2024, 1, 2), QTime(3, 4, 5));
    inserir(b, QStringLiteral("categorias"),
            {{1, QStringLiteral("Papelaria"), QStringLiteral("Canetas, lápis e réguas"), nulo},
             {2, QStringLiteral("Canetas"), nulo, 1},
             {3, QStringLiteral("Lápis \"HB\" d'água"), QStringLiteral("Ângulo; ç ã õ ü"), 1}});
    inserir(b, QStringLiteral("produtos"),
            {{10, QStringLiteral("CAN-01"), QStringLiteral("Caneta azul"), QStringLiteral("2.50"), 0.015, true, 2, criado,
              QStringLiteral("Linha 1\nLinha 2 com barra \\ e aspas '")},
             {11, QStringLiteral("LAP-HB"), QStringLiteral("Lápis HB"), QStringLiteral("-0.01"), 12.5, false, 3,
              QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)), nulo},
             {12, QStringLiteral("REG-30"), QStringLiteral("Régua 30cm"), nulo, nulo, nulo, nulo, nulo, nulo}});
    inserir(b, QStringLiteral("clientes"),
            {{1, QStringLiteral("José D'Ávila"), QStringLiteral("São Paulo"), QStringLiteral("jose@exemplo.com.br"),
              QDate(1980, 2, 29), QStringLiteral("1234.56")},
             {2, QStringLiteral("Ângela Übersee"), QStringLiteral("Rio"), nulo, QDate(2000, 12, 31),
              QStringLiteral("9999999999.99")}});
    inserir(b, QStringLiteral("pedidos"),
            {{100, 1, QDate(2024, 5, 6), QTime(8, 30, 0), QStringLiteral("27.50")},
             {101, 2, QDate(2024, 5, 7), QTime(23, 59, 59), nulo}});
    inserir(b, QStringLiteral("itens_pedido"),
            {{100, 1, 10, 3, QStringLiteral("2.50")}, {100, 2, 11, 2, QStringLiteral("10.00")}, {101, 1, 12, 1, nulo}});
    inserir(b, QStringLiteral("entregas"),
            {{100, 1, 1, QStringLiteral("Rua das Flores, 123 - Jardim São José"), criado}, {100, 1, 2, nulo, nulo}});
    inserir(b, QStringLiteral("arquivos"),
            {{Q_INT64_C(5000000000), QStringLiteral("logo.bin"), QByteArray("\x00\x01\x02\xFF\xFE\x00zz", 8), Q_INT64_C(8)},
             {Q_INT64_C(-1), QStringLiteral("vazio"), nulo, nulo}});
    inserir(b, QStringLiteral("produção"),
            {{QStringLiteral("L-001"), 10, QStringLiteral("1500.125")}, {QStringLiteral("L-002"), 11, QStringLiteral("0.001")}});
}

// ---- what a catalogue says of a table ----

// One text per field: its name and its type family, with what must survive the trip.
struct CampoLido {
    // Upper case, so kinds that fold names differently still compare equal.
    QString nome;      // upper case
    QString familia;   // I16, I32, I64, S<n>, M, N<scale>, F, B, D, T, DT, BL
    // The target may widen: the test requires only that it is at least the source's.
    int precisao = 0;
    // Taken from the field's Required flag, the column's NOT NULL.
    bool obrigatorio = false;
};

// Folds the field types that different kinds report into one family each, so a source and a target
// of different kinds compare equal. String families carry their Size, so VARCHAR(60) reads as S60.
// Decimal families carry Size as well, which TextoCanonico reads as the scale.
QString familia(const TFieldDef& c)
{
    using enum TFieldType;
    switch (c.DataType) {
    case ftSmallint: return QStringLiteral("I16");
    case ftInteger:
    case ftAutoInc:
    case ftWord: return QStringLiteral("I32");
    case ftLargeint: return QStringLiteral("I64");
    case ftString:
    case ftWideString: return QStringLiteral("S%1").arg(c.Size);
    case ftMemo:
    case ftFmtMemo:
    case ftWideMemo:
    case ftOraClob: return QStringLiteral("M");
    case ftBCD:
    case ftFMTBcd:
    case ftCurrency: return QStringLiteral("N%1").arg(c.Size);
    case ftFloat:
    case ftSingle: return QStringLiteral("F");
    case ftBoolean: return QStringLiteral("B");
    case ftDate: return QStringLiteral("D");
    case ftTime: return QStringLiteral("T");
    case ftDateTime:
    case ftTimeStamp: return QStringLiteral("DT");
    case ftBlob:
    case ftBytes:
    case ftVarBytes:
    case ftOraBlob: return QStringLiteral("BL");
    // An unlisted type keeps its own type name, so it matches only the very same type on the other
    // side.
    default: return NomeFieldType(c.DataType);
    }
}

QList<CampoLido> camposDe(BaseDeTeste& base, const QString& tabela)
{
    ConnectionQuery q(base.conexao().layer(), &base.conexao());
    // The WHERE 0 = 1 returns no rows, so opening gives only the field list, in the table's column
    // order, which the test compares by position.
    q.setSQL(QStringLiteral("SELECT * FROM ") + tabela + QStringLiteral(" WHERE 0 = 1"));
    q.open();
    QList<CampoLido> campos;
    for (const TFieldDef& c : CamposComCatalogo(q, tabela))
        campos << CampoLido{c.FieldName.toUpper(), familia(c), c.Precision, c.Required};
    return campos;
}

// The family a created column reads back as: the source's, except that an SQLite INTEGER
// holds 64 bits and so becomes the 64-bit integer of any other kind.
QString familiaCriada(const CampoLido& c, const QString& tipoOrigem, const QString& tipoDestino)
{
    const QString sqlite = QStringLiteral("SQLite");
    // A source SQLite INTEGER read as I32 must read back as I64 in PostgreSQL, MariaDB or
    // Firebird; from SQLite to SQLite it stays I32.
    if (c.familia == QLatin1String("I32") && tipoOrigem == sqlite && tipoDestino != sqlite)
        return QStringLiteral("I64");
    return c.familia;
}

// The key under which listar files each listed name; the test looks names up by the upper-cased
// kTabelas entry, so the two must meet.
QString nomeSimples(const QString& listado) { return NomeSemAspas(ParteAposPonto(listado)).toUpper(); }

// A decimal text with exactly the scale's places (a number read back as a double first
// keeps its shortest text).
QString decimalNaEscala(QString texto, int escala)
{
    // A text in exponent form is first written out in fixed form with the scale's places, so
    // "1e-06" at scale 6 gives "0.000001".
    if (texto.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        texto = QString::number(texto.toDouble(), 'f', escala);
    QString inteira = texto.section(QLatin1Char('.'), 0, 0);
    QString fracao = texto.section(QLatin1Char('.'), 1);
    // The fraction is padded with zeros and cut to the scale, never rounded. At scale 2, "2.5"
    // gives "2.50"; at scale 3, "1500.1254" gives "1500.125"; at scale 0, "12.000" gives "12".
    fracao = (fracao + QString(escala, QLatin1Char('0'))).left(escala);
    // A text with no integer digits before the point gets a leading zero: ".5" reads as "0.5" and
    // "-.5" as "-0.5".
    if (inteira.isEmpty() || inteira == QLatin1String("-"))
        inteira += QLatin1Char('0');
    return escala > 0 ? inteira + QLatin1Char('.') + fracao : inteira;
}

// A date, time or date-time whichever way a kind hands it back (SQLite keeps the text the
// run wrote in its formats).
QString dataHora(const QVariant& v, const QString& familia)
{
    // Each format is tried on the text cut to that format's length, so fractional seconds or a
    // zone after it do not stop a match. The first format that gives a valid value wins, since the
    // later ones are skipped once dt is valid.
    static const QStringList formatos{QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-ddTHH:mm:ss"),
                                      QStringLiteral("MM/dd/yyyy HH:mm:ss"), QStringLiteral("yyyy-MM-dd"),
                                      QStringLiteral("MM/dd/yyyy"), QStringLiteral("HH:mm:ss")};
    QDateTime dt;
    if (v.typeId() == QMetaType::QDateTime)
        dt = v.toDateTime();
    else if (v.typeId() == QMetaType::QDate)
        dt = QDateTime(v.toDate(), QTime(0, 0));
    else if (v.typeId() == QMetaType::QTime)
        dt = QDateTime(QDate(2000, 1, 1), v.toTime());
    else
        for (const QString& f : formatos)
            if (!dt.isValid())
                dt = QDateTime::fromString(v.toString().left(f.size()), f);
    // The family picks which part is kept, so a date-only column that one kind hands back as a
    // date-time still compares as its date.
    if (familia == QLatin1String("D"))
        return dt.date().toString(Qt::ISODate);
    if (familia == QLatin1String("T"))
        return dt.time().toString(QStringLiteral("HH:mm:ss"));
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// One text per value of the column's family, whichever way the kind hands it back.
QString TextoCanonico(const QVariant& v, const QString& familia)
{
    // A missing value and SQL NULL both become the word NULL, which differs from an empty text.
    if (!v.isValid() || v.isNull())
        return QStringLiteral("NULL");
    if (familia == QLatin1String("B")) {
        // "true", "t" and "1" in any case count as true; every other value, "false" and "f"
        // included, counts as false.
        const QString t = v.toString().toLower();
        return t == QLatin1String("true") || t == QLatin1String("t") || t == QLatin1String("1") ? QStringLiteral("1")
                                                                                                 : QStringLiteral("0");
    }
    if (familia.startsWith(QLatin1Char('N')))
        return decimalNaEscala(v.toString(), familia.mid(1).toInt());
    // Fifteen significant digits, so a float that two drivers hand back with slightly different
    // last digits still compares equal.
    if (familia == QLatin1String("F"))
        return QString::number(v.toDouble(), 'g', 15);
    if (familia == QLatin1String("D") || familia == QLatin1String("T") || familia == QLatin1String("DT"))
        return dataHora(v, familia);
    // Binary values compare as lower-case hex of their bytes, so zero bytes take part in the
    // comparison.
    if (familia == QLatin1String("BL"))
        return QString::fromLatin1(v.toByteArray().toHex());
    // A text handed back as bytes is read as UTF-8, so it meets the other side's string.
    if (v.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray());
    return v.toString();
}

}  // namespace

// ---- the test ----

namespace {


// Parameterised by a source and target pair; the list of pairs is at the end of the file.
class MigracaoDDL : public ::testing::TestWithParam<ParBases> {};

}  // namespace

TEST_P(MigracaoDDL, SchemaIsRecreatedAndRowsLandIdentical)
{
    ConversaoDeTeste t(GetParam().origem, GetParam().destino);
    EXIGIR_BASE(t.origem());
    EXIGIR_BASE(t.destino());
    t.origem().executar(esquemaOrigem(GetParam().origem));
    inserirLinhasOrigem(t.origem());
    // inserir's ASSERTs only leave the helper, so a failed insert is caught here before the DDL
    // runs.
    ASSERT_FALSE(HasFatalFailure());

    const QString tipoOrigem = t.origem().tipoBase();
    const QString tipoDestino = t.destino().tipoBase();
    // Collects what the DDL routines report to the user; the test requires that no error was
    // reported.
    RecordingUiHooks ui;
    const LeitorConfiguracao config = LeitorConfiguracaoBase(t.kb().conexao(), ui);
    DbConnection& origem = t.origem().conexao();
    DbConnection& destino = t.destino().conexao();
    // The catalogue and DDL routines take a connection in one of two slots chosen by its layer, so
    // every call below passes it in one slot and nullptr in the other.
    const bool zOrigem = origem.layer() == Layer::Zeos;
    const bool zDestino = destino.layer() == Layer::Zeos;

    // The tables as each side lists them, by their bare upper-case names.
    auto listar = [&](DbConnection& c, const QString& tipo, bool zeos) {
        QMap<QString, QString> nomes;
        for (const QString& n : ListaTabelas(tipo, zeos ? nullptr : &c, zeos ? &c : nullptr, config))
            nomes.insert(nomeSimples(n), n);
        return nomes;
    };
    const QMap<QString, QString> nomesOrigem = listar(origem, tipoOrigem, zOrigem);
    // The source must list exactly the eight fixture tables; on failure the keys that were found
    // are printed.
    ASSERT_EQ(nomesOrigem.size(), kTabelas.size()) << nomesOrigem.keys().join(QLatin1Char(' ')).toStdString();

    AmbienteCreateTable ambiente(ui);
    ambiente.configuracao = config;
    ambiente.conversaoAtualId = t.projeto();
    ambiente.tipoBaseOrigem = tipoOrigem;
    // The same driver version, "5", is given to every routine below that takes one.
    ambiente.driverVersaoOrigem = QStringLiteral("5");
    // Texts starting with MSG and blank texts are skipped, and a text starting with "Erro:" fails.
    // The rest is split on ';' and each piece runs alone, so a generated statement must hold no
    // ';' of its own. An ASSERT here only leaves the lambda, hence the HasFatalFailure() checks
    // after each call.
    auto executarTexto = [&](const QString& texto) {
        if (texto.startsWith(QLatin1String("MSG")) || texto.trimmed().isEmpty())
            return;
        ASSERT_FALSE(texto.startsWith(QLatin1String("Erro:"))) << texto.toStdString();
        for (const QString& comando : texto.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            if (!comando.trimmed().isEmpty()) {
                ASSERT_NO_THROW(t.destino().executar({comando})) << comando.toStdString();
            }
        }
    };

    // Tables, keys and indexes; foreign keys once every table exists.
    for (const QString& tabela : kTabelas) {
        const QString listada = nomesOrigem.value(tabela.toUpper());
        SCOPED_TRACE(listada.toStdString());
        QString create;
        // The source's listed name is given as both the source and the target table name.
        MontarCreateTable(tipoOrigem, tipoDestino, listada, listada, t.kb().conexao(), zOrigem ? nullptr : &origem,
                          CreateTableConfigurada, nullptr, zOrigem ? &origem : nullptr, QString(), QString(), create,
                          ambiente);
        ASSERT_TRUE(create.startsWith(QLatin1String("CREATE TABLE "))) << create.toStdString();
        executarTexto(create);
        // The primary key is added as a separate statement except when the target is SQLite.
        if (tipoDestino != QLatin1String("SQLite"))
            executarTexto(GetSQLAddChavePrimaria(tipoOrigem, tipoDestino, listada, QString(), origem, QStringLiteral("5"), config));
        executarTexto(GetSQLCreateIndices(tipoDestino, listada, tipoOrigem, origem, config));
        ASSERT_FALSE(HasFatalFailure());
    }
    // Foreign keys run only after every table, key and index exists, so no key waits on a table
    // that is not there yet.
    for (const QString& tabela : kTabelas) {
        executarTexto(GetSQLAddForeignKeys(tipoDestino, nomesOrigem.value(tabela.toUpper()), tipoOrigem, origem, config));
        ASSERT_FALSE(HasFatalFailure());
    }
    // ui.erros collects every error the DDL routines reported to the user, and it must be empty.
    EXPECT_TRUE(ui.erros.isEmpty()) << ui.erros.join(QLatin1Char('\n')).toStdString();

    // The target's catalogue against the source's.
    const QMap<QString, QString> nomesDestino = listar(destino, tipoDestino, zDestino);
    // Both sides must list the same bare upper-case names, so no table was lost or renamed.
    ASSERT_EQ(nomesDestino.keys(), nomesOrigem.keys());
    const bool indicesNaOrigem = tipoOrigem != QLatin1String("SQLite");
    const bool indicesNoDestino = tipoDestino != QLatin1String("SQLite");
    for (const QString& tabela : kTabelas) {
        const QString o = nomesOrigem.value(tabela.toUpper());
        const QString d = nomesDestino.value(tabela.toUpper());
        SCOPED_TRACE(o.toStdString() + " -> " + d.toStdString());

        const QList<CampoLido> camposOrigem = camposDe(t.origem(), o);
        const QList<CampoLido> camposDestino = camposDe(t.destino(), d);
        // Fields are compared by position, so the created table must keep the source's column
        // order as well as its count.
        ASSERT_EQ(camposDestino.size(), camposOrigem.size());
        for (int i = 0; i < camposOrigem.size(); ++i) {
            const CampoLido& co = camposOrigem[i];
            const CampoLido& cd = camposDestino[i];
            SCOPED_TRACE(co.nome.toStdString());
            EXPECT_EQ(cd.nome, co.nome);
            EXPECT_EQ(cd.familia, familiaCriada(co, tipoOrigem, tipoDestino));
            // At least the source's precision: a wider target column passes, a narrower one fails.
            EXPECT_GE(cd.precisao, co.precisao);
            EXPECT_EQ(cd.obrigatorio, co.obrigatorio);
        }

        auto chave = [&](const QString& tipo, const QString& nome, DbConnection& c) {
            // Compared in upper case, since kinds fold unquoted names differently.
            return GetChavePrimaria(tipo, nome, c, QString(), QStringLiteral("5"), config).chaves.toUpper();
        };
        EXPECT_EQ(chave(tipoDestino, d, destino), chave(tipoOrigem, o, origem));

        // Each index becomes "I" or "U" followed by its fields; any TYPEINDEX other than "I"
        // counts as U. The list is sorted, so index order and index names do not matter.
        auto indices = [&](const QString& tipo, const QString& nome, DbConnection& c) {
            QStringList lista;
            for (const IndiceTabela& i : GetIndicesTabela(nome, tipo, c, config))
                lista << (i.TYPEINDEX == QLatin1String("I") ? QStringLiteral("I ") : QStringLiteral("U "))
                             + i.FIELDSINDEX.toUpper();
            lista.sort();
            return lista;
        };
        // Each foreign key becomes column, parent table, parent column, then DC or UC for
        // cascading delete or update, joined by '|' in upper case. Sorting makes the order of keys
        // free.
        auto chaves = [&](const QString& tipo, const QString& nome, DbConnection& c) {
            QStringList lista;
            for (const ChaveEstrangeira& k : GetForeignKeysTabela(nome, tipo, c, config))
                lista << QStringList{k.CAMPOATUAL, k.NOMETABORGFK, k.NOMECAMPORGFK,
                                     k.CASCADEDELETE == QLatin1String("CASCADE") ? QStringLiteral("DC") : QString(),
                                     k.CASCADEUPDATE == QLatin1String("CASCADE") ? QStringLiteral("UC") : QString()}
                             .join(QLatin1Char('|'))
                             .toUpper();
            lista.sort();
            return lista;
        };
        // An SQLite target is not read for indexes and keys. From an SQLite source the target must
        // end with none, since the fixture gives it none.
        if (indicesNoDestino) {
            EXPECT_EQ(indices(tipoDestino, d, destino), indicesNaOrigem ? indices(tipoOrigem, o, origem) : QStringList());
            EXPECT_EQ(chaves(tipoDestino, d, destino), indicesNaOrigem ? chaves(tipoOrigem, o, origem) : QStringList());
        }
    }
    // Two equal empty lists would also pass above, so these counts confirm that the fixture's keys
    // and indexes were really read and created.
    if (indicesNaOrigem && indicesNoDestino) {
        // The fixture's foreign keys and indexes did arrive (not two empty lists).
        EXPECT_EQ(GetForeignKeysTabela(nomesDestino.value(QStringLiteral("ENTREGAS")), tipoDestino, destino, config).size(), 1);
        EXPECT_EQ(GetIndicesTabela(nomesDestino.value(QStringLiteral("PRODUTOS")), tipoDestino, destino, config).size(), 2);
    }

    // The rows, through the conversion run.
    for (int i = 0; i < kTabelas.size(); ++i)
        t.tabela(nomesDestino.value(kTabelas[i].toUpper()), nomesOrigem.value(kTabelas[i].toUpper()), i + 1);
    OpcoesExecucao opcoes;
    opcoes.maxErros = 1;
    const ResultadoExecucao r = t.executar(opcoes);
    ASSERT_TRUE(r.terminou);
    // Any "Erro" in the log fails the test, even when the run ended.
    EXPECT_FALSE(r.textoLog().contains(QStringLiteral("Erro"))) << r.textoLog().toStdString();

    for (const QString& tabela : kTabelas) {
        const QString o = nomesOrigem.value(tabela.toUpper());
        const QString d = nomesDestino.value(tabela.toUpper());
        SCOPED_TRACE(o.toStdString());
        const QList<CampoLido> campos = camposDe(t.origem(), o);
        // Rows are read in the order of their first two columns, the same on both sides. Each
        // value becomes canonical text using the source field's family, even for the target's
        // value; a column beyond the source's list falls back to plain text.
        auto linhas = [&](BaseDeTeste& base, const QString& nome) {
            // Ordered by the first column (the key or its first part) and the second.
            QSqlQuery q(base.conexao().database());
            // HighPrecision hands decimals back as text rather than doubles, so decimalNaEscala
            // sees their exact digits.
            q.setNumericalPrecisionPolicy(QSql::HighPrecision);
            EXPECT_TRUE(q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(nome))) << q.lastError().text().toStdString();
            QStringList resultado;
            while (q.next()) {
                QStringList valores;
                for (int c = 0; c < q.record().count(); ++c)
                    valores << TextoCanonico(q.value(c), c < campos.size() ? campos[c].familia : QString());
                resultado << valores.join(QLatin1Char('|'));
            }
            return resultado;
        };
        const QStringList esperadas = linhas(t.origem(), o);
        // A source with no rows would make the comparison pass trivially.
        EXPECT_FALSE(esperadas.isEmpty());
        EXPECT_EQ(linhas(t.destino(), d), esperadas);
    }
}

// Nine pairs: SQLite, PostgreSQL and MariaDB each converted into each of the other kinds. Firebird
// appears only as a target.
INSTANTIATE_TEST_SUITE_P(EntreTiposReais, MigracaoDDL,
                         ::testing::Values(ParBases{BaseReal::SQLite, BaseReal::PostgreSQL},
                                           ParBases{BaseReal::SQLite, BaseReal::MariaDB},
                                           ParBases{BaseReal::SQLite, BaseReal::Firebird},
                                           ParBases{BaseReal::PostgreSQL, BaseReal::SQLite},
                                           ParBases{BaseReal::PostgreSQL, BaseReal::MariaDB},
                                           ParBases{BaseReal::PostgreSQL, BaseReal::Firebird},
                                           ParBases{BaseReal::MariaDB, BaseReal::SQLite},
                                           ParBases{BaseReal::MariaDB, BaseReal::PostgreSQL},
                                           ParBases{BaseReal::MariaDB, BaseReal::Firebird}),
                         NomeParBases);
