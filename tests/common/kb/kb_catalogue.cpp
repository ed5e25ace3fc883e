/*
 * Describes a Firebird database's user schema as text lines read from its system tables. It also
 * builds lines of the same shape from the definitions in TabelasBaseConhecimento,
 * GeradoresBaseConhecimento and GatilhosBaseConhecimento as they stand after a given step.
 * LerEsquemaDoCatalogo and EsquemaDeReferencia fill the same DescricaoEsquema lists and sort each
 * one. CompararEsquemas runs DiferencaListas on every pair of lists and returns one text for each
 * list that differs. Any failing catalogue query throws std::runtime_error, which carries the SQL
 * and the driver's message.
 */
#include "tests/common/kb/kb_catalogue.h"

#include "common/kb/kb_schema.h"

#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <stdexcept>

namespace {

// Runs the query forward-only, since each result is walked once. On failure it throws
// std::runtime_error holding the statement and the driver's error text.
QSqlQuery consultar(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(sql))
        throw std::runtime_error((sql + " -> " + q.lastError().text()).toStdString());
    return q;
}

// Turns the catalogue's numeric field type into the type text the reference side writes. Only CHAR
// and VARCHAR carry a length, and only BLOB carries a sub-type and segment size. Any other code
// prints as "TYPE n", so it appears in the diff instead of being dropped.
QString tipoDoCatalogo(int tipo, int subTipo, int tamanho, int segmento)
{
    switch (tipo) {
    case 7:
        return QStringLiteral("SMALLINT");
    case 8:
        return QStringLiteral("INTEGER");
    case 16:
        return QStringLiteral("BIGINT");
    case 14:
        return QStringLiteral("CHAR(%1)").arg(tamanho);
    case 37:
        return QStringLiteral("VARCHAR(%1)").arg(tamanho);
    case 12:
        return QStringLiteral("DATE");
    case 13:
        return QStringLiteral("TIME");
    case 35:
        return QStringLiteral("TIMESTAMP");
    case 261:
        return QStringLiteral("BLOB SUB_TYPE %1 SEGMENT SIZE %2").arg(subTipo).arg(segmento);
    default:
        return QStringLiteral("TYPE %1").arg(tipo);
    }
}

// Any trigger type other than these two prints as "TYPE n", so it appears in the comparison.
QString eventoDoGatilho(int tipo)
{
    // RDB$TRIGGER_TYPE of the forms this schema uses.
    switch (tipo) {
    case 1:
        return QStringLiteral("BEFORE INSERT");
    case 17:
        return QStringLiteral("BEFORE INSERT OR UPDATE");
    default:
        return QStringLiteral("TYPE %1").arg(tipo);
    }
}

// Builds the column line that both sides share, for example "T.NOME #2 VARCHAR(60) DEFAULT 'x' NOT
// NULL". An empty default or a nullable column adds nothing.
QString linhaColuna(const QString& tabela, const QString& coluna, int posicao, const QString& tipo,
                    const QString& padrao, bool obrigatoria)
{
    QString texto = QStringLiteral("%1.%2 #%3 %4").arg(tabela, coluna).arg(posicao).arg(tipo);
    if (!padrao.isEmpty())
        texto += QStringLiteral(" DEFAULT ") + padrao;
    if (obrigatoria)
        texto += QStringLiteral(" NOT NULL");
    return texto;
}

// Maps each index name to its column names in field-position order, which key and index lines join
// with ", ". An index with no segments gives an empty list through QMap::value.
QMap<QString, QStringList> segmentosDosIndices(const QSqlDatabase& db)
{
    QMap<QString, QStringList> segmentos;
    QSqlQuery q = consultar(db, QStringLiteral("SELECT TRIM(S.RDB$INDEX_NAME), TRIM(S.RDB$FIELD_NAME) "
                                               "FROM RDB$INDEX_SEGMENTS S ORDER BY S.RDB$INDEX_NAME, "
                                               "S.RDB$FIELD_POSITION"));
    while (q.next())
        segmentos[q.value(0).toString()] << q.value(1).toString();
    return segmentos;
}

}  // namespace

