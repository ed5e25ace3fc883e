#pragma once
// The service's daily log: Logs/ServiceOstravelt<dd-mm-yyyy>.log in the program's folder.
// Every call opens, appends one line ("dd/mm/yyyy hh:nn:ss - message", CR LF), flushes
// and closes, so the file can be read or moved between lines. Its lines may carry
// record values: the file is readable and writable by its owner alone (mode 0600).
#include <QDateTime>
#include <QString>
#include <stdexcept>

class LogServicoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raises LogServicoError when the folder or the file cannot be written.
void GravarLogServico(const QString& mensagem);

// The same, writing at the given moment (tests and the midnight rule).
void GravarLogServico(const QString& mensagem, const QDateTime& agora);

QString NomeArquivoLogServico(const QDate& dia);   // ServiceOstravelt25-02-2017.log
