/*
 * Reads RTF with a single pass of a Parser over the text, keeping a stack of Group states. Each
 * "{" pushes a copy of the enclosing state and each "}" pops it, so formatting ends with its
 * group. Text goes by the top group's destination: into the font table, the colour table, the
 * current paragraph's runs, or nowhere. Bytes from \'hh escapes are gathered and decoded in one
 * piece with the current font's code page once any other token arrives. Reading stops when the
 * root group closes or nesting gets too deep. finish() then closes the last paragraph or records a
 * trailing mark as endsWithBreak.
 */
#include "richtext/rtf_reader.h"

#include "common/text/rtf_writer.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <algorithm>

namespace richtext {

namespace {

// Real documents nest a few dozen groups at most; the limit only stops crafted input.
constexpr int kMaxDepth = 512;
// RTF's own limit for a control word; longer words are cut, not trusted.
constexpr int kMaxWordLength = 32;
// Parameters beyond this are clamped: they only ever size or place something.
constexpr int kMaxParameter = 1'000'000;

// Where the characters and words of the current group go. Skip swallows both, and nested groups
// inherit it.
enum class Destination { Text, FontTable, ColorTable, Skip };

// The state one group level holds. It is copied from the parent when the group opens and discarded
// when it closes.
struct Group {
    RtfCharState character;
    RtfParagraphState paragraph;
    Destination destination = Destination::Text;
    int unicodeSkip = 1;   // \uc
    // Kind set by \tqr, \tqc or \tqdec, waiting for the next \tx or \tb. It goes back to Left
    // after each stop.
    RtfTabKind nextTab = RtfTabKind::Left;
};

// Destinations whose content is never text of the document.
const QSet<QString>& skippedDestinations()
{
    static const QSet<QString> names = {
        QStringLiteral("info"),       QStringLiteral("stylesheet"),  QStringLiteral("pict"),
        QStringLiteral("object"),     QStringLiteral("header"),      QStringLiteral("headerl"),
        QStringLiteral("headerr"),    QStringLiteral("headerf"),     QStringLiteral("footer"),
        QStringLiteral("footerl"),    QStringLiteral("footerr"),     QStringLiteral("footerf"),
        QStringLiteral("footnote"),   QStringLiteral("annotation"),  QStringLiteral("listtable"),
        QStringLiteral("listoverridetable"), QStringLiteral("revtbl"), QStringLiteral("rsidtbl"),
        QStringLiteral("pn"),         QStringLiteral("pntxta"),      QStringLiteral("pntxtb"),
        QStringLiteral("nonshppict"), QStringLiteral("filetbl"),     QStringLiteral("fldinst"),
        QStringLiteral("xe"),         QStringLiteral("tc"),          QStringLiteral("template"),
        QStringLiteral("shp"),        QStringLiteral("shpinst"),     QStringLiteral("atnid"),
        QStringLiteral("atnauthor"),  QStringLiteral("private"),     QStringLiteral("themedata"),
        QStringLiteral("colorschememapping"), QStringLiteral("latentstyles"), QStringLiteral("datastore"),
        QStringLiteral("xmlnstbl"),   QStringLiteral("generator"),   QStringLiteral("mmathPr"),
        QStringLiteral("userprops"),  QStringLiteral("docvar"),      QStringLiteral("objdata"),
    };
    return names;
}

// Maps an \fcharset value to a code page. Values not listed give 0, so the font's bytes are
// decoded with the document's \ansicpg.
int codePageOfCharset(int charset)
{
    switch (charset) {
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 255: return 437;
    default: return 0;   // ANSI, default and symbol fonts follow the document
    }
}

// 65001 is decoded as UTF-8. Other code pages try three decoder names in turn, and the first valid
// decoder is used. If that decoder reports an error, the loop stops and the bytes fall back to the
// byte-by-byte mapping below.
QString decodeBytes(const QByteArray& bytes, int codePage)
{
    if (codePage != 1252 && codePage != 0) {
        if (codePage == 65001)
            return QString::fromUtf8(bytes);
        for (const QByteArray& name : {QByteArray("windows-") + QByteArray::number(codePage),
                                       QByteArray("cp") + QByteArray::number(codePage),
                                       QByteArray("ibm-") + QByteArray::number(codePage)}) {
            QStringDecoder decoder(name.constData());
            if (decoder.isValid()) {
                QString text = decoder(bytes);
                if (!decoder.hasError())
                    return text;
                break;
            }
        }
    }
    // Windows-1252, and whatever a code page this machine lacks would have given.
    QString text;
    text.reserve(bytes.size());
    // One character per byte, so the text is never shorter or longer than the bytes.
    for (char b : bytes)
        text += rtf::cp1252Char(static_cast<unsigned char>(b));
    return text;
}

// -1 for anything but a hexadecimal digit, which makes the caller drop a broken \' escape.
int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

bool isAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

bool isAsciiDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

class Parser {
public:
    explicit Parser(QStringView text) : t_(text) {}

