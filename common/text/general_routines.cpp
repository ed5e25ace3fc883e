/*
 * Stateless text and value helpers used across the program: quoting for literals, trimming,
 * padding, rounding to decimals, counters kept in a string list, capitalising names, bracket
 * extraction, 1-based searches, UTF-8 decoding, and the local host's name and IPv4 address. The
 * search routines take and give positions counted from 1 and report failure with false or 0. Bad
 * numeric input is reported by throwing ErroConversao or by a line in the given log.
 */
#include "common/text/general_routines.h"
#include "common/text/integer_text.h"

#include <QStringDecoder>

#include <QHostAddress>
#include <QHostInfo>
#include <cfenv>
#include <cmath>
#include <limits>

namespace {

// Only a to z are raised, and accented letters stay as they are, so LocalizarStr's case folding
// covers ASCII only.
QString maiusculasAsc(const QString& texto)
{
    QString r = texto;
    for (QChar& c : r)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - ('a' - 'A'));
    return r;
}

}  // namespace

QString TextoEntreAspas(const QString& texto)
{
    // The size is exact: the text, one more for each single quote, and the two enclosing quotes,
    // so every slot is written. For example, O'Neil becomes 'O''Neil'.
    QString saida(texto.size() + texto.count(QLatin1Char('\'')) + 2, Qt::Uninitialized);
    auto* p = reinterpret_cast<char16_t*>(saida.data());
    *p++ = u'\'';
    const auto* c = reinterpret_cast<const char16_t*>(texto.constData());
    for (const char16_t* const fim = c + texto.size(); c != fim; ++c) {
        *p++ = *c;
        if (*c == u'\'')
            *p++ = u'\'';
    }
    *p = u'\'';
    return saida;
}

QString Aparar(const QString& texto)
{
    // Any character up to the space, control characters included, counts as blank.
    if (texto.isEmpty() || (texto.front().unicode() > ' ' && texto.back().unicode() > ' '))
        return texto;   // shared, not copied
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    while (inicio < fim && texto.at(inicio).unicode() <= ' ')
        ++inicio;
    while (fim > inicio && texto.at(fim - 1).unicode() <= ' ')
        --fim;
    return texto.mid(inicio, fim - inicio);
}

void AnexarInteiro(QString& saida, qlonglong valor, int largura)
{
    // EscreverInteiro fills the buffer and returns the end of what it wrote, and that difference
    // is the length appended.
    char16_t texto[kMaiorInteiroEscrito];
    saida.append(QStringView(texto, EscreverInteiro(texto, valor, largura) - texto));
}

QString GetIPLocal()
{
    const QString nome = QHostInfo::localHostName().left(255);
    if (nome.isEmpty())
        return QString();
    // The lookup blocks until it completes. The result is the first IPv4 address in dotted form,
    // or empty when there is no name or no IPv4 address.
    const QHostInfo info = QHostInfo::fromName(nome);
    for (const QHostAddress& endereco : info.addresses()) {
        bool ok = false;
        const quint32 ip = endereco.toIPv4Address(&ok);
        if (ok)
            return QStringLiteral("%1.%2.%3.%4")
                .arg((ip >> 24) & 0xFF)
                .arg((ip >> 16) & 0xFF)
                .arg((ip >> 8) & 0xFF)
                .arg(ip & 0xFF);
    }
    return QString();
}

QString GetNomeComputador() { return QHostInfo::localHostName(); }

QVariant Iif(bool ACondicao, const QVariant& AVerdadeiro, const QVariant& AFalso)
{
    return ACondicao ? AVerdadeiro : AFalso;
}

QString RemoverCaracteres(const QString& ATexto, const QString& ACaracteres)
{
    QString r;
    r.reserve(ATexto.size());
    for (QChar c : ATexto)
        if (!ACaracteres.contains(c))
            r += c;
    return r;
}

QString StrZero(const QString& ATexto, int ATamanho)
{
    // Pads on the left with zeros up to the size, so "42" with 5 gives "00042". A longer text
    // comes back whole, not cut.
    if (ATexto.size() >= ATamanho)
        return ATexto;
    return QString(ATamanho - ATexto.size(), QLatin1Char('0')) + ATexto;
}

