// The sidebar's recorder row as it is drawn: its symbol, its live status and its accessible
// value for each recorder state, the dropped files and a call.

#include "MainWindow/Recorder/RecorderPaneRig.h"

#include "MainWindow/Recorder/CountdownBadge.h"
#include "UI/Symbol.h"

#include <QAccessible>
#include <QProgressBar>
#include <gtest/gtest.h>

namespace pm::test {
namespace {

using RowState = AppModel::RecorderState;

// Finds the symbol by the name kept in a label's property, since the drawn picture itself can't be
// compared with a name. The result is a null string when no shown label carries a symbol.
QString rowSymbol(const QWidget& row)
{
    for (QLabel* label : shown<QLabel>(&row)) {
        const QString symbol = label->property(Symbol::kProperty).toString();
        if (!symbol.isEmpty())
            return symbol;
    }
    return {};
}

QString rowStatusText(const QWidget& row, const char* name)
{
    for (QLabel* label : shown<QLabel>(&row))
        if (label->objectName() == QLatin1String(name))
            return label->text();
    return QStringLiteral("<none>");
}

QString rowAccessibleValue(QWidget& row)
{
    // An empty value is the expected answer outside a recording, so a missing interface gets a
    // text of its own and can't pass for it.
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&row);
    return element ? element->text(QAccessible::Value) : QStringLiteral("<no element>");
}

TEST(RecorderRow, RecordingShowsTheRedSymbolTheElapsedTimeAndItsValue)
{
    RecorderPaneRig pane;
    RecorderRow& row = pane.makeRow();
    EXPECT_EQ(rowSymbol(row), "record.circle");
    EXPECT_EQ(rowAccessibleValue(row), "");

    pane.states().recorder.setState(RowState::recording(pane.panel.clock.now()));
    settle();
    EXPECT_EQ(rowSymbol(row), "record.circle.fill");
    EXPECT_EQ(rowAccessibleValue(row), "Recording");
    EXPECT_EQ(rowStatusText(row, "elapsed"), "0:00");
    advance(pane.panel, 3);
    EXPECT_EQ(rowStatusText(row, "elapsed"), "0:03");
    // 3 s and 3597 s make 3600 s, the first second at which the row adds an hours field.
    advance(pane.panel, 3597);
    EXPECT_EQ(rowStatusText(row, "elapsed"), "1:00:00");
    saveScreenshot(row, QStringLiteral("recorder-row-recording"));

    // Saving has to undo what recording set: the filled symbol and the accessible value both go
    // back, and a progress bar shows.
    pane.states().recorder.setState(RowState::saving());
    settle();
    EXPECT_EQ(shown<QProgressBar>(&row).size(), 1);
    EXPECT_EQ(rowSymbol(row), "record.circle");
    EXPECT_EQ(rowAccessibleValue(row), "");
}

TEST(RecorderRow, OutsideARecordingTheCountdownComesBeforeTheCall)
{
    RecorderPaneRig pane;
    RecorderRow& row = pane.makeRow();
    // The call is set first and stays set to the end, so each later change in the "call" label
    // comes from the countdown or the recording.
    pane.states().call.setCurrentMeeting(meetingIn(QStringLiteral("zoom")));
    settle();
    EXPECT_EQ(rowStatusText(row, "call"), "Zoom meeting");

    pane.dropped.add({QStringLiteral("/tmp/talk.mp3")});
    settle();
    const QList<CountdownBadge*> badges = shown<CountdownBadge>(&row);
    ASSERT_EQ(badges.size(), 1);
    // The rig builds its dropped files with a delay of 60 s, hence "60 s" now and "45 s" after 15
    // s.
    EXPECT_EQ(badges[0]->text(), "60 s");
    EXPECT_EQ(badges[0]->toolTip(), "Transcription starts soon");
    advance(pane.panel, 15);
    // The badge found earlier is read again, so a tick has to update it in place; a rebuilt badge
    // would leave this pointer dangling.
    EXPECT_EQ(badges[0]->text(), "45 s");
    EXPECT_EQ(rowStatusText(row, "call"), "<none>");
    saveScreenshot(row, QStringLiteral("recorder-row-countdown"));

    pane.states().recorder.setState(RowState::recording(pane.panel.clock.now()));
    settle();
    EXPECT_TRUE(shown<CountdownBadge>(&row).isEmpty()) << "recording shows the elapsed time regardless";
    EXPECT_EQ(rowStatusText(row, "elapsed"), "0:00");

    // Both steps are needed before the call can show again: the files still wait after the
    // recording ends, and their countdown would win.
    pane.states().recorder.setState(RowState::idle());
    pane.dropped.cancel();
    settle();
    EXPECT_EQ(rowStatusText(row, "call"), "Zoom meeting");
}

} // namespace
} // namespace pm::test
