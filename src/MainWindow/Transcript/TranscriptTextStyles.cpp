/*
 * Works out the fonts, colours and margins once, in the constructor, from the application's font
 * and palette at that moment; the lookups then only choose among the stored formats. A later
 * change of font or palette therefore needs a new object. Header and footer lines share one look.
 */
#include "MainWindow/Transcript/TranscriptTextStyles.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPalette>
#include <algorithm>

namespace pm {

namespace {

constexpr double kHeaderLineSpacing = 2;
constexpr double kGapLineSpacing = 6;
constexpr double kGapFontPixels = 4;
constexpr double kBodyLineSpacing = 8;
constexpr double kParagraphLineSpacing = 16;
constexpr double kTimeColumnPadding = 12;
constexpr int kCalloutDecrease = 1;

} // namespace

TranscriptTextStyles::TranscriptTextStyles(const Transcript& transcript, bool timed)
{
    const QPalette palette = QGuiApplication::palette();
    const QFont bodyFont = QGuiApplication::font();
    QFont callout = bodyFont;
    // A body of 13 points gives 12 here; the floor of 1 keeps the size above 0, as Qt requires.
    callout.setPointSizeF(std::max(1.0, bodyFont.pointSizeF() - kCalloutDecrease));
    m_header.setFont(callout);
    m_header.setForeground(palette.color(QPalette::PlaceholderText));
    m_headerBlock.setBottomMargin(kHeaderLineSpacing);

    // A gap line shows no text, so its height comes from this small font and the margin below it.
    QFont gapFont = bodyFont;
    gapFont.setPixelSize(int(kGapFontPixels));
    m_gap.setFont(gapFont);
    m_gapBlock.setBottomMargin(kGapLineSpacing);

    m_body.setFont(bodyFont);
    m_body.setForeground(palette.color(QPalette::Text));
    // Copied once the body has its font and colour, so that a speaker differs in weight alone.
    m_speaker = m_body;
    m_speaker.setFontWeight(QFont::Bold);
    m_bodyBlock.setBottomMargin(transcript.paragraphs ? kParagraphLineSpacing : kBodyLineSpacing);

    QFont timeFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    timeFont.setPointSizeF(bodyFont.pointSizeF());
    m_time.setFont(timeFont);
    m_time.setForeground(palette.color(QPalette::Link));
    // One format serves the times of all segments, so it is marked as a link but holds no target.
    m_time.setAnchor(true);
    m_time.setFontUnderline(false);
    m_time.setToolTip(QCoreApplication::translate("RecordingTranscriptView", "Play from here"));
    if (timed) {
        // Lines that wrap continue under their text, not under their time.
        timeColumn = QFontMetricsF(timeFont).horizontalAdvance(QStringLiteral("00:00:00")) + kTimeColumnPadding;
        // The margin moves each row to the column and the negative indent pulls the first one
        // back: with a column of 80, the first row starts at 80 - 80 = 0 with its time, the tab
        // takes its text to 80, and wrapped rows start at 80. The three values must stay equal.
        m_bodyBlock.setTabPositions({QTextOption::Tab(timeColumn, QTextOption::LeftTab)});
        m_bodyBlock.setLeftMargin(timeColumn);
        m_bodyBlock.setTextIndent(-timeColumn);
    }
}

const QTextCharFormat& TranscriptTextStyles::format(Part part) const
{
    switch (part) {
    case Part::header: return m_header;
    case Part::gap: return m_gap;
    case Part::body: return m_body;
    case Part::speaker: return m_speaker;
    case Part::time: return m_time;
    }
    // Without a default above, a compiler can warn of a part that has no case.
    return m_body;
}

const QTextBlockFormat& TranscriptTextStyles::block(Line line) const
{
    switch (line) {
    case Line::header:
    case Line::footer: return m_headerBlock;
    case Line::gap: return m_gapBlock;
    case Line::body: return m_bodyBlock;
    }
    return m_bodyBlock;
}

QFont TranscriptTextStyles::font(Line line) const
{
    switch (line) {
    case Line::header:
    case Line::footer: return m_header.font();
    case Line::gap: return m_gap.font();
    case Line::body: return m_body.font();
    }
    return m_body.font();
}

} // namespace pm
