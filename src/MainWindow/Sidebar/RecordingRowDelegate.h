#pragma once
// Paints the sidebar's rows: a recording's title, details, transcription badge and the trash
// button shown while the row is hovered or selected (which keeps its place otherwise); a
// day's title; the hover and selection backgrounds behind the widget rows. Answers clicks on
// the trash button and the tooltips of the badge and the button. Owns the rows' hover fades;
// main thread.

#include "Foundation/LocalDays.h"
#include "Library/RecordingLibrary.h"
#include "MainWindow/Toolkit/TranscriptionBadge.h"

#include <QElapsedTimer>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QStyledItemDelegate>
#include <array>
#include <limits>
#include <optional>

class QTimer;

namespace pm {

class Clock;
class HoverFade;
class RowHover;
class RecordingActions;
class RecordingsListModel;
class RecordingsListView;
class TranscriptionStates;

class RecordingRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    // Where a recording row draws its parts, and the details' lines, top to bottom.
    struct Layout {
        QRect title;
        QRect details;
        QStringList detailLines;
        QRect badge;
        QRect trash;
    };

    RecordingRowDelegate(RecordingsListView& view, RecordingsListModel& model, TranscriptionStates& transcriptions,
                         RecordingActions& actions, Clock& clock);

    // The calendar reads the start time: rows laid out one after another share one.
    Layout layout(const QRect& row, const RecordingLibrary::Item& recording, const TranscriptionBadge& badge,
                  const QFont& font, const LocalDays& calendar = LocalDays()) const;
    // The smaller font of the details under the title.
    static QFont detailsFont(const QFont& font);
    // The badge of the recording as it stands now.
    TranscriptionBadge badge(const RecordingLibrary::Item& recording) const;
    // The badge's text beside its symbol; empty for badges without one.
    QString badgeText(const TranscriptionBadge& badge) const;
    // The strength of the row's hover background as its fade stands now (made on first use).
    qreal hoverOpacity(int row) const;
    // Whether the trash button shows on the row (it keeps its place while hidden).
    bool showsTrash(int row, bool selected) const;
    // Whether the list is to lay its rows out again (a row's height has changed), or is still
    // laying them out.
    bool relayoutPending() const;
    // Whether some rows stand at an estimated height, measured a slice per turn.
    bool estimatesPending() const;
    // The rows the slices of measuring have looked at, measured or passed over, since the
    // delegate was made: the cost of keeping thousands of rows' heights as durations come in.
    qint64 rowsLookedAt() const { return m_rowsLookedAt; }
    // Measures the rows in the view's viewport that stand at an estimated height, and lays the
    // list out again, keeping those rows in place, when one of them is another height: the
    // list calls it once its rows are laid out or scrolled, before they are drawn.
    void measureRowsInView();

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

Q_SIGNALS:
    // The list was laid out again because rows now stand at another height.
    void laidOutAgain();

private:
    void paintRecording(QPainter& painter, const QStyleOptionViewItem& option, int row) const;
    void paintBadge(QPainter& painter, const QRect& rect, const TranscriptionBadge& badge, const QColor& secondary,
                    const QFont& font) const;
    void paintDay(QPainter& painter, const QStyleOptionViewItem& option, const QString& title) const;
    void paintBackground(QPainter& painter, const QStyleOptionViewItem& option, int row) const;
    // The heights of a recording's and a day's text lines in the font, and the metrics of the
    // details, made once per font: the list asks every row's size each time rows move.
    struct LineHeights {
        QFont font;
        int title = 0;
        int smaller = 0;
        QFontMetrics details;
    };
    const LineHeights& lineHeights(const QFont& font) const;
    // A recording row's height, kept per row with what it was measured from: the list asks
    // every row's size each time it lays out, which thousands of rows make costly. A row
    // first stands at the height of the last row measured with the same parts (an estimate),
    // since measuring its details' width takes far longer than the list takes for the rest.
    struct KeptHeight {
        QString url;
        int width = -1;
        QDateTime date;
        std::optional<double> duration;
        bool hasTranscript = false;
        TranscriptionBadge::Kind badge = TranscriptionBadge::Kind::none;
        int height = 0;
        bool measured = false;
    };
    // The slot of a row's shape, the parts its height follows besides its details' width:
    // whether its duration is known and its badge.
    static int shape(const RecordingLibrary::Item& recording, TranscriptionBadge::Kind badge);
    int recordingHeight(int row, const QFont& font, int width) const;
    // Measures the row's height now, and keeps it.
    int measureRecording(int row, const QFont& font, int width, const LocalDays& calendar = LocalDays()) const;
    bool isKeptCurrent(const KeptHeight& kept, const RecordingLibrary::Item& recording, int width) const;
    // Measures the rows at an estimated height for a few milliseconds, from where the last
    // slice ended; the list is laid out again when one of them is another height.
    void measureSlice();
    // The next slices look at every row.
    void measureAll();
    void relayout();
    // Soon when rows in view change height; rows out of view change only the scroll bar's length.
    enum class Relayout { soon, later };
    // Whether a changed row may now stand at another height: only then is the list laid out
    // again; a row that keeps its height is only painted again.
    std::optional<Relayout> heightsChange(int first, int last) const;
    void scheduleRelayout(Relayout when);

    RecordingsListView& m_view;
    RecordingsListModel& m_model;
    TranscriptionStates& m_transcriptions;
    RecordingActions& m_actions;
    Clock& m_clock;
    mutable QHash<const RowHover*, HoverFade*> m_fades;
    mutable std::optional<LineHeights> m_lineHeights;
    QTimer* m_relayout = nullptr;
    QElapsedTimer m_sinceRelayout;
    // Heights changed while the list was being laid out: it is laid out once more after.
    std::optional<Relayout> m_relayoutAfterLayout;
    mutable QList<KeptHeight> m_heights;
    mutable std::optional<QFont> m_heightsFont;
    // The last height measured of each shape at the kept width and font; 0 while none is
    // (transcribed is the last badge kind).
    static constexpr int kShapes = 2 * (int(TranscriptionBadge::Kind::transcribed) + 1);
    mutable std::array<int, kShapes> m_shapeHeights{};
    mutable int m_shapeWidth = -1;
    QTimer* m_measure = nullptr;
    // The first and the last row that may stand at an estimate.
    mutable int m_measureFrom = 0;
    mutable int m_measureTo = std::numeric_limits<int>::max();
    qint64 m_rowsLookedAt = 0;
    bool m_measuringInView = false;
};

} // namespace pm
