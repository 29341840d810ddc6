// Which keys and clicks reach the Mini Recorder window's hooks: those on the window and on any
// widget inside it, made with it, nested later or moved in; never another window's, nor those
// of a widget taken out of it.

#include "UI/FloatingPanel.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace pm;

TEST(FloatingPanelEvents, EscapeAndClicksBehindCountOnlyOnTheWindowsOwnWidgets)
{
    FloatingPanel panel;
    int escapes = 0;
    int clicks = 0;
    panel.onEscape = [&escapes] { ++escapes; };
    panel.onClickWhileBehind = [&clicks] { ++clicks; };
    QWidget other;

    auto* early = new QLineEdit(&panel);
    auto* later = new QWidget(&panel);
    auto* nested = new QLineEdit(later);
    auto* subtree = new QWidget;
    auto* movedIn = new QLineEdit(subtree);
    subtree->setParent(&panel);
    auto* outsider = new QLineEdit(&other);
    auto* takenOut = new QLineEdit(&panel);
    takenOut->setParent(&other);
    panel.show();
    other.show();

    const struct {
        const char* name;
        QWidget* target;
        bool inside;
    } cases[] = {
        {"made with the window", early, true},
        {"nested in a widget added later", nested, true},
        {"inside a tree moved in", movedIn, true},
        {"in another window", outsider, false},
        {"taken out to another window", takenOut, false},
    };
    for (const bool floating : {false, true}) {
        panel.setFloating(floating);
        for (const auto& c : cases) {
            escapes = 0;
            clicks = 0;
            QTest::keyClick(c.target, Qt::Key_Escape);
            QTest::mouseClick(c.target, Qt::LeftButton);
            EXPECT_EQ(escapes, c.inside ? 1 : 0) << c.name << ", floating " << floating;
            EXPECT_EQ(clicks, c.inside && !floating ? 1 : 0) << c.name << ", floating " << floating;
        }
    }
    escapes = 0;
    QTest::keyClick(&panel, Qt::Key_Escape);
    EXPECT_EQ(escapes, 1) << "the window itself";
}
