#pragma once
// One transcript as read-only, selectable rich text: grey header lines, one line per segment
// with its time as a link in a time column, the speaker in bold, then the footer. Highlights
// the segment being played (keeping it in view while the reader follows it) and every
// occurrence of the search terms. Only the rows in sight are laid out, so that a transcript of
// hundreds of megabytes or a line of megabytes shows at once and scrolls freely; the rows of a
// huge transcript are made a slice per turn of the event loop, the first at once, the search
// going along with them, and the playing line and the matches follow once they are all made;
// a long text is searched again for other terms a slice per turn too. Nothing in a transcript
// is read as markup: only the time links the view makes act. Read and selected from the
// keyboard too: a caret, Tab through the time links and Enter to play from one. Main thread.

#include "MainWindow/Transcript/TextCaret.h"
#include "MainWindow/Transcript/TranscriptLines.h"
#include "MainWindow/Transcript/TranscriptMatches.h"
#include "Transcription/Transcript.h"
#include "UI/RowTextView.h"

#include <QList>
#include <QStringList>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <optional>


namespace pm {

class Pasteboard;

class RecordingTranscriptView : public RowTextView {
    Q_OBJECT

public:
    using SegmentRange = TranscriptLines::SegmentRange;
    using Range = TextCaret::Range;
    // A range drawn in a highlight's colour.
    struct Highlight {
        enum class Kind { playing, match };
        Kind kind = Kind::match;
        Range range;
        bool operator==(const Highlight&) const = default;
    };

    static constexpr char kTimeScheme[] = "parleyminder-time";
    static constexpr int kInset = 20;
    static constexpr int kWidestColumn = 760;
    static constexpr int kNarrowestColumn = 100;
    static constexpr double kPlayingAlpha = 0.14;
    // A time this close before a segment's start already plays that segment.
    static constexpr double kLead = 0.05;
    // The time a slice of rows may take on the main thread.
    static constexpr int kSliceMs = 8;

    // What the view reaches beyond itself.
    struct Services {
        // Called with the seconds of a clicked time, or of the focused one when Enter or Space is pressed.
        std::function<void(double seconds)> playFrom;
        // Where Copy puts the selected text; the desktop's clipboard when none.
        Pasteboard* pasteboard = nullptr;
    };

    explicit RecordingTranscriptView(Services services, QWidget* parent = nullptr);
    ~RecordingTranscriptView() override;

    // The link's text for a start: "parleyminder-time:" and the start as a decimal ("75.0").
    static QString link(double start);
    // The seconds a time link stands for; none for any other link or text.
    static std::optional<double> time(const QString& link);
    static std::optional<double> time(const QUrl& link);
    // The segment playing at the time: the last timed one starting at most kLead after it.
    static std::optional<int> segment(double time, const QList<SegmentRange>& segments);
    // The same over the first `count` segments of a transcript.
    static std::optional<int> segment(double time, const QList<Transcript::Segment>& segments, qsizetype count);
    // Every case- and accent-insensitive occurrence of each non-empty term, by location; at the
    // same location, in the terms' order.
    static QList<Range> matches(const QStringList& terms, const QString& text);

    // The time a slice of rows may take; 0 makes one step of rows a slice.
    void setSliceTime(int milliseconds) { m_sliceMs = milliseconds; }
    // Shows the inputs: the rows are made again only for another transcript (a longer version
    // of the one shown goes on from its last row), the search only for other terms.
    void update(const Transcript& transcript, std::optional<double> playbackTime, const QStringList& searchTerms);

