#pragma once
// Writes a transcript's text into a document a slice at a time, so that a huge transcript
// reaches the screen while the window keeps answering: the header lines, one line per segment
// (time link, tab, speaker in bold, text), then the footer. A segment's text longer than
// kFoldLength is folded onto further lines of the document, for display only. The text is
// only ever inserted as plain text. Main thread, or the document's thread.

#include "MainWindow/RecordingTranscriptView.h"

#include <QDeadlineTimer>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextBlockFormat>
#include <functional>
#include <memory>
#include <utility>

namespace pm {

class TranscriptTextWriter {
public:
    // The longest piece of a segment's text on one line of the document: a single line of
    // megabytes would take minutes to lay out.
    static constexpr qsizetype kFoldLength = 4000;
    // The characters written between looks at the clock.
    static constexpr qsizetype kStepCharacters = 8000;

    // Writes into an empty document.
    TranscriptTextWriter(Transcript transcript, QTextDocument& document);
    ~TranscriptTextWriter();

    // Adds lines until the text is complete or the deadline has passed (after at least one step);
    // whether the text is complete.
    bool write(const QDeadlineTimer& deadline);
    bool isComplete() const { return m_stage == Stage::done; }
    // The ranges of the segments written so far.
    const QList<RecordingTranscriptView::SegmentRange>& segments() const { return m_segments; }
    QList<RecordingTranscriptView::SegmentRange> takeSegments() { return std::exchange(m_segments, {}); }

private:
    enum class Stage { header, segments, footer, done };
    struct Styles;

    // One step: lines until about kStepCharacters are written, as one edit of the document.
    void step();
    // Writes the next line of the current stage; the characters it wrote.
    qsizetype writeLine();
    qsizetype writeSegmentLine();
    qsizetype begin(const QTextBlockFormat& block, const QTextCharFormat& format);
    void add(const QString& text, const QTextCharFormat& format);

    const Transcript m_transcript;  // const: shares the model's segments instead of copying them
    std::unique_ptr<Styles> m_styles;
    QTextCursor m_cursor;
    bool m_timed = false;
    bool m_first = true;
    Stage m_stage = Stage::header;
    qsizetype m_next = 0;
    // Within the current segment: how much of its text is written (-1 before its first line).
    qsizetype m_written = -1;
    QString m_text;
    std::function<QString(double)> m_formatStart;
    QList<RecordingTranscriptView::SegmentRange> m_segments;
};

} // namespace pm
