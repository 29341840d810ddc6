/*
 * Measures, paints and handles the mouse for the rows of one list, with layout() as the single
 * source of geometry for entries. sizeHint() runs it on a rectangle at the origin to get the
 * height, while paintEntry() and helpEvent() run it on the real row, so the text is drawn and
 * hovered where it was measured. A click on the disclosure asks the view model to toggle the
 * entry, and the expanded IDs read from that model then choose the font, height and text. No
 * geometry is cached here, so a new width, font or expanded state takes effect at the next call.
 */
#include "UI/ActivityRowDelegate.h"

#include "Activity/ActivityText.h"
#include "UI/ActivityEntryLook.h"
#include "UI/ActivityListModel.h"
#include "UI/ActivityLogViewModel.h"
#include "UI/Symbol.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontDatabase>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace pm {

namespace {

constexpr int kInset = 6;
constexpr int kTextSpacing = 2;
constexpr int kDayPadding = 6;
constexpr int kSymbolSize = 14;
constexpr int kChevronSize = 11;

// A slightly smaller copy of the font: 10 points become 9.2. A font sized in pixels reports -1
// points, which is not scaled.
QFont calloutFont(const QFont& base)
{
    QFont font = base;
    font.setPointSizeF(base.pointSizeF() > 0 ? base.pointSizeF() * 0.92 : base.pointSizeF());
    return font;
}

// Takes its size from calloutFont(), so expanding the details changes the family but not the point
// size.
QFont monospacedFont(const QFont& base)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(calloutFont(base).pointSizeF());
    return font;
}

// The flags have to be those the text is later painted with, otherwise the lines break elsewhere
// and the height is wrong. The width is kept at 1 or more, and the rectangle is about a million
// pixels tall so that its height doesn't limit the text.
int textHeight(const QFont& font, int width, int flags, const QString& text)
{
    return QFontMetrics(font).boundingRect(QRect(0, 0, std::max(width, 1), 1 << 20), flags, text).height();
}

constexpr int kMessageFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
// Details may break inside a word, so a long path or token without spaces still stays within the
// column; the message breaks at words.
constexpr int kDetailsFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere;

// The viewport's width, so that sizeHint() and paint() wrap at the same place whatever rectangle
// the option carries. The option's own width serves when its widget is not an item view.
int rowWidth(const QStyleOptionViewItem& option)
{
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
        return view->viewport()->width();
    return option.rect.width();
}

} // namespace

// Where the parts of one entry go, in the coordinates of the option's rectangle. detailsRect stays
// empty for an entry without details, and height covers the whole row with its vertical padding.
struct ActivityRowDelegate::Layout {
    QFont font;
    QFont details;
    QRect level;
    QRect time;
    QRect category;
    QRect message;
    QRect detailsRect;
    int height = 0;
};

// Both objects are kept by reference and have to outlive the delegate.
ActivityRowDelegate::ActivityRowDelegate(ActivityLogViewModel& viewModel, const ActivityListModel& list,
                                         QObject* parent)
    : QStyledItemDelegate(parent)
    , m_viewModel(viewModel)
    , m_list(list)
{
}

// Shared by painting, clicking and tooltips, so the target stays on the chevron. A row at (0, 100)
// gives a square of 20 at (6, 102), level with the first text line however tall the row is.
QRect ActivityRowDelegate::disclosureRect(const QRect& row)
{
    return QRect(row.left() + kInset, row.top() + kVerticalPadding, kDisclosureWidth, kDisclosureWidth);
}

