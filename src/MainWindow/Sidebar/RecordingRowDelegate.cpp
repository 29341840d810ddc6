#include "MainWindow/Sidebar/RecordingRowDelegate.h"

#include "Foundation/Clock.h"
#include "MainWindow/Sidebar/HoverFade.h"
#include "MainWindow/Sidebar/HoverHighlight.h"
#include "MainWindow/State/RecordingActions.h"
#include "MainWindow/Sidebar/RecordingRow.h"
#include "MainWindow/Sidebar/RecordingsListModel.h"
#include "MainWindow/Sidebar/RecordingsListView.h"
#include "MainWindow/Sidebar/RowHover.h"
#include "MainWindow/Toolkit/TranscriptionBadge.h"
#include "MainWindow/Toolkit/TranscriptionCountdown.h"
#include "MainWindow/State/TranscriptionStates.h"
#include "MainWindow/Toolkit/TrashRecordingButton.h"
#include "Platform/Symbols/SymbolName.h"
#include "UI/ScrollAnchor.h"
#include "UI/Symbol.h"

#include <QElapsedTimer>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <limits>

namespace pm {

namespace {

constexpr int kRowInset = HoverHighlight::kInset;
constexpr int kRowPadding = 8;
constexpr int kRowVerticalPadding = 6;
constexpr int kRowSymbolSize = 14;
constexpr int kRowTrashSize = 16;
constexpr int kRowSpacing = 4;
constexpr int kRowDaySpacing = 8;
constexpr qint64 kRelayoutSpacingMs = 100;
// Laying out every row costs more the more rows there are: the layouts for rows out of view
// are spaced so that they take at most a two-hundredth of the time while the durations come
// in, whatever the list's length; their heights show only in the scroll bar's length meanwhile.
constexpr qint64 kRelayoutSpacingPerCost = 200;
// A slice of measuring leaves the turn free for what else the window does.
constexpr qint64 kMeasureSliceNs = 3'000'000;
// A slice looks at the clock after this much work: a row measured counts far more than one
// passed over, and the clock costs as much as passing over a few rows.
constexpr int kMeasuredRowWork = 32;
constexpr int kWorkPerClockRead = 256;

QFont titleFont(QFont font)
{
    font.setWeight(QFont::Medium);
    return font;
}

QFont smallerFont(QFont font, qreal by = 1)
{
    font.setPointSizeF(font.pointSizeF() - by);
    return font;
}

QColor secondaryColor(const QPalette& palette, bool selected)
{
    if (!selected)
        return palette.color(QPalette::PlaceholderText);
    QColor color = palette.color(QPalette::HighlightedText);
    color.setAlphaF(0.75);
    return color;
}

bool isMouseEvent(const QEvent* event)
{
    return event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
           event->type() == QEvent::MouseButtonDblClick;
}

} // namespace

RecordingRowDelegate::RecordingRowDelegate(RecordingsListView& view, RecordingsListModel& model,
                                           TranscriptionStates& transcriptions, RecordingActions& actions,
                                           Clock& clock)
    : QStyledItemDelegate(&view)
    , m_view(view)
    , m_model(model)
    , m_transcriptions(transcriptions)
    , m_actions(actions)
    , m_clock(clock)
{
    // A row's height follows its details (a duration read later) and its badge's width: the
    // list lays its rows out again for all the changes of a while, as durations of thousands of
    // recordings come in a dozen at a time.
    m_relayout = new QTimer(this);
    m_relayout->setSingleShot(true);
    connect(m_relayout, &QTimer::timeout, this, &RecordingRowDelegate::relayout);
    m_measure = new QTimer(this);
    m_measure->setSingleShot(true);
    connect(m_measure, &QTimer::timeout, this, &RecordingRowDelegate::measureSlice);
    connect(&view, &RecordingsListView::laidOut, this, [this] {
        if (const std::optional<Relayout> after = std::exchange(m_relayoutAfterLayout, std::nullopt))
            scheduleRelayout(*after);
    });
    connect(&model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& first, const QModelIndex& last) {
        if (const std::optional<Relayout> needed = heightsChange(first.row(), last.row()))
            scheduleRelayout(*needed);
    });
    connect(&transcriptions, &TranscriptionStates::statesChanged, this, [this] {
        m_heights.clear();
        scheduleRelayout(Relayout::soon);
    });
    // The kept heights follow their rows, moved before the list can ask for a size; one that
    // doesn't (its recording differs) is measured again.
    connect(&model, &QAbstractItemModel::rowsAboutToBeInserted, this, [this](const QModelIndex&, int first, int last) {
        if (first <= m_heights.size())
            m_heights.insert(first, last - first + 1, KeptHeight{});
        measureAll();
    });
    connect(&model, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this](const QModelIndex&, int first, int last) {
        if (first < m_heights.size())
            m_heights.remove(first, std::min<qsizetype>(last + 1, m_heights.size()) - first);
        measureAll();
    });
    connect(&model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        m_heights.clear();
        measureAll();
    });
}

