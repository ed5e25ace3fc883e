/*
 * Reads one file's section of a folder's Schema.ini into a LayoutCsv. It starts from the
 * connection's delimiter and lets the section override it. LerLayoutCsv finds the ini through
 * ArquivoSchemaIni and reads the header, format, character set, decimal symbol, scan-row, date and
 * quote keys. It then hands each Col<n> entry to lerColuna, which turns it into a StagedColumn
 * plus a width, and date patterns go through FormatoQtDeJet. Any value it cannot understand raises
 * StagedError naming the key or section.
 */
#include "dbaccess/staged/staged_csv_schema.h"

#include "common/config/ini_file.h"
#include "dbaccess/staged/staged_source.h"

#include <QDir>
#include <QRegularExpression>

namespace {

// Returns nullopt for anything outside the six accepted words, so the caller can reject the value
// instead of reading it as false.
std::optional<bool> lerBooleano(const QString& texto)
{
    // Trimmed and lowercased first, so " TRUE " and "Yes" are accepted too.
    const QString t = texto.trimmed().toLower();
    if (t == QLatin1String("true") || t == QLatin1String("1") || t == QLatin1String("yes"))
        return true;
    if (t == QLatin1String("false") || t == QLatin1String("0") || t == QLatin1String("no"))
        return false;
    return std::nullopt;
}

struct TipoJet {
    const char* nome;
    TipoCampoStaged tipo;
};
// Matched against the lowercased first word after the column name; "short" and "integer" both give
// InteiroPequeno, while "long" gives Inteiro.
constexpr TipoJet kTiposJet[] = {
    {"bit", TipoCampoStaged::Logico},        {"boolean", TipoCampoStaged::Logico},
    {"byte", TipoCampoStaged::Byte},         {"short", TipoCampoStaged::InteiroPequeno},
    {"integer", TipoCampoStaged::InteiroPequeno}, {"long", TipoCampoStaged::Inteiro},
    {"currency", TipoCampoStaged::Moeda},    {"single", TipoCampoStaged::Simples},
    {"double", TipoCampoStaged::Real},       {"float", TipoCampoStaged::Real},
    {"datetime", TipoCampoStaged::DataHora}, {"date", TipoCampoStaged::DataHora},
    {"text", TipoCampoStaged::Texto},        {"char", TipoCampoStaged::Texto},
    {"memo", TipoCampoStaged::Memo},         {"longchar", TipoCampoStaged::Memo},
    {"decimal", TipoCampoStaged::Numerico},  {"numeric", TipoCampoStaged::Numerico},
};

// "Col3=Nome Text Width 40", "Col4=\"Data Nasc\" DateTime", "Col5=Valor Decimal Precision 10 Scale 2".
StagedColumn lerColuna(const QString& chave, const QString& valor, int& largura)
{
    QString resto = valor.trimmed();
    StagedColumn c;
    // A quoted name may contain spaces and runs to the next double quote; there is no escape, so a
    // name cannot contain a double quote itself.
    if (resto.startsWith(QLatin1Char('"'))) {
        const int fim = resto.indexOf(QLatin1Char('"'), 1);
        if (fim < 0)
            throw StagedError(QStringLiteral("Schema.ini: aspas sem fechamento em %1=%2").arg(chave, valor));
        c.nome = resto.mid(1, fim - 1);
        resto = resto.mid(fim + 1).trimmed();
    } else {
        // An unquoted name ends at the first space; "Valor Decimal" gives the name "Valor" and
        // leaves "Decimal" as the rest.
        const int espaco = resto.indexOf(QLatin1Char(' '));
        c.nome = espaco < 0 ? resto : resto.left(espaco);
        resto = espaco < 0 ? QString() : resto.mid(espaco + 1).trimmed();
    }
    // Everything after the name is split on spaces: the first word is the type and the rest are
    // attribute/number pairs.
    const QStringList partes = resto.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (partes.isEmpty())
        throw StagedError(QStringLiteral("Schema.ini: falta o tipo da coluna em %1=%2").arg(chave, valor));
    const QString tipo = partes.first().toLower();
    bool achou = false;
    for (const TipoJet& t : kTiposJet)
        if (tipo == QLatin1String(t.nome)) {
            c.tipo = t.tipo;
            achou = true;
        }
    if (!achou)
        throw StagedError(QStringLiteral("Schema.ini: tipo de coluna desconhecido \"%1\" em %2=%3")
                              .arg(partes.first(), chave, valor));
    // The width is reset here because the caller's variable is out-only; a column without Width
    // reports 0, which LerLayoutCsv rejects for FixedLength.
    largura = 0;
    // Reads pairs (word, number) from index 1. Example: "Decimal Precision 10 Scale 2" sets
    // precisao 10 and escala 2. Unknown attribute words are skipped once their number parses, and
    // a last word with no number after it is not read.
    for (int i = 1; i + 1 < partes.size(); i += 2) {
        const QString atributo = partes[i].toLower();
        bool ok = false;
        const int numero = partes[i + 1].toInt(&ok);
        if (!ok || numero < 0)
            throw StagedError(QStringLiteral("Schema.ini: valor inválido \"%1\" em %2=%3").arg(partes[i + 1], chave, valor));
        if (atributo == QLatin1String("width"))
            largura = numero;
        else if (atributo == QLatin1String("precision"))
            c.precisao = numero;
        else if (atributo == QLatin1String("scale"))
            c.escala = numero;
    }
    // Text columns are held to 1..255 characters: "Width 40" gives 40, "Width 300" gives 255, and
    // no Width gives 255.
    if (c.tipo == TipoCampoStaged::Texto)
        c.tamanho = largura > 0 ? qMin(largura, 255) : 255;
    // A Numeric column still at precision 0 after the attributes gets 18, so "Decimal Scale 2"
    // ends as precision 18, scale 2.
    if (c.tipo == TipoCampoStaged::Numerico && c.precisao == 0)
        c.precisao = 18;
    return c;
}

}  // namespace

