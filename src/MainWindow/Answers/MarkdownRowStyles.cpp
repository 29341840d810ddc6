/*
 * Gives the fonts, spacing, line positions and colours for drawing a row, and guesses its height
 * before layout. The constructor prepares one font and its metrics per face, and face() picks
 * among them by the row's kind and level. Space above and below depends on whether the row opens
 * or ends its block, so the pieces of a folded block join without a seam. estimate() combines all
 * of these.
 */
#include "MainWindow/Answers/MarkdownRowStyles.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QTextCharFormat>
#include <algorithm>
#include <cmath>

namespace pm {

namespace {

using Kind = MarkdownRows::Kind;

// A rule: a line with room above and, with the space between blocks, below.
constexpr double kRuleAbove = 6;
constexpr double kRuleBelow = 12;
// The room a list row's text keeps however deep it stands: two thirds of the column.
constexpr double kDeepestShare = 2.0 / 3.0;

QFont scaled(QFont font, double scale, bool bold)
{
    // A font set in pixels has no point size and is scaled in whole pixels: 13 at 1.15 gives 15.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * scale);
    else
        font.setPixelSize(int(std::lround(font.pixelSize() * scale)));
    font.setBold(bold);
    return font;
}

bool isListItem(Kind kind)
{
    return kind == Kind::bullet || kind == Kind::task || kind == Kind::numbered;
}

} // namespace

MarkdownRowStyles::MarkdownRowStyles(const QFont& base, const QPalette& palette) : m_palette(palette)
{
    QFont code = base;
    code.setFamilies({QFontDatabase::systemFont(QFontDatabase::FixedFont).family()});
    code.setFixedPitch(true);
    // The order must match the Face enumerators, whose values index both this array and m_metrics.
    m_fonts = {base, scaled(base, 1.3, true), scaled(base, 1.15, true), scaled(base, 1.0, true), code};
    for (size_t face = 0; face < m_fonts.size(); ++face) {
        const QFontMetricsF metrics(m_fonts[face]);
        m_metrics[face] = {metrics.height(), metrics.averageCharWidth()};
    }
}

MarkdownRowStyles::Face MarkdownRowStyles::face(const Row& row)
{
    if (row.kind() == Kind::code)
        return Face::code;
    if (row.kind() != Kind::heading)
        return Face::body;
    return row.level == 1 ? Face::title : row.level == 2 ? Face::subtitle : Face::headline;
}

const QFont& MarkdownRowStyles::font(const Row& row) const
{
    return m_fonts[size_t(face(row))];
}

double MarkdownRowStyles::spaceAbove(const Row& row) const
{
    // Asked before the first flag, so a rule gets its room whatever its flags say.
    if (row.kind() == Kind::rule)
        return kRuleAbove;
    if (!row.first)
        return 0;
    switch (row.kind()) {
    case Kind::heading:
        return row.level <= 2 ? 10 : 4;
    case Kind::quote:
        // Integer division: 6 / 2 gives 3.
        return kBlockSpacing / 2;
    case Kind::code:
        return kCodePadding;
    default:
        return 0;
    }
}

double MarkdownRowStyles::spaceBelow(const Row& row) const
{
    if (row.kind() == Kind::rule)
        return kRuleBelow;
    if (!row.last || row.kind() == Kind::gap)
        return 0;
    // The last code row needs 10 for the padding inside its box and 6 to the next block, 16 in
    // all.
    return row.kind() == Kind::code ? kCodePadding + kBlockSpacing : kBlockSpacing;
}

bool MarkdownRowStyles::hasText(const Row& row)
{
    return row.kind() != Kind::gap && row.kind() != Kind::rule;
}

double MarkdownRowStyles::fixedHeight(const Row& row) const
{
    // Meant for rows where hasText() is false: a gap takes 2, and a rule 6 + 1 + 12 = 19.
    return row.kind() == Kind::gap ? kGapHeight : kRuleAbove + 1 + kRuleBelow;
}

double MarkdownRowStyles::indent(const Row& row, double width)
{
    // In a column 300 wide the marker stops at 200 - 22 = 178: level 9 stands at 162, level 10
    // would stand at 180 and is held back. A very narrow column gives 0, not a negative indent.
    const double deepest = std::max(0.0, width * kDeepestShare - kMarkerWidth);
    return std::min(double(kLevelIndent) * row.indent, deepest);
}

MarkdownRowStyles::Lines MarkdownRowStyles::lines(const Row& row, double width) const
{
    if (isListItem(row.kind())) {
        const double marker = indent(row, width);
        const double text = marker + kMarkerWidth;
        // A later piece of an item has no marker, so its first line starts at the text. At level 1
        // the marker is at 18 and the text at 40.
        return {row.first ? marker : text, text, width};
    }
    if (row.kind() == Kind::quote)
        return {kQuoteBarWidth + kQuoteGap, kQuoteBarWidth + kQuoteGap, width};
    if (row.kind() == Kind::code)
        return {kCodePadding, kCodePadding, width - kCodePadding};
    return {0, 0, width};
}

// The ranges lie end to end in the order of the runs, so the runs must be those that
// MarkdownRows::runs() gives for this same row; otherwise the looks land on the wrong characters.
QList<QTextLayout::FormatRange> MarkdownRowStyles::formats(const Row& row,
                                                           const QList<InlineMarkdown::Run>& runs) const
{
    QList<QTextLayout::FormatRange> formats;
    // Code needs no ranges, as its font comes from font().
    if (row.kind() == Kind::code)
        return formats;
    QTextCharFormat base;
    if (row.kind() == Kind::quote)
        base.setForeground(secondary());
    // In a row that opens a list item the first run is the marker, which gets the secondary colour
    // and no inline format.
    const bool marked = isListItem(row.kind()) && row.first;
    qsizetype at = 0;
    for (qsizetype i = 0; i < runs.size(); ++i) {
        const InlineMarkdown::Run& run = runs.at(i);
        QTextCharFormat look;
        if (marked && i == 0)
            look.setForeground(secondary());
        else
            look = InlineMarkdown::format(run, base, m_palette);
        formats.append({int(at), int(run.text.size()), look});
        at += run.text.size();
    }
    return formats;
}

double MarkdownRowStyles::estimate(const Row& row, qsizetype characters, double width) const
{
    if (!hasText(row))
        return fixedHeight(row);
    const Metrics& metrics = m_metrics[size_t(face(row))];
    const Lines across = lines(row, width);
    // At least 1, so that a column narrower than the indents cannot lead to a division by zero or
    // a negative count.
    const double room = std::max(1.0, across.end - across.rest);
    // 100 characters of width 7 in a room of 300 make 2.33, so 3 lines; a row without characters
    // still counts as one.
    const double count = std::max(1.0, std::ceil(double(characters) * metrics.character / room));
    return std::ceil(spaceAbove(row) + count * metrics.line + spaceBelow(row));
}

QColor MarkdownRowStyles::faint(int alpha) const
{
    QColor color = m_palette.color(QPalette::Text);
    color.setAlpha(alpha);
    return color;
}

} // namespace pm
