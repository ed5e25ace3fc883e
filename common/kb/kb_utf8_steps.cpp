/*
 * Holds the three steps a UTF8 base cannot take and builds the Portuguese texts that explain them,
 * from one catalogue read of the base's character set and page size. A caller reads FormatoBase,
 * asks FalhasDoCharSetUtf8 whether the recorded failures are only those steps, then words the
 * refusal with CausaFalhasUtf8, MarcarComoExecutadas and FaltasBaseUtf8, which share
 * VersoesNomeadas and listaNumeros.
 */
#include "common/kb/kb_utf8_steps.h"

#include "common/connection/db_connection.h"
#include "common/kb/kb_error.h"
#include "common/kb/kb_upgrade.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>

namespace {

// "38, 109 e 136".
QString listaNumeros(const QList<int>& numeros)
{
    // Joins the numbers in Portuguese: none gives an empty string, one gives just that number, and
    // {38, 109, 136} takes 136 off, joins "38, 109" and appends " e 136".
    QStringList textos;
    for (const int n : numeros)
        textos << QString::number(n);
    if (textos.size() < 2)
        return textos.join(QString());
    const QString ultimo = textos.takeLast();
    return textos.join(QStringLiteral(", ")) + QStringLiteral(" e ") + ultimo;
}

}  // namespace

const QList<PassoForaDoUtf8>& PassosForaDoUtf8()
{
    static const QList<PassoForaDoUtf8> passos = {
        {38, QStringLiteral("sem o índice que agiliza a leitura das colunas configuradas para criar as tabelas de destino")},
        {109, QStringLiteral("sem a chave única que impede, na própria base, dois De/Para da mesma tabela com os mesmos "
                             "campos de destino")},
        {136, QStringLiteral("com os valores das variáveis limitados a 500 caracteres (em vez de 10000)")},
    };
    return passos;
}

QList<int> NumerosPassosForaDoUtf8()
{
    QList<int> numeros;
    for (const PassoForaDoUtf8& p : PassosForaDoUtf8())
        numeros << p.numero;
    return numeros;
}

bool EhCharSetUtf8(const QString& charSet)
{
    // Trimmed and case-insensitive, so " utf8" matches, while any other spelling such as "UTF-8"
    // does not.
    return charSet.trimmed().compare(QLatin1String(kCharSetUtf8), Qt::CaseInsensitive) == 0;
}

FormatoBase LerFormatoBase(DbConnection& conexao)
{
    QSqlQuery q(conexao.database());
    q.setForwardOnly(true);
    // RDB$DATABASE and MON$DATABASE each hold one row, so the cross join yields one row with both
    // values; a failed query or no row raises the engine's message.
    if (!q.exec(QStringLiteral("SELECT TRIM(D.RDB$CHARACTER_SET_NAME), M.MON$PAGE_SIZE "
                               "FROM RDB$DATABASE D CROSS JOIN MON$DATABASE M"))
        || !q.next())
        throw ErroBaseConhecimento(q.lastError().text());
    return {q.value(0).toString(), q.value(1).toInt()};
}

QList<int> NumerosDasFalhas(const QList<FalhaVersao>& falhas)
{
    QList<int> numeros;
    for (const FalhaVersao& f : falhas)
        numeros << f.numero;
    return numeros;
}

bool FalhasDoCharSetUtf8(const QList<FalhaVersao>& falhas, const FormatoBase& formato)
{
    // The empty check is needed because std::all_of is true for an empty range, and a base with no
    // failures must not be reported as held back by UTF8.
    if (falhas.isEmpty() || !EhCharSetUtf8(formato.charSet))
        return false;
    const QList<int> foraDoUtf8 = NumerosPassosForaDoUtf8();
    return std::all_of(falhas.begin(), falhas.end(),
                       [&](const FalhaVersao& f) { return foraDoUtf8.contains(f.numero); });
}

QString VersoesNomeadas(const QList<int>& numeros)
{
    return (numeros.size() > 1 ? QStringLiteral("as versões ") : QStringLiteral("a versão ")) + listaNumeros(numeros);
}

QString LimiteUtf8(const QList<int>& numeros, int tamanhoPagina)
{
    const bool varias = numeros.size() > 1;
    // Each verb agrees with the count: for {136} and 8192 the text reads "a versão 136 não pode
    // ser executada ... páginas de 8192 bytes (... o que ela cria ultrapassa ...)".
    return QStringLiteral("%1 %2 numa base com o CharSet UTF8 e páginas de %3 bytes (com até 4 bytes por caractere, "
                          "o que %4 ultrapassa os limites do Firebird)")
        .arg(VersoesNomeadas(numeros),
             varias ? QStringLiteral("não podem ser executadas") : QStringLiteral("não pode ser executada"),
             QString::number(tamanhoPagina), varias ? QStringLiteral("elas criam") : QStringLiteral("ela cria"));
}

QString CausaFalhasUtf8(const QList<int>& numeros, int tamanhoPagina)
{
    // The .arg binds to the second literal before the +, so only kCharSetProposto fills its %1;
    // the two sentences are joined by ".\r".
    return LimiteUtf8(numeros, tamanhoPagina)
           + QStringLiteral(".\rO CharSet de uma base existente não pode ser alterado; com o CharSet %1 (o proposto ao "
                            "criar a base) isso não acontece.")
                 .arg(QLatin1String(kCharSetProposto));
}

QString MarcarComoExecutadas(const QList<int>& numeros)
{
    return QStringLiteral("marque %1 como %2")
        .arg(VersoesNomeadas(numeros),
             numeros.size() > 1 ? QStringLiteral("executadas") : QStringLiteral("executada"));
}

QString FaltasBaseUtf8(const QList<int>& numeros)
{
    QStringList linhas;
    // Lines follow the table's order, not the argument's, and numbers outside the three are
    // skipped: {136, 38} gives the index line, ";\r", the variables line and a final period.
    for (const PassoForaDoUtf8& p : PassosForaDoUtf8())
        if (numeros.contains(p.numero))
            linhas << QStringLiteral("- ") + p.falta;
    return linhas.join(QStringLiteral(";\r")) + (linhas.isEmpty() ? QString() : QStringLiteral("."));
}
