#pragma once
// What a screen reader reads of a view of a long read-only text that lays out only what is in
// sight: its whole text, read a stretch at a time (it never holds a huge text at once), the
// selection, and where each character is drawn. The view gives its text by locations:
// text(from, to), length(), selection(), select(), characterRect(), locationAt() and
// scrollToVisible(). Main thread.

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <algorithm>
#include <climits>

namespace pm {

template <typename View>
class LongTextAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit LongTextAccessible(View* view)
        : QAccessibleWidget(view, QAccessible::EditableText)
        , m_view(view)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.multiLine = true;
        state.selectableText = true;
        return state;
    }

    void selection(int index, int* start, int* end) const override
    {
        const auto [anchor, position] = m_view->selection();
        const bool selected = index == 0 && anchor != position;
        *start = selected ? int(std::min(anchor, position)) : 0;
        *end = selected ? int(std::max(anchor, position)) : 0;
    }
    int selectionCount() const override
    {
        const auto [anchor, position] = m_view->selection();
        return anchor != position ? 1 : 0;
    }
    void addSelection(int start, int end) override { m_view->select(start, end); }
    void removeSelection(int) override { m_view->select(cursorPosition(), cursorPosition()); }
    void setSelection(int, int start, int end) override { m_view->select(start, end); }
    int cursorPosition() const override { return int(m_view->selection().second); }
    void setCursorPosition(int position) override { m_view->select(position, position); }
    QString text(int start, int end) const override { return m_view->text(start, end); }
    int characterCount() const override { return int(std::min<qsizetype>(m_view->length(), INT_MAX)); }
    QRect characterRect(int offset) const override
    {
        const QRect rect = m_view->characterRect(offset);
        return rect.isEmpty() ? QRect() : QRect(m_view->viewport()->mapToGlobal(rect.topLeft()), rect.size());
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return int(m_view->locationAt(m_view->viewport()->mapFromGlobal(point)));
    }
    void scrollToSubstring(int start, int end) override { m_view->scrollToVisible(start, end - start); }
    QString attributes(int offset, int* start, int* end) const override
    {
        *start = *end = offset;
        return {};
    }

protected:
    View* view() const { return m_view; }

private:
    QPointer<View> m_view;
};

} // namespace pm
