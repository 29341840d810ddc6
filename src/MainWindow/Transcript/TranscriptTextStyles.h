#pragma once
// The looks of a transcript's text: the formats of its header, gap, body, speaker and time
// parts, the spacing after each kind of line and the time column, from the application's
// fonts and palette. Shared by the document the text is written into and the view that draws
// it. Main thread.

#include "Transcription/Transcript.h"

#include <QFont>
#include <QTextBlockFormat>
#include <QTextCharFormat>

namespace pm {

struct TranscriptTextStyles {
    // The kinds of line in a transcript's text.
    enum class Line { header, gap, body, footer };
    // The parts a line's characters are drawn in.
    enum class Part { header, gap, body, speaker, time };

    TranscriptTextStyles(const Transcript& transcript, bool timed);

    const QTextCharFormat& format(Part part) const;
    const QTextBlockFormat& block(Line line) const;
    // The space below the last row of a line of the kind.
    double spacing(Line line) const { return block(line).bottomMargin(); }
    // The font a line of the kind is laid out in.
    QFont font(Line line) const;

    // Where the text of a timed line starts, and where its wrapped rows continue; 0 untimed.
    double timeColumn = 0;

private:
    QTextBlockFormat m_headerBlock;
    QTextBlockFormat m_gapBlock;
    QTextBlockFormat m_bodyBlock;
    QTextCharFormat m_header;
    QTextCharFormat m_gap;
    QTextCharFormat m_body;
    QTextCharFormat m_speaker;
    QTextCharFormat m_time;
};

} // namespace pm
