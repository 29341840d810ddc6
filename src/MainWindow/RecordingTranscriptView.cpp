#include "MainWindow/RecordingTranscriptView.h"

#include "MainWindow/TranscriptTextWriter.h"

#include <QAbstractTextDocumentLayout>
#include <QDeadlineTimer>
#include <QLoggingCategory>
#include <QPalette>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <utility>

namespace pm {

namespace {

Q_LOGGING_CATEGORY(lcTranscriptView, "parleyminder.app.transcriptview")

// The platform's find highlight.
QColor findHighlight()
{
    return QColor(255, 230, 0);
}

} // namespace

RecordingTranscriptView::RecordingTranscriptView(QWidget* parent) : QTextBrowser(parent)
{
    setReadOnly(true);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setUndoRedoEnabled(false);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::FixedPixelWidth);
    document()->setDocumentMargin(kInset);
    document()->setUndoRedoEnabled(false);
    viewport()->setAutoFillBackground(false);
    setAccessibleName(tr("Transcript"));
    connect(this, &QTextBrowser::anchorClicked, this, &RecordingTranscriptView::linkClicked);
    // Matches are drawn where the reader looks.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (!m_matches.isEmpty())
            redraw();
    });
    m_writing.setSingleShot(true);
    connect(&m_writing, &QTimer::timeout, this, &RecordingTranscriptView::writeSlice);
    fitColumn();
}

RecordingTranscriptView::~RecordingTranscriptView() = default;

const QList<RecordingTranscriptView::SegmentRange>& RecordingTranscriptView::segments() const
{
    return m_writer ? m_writer->segments() : m_segments;
}

void RecordingTranscriptView::update(const Transcript& transcript, std::optional<double> playbackTime,
                                     const QStringList& searchTerms)
{
    showTranscript(transcript);
    m_wantedTime = playbackTime;
    m_wantedTerms = searchTerms;
    if (isComplete()) {
        follow(playbackTime);
        highlight(searchTerms);
    }
}

void RecordingTranscriptView::showTranscript(const Transcript& transcript)
{
    if (m_transcript == transcript)
        return;
    m_transcript = transcript;
    m_wantedTime.reset();
    m_wantedTerms.clear();
    qCDebug(lcTranscriptView) << "writes a transcript of" << transcript.segments.size() << "segments";
    writeAnew();
}

void RecordingTranscriptView::writeAnew()
{
    // A fresh document lays itself out once it is shown, rather than after every line.
    auto* built = new QTextDocument(this);
    built->setUndoRedoEnabled(false);
    built->setDocumentMargin(kInset);
    m_writer = std::make_unique<TranscriptTextWriter>(*m_transcript, *built);
    // Cleared before the document goes: its scroll bar moves, which draws the matches again.
    m_segments.clear();
    m_playing.reset();
    m_terms.clear();
    m_matches.clear();
    m_folding.reset();
    // The editor deletes a document of its own; the ones made here are this view's.
    QTextDocument* old = document()->parent() == this ? document() : nullptr;
    setExtraSelections({});
    m_restoreScroll = verticalScrollBar()->value();
    setDocument(built);
    delete old;
    setLineWrapColumnOrWidth(columnWidth());
    // Written into the shown document, so that each slice is laid out within its own time.
    writeSlice();
}

void RecordingTranscriptView::writeSlice()
{
    if (std::exchange(m_rewrite, false)) {
        writeAnew();
        return;
    }
    const bool complete = m_writer->write(QDeadlineTimer(kSliceMs));
    QScrollBar* bar = verticalScrollBar();
    if (m_restoreScroll) {
        bar->setValue(std::min(*m_restoreScroll, bar->maximum()));
        if (complete || bar->value() == *m_restoreScroll)
            m_restoreScroll.reset();
    }
    if (!complete) {
        m_writing.start(0);
        return;
    }
    m_segments = m_writer->takeSegments();
    m_writer.reset();
    qCDebug(lcTranscriptView) << "wrote the transcript";
    follow(m_wantedTime);
    highlight(m_wantedTerms);
}

void RecordingTranscriptView::follow(std::optional<double> time)
{
    const std::optional<int> found = time ? segment(*time, m_segments) : std::nullopt;
    if (!found) {
        if (m_playing) {
            m_playing.reset();
            redraw();
        }
        return;
    }
    if (m_playing == found)
        return;
    const bool scrolls = !m_playing || showsRange(m_segments[*m_playing].location, m_segments[*m_playing].length);
    m_playing = found;
    redraw();
    if (scrolls)
        scrollToVisible(m_segments[*found].location, m_segments[*found].length);
}

void RecordingTranscriptView::highlight(const QStringList& terms)
{
    if (terms == m_terms)
        return;
    m_terms = terms;
    m_matches.clear();
    if (std::any_of(terms.begin(), terms.end(), [](const QString& term) { return !term.isEmpty(); })) {
        if (!m_folding)
            m_folding.emplace(document()->toPlainText());
        m_matches = matches(terms, *m_folding);
    }
    m_longestMatch = 0;
    for (const Range& match : std::as_const(m_matches))
        m_longestMatch = std::max(m_longestMatch, match.length);
    if (!m_matches.isEmpty())
        scrollToVisible(m_matches.first().location, m_matches.first().length);
    redraw();
}

