#pragma once
// Small routines of general use: the workstation's name and address, a conditional
// value, padding and filtering texts, rounding, the time part of a moment, the sequence
// counter of auto-increment fields during a run, a capitalised form of identifiers, a text
// between single quotes, the texts between square brackets and string searches. They keep
// no state and work on their arguments only; positions count from 1.
#include "common/errors/ostravelt_error.h"
#include "common/ui/memo_log.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <stdexcept>

// Trim as the system does everywhere: every character up to the blank goes.
QString Aparar(const QString& texto);

// The text between single quotes, each quote in it doubled (Pascal's QuotedStr), written
// in one pass whatever the number of quotes; every other character is kept as it is.
QString TextoEntreAspas(const QString& texto);

// The bytes read as UTF-8 (empty bytes give an empty, not a null, text); nullopt when they
// are no UTF-8, so that no byte is replaced on the way.
std::optional<QString> DecodificarUtf8(const QByteArray& bytes);

// Appends the integer's decimal digits, with zeros in front up to the width ("-" counts),
// without QString::number's locale path: literals of every record are written here.
void AnexarInteiro(QString& saida, qlonglong valor, int largura = 0);

// Raised where a routine meets a number it cannot convert (rounding to 10 or more
// decimals, or a product beyond 64 bits).
class ErroConversao : public ErroOstravelt {
public:
    using ErroOstravelt::ErroOstravelt;
};

// The first IPv4 address of the workstation's host name as "%d.%d.%d.%d"; empty when the
// name has none or cannot be resolved.
QString GetIPLocal();
// The workstation's host name.
QString GetNomeComputador();

QVariant Iif(bool ACondicao, const QVariant& AVerdadeiro, const QVariant& AFalso);

// The text without every character that occurs anywhere in ACaracteres.
QString RemoverCaracteres(const QString& ATexto, const QString& ACaracteres);
// "0" put in front until the length is reached; never cut.
QString StrZero(const QString& ATexto, int ATamanho);
QString CompletarZeros(const QString& ATexto, int ATamanho);
QString RepetirCaractere(const QString& ATexto, int ATamanho);
// The trimmed text followed by the character until the length is reached.
QString PreencherTexto(const QString& ATexto, QChar ACaractere, int ATamanho);

// Rounds to the decimals, an exact half to the even neighbour. 10 or more decimals, or a
// scaled value beyond 64 bits, raise ErroConversao.
double ArredondarDecimais(double AValor, int ADecimais);

// The time of day alone, on the zero date 30/12/1899.
QDateTime GetSomenteHora(const QDateTime& ADataHora);

// Advances the counter kept at AIndice of the list (flag "N": nothing happens). With a
// width below 2 the entry and AValor become the new number, otherwise its text padded
// with "0" to the width. Errors are caught and written to the memo; the entry and AValor
// are then left as they were.
void IncSeqTabelaConv(QStringList& ALista, int AIndice, int ALargura, QVariant& AValor, const QString& AFlag,
                      MemoLog* AMemo);

// True when the name holds an accented letter or a sign of the system's fixed set.
bool ContemCaracteresEspeciais(const QString& ANome);
// "CODIGO_DO CLIENTE" -> "Codigo_Do Cliente".
QString FormatarNomeCapitalizado(const QString& ANome);
bool EhColchete(QChar ACaractere);
// The texts between square brackets, each followed by a carriage return.
QString GetTextosEntreColchetes(const QString& AText);

// Options: bit 1 upper-cases both texts (letters a to z); bit 2 finds any occurrence,
// without it only a whole blank-separated word counts. 0 when absent.
int LocalizarStr(const QString& AProcurado, const QString& ATexto, int AOpcoes);
bool LocalizarSubTexto(const QString& AProcurado, const QString& ATexto, int& APosicao);
bool LocalizarCaractere(const QString& ATexto, int& APosicao, QChar ACaractere);
bool LocalizarPalavraDelimitada(const QString& APalavra, const QString& ATexto, int& APosicao, QChar ADelimitador);
