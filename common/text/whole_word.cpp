#include "common/text/whole_word.h"

#include <limits>

namespace {

QString minusculasAsc(const QString& texto)
{
    QString r = texto;
    for (QChar& c : r)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    return r;
}

// First whole-word occurrence of palavra in texto[de..], where position de counts as the
// start of a text. texto and palavra are already lower-cased when case is ignored.
qsizetype localizar(const QString& texto, qsizetype de, const QString& palavra)
{
    if (palavra.isEmpty())
        return -1;
    const qsizetype tamanho = palavra.size();
    qsizetype pos = de;
    while (pos <= texto.size() - tamanho) {
        const qsizetype achado = texto.indexOf(palavra, pos, Qt::CaseSensitive);
        if (achado < 0)
            return -1;
        const qsizetype depois = achado + tamanho;
        const bool antesOk = achado == de || EhDelimitadorPalavra(texto.at(achado - 1));
        const bool depoisOk = depois == texto.size() || EhDelimitadorPalavra(texto.at(depois));
        if (antesOk && depoisOk)
            return achado;
        pos = achado + 1;
    }
    return -1;
}

}  // namespace

bool EhDelimitadorPalavra(QChar c)
{
    switch (c.unicode()) {
    case '\t':
    case '\n':
    case '\r':
    case ' ':
    case '!':
    case '(':
    case ')':
    case ',':
    case '.':
    case '?':
        return true;
    default:
        return false;
    }
}

bool LocalizarPalavra(const QString& ATexto, const QString& APalavra, TReplaceFlags AOpcoes, int& AFim, int& AInicio)
{
    const bool ignorar = AOpcoes.testFlag(rfIgnoreCase);
    const qsizetype achado = ignorar ? localizar(minusculasAsc(ATexto), 0, minusculasAsc(APalavra))
                                     : localizar(ATexto, 0, APalavra);
    if (achado < 0)
        return false;
    AInicio = static_cast<int>(achado) + 1;
    AFim = static_cast<int>(achado + APalavra.size());
    return true;
}

QString SubstituirPalavra(const QString& ATexto, const QString& APalavra, const QString& ANovoTexto,
                          TReplaceFlags AOpcoes)
{
    return *SubstituirPalavraLimitada(ATexto, APalavra, ANovoTexto, AOpcoes, std::numeric_limits<qsizetype>::max());
}

std::optional<QString> SubstituirPalavraLimitada(const QString& ATexto, const QString& APalavra,
                                                 const QString& ANovoTexto, TReplaceFlags AOpcoes, qsizetype ALimite)
{
    const bool ignorar = AOpcoes.testFlag(rfIgnoreCase);
    // Lower-casing A to Z keeps every position, so the search runs on the lowered copy
    // and the pieces are cut from the original.
    const QString busca = ignorar ? minusculasAsc(ATexto) : ATexto;
    const QString palavra = ignorar ? minusculasAsc(APalavra) : APalavra;
    QString resultado;
    qsizetype inicioResto = 0;
    while (true) {
        const qsizetype achado = localizar(busca, inicioResto, palavra);
        if (achado < 0)
            break;
        // What is built so far, this piece and the rest of the text: the rest is still to come.
        if (resultado.size() + (achado - inicioResto) + ANovoTexto.size() + (ATexto.size() - achado - palavra.size())
            > ALimite)
            return std::nullopt;
        resultado += QStringView(ATexto).mid(inicioResto, achado - inicioResto);
        resultado += ANovoTexto;
        inicioResto = achado + palavra.size();
        if (!AOpcoes.testFlag(rfReplaceAll))
            break;
    }
    if (resultado.size() + (ATexto.size() - inicioResto) > ALimite)
        return std::nullopt;
    resultado += QStringView(ATexto).mid(inicioResto);
    return resultado;
}
