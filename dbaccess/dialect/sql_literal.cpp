#include "dbaccess/dialect/sql_literal.h"

#include "common/connection/database_kind.h"
namespace {

const QChar kAspa = QLatin1Char('\'');
const QChar kBarra = QLatin1Char('\\');

bool temAlemDeAscii(const QString& texto)
{
    for (const QChar c : texto)
        if (c.unicode() > 0x7F)
            return true;
    return false;
}

// One pass over the text: every character is copied once, quotes (and backslashes,
// when asked) doubled; a NUL refuses the text in the same pass.
QString entreAspas(const QString& texto, bool dobrarBarras)
{
    QString saida;
    saida.reserve(texto.size() + 8);
    saida += kAspa;
    // Runs without a character to double are copied whole.
    const QStringView v(texto);
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < v.size(); ++i) {
        const QChar c = v[i];
        if (c.unicode() == 0)
            throw ErroLiteralSQL(MensagemCaractereNulo().toStdString());
        if (c == kAspa || (dobrarBarras && c == kBarra)) {
            saida += v.mid(inicio, i - inicio + 1);
            saida += c;
            inicio = i + 1;
        }
    }
    saida += v.mid(inicio);
    saida += kAspa;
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