QChar DelimitadorDaConexao(const QString& texto)
{
    // Only a truly empty text falls back to the comma; text made of blanks is handled below.
    if (texto.isEmpty())
        return QLatin1Char(',');
    const QString t = texto.trimmed();
    // Example: " ; " gives ';', "tab" gives a tab, and "   " gives a space because the trimmed
    // text is empty.
    if (t.compare(QLatin1String("TAB"), Qt::CaseInsensitive) == 0 || t == QLatin1String("\\t"))
        return QLatin1Char('\t');
    // A blank delimiter is a real choice; only surrounding blanks of other texts are noise.
    return t.isEmpty() ? texto.at(0) : t.at(0);
}

// Walks the pattern in runs of the same letter, ignoring case, and emits each run as the Qt letter
// of the same count. Example: "dd/mm/yyyy hh:nn:ss" becomes "dd/MM/yyyy HH:mm:ss".
QString FormatoQtDeJet(const QString& formato)
{
    QString saida;
    // True after an hour run until another letter other than m intervenes; this is what makes
    // "hh:mm" read as minutes while "mm/dd" stays months.
    bool depoisDeHora = false;
    for (int i = 0; i < formato.size();) {
        const QChar c = formato.at(i).toLower();
        int n = 1;
        // Runs are grouped case-insensitively, so "Mm" counts as a run of two.
        while (i + n < formato.size() && formato.at(i + n).toLower() == c)
            ++n;
        switch (c.unicode()) {
        case 'y':
            saida += QString(n, QLatin1Char('y'));
            break;
        case 'd':
            saida += QString(n, QLatin1Char('d'));
            break;
        case 'm':
            saida += QString(n, depoisDeHora ? QLatin1Char('m') : QLatin1Char('M'));
            break;
        case 'h':
            saida += QString(n, QLatin1Char('H'));
            depoisDeHora = true;
            break;
        case 'n':
            saida += QString(n, QLatin1Char('m'));
            break;
        case 's':
            saida += QString(n, QLatin1Char('s'));
            break;
        case 'z':
            saida += QString(n, QLatin1Char('z'));
            break;
        default:
            // Letters Qt would read as pattern letters are quoted; the rest stands for itself.
            for (int k = 0; k < n; ++k) {
                const QChar o = formato.at(i + k);
                // Example: a literal "T" becomes "'T'" so Qt does not read it as a pattern letter,
                // while ':' or '/' are copied unchanged. The original letter case is kept.
                saida += o.isLetter() ? QLatin1Char('\'') + QString(o) + QLatin1Char('\'') : QString(o);
            }
            break;
        }
        // Non-letters such as ':' or ' ' leave the flag as it is, so the m in "hh:mm" is still
        // seen as following the hour.
        if (c != QLatin1Char('h') && c.isLetter() && c != QLatin1Char('m'))
            depoisDeHora = false;
        i += n;
    }
    return saida;
}

QString ArquivoSchemaIni(const QString& pasta)
{
    const QDir dir(pasta);
    // Lists every file and compares names case-insensitively, so "SCHEMA.INI" is found on
    // case-sensitive file systems too. The first match in listing order wins.
    const QStringList achados = dir.entryList({QStringLiteral("*")}, QDir::Files);
    for (const QString& nome : achados)
        if (nome.compare(QLatin1String("Schema.ini"), Qt::CaseInsensitive) == 0)
            return dir.filePath(nome);
    // With no such file, the usual name is returned, even though nothing exists at that path.
    return dir.filePath(QStringLiteral("Schema.ini"));
}

