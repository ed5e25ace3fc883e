/*
 * Text routines for the SQL editors. GetPalavrasAposChave pulls the word after each keyword, and
 * AtualizarAutoCompletarSQL uses it twice: first for the tables after FROM and JOIN, then for the
 * alias after each such table. It then reads each table's fields through the callback and writes
 * alias.field entries into the shared EstadoAutoCompletar. CarregarPalavrasChaveSQL fills a side's
 * styler from the kind's reserved words, the variables and the table list. SemBlocoPL and
 * RemoverComentariosSQL work on the statement text alone.
 */
#include "dbaccess/dialect/sql_analysis.h"

#include "common/connection/database_kind.h"
#include "common/errors/ostravelt_error.h"
#include "dbaccess/dialect/reserved_words.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

// The editors' lists compare their entries without regard to letter case.
bool contem(const QStringList& lista, const QString& texto) { return lista.contains(texto, Qt::CaseInsensitive); }

// Removes every entry equal to the text regardless of case, not only the first.
void removerIguais(QStringList& lista, const QString& texto)
{
    lista.removeIf([&](const QString& e) { return e.compare(texto, Qt::CaseInsensitive) == 0; });
}

// Splits on CRLF, LF or CR alike. A final line break leaves an empty last piece, which is dropped,
// so "A\nB\n" gives A and B and an empty text gives no lines.
QStringList linhas(const QString& texto)
{
    static const QRegularExpression quebra(QStringLiteral("\r\n|\n|\r"));
    QStringList resultado = texto.split(quebra);
    if (!resultado.isEmpty() && resultado.constLast().isEmpty())
        resultado.removeLast();
    return resultado;
}

constexpr QRegularExpression::PatternOptions kOpcoesComentario = QRegularExpression::CaseInsensitiveOption
                                                                | QRegularExpression::MultilineOption
                                                                | QRegularExpression::DotMatchesEverythingOption;

// Every match of the expression in order, whole match only; equal matches each appear.
QStringList achados(const QRegularExpression& expressao, const QString& texto)
{
    QStringList lista;
    auto it = expressao.globalMatch(texto);
    while (it.hasNext())
        lista << it.next().captured(0);
    return lista;
}

// An alias entry KEYWORD<-TABLE->ALIAS split into its table and alias parts.
struct EntradaAlias {
    QString tabela;
    QString alias;
};

// Finds the first "<-" and the first "->" after it. FROM<-CLIENTES->C gives table CLIENTES and
// alias C, and FROM<-CLIENTES-> gives an empty alias; text without both markers is refused.
bool lerEntradaAlias(const QString& entrada, EntradaAlias& saida)
{
    const qsizetype inicio = entrada.indexOf(QStringLiteral("<-"));
    if (inicio < 0)
        return false;
    const qsizetype fim = entrada.indexOf(QStringLiteral("->"), inicio + 2);
    if (fim < 0)
        return false;
    saida.tabela = entrada.mid(inicio + 2, fim - inicio - 2).trimmed();
    saida.alias = entrada.mid(fim + 2).trimmed();
    return true;
}

// Each key keeps its trailing blank, so it is found only where a blank follows the keyword, and
// the word taken starts right past that blank.
const QString kChaves[] = {QStringLiteral("FROM "), QStringLiteral("JOIN ")};

}  // namespace

// The tests are plain substrings of the upper-cased text, so BLOCK or DECLARE anywhere, even
// inside a longer word or a string, counts; BEGIN counts only together with END;.
bool SemBlocoPL(const QString& sql)
{
    const QString texto = sql.toUpper();
    if (texto.contains(QStringLiteral("BLOCK")) || texto.contains(QStringLiteral("CREATE OR ALTER"))
        || texto.contains(QStringLiteral("CREATE OR REPLACE")) || texto.contains(QStringLiteral("DECLARE")))
        return false;
    return !(texto.contains(QStringLiteral("BEGIN")) && texto.contains(QStringLiteral("END;")));
}

