#pragma once
// What a reader of a rich-text document sees, as plain values the tests compare: each
// paragraph's text, alignment, indents, spacing and tab stops, and each fragment's text
// and character format.
#include <QColor>
#include <QList>
#include <QString>
#include <ostream>

class QTextDocument;

struct FragmentFacts {
    QString text;
    QString family;
    double points = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    QColor foreground;   // invalid: automatic
    QColor background;
    bool operator==(const FragmentFacts&) const = default;
};

struct BlockFacts {
    QString text;
    Qt::Alignment alignment;
    double left = 0, right = 0, indent = 0, before = 0, after = 0;
    QList<double> tabs;
    QList<int> tabTypes;
    QList<FragmentFacts> fragments;
    bool operator==(const BlockFacts&) const = default;
};

QList<BlockFacts> factsOf(const QTextDocument& document);

void PrintTo(const FragmentFacts& f, std::ostream* os);
void PrintTo(const BlockFacts& b, std::ostream* os);