    // Leading whitespace is skipped before the first token. Parsing ends at the root group's "}",
    // at the end of the text, or at the first error. On an error, nothing read so far is returned
    // and ok is set only on success.
    RtfReadResult run()
    {
        RtfReadResult result;
        while (i_ < t_.size() && t_[i_].isSpace())
            ++i_;
        while (i_ < t_.size() && !rootClosed_ && error_.isEmpty())
            step();
        if (!error_.isEmpty()) {
            result.error = error_;
            return result;
        }
        finish();
        result.ok = true;
        result.content = std::move(c_);
        return result;
    }

private:
    Group& top() { return stack_.last(); }

    void step()
    {
        // Each step reads one group mark, one control sequence, one raw line break, or one stretch
        // of plain text.
        const QChar ch = t_[i_];
        switch (ch.unicode()) {
        case '{':
            ++i_;
            // Pending \'hh bytes are decoded before the group changes, because they belong to the
            // font of the group they were read in.
            flushBytes();
            skip_ = 0;
            if (stack_.size() >= kMaxDepth) {
                error_ = QStringLiteral("O texto RTF é inválido: há grupos aninhados demais.");
                return;
            }
            // The root group starts from defaults; every inner group copies its parent.
            stack_.append(stack_.isEmpty() ? Group{} : stack_.last());
            return;
        case '}':
            ++i_;
            flushBytes();
            skip_ = 0;
            closeGroup();
            return;
        case '\\':
            ++i_;
            control();
            return;
        // Raw line ends in the source are layout only. A paragraph ends only at \par or at a
        // backslash followed by a line end.
        case '\r':
        case '\n':
            ++i_;
            return;
        default:
            break;
        }
        // Plain text runs up to the next character that has a meaning of its own.
        const qsizetype start = i_;
        while (i_ < t_.size()) {
            const char16_t u = t_[i_].unicode();
            if (u == '{' || u == '}' || u == '\\' || u == '\r' || u == '\n')
                break;
            ++i_;
        }
        text(t_.mid(start, i_ - start));
    }

    // A "}" with no open group is ignored. Closing a font-table group commits a font still open
    // even when no ";" ended it.
    void closeGroup()
    {
        if (stack_.isEmpty())
            return;
        if (top().destination == Destination::FontTable)
            commitFont();
        // The root group's paragraph state at its close becomes the state of the document's last,
        // unterminated paragraph.
        if (stack_.size() == 1) {
            finalParagraph_ = top().paragraph;
            rootClosed_ = true;   // whatever follows the document is not part of it
        }
        stack_.removeLast();
    }

