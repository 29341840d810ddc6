/*
 * Drives a window's focus chain with simulated Tab presses and judges what it meets. The FocusWalk
 * constructor does the whole walk, leaving a list of stops and the faults that cut it short; the
 * query methods then read that record, and faults() also looks at the live widgets and window as
 * they are when it is called. isControl is the shared yardstick: it settles which widgets Tab must
 * reach and which focus takers are mere containers. faultsInBothLooks ties it together, with a
 * palette, activation, a screenshot and a walk for each look, in that order.
 */
#include "Support/FocusWalk.h"

#include "Support/Screenshots.h"
#include "Support/SpinUntil.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <optional>

namespace pm::test {

namespace {

// Bounds the stops of a walk and, separately, the presses spent inside one view, so a chain that
// never closes ends as a fault instead of an endless loop.
constexpr int kLimit = 400;

// A view of the program's own drawn as a scroll area (the transcript) is a control by its role.
bool isViewByRole(const QWidget& widget)
{
    // Other widgets are judged by their class in isControl, so the role is asked of scroll areas
    // alone.
    if (!qobject_cast<const QAbstractScrollArea*>(&widget))
        return false;
    // The query takes a non-const object, hence the cast. Without an interface the role becomes
    // NoRole, which is not in the list below, so the answer is false.
    const QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(&widget));
    const QAccessible::Role role = iface ? iface->role() : QAccessible::NoRole;
    return role == QAccessible::EditableText || role == QAccessible::StaticText || role == QAccessible::List
           || role == QAccessible::Table || role == QAccessible::Tree || role == QAccessible::Document;
}

// qobject_cast follows inheritance, so subclasses of these widgets count too. A bare QScrollArea
// matches none of the classes and counts only if it reports one of the roles above.
bool isControl(const QWidget& widget)
{
    return isViewByRole(widget) || qobject_cast<const QAbstractButton*>(&widget) || qobject_cast<const QLineEdit*>(&widget)
           || qobject_cast<const QComboBox*>(&widget) || qobject_cast<const QAbstractItemView*>(&widget)
           || qobject_cast<const QAbstractSlider*>(&widget) || qobject_cast<const QAbstractSpinBox*>(&widget)
           || qobject_cast<const QTextEdit*>(&widget) || qobject_cast<const QPlainTextEdit*>(&widget)
           || qobject_cast<const QTabBar*>(&widget);
}

// A widget that holds others and takes the focus only to pass it on: a scroll area that is
// not itself a list or text, or a plain widget.
bool isContainer(const QWidget& widget)
{
    // Must come first: lists and text edits are scroll areas as well, and the next test would call
    // them containers.
    if (isControl(widget))
        return false;
    if (qobject_cast<const QAbstractScrollArea*>(&widget))
        return true;
    // The exact class name is compared because a cast to QWidget would match every widget. A
    // subclass with its own meta-object has another name and so may take the focus without being
    // called a container.
    const QString name = QString::fromLatin1(widget.metaObject()->className());
    return name == QLatin1String("QWidget") || name == QLatin1String("QFrame")
           || name == QLatin1String("QStackedWidget") || name == QLatin1String("QSplitter");
}

// Hexadecimal, as Qt's header writes the roles: Dialog, 0x12, gives "12".
QString roleName(QAccessible::Role role)
{
    return QString::number(int(role), 16);
}

// Gives, for instance, QPushButton#send "Send". The object name is left out when empty, the quoted
// part when there is no accessible interface; an empty pair of quotes means an interface without a
// name.
QString describe(const QWidget& widget)
{
    QString text = QString::fromLatin1(widget.metaObject()->className());
    if (!widget.objectName().isEmpty())
        text += QLatin1Char('#') + widget.objectName();
    const QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(&widget));
    if (iface)
        text += QStringLiteral(" \"%1\"").arg(iface->text(QAccessible::Name));
    return text;
}

} // namespace

QString FocusWalk::Stop::describe() const
{
    // The pointer turns null when the widget is destroyed, so a stop can still be reported
    // afterwards. The namespace is spelled out because this member hides the free function of the
    // same name.
    return widget ? test::describe(*widget) : QStringLiteral("(gone)");
}

