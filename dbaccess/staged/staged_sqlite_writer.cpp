/*
 * Streams one table into SQLite through the raw sqlite3 handle of a Qt connection. colunas must
 * come first: it makes the names unique, opens a transaction, recreates the table and prepares one
 * INSERT. Each linha binds its values to that statement and steps it. concluir finalizes and
 * commits; if it never runs, the destructor rolls back. Every failure raises StagedError carrying
 * SQLite's own message.
 */
#include "dbaccess/staged/staged_sqlite_writer.h"

#include <QSet>
#include <QSqlDriver>
#include <limits>
#include <sqlite3.h>

QString IdentificadorSqlite(const QString& nome)
{
    QString n = nome;
    // Embedded quotes are doubled: ab"c becomes "ab""c".
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

// Names are compared case-insensitively and positions count from 1: "", "id", "ID" become "F1",
// "id", "ID3"; if "ID3" were already taken it would grow to "ID3_".
QList<StagedColumn> NomesColunasUnicos(QList<StagedColumn> colunas)
{
    QSet<QString> usados;
    for (int i = 0; i < colunas.size(); ++i) {
        QString nome = colunas[i].nome.trimmed();
        if (nome.isEmpty())
            nome = QStringLiteral("F%1").arg(i + 1);
        if (usados.contains(nome.toLower()))
            nome += QString::number(i + 1);
        // A name built from the position may itself be taken: keep extending it.
        while (usados.contains(nome.toLower()))
            nome += QLatin1Char('_');
        usados.insert(nome.toLower());
        colunas[i].nome = nome;
    }
    return colunas;
}

StagedSqliteWriter::StagedSqliteWriter(QSqlDatabase banco, QString tabela)
    : banco_(std::move(banco)), tabela_(std::move(tabela))
{
    const QVariant h = banco_.driver() ? banco_.driver()->handle() : QVariant();
    // Only a handle whose type name is sqlite3*, the name Qt's SQLite driver gives it, is
    // accepted; anything else leaves handle_ null and raises.
    if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
        handle_ = *static_cast<sqlite3* const*>(h.constData());
    if (!handle_)
        throw StagedError(QStringLiteral("A base temporária de leitura de arquivos não está aberta."));
    // The staging database is a disposable copy: no journal, no waiting for the disk.
    sqlite3_exec(handle_, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
}

StagedSqliteWriter::~StagedSqliteWriter()
{
    if (insercao_)
        sqlite3_finalize(insercao_);
    // DROP and CREATE ran inside the same transaction, so the rollback brings back the previous
    // table as well.
    if (emTransacao_)
        sqlite3_exec(handle_, "ROLLBACK", nullptr, nullptr, nullptr);
}

void StagedSqliteWriter::falhar(const QString& contexto) const
{
    throw StagedError(QStringLiteral("Erro ao preparar a tabela %1 para leitura (%2): %3")
                          .arg(tabela_, contexto, QString::fromUtf8(sqlite3_errmsg(handle_))));
}

void StagedSqliteWriter::executar(const QString& sql)
{
    // The context is the statement's first two words, e.g. "DROP TABLE".
    if (sqlite3_exec(handle_, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        falhar(sql.section(QLatin1Char(' '), 0, 1));
}

void StagedSqliteWriter::colunas(const QList<StagedColumn>& colunas)
{
    colunas_ = NomesColunasUnicos(colunas);
    // With no columns, one text column F1 keeps the CREATE TABLE valid.
    if (colunas_.isEmpty())
        colunas_ << StagedColumn{QStringLiteral("F1"), TipoCampoStaged::Texto, 255, 0, 0};
    // BEGIN comes before the DROP so that a failed load leaves the old table in place.
    executar(QStringLiteral("BEGIN"));
    emTransacao_ = true;
    executar(QStringLiteral("DROP TABLE IF EXISTS ") + IdentificadorSqlite(tabela_));
    QStringList definicoes, marcadores;
    for (const StagedColumn& c : colunas_) {
        definicoes << IdentificadorSqlite(c.nome) + QLatin1Char(' ') + TipoDeclaradoStaged(c);
        marcadores << QStringLiteral("?");
    }
    executar(QStringLiteral("CREATE TABLE %1 (%2)").arg(IdentificadorSqlite(tabela_), definicoes.join(QStringLiteral(", "))));
    const QByteArray insercao = QStringLiteral("INSERT INTO %1 VALUES (%2)")
                                    .arg(IdentificadorSqlite(tabela_), marcadores.join(QLatin1Char(',')))
                                    .toUtf8();
    if (sqlite3_prepare_v2(handle_, insercao.constData(), -1, &insercao_, nullptr) != SQLITE_OK)
        falhar(QStringLiteral("INSERT"));
}

void StagedSqliteWriter::linha(const QVariantList& valores)
{
    if (!insercao_)
        throw StagedError(QStringLiteral("Linha recebida antes das colunas da tabela %1.").arg(tabela_));
    // Resetting and clearing each row stops the previous row's values from carrying over; unbound
    // parameters insert NULL.
    sqlite3_reset(insercao_);
    sqlite3_clear_bindings(insercao_);
    // Extra values are ignored and missing ones stay NULL.
    const int n = qMin<int>(valores.size(), colunas_.size());
    for (int i = 0; i < n; ++i) {
        const QVariant v = ValorParaArmazenar(valores[i]);
        const int p = i + 1;
        if (!v.isValid() || v.isNull())
            continue;   // cleared bindings are NULL
        switch (v.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::UShort:
            sqlite3_bind_int64(insercao_, p, v.toLongLong());
            break;
        case QMetaType::ULongLong:
            // Values above the qint64 range are stored as decimal text instead of wrapping around.
            if (v.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
                sqlite3_bind_text16(insercao_, p, v.toString().utf16(), -1, SQLITE_TRANSIENT);
            else
                sqlite3_bind_int64(insercao_, p, v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            sqlite3_bind_double(insercao_, p, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            sqlite3_bind_blob64(insercao_, p, b.constData(), quint64(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QString s = v.toString();
            // The length is in bytes: UTF-16 units times two.
            sqlite3_bind_text16(insercao_, p, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    if (sqlite3_step(insercao_) != SQLITE_DONE)
        falhar(QStringLiteral("linha %1").arg(linhas_ + 1));
    ++linhas_;
}

void StagedSqliteWriter::concluir()
{
    // Without columns an empty table is still created, so an empty source leaves a table behind.
    if (!insercao_)
        colunas({});
    sqlite3_finalize(insercao_);
    insercao_ = nullptr;
    executar(QStringLiteral("COMMIT"));
    emTransacao_ = false;
}
