#pragma once
// The service's daily log: Logs/ServiceOstravelt<dd-mm-yyyy>.log in the program's folder.
// Every call opens, appends one line ("dd/mm/yyyy hh:nn:ss - message", CR LF), flushes
// and closes, so the file can be read or moved between lines. Its lines may carry
// record values: the file is readable and writable by its owner alone (mode 0600).
#include "common/errors/ostravelt_error.h"
#include <QDateTime>
#include <QString>
#include <stdexcept>

class ErroLogServico : public ErroOstravelt {
public:
    using ErroOstravelt::ErroOstravelt;
};

// Raises ErroLogServico when the folder or the file cannot be written.
void GravarLogServico(const QString& mensagem);

// The same, writing at the given moment (tests and the midnight rule).
void GravarLogServico(const QString& mensagem, const QDateTime& agora);

QString NomeArquivoLogServico(const QDate& dia);   // ServiceOstravelt25-02-2017.log
