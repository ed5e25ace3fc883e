#pragma once
// A line-based difference of two texts, on the dtl library: the records of an edit script
// in the order of the texts, each one a line kept (none), added, deleted or modified, with
// the line indexes (from 0) in the first and the second text, and the four counts. A run
// of deletions next to a run of additions pairs its lines one by one as modifications.
// Lines are compared exactly: letter case and blanks count.
#include <QString>
#include <QStringList>
#include <vector>

enum class LineChange { None, Add, Delete, Modify };

struct LineDiffRecord {
    LineChange kind = LineChange::None;
    int line1 = -1;   // index into the first text; -1 for an added line
    int line2 = -1;   // index into the second text; -1 for a deleted line
};

struct LineDiff {
    std::vector<LineDiffRecord> records;
    int matches = 0;
    int modifies = 0;
    int adds = 0;
    int deletes = 0;
};

// The lines of a text as a list of lines reads it: a line ends at CR LF, LF or a lone CR,
// and a break at the very end opens no further line (an empty text has no line).
QStringList splitLines(const QString& text);

LineDiff diffLines(const QStringList& first, const QStringList& second);
