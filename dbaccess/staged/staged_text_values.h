#pragma once
// Turns the texts of a delimited file into typed values: guessing a column's type
// from its first rows, as the text driver does, and converting each field to the
// column's type. A field that does not fit its column's type is kept as the text it
// is (nothing is lost), never replaced by NULL. An empty field is NULL, except a quoted
// empty field ("") of a text column, which is the empty text.
#include "dbaccess/staged/staged_types.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class ConversorTexto {
public:
    ConversorTexto(QChar simboloDecimal, QString formatoDataHora);

    // Accumulates one field of a column's sample (null: an empty field).
    void analisar(int coluna, const std::optional<QString>& campo);
    // The type guessed for a column from the fields analysed so far.
    StagedColumn tipoAdivinhado(int coluna, const QString& nome) const;

    QVariant converter(const std::optional<QString>& campo, TipoCampoStaged tipo) const;

    std::optional<qint64> inteiro(const QString& texto) const;
    std::optional<double> numero(const QString& texto) const;
    std::optional<QDateTime> dataHora(const QString& texto) const;

private:
    struct Amostra {
        int preenchidos = 0;
        int inteiros = 0;
        int numeros = 0;
        int datas = 0;
        bool comHora = false;
        int maiorTexto = 0;
    };
    QChar decimal_;
    QString formatoDataHora_;
    QList<Amostra> amostras_;
};
