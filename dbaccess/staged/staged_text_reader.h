#pragma once
// Reads a text file line by line in the character set a Schema.ini names, without
// loading the file. "ANSI" (and no name) reads each line as UTF-8 when it is valid
// UTF-8 and as Windows-1252 otherwise, because this program writes its CSV files in
// UTF-8 while files from Windows machines come in the ANSI code page.
#include <QFile>
#include <QString>
#include <QStringDecoder>
#include <QTextStream>
#include <memory>
#include <optional>

class LeitorLinhasTexto {
public:
    // Raises StagedError when the file cannot be opened or the character set is unknown.
    LeitorLinhasTexto(const QString& caminho, const QString& conjuntoCaracteres);

    // The next line without its line break; none at the end of the file.
    std::optional<QString> proxima();
    qint64 numeroLinha() const { return linha_; }
    // The line break that ended the last line read ("\r\n" or "\n"; empty when the file
    // ended without one), so that a quoted field spanning lines keeps it as written.
    const QString& quebra() const { return quebra_; }

private:
    enum class Modo { Ansi, Decodificador, Fluxo };
    QFile arquivo_;
    Modo modo_ = Modo::Ansi;
    QStringDecoder decodificador_;
    std::unique_ptr<QTextStream> fluxo_;
    qint64 linha_ = 0;
    QString quebra_;
};
