/*
 * Checks a target table's name before a run names a file after it, and builds the refusal texts
 * both file runs log. ArquivoDentroDaPasta runs the name check, then the folder check, then
 * resolves the path, so each failure raises its own reason.
 */
#include "engine/run/table_file_names.h"

#include "common/errors/ostravelt_error.h"
#include "common/files/file_in_folder.h"

#include <QFileInfo>

bool NomeTabelaServeParaArquivo(const QString& tabela) { return isPlainFileName(tabela); }

QString RecusaNomeTabelaArquivo(const QString& tabela)
{
    const QString nome = tabela.trimmed();
    // Example: a 100-character name is shown as its first 80 characters followed by "...", so the
    // message stays short whatever the package put in the name.
    const QString exibido = nome.size() > 80 ? nome.left(80) + QStringLiteral("...") : nome;
    return QStringLiteral("O nome da tabela %1 não pode ser usado como nome de arquivo: não pode conter \"/\", \"\\\" "
                          "nem \"..\".")
        .arg(exibido);
}

QString LinhaTabelaNaoProcessada(const QString& tabela, int threadId)
{
    return RecusaNomeTabelaArquivo(tabela) + QStringLiteral(" Tabela não processada. Thread (") + QString::number(threadId)
        + QLatin1Char(')');
}

QString ArquivoDentroDaPasta(const QString& pasta, const QString& nomeArquivo)
{
    if (!isPlainFileName(nomeArquivo))
        throw ErroOstravelt(RecusaNomeTabelaArquivo(nomeArquivo));
    if (!QFileInfo(pasta.trimmed()).isDir())
        throw ErroOstravelt(QStringLiteral("A pasta %1 não existe.").arg(pasta.trimmed()));
    const QString caminho = fileInsideFolder(pasta, nomeArquivo);
    // fileInsideFolder gives an empty path when the resolved file would fall outside the folder,
    // and that is refused here.
    if (caminho.isEmpty())
        throw ErroOstravelt(QStringLiteral("O arquivo %1 ficaria fora da pasta %2.").arg(nomeArquivo.trimmed(), pasta.trimmed()));
    return caminho;
}
