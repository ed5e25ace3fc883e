/*
 * Replaces the first occurrence of a substring, or every occurrence, scanning left to right. Text
 * already inserted is never searched again, and case can be ignored.
 */
#include "engine/script/word_replace.h"

#include "engine/script/script_limits.h"

namespace script {

QString SubstituirTexto(const QString& texto, const QString& antigo, const QString& novo, bool todas,
                        bool ignorarCaixa)
{
    // An empty pattern would match at every position, so the text comes back unchanged.
    if (antigo.isEmpty())
        return texto;
    QString r;
    qsizetype de = 0;
    while (true) {
        const qsizetype i = texto.indexOf(antigo, de, ignorarCaixa ? Qt::CaseInsensitive : Qt::CaseSensitive);
        if (i < 0)
            break;
        // Passes the length the result would reach if this match were the last one replaced.
        VerificarTamanhoTexto(qint64(r.size()) + (i - de) + novo.size() + (texto.size() - i - antigo.size()));
        r += QStringView(texto).mid(de, i - de);
        r += novo;
        de = i + antigo.size();
        if (!todas)
            break;
    }
    r += QStringView(texto).mid(de);
    return r;
}

}   // namespace script