    // The segments made so far, and their ranges.
    qsizetype segmentCount() const { return m_lines ? m_lines->segmentCount() : 0; }
    SegmentRange segmentRange(qsizetype segment) const { return m_lines->segmentRange(segment); }
    QList<SegmentRange> segments() const;
    // Whether every row of the transcript is made.
    bool isComplete() const;
    std::optional<int> playing() const { return m_playing; }
    const QList<Range>& matches() const { return m_matches; }
    // The highlights drawn now: the playing line and the matches on screen.
    QList<Highlight> highlights() const;
    // Whether any part of the range is on screen.
    bool showsRange(qsizetype location, qsizetype length) const;
    // The text shown, every line ended by a line break, or a stretch of it.
    QString text() const;
    QString text(qsizetype from, qsizetype to) const override;
    qsizetype length() const override { return m_lines ? m_lines->length() : 0; }
    // The selection's fixed and moving ends (the caret), and setting them.
    std::pair<qsizetype, qsizetype> selection() const override { return {m_caret.anchor(), m_caret.position()}; }
    void select(qsizetype anchor, qsizetype position) override;
    void copy() const override;
    // The time link that has the keyboard focus, its time, and playing from it.
    const std::optional<Range>& focusedLink() const { return m_caret.link(); }
    std::optional<double> focusedTime() const;
    void playFocusedLink();
    // What a time link does, for its tool tip and for screen readers.
    QString timeHelp() const;
    // Where the character at the location is drawn, in the viewport; empty when not made.
    QRect characterRect(qsizetype location);
    // Where a stretch of one line on screen is drawn, in the viewport; empty when not made.
    QRect rangeRect(qsizetype location, qsizetype length);
    // Scrolls as little as brings the range into view.
    void scrollToVisible(qsizetype location, qsizetype length);
    // The width of the text's column with its insets.
    int columnWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    // A row laid out, and the characters of its time link.
    struct Laid : RowLayout {
        qsizetype link = 0;
    };
    class CaretLayout;
    // What a row of each kind of line measures before it is laid out.
    struct Metrics {
        double line = 0;
        double character = 0;
    };

    qsizetype rowCount() const override { return m_lines ? m_lines->rowCount() : 0; }
    qsizetype rowStart(qsizetype row) const override { return m_lines->rowStart(row); }
    QString rowText(qsizetype row) const override { return m_lines->row(row).text; }
    qsizetype rowAt(qsizetype location) const override { return m_lines->rowAt(location); }
    qsizetype rowsExpected() const override { return m_lines ? m_lines->lineCount() : 0; }
    double textWidth() const override { return columnWidth() - 2 * kInset; }
    double estimate(qsizetype row) const override;
    Measured layOut(qsizetype row) override;
    // The time link at the point, as link() writes it.
    std::optional<QString> linkAt(const QPoint& point) override;
    void activateLink(const QString& link) override;
    void restyle() override;
    // Puts the top row of the version shown before back, once the new one has that many rows.
    void beforeArranging() override;

    // Takes another transcript, or a longer version of this one; whether rows are to be made.
    bool showTranscript(const Transcript& transcript);
    void releaseLines();
    void makeSlice();
    void follow(std::optional<double> time);
    // Searches for other terms: a short text at once, a long one a slice per turn.
    void search(const QStringList& terms);
    void showMatches();
    // Redraws and tells screen readers after the caret, the selection or the focused link moved;
    // brings the caret or the link into view when asked.
    void caretMoved(bool reveal);
    void paintFocus(QPainter& painter);

    std::function<void(double seconds)> m_playFrom;
    Pasteboard& m_pasteboard;
    int m_sliceMs = kSliceMs;
    std::unique_ptr<TranscriptLines> m_lines;
    std::unique_ptr<TranscriptTextStyles> m_styles;
    std::array<Metrics, 4> m_metrics;
    // The top row of the version shown before, kept until the new version has that many rows.
    std::optional<std::pair<qsizetype, double>> m_keptTop;

    std::optional<int> m_playing;
    // The search under way or done, and the matches shown once it is done.
    TranscriptMatches m_search;
    bool m_searchShown = false;
    QList<Range> m_matches;
    qsizetype m_longestMatch = 0;
    // The next slice's timer, and what to apply once the rows are made.
    QTimer m_making;
    // A slice of this text left rows to write.
    bool m_writesOn = false;
    std::optional<double> m_wantedTime;

    // The caret, the selection and the focused link.
    TextCaret m_caret;
    // The focus came by Tab or Shift+Tab: the next one starts from what is in sight.
    bool m_tabbedIn = false;
};

} // namespace pm
