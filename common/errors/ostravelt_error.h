#pragma once
// ErroOstravelt: the base of every error type of the core. It carries the message as the
// user reads it (texto()); what() gives the same text in UTF-8 to code that only knows the
// standard types (it stays a std::runtime_error). A catch site reads texto(), or
// TextoErro(e) when it holds an exception of any kind; it never decodes what() itself.
//
// A catch that goes on without rethrowing and without a line in a log of its own leaves
// one through RegistrarErroDescartado, so that no error vanishes unseen.
#include <QString>
#include <exception>
#include <stdexcept>
#include <string>

class ErroOstravelt : public std::runtime_error {
public:
    explicit ErroOstravelt(const QString& texto) : std::runtime_error(texto.toStdString()), texto_(texto) {}
    // From UTF-8 text (a driver's or the standard library's message).
    explicit ErroOstravelt(const std::string& textoUtf8)
        : std::runtime_error(textoUtf8), texto_(QString::fromStdString(textoUtf8))
    {
    }
    explicit ErroOstravelt(const char* textoUtf8) : ErroOstravelt(std::string(textoUtf8)) {}

    const QString& texto() const { return texto_; }

private:
    QString texto_;
};

// The message of any exception: texto() of ours, what() read as UTF-8 otherwise.
QString TextoErro(const std::exception& e);

// For a catch that goes on without the error: one line "<onde>: <message>" in the
// program's own log (Qt's warning output: the journal for the service, standard error for
// the desktop). The overload without an exception is for catch (...).
void RegistrarErroDescartado(const char* onde, const std::exception& e);
void RegistrarErroDescartado(const char* onde);
