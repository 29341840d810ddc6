#pragma once
// One transcript as read-only rich text: grey header lines, one line per segment with its time
// as a link in a time column, the speaker in bold, then the footer. Highlights the segment
// being played (keeping it in view while the reader follows it) and every occurrence of the
// search terms (those on screen, so that thousands of matches cost no more than a screenful).
// The text is only ever inserted as plain text: nothing in a transcript is read
// as markup, and only the time links it makes itself act. A long transcript is written a slice
// per turn of the event loop, the first lines at once; the playing line and the matches follow
// once the text is complete. Owns its document. Main thread.

#include "Foundation/TextFolding.h"
#include "Transcription/Transcript.h"

#include <QList>
#include <QStringList>
#include <QTextBrowser>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

class QTextDocument;

namespace pm {

class TranscriptTextWriter;

class RecordingTranscriptView : public QTextBrowser {
    Q_OBJECT

public:
    // A segment's start and its whole line in the text: time, tab, speaker, text, line break.
    struct SegmentRange {
        std::optional<double> start;
        qsizetype location = 0;
        qsizetype length = 0;
        bool operator==(const SegmentRange&) const = default;
    };
    struct Range {
        qsizetype location = 0;
        qsizetype length = 0;
        bool operator==(const Range&) const = default;
    };

    static constexpr char kTimeScheme[] = "parleyminder-time";
    static constexpr int kInset = 20;
    static constexpr int kWidestColumn = 760;
    static constexpr int kNarrowestColumn = 100;
    static constexpr double kPlayingAlpha = 0.14;
    // A time this close before a segment's start already plays that segment.
    static constexpr double kLead = 0.05;

    // The time a slice of the text may take on the main thread.
    static constexpr int kSliceMs = 20;
    // The longest text laid out again in place when the column's width changes; a longer one is
    // written again in slices.
    static constexpr int kRelayoutCharacters = 100'000;

    explicit RecordingTranscriptView(QWidget* parent = nullptr);
    ~RecordingTranscriptView() override;

    // Replaces the document's content with the transcript's text; the segments' ranges.
    static QList<SegmentRange> write(const Transcript& transcript, QTextDocument& document);
    // The link's text for a start: "parleyminder-time:" and the start as a decimal ("75.0").
    static QString link(double start);
    // The seconds a time link stands for; none for any other link or text.
    static std::optional<double> time(const QString& link);
    static std::optional<double> time(const QUrl& link);
    // The segment playing at the time: the last timed one starting at most kLead after it.
    static std::optional<int> segment(double time, const QList<SegmentRange>& segments);
    // Every case- and accent-insensitive occurrence of each non-empty term, by location; at the
    // same location, in the terms' order.
    static QList<Range> matches(const QStringList& terms, const QString& text);
    static QList<Range> matches(const QStringList& terms, const TextFolding& folded);

    // Called with the seconds of a clicked time.
    void setPlayFrom(std::function<void(double seconds)> playFrom) { m_playFrom = std::move(playFrom); }
    // Shows the inputs: the text is built again only for another transcript, the search only
    // for other terms.
    void update(const Transcript& transcript, std::optional<double> playbackTime, const QStringList& searchTerms);

    // The segments written so far.
    const QList<SegmentRange>& segments() const;
    // Whether the whole transcript is written.
    bool isComplete() const { return !m_writer && !m_rewrite; }
    std::optional<int> playing() const { return m_playing; }
    const QList<Range>& matches() const { return m_matches; }
    // Whether any part of the range is on screen.
    bool showsRange(qsizetype location, qsizetype length) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showTranscript(const Transcript& transcript);
    // Writes the transcript into a fresh document, a slice at a time.
    void writeAnew();
    void writeSlice();
    void follow(std::optional<double> time);
    void highlight(const QStringList& terms);
    void redraw();
    // The blocks on screen, as one range of the text.
    Range visibleText() const;
    void scrollToVisible(qsizetype location, qsizetype length);
    int columnWidth() const;
    void fitColumn();
    void linkClicked(const QUrl& link);

    std::function<void(double seconds)> m_playFrom;
    std::optional<Transcript> m_transcript;
    QList<SegmentRange> m_segments;
    std::optional<int> m_playing;
    QStringList m_terms;
    QList<Range> m_matches;
    qsizetype m_longestMatch = 0;
    // The text folded for searching, made on the first search of a transcript.
    std::optional<TextFolding> m_folding;
    // The text still being written, the next slice's timer, and what to apply once it is done.
    std::unique_ptr<TranscriptTextWriter> m_writer;
    QTimer m_writing;
    std::optional<int> m_restoreScroll;
    // Whether the text is to be written again at the column's new width.
    bool m_rewrite = false;
    std::optional<double> m_wantedTime;
    QStringList m_wantedTerms;
};

} // namespace pm