void RecordingRowDelegate::measureAll()
{
    // The estimated rows may stand anywhere now.
    m_measureFrom = 0;
    m_measureTo = std::numeric_limits<int>::max();
}

void RecordingRowDelegate::relayout()
{
    m_relayout->stop();
    m_sinceRelayout.start();
    // Rows above those in view that grow don't push them down: laid out now, so that the
    // rows in view are put back before they are drawn. Not through sizeHintChanged, which the
    // view answers with a second layout of every row, queued, after this one.
    const ScrollAnchor place(m_view);
    m_view.doItemsLayout();
    place.restore();
    Q_EMIT laidOutAgain();
}

bool RecordingRowDelegate::estimatesPending() const
{
    return m_measure->isActive();
}

void RecordingRowDelegate::measureRowsInView()
{
    // The list lays its rows out again below, which calls back here.
    if (m_measuringInView || !m_heightsFont || !m_view.isVisible())
        return;
    m_measuringInView = true;
    const int width = m_view.viewport()->width();
    const QRect area = m_view.viewport()->rect();
    const LocalDays calendar;
    // A row measured shorter pulls the next ones up, which may bring estimated ones into view;
    // each round measures more rows, until one finds them all as they were estimated.
    for (bool changed = true; changed;) {
        changed = false;
        for (int y = area.top(); y <= area.bottom();) {
            const QModelIndex index = m_view.indexAt(QPoint(area.center().x(), y));
            const QRect rect = m_view.visualRect(index);
            if (!index.isValid() || rect.bottom() < y)
                break;
            const int row = index.row();
            if (row < m_heights.size() && !m_heights[row].measured && m_heights[row].width == width
                && m_model.row(row).kind == RecordingsListModel::Kind::recording) {
                const int estimate = m_heights[row].height;
                changed = measureRecording(row, *m_heightsFont, width, calendar) != estimate || changed;
            }
            y = rect.bottom() + 1;
        }
        if (changed)
            relayout();
    }
    m_measuringInView = false;
}

void RecordingRowDelegate::measureSlice()
{
    if (!m_heightsFont)
        return;
    QElapsedTimer slice;
    slice.start();
    const int width = m_view.viewport()->width();
    const int rows = int(std::min<qsizetype>(m_heights.size(), m_model.rowCount()));
    const LocalDays calendar;
    bool changed = false;
    // Rows estimated since the last pass lie between the first and the last one estimated.
    const int end = int(std::min<qint64>(rows, qint64(m_measureTo) + 1));
    int row = m_measureFrom;
    int work = 0;
    for (; row < end; ++row) {
        if (work >= kWorkPerClockRead) {
            if (slice.nsecsElapsed() >= kMeasureSliceNs)
                break;
            work = 0;
        }
        ++work;
        ++m_rowsLookedAt;
        const KeptHeight& kept = m_heights[row];
        if (kept.measured || kept.width != width || m_model.row(row).kind != RecordingsListModel::Kind::recording
            || !isKeptCurrent(kept, m_model.row(row).recording, width)) {
            continue;
        }
        const int estimate = kept.height;
        changed = measureRecording(row, *m_heightsFont, width, calendar) != estimate || changed;
        work += kMeasuredRowWork;
    }
    // Once all are measured, the next pass looks only at the rows estimated again.
    m_measureFrom = row < end ? row : std::numeric_limits<int>::max();
    if (row >= end)
        m_measureTo = -1;
    if (changed)
        scheduleRelayout(Relayout::later);
    if (row < end)
        m_measure->start();
}