// Places the columns from left to right, then stacks message and details in the last one. The
// level starts at 6 + 20 + 8 = 34 from the row's left edge and the time at 34 + 16 + 8 = 58; the
// message follows at 166 plus the width of the time.
ActivityRowDelegate::Layout ActivityRowDelegate::layout(const ActivityEntry& entry,
                                                        const QStyleOptionViewItem& option) const
{
    Layout result;
    result.font = option.font;
    const bool expanded = m_viewModel.expandedIDs().contains(entry.id);
    // Chosen before measuring, because the two fonts can differ in line height.
    result.details = expanded ? monospacedFont(option.font) : calloutFont(option.font);
    const QFontMetrics metrics(result.font);
    const int line = metrics.height();
    const int top = option.rect.top() + kVerticalPadding;
    int x = option.rect.left() + kInset + kDisclosureWidth + kSpacing;
    result.level = QRect(x, top, kLevelWidth, line);
    x += kLevelWidth + kSpacing;
    // Rows measure the same sample rather than their own time, so the columns behind it line up
    // from row to row.
    const int timeWidth = metrics.horizontalAdvance(QStringLiteral("00:00:00"));
    result.time = QRect(x, top, timeWidth, line);
    x += timeWidth + kSpacing;
    result.category = QRect(x, top, kCategoryWidth, line);
    x += kCategoryWidth + kSpacing;
    // What is left of the row after the columns and the right inset. With a time 60 wide in a
    // viewport of 700 that is 700 - 6 - 226 = 468. In a very narrow view it stops at 40 and the
    // text runs past the edge instead of vanishing.
    const int width = std::max(option.rect.left() + rowWidth(option) - kInset - x, 40);
    result.message = QRect(x, top, width, textHeight(result.font, width, kMessageFlags, entry.message));
    // QRect::bottom() is the last row of pixels inside the rectangle, so one more gives the first
    // free one.
    int bottom = result.message.bottom() + 1;
    if (entry.details) {
        const int height = expanded ? textHeight(result.details, width, kDetailsFlags, *entry.details)
                                    : QFontMetrics(result.details).height();
        result.detailsRect = QRect(x, bottom + kTextSpacing, width, height);
        bottom = result.detailsRect.bottom() + 1;
    }
    // A short row still has room for the disclosure: one message line of 17 gives max(17, 20) + 4
    // = 24. With details of 16 below it the row takes 17 + 2 + 16 + 4 = 39.
    result.height = std::max(bottom - top, std::max(line, kDisclosureWidth)) + 2 * kVerticalPadding;
    return result;
}

QSize ActivityRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const ActivityEntry* entry = m_list.entry(index);
    // An index without an entry gets the height of a day's title: one line with padding above and
    // below, which paintDay() takes off again.
    if (!entry) {
        const int line = QFontMetrics(option.font).height();
        return QSize(rowWidth(option), line + 2 * kDayPadding);
    }
    // layout() adds the width to the rectangle's left edge, so the rectangle is moved to the
    // origin. The height doesn't depend on the top, and the copied option keeps the widget from
    // which rowWidth() reads.
    QStyleOptionViewItem placed = option;
    placed.rect = QRect(0, 0, rowWidth(option), 0);
    return QSize(rowWidth(option), layout(*entry, placed).height);
}

void ActivityRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (m_list.isDay(index)) {
        paintDay(painter, option, index);
        return;
    }
    const ActivityEntry* entry = m_list.entry(index);
    if (!entry)
        return;
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    // Without its text the option serves just for the panel behind the row, with the selection;
    // paintEntry() then draws over it.
    background.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &background, painter, widget);
    paintEntry(painter, option, *entry);
}

void ActivityRowDelegate::paintDay(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    painter->save();
    painter->fillRect(option.rect, option.palette.window());
    QFont bold = option.font;
    bold.setBold(true);
    painter->setFont(bold);
    painter->setPen(option.palette.color(QPalette::WindowText));
    const QRect text = option.rect.adjusted(kInset, kDayPadding, -kInset, -kDayPadding);
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_list.data(index, Qt::DisplayRole).toString());
    painter->restore();
}