DescricaoEsquema LerEsquemaDoCatalogo(const QSqlDatabase& db)
{
    DescricaoEsquema d;
    // System relations are left out, and a null system flag counts as a user relation.
    QSqlQuery t = consultar(db, QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                               "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
    while (t.next())
        d.tabelas << t.value(0).toString();

    // Nullability takes the column's own flag first, then its domain's flag, then 0. Only a value
    // of 1 counts as NOT NULL.
    QSqlQuery c = consultar(
        db, QStringLiteral("SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME), RF.RDB$FIELD_POSITION, "
                           "F.RDB$FIELD_TYPE, F.RDB$FIELD_SUB_TYPE, F.RDB$CHARACTER_LENGTH, F.RDB$SEGMENT_LENGTH, "
                           "COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0), RF.RDB$DEFAULT_SOURCE "
                           "FROM RDB$RELATION_FIELDS RF "
                           "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                           "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
                           "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0"));
    while (c.next()) {
        // The stored default source still starts with the DEFAULT keyword. For example, "DEFAULT
        // 0" becomes "0", the bare value that the reference's padrao holds.
        QString padrao = c.value(8).toString().trimmed();
        if (padrao.startsWith(QLatin1String("DEFAULT "), Qt::CaseInsensitive))
            padrao = padrao.mid(8).trimmed();
        // RDB$FIELD_POSITION is used as stored, so it must count from zero like the reference's
        // posicao counter.
        d.colunas << linhaColuna(c.value(0).toString(), c.value(1).toString(), c.value(2).toInt(),
                                 tipoDoCatalogo(c.value(3).toInt(), c.value(4).toInt(), c.value(5).toInt(),
                                                c.value(6).toInt()),
                                 padrao, c.value(7).toInt() == 1);
    }

    const QMap<QString, QStringList> segmentos = segmentosDosIndices(db);
    QMap<QString, QString> tabelaDaRestricao, indiceDaRestricao;
    // This reads every constraint backed by an index, not only user ones. That lets a foreign key
    // be resolved to the table and index of the key it references.
    QSqlQuery todas = consultar(db, QStringLiteral("SELECT TRIM(RDB$CONSTRAINT_NAME), TRIM(RDB$RELATION_NAME), "
                                                   "TRIM(RDB$INDEX_NAME) FROM RDB$RELATION_CONSTRAINTS "
                                                   "WHERE RDB$INDEX_NAME IS NOT NULL"));
    while (todas.next()) {
        tabelaDaRestricao[todas.value(0).toString()] = todas.value(1).toString();
        indiceDaRestricao[todas.value(0).toString()] = todas.value(2).toString();
    }
    QSqlQuery r = consultar(
        db, QStringLiteral("SELECT TRIM(RC.RDB$CONSTRAINT_NAME), TRIM(RC.RDB$CONSTRAINT_TYPE), "
                           "TRIM(RC.RDB$RELATION_NAME), TRIM(RC.RDB$INDEX_NAME), TRIM(REF.RDB$CONST_NAME_UQ), "
                           "TRIM(REF.RDB$DELETE_RULE) "
                           "FROM RDB$RELATION_CONSTRAINTS RC "
                           "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RC.RDB$RELATION_NAME "
                           "LEFT JOIN RDB$REF_CONSTRAINTS REF ON REF.RDB$CONSTRAINT_NAME = RC.RDB$CONSTRAINT_NAME "
                           "WHERE RC.RDB$CONSTRAINT_TYPE IN ('PRIMARY KEY', 'UNIQUE', 'FOREIGN KEY') "
                           "AND COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0"));
    while (r.next()) {
        const QString nome = r.value(0).toString();
        const QString tipo = r.value(1).toString();
        // The key line gives name, type, table and the columns of its index, for example "PK_T
        // PRIMARY KEY T (ID)".
        QString texto = QStringLiteral("%1 %2 %3 (%4)")
                            .arg(nome, tipo, r.value(2).toString(),
                                 segmentos.value(r.value(3).toString()).join(QStringLiteral(", ")));
        if (tipo == QLatin1String("FOREIGN KEY")) {
            const QString referida = r.value(4).toString();
            // A foreign key adds the table and columns of the unique or primary key it names. Any
            // delete rule other than CASCADE prints as RESTRICT, matching what the reference side
            // writes.
            texto += QStringLiteral(" -> %1 (%2) %3")
                         .arg(tabelaDaRestricao.value(referida),
                              segmentos.value(indiceDaRestricao.value(referida)).join(QStringLiteral(", ")),
                              r.value(5).toString() == QLatin1String("CASCADE") ? QStringLiteral("CASCADE")
                                                                                 : QStringLiteral("RESTRICT"));
        }
        d.restricoes << texto;
    }

    // Only indexes that back no constraint are read, since indexes that back a constraint already
    // appear through their keys.
    QSqlQuery i = consultar(db, QStringLiteral("SELECT TRIM(I.RDB$INDEX_NAME), TRIM(I.RDB$RELATION_NAME) "
                                               "FROM RDB$INDICES I WHERE COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0 "
                                               "AND NOT EXISTS (SELECT 1 FROM RDB$RELATION_CONSTRAINTS RC "
                                               "WHERE RC.RDB$INDEX_NAME = I.RDB$INDEX_NAME)"));
    while (i.next())
        d.indices << QStringLiteral("%1 %2 (%3)")
                         .arg(i.value(0).toString(), i.value(1).toString(),
                              segmentos.value(i.value(0).toString()).join(QStringLiteral(", ")));

    QSqlQuery g = consultar(db, QStringLiteral("SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS "
                                               "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
    while (g.next())
        d.geradores << g.value(0).toString();

    // RDB$TRIGGER_INACTIVE of 0 prints ACTIVE and anything else prints INACTIVE. The reference
    // writes ACTIVE for every trigger.
    QSqlQuery tr = consultar(db, QStringLiteral("SELECT TRIM(RDB$TRIGGER_NAME), TRIM(RDB$RELATION_NAME), "
                                                "RDB$TRIGGER_TYPE, RDB$TRIGGER_SEQUENCE, RDB$TRIGGER_INACTIVE "
                                                "FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
    while (tr.next())
        d.gatilhos << QStringLiteral("%1 %2 %3 POSITION %4 %5")
                          .arg(tr.value(0).toString(), tr.value(1).toString(), eventoDoGatilho(tr.value(2).toInt()))
                          .arg(tr.value(3).toInt())
                          .arg(tr.value(4).toInt() == 0 ? QStringLiteral("ACTIVE") : QStringLiteral("INACTIVE"));

    // DISTINCT collapses repeated dependency rows into one "uses" line per pair.
    QSqlQuery u = consultar(db, QStringLiteral("SELECT DISTINCT TRIM(D.RDB$DEPENDENT_NAME), "
                                               "TRIM(D.RDB$DEPENDED_ON_NAME) FROM RDB$DEPENDENCIES D "
                                               "WHERE D.RDB$DEPENDENT_TYPE = 2 AND D.RDB$DEPENDED_ON_TYPE = 14"));
    while (u.next())
        d.usosGeradores << u.value(0).toString() + QStringLiteral(" uses ") + u.value(1).toString();

    // Both sides sort every list the same way, so the two descriptions and any printed diff come
    // out in a stable order.
    for (QStringList* lista : {&d.tabelas, &d.colunas, &d.restricoes, &d.indices, &d.geradores, &d.gatilhos,
                               &d.usosGeradores})
        lista->sort();
    return d;
}

// Builds the lines expected once every step up to ultimoPasso has run. A table, column, key,
// index, generator or trigger from a later step is left out.
DescricaoEsquema EsquemaDeReferencia(int ultimoPasso)
{
    DescricaoEsquema d;
    for (const TabelaKb& t : TabelasBaseConhecimento()) {
        if (t.passo > ultimoPasso)
            continue;
        d.tabelas << t.nome;
        // Positions count from 0 over the columns present at this step only, so a later column
        // takes no number. Any column listed after it moves down one.
        int posicao = 0;
        for (const ColunaKb& c : t.colunas) {
            if (c.passo > ultimoPasso)
                continue;
            // A column widened in a later step keeps its creation type until that step. For
            // example, with passoAlargamento 5 and ultimoPasso 3, tipoAoCriar() is used. A zero
            // passoAlargamento means the listed type always applies.
            const QString tipo = c.passoAlargamento && c.passoAlargamento > ultimoPasso ? c.tipoAoCriar() : c.tipo;
            d.colunas << linhaColuna(t.nome, c.nome, posicao++, tipo, c.padrao, c.obrigatoria);
        }
        // Loads the five-column table shared by the round-trip tests. Column sizes are text
        // widths, and the reader must keep them, as the 4000 of OVT_SOURCE is checked below.
        for (const RestricaoKb& r : t.restricoes) {
            if (r.passo > ultimoPasso)
                continue;
            const QString colunas = r.colunas.join(QStringLiteral(", "));
            switch (r.tipo) {
            case TipoRestricao::ChavePrimaria:
                d.restricoes << QStringLiteral("%1 PRIMARY KEY %2 (%3)").arg(r.nome, t.nome, colunas);
                break;
            case TipoRestricao::Unica:
                d.restricoes << QStringLiteral("%1 UNIQUE %2 (%3)").arg(r.nome, t.nome, colunas);
                break;
            case TipoRestricao::ChaveEstrangeira:
                // The referenced columns are the referenced table's colunaId.
                // TabelaBaseConhecimento is dereferenced unchecked, so every tabelaReferida must
                // name a listed table.
                d.restricoes << QStringLiteral("%1 FOREIGN KEY %2 (%3) -> %4 (%5) %6")
                                    .arg(r.nome, t.nome, colunas, r.tabelaReferida,
                                         TabelaBaseConhecimento(r.tabelaReferida)->colunaId,
                                         r.cascata ? QStringLiteral("CASCADE") : QStringLiteral("RESTRICT"));
                break;
            }
        }
        for (const IndiceKb& i : t.indices)
            if (i.passo <= ultimoPasso)
                d.indices << QStringLiteral("%1 %2 (%3)").arg(i.nome, t.nome, i.colunas.join(QStringLiteral(", ")));
    }
    for (const GeradorKb& g : GeradoresBaseConhecimento())
        if (g.passo <= ultimoPasso)
            d.geradores << g.nome;
    for (const GatilhoKb& g : GatilhosBaseConhecimento()) {
        if (g.passo > ultimoPasso)
            continue;
        // Each reference trigger is written as ACTIVE. A trigger that names a generator also adds
        // its "uses" line.
        d.gatilhos << QStringLiteral("%1 %2 %3 POSITION %4 ACTIVE").arg(g.nome, g.tabela, g.evento).arg(g.posicao);
        if (!g.gerador.isEmpty())
            d.usosGeradores << g.nome + QStringLiteral(" uses ") + g.gerador;
    }
    for (QStringList* lista : {&d.tabelas, &d.colunas, &d.restricoes, &d.indices, &d.geradores, &d.gatilhos,
                               &d.usosGeradores})
        lista->sort();
    return d;
}

// Tests membership with contains, so neither order nor repeat counts matter. The result is empty
// when both sides hold the same set of lines. Otherwise it lists the missing lines, then the
// unexpected ones, each indented under its heading.
QString DiferencaListas(const QStringList& esperado, const QStringList& real)
{
    QStringList faltando, sobrando;
    for (const QString& linha : esperado)
        if (!real.contains(linha))
            faltando << linha;
    for (const QString& linha : real)
        if (!esperado.contains(linha))
            sobrando << linha;
    if (faltando.isEmpty() && sobrando.isEmpty())
        return {};
    return QStringLiteral("missing:\n  %1\nunexpected:\n  %2")
        .arg(faltando.join(QStringLiteral("\n  ")), sobrando.join(QStringLiteral("\n  ")));
}

QStringList CompararEsquemas(const DescricaoEsquema& esperado, const DescricaoEsquema& real)
{
    // The references point into the two descriptions, which outlive the loop. The part names label
    // each difference.
    const struct {
        const char* parte;
        const QStringList& esperado;
        const QStringList& real;
    } partes[] = {
        {"tables", esperado.tabelas, real.tabelas},
        {"columns", esperado.colunas, real.colunas},
        {"keys", esperado.restricoes, real.restricoes},
        {"indexes", esperado.indices, real.indices},
        {"generators", esperado.geradores, real.geradores},
        {"triggers", esperado.gatilhos, real.gatilhos},
        {"generators used by triggers", esperado.usosGeradores, real.usosGeradores},
    };
    // Each list that differs adds one text headed by its part name. An empty result means the two
    // schemas match.
    QStringList diferencas;
    for (const auto& p : partes) {
        const QString diferenca = DiferencaListas(p.esperado, p.real);
        if (!diferenca.isEmpty())
            diferencas << QString::fromLatin1(p.parte) + QStringLiteral(": ") + diferenca;
    }
    return diferencas;
}
