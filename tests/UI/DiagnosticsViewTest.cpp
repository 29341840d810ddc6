/*
 * Follows a call from the audio graph to the diagnostics window and its copied report. The helpers
 * change a graph builder and apply its snapshot; the model notices the change, and the view
 * updates its badges and table from the model. These updates arrive through the event loop, and
 * the start and end of a call also wait for the rig's countdowns, so the test advances those first
 * and then spins until the view has caught up. A second test checks the activity dot alone.
 */
#include "UI/DiagnosticsView.h"

#include "AppModelRig.h"
#include "Platform/PipeWire/PipeWireKeys.h"
#include "Support/QtPrinters.h"
#include "Support/Screenshots.h"
#include "Support/SpinUntil.h"
#include "UI/ActivityDot.h"
#include "UI/DiagnosticsTableModel.h"
#include "UI/Pasteboard.h"
#include "UI/StatusBadge.h"

#include <QAccessible>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

using namespace pm;
using namespace pm::test;

namespace {

using GraphState = GraphNode::State;

// Pids no process has: above the largest the kernel can give, still seven digits.
constexpr int kZoomPid = 4194400;
constexpr int kPlayerPid = kZoomPid + 1;
// The ids of the two streams in the graph; setZoomRecording() finds Zoom's stream again by the
// first.
constexpr uint32_t kZoomInput = 40;
constexpr uint32_t kPlayerOutput = 41;

// A silent Zoom and a music player that plays.
void addProcesses(AppModelRig& rig)
{
    // Each stream belongs to a client, 30 or 31, and it is the client that carries the pid and the
    // application id.
    rig.builder.client(30, kZoomPid, "Zoom")
        .clientProperty(30, PipeWireKeys::kApplicationId, "us.zoom.Zoom")
        .client(31, kPlayerPid, "Music")
        .clientProperty(31, PipeWireKeys::kApplicationId, "org.example.Music")
        .node(kZoomInput, PipeWireKeys::kStreamInputClass, "zoom-in", "In", GraphState::idle, 30)
        .node(kPlayerOutput, PipeWireKeys::kStreamOutputClass, "music-out", "Out", GraphState::running, 31);
    rig.graph.applySnapshot(rig.builder.snapshot());
}

void setZoomRecording(AppModelRig& rig, bool recording)
{
    // The builder keeps the whole graph, so one changed state is enough, but the model sees
    // nothing of it until the new snapshot is applied.
    rig.builder.setState(kZoomInput, recording ? GraphState::running : GraphState::idle);
    rig.graph.applySnapshot(rig.builder.snapshot());
}

// Each shown row as its cells' texts, the dots as their accessible words.
QStringList shownRows(const QTableView& table)
{
    const QAbstractItemModel& model = *table.model();
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model.columnCount(); ++column) {
            const QModelIndex index = model.index(row, column);
            // The columns from mic on draw dots and have no text to display. This relies on the
            // dots being the last columns of the table model.
            const int role = column >= DiagnosticsTableModel::mic ? Qt::AccessibleTextRole : Qt::DisplayRole;
            cells.append(index.data(role).toString());
        }
        rows.append(cells.join(" | "));
    }
    return rows;
}

QString badge(const StatusBadge& badge)
{
    return (badge.isOn() ? "on: " : "off: ") + badge.title();
}

QString announced(QWidget* widget)
{
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(widget);
    // A badge must be read out as one element. If it has children, this text makes the comparison
    // fail instead of passing on the outer name.
    return element->childCount() == 0 ? element->text(QAccessible::Name) : QStringLiteral("(several elements)");
}

} // namespace

