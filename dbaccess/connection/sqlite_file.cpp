/*
 * Checks whether a new SQLite file can be made at a path, and makes it. A connection under a
 * unique name opens the file and VACUUM writes the header; the connection is then closed and
 * removed before the file's size is checked, and any failure deletes the file.
 */
#include "dbaccess/connection/sqlite_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

bool PodeCriarArquivoSQLite(const QString& caminho)
{
    const QFileInfo arquivo(caminho.trimmed());
    if (caminho.trimmed().isEmpty() || !arquivo.isAbsolute() || arquivo.exists())
        return false;
    const QFileInfo pasta(arquivo.absolutePath());
    return pasta.isDir() && pasta.isWritable();
}

QString CriarArquivoSQLite(const QString& caminho)
{
    const QString arquivo = caminho.trimmed();
    if (QFileInfo::exists(arquivo))
        return QStringLiteral("O arquivo já existe.");
    // A fresh UUID in the connection name keeps this temporary connection from replacing any other
    // connection registered under the same name.
    const QString nome = QStringLiteral("ostravelt-novo-sqlite-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString erro;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        db.setDatabaseName(arquivo);
        if (!db.open()) {
            erro = db.lastError().text();
        } else {
            // The header is written with the first change; until then the file is empty.
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("VACUUM")))
                erro = q.lastError().text();
        }
        db.close();
    }
    // removeDatabase comes after the block has destroyed db and q, so that no object is still
    // using the connection when it is removed.
    QSqlDatabase::removeDatabase(nome);
    if (erro.isEmpty() && QFileInfo(arquivo).size() == 0)
        erro = QStringLiteral("o arquivo ficou vazio.");
    if (!erro.isEmpty())
        QFile::remove(arquivo);
    return erro;
}
