#pragma once
// The files a run names after a target table (an exported file, the bulk work files):
// the table's name comes from the project, possibly from an imported package, so it must
// be a plain file name, and the file must stay in its folder once the folder's links
// and "." and ".." are resolved. Both file runs refuse such a table with the same text.
#include <QString>

// Whether the table's name can name a file (common/files/file_in_folder.h).
bool NomeTabelaServeParaArquivo(const QString& tabela);

// Why a table whose name cannot name a file is refused (the name cut to 80 characters:
// it may come from a package and hold anything).
QString RecusaNomeTabelaArquivo(const QString& tabela);

// The log line of a run that leaves such a table out.
QString LinhaTabelaNaoProcessada(const QString& tabela, int threadId);

// The file in the folder, resolved. Raises ErroOstravelt with the reason when the name
// cannot name a file, the folder does not exist, or the path would leave the folder.
QString ArquivoDentroDaPasta(const QString& pasta, const QString& nomeArquivo);
