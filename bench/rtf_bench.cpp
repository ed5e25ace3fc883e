// Reading notes with huge font tables, the way a table note is opened: the RTF of n fonts
// (each used by a run of its own) read into a QTextDocument on the calling thread.
// Prints the milliseconds per size; the work must grow with the note, not with its square.
// Build in Release:  cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release
//                    cmake --build build-release --target rtf_bench
// Goal: 32,000 fonts (an 800 KB note) in well under a second.
#include "richtext/rich_text.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstdio>

namespace {

QString noteWithFonts(int fonts)
{
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl");
    for (int i = 0; i < fonts; ++i)
        rtf += QStringLiteral("{\\f%1\\fcharset0 Fonte numero %1;}").arg(i);
    rtf += QLatin1Char('}');
    for (int i = 0; i < fonts; ++i)
        rtf += QStringLiteral("{\\f%1 x}").arg(i);
    return rtf + QLatin1Char('}');
}

}  // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::printf("%8s %10s %10s\n", "fonts", "KB", "ms");
    for (const int fonts : {1000, 4000, 16000, 32000, 64000}) {
        const QString note = noteWithFonts(fonts);
        QTextDocument document;
        QElapsedTimer timer;
        timer.start();
        const richtext::RtfLoadResult result = richtext::loadRtf(document, note);
        const qint64 ms = timer.elapsed();
        if (!result.ok()) {
            std::fprintf(stderr, "refused: %s\n", qPrintable(result.error));
            return 1;
        }
        std::printf("%8d %10lld %10lld\n", fonts, static_cast<long long>(note.size() / 1024), static_cast<long long>(ms));
    }
    return 0;
}