// Works from the same layout() as sizeHint(). The expanded state read here has to match the one
// the layout saw, as it decides between wrapped and cut details.
void ActivityRowDelegate::paintEntry(QPainter* painter, const QStyleOptionViewItem& option,
                                     const ActivityEntry& entry) const
{
    const Layout placed = layout(entry, option);
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QColor primary = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    // On a selected row the secondary colour gives way to the highlight's text colour, so that
    // time, category and details stay readable.
    const QColor secondary = selected ? primary : option.palette.color(QPalette::PlaceholderText);
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    if (entry.details) {
        const QRect disclosure = disclosureRect(option.rect);
        const QPixmap chevron = Symbol::pixmap("chevron.right"_symbol, secondary, kChevronSize, ratio);
        painter->save();
        // With the origin at the centre of the disclosure the chevron turns in place, from
        // pointing right to pointing down. QRectF keeps the half pixels that the centre of a QRect
        // would round away.
        painter->translate(QRectF(disclosure).center());
        if (m_viewModel.expandedIDs().contains(entry.id))
            painter->rotate(90);
        painter->drawPixmap(QPointF(-kChevronSize / 2.0, -kChevronSize / 2.0), chevron);
        painter->restore();
    }
    painter->save();
    const QPixmap level = Symbol::pixmap(ActivityEntryLook::symbolName(entry.level),
                                         ActivityEntryLook::color(entry.level, option.palette), kSymbolSize, ratio);
    // Centres the symbol of 14 in the column of 16, one pixel in from the left, and on the middle
    // of the first text line.
    const QRect levelSpot(placed.level.left() + (kLevelWidth - kSymbolSize) / 2,
                          placed.level.center().y() - kSymbolSize / 2, kSymbolSize, kSymbolSize);
    painter->drawPixmap(levelSpot, level);
    painter->setFont(placed.font);
    painter->setPen(secondary);
    painter->drawText(placed.time, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, ActivityText::time(entry.date));
    const QString category = QFontMetrics(placed.font).elidedText(title(entry.category), Qt::ElideRight,
                                                                  placed.category.width());
    painter->drawText(placed.category, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, category);
    painter->setPen(primary);
    painter->drawText(placed.message, kMessageFlags, entry.message);
    if (entry.details) {
        painter->setFont(placed.details);
        painter->setPen(secondary);
        if (m_viewModel.expandedIDs().contains(entry.id)) {
            painter->drawText(placed.detailsRect, kDetailsFlags, *entry.details);
        } else {
            // Line breaks become spaces in a copy, leaving the entry untouched, so that text from
            // several lines can share the one that is shown and cut at its end.
            const QString firstLine = QFontMetrics(placed.details).elidedText(
                QString(*entry.details).replace(QLatin1Char('\n'), QLatin1Char(' ')), Qt::ElideRight,
                placed.detailsRect.width());
            painter->drawText(placed.detailsRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, firstLine);
        }
    }
    painter->restore();
}

// Takes over mouse buttons on the disclosure of an entry with details and leaves the rest to the
// base class.
bool ActivityRowDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                      const QModelIndex& index)
{
    const ActivityEntry* entry = m_list.entry(index);
    const bool isMouse = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease
                      || event->type() == QEvent::MouseButtonDblClick;
    if (!entry || !entry->details || !isMouse)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    // The cast holds because isMouse has let through nothing but button events.
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (!disclosureRect(option.rect).contains(mouse->position().toPoint()))
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    // Toggles on the release of the left button. Presses, double clicks and other buttons on the
    // disclosure are reported as handled but change nothing, so one click toggles once and not
    // twice.
    if (event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton)
        m_viewModel.toggleDetails({entry->id});
    return true;
}

// Tests the areas in order: the disclosure, the level symbol, then collapsed details, whose
// tooltip gives the full text with its line breaks. Elsewhere in an entry there is no help and the
// result is false.
bool ActivityRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                    const QModelIndex& index)
{
    const ActivityEntry* entry = m_list.entry(index);
    if (!entry || event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const Layout placed = layout(*entry, option);
    const bool expanded = m_viewModel.expandedIDs().contains(entry->id);
    QString help;
    if (entry->details && disclosureRect(option.rect).contains(event->pos()))
        help = expanded ? tr("Hide the details") : tr("Show the details");
    else if (placed.level.contains(event->pos()))
        help = title(entry->level);
    else if (entry->details && !expanded && placed.detailsRect.contains(event->pos()))
        help = *entry->details;
    if (help.isEmpty())
        return false;
    QToolTip::showText(event->globalPos(), help, view);
    return true;
}

} // namespace pm
