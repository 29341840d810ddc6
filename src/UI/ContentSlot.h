#pragma once
// One place in a layout whose widget is made afresh when what it shows changes. The widget it
// replaces leaves the layout at once and is deleted once control is back in the event loop:
// it may be the button whose click caused the change. Main thread.

#include <QPointer>
#include <QWidget>

class QBoxLayout;

namespace pm {

class ContentSlot {
public:
    // Adds its place at the end of the layout.
    explicit ContentSlot(QBoxLayout* layout);
    ~ContentSlot();

    // Puts `widget` in place of the current one; none leaves the place empty.
    void set(QWidget* widget);
    QWidget* widget() const { return m_widget; }

private:
    QBoxLayout* m_layout;
    QPointer<QWidget> m_widget;
};

} // namespace pm
