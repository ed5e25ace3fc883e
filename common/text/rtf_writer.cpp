#include "common/text/rtf_writer.h"

#include <array>

namespace {

// Bytes 0x80-0x9F of Windows-1252; the rest of the code page is Latin-1. The five
// undefined bytes map to the control character of the same number.
constexpr std::array<char16_t, 32> kAlto = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

const char kHex[] = "0123456789abcdef";

}  // namespace

namespace rtf {

int cp1252Byte(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (size_t i = 0; i < kAlto.size(); ++i)
        if (kAlto[i] == u)
            return static_cast<int>(0x80 + i);
    return -1;
}

QChar cp1252Char(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return QChar(kAlto[byte - 0x80]);
    return QChar(byte);
}

QString escapeText(QStringView text)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        switch (u) {
        case u'\\':
        case u'{':
        case u'}':
            out += QLatin1Char('\\');
            out += c;
            continue;
        case u'\t':
            out += QLatin1String("\\tab ");
            continue;
        case u'\r':
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            out += QLatin1String("\\line ");
            continue;
        case u'\n':
        case 0x2028:   // the line separator of a rich-text document
            out += QLatin1String("\\line ");
            continue;
        default:
            break;
        }
        if (u < 0x20)
            continue;   // other control characters mean nothing in a document
        if (u < 0x80) {
            out += c;
            continue;
        }
        const int byte = cp1252Byte(c);
        if (byte >= 0) {
            out += QLatin1String("\\'");
            out += QLatin1Char(kHex[byte >> 4]);
            out += QLatin1Char(kHex[byte & 0xF]);
        } else {
            // \u takes a signed 16-bit number; a character beyond the first plane is
            // written as its two UTF-16 halves, each with its own fallback.
            out += QLatin1String("\\u");
            out += QString::number(u > 0x7FFF ? static_cast<int>(u) - 0x10000 : static_cast<int>(u));
            out += QLatin1Char('?');
        }
    }
    return out;
}

}  // namespace rtf