LayoutCsv LerLayoutCsv(const QString& pasta, const QString& arquivo, const QString& delimitadorConexao)
{
    LayoutCsv layout;
    // The connection's delimiter is set before the section is read, so a Format key can still
    // replace it; a file with no section keeps it.
    layout.delimitador = DelimitadorDaConexao(delimitadorConexao);
    const IniFile ini = IniFile::load(ArquivoSchemaIni(pasta));
    if (!ini.hasSection(arquivo))
        return layout;
    layout.temSecao = true;
    // The sentinel default distinguishes a key that is absent from one written with an empty
    // value, which several keys below treat differently.
    const QString semValor = QStringLiteral("\x01");
    auto valor = [&](const char* chave) { return ini.value(arquivo, QLatin1String(chave), semValor); };
    auto presente = [&](const QString& v) { return v != semValor; };

    // Any value other than the accepted booleans raises an error rather than leaving the header
    // setting at false.
    if (const QString v = valor("ColNameHeader"); presente(v)) {
        const auto b = lerBooleano(v);
        if (!b)
            throw StagedError(QStringLiteral("Schema.ini: ColNameHeader deve ser True ou False em [%1]").arg(arquivo));
        layout.cabecalho = *b;
    }
    if (const QString v = valor("Format"); presente(v)) {
        // Accepts exactly one character between the parentheses, for example "Delimited(;)";
        // "Delimited(;;)" falls through to the unsupported-format error.
        static const QRegularExpression delimitado(QStringLiteral(R"(^Delimited\((.)\)$)"),
                                                   QRegularExpression::CaseInsensitiveOption);
        const QString f = v.trimmed();
        if (const auto m = delimitado.match(f); m.hasMatch())
            layout.delimitador = m.captured(1).at(0);
        else if (f.compare(QLatin1String("CSVDelimited"), Qt::CaseInsensitive) == 0)
            layout.delimitador = QLatin1Char(',');
        else if (f.compare(QLatin1String("TabDelimited"), Qt::CaseInsensitive) == 0)
            layout.delimitador = QLatin1Char('\t');
        else if (f.compare(QLatin1String("FixedLength"), Qt::CaseInsensitive) == 0)
            layout.formato = LayoutCsv::Formato::LarguraFixa;
        else
            throw StagedError(QStringLiteral("Schema.ini: formato não suportado \"%1\" em [%2]").arg(f, arquivo));
    }
    // Stored as written, after trimming; its meaning is left to the reader of the layout.
    if (const QString v = valor("CharacterSet"); presente(v))
        layout.conjuntoCaracteres = v.trimmed();
    // Only the first character counts, and an empty value keeps the '.' default.
    if (const QString v = valor("DecimalSymbol"); presente(v) && !v.trimmed().isEmpty())
        layout.simboloDecimal = v.trimmed().at(0);
    if (const QString v = valor("MaxScanRows"); presente(v) && !v.trimmed().isEmpty()) {
        bool ok = false;
        const int n = v.trimmed().toInt(&ok);
        // 0 is accepted and, per the layout's contract, means the whole file is scanned; negative
        // or non-numeric values raise an error.
        if (!ok || n < 0)
            throw StagedError(QStringLiteral("Schema.ini: MaxScanRows inválido \"%1\" em [%2]").arg(v, arquivo));
        layout.maxLinhasAnalise = n;
    }
    if (const QString v = valor("DateTimeFormat"); presente(v) && !v.trimmed().isEmpty())
        layout.formatoDataHora = FormatoQtDeJet(v.trimmed());
    // "none" clears the quote character so fields are never quoted; an empty value keeps the
    // default double quote.
    if (const QString v = valor("TextDelimiter"); presente(v)) {
        const QString t = v.trimmed();
        if (t.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0)
            layout.aspas = QChar();
        else if (!t.isEmpty())
            layout.aspas = t.at(0);
    }
    // Column definitions are numbered from 1 without gaps; the first missing number ends them.
    for (int i = 1;; ++i) {
        const QString chave = QStringLiteral("Col%1").arg(i);
        // Example: Col1, Col2 and Col4 present gives two columns, and Col4 is never read.
        const QString v = ini.value(arquivo, chave, semValor);
        if (!presente(v))
            break;
        int largura = 0;
        // The name/type and the width are appended together, so colunas and larguras stay
        // index-aligned.
        layout.colunas << lerColuna(chave, v, largura);
        layout.larguras << largura;
    }
    // Fixed-width reading needs each column's width, so a FixedLength section with no columns, or
    // with any column lacking a positive Width, is rejected here instead of during reading.
    if (layout.formato == LayoutCsv::Formato::LarguraFixa) {
        if (layout.colunas.isEmpty())
            throw StagedError(QStringLiteral("Schema.ini: FixedLength exige as colunas Col1..ColN com Width em [%1]").arg(arquivo));
        for (int i = 0; i < layout.larguras.size(); ++i)
            if (layout.larguras[i] <= 0)
                throw StagedError(QStringLiteral("Schema.ini: a coluna Col%1 precisa de Width em [%2]").arg(i + 1).arg(arquivo));
    }
    return layout;
}