void RecordingTranscriptView::redraw()
{
    QList<QTextEdit::ExtraSelection> selections;
    const auto add = [&](qsizetype location, qsizetype length, const QColor& color) {
        QTextEdit::ExtraSelection selection;
        selection.cursor = QTextCursor(document());
        selection.cursor.setPosition(int(location));
        selection.cursor.setPosition(int(std::min<qsizetype>(location + length, document()->characterCount() - 1)),
                                     QTextCursor::KeepAnchor);
        selection.format.setBackground(color);
        selections.append(selection);
    };
    if (m_playing) {
        QColor accent = palette().color(QPalette::Highlight);
        accent.setAlphaF(kPlayingAlpha);
        add(m_segments[*m_playing].location, m_segments[*m_playing].length, accent);
    }
    // Matches are drawn over the playing line. Only those on screen: the editor lays out the line
    // of each selection that comes or goes, and a search can find thousands.
    if (!m_matches.isEmpty()) {
        const Range shown = visibleText();
        const qsizetype end = shown.location + shown.length;
        auto match = std::lower_bound(m_matches.cbegin(), m_matches.cend(), shown.location - m_longestMatch,
                                      [](const Range& range, qsizetype at) { return range.location < at; });
        for (; match != m_matches.cend() && match->location < end; ++match) {
            if (match->location + match->length > shown.location)
                add(match->location, match->length, findHighlight());
        }
    }
    setExtraSelections(selections);
}

RecordingTranscriptView::Range RecordingTranscriptView::visibleText() const
{
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    const qreal top = verticalScrollBar()->value();
    const QTextBlock first = document()->findBlock(std::max(0, layout->hitTest(QPointF(0, top), Qt::FuzzyHit)));
    const QTextBlock last = document()->findBlock(
        std::max(0, layout->hitTest(QPointF(0, top + viewport()->height()), Qt::FuzzyHit)));
    if (!first.isValid() || !last.isValid())
        return {};
    return {first.position(), last.position() + last.length() - first.position()};
}

bool RecordingTranscriptView::showsRange(qsizetype location, qsizetype length) const
{
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    if (!layout)
        return false;
    const QTextBlock first = document()->findBlock(int(location));
    const QTextBlock last = document()->findBlock(int(std::max<qsizetype>(location, location + length - 1)));
    if (!first.isValid())
        return false;
    const QRectF top = layout->blockBoundingRect(first);
    const QRectF bottom = layout->blockBoundingRect(last.isValid() ? last : first);
    const QRectF range(top.topLeft(), QPointF(std::max(top.right(), bottom.right()), bottom.bottom()));
    const QRectF visible(horizontalScrollBar()->value(), verticalScrollBar()->value(), viewport()->width(),
                         viewport()->height());
    return range.intersects(visible);
}

void RecordingTranscriptView::scrollToVisible(qsizetype location, qsizetype length)
{
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    if (!layout)
        return;
    const QTextBlock first = document()->findBlock(int(location));
    const QTextBlock last = document()->findBlock(int(std::max<qsizetype>(location, location + length - 1)));
    if (!first.isValid())
        return;
    const qreal top = layout->blockBoundingRect(first).top();
    const qreal bottom = layout->blockBoundingRect(last.isValid() ? last : first).bottom();
    const int height = viewport()->height();
    QScrollBar* bar = verticalScrollBar();
    // The document is laid out lazily, and the scroll range follows that layout: make room for the
    // range now rather than laying out the whole document.
    bar->setMaximum(std::max(bar->maximum(), int(std::ceil(bottom)) - height));
    if (top < bar->value())
        bar->setValue(int(top));
    else if (bottom > bar->value() + height)
        bar->setValue(int(std::min(top, bottom - height)));
}

void RecordingTranscriptView::resizeEvent(QResizeEvent* event)
{
    QTextBrowser::resizeEvent(event);
    fitColumn();
    if (!m_matches.isEmpty())
        redraw();
}

int RecordingTranscriptView::columnWidth() const
{
    // A readable column at the left inset, however wide the window.
    return std::max(kNarrowestColumn, std::min(kWidestColumn, viewport()->width() - 2 * kInset)) + 2 * kInset;
}

void RecordingTranscriptView::fitColumn()
{
    const int width = columnWidth();
    if (lineWrapColumnOrWidth() == width)
        return;
    // Laying a long text out again at another width would hold the window for seconds: it is
    // written again instead, a slice at a time, keeping the playing line and the search. On the
    // next turn: the width changes while a slice is being written, when the scroll bar comes.
    if (m_transcript && document()->characterCount() > kRelayoutCharacters) {
        if (!m_rewrite && !m_writer) {
            // What was shown is shown again once the text is back.
            m_wantedTime = m_playing ? m_segments[*m_playing].start : std::nullopt;
            m_wantedTerms = m_terms;
        }
        if (!m_rewrite) {
            m_rewrite = true;
            m_writing.start(0);
        }
        return;
    }
    setLineWrapColumnOrWidth(width);
}

void RecordingTranscriptView::linkClicked(const QUrl& link)
{
    const std::optional<double> seconds = time(link);
    if (seconds && m_playFrom)
        m_playFrom(*seconds);
}

} // namespace pm
