#include "common/text/table_list_line.h"

LinhaListaTabelas LerLinhaListaTabelas(const QString& linha)
{
    const QString texto = linha.trimmed();
    if (texto.endsWith(QLatin1Char(')'))) {
        const qsizetype abre = texto.lastIndexOf(QLatin1Char('('));
        if (abre >= 0)
            return {texto.left(abre).trimmed(), texto.mid(abre + 1, texto.size() - abre - 2).trimmed()};
    }
    // No closing parenthesis at the end: the name is what stands before the first "(",
    // the id what stands between it and the ")" after it.
    const qsizetype abre = texto.indexOf(QLatin1Char('('));
    if (abre < 0)
        return {texto, QString()};
    const qsizetype fecha = texto.indexOf(QLatin1Char(')'), abre);
    return {texto.left(abre).trimmed(), fecha > abre ? texto.mid(abre + 1, fecha - abre - 1).trimmed() : QString()};
}
