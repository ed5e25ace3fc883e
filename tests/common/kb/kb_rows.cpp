/*
 * Builds and runs one INSERT for any table in the schema reference, filling each column from the
 * caller's values, from a parent id in pais, or with a made-up value chosen by column type.
 * inserir wraps tentarInserir and turns its error text into an exception. tentarInserir calls
 * inserir back to create a missing required parent, so a chain of required foreign keys is
 * satisfied recursively. contador_ is shared by all calls on one GeradorLinhas, so made-up texts
 * and dates differ from row to row.
 */
#include "tests/common/kb/kb_rows.h"

#include "common/kb/kb_schema.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <stdexcept>

namespace {

// Reads n from CHAR(n) or VARCHAR(n), e.g. "VARCHAR(40)" gives 40; any other type gives 0, which
// makes the caller try the next branch.
int tamanhoTexto(const QString& tipo)
{
    static const QRegularExpression re(QStringLiteral("^(?:VAR)?CHAR\\((\\d+)\\)$"));
    const auto m = re.match(tipo);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

}  // namespace

// Throwing form of tentarInserir; the message starts with the table name, so a failure inside a
// recursive parent insert tells which table refused.
int GeradorLinhas::inserir(const QString& tabela, const QMap<QString, QVariant>& valores, const QMap<QString, int>& pais)
{
    int id = 0;
    const QString erro = tentarInserir(tabela, valores, pais, &id);
    if (!erro.isEmpty())
        throw std::runtime_error((tabela + ": " + erro).toStdString());
    return id;
}

QString GeradorLinhas::tentarInserir(const QString& tabela, const QMap<QString, QVariant>& valores,
                                     const QMap<QString, int>& pais, int* id)
{
    const TabelaKb* t = TabelaBaseConhecimento(tabela);
    if (!t)
        return QStringLiteral("unknown table");
    QStringList colunas;
    QVariantList dados;
    for (const ColunaKb& c : t->colunas) {
        if (valores.contains(c.nome)) {
            colunas << c.nome;
            dados << valores.value(c.nome);
            continue;
        }
        // Skipped only when absent from valores, so a caller can still force an explicit id.
        if (c.nome == t->colunaId)
            continue;   // the trigger gives it
        // Looks for a foreign key that starts at this column and points to another table;
        // self-references are ignored so a table never inserts a parent of its own kind. If
        // several match, the last one wins.
        const RestricaoKb* chave = nullptr;
        for (const RestricaoKb& r : t->restricoes)
            if (r.tipo == TipoRestricao::ChaveEstrangeira && r.colunas.first() == c.nome && r.tabelaReferida != tabela)
                chave = &r;
        // A parent id given in pais is used even for an optional column.
        if (chave && pais.contains(chave->tabelaReferida)) {
            colunas << c.nome;
            dados << pais.value(chave->tabelaReferida);
            continue;
        }
        // Optional columns and columns with a default are left to the database.
        if (!c.obrigatoria || !c.padrao.isEmpty())
            continue;
        colunas << c.nome;
        if (chave) {
            // No parent given: a new parent row is made with the same pais, and a failure there
            // throws out of this call instead of returning text.
            dados << inserir(chave->tabelaReferida, {}, pais);
        } else if (c.tipo == QLatin1String("INTEGER")) {
            dados << 1;
        } else if (const int n = tamanhoTexto(c.tipo)) {
            // One-character columns get "S"; longer ones get "v" plus the counter, cut to the last
            // n characters, e.g. counter 12 in CHAR(2) gives "12".
            dados << (n == 1 ? QStringLiteral("S") : QStringLiteral("v%1").arg(++contador_).right(n));
        } else if (c.tipo == QLatin1String("DATE")) {
            // Each call moves a different number of days ahead, so two rows never share a made-up
            // date.
            dados << QDate::currentDate().addDays(++contador_);
        } else if (c.tipo == QLatin1String("TIME")) {
            dados << QTime(10, 0);
        } else if (c.tipo == QLatin1String("TIMESTAMP")) {
            dados << QDateTime::currentDateTime();
        } else {
            dados << QStringLiteral("texto %1").arg(++contador_);
        }
    }
    QStringList marcas;
    for (int i = 0; i < colunas.size(); ++i)
        marcas << QStringLiteral("?");
    QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(tabela, colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
    // RETURNING is added only when the table has an id column, so the value the trigger gave comes
    // back from the same statement.
    if (!t->colunaId.isEmpty())
        sql += QStringLiteral(" RETURNING ") + t->colunaId;
    QSqlQuery q(db_);
    if (!q.prepare(sql))
        return q.lastError().text();
    for (const QVariant& v : dados)
        q.addBindValue(v);
    if (!q.exec())
        return q.lastError().text();
    if (id)
        *id = (!t->colunaId.isEmpty() && q.next()) ? q.value(0).toInt() : 0;
    return {};
}
