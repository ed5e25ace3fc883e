#include "dbaccess/dialect/sql_literal.h"

#include "common/connection/database_kind.h"

#include <algorithm>

namespace {

const QChar kBarra = QLatin1Char('\\');

bool temAlemDeAscii(const QString& texto)
{
    for (const QChar c : texto)
        if (c.unicode() > 0x7F)
            return true;
    return false;
}

// Every character is copied once into a literal of the final length, quotes (and
// backslashes, when asked) doubled; a NUL refuses the text. The first pass only counts,
// so most texts (nothing to double) are copied whole.
QString entreAspas(const QString& texto, bool dobrarBarras)
{
    const auto* const inicio = reinterpret_cast<const char16_t*>(texto.constData());
    const qsizetype n = texto.size();
    auto dobra = [dobrarBarras](char16_t c) { return c == u'\'' || (dobrarBarras && c == u'\\'); };
    qsizetype aspas = 0;
    qsizetype barras = 0;
    qsizetype nulos = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = inicio[i];
        aspas += c == u'\'';
        barras += c == u'\\';
        nulos += c == 0;
    }
    if (nulos != 0)
        throw ErroLiteralSQL(MensagemCaractereNulo().toStdString());
    const qsizetype dobrados = aspas + (dobrarBarras ? barras : 0);
    QString saida(n + dobrados + 2, Qt::Uninitialized);
    auto* p = reinterpret_cast<char16_t*>(saida.data());
    *p++ = u'\'';
    if (dobrados == 0) {
        p = std::copy_n(inicio, n, p);
    } else {
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = inicio[i];
            *p++ = c;
            if (dobra(c))
                *p++ = c;
        }
    }
    *p = u'\'';
    return saida;
}

}  // namespace

QString MensagemCaractereNulo()
{
    return QStringLiteral("O valor contém o caractere nulo (código 0), que não pode ser gravado em um comando SQL.");
}

bool TextoAceitoEmLiteral(const QString& texto) { return !texto.contains(QChar(0)); }

QString LiteralTextoSQL(const QString& texto, const QString& tipoDestino)
{
    // A text holding NUL is refused by entreAspas, whichever quoting the kind takes.
    if (IsKind(tipoDestino, DatabaseKind::MySQL))
        return entreAspas(texto, true);
    if (IsKind(tipoDestino, DatabaseKind::PostgreSQL) && texto.contains(kBarra))
        return QLatin1Char('E') + entreAspas(texto, true);
    if (IsKind(tipoDestino, DatabaseKind::SQLServer) && temAlemDeAscii(texto))
        return QLatin1Char('N') + entreAspas(texto, false);
    return entreAspas(texto, false);
}
