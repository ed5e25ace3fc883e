/*
 * Reads text files one line at a time in one of three modes chosen from the character-set name.
 * Ansi decides per line between UTF-8 and Windows-1252; Decodificador passes the raw bytes of each
 * line to one QStringDecoder; Fluxo lets a QTextStream read UTF-16. proxima returns each line
 * without its break, counts the lines and records which break ended the last one.
 */
#include "dbaccess/staged/staged_text_reader.h"

#include "dbaccess/staged/staged_source.h"

namespace {

QString decodificar(QStringDecoder& d, const QByteArray& bytes) { return d.decode(bytes); }

// The line as UTF-8 when it is valid UTF-8, else as Windows-1252.
QString decodificarAnsi(const QByteArray& bytes)
{
    // Pure ASCII lines are read as Latin-1, which gives the same characters without a UTF-8 check.
    bool ascii = true;
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii)
        return QString::fromLatin1(bytes);
    // A fresh decoder for each line, so hasError reports invalid UTF-8 in this line only.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString texto = utf8.decode(bytes);
    if (!utf8.hasError())
        return texto;
    QStringDecoder cp1252("windows-1252");
    return cp1252.decode(bytes);
}

}  // namespace

LeitorLinhasTexto::LeitorLinhasTexto(const QString& caminho, const QString& conjuntoCaracteres)
    : arquivo_(caminho)
{
    if (!arquivo_.open(QIODevice::ReadOnly))
        throw StagedError(QStringLiteral("Não foi possível abrir o arquivo '%1': %2").arg(caminho, arquivo_.errorString()));
    const QString cs = conjuntoCaracteres.trimmed();
    const QString csu = cs.toUpper();
    // An empty name or ANSI selects per-line detection; "1252" selects a fixed Windows-1252
    // decoder with no UTF-8 check.
    if (cs.isEmpty() || csu == QLatin1String("ANSI") || csu == QLatin1String("1252")) {
        modo_ = cs.isEmpty() || csu == QLatin1String("ANSI") ? Modo::Ansi : Modo::Decodificador;
        if (modo_ == Modo::Decodificador)
            decodificador_ = QStringDecoder("windows-1252");
    } else if (csu == QLatin1String("UNICODE") || csu == QLatin1String("1200")) {
        modo_ = Modo::Fluxo;
        fluxo_ = std::make_unique<QTextStream>(&arquivo_);
        fluxo_->setEncoding(QStringConverter::Utf16LE);   // a byte-order mark overrides it
        fluxo_->setAutoDetectUnicode(true);
    } else if (csu == QLatin1String("65001") || csu == QLatin1String("UTF-8") || csu == QLatin1String("UTF8")) {
        modo_ = Modo::Decodificador;
        decodificador_ = QStringDecoder(QStringDecoder::Utf8);
    } else {
        modo_ = Modo::Decodificador;
        // OEM maps to IBM850. A number like 850 tries windows-850, IBM850 and cp850 in turn,
        // keeping the first name Qt recognizes.
        const QString nome = csu == QLatin1String("OEM") ? QStringLiteral("IBM850") : cs;
        bool numero = false;
        const int pagina = nome.toInt(&numero);
        const QStringList candidatos = numero
            ? QStringList{QStringLiteral("windows-%1").arg(pagina), QStringLiteral("IBM%1").arg(pagina),
                          QStringLiteral("cp%1").arg(pagina)}
            : QStringList{nome};
        for (const QString& c : candidatos) {
            decodificador_ = QStringDecoder(c.toLatin1().constData());
            if (decodificador_.isValid())
                break;
        }
        // A name no candidate matched raises.
        if (!decodificador_.isValid())
            throw StagedError(QStringLiteral("Conjunto de caracteres não suportado: '%1'.").arg(cs));
    }
}

std::optional<QString> LeitorLinhasTexto::proxima()
{
    QString texto;
    if (modo_ == Modo::Fluxo) {
        if (fluxo_->atEnd())
            return std::nullopt;
        // The stream drops the line break without saying which one it was.
        texto = fluxo_->readLine();
        // readLine leaves the carriage return of a CRLF; in this mode quebra_ always reports "\n".
        if (texto.endsWith(QLatin1Char('\r')))
            texto.chop(1);
        quebra_ = QStringLiteral("\n");
    } else {
        // An empty read is the end: every line read still holds its line break, and
        // atEnd() would ask the file system for the size at every line.
        QByteArray bytes = arquivo_.readLine();
        // Each line returned by readLine keeps its break, so an empty read can only mean the end
        // of the file.
        if (bytes.isEmpty())
            return std::nullopt;
        quebra_.clear();
        if (bytes.endsWith('\n')) {
            bytes.chop(1);
            quebra_ = QStringLiteral("\n");
            if (bytes.endsWith('\r')) {
                bytes.chop(1);
                quebra_ = QStringLiteral("\r\n");
            }
        }
        // A UTF-8 byte-order mark is removed from the first line only.
        if (linha_ == 0 && bytes.startsWith("\xEF\xBB\xBF"))
            bytes.remove(0, 3);
        if (modo_ == Modo::Ansi) {
            texto = decodificarAnsi(bytes);
        } else {
            // One decoder serves every line, so its state carries from one line to the next.
            texto = decodificar(decodificador_, bytes);
        }
    }
    // Counts the lines returned, so numeroLinha is 1 after the first.
    ++linha_;
    return texto;
}
