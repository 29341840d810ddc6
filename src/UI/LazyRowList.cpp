#include "UI/LazyRowList.h"

#include <QApplication>
#include <QEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <algorithm>

namespace pm {

namespace {

constexpr int kScrollStep = 20;
// The height a row is taken to have before any row was measured.
constexpr int kFirstEstimate = 80;
// Placing the rows may move the scroll bar's end, which places them again: a few times at most.
constexpr int kArrangePasses = 3;
// How many heights of the view, from its top down, have their rows made.
constexpr int kMadeViews = 2;

} // namespace

LazyRowList::LazyRowList(qsizetype count, Make make, int margin, int spacing, QWidget* parent)
    : QAbstractScrollArea(parent), m_make(std::move(make)), m_margin(margin), m_spacing(spacing), m_measured(size_t(count))
{
    for (qsizetype index = 0; index < count; ++index)
        m_heights.append(estimate() + m_spacing);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A container: Tab goes to the rows' controls, which it scrolls into sight.
    setFocusPolicy(Qt::NoFocus);
    // Like a scroll area's: the rows draw on the sheet's background.
    viewport()->setBackgroundRole(QPalette::NoRole);
    verticalScrollBar()->setSingleStep(kScrollStep);
    m_focusFollowing = connect(qApp, &QApplication::focusChanged, this,
                               [this](QWidget*, QWidget* focused) { followFocus(focused); });
}

LazyRowList::~LazyRowList()
{
    // The rows' going moves the focus, which must no longer reach this half-gone list.
    disconnect(m_focusFollowing);
}

void LazyRowList::fitRowsUpTo(int height)
{
    m_fitUpTo = height;
    setSizePolicy(sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    arrange();
}

void LazyRowList::scrollTo(qsizetype index)
{
    if (index < 0 || index >= count())
        return;
    for (int pass = 0; pass < kArrangePasses; ++pass) {
        const qint64 top = topOf(index);
        const qint64 bottom = top + heightOf(index);
        QScrollBar* bar = verticalScrollBar();
        const qint64 seen = bar->value();
        if (top < seen)
            bar->setValue(int(top));
        else if (bottom > seen + viewport()->height())
            bar->setValue(int(std::min<qint64>(top, bottom - viewport()->height())));
        else
            return;
    }
}

QSize LazyRowList::sizeHint() const
{
    const QSize hint = QAbstractScrollArea::sizeHint();
    if (m_fitUpTo < 0)
        return hint;
    return {hint.width(), int(std::min<qint64>(m_fitUpTo, contentHeight()))};
}

QSize LazyRowList::minimumSizeHint() const
{
    const QSize hint = QAbstractScrollArea::minimumSizeHint();
    return m_fitUpTo < 0 ? hint : QSize(hint.width(), sizeHint().height());
}

void LazyRowList::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    arrange();
}

void LazyRowList::scrollContentsBy(int, int)
{
    arrange();
}

bool LazyRowList::viewportEvent(QEvent* event)
{
    // A row whose content changed asks for its new height.
    if (event->type() == QEvent::LayoutRequest) {
        arrange();
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

int LazyRowList::measure(QWidget* row) const
{
    const int height = row->hasHeightForWidth() ? row->heightForWidth(m_width) : row->sizeHint().height();
    return std::max(1, std::clamp(height, row->minimumHeight(), row->maximumHeight()));
}

int LazyRowList::estimate() const
{
    if (m_estimate >= 0)
        return m_estimate;
    return m_knownCount > 0 ? int(m_knownSum / m_knownCount) : kFirstEstimate;
}

int LazyRowList::heightOf(qsizetype index) const
{
    return int(m_heights.height(index)) - m_spacing;
}

qsizetype LazyRowList::contentHeight() const
{
    if (count() == 0)
        return 0;
    return 2 * m_margin + qint64(m_heights.total()) - m_spacing;
}

void LazyRowList::remember(qsizetype index, int height)
{
    if (m_measured[size_t(index)]) {
        m_knownSum -= heightOf(index);
        --m_knownCount;
    }
    m_measured[size_t(index)] = true;
    m_heights.set(index, height + m_spacing);
    m_knownSum += height;
    ++m_knownCount;
}

void LazyRowList::estimateUnmeasured()
{
    const int estimated = estimate() + m_spacing;
    for (qsizetype index = 0; index < count(); ++index) {
        if (!m_measured[size_t(index)])
            m_heights.set(index, estimated);
    }
}

void LazyRowList::arrange()
{
    if (m_arranging || count() == 0)
        return;
    const QScopedValueRollback<bool> guard(m_arranging, true);
    const int width = std::max(1, viewport()->width() - 2 * m_margin);
    if (width != m_width)
        measureAgain(width);
    for (const auto& [index, row] : m_rows)
        remember(index, measure(row));

    QScrollBar* bar = verticalScrollBar();
    for (int pass = 0; pass < kArrangePasses; ++pass) {
        const int top = bar->value();
        // Rows above the first in sight keep their heights, so it stays put.
        const auto [first, firstTop] = firstInSight(top);
        // A view's height more below, so that a short scroll finds its rows made.
        const qint64 bottom = top + std::max(kMadeViews * viewport()->height(), m_fitUpTo);
        qsizetype end = first;
        bool madeAny = false;
        for (qint64 y = firstTop; end < count() && (end == first || y < bottom); ++end) {
            auto made = m_rows.find(end);
            if (made == m_rows.end()) {
                QWidget* row = m_make(end, viewport());
                made = m_rows.emplace(end, row).first;
                row->show();
                madeAny = true;
            }
            remember(end, measure(made->second));
            y += heightOf(end) + m_spacing;
        }
        // Fixed from the first rows on, until the width changes: a mean that moved would move
        // every row above the view.
        if (m_estimate < 0) {
            m_estimate = int(m_knownSum / m_knownCount);
            estimateUnmeasured();
        }
        QWidget* focused = QApplication::focusWidget();
        for (auto it = m_rows.begin(); it != m_rows.end();) {
            const bool inSight = it->first >= first && it->first < end;
            if (inSight || (focused && it->second->isAncestorOf(focused))) {
                ++it;
                continue;
            }
            // Later: the row may be the sender of what is being handled.
            it->second->hide();
            it->second->deleteLater();
            it = m_rows.erase(it);
        }
        if (madeAny)
            orderFocus();
        qint64 y = firstTop;
        qsizetype next = first;
        for (const auto& [index, row] : m_rows) {
            qint64 rowTop = 0;
            if (index >= first) {
                for (; next < index; ++next)
                    y += heightOf(next) + m_spacing;
                rowTop = y;
            } else {
                // A row holding the focus above the rows in sight: out of sight, still shown.
                rowTop = firstTop - heightOf(index) - m_spacing;
            }
            row->setGeometry(m_margin, int(rowTop - top), m_width, heightOf(index));
        }
        bar->setPageStep(viewport()->height());
        bar->setRange(0, int(std::max<qint64>(0, contentHeight() - viewport()->height())));
        if (bar->value() == top)
            break;
    }
    const int hint = sizeHint().height();
    if (m_fitUpTo >= 0 && hint != m_hintHeight) {
        m_hintHeight = hint;
        updateGeometry();
    }
}

void LazyRowList::orderFocus()
{
    QList<QWidget*> chain;
    for (const auto& [index, row] : m_rows) {
        for (QWidget* widget = row->nextInFocusChain(); row->isAncestorOf(widget); widget = widget->nextInFocusChain()) {
            if (widget->focusPolicy() & Qt::TabFocus)
                chain.append(widget);
        }
    }
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

std::pair<qsizetype, qint64> LazyRowList::firstInSight(int top) const
{
    const qsizetype first = std::max<qsizetype>(0, m_heights.rowAt(top - m_margin));
    return {first, topOf(first)};
}

qint64 LazyRowList::topOf(qsizetype index) const
{
    return m_margin + qint64(m_heights.top(index));
}

void LazyRowList::measureAgain(int width)
{
    QScrollBar* bar = verticalScrollBar();
    const auto [anchor, anchorTop] = firstInSight(bar->value());
    const qint64 into = bar->value() - anchorTop;
    m_width = width;
    std::fill(m_measured.begin(), m_measured.end(), false);
    m_knownSum = 0;
    m_knownCount = 0;
    for (const auto& [index, row] : m_rows)
        remember(index, measure(row));
    m_estimate = m_knownCount > 0 ? int(m_knownSum / m_knownCount) : -1;
    estimateUnmeasured();
    bar->setRange(0, int(std::max<qint64>(0, contentHeight() - viewport()->height())));
    bar->setValue(int(topOf(anchor) + into));
}

void LazyRowList::followFocus(QWidget* focused)
{
    if (!focused)
        return;
    for (const auto& [index, row] : m_rows) {
        if (row->isAncestorOf(focused)) {
            scrollTo(index);
            return;
        }
    }
}

} // namespace pm