bool RecordingRowDelegate::relayoutPending() const
{
    return m_relayout->isActive() || m_relayoutAfterLayout || m_view.isLayingOut();
}

void RecordingRowDelegate::scheduleRelayout(Relayout when)
{
    // A layout on its way is left to end: started again, it would place every row anew. One
    // more follows it, however many changes come meanwhile.
    if (m_view.isLayingOut()) {
        m_relayoutAfterLayout = std::min(m_relayoutAfterLayout.value_or(when), when);
        return;
    }
    const qint64 costMs = m_view.layoutCostNs() / 1'000'000;
    const qint64 spacing = when == Relayout::soon ? kRelayoutSpacingMs
                                                  : std::max(kRelayoutSpacingMs, kRelayoutSpacingPerCost * costMs);
    const qint64 since = m_sinceRelayout.isValid() ? m_sinceRelayout.elapsed() : spacing;
    const int wait = int(std::max<qint64>(0, spacing - since));
    if (m_relayout->isActive() && m_relayout->remainingTime() <= wait)
        return;
    m_relayout->start(wait);
}

TranscriptionBadge RecordingRowDelegate::badge(const RecordingLibrary::Item& recording) const
{
    // Asked for each of thousands of rows as the list lays out, and few recordings have a state.
    if (m_transcriptions.states().isEmpty())
        return TranscriptionBadge::of(std::nullopt, recording.hasTranscript());
    return TranscriptionBadge::of(m_transcriptions.state(recording.url), recording.hasTranscript());
}

QString RecordingRowDelegate::badgeText(const TranscriptionBadge& badge) const
{
    if (badge.kind != TranscriptionBadge::Kind::countdown)
        return {};
    return TranscriptionBadge::countdownText(TranscriptionCountdown::secondsLeft(badge.until, m_clock.now()));
}

RecordingRowDelegate::Layout RecordingRowDelegate::layout(const QRect& row, const RecordingLibrary::Item& recording,
                                                          const TranscriptionBadge& badge, const QFont& font,
                                                          const LocalDays& calendar) const
{
    const QRect content = row.adjusted(kRowInset + kRowPadding, kRowVerticalPadding, -(kRowInset + kRowPadding), -kRowVerticalPadding);
    Layout layout;
    layout.trash = QRect(content.right() - kRowTrashSize + 1, content.center().y() - kRowTrashSize / 2, kRowTrashSize, kRowTrashSize);
    int badgeWidth = 0;
    if (badge.kind == TranscriptionBadge::Kind::countdown) {
        const QFontMetrics caption(smallerFont(font, 2));
        badgeWidth = kRowSymbolSize - 2 + 3 + caption.horizontalAdvance(badgeText(badge));
    } else if (badge.kind != TranscriptionBadge::Kind::none) {
        badgeWidth = kRowSymbolSize;
    }
    const int badgeRight = layout.trash.left() - kRowSpacing;
    layout.badge = QRect(badgeRight - badgeWidth, content.center().y() - kRowSymbolSize / 2, badgeWidth, kRowSymbolSize);
    const int textRight = (badgeWidth ? layout.badge.left() : badgeRight) - kRowSpacing;
    const LineHeights& heights = lineHeights(font);
    layout.title = QRect(content.left(), content.top(), textRight - content.left(), heights.title);
    layout.detailLines = RecordingRow::detailLines(recording, QLocale(), calendar, [&](const QString& line) {
        return heights.details.horizontalAdvance(line) <= layout.title.width();
    });
    layout.details = QRect(content.left(), layout.title.bottom() + 2, layout.title.width(),
                           heights.smaller * int(layout.detailLines.size()));
    return layout;
}

QFont RecordingRowDelegate::detailsFont(const QFont& font)
{
    return smallerFont(font);
}