QString CompletarZeros(const QString& ATexto, int ATamanho) { return StrZero(ATexto, ATamanho); }

QString RepetirCaractere(const QString& ATexto, int ATamanho) { return StrZero(ATexto, ATamanho); }

QString PreencherTexto(const QString& ATexto, QChar ACaractere, int ATamanho)
{
    // Trims first, then pads on the right with the character. A longer text is not cut.
    const QString t = Aparar(ATexto);
    if (t.size() >= ATamanho)
        return t;
    return t + QString(ATamanho - t.size(), ACaractere);
}

double ArredondarDecimais(double AValor, int ADecimais)
{
    // The factor "1" followed by the decimals in zeros must be a 32-bit integer.
    const QString textoFator = QLatin1Char('1') + QString(std::max(ADecimais, 0), QLatin1Char('0'));
    bool ok = false;
    const int fator = textoFator.toInt(&ok);
    // Up to nine decimals fit in an int (1000000000), and ten or more fail here and throw.
    if (!ok)
        throw ErroConversao(QStringLiteral("'%1' não é um valor inteiro válido").arg(textoFator));
    const double produto = AValor * fator;
    const int modoAnterior = std::fegetround();
    std::fesetround(FE_TONEAREST);   // an exact half goes to the even neighbour
    const double arredondado = std::nearbyint(produto);
    std::fesetround(modoAnterior);
    // Beyond the 64-bit range the cast below could not hold the value, so it is rejected first.
    // For example, 0.125 with 2 decimals gives 12.5, which rounds to 12, giving 0.12.
    if (!std::isfinite(arredondado) || std::fabs(arredondado) >= 9223372036854775808.0)
        throw ErroConversao(QStringLiteral("O valor %1 está fora do intervalo de um inteiro de 64 bits")
                                .arg(produto, 0, 'g', 17));
    return static_cast<double>(static_cast<qint64>(arredondado)) / fator;
}

QDateTime GetSomenteHora(const QDateTime& ADataHora)
{
    // 30/12/1899 is date zero of the date-time double, so the result carries only the time of day.
    return QDateTime(QDate(1899, 12, 30), ADataHora.time());
}

void IncSeqTabelaConv(QStringList& ALista, int AIndice, int ALargura, QVariant& AValor, const QString& AFlag,
                      MemoLog* AMemo)
{
    // The flag "N", with blanks ignored, leaves both the list and the value untouched.
    if (Aparar(AFlag) == QLatin1String("N"))
        return;
    QString erro;
    if (AIndice < 0 || AIndice >= ALista.size()) {
        erro = QStringLiteral("Índice da lista fora dos limites (%1)").arg(AIndice);
    } else {
        bool ok = false;
        const qint64 atual = Aparar(ALista.at(AIndice)).toLongLong(&ok);
        if (!ok) {
            erro = QStringLiteral("'%1' não é um valor inteiro válido").arg(ALista.at(AIndice));
        } else {
            const qint64 novo = atual + 1;
            // A width under 2 stores a plain number and gives an integer value. Otherwise both get
            // zero-padded text, so "0041" with width 4 becomes "0042".
            if (ALargura < 2) {
                ALista[AIndice] = QString::number(novo);
                AValor = novo;
            } else {
                const QString texto = StrZero(QString::number(novo), ALargura);
                ALista[AIndice] = texto;
                AValor = texto;
            }
            return;
        }
    }
    // On a bad index or a non-integer entry nothing changes, and the error only goes to the log
    // when one is given.
    if (AMemo)
        AMemo->adicionar(QStringLiteral("Ocorreu o Seguinte erro ao Retornar Seq. Tabela Conv: ") + erro);
}

bool ContemCaracteresEspeciais(const QString& ANome)
{
    static const QString especiais = QStringLiteral(
        "àâêôûãõáéíóúçüÀÂÊÔÛÃÕÁÉÍÓÚÇÜ!@#$%¨&*()-´~^º][?'|\\/\",.;");
    for (QChar c : ANome)
        if (especiais.contains(c))
            return true;
    return false;
}