// Each turn pictures the focused widget, presses Tab, records the widget just left and then judges
// where the focus went. Coming back to the start, or finding a single control, ends the walk
// without a fault; the other ways out add one to m_walkFaults.
FocusWalk::FocusWalk(QWidget& window, bool forward) : m_window(window)
{
    // As after any key that moved the focus: styles mark the focus only then.
    window.setAttribute(Qt::WA_KeyboardFocusChange);
    QWidget* start = QApplication::focusWidget();
    // The focus widget is the application's, so it may belong to another window; one Tab is then
    // tried to bring the focus into this one.
    if (!start || start->window() != &window) {
        press(Qt::Key_Tab);
        start = QApplication::focusWidget();
    }
    if (!start || start->window() != &window) {
        m_walkFaults.append(QStringLiteral("nothing in the window takes the focus"));
        return;
    }
    QWidget* at = start;
    for (int i = 0; i < kLimit; ++i) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(at);
        // Has to be taken before the key press, while the widget still shows its focus.
        const QImage focused = picture(*at);
        // A key press may destroy the widget; the guarded pointer then reads as null and the later
        // uses are skipped.
        QPointer<QWidget> left = at;
        press(forward ? Qt::Key_Tab : Qt::Key_Backtab);
        // A view with stops of its own inside (the transcript's times) keeps Tab until its last.
        for (int inside = 0; inside < kLimit && left && QApplication::focusWidget() == left; ++inside)
            press(forward ? Qt::Key_Tab : Qt::Key_Backtab);
        // The window's only control keeps the focus: its picture without is taken without any.
        const bool alone = left && QApplication::focusWidget() == left;
        // No other widget can take the focus away here, so it is dropped by hand to get the second
        // picture.
        if (alone)
            left->clearFocus();
        // The second picture is taken now that the focus is elsewhere; any differing pixel counts
        // as showing it. A widget that went meanwhile is recorded as not showing it.
        m_stops.append({left, iface ? iface->text(QAccessible::Name) : QString(),
                        iface ? iface->role() : QAccessible::NoRole, left && picture(*left) != focused});
        if (alone) {
            // Gives the focus back, with the reason a Tab press would have had.
            left->setFocus(Qt::TabFocusReason);
            return;
        }
        at = QApplication::focusWidget();
        if (!at || at->window() != &window) {
            m_walkFaults.append(QStringLiteral("Tab from %1 leaves the window").arg(m_stops.last().describe()));
            return;
        }
        // Checked before the search below: the start is itself the first stop, and a completed
        // round would otherwise be reported as a repeat.
        if (at == start)
            return;
        // Catches a loop that bypasses the start: with A, B, C and then B again, the walk stops at
        // the second B instead of circling up to the limit.
        for (const Stop& stop : m_stops) {
            if (stop.widget == at) {
                m_walkFaults.append(QStringLiteral("Tab reaches %1 twice before coming round").arg(describe(*at)));
                return;
            }
        }
    }
    m_walkFaults.append(QStringLiteral("Tab never comes round"));
}

QStringList FocusWalk::names() const
{
    QStringList names;
    for (const Stop& stop : m_stops)
        names.append(stop.name);
    return names;
}

QStringList FocusWalk::faults() const
{
    // Starts from what the walk itself met. When it was cut short, the controls it didn't get to
    // are reported below as well.
    QStringList faults = m_walkFaults;
    QList<QWidget*> reached;
    for (const Stop& stop : m_stops) {
        // A widget destroyed since its stop was recorded can't be examined any more.
        if (!stop.widget)
            continue;
        reached.append(stop.widget);
        if (isContainer(*stop.widget))
            faults.append(QStringLiteral("the container %1 takes the focus").arg(stop.describe()));
        faults += accessibilityFaults(*stop.widget);
    }
    // Collected at the time of this call, so controls shown or enabled since the walk are expected
    // among its stops too.
    for (QWidget* control : usableControls(m_window)) {
        if (!reached.contains(control))
            faults.append(QStringLiteral("Tab never reaches %1").arg(describe(*control)));
    }
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&m_window);
    if (!window || (window->role() != QAccessible::Window && window->role() != QAccessible::Dialog))
        faults.append(QStringLiteral("the window %1 has the role %2, not a window's")
                          .arg(describe(m_window), roleName(window ? window->role() : QAccessible::NoRole)));
    else if (window->text(QAccessible::Name).trimmed().isEmpty())
        faults.append(QStringLiteral("the window %1 has no name").arg(describe(m_window)));
    return faults;
}