QString RemoverComentariosSQL(const QString& sql, const QString& tipo)
{
    // Only these three kinds get comments stripped; every other kind gets the text back untouched,
    // not even trimmed.
    if (!IsKind(tipo, DatabaseKind::CSV) && !IsKind(tipo, DatabaseKind::Excel) && !IsKind(tipo, DatabaseKind::Access))
        return sql;
    static const QRegularExpression aspas(QStringLiteral("(\\'.*?\\')"), kOpcoesComentario);
    static const QRegularExpression comentarios[] = {
        QRegularExpression(QStringLiteral("\\{.*?\\}"), kOpcoesComentario),
        QRegularExpression(QStringLiteral("\\/\\*.*?\\*\\/"), kOpcoesComentario),
    };
    // Quoted strings are taken once, from the original text, and a comment is kept when its text
    // lies inside any of them: in SELECT '{x}' FROM T {c} only {c} goes.
    const QStringList textosEntreAspas = achados(aspas, sql);
    QString texto = sql;
    for (const QRegularExpression& comentario : comentarios) {
        // Matches come from the text already stripped of the earlier comment form, and replace
        // removes every copy of the matched text.
        for (const QString& achado : achados(comentario, texto)) {
            const bool entreAspas = std::any_of(textosEntreAspas.cbegin(), textosEntreAspas.cend(),
                                                [&](const QString& a) { return a.contains(achado); });
            if (!entreAspas)
                texto.replace(achado, QString());
        }
    }
    return texto.trimmed();
}

QStringList GetPalavrasAposChave(const QString& sql, const QString& chave, int modo)
{
    QStringList palavras;
    // An empty key would be found at position 0 and cut nothing, so the loop below would never
    // end.
    if (chave.isEmpty())
        return palavras;
    QString texto = sql;
    // Only CRLF pairs become blanks. Runs of 2 to 8 blanks collapse over eight passes, so a word
    // ends at the first blank after it.
    texto.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (int passo = 0; passo < 8; ++passo)
        for (int brancos = 2; brancos <= 8; ++brancos)
            texto.replace(QString(brancos, QLatin1Char(' ')), QStringLiteral(" "));

    QString chaveAlias = chave.trimmed();
    // For mode 2, FROM CLIENTES becomes FROM<-CLIENTES, the first part of every entry.
    chaveAlias.replace(QLatin1Char(' '), QStringLiteral("<-"));
    // Each turn cuts the text past the keyword found, so the loop ends.
    for (qsizetype pos = texto.indexOf(chave, 0, Qt::CaseInsensitive); pos >= 0;
         pos = texto.indexOf(chave, 0, Qt::CaseInsensitive)) {
        texto.remove(0, pos + chave.size());
        const qsizetype branco = texto.indexOf(QLatin1Char(' '));
        // The word runs to the next blank or to the end. After FROM in FROM CLIENTES C WHERE, the
        // rest is CLIENTES C WHERE and the word is CLIENTES.
        const QString palavra = (branco >= 0 ? texto.left(branco + 1) : texto).trimmed();
        // Any mode other than 1 or 2 still walks the text but returns an empty list.
        if (modo == 1)
            palavras << palavra;
        else if (modo == 2)
            palavras << chaveAlias + QStringLiteral("->") + palavra;
    }
    return palavras;
}

QString CompletarComBrancos(const QString& texto, int tamanho)
{
    // (AB, 4) gives AB and two blanks; a text already at or over the length comes back as it is.
    if (texto.size() >= tamanho)
        return texto;
    return texto + QString(tamanho - texto.size(), QLatin1Char(' '));
}