    void control()
    {
        if (i_ >= t_.size())
            return;
        const QChar c = t_[i_];
        if (isAsciiLetter(c)) {
            const qsizetype start = i_;
            while (i_ < t_.size() && isAsciiLetter(t_[i_]))
                ++i_;
            // Every letter of the word is consumed, but only the first 32 form the name, so an
            // over-long word matches no known word.
            const QString name = t_.mid(start, std::min<qsizetype>(i_ - start, kMaxWordLength)).toString();
            bool hasParameter = false;
            bool negative = false;
            qint64 value = 0;
            // A minus counts as the sign only when a digit follows it; otherwise it is left to be
            // read as text.
            if (i_ < t_.size() && t_[i_] == u'-' && i_ + 1 < t_.size() && isAsciiDigit(t_[i_ + 1])) {
                negative = true;
                ++i_;
            }
            while (i_ < t_.size() && isAsciiDigit(t_[i_])) {
                hasParameter = true;
                // Digits past 100000000000 are consumed but no longer added, so the value cannot
                // overflow before it is clamped to int. For example, \fs99999999999999 ends as
                // 2147483647 here, and \fs then clamps it to 3276.
                if (value < 100'000'000'000LL)
                    value = value * 10 + (t_[i_].unicode() - '0');
                ++i_;
            }
            // Only one space is consumed as the delimiter; any further spaces are text.
            if (i_ < t_.size() && t_[i_] == u' ')
                ++i_;   // the delimiter belongs to the word
            const qint64 signedValue = negative ? -value : value;
            word(name, hasParameter, static_cast<int>(std::clamp<qint64>(signedValue, -2'147'483'647LL, 2'147'483'647LL)));
            return;
        }
        ++i_;
        switch (c.unicode()) {
        case '\'': {
            const int high = i_ < t_.size() ? hexValue(t_[i_]) : -1;
            const int low = i_ + 1 < t_.size() ? hexValue(t_[i_ + 1]) : -1;
            // Both hex digits must be present, and nothing is consumed otherwise: "\'g1" leaves
            // "g1" to be read as text.
            if (high < 0 || low < 0)
                return;   // a broken escape is dropped; the characters after it are read as text
            i_ += 2;
            hex(static_cast<unsigned char>(high * 16 + low));
            return;
        }
        // \* marks the whole group as skipped, even when the destination that follows would be
        // understood.
        case '*':
            if (!stack_.isEmpty())
                top().destination = Destination::Skip;
            return;
        case '\\':
        case '{':
        case '}':
            symbol(QString(c));
            return;
        case '~':
            symbol(QString(QChar(0x00A0)));
            return;
        case '-':
            symbol(QString(QChar(0x00AD)));
            return;
        case '_':
            symbol(QString(QChar(0x2011)));
            return;
        case '\r':
        case '\n':
            if (!stack_.isEmpty() && top().destination == Destination::Text && skip_ == 0)
                endParagraph();
            return;
        default:
            return;   // \: \| and other symbols carry nothing this subset keeps
        }
    }

    // A control symbol that stands for text.
    void symbol(const QString& s)
    {
        if (skip_ > 0) {
            --skip_;
            return;
        }
        text(s);
    }

    // Words reach the group's state only once a group is open. The handlers are tried in order:
    // destinations, document-wide words, table words, character words, paragraph words, then words
    // that stand for text.
    void word(const QString& name, bool has, int p)
    {
        if (stack_.isEmpty())
            return;
        // \bin is handled before the skip check, so its raw bytes are never parsed, even inside a
        // skipped group. A negative count skips nothing.
        if (name == QLatin1String("bin")) {
            // Raw data follows; it is skipped whatever the destination.
            i_ = std::min<qsizetype>(t_.size(), i_ + std::max(0, p));
            return;
        }
        Group& g = top();
        if (g.destination == Destination::Skip)
            return;
        flushBytes();
        skip_ = 0;
        if (skippedDestinations().contains(name)) {
            g.destination = Destination::Skip;
            return;
        }
        if (name == QLatin1String("fonttbl")) {
            g.destination = Destination::FontTable;
            return;
        }
        if (name == QLatin1String("colortbl")) {
            g.destination = Destination::ColorTable;
            return;
        }
        if (name == QLatin1String("ansicpg")) {
            if (has && p > 0)
                ansiCodePage_ = p;
            return;
        }
        // \deff is taken wherever it appears, and a later one replaces an earlier one.
        if (name == QLatin1String("deff")) {
            c_.defaultFont = p;
            return;
        }
        if (g.destination == Destination::FontTable) {
            fontWord(name, has, p);
            return;
        }
        if (g.destination == Destination::ColorTable) {
            // Components are clamped to 0..255. Setting any one of them makes the entry a real
            // colour; an entry closed by ";" with none set stays automatic.
            const int v = std::clamp(p, 0, 255);
            if (name == QLatin1String("red"))
                color_.red = v;
            else if (name == QLatin1String("green"))
                color_.green = v;
            else if (name == QLatin1String("blue"))
                color_.blue = v;
            else
                return;
            color_.automatic = false;
            return;
        }
        // A word that is neither a character word nor a paragraph word is tried as one that stands
        // for text; an unknown word changes nothing.
        if (characterWord(g.character, name, has, p) || paragraphWord(g, name, p))
            return;
        textWord(g, name, has, p);
    }

    // \f starts a new font and commits the one before it. \fcharset and \cpg both set the code
    // page, and whichever comes later wins. \cpg without a number is ignored.
    void fontWord(const QString& name, bool has, int p)
    {
        if (name == QLatin1String("f")) {
            commitFont();
            fontOpen_ = true;
            font_ = RtfFont{p, QString(), 0};
        } else if (name == QLatin1String("fcharset")) {
            font_.codePage = codePageOfCharset(p);
        } else if (name == QLatin1String("cpg") && has) {
            font_.codePage = p;
        }
    }

    static bool characterWord(RtfCharState& s, const QString& name, bool has, int p)
    {
        // A word with no number, or with a non-zero number, turns a flag on. For example, \b and
        // \b1 turn bold on and \b0 turns it off.
        const bool on = !has || p != 0;
        if (name == QLatin1String("plain"))
            s = RtfCharState{};
        else if (name == QLatin1String("f"))
            s.font = p;
        else if (name == QLatin1String("fs"))
            s.halfPoints = has ? std::clamp(p, 2, 3276) : 24;
        else if (name == QLatin1String("b"))
            s.bold = on;
        else if (name == QLatin1String("i"))
            s.italic = on;
        else if (name == QLatin1String("ulnone"))
            s.underline = false;
        else if (name.startsWith(QLatin1String("ul")) && name != QLatin1String("ulc"))
            s.underline = on;   // every kind of underline is an underline here
        else if (name == QLatin1String("strike") || name == QLatin1String("striked"))
            s.strike = on;
        else if (name == QLatin1String("v"))
            s.hidden = on;
        else if (name == QLatin1String("cf"))
            s.foreground = std::max(0, p);
        else if (name == QLatin1String("highlight") || name == QLatin1String("cb"))
            s.background = std::max(0, p);
        else
            return false;
        return true;
    }

    // Distances are clamped to ±1000000 twips, and space before and after cannot go negative.
    // \pard also clears a pending tab kind.
    static bool paragraphWord(Group& g, const QString& name, int p)
    {
        RtfParagraphState& s = g.paragraph;
        const int distance = std::clamp(p, -kMaxParameter, kMaxParameter);
        if (name == QLatin1String("pard")) {
            s = RtfParagraphState{};
            g.nextTab = RtfTabKind::Left;
        } else if (name == QLatin1String("ql"))
            s.alignment = RtfAlignment::Left;
        else if (name == QLatin1String("qc"))
            s.alignment = RtfAlignment::Center;
        else if (name == QLatin1String("qr"))
            s.alignment = RtfAlignment::Right;
        else if (name == QLatin1String("qj"))
            s.alignment = RtfAlignment::Justify;
        else if (name == QLatin1String("li"))
            s.leftIndent = distance;
        else if (name == QLatin1String("ri"))
            s.rightIndent = distance;
        else if (name == QLatin1String("fi"))
            s.firstLineIndent = distance;
        else if (name == QLatin1String("sb"))
            s.spaceBefore = std::max(0, distance);
        else if (name == QLatin1String("sa"))
            s.spaceAfter = std::max(0, distance);
        else if (name == QLatin1String("tqr"))
            g.nextTab = RtfTabKind::Right;
        else if (name == QLatin1String("tqc"))
            g.nextTab = RtfTabKind::Center;
        else if (name == QLatin1String("tqdec"))
            g.nextTab = RtfTabKind::Decimal;
        else if (name == QLatin1String("tx") || name == QLatin1String("tb")) {
            // At most 256 stops are kept per paragraph, but the pending kind is reset even when a
            // stop is refused.
            if (s.tabs.size() < 256)
                s.tabs.append(RtfTab{std::clamp(p, 0, kMaxParameter), g.nextTab});
            g.nextTab = RtfTabKind::Left;
        } else
            return false;
        return true;
    }

    // \par, \sect, \cell and \nestcell all end a paragraph, and only in body text. Table cells
    // therefore become paragraphs of their own.
    void textWord(Group& g, const QString& name, bool has, int p)
    {
        static const QHash<QString, QString> characters = {
            {QStringLiteral("line"), QString(QChar(0x2028))},   {QStringLiteral("tab"), QStringLiteral("\t")},
            {QStringLiteral("emdash"), QString(QChar(0x2014))}, {QStringLiteral("endash"), QString(QChar(0x2013))},
            {QStringLiteral("bullet"), QString(QChar(0x2022))}, {QStringLiteral("lquote"), QString(QChar(0x2018))},
            {QStringLiteral("rquote"), QString(QChar(0x2019))}, {QStringLiteral("ldblquote"), QString(QChar(0x201C))},
            {QStringLiteral("rdblquote"), QString(QChar(0x201D))}, {QStringLiteral("emspace"), QStringLiteral(" ")},
            {QStringLiteral("enspace"), QStringLiteral(" ")},   {QStringLiteral("qmspace"), QStringLiteral(" ")},
        };
        if (name == QLatin1String("par") || name == QLatin1String("sect") || name == QLatin1String("cell")
            || name == QLatin1String("nestcell")) {
            if (g.destination == Destination::Text)
                endParagraph();
        } else if (name == QLatin1String("u")) {
            if (!has || p < -32768 || p > 65535)
                return;
            text(QString(QChar(static_cast<char16_t>(p < 0 ? p + 65536 : p))));
            // The skip count is set after the character is added, so the fallback characters that
            // follow are dropped and the character itself is not.
            skip_ = g.unicodeSkip;
        } else if (name == QLatin1String("uc")) {
            g.unicodeSkip = std::clamp(p, 0, 16);
        } else if (const auto it = characters.find(name); it != characters.end()) {
            text(*it);
        }
    }

    void hex(unsigned char byte)
    {
        if (stack_.isEmpty() || top().destination == Destination::Skip)
            return;
        if (skip_ > 0) {
            --skip_;
            return;
        }
        const int codePage = currentCodePage();
        if (!bytes_.isEmpty() && codePage != bytesCodePage_)
            flushBytes();
        bytesCodePage_ = codePage;
        bytes_.append(static_cast<char>(byte));
    }

    // Inside the font table, the code page is that of the font being read. Elsewhere it is the
    // run's font, or the \deff font when the run names none. A font with no code page, or no font
    // at all, uses \ansicpg.
    int currentCodePage() const
    {
        const Group& g = stack_.last();
        if (g.destination == Destination::FontTable)
            return font_.codePage ? font_.codePage : ansiCodePage_;
        const RtfFont* f = c_.font(g.character.font >= 0 ? g.character.font : c_.defaultFont);
        return f && f->codePage ? f->codePage : ansiCodePage_;
    }

    // Decoding a whole run of bytes at once lets multi-byte code pages combine a lead byte with
    // the byte after it.
    void flushBytes()
    {
        if (bytes_.isEmpty())
            return;
        const QString decoded = decodeBytes(bytes_, bytesCodePage_);
        bytes_.clear();
        append(decoded);
    }

    void text(QStringView s)
    {
        if (stack_.isEmpty() || top().destination == Destination::Skip)
            return;
        if (skip_ > 0) {
            const qsizetype dropped = std::min<qsizetype>(skip_, s.size());
            skip_ -= static_cast<int>(dropped);
            s = s.mid(dropped);
        }
        if (s.isEmpty())
            return;
        // Pending bytes are decoded first, so they come before this text.
        flushBytes();
        append(s);
    }

    void append(QStringView s)
    {
        Group& g = top();
        switch (g.destination) {
        case Destination::Skip:
            return;
        // In the font table, ";" ends the current font; other characters add to its name only
        // while a font is open.
        case Destination::FontTable:
            for (QChar ch : s) {
                if (ch == u';')
                    commitFont();
                else if (fontOpen_)
                    font_.name += ch;
            }
            return;
        // In the colour table, only ";" matters: it closes an entry. "{\colortbl
        // ;\red255\green0\blue0;}" gives automatic entry 0 and red entry 1. Entries past
        // kMaxRtfColors are dropped.
        case Destination::ColorTable:
            for (QChar ch : s)
                if (ch == u';') {
                    if (c_.colors.size() < kMaxRtfColors)
                        c_.colors.append(color_);
                    color_ = RtfColor{};
                }
            return;
        case Destination::Text:
            break;
        }
        // Hidden text is dropped completely, so it never reaches the document or the plain text.
        if (g.character.hidden)
            return;
        // What the writer drops is dropped here too, so that what is shown is what is
        // saved: control characters (tabs come as \tab or as themselves) and the object
        // replacement character (no object is kept).
        QString kept;
        // A copy is made only when some character has to go; text with nothing to drop is used as
        // it is.
        if (std::any_of(s.begin(), s.end(), [](QChar ch) { return !keptInDocument(ch); })) {
            for (QChar ch : s)
                if (keptInDocument(ch))
                    kept += ch;
            s = kept;
            if (s.isEmpty())
                return;
        }
        // Text in the same character state as the last run extends that run, so a paragraph holds
        // one run per change of formatting.
        if (!paragraph_.runs.isEmpty() && paragraph_.runs.last().state == g.character)
            paragraph_.runs.last().text += s;
        else
            paragraph_.runs.append(RtfRun{s.toString(), g.character});
        // Cleared after real text has been added, so a trailing mark counts as final only when
        // nothing follows it.
        afterBreak_ = false;
    }

    // The name is trimmed before it is added. addFont refuses a duplicate number or a full table,
    // and then the first font of that number stays.
    void commitFont()
    {
        if (!fontOpen_)
            return;
        fontOpen_ = false;
        font_.name = font_.name.trimmed();
        c_.addFont(font_);
    }

    // The paragraph takes the paragraph state in force at its mark, not the state at its start.
    void endParagraph()
    {
        flushBytes();
        paragraph_.state = top().paragraph;
        c_.paragraphs.append(std::move(paragraph_));
        paragraph_ = RtfParagraph{};
        afterBreak_ = true;
    }

    // An unclosed root group means a truncated document. Its pending bytes still count, and the
    // innermost open group's paragraph state becomes the last paragraph's.
    void finish()
    {
        if (!stack_.isEmpty()) {
            // A truncated document: what was read so far is the document.
            flushBytes();
            finalParagraph_ = stack_.last().paragraph;
        }
        // A mark with nothing after it sets endsWithBreak instead of adding an empty paragraph. A
        // document with no paragraphs still gets its one, possibly empty, paragraph, so paragraphs
        // is never empty.
        if (afterBreak_ && paragraph_.runs.isEmpty() && !c_.paragraphs.isEmpty()) {
            c_.endsWithBreak = true;
            return;
        }
        paragraph_.state = finalParagraph_;
        c_.paragraphs.append(std::move(paragraph_));
    }

    QStringView t_;
    qsizetype i_ = 0;
    QList<Group> stack_;
    RtfContent c_;
    RtfParagraph paragraph_;
    RtfParagraphState finalParagraph_;
    bool afterBreak_ = false;
    // Set when the root group closes; anything after that point is not read.
    bool rootClosed_ = false;
    QByteArray bytes_;
    // Code page of the bytes now in bytes_, compared with each new byte's code page.
    int bytesCodePage_ = 1252;
    int skip_ = 0;   // fallback characters of a \u still to drop
    int ansiCodePage_ = 1252;
    // The font-table entry being read, committed at ";", at the next \f, or when the table's group
    // closes.
    RtfFont font_;
    bool fontOpen_ = false;
    // The colour-table entry being built, appended and reset at each ";".
    RtfColor color_;
    QString error_;
};

}  // namespace

// True when the text, after leading whitespace, starts with "{\rtf". The match is case-sensitive.
bool looksLikeRtf(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    return text.mid(i).startsWith(QLatin1String("{\\rtf"));
}

RtfReadResult readRtf(QStringView text) { return Parser(text).run(); }

}  // namespace richtext
