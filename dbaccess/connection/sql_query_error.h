#pragma once
// The error a dialect routine raises when a query it runs fails (the driver's text).
#include <QString>
#include <stdexcept>

class ErroConsultaSQL : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    QString texto() const { return QString::fromStdString(what()); }
};
