#pragma once
// How MarkdownView draws each kind of row: its font, the space above and below it, where its
// lines start and end in the column, the looks of what it shows, and how tall it is likely to
// be before it is laid out. Headings bold and larger, list rows indented by level with their
// marker in a column of its own, quotes beside a bar, code in the fixed font on a rounded box
// that spans its rows. Made from the view's font and palette. A plain value; main thread.

#include "MainWindow/Answers/MarkdownRows.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QTextLayout>
#include <array>

namespace pm {

class MarkdownRowStyles {
public:
    using Row = MarkdownRows::Row;

    static constexpr int kBlockSpacing = 6;
    static constexpr int kLevelIndent = 18;
    // The marker's column and the space after it, before a list row's text.
    static constexpr int kMarkerWidth = 22;
    static constexpr int kQuoteBarWidth = 3;
    static constexpr int kQuoteGap = 10;
    static constexpr int kCodePadding = 10;
    static constexpr int kCodeRadius = 6;
    static constexpr int kGapHeight = 2;

    // Where a row's lines go across a column: the first line's start, the other lines' start,
    // and their end.
    struct Lines {
        double first = 0;
        double rest = 0;
        double end = 0;
    };

    MarkdownRowStyles(const QFont& base, const QPalette& palette);

    const QFont& font(const Row& row) const;
    double spaceAbove(const Row& row) const;
    double spaceBelow(const Row& row) const;
    // Rows without text: a gap and a rule are of fixed height.
    static bool hasText(const Row& row);
    double fixedHeight(const Row& row) const;
    Lines lines(const Row& row, double width) const;
    // The looks of what the row shows, run by run.
    QList<QTextLayout::FormatRange> formats(const Row& row, const QList<InlineMarkdown::Run>& runs) const;
    // The row's height before it is laid out, from the characters it shows.
    double estimate(const Row& row, qsizetype characters, double width) const;

    QColor secondary() const { return m_palette.color(QPalette::PlaceholderText); }
    // The faint colour of the quote bar, the code box and the rule.
    QColor faint(int alpha) const;

private:
    struct Metrics {
        double line = 0;
        double character = 0;
    };
    enum class Face { body, title, subtitle, headline, code };

    static Face face(const Row& row);
    // How far a list row stands in: deep levels stop where the text would have too little room.
    static double indent(const Row& row, double width);

    QPalette m_palette;
    std::array<QFont, 5> m_fonts;
    std::array<Metrics, 5> m_metrics;
};

} // namespace pm
