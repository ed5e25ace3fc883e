#pragma once
// The upgrade steps that a knowledge base made with the character set UTF8 cannot take, and
// the texts that tell the user why and what such a base goes without. With up to 4 bytes a
// character, the index of 600 characters (step 38) and the unique key of 500 (step 109)
// pass the index key limit of 8192-byte pages, and VARCHAR(10000) (step 136) passes the
// engine's 32 KB column limit. Those steps fail at every upgrade, and the base is refused,
// until they are marked as done in the version history; a base's character set cannot be
// changed afterwards. No widgets: the desktop and the service word their refusals with these.
#include <QList>
#include <QString>

class DbConnection;
struct FalhaVersao;

inline constexpr const char* kCharSetUtf8 = "UTF8";
// The character set proposed for a new knowledge base; it takes every step.
inline constexpr const char* kCharSetProposto = "ISO8859_1";

struct PassoForaDoUtf8 {
    int numero;
    QString falta;   // what the base goes without, as one line of "Uma base assim ficará:"
};
// Steps 38, 109 and 136, in that order.
const QList<PassoForaDoUtf8>& PassosForaDoUtf8();
QList<int> NumerosPassosForaDoUtf8();

bool EhCharSetUtf8(const QString& charSet);

// The default character set and the page size of the open knowledge base.
struct FormatoBase {
    QString charSet;
    int tamanhoPagina = 0;
};
// Raises ErroBaseConhecimento when the catalogue cannot be read.
FormatoBase LerFormatoBase(DbConnection& conexao);

// The failed steps' numbers, in their order.
QList<int> NumerosDasFalhas(const QList<FalhaVersao>& falhas);

// True when the base is UTF8 and every failed step (there is at least one) is one of
// PassosForaDoUtf8: the character set alone holds the base back.
bool FalhasDoCharSetUtf8(const QList<FalhaVersao>& falhas, const FormatoBase& formato);

// "as versões 38, 109 e 136" ("a versão 136" for one).
QString VersoesNomeadas(const QList<int>& numeros);

// Why the steps fail and what avoids it, two sentences that start in lower case: "as
// versões 38, 109 e 136 não podem ser executadas numa base com o CharSet UTF8 e páginas de
// 8192 bytes (...).\rO CharSet de uma base existente não pode ser alterado; com o CharSet
// ISO8859_1 (o proposto ao criar a base) isso não acontece."
QString CausaFalhasUtf8(const QList<int>& numeros, int tamanhoPagina);

// The first sentence of CausaFalhasUtf8 alone, without its final period.
QString LimiteUtf8(const QList<int>& numeros, int tamanhoPagina);

// "marque as versões 38, 109 e 136 como executadas" ("a versão 136 como executada").
QString MarcarComoExecutadas(const QList<int>& numeros);

// What the base goes without when the given steps are marked as done, one line each
// ("- sem o índice ...;"), the last ended by a period; lines separated by "\r".
QString FaltasBaseUtf8(const QList<int>& numeros);
