/*
 * Splits text into lines and pairs the dtl edit script into line records. diffLines recounts the
 * indexes of both texts itself while it walks the script. Runs of deletions and additions are
 * buffered, then flushed by closeBlock at each kept line and at the end.
 */
#include "editors/code/line_diff.h"

#include <dtl/dtl.hpp>

#include <algorithm>

// "a\n\nb" gives "a", "" and "b"; "a\n" gives only "a".
QStringList splitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines << text.mid(start, i - start);
        // CR LF is one break, so the LF is skipped and does not make an empty line.
        if (c == QLatin1Char('\r') && i + 1 < size && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // Text after the last break is a line of its own; a break at the end leaves start == size and
    // adds nothing.
    if (start < size)
        lines << text.mid(start);
    return lines;
}

namespace {

// The changes between two kept lines: deletions and additions paired as modifications.
void closeBlock(LineDiff& diff, std::vector<int>& deleted, std::vector<int>& added)
{
    // With 3 deletions and 1 addition: one Modify pairing the first of each, then two Delete
    // records.
    const size_t paired = std::min(deleted.size(), added.size());
    for (size_t i = 0; i < paired; ++i)
        diff.records.push_back({LineChange::Modify, deleted[i], added[i]});
    for (size_t i = paired; i < deleted.size(); ++i)
        diff.records.push_back({LineChange::Delete, deleted[i], -1});
    for (size_t i = paired; i < added.size(); ++i)
        diff.records.push_back({LineChange::Add, -1, added[i]});
    diff.modifies += static_cast<int>(paired);
    diff.deletes += static_cast<int>(deleted.size() - paired);
    diff.adds += static_cast<int>(added.size() - paired);
    // Both buffers are emptied so the next block starts fresh.
    deleted.clear();
    added.clear();
}

}  // namespace

LineDiff diffLines(const QStringList& first, const QStringList& second)
{
    const std::vector<QString> a(first.begin(), first.end());
    const std::vector<QString> b(second.begin(), second.end());
    dtl::Diff<QString, std::vector<QString>> engine(a, b);
    engine.compose();

    // The script comes in the texts' order; the indexes are counted here, so that no
    // mode of the library (its shortcut for very long texts) can bend them.
    LineDiff diff;
    std::vector<int> deleted;
    std::vector<int> added;
    // i1 and i2 follow the positions in the first and second text; a kept line advances both, a
    // deletion only i1 and an addition only i2.
    int i1 = 0;
    int i2 = 0;
    for (const auto& [line, info] : engine.getSes().getSequence()) {
        switch (info.type) {
        case dtl::SES_COMMON:
            // Pending changes are flushed before the kept line, so the records stay in the order
            // of the texts.
            closeBlock(diff, deleted, added);
            diff.records.push_back({LineChange::None, i1++, i2++});
            ++diff.matches;
            break;
        case dtl::SES_DELETE:
            deleted.push_back(i1++);
            break;
        case dtl::SES_ADD:
            added.push_back(i2++);
            break;
        }
    }
    // Flushes changes that follow the last kept line.
    closeBlock(diff, deleted, added);
    return diff;
}