void AtualizarAutoCompletarSQL(const QString& sql, EstadoAutoCompletar& estado, const LeitorCamposTabela& lerCampos)
{
    QStringList tabelas;
    for (const QString& chave : kChaves)
        tabelas << GetPalavrasAposChave(sql, chave, 1);

    QStringList aliases;
    // Each key is searched again with the table and a blank after it, in mode 2, so FROM CLIENTES
    // C yields FROM<-CLIENTES->C; equal entries are kept once.
    for (const QString& chave : kChaves)
        for (const QString& tabela : std::as_const(tabelas))
            for (const QString& entrada : GetPalavrasAposChave(sql, chave + tabela.trimmed() + QLatin1Char(' '), 2))
                if (!entrada.trimmed().isEmpty() && !contem(aliases, entrada))
                    aliases << entrada;

    QStringList candidatos;
    for (const QString& tabela : std::as_const(tabelas)) {
        const QString nomeTabela = tabela.trimmed();
        QStringList campos;
        try {
            // Without a callback the table offers no fields, yet its alias is still recorded
            // below.
            if (lerCampos)
                campos = lerCampos(tabela);
        } catch (const std::exception& e) {
            RegistrarErroDescartado("AtualizarAutoCompletarSQL", e);
            campos.clear();   // a table that cannot be read simply offers no fields
        } catch (...) {
            RegistrarErroDescartado("AtualizarAutoCompletarSQL");
            campos.clear();
        }

        EntradaAlias achada;
        bool encontrada = false;
        for (const QString& entrada : std::as_const(aliases)) {
            EntradaAlias e;
            // An exact, case-sensitive match: the entry's table part was built from this same
            // trimmed text. The first entry wins, and FROM entries come before JOIN entries.
            if (lerEntradaAlias(entrada, e) && e.tabela == nomeTabela) {
                achada = e;
                encontrada = true;
                break;
            }
        }
        QString prefixo;
        if (encontrada)
            prefixo = achada.alias.isEmpty() ? nomeTabela : achada.alias;

        // A new prefix is listed, then every completion entry that starts with any listed name
        // plus "." is removed, so the entries added below replace earlier ones.
        if (encontrada && !contem(estado.listaAutoCompletarSQL, prefixo)) {
            estado.listaAutoCompletarSQL << prefixo;
            for (const QString& nome : std::as_const(estado.listaAutoCompletarSQL)) {
                const QString inicio = nome + QLatin1Char('.');
                estado.autoCompletion.removeIf(
                    [&](const QString& e) { return e.startsWith(inicio, Qt::CaseInsensitive); });
            }
        }

        for (const QString& campo : std::as_const(campos))
            candidatos << (encontrada ? prefixo + QLatin1Char('.') + campo.trimmed() : campo.trimmed());

        // Dropping the entries just used lets a table named twice take its next alias. In FROM
        // CLIENTES C JOIN CLIENTES D, the second turn finds JOIN<-CLIENTES->D.
        if (encontrada)
            for (const QString& chave : kChaves)
                removerIguais(aliases, chave.trimmed() + QStringLiteral("<-") + achada.tabela + QStringLiteral("->") + prefixo);
    }

    for (const QString& candidato : std::as_const(candidatos)) {
        const QString entrada = candidato.trimmed();
        // A candidate joins the completion list only when no entry matches it regardless of case.
        if (!contem(estado.autoCompletion, entrada))
            estado.autoCompletion << entrada;
    }
}

void CarregarPalavrasChaveSQL(EstiloSQL& estilo, const CargaPalavrasChave& carga)
{
    // Without clearing, a list already filled stops the load, so later calls change nothing until
    // one asks to clear.
    if (carga.limpar)
        estilo.autoCompletion.clear();
    if (!estilo.autoCompletion.isEmpty())
        return;
    // A kind without a list leaves no words of an earlier kind behind.
    const QStringList reservadas = PalavrasReservadasDoTipo(carga.tipo, UsoPalavrasReservadas::EditorSQL);
    // Assigned, not appended: both word lists start over from the kind's reserved words.
    estilo.autoCompletion = reservadas;
    estilo.palavrasChave = reservadas;
    estilo.autoCompletion << carga.variaveis;
    estilo.palavrasChave << carga.variaveis;
    // Table names go to completion and to style 3, never to the keyword style.
    const QStringList tabelas = linhas(carga.listaTabelas);
    estilo.autoCompletion << tabelas;
    if (!carga.tabela.trimmed().isEmpty() && carga.lerCampos) {
        try {
            // Fields go to completion only. A failed read is logged, and the table list below is
            // still set.
            estilo.autoCompletion << carga.lerCampos(carga.tabela);
        } catch (const std::exception& e) {
            RegistrarErroDescartado("CarregarPalavrasChaveSQL", e);   // a table that cannot be read offers no fields
        } catch (...) {
            RegistrarErroDescartado("CarregarPalavrasChaveSQL");
        }
    }
    estilo.tabelas = tabelas;
}
