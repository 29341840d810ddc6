#pragma once
// The Mini Recorder's window: a frameless tool window above the others and on every
// workspace, shown without taking the focus, dragged by its background. Escape anywhere in it runs
// onEscape; a click while it is sent behind runs onClickWhileBehind and still reaches the
// control under the pointer. Filters the events of its own widgets only. Main thread.

#include <QWidget>
#include <functional>

namespace pm {

class FloatingPanel : public QWidget {
    Q_OBJECT

public:
    explicit FloatingPanel(QWidget* parent = nullptr);

    std::function<void()> onEscape;
    std::function<void()> onClickWhileBehind;

    // Above the other windows (true) or among them.
    bool isFloating() const { return m_floating; }
    void setFloating(bool floating);

Q_SIGNALS:
    // Moved or resized: the frame to remember.
    void frameChanged(const QRect& frame);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Filters the widget's events and those of every widget inside it; widgets added later
    // are watched as they come, widgets taken out are let go.
    void watch(QWidget& widget);
    void letGo(QObject& object);
    bool isInside(QObject* watched) const;

    bool m_floating = true;
};

} // namespace pm
