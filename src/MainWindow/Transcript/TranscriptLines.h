#pragma once
// A transcript's text as lines and rows: each header line, a gap, one line per segment (its
// time, a tab, the speaker and ": ", its text), a gap and the footer, every line ended by a
// line break, in the characters the segments' ranges count. A line longer than kFoldLength is
// folded onto further rows, for display only: the text stays as it is. Made a slice at a
// time, so that a huge transcript's first lines come at once, and a longer version of the
// same transcript goes on where the shorter one ended. A plain value; one thread at a time.

#include "MainWindow/Transcript/TranscriptTextStyles.h"
#include "Transcription/Transcript.h"

#include <QDeadlineTimer>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace pm {

class TranscriptLines {
public:
    using Line = TranscriptTextStyles::Line;
    using Part = TranscriptTextStyles::Part;

    // A segment's start and its whole line in the text: time, tab, speaker, text, line break.
    struct SegmentRange {
        std::optional<double> start;
        qsizetype location = 0;
        qsizetype length = 0;
        bool operator==(const SegmentRange&) const = default;
    };
    // Characters of a row drawn in one part's look.
    struct Span {
        qsizetype from = 0;
        qsizetype length = 0;
        Part part = Part::body;
        bool operator==(const Span&) const = default;
    };
    // A row's characters, without the line break that ends its line, and their looks.
    struct Row {
        QString text;
        QList<Span> spans;
    };

    // The most characters of a line's text on one row: a row of megabytes takes the text layout
    // minutes.
    static constexpr qsizetype kFoldLength = 4000;
    // The lines made between looks at the clock, and the rows after which a step ends sooner: a
    // line of megabytes makes thousands of rows.
    static constexpr int kStepLines = 256;
    static constexpr qsizetype kStepRows = 256;

    explicit TranscriptLines(Transcript transcript);

    // Adds lines until the text is complete or the deadline has passed, at least one step;
    // whether it is complete.
    bool build(const QDeadlineTimer& deadline);
    // Adds one step of lines; whether the text is complete.
    bool buildStep();
    bool isComplete() const { return m_stage == Stage::done; }
    // Goes on with a version whose header and first segments are the ones here, when this one
    // has no footer and the same time column: whether it could.
    bool continueWith(const Transcript& longer);

    const Transcript& transcript() const { return m_transcript; }
    bool isTimed() const { return m_timed; }
    // The segments made so far, and their ranges.
    qsizetype segmentCount() const { return m_madeSegments; }
    SegmentRange segmentRange(qsizetype segment) const;
    // The characters of the segment's time at the start of its line; 0 when it shows none.
    qsizetype timeLength(qsizetype segment) const { return prefix(segment).time.size(); }
    QList<SegmentRange> segments() const;
    // The characters made so far.
    qsizetype length() const { return m_length; }
    // The lines of the whole text: the rows it has, unless long lines fold.
    qsizetype lineCount() const;

    qsizetype rowCount() const { return qsizetype(m_rowStarts.size()); }
    qsizetype rowStart(qsizetype row) const { return m_rowStarts[size_t(row)]; }
    // Where the next row starts: after this row's line break when it ends its line.
    qsizetype rowEnd(qsizetype row) const;
    Line line(qsizetype row) const;
    bool beginsLine(qsizetype row) const;
    bool endsLine(qsizetype row) const;
    // The segment whose line the row shows.
    std::optional<qsizetype> segment(qsizetype row) const;
    Row row(qsizetype row) const;
    // The row holding the character at the location; the last row past the end.
    qsizetype rowAt(qsizetype location) const;
    // The characters from one location to another, line breaks included.
    QString text(qsizetype from, qsizetype to) const;

private:
    enum class Stage { header, segments, footer, done };
    // A line's parts before its text: the time, a tab, the speaker and ": ".
    struct Prefix {
        QString time;
        bool tab = false;
        QString speaker;
        qsizetype length() const;
    };

    // Room for a row per line of the whole text: growing the rows of millions of lines would
    // copy them in one go, a long turn, and hold both copies meanwhile.
    void reserveRows();
    void addLine(qint32 line, qsizetype prefixLength, const QString& text);
    qint32 firstSegmentLine() const;
    Prefix prefix(qsizetype segment) const;
    // prefix(segment).length(), without making its texts: it runs once per line made.
    qsizetype prefixLength(qsizetype segment) const;
    // The line's text after its prefix.
    const QString& lineText(qint32 line) const;
    Line lineKind(qint32 line) const;
    qsizetype lineStart(qsizetype row) const;
    // The first row of the line; rowCount() past the last.
    qsizetype firstRow(qint32 line) const;
    void appendRow(qsizetype row, QString& text, QList<Span>* spans) const;

    // Shares the model's segments: read only through const access, which never copies them.
    Transcript m_transcript;
    bool m_timed = false;
    std::function<QString(double)> m_formatStart;
    std::function<qsizetype(double)> m_startLength;
    Stage m_stage = Stage::header;
    qsizetype m_next = 0;
    qsizetype m_length = 0;
    qint32 m_lines = 0;
    qsizetype m_madeSegments = 0;
    // Per row: where it starts, and the line it belongs to.
    std::vector<qsizetype> m_rowStarts;
    std::vector<qint32> m_rowLines;
};

} // namespace pm