QString FormatarNomeCapitalizado(const QString& ANome)
{
    QString r = Aparar(ANome).toLower();
    auto elevar = [&](qsizetype i) {
        const QChar c = r.at(i);
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            r[i] = QChar(c.unicode() - ('a' - 'A'));
    };
    // For example, "  joão da_SILVA" becomes "João Da_Silva".
    if (r.isEmpty())
        return r;
    elevar(0);
    // A blank or underscore in the first place does not raise the character after it.
    for (qsizetype i = 1; i + 1 < r.size(); ++i)
        if (r.at(i) == QLatin1Char(' ') || r.at(i) == QLatin1Char('_'))
            elevar(i + 1);
    return r;
}

bool EhColchete(QChar ACaractere) { return ACaractere == QLatin1Char('[') || ACaractere == QLatin1Char(']'); }

QString GetTextosEntreColchetes(const QString& AText)
{
    QString r;
    int contador = 0;
    // Characters are copied only while the count is exactly one. Each later bracket adds a
    // carriage return, and any other character resets the count, so "x[ab]y" gives "ab\r".
    for (QChar c : AText) {
        if (EhColchete(c)) {
            ++contador;
            if (contador > 1)
                r += QLatin1Char('\r');
        } else if (contador == 1) {
            r += c;
        } else {
            contador = 0;
        }
    }
    return r;
}

bool LocalizarSubTexto(const QString& AProcurado, const QString& ATexto, int& APosicao)
{
    // APosicao is 1-based and must fall inside the text. On success it moves to the 1-based start
    // of the match.
    if (AProcurado.isEmpty() || APosicao < 1 || APosicao > ATexto.size())
        return false;
    const qsizetype achado = ATexto.indexOf(AProcurado, APosicao - 1, Qt::CaseSensitive);
    if (achado < 0)
        return false;
    APosicao = static_cast<int>(achado) + 1;
    return true;
}

bool LocalizarCaractere(const QString& ATexto, int& APosicao, QChar ACaractere)
{
    if (APosicao < 1 || APosicao > ATexto.size())
        return false;
    const qsizetype achado = ATexto.indexOf(ACaractere, APosicao - 1, Qt::CaseSensitive);
    if (achado < 0)
        return false;
    APosicao = static_cast<int>(achado) + 1;
    return true;
}

bool LocalizarPalavraDelimitada(const QString& APalavra, const QString& ATexto, int& APosicao, QChar ADelimitador)
{
    if (APosicao < 1 || APosicao > ATexto.size())
        return false;
    // Each field runs from the position to the next delimiter. The loop reaches the size, so an
    // empty field after a trailing delimiter is tested too. For example, "ab cd" searched for "cd"
    // from 1 gives 4.
    qsizetype inicio = APosicao - 1;
    while (inicio <= ATexto.size()) {
        qsizetype fim = ATexto.indexOf(ADelimitador, inicio);
        if (fim < 0)
            fim = ATexto.size();
        if (QStringView(ATexto).mid(inicio, fim - inicio) == APalavra) {
            APosicao = static_cast<int>(inicio) + 1;
            return true;
        }
        inicio = fim + 1;
    }
    return false;
}

int LocalizarStr(const QString& AProcurado, const QString& ATexto, int AOpcoes)
{
    // Bit 1 compares in ASCII upper case. Bit 2 searches for any substring, and without it only a
    // whole word between spaces matches. The result is the 1-based position, or 0.
    const bool maiusculas = (AOpcoes & 1) != 0;
    const QString procurado = maiusculas ? maiusculasAsc(AProcurado) : AProcurado;
    const QString texto = maiusculas ? maiusculasAsc(ATexto) : ATexto;
    int posicao = 1;
    const bool achou = (AOpcoes & 2) != 0 ? LocalizarSubTexto(procurado, texto, posicao)
                                          : LocalizarPalavraDelimitada(procurado, texto, posicao, QLatin1Char(' '));
    return achou ? posicao : 0;
}

std::optional<QString> DecodificarUtf8(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8.decode(bytes);
    // Any malformed byte sequence gives nullopt.
    if (utf8.hasError())
        return std::nullopt;
    // Empty input yields an empty text, never a null one.
    if (texto.isNull())
        texto = QLatin1String("");
    return texto;
}
