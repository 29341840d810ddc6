#pragma once
// Walks a window from the keyboard as a keyboard user does and reports what is wrong: presses
// Tab (or Shift+Tab) on whatever has the focus until the focus comes round again, and checks
// the chain against the window's controls and what a screen reader is told of each. One walker
// for every window's check; the checks hold tables of what each window must show. Main thread.

#include <QAccessible>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

namespace pm::test {

class FocusWalk {
public:
    struct Stop {
        QPointer<QWidget> widget;
        QString name;            // the accessible name
        QAccessible::Role role = QAccessible::NoRole;
        // Whether its picture with the focus differs from its picture once Tab moved on.
        bool showsFocus = false;
        QString describe() const;
    };

    // Walks `window`, which must be shown and active, from its focus widget (or its first
    // control); Shift+Tab when `forward` is false.
    explicit FocusWalk(QWidget& window, bool forward = true);

    const QList<Stop>& stops() const { return m_stops; }
    QStringList names() const;
    // The faults found: a control a mouse user can use that Tab never reaches, a stop reached
    // twice in one round, a container that takes the focus, a stop or window without a role
    // or a name. Empty when the window passes.
    QStringList faults() const;
    // The faults of the order: `landmarks` are names that must come in this order along the
    // chain, starting from the first of them.
    QStringList orderFaults(const QStringList& landmarks) const;
    // The stops whose focus can't be seen.
    QStringList lookFaults() const;

    // Controls of the window a mouse user can use: shown, enabled, made to be clicked or typed in.
    static QList<QWidget*> usableControls(QWidget& window);
    // What a screen reader is told is wrong with this object: no role, no name, a filler.
    static QStringList accessibilityFaults(QWidget& widget);
    // The widget's picture inside its window, as drawn now.
    static QImage picture(QWidget& widget);

    // Key presses sent where the keyboard goes: to an open menu, else the focus widget, else
    // the active window.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Moves the focus with Tab until `target` has it; false when it never does.
    static bool tabTo(QWidget& target, int limit = 400);

private:
    QWidget& m_window;
    QList<Stop> m_stops;
    QStringList m_walkFaults;
};

// The application's palette for the dark look, made here so that the look checks don't depend
// on the desktop's, for the scope's life.
class DarkPalette {
public:
    DarkPalette();
    ~DarkPalette();

private:
    QPalette m_before;
};

// The palettes every look check runs in.
enum class Look { light, dark };
inline const char* nameOf(Look look) { return look == Look::light ? "light" : "dark"; }

// The look's palette for the scope's life: the dark one made as DarkPalette makes it, the
// light one left as it is.
class LookPalette {
public:
    explicit LookPalette(Look look)
    {
        if (look == Look::dark)
            m_dark.emplace();
    }

private:
    std::optional<DarkPalette> m_dark;
};

// Shows the window, makes it the active one and waits until it is.
bool showActive(QWidget& window);

// Walks the window with Tab in the light and in the dark palette, writing its screenshots as
// `screenshot`-light and -dark: the faults of both walks and of the look of every stop, each
// after the palette's name. Empty when the window passes.
QStringList faultsInBothLooks(QWidget& window, const QString& screenshot);

} // namespace pm::test
