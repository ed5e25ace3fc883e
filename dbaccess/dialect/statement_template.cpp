/*
 * Fills a template in one forward pass, copying each character and putting the value of X in place
 * of every "{X}" whose X has one.
 */
#include "dbaccess/dialect/statement_template.h"

QString PreencherModelo(const QString& modelo, const QHash<QChar, QString>& valores)
{
    QString saida;
    saida.reserve(modelo.size());
    for (qsizetype i = 0; i < modelo.size(); ++i) {
        if (modelo.at(i) == u'{' && i + 2 < modelo.size() && modelo.at(i + 2) == u'}' && valores.contains(modelo.at(i + 1))) {
            saida += valores.value(modelo.at(i + 1));
            i += 2;
        } else {
            saida += modelo.at(i);
        }
    }
    return saida;
}