QStringList FocusWalk::orderFaults(const QStringList& landmarks) const
{
    const QStringList all = names();
    // An empty list of landmarks gives -1 and so ends in the fault below, like a first landmark
    // that no stop bears.
    const qsizetype first = landmarks.isEmpty() ? -1 : all.indexOf(landmarks.first());
    if (first < 0)
        return {QStringLiteral("no stop is named \"%1\"; the stops: %2").arg(landmarks.value(0), all.join(" | "))};
    QStringList faults;
    // The chain read from the first landmark round to the stop before it.
    const QStringList round = all.mid(first) + all.mid(0, first);
    // With the stops A, B, C, D and the landmarks C, A, the round reads C, D, A, B: C is found at
    // 0, the search goes on from 1 and A is found at 2. Stops between landmarks are allowed.
    qsizetype from = 0;
    for (const QString& landmark : landmarks) {
        const qsizetype at = round.indexOf(landmark, from);
        if (at < 0) {
            // The first landmark matches at 0, so from is at least 1 here and from - 1 is the
            // landmark found last.
            faults.append(QStringLiteral("\"%1\" does not come after \"%2\"; the stops from the first: %3")
                              .arg(landmark, round.value(from - 1), round.join(" | ")));
            return faults;
        }
        from = at + 1;
    }
    return faults;
}

QStringList FocusWalk::lookFaults() const
{
    QStringList faults;
    for (const Stop& stop : m_stops) {
        // Includes stops whose widget vanished before the second picture.
        if (!stop.showsFocus)
            faults.append(QStringLiteral("%1 looks the same with the focus and without").arg(stop.describe()));
    }
    return faults;
}

QList<QWidget*> FocusWalk::usableControls(QWidget& window)
{
    QList<QWidget*> controls;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        // findChildren also returns the contents of child dialogs, which are windows of their own;
        // the first test drops them.
        if (widget->window() != &window || !widget->isVisible() || !widget->isEnabled() || !isControl(*widget))
            continue;
        // Parts of a compound control: a table's header, the field of a combo box, a scroll
        // area's bars, a tab bar's scroll buttons, a text field's clear button.
        QWidget* parent = widget->parentWidget();
        // A widget with a focus proxy hands the focus on, so its proxy is the one to expect as a
        // stop.
        if (qobject_cast<QHeaderView*>(widget) || widget->focusProxy() || qobject_cast<QScrollBar*>(widget) || qobject_cast<QComboBox*>(parent)
            || qobject_cast<QTabBar*>(parent) || qobject_cast<QAbstractSpinBox*>(parent)
            || qobject_cast<QLineEdit*>(parent))
            continue;
        // One button of an exclusive group takes Tab, the checked one; the arrow keys move
        // between them, as between a tab bar's tabs.
        if (const auto* button = qobject_cast<QAbstractButton*>(widget);
            button && !button->isChecked() && (button->autoExclusive() || (button->group() && button->group()->exclusive())))
            continue;
        controls.append(widget);
    }
    return controls;
}

QStringList FocusWalk::accessibilityFaults(QWidget& widget)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&widget);
    if (!iface)
        return {QStringLiteral("%1 has no accessible interface").arg(describe(widget))};
    QStringList faults;
    const QAccessible::Role role = iface->role();
    // Client is the role Qt gives a plain widget that declares nothing better, so it tells a
    // screen reader no more than NoRole does.
    if (role == QAccessible::NoRole || role == QAccessible::Client)
        faults.append(QStringLiteral("%1 takes the focus with the role %2").arg(describe(widget), roleName(role)));
    if (iface->text(QAccessible::Name).trimmed().isEmpty())
        faults.append(QStringLiteral("%1 takes the focus without a name").arg(describe(widget)));
    return faults;
}