bool RecordingRowDelegate::showsTrash(int row, bool selected) const
{
    const RowHover* hover = m_model.hover(row);
    return selected || (hover && hover->isHovered());
}

void RecordingRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const RecordingsListModel::Row& row = m_model.row(index.row());
    switch (row.kind) {
    case RecordingsListModel::Kind::recording:
        paintRecording(*painter, option, index.row());
        return;
    case RecordingsListModel::Kind::day:
        paintDay(*painter, option, row.text);
        return;
    case RecordingsListModel::Kind::recorder:
        paintBackground(*painter, option, index.row());
        return;
    case RecordingsListModel::Kind::header:
    case RecordingsListModel::Kind::importing:
    case RecordingsListModel::Kind::notice:
        return;
    }
}

void RecordingRowDelegate::paintBackground(QPainter& painter, const QStyleOptionViewItem& option, int row) const
{
    const bool selected = option.state & QStyle::State_Selected;
    if (selected) {
        QPainterPath path;
        path.addRoundedRect(QRectF(option.rect.adjusted(kRowInset, 0, -kRowInset, 0)), 6, 6);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(path, option.palette.color(QPalette::Highlight));
        painter.restore();
        return;
    }
    HoverHighlight::paint(painter, option.rect, option.palette, hoverOpacity(row), selected);
}

qreal RecordingRowDelegate::hoverOpacity(int row) const
{
    RowHover* hover = m_model.hover(row);
    if (!hover)
        return 0;
    HoverFade*& fade = m_fades[hover];
    if (!fade) {
        auto* self = const_cast<RecordingRowDelegate*>(this);
        fade = new HoverFade(*hover, [viewport = QPointer<QWidget>(m_view.viewport())] {
            if (viewport)
                viewport->update();
        }, self);
        // The fade goes with its row, before another row can take the same address.
        connect(hover, &QObject::destroyed, self, [self, hover] { delete self->m_fades.take(hover); });
    }
    return fade->opacity();
}

void RecordingRowDelegate::paintRecording(QPainter& painter, const QStyleOptionViewItem& option, int row) const
{
    const RecordingLibrary::Item& recording = m_model.row(row).recording;
    const bool selected = option.state & QStyle::State_Selected;
    paintBackground(painter, option, row);
    const TranscriptionBadge shown = badge(recording);
    const Layout parts = layout(option.rect, recording, shown, option.font);
    const QColor primary = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    const QColor secondary = secondaryColor(option.palette, selected);

    painter.save();
    painter.setFont(titleFont(option.font));
    painter.setPen(primary);
    const QFontMetrics titleMetrics(painter.font());
    painter.drawText(parts.title, Qt::AlignLeft | Qt::AlignVCenter,
                     titleMetrics.elidedText(recording.title, Qt::ElideRight, parts.title.width()));
    painter.setFont(detailsFont(option.font));
    painter.setPen(secondary);
    const QFontMetrics detailsMetrics(painter.font());
    QRect line(parts.details.topLeft(), QSize(parts.details.width(), detailsMetrics.height()));
    for (const QString& text : parts.detailLines) {
        // A row that has grown is painted in its former height until the list lays it out again.
        if (line.bottom() > option.rect.bottom())
            break;
        // Cut only where a font far larger than the default leaves no room.
        painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, detailsMetrics.elidedText(text, Qt::ElideRight, line.width()));
        line.translate(0, line.height());
    }
    paintBadge(painter, parts.badge, shown, secondary, option.font);
    if (showsTrash(row, selected)) {
        QColor tint = secondary;
        if (!m_actions.canChange(recording.url))
            tint.setAlphaF(tint.alphaF() * 0.4);
        painter.drawPixmap(parts.trash, Symbol::pixmap("trash"_symbol, tint, kRowTrashSize, painter.device()->devicePixelRatioF()));
    }
    painter.restore();
}

