#pragma once
// The export of a project package: every row of one project, table by table in the order
// of their foreign keys, each table with rows as one in-memory table XML entry of a zip
// archive made in memory. Runs on the caller's thread over the knowledge-base connection
// it is given; reads only. Writing the file is the caller's (GravarArquivoPacote).
#include <QByteArray>
#include <QString>

class DbConnection;

// The package of project AConversaoId: the rows CondicaoLinhasDoProjeto picks, every
// column of the table in its order plus VESK_ID_CONVERSAO_EXPORT (the project's id) and
// ID_NEW_IMP (0); the project row's folder is left null (folders are not exported); a
// table without rows has no entry. Empty when the project has no row at all. A failing
// query raises ErroPacoteProjeto "Erro ao tentar exportar tabela [T]. " + its text.
QByteArray MontarPacoteProjeto(DbConnection& kb, int AConversaoId);

// ".VESK" appended to a file name that does not hold ".vesk" in any letter case.
QString NomeArquivoPacote(const QString& arquivo);

// Writes the package atomically (an existing file is replaced only when the new one is
// whole). Raises ErroPacoteProjeto "Erro ao Compactar: " + the reason.
void GravarArquivoPacote(const QString& arquivo, const QByteArray& pacote);
