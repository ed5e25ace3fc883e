/*
 * Recognises documents stored in the old tag-based format and pulls out their readable text. The
 * text between tags is kept and tags are dropped, except paragraph and line tags, which become
 * line breaks. Entities are then decoded, blanks around line ends are cut and blank-line runs are
 * shortened. Decoding comes after tag removal, so "&lt;p&gt;" ends up as the literal text "<p>"
 * rather than as a tag.
 */
#include "editors/project/documento_antigo.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace {

// Tags that end a line of the text they hold.
const QSet<QString>& tagsDeLinha()
{
    static const QSet<QString> tags{QStringLiteral("p"),  QStringLiteral("br"), QStringLiteral("div"),
                                    QStringLiteral("par"), QStringLiteral("tr"), QStringLiteral("li"),
                                    QStringLiteral("h1"), QStringLiteral("h2"), QStringLiteral("h3"),
                                    QStringLiteral("h4"), QStringLiteral("h5"), QStringLiteral("h6")};
    return tags;
}

QString decodificarEntidades(const QString& texto)
{
    static const QRegularExpression entidade(QStringLiteral("&(#x[0-9a-fA-F]+|#[0-9]+|[a-zA-Z]+);"));
    QString saida;
    qsizetype ultimo = 0;
    // The text between matches is copied as it is. Each entity is replaced by its character, or
    // left verbatim when it cannot be decoded.
    for (auto it = entidade.globalMatch(texto); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        saida += texto.mid(ultimo, m.capturedStart() - ultimo);
        ultimo = m.capturedEnd();
        const QString nome = m.captured(1);
        char32_t codigo = 0;
        bool ok = false;
        if (nome.startsWith(QLatin1String("#x")))
            codigo = nome.mid(2).toUInt(&ok, 16);
        else if (nome.startsWith(QLatin1Char('#')))
            codigo = nome.mid(1).toUInt(&ok, 10);
        else {
            static const QHash<QString, char32_t> nomes{{QStringLiteral("amp"), '&'},  {QStringLiteral("lt"), '<'},
                                                        {QStringLiteral("gt"), '>'},   {QStringLiteral("quot"), '"'},
                                                        {QStringLiteral("apos"), '\''}, {QStringLiteral("nbsp"), 0xA0}};
            codigo = nomes.value(nome, 0);
            ok = codigo != 0;
        }
        // Codes out of Unicode's range, zero, and unknown names keep their entity text. Example:
        // "&#65;" and "&#x41;" give "A", while "&foo;" and "&#0;" stay as written.
        if (ok && codigo > 0 && codigo <= 0x10FFFF)
            saida += QString::fromUcs4(&codigo, 1);
        else
            saida += m.captured(0);
    }
    return saida + texto.mid(ultimo);
}

}  // namespace

bool DocumentoFormatoAntigo(const QString& armazenado)
{
    const QString texto = armazenado.trimmed();
    // Leading blanks are ignored. The check is case-sensitive and looks only at the start.
    return !texto.isEmpty() && !texto.startsWith(QLatin1String("{\\rtf"));
}

QString TextoLegivelDocumentoAntigo(const QString& armazenado)
{
    // Group 1 is the closing slash and group 2 the tag name, which may be empty. A comment such as
    // "<!-- x -->" is taken as one tag up to its first '>'.
    static const QRegularExpression tag(QStringLiteral("<\\s*(/?)\\s*([A-Za-z0-9_!:-]*)[^>]*>"));
    QString fonte = armazenado;
    // In a tagged text the line ends between tags only lay the source out.
    const bool marcado = tag.match(fonte).hasMatch();
    // A text without any tag keeps its own line breaks.
    if (marcado)
        fonte.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    QString texto;
    qsizetype ultimo = 0;
    for (auto it = tag.globalMatch(fonte); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        texto += fonte.mid(ultimo, m.capturedStart() - ultimo);
        ultimo = m.capturedEnd();
        const QString nome = m.captured(2).toLower();
        if (!tagsDeLinha().contains(nome))
            continue;
        // A paragraph ends its line; one that opens starts a line of its own.
        const bool fecha = !m.captured(1).isEmpty() || nome == QLatin1String("br");
        qsizetype fim = texto.size();
        while (fim > 0 && (texto.at(fim - 1) == QLatin1Char(' ') || texto.at(fim - 1) == QLatin1Char('\t')))
            --fim;
        const bool inicioDeLinha = fim == 0 || texto.at(fim - 1) == QLatin1Char('\n');
        // Example: "<p>a</p><p>b</p>" gives "a\n" at the first "</p>". The second "<p>" is already
        // at a line start, so nothing is added, and the result is "a\nb\n", trimmed to "a\nb".
        if (fecha || !inicioDeLinha)
            texto += QLatin1Char('\n');
    }
    texto += fonte.mid(ultimo);
    texto = decodificarEntidades(texto);
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    static const QRegularExpression espacosNasPontas(QStringLiteral("[ \\t]*\\n[ \\t]*"));
    texto.replace(espacosNasPontas, QStringLiteral("\n"));
    static const QRegularExpression linhasVazias(QStringLiteral("\\n{3,}"));
    // At most one blank line is left between paragraphs.
    texto.replace(linhasVazias, QStringLiteral("\n\n"));
    return texto.trimmed();
}
