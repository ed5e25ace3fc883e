#pragma once
// An error of a knowledge-base routine that the routine lets reach its caller (a query
// that cannot run, a lost connection). Its text is the engine's message.
#include <QString>
#include <stdexcept>

class ErroBaseConhecimento : public std::runtime_error {
public:
    explicit ErroBaseConhecimento(const QString& texto) : std::runtime_error(texto.toStdString()) {}
    QString texto() const { return QString::fromStdString(what()); }
};
