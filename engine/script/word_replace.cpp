#include "engine/script/word_replace.h"

namespace script {

namespace {

bool Delimitador(QChar c)
{
    switch (c.unicode()) {
    case u'\t':
    case u'\n':
    case u'\r':
    case u' ':
    case u'!':
    case u'(':
    case u')':
    case u',':
    case u'.':
    case u'?': return true;
    default: return false;
    }
}

QString MinusculasAZ(const QString& t)
{
    QString r = t;
    for (QChar& c : r)
        if (c.unicode() >= u'A' && c.unicode() <= u'Z')
            c = QChar(char16_t(c.unicode() + 32));
    return r;
}

}   // namespace

bool LocalizarPalavra(const QString& texto, const QString& palavra, bool ignorarCaixa, int& fim, int& inicio)
{
    if (palavra.isEmpty())
        return false;
    const QString t = ignorarCaixa ? MinusculasAZ(texto) : texto;
    const QString p = ignorarCaixa ? MinusculasAZ(palavra) : palavra;
    qsizetype de = 0;
    while (true) {
        const qsizetype i = t.indexOf(p, de, Qt::CaseSensitive);
        if (i < 0)
            return false;
        const qsizetype depois = i + p.size();
        const bool antesOk = i == 0 || Delimitador(t[i - 1]);
        const bool depoisOk = depois >= t.size() || Delimitador(t[depois]);
        if (antesOk && depoisOk) {
            inicio = int(i + 1);
            fim = int(depois);
            return true;
        }
        de = i + 1;
    }
}

QString SubstituirPalavra(const QString& texto, const QString& palavra, const QString& novo, bool todas,
                          bool ignorarCaixa)
{
    // Each pass treats the rest as a text of its own, as the recursive definition does.
    QString resultado;
    QString resto = texto;
    while (true) {
        int inicio = 0, fim = 0;
        if (!LocalizarPalavra(resto, palavra, ignorarCaixa, fim, inicio)) {
            resultado += resto;
            return resultado;
        }
        resultado += QStringView(resto).left(inicio - 1);
        resultado += novo;
        resto = resto.mid(fim);
        if (!todas) {
            resultado += resto;
            return resultado;
        }
    }
}

QString SubstituirTexto(const QString& texto, const QString& antigo, const QString& novo, bool todas,
                        bool ignorarCaixa)
{
    if (antigo.isEmpty())
        return texto;
    QString r;
    qsizetype de = 0;
    while (true) {
        const qsizetype i = texto.indexOf(antigo, de, ignorarCaixa ? Qt::CaseInsensitive : Qt::CaseSensitive);
        if (i < 0)
            break;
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