// Grabs from the window, so what lies behind a transparent widget is in the picture. The cut is
// the widget's own rectangle: a focus mark drawn outside it doesn't count.
QImage FocusWalk::picture(QWidget& widget)
{
    QWidget* window = widget.window();
    const QRect area(widget.mapTo(window, QPoint(0, 0)), widget.size());
    return window->grab(area).toImage();
}

void FocusWalk::press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // An open menu takes the keys first, as it grabs the keyboard.
    QWidget* target = QApplication::activePopupWidget();
    // Without a popup, a focus widget or an active window, no key is sent.
    if (!target)
        target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    if (target)
        QTest::keyClick(target, key, modifiers);
}

bool FocusWalk::tabTo(QWidget& target, int limit)
{
    // The focus is checked before each press, so a target that already has it gets none.
    for (int i = 0; i < limit && QApplication::focusWidget() != &target; ++i)
        press(Qt::Key_Tab);
    return QApplication::focusWidget() == &target;
}

bool showActive(QWidget& window)
{
    window.show();
    window.raise();
    window.activateWindow();
    // Activation is answered later by the window system, so it is waited for; keys pressed earlier
    // could go elsewhere.
    return spinUntil([&window] { return window.isActiveWindow() && QApplication::activeWindow() == &window; });
}

QStringList faultsInBothLooks(QWidget& window, const QString& screenshot)
{
    QStringList faults;
    for (const Look look : {Look::light, Look::dark}) {
        // Lives for one turn of the loop, so the previous palette is back before the next look
        // begins.
        const LookPalette palette(look);
        if (!showActive(window)) {
            faults.append(QStringLiteral("%1: the window never becomes active").arg(nameOf(look)));
            // No walk without activation, as its keys would go to whichever window is active.
            continue;
        }
        // Before the walk, which moves the focus. The name "settings" gives "settings-light" and
        // "settings-dark".
        saveScreenshot(window, screenshot + QLatin1Char('-') + QLatin1String(nameOf(look)));
        const FocusWalk walk(window);
        for (const QString& fault : walk.faults() + walk.lookFaults())
            faults.append(QLatin1String(nameOf(look)) + QStringLiteral(": ") + fault);
    }
    return faults;
}

// The current palette is saved in the initializer, before the body replaces it for the whole
// application.
DarkPalette::DarkPalette() : m_before(QApplication::palette())
{
    QPalette dark;
    const QColor window(0x2b, 0x2b, 0x2b);
    const QColor base(0x1e, 0x1e, 0x1e);
    const QColor text(0xe6, 0xe6, 0xe6);
    // Setting a role without naming a group sets it for active, inactive and disabled widgets
    // alike.
    dark.setColor(QPalette::Window, window);
    dark.setColor(QPalette::WindowText, text);
    dark.setColor(QPalette::Base, base);
    dark.setColor(QPalette::AlternateBase, window);
    dark.setColor(QPalette::Text, text);
    dark.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3a));
    dark.setColor(QPalette::ButtonText, text);
    dark.setColor(QPalette::PlaceholderText, QColor(0x8a, 0x8a, 0x8a));
    dark.setColor(QPalette::Highlight, QColor(0x3d, 0x8e, 0xe6));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::Link, QColor(0x5a, 0xa9, 0xff));
    dark.setColor(QPalette::ToolTipBase, window);
    dark.setColor(QPalette::ToolTipText, text);
    QApplication::setPalette(dark);
    // The widgets hear of the new palette on the next turn.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

DarkPalette::~DarkPalette()
{
    // Scopes that overlap must end in reverse order, since each puts back the palette it found.
    // The events are delivered here too, so widgets are told before the next step draws them.
    QApplication::setPalette(m_before);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

} // namespace pm::test