TEST(DiagnosticsView, FollowsTheCallTheAppsInACallAndTheProcessesAndCopiesTheSameFacts)
{
    AppModelRig rig;
    rig.calendar = {true, QDateTime::currentDateTimeUtc(), {}};
    addProcesses(rig);
    rig.model->start();
    Pasteboard& pasteboard = Pasteboard::named(QStringLiteral("diagnostics"));
    DiagnosticsView view(*rig.model, pasteboard);
    view.resize(720, 360);
    view.show();

    // The second cell is empty because the player is no known meeting app. Its row comes before
    // Zoom's, although Zoom was added first.
    const QString idleMusic = QStringLiteral("Music |  | %1 | org.example.Music | Inactive | Active").arg(kPlayerPid);
    ASSERT_TRUE(spinUntil([&] { return shownRows(*view.table()).size() == 2; }));
    EXPECT_EQ(shownRows(*view.table()),
              (QStringList{idleMusic,
                           QStringLiteral("Zoom | Zoom | %1 | us.zoom.Zoom | Inactive | Inactive").arg(kZoomPid)}));
    EXPECT_EQ(badge(*view.callBadge()), "off: No call");
    EXPECT_EQ(badge(*view.appsBadge()), "off: No app in a call");
    EXPECT_EQ(announced(view.callBadge()), "No call");

    setZoomRecording(rig, true);
    // Zoom's open microphone does not count as a call at once; the wait before it does is passed
    // here by hand.
    rig.countdowns.advance(2);
    ASSERT_TRUE(spinUntil([&] { return view.callBadge()->isOn(); }));
    EXPECT_EQ(badge(*view.callBadge()), "on: Current call: Zoom meeting");
    EXPECT_EQ(badge(*view.appsBadge()), "on: In a call: Zoom");
    EXPECT_EQ(announced(view.appsBadge()), "In a call: Zoom");
    EXPECT_EQ(shownRows(*view.table()).last(),
              QStringLiteral("Zoom | Zoom | %1 | us.zoom.Zoom | Active | Inactive").arg(kZoomPid));
    // Every text shows whole, after the badges' new titles were laid out.
    ASSERT_TRUE(spinUntil([&] {
        // New titles make the badges wider, but the layout follows later in the event loop, so the
        // widths are waited for and not read at once.
        return view.callBadge()->width() >= view.callBadge()->sizeHint().width()
            && view.appsBadge()->width() >= view.appsBadge()->sizeHint().width();
    }));
    for (int row = 0; row < 2; ++row) {
        const QModelIndex pid = view.table()->model()->index(row, DiagnosticsTableModel::pid);
        // Measured in the cell's own font, since another font's digits could be wider or narrower
        // than those drawn.
        const QFontMetrics metrics(pid.data(Qt::FontRole).value<QFont>());
        // The cell's text and the item view's margins on both sides.
        EXPECT_LE(metrics.horizontalAdvance(pid.data().toString()) + 6, view.table()->columnWidth(pid.column()));
    }
    saveScreenshot(view, QStringLiteral("diagnostics-call"));

    view.copyButton()->click();
    EXPECT_EQ(pasteboard.types(), QStringList{Pasteboard::kPlainText});
    // The lines stand in the same order as the table's rows, the player first. Each arg() fills
    // the lowest number left, so the player's pid goes to %1 and Zoom's to %2.
    EXPECT_EQ(QString::fromUtf8(pasteboard.data(Pasteboard::kPlainText)),
              QStringLiteral("Current call: Zoom meeting, apps in a call: [\"Zoom\"]\n"
                             "--  out  pid %1  org.example.Music\n"
                             "in  ---  pid %2  us.zoom.Zoom  [Zoom]")
                  .arg(kPlayerPid)
                  .arg(kZoomPid));

    setZoomRecording(rig, false);
    // The end of a call is held back longer than its start, 8 against 2.
    rig.countdowns.advance(8);
    ASSERT_TRUE(spinUntil([&] { return !view.callBadge()->isOn(); }));
    EXPECT_EQ(badge(*view.callBadge()), "off: No call");
    EXPECT_EQ(badge(*view.appsBadge()), "off: No app in a call");
    EXPECT_EQ(shownRows(*view.table()).first(), idleMusic);
}

TEST(ActivityDot, DrawsAndReadsItsState)
{
    ActivityDot dot(false);
    // Begins with a change from the constructed state and then goes both ways, so an update missed
    // in either direction shows.
    for (const bool on : {true, false, true}) {
        dot.setOn(on);
        EXPECT_EQ(dot.property("symbol").toString(), on ? "circle.fill" : "circle");
        EXPECT_EQ(dot.accessibleName(), on ? "Active" : "Inactive");
        EXPECT_FALSE(dot.pixmap().isNull()) << "a symbol never draws as nothing";
    }
}
