// The Permissions tab over the private PipeWire that scripts/pipewire-harness.sh starts (the
// checks report themselves skipped when it isn't running), and over a daemon that isn't there.

#include "AudioSystem/AudioHardware.h"
#include "AudioTestSupport.h"
#include "Platform/PipeWire/AudioGraph.h"
#include "Settings/PaneHeight.h"
#include "Settings/PermissionRow.h"
#include "Settings/PermissionsSettingsView.h"
#include "Settings/SettingsPane.h"
#include "Support/Screenshots.h"
#include "Support/SpinUntil.h"
#include "UI/StatusLabel.h"
#include "UI/SystemColors.h"

#include "Support/QtPrinters.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace pm {
namespace {

using Status = Permissions::Status;
using namespace pm::test;

QString shownWord(const PermissionRow& row)
{
    if (const auto* status = row.findChild<StatusLabel*>())
        return status->text();
    const QList<QLabel*> labels = row.findChildren<QLabel*>();
    return labels.isEmpty() ? QString() : labels.last()->text();
}

// The tab as the program makes it, except that the calendars answer at once.
PermissionStatuses::Readers withoutCalendars()
{
    PermissionStatuses::Readers readers = PermissionStatuses::Readers::system();
    readers.calendars = [] { return Status::unknown; };
    return readers;
}

void showInPane(PermissionsSettingsView* view, const QString& name)
{
    ASSERT_TRUE(spinUntil([&] { return view->statuses().browser("chrome") == Status::notRunning; }));
    SettingsPane pane(view, 2000);
    pane.show();
    ASSERT_TRUE(spinUntil([&] { return pane.paneHeight().value().has_value(); }));
    for (const QPushButton* button : view->findChildren<QPushButton*>())
        EXPECT_NE(button->text(), "Open System Settings");
    saveScreenshot(pane, name);
}

TEST(PermissionsWithPipeWire, TheMicrophoneIsAllowedWithAGreenCheckAndSystemAudioUnknown)
{
    if (const auto reason = AudioTest::harnessMissing())
        GTEST_SKIP() << "skipped: needs the test script's PipeWire (" << reason->toStdString() << ")";
    auto* view = new PermissionsSettingsView(withoutCalendars());
    // The shared graph connects on its own time: the tab reads again as on each activation.
    ASSERT_TRUE(spinUntil([&] {
        view->statuses().refresh();
        return shownWord(*view->rows()[0]) == "Allowed";
    }));
    const auto* allowed = view->rows()[0]->findChild<StatusLabel*>();
    ASSERT_NE(allowed, nullptr);
    EXPECT_EQ(allowed->systemImage(), "checkmark.circle.fill");
    EXPECT_EQ(allowed->color(), SystemColors::green());
    EXPECT_EQ(shownWord(*view->rows()[1]), "Unknown");
    EXPECT_EQ(view->rows()[0]->askButton(), nullptr);
    showInPane(view, "settings-permissions-pipewire-up");
}

TEST(PermissionsWithoutPipeWire, TheMicrophoneIsUnknown)
{
    const QString empty = QDir::tempPath() + "/no-pipewire";
    QDir().mkpath(empty);
    qputenv("PIPEWIRE_RUNTIME_DIR", empty.toUtf8());
    qputenv("XDG_RUNTIME_DIR", empty.toUtf8());
    qputenv("PIPEWIRE_REMOTE", "pipewire-nobody-home");
    AudioGraph& graph = AudioHardware::shared().graph();
    ASSERT_TRUE(spinUntil([&] { return graph.state() == AudioGraph::State::unavailable; }));

    auto* view = new PermissionsSettingsView(withoutCalendars());
    view->statuses().refresh();
    EXPECT_EQ(shownWord(*view->rows()[0]), "Unknown");
    EXPECT_EQ(shownWord(*view->rows()[1]), "Unknown");
    EXPECT_EQ(view->rows()[0]->askButton(), nullptr);
    showInPane(view, "settings-permissions-pipewire-down");
}

} // namespace
} // namespace pm