void RecordingRowDelegate::paintBadge(QPainter& painter, const QRect& rect, const TranscriptionBadge& badge,
                                      const QColor& secondary, const QFont& font) const
{
    const qreal ratio = painter.device()->devicePixelRatioF();
    switch (badge.kind) {
    case TranscriptionBadge::Kind::none:
        return;
    case TranscriptionBadge::Kind::countdown: {
        const int size = kRowSymbolSize - 2;
        painter.drawPixmap(QRect(rect.left(), rect.center().y() - size / 2, size, size),
                           Symbol::pixmap(badge.symbol, secondary, size, ratio));
        painter.setFont(smallerFont(font, 2));
        painter.setPen(secondary);
        painter.drawText(rect.adjusted(size + 3, -2, 0, 2), Qt::AlignLeft | Qt::AlignVCenter, badgeText(badge));
        return;
    }
    case TranscriptionBadge::Kind::running: {
        // An arc that turns with the clock: the column redraws running rows several times a second.
        const int angle = int(m_clock.now().toMSecsSinceEpoch() % 1000) * 360 / 1000;
        QPen pen(secondary, 2);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawArc(QRectF(rect).adjusted(1.5, 1.5, -1.5, -1.5), -angle * 16, 270 * 16);
        return;
    }
    case TranscriptionBadge::Kind::failed:
    case TranscriptionBadge::Kind::transcribed:
        painter.drawPixmap(rect, Symbol::pixmap(badge.symbol, badge.tint(secondary), kRowSymbolSize, ratio));
        return;
    }
}

void RecordingRowDelegate::paintDay(QPainter& painter, const QStyleOptionViewItem& option, const QString& title) const
{
    painter.save();
    QFont font = smallerFont(option.font);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(option.palette.color(QPalette::PlaceholderText));
    painter.drawText(option.rect.adjusted(kRowInset + kRowPadding, kRowDaySpacing, -kRowInset, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     title);
    painter.restore();
}

QSize RecordingRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int width = m_view.viewport()->width();
    switch (m_model.row(index.row()).kind) {
    case RecordingsListModel::Kind::recording: {
        return {width, recordingHeight(index.row(), option.font, width)};
    }
    case RecordingsListModel::Kind::day:
        return {width, kRowDaySpacing + lineHeights(option.font).smaller + 4};
    case RecordingsListModel::Kind::recorder:
    case RecordingsListModel::Kind::header:
    case RecordingsListModel::Kind::importing:
    case RecordingsListModel::Kind::notice:
        break;
    }
    const QWidget* widget = m_view.indexWidget(index);
    if (!widget)
        return {width, 0};
    return {width, widget->hasHeightForWidth() ? widget->heightForWidth(width) : widget->sizeHint().height()};
}

int RecordingRowDelegate::recordingHeight(int row, const QFont& font, int width) const
{
    if (m_heightsFont != font) {
        m_heights.clear();
        m_heightsFont = font;
        m_shapeHeights.fill(0);
    }
    if (row >= m_heights.size() || m_heights.size() > m_model.rowCount())
        m_heights.resize(std::max(row + 1, m_model.rowCount()));
    const RecordingLibrary::Item& recording = m_model.row(row).recording;
    KeptHeight& kept = m_heights[row];
    if (isKeptCurrent(kept, recording, width))
        return kept.height;
    if (m_shapeWidth != width) {
        m_shapeHeights.fill(0);
        m_shapeWidth = width;
    }
    const TranscriptionBadge::Kind shown = badge(recording).kind;
    const int estimate = m_shapeHeights[shape(recording, shown)];
    // A countdown's width changes by itself: it is measured each time.
    if (estimate == 0 || shown == TranscriptionBadge::Kind::countdown)
        return measureRecording(row, font, width);
    kept = {recording.url, width, recording.date, recording.duration, recording.hasTranscript(), shown, estimate, false};
    m_measureFrom = std::min(m_measureFrom, row);
    m_measureTo = std::max(m_measureTo, row);
    if (!m_measure->isActive())
        m_measure->start();
    return kept.height;
}

int RecordingRowDelegate::measureRecording(int row, const QFont& font, int width, const LocalDays& calendar) const
{
    const RecordingLibrary::Item& recording = m_model.row(row).recording;
    const TranscriptionBadge shown = badge(recording);
    const Layout parts = layout(QRect(0, 0, width, 0), recording, shown, font, calendar);
    const int height = parts.details.bottom() + 1 + kRowVerticalPadding;
    m_heights[row] = {recording.url, width, recording.date, recording.duration, recording.hasTranscript(), shown.kind,
                      height, true};
    if (width == m_shapeWidth)
        m_shapeHeights[shape(recording, shown.kind)] = height;
    return height;
}

