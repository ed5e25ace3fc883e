#pragma once
// Writes a small Paradox table with pxlib (which can write as well as read), for the
// tests of the staged Paradox back end. Field types are pxlib's (pxfAlpha, pxfLong...).
#include <QList>
#include <QString>
#include <QVariantList>

struct CampoParadoxTeste {
    QString nome;
    char tipo;
    int tamanho;   // pxfAlpha: characters; ignored for fixed-size types
};

// Raises std::runtime_error when pxlib refuses.
void EscreverParadox(const QString& caminho, const QList<CampoParadoxTeste>& campos, const QList<QVariantList>& registros);
