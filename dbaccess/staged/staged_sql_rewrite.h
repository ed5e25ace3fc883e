#pragma once
// The small rewrite that lets the private SQLite database of a staged source run the
// SELECT text users write for the file kinds: TOP n becomes LIMIT n, #date# literals
// become ISO text, & concatenates, [names] and `names` become "names", and every table
// the statement reads is replaced by its staged copy. Anything but one SELECT is
// refused with a clear message: the file kinds are read-only.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

struct StagedSqlRewrite {
    QString sql;            // the text for SQLite
    QStringList tabelas;    // listed names of the tables it reads, each once
};

using ResolvedorTabela = std::function<std::optional<QString>(const QString& nomeEscrito)>;

// nomeTipo names the kind in messages ("CSV", "Excel"...). Raises StagedError.
StagedSqlRewrite RewriteStagedSql(const QString& sql, const QString& nomeTipo, const ResolvedorTabela& resolver);

// The SQLite text of a #date# literal's content ("12/31/2020", "2020-12-31 10:00:00"); none when invalid.
std::optional<QString> LiteralDataStaged(const QString& conteudo);