int RecordingRowDelegate::shape(const RecordingLibrary::Item& recording, TranscriptionBadge::Kind badge)
{
    return 2 * int(badge) + (recording.duration ? 1 : 0);
}

bool RecordingRowDelegate::isKeptCurrent(const KeptHeight& kept, const RecordingLibrary::Item& recording, int width) const
{
    // A countdown's text, and so its width, changes by itself.
    return kept.width == width && kept.date == recording.date && kept.duration == recording.duration
        && kept.hasTranscript == recording.hasTranscript() && kept.badge != TranscriptionBadge::Kind::countdown
        && kept.url == recording.url;
}

std::optional<RecordingRowDelegate::Relayout> RecordingRowDelegate::heightsChange(int first, int last) const
{
    if (!m_heightsFont)
        return Relayout::soon;
    const int width = m_view.viewport()->width();
    // Made for the rows in view only: making one asks the system for the time zone.
    std::optional<LocalDays> calendar;
    std::optional<Relayout> needed;
    for (int row = first; row <= last; ++row) {
        const RecordingsListModel::Row& changed = m_model.row(row);
        if (changed.kind != RecordingsListModel::Kind::recording || row >= m_heights.size())
            return Relayout::soon;
        const KeptHeight& kept = m_heights[row];
        if (kept.width != width || kept.url != changed.recording.url)
            return Relayout::soon;
        const int before = kept.height;
        // Rows out of view take an estimate, as the list would give them. A row's place would
        // lay the list out now when a layout is due.
        const bool inView = m_view.wasInView(row);
        if (inView && !calendar)
            calendar.emplace();
        const int now = inView ? measureRecording(row, *m_heightsFont, width, *calendar)
                               : recordingHeight(row, *m_heightsFont, width);
        if (now != before && inView)
            return Relayout::soon;
        if (now != before)
            needed = Relayout::later;
    }
    return needed;
}

const RecordingRowDelegate::LineHeights& RecordingRowDelegate::lineHeights(const QFont& font) const
{
    if (!m_lineHeights || m_lineHeights->font != font) {
        const QFontMetrics details(detailsFont(font));
        m_lineHeights.emplace(LineHeights{font, QFontMetrics(titleFont(font)).height(), details.height(), details});
    }
    return *m_lineHeights;
}

bool RecordingRowDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                       const QModelIndex& index)
{
    const RecordingsListModel::Row& row = m_model.row(index.row());
    if (row.kind != RecordingsListModel::Kind::recording || !isMouseEvent(event))
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const bool selected = m_view.selectionModel()->isSelected(index);
    const Layout parts = layout(option.rect, row.recording, badge(row.recording), option.font);
    if (!showsTrash(index.row(), selected) || !parts.trash.contains(mouse->position().toPoint()))
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    // The button takes the whole click: the row's selection stays as it was.
    if (event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton &&
        m_actions.canChange(row.recording.url)) {
        const RecordingLibrary::Item recording = row.recording;
        m_actions.moveToTrash(recording);
    }
    return true;
}

bool RecordingRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                     const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const RecordingsListModel::Row& row = m_model.row(index.row());
    if (row.kind != RecordingsListModel::Kind::recording)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const TranscriptionBadge shown = badge(row.recording);
    const Layout parts = layout(option.rect, row.recording, shown, option.font);
    QString text;
    if (showsTrash(index.row(), m_view.selectionModel()->isSelected(index)) && parts.trash.contains(event->pos()))
        text = TrashRecordingButton::helpText(m_actions.canChange(row.recording.url));
    else if (shown.kind != TranscriptionBadge::Kind::none && parts.badge.contains(event->pos()))
        text = shown.toolTip;
    if (text.isEmpty())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    QToolTip::showText(event->globalPos(), text, view);
    return true;
}

} // namespace pm
