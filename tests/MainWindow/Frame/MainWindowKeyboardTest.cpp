// The main window over a recordings folder, used from the keyboard alone: Tab reads the search
// field, the list, the detail pane from its top and the toolbar, each control once, named and
// shown focused in both palettes; Space presses a focused button of the detail pane instead of
// playing; a sheet opened from its button closes with Escape and gives the focus back; the
// recorder pane's scroll area takes no focus.

#include "MainWindow/Frame/MainWindowRig.h"
#include "App/AppSettingsTestSupport.h"
#include "MainWindow/State/MainWindowNavigation.h"
#include "MainWindow/Frame/MainWindowView.h"
#include "MainWindow/Recorder/RecorderView.h"
#include "MainWindow/State/RecordingDetailServices.h"
#include "MainWindow/RecordingPage/RecordingDetailView.h"
#include "MainWindow/Frame/RenameRecordingSheet.h"
#include "Models/CatalogFixture.h"
#include "MainWindow/Recorder/RecorderPaneRig.h"
#include "Support/FakeRecordingCommands.h"
#include "Support/FocusWalk.h"
#include "Support/ManualCountdowns.h"
#include "Support/Screenshots.h"
#include "Transcription/SpeechOptionRefusals.h"
#include "MainWindow/Frame/TranscriptMenu.h"
#include "UI/KeyboardAccess.h"
#include "UI/ParleyminderCommands.h"
#include "UI/ModelBrowserFixture.h"
#include "UI/Pasteboard.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QLineEdit>
#include <QUuid>
#include <gtest/gtest.h>

namespace pm::test {
namespace {

// The detail pane as the program makes it, over the window's own state objects, with services
// that note their calls.
struct DetailServices {
    explicit DetailServices(AppModel& model, AnalysisStates& analyses)
    {
        catalog.make();
        services.settings = &model.settings();
        services.analyses = &analyses;
        services.panel.pasteboard = &pasteboard;
        services.panel.clock = &clock;
        services.panel.countdowns = ticks.start();
        services.panel.catalog = catalog.catalog.get();
        services.panel.signedIn = [] { return false; };
        services.panel.openURL = [this](const QUrl& url) { noted.append("openURL " + url.toString()); };
        services.panel.openFile = [this](const QString& file) { noted.append("openFile " + file); };
        services.browser = {&refusals, routeCheck({})};
        services.commands = &commands;
        services.showItems = [this](const QStringList& files) { noted.append("showItems " + files.join('|')); };
    }

    OfflineCatalog catalog;
    ManualClock clock{QDateTime::fromSecsSinceEpoch(1790000000, Qt::UTC)};
    ManualCountdowns ticks;
    SpeechOptionRefusals refusals{freshSuite()};
    QStringList noted;
    FakeRecordingCommands commands{noted};
    Pasteboard& pasteboard = Pasteboard::named(QUuid::createUuid().toString());
    RecordingDetailServices services;
};

void writeSeed(const QString& path, const QString& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(text.toUtf8());
}

// The window over a folder of two recordings, the newer with a transcript, showing it.
class KeyboardWindow {
public:
    KeyboardWindow()
    {
        KeyboardAccess::install();
        EXPECT_TRUE(QDir().mkpath(folder));
        writeSeed(standup, "audio");
        writeSeed(folder + "/2026-03-02 10.00 Standup.txt", "Standup\n\n[00:05] Speaker 1: Morning.\n[00:09] Speaker 2: Hi.");
        writeSeed(folder + "/2026-03-01 09.00 Call.m4a", "audio");
        rig.sounds.addFile(standup, 60);
        rig.controller.reset();
        MainWindowController::Services services = rig.services();
        services.parts = [this](MainWindowController& c) {
            MainWindowView::Parts parts = rig.parts();
            parts.detail = [this, &c](const RecordingLibrary::Item& item, QWidget* parent) {
                return new RecordingDetailView(
                    item, {c.navigation(), c.library(), c.player(), c.transcriptions(), c.search(), c.actions()},
                    detail.services, parent);
            };
            return parts;
        };
        rig.controller = std::make_unique<MainWindowController>(*rig.app.model, rig.analyses, services);
        rig.app.model->settings().setOutputFolder(folder);
        rig.controller->show();
        EXPECT_TRUE(spinUntil([&] { return rig.controller->library().items().size() == 2; }));
        // The application's menus, Play on Space among them.
        commands = std::make_unique<ParleyminderCommands>(*rig.app.model, &rig.controller->focusedRecording(),
                                                          ParleyminderCommands::Services{});
        commands->installMenus(*window().menuBar(),
                               new TranscriptMenu(rig.controller->focusedRecording(), rig.app.model->settings(),
                                                  *detail.catalog.catalog, windows, window().menuBar()));
        rig.controller->navigation().open(standup, false, std::nullopt);
        EXPECT_TRUE(showActive(window()));
        // The transcript has loaded and the menus follow the shown recording.
        EXPECT_TRUE(spinUntil([&] {
            QAbstractButton* naming = button(QStringLiteral("Name Speakers…"));
            return naming && naming->isEnabled() && commands->playPause()->isEnabled();
        }, 10000));
    }

    MainWindowFrame& window() const { return rig.window(); }
    MainWindowView& view() const { return *rig.controller->view(); }
    RecordingsColumn& sidebar() const { return *static_cast<RecordingsColumn*>(view().sidebar()); }
    QAbstractButton* button(const QString& name) const
    {
        for (QAbstractButton* found : window().findChildren<QAbstractButton*>()) {
            if (found->isVisible() && (found->accessibleName() == name || found->text() == name))
                return found;
        }
        return nullptr;
    }

    const QString folder = qEnvironmentVariable("TMPDIR") + "/Recordings";
    const QString standup = folder + "/2026-03-02 10.00 Standup.m4a";
    AppWindows windows;
    MainWindowRig rig;
    DetailServices detail{*rig.app.model, rig.analyses};
    std::unique_ptr<ParleyminderCommands> commands;
};

TEST(MainWindowKeyboard, TabReadsSearchListDetailAndToolbarOnceEachNamedAndSeenInBothPalettes)
{
    KeyboardWindow shown;
    for (const Look look : {Look::light, Look::dark}) {
        SCOPED_TRACE(nameOf(look));
        const LookPalette palette(look);
        shown.sidebar().searchField()->setFocus(Qt::TabFocusReason);
        const FocusWalk walk(shown.window());
        saveScreenshot(shown.window(), QStringLiteral("keyboard-main-window-%1").arg(nameOf(look)));
        EXPECT_EQ(walk.faults(), QStringList()) << walk.names().join(" | ").toStdString();
        EXPECT_EQ(walk.lookFaults(), QStringList());
        ASSERT_FALSE(walk.stops().isEmpty());
        EXPECT_EQ(walk.stops().first().widget, shown.sidebar().searchField());
        EXPECT_EQ(walk.stops().value(1).widget, shown.sidebar().list());
        EXPECT_EQ(walk.orderFaults({"Search", "Recordings", "Rename", "Name Speakers…", "Transcript", "Record"}), QStringList());
        // Shift+Tab reads the same round backwards.
        const FocusWalk back(shown.window(), false);
        QStringList backwards = back.names();
        std::reverse(backwards.begin(), backwards.end());
        backwards.prepend(backwards.takeLast());
        EXPECT_EQ(backwards, walk.names());
    }
}

// A screen reader hears the list by its name and each row by what it shows, the recorder's
// and the header's rows included.
TEST(MainWindowKeyboard, TheListAndEachOfItsRowsAreNamed)
{
    KeyboardWindow shown;
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(shown.sidebar().list());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->text(QAccessible::Name), "Recordings");
    QStringList rows;
    for (int i = 0; i < list->childCount(); ++i) {
        if (QAccessibleInterface* row = list->child(i); row && row->role() == QAccessible::ListItem)
            rows.append(row->text(QAccessible::Name));
    }
    EXPECT_EQ(rows.mid(0, 2), (QStringList{"Recorder", "History"}));
    EXPECT_TRUE(rows.contains("Standup")) << rows.join(" | ").toStdString();
    EXPECT_FALSE(rows.contains(QString())) << rows.join(" | ").toStdString();
}

TEST(MainWindowKeyboard, SpacePressesAFocusedButtonOfTheDetailAndPlaysFromTheList)
{
    KeyboardWindow shown;
    InlinePlayer& player = shown.rig.controller->player();
    ASSERT_TRUE(FocusWalk::tabTo(*shown.sidebar().list()));
    FocusWalk::press(Qt::Key_Space);
    EXPECT_TRUE(spinUntil([&] { return player.isPlaying(); }));
    FocusWalk::press(Qt::Key_Space);
    EXPECT_TRUE(spinUntil([&] { return !player.isPlaying(); }));
    QAbstractButton* naming = shown.button(QStringLiteral("Name Speakers…"));
    ASSERT_NE(naming, nullptr);
    ASSERT_TRUE(FocusWalk::tabTo(*naming));
    FocusWalk::press(Qt::Key_Space);
    EXPECT_TRUE(spinUntil([&] { return shown.rig.controller->navigation().naming().has_value(); }));
    EXPECT_FALSE(player.isPlaying());
}

// The Rename sheet opened from the list through the File menu's letters: walked, closed with
// Escape, the focus back on the list.
TEST(MainWindowKeyboard, ASheetOpenedFromTheKeyboardIsWalkedClosedWithEscapeAndGivesTheFocusBack)
{
    KeyboardWindow shown;
    QListView& list = *shown.sidebar().list();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(FocusWalk::tabTo(list));
        // The menus follow the window that has the keys again.
        ASSERT_TRUE(spinUntil([&] { return shown.commands->rename()->isEnabled(); }));
        FocusWalk::press(Qt::Key_F, Qt::AltModifier);
        // The letter goes to the menu only once it is open, and Rename in it still offered: the
        // commands follow the window's focus a turn after it moves.
        ASSERT_TRUE(spinUntil([&] {
            QWidget* popup = QApplication::activePopupWidget();
            return popup && popup->isVisible() && qobject_cast<QMenu*>(popup) && shown.commands->rename()->isEnabled();
        }));
        FocusWalk::press(Qt::Key_R);
        RenameRecordingSheet* sheet = nullptr;
        ASSERT_TRUE(spinUntil([&] {
            // The sheet of an earlier round may linger, closed, until it is deleted.
            for (RenameRecordingSheet* open : shown.window().findChildren<RenameRecordingSheet*>()) {
                if (open->isVisible())
                    sheet = open;
            }
            return sheet && sheet->isActiveWindow();
        })) << (sheet ? "the sheet is open" : "no sheet") << ", active: "
            << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "none");
        const FocusWalk walk(*sheet);
        EXPECT_EQ(walk.faults(), QStringList()) << walk.names().join(" | ").toStdString();
        EXPECT_EQ(walk.lookFaults(), QStringList());
        FocusWalk::press(Qt::Key_Escape);
        EXPECT_TRUE(spinUntil([&] { return !shown.view().showsSheet(); }));
        EXPECT_TRUE(spinUntil([&] { return QApplication::focusWidget() == &list && shown.window().isActiveWindow(); }));
    }
}

TEST(MainWindowKeyboard, TheRecorderPaneIsWalkedWithoutItsScrollArea)
{
    KeyboardAccess::install();
    RecorderPaneRig rig;
    RecorderView& pane = rig.make();
    for (const Look look : {Look::light, Look::dark}) {
        SCOPED_TRACE(nameOf(look));
        const LookPalette palette(look);
        pane.setWindowTitle(QStringLiteral("Recorder"));
        ASSERT_TRUE(showActive(pane));
        const FocusWalk walk(pane);
        EXPECT_EQ(walk.faults(), QStringList()) << walk.names().join(" | ").toStdString();
        EXPECT_EQ(walk.lookFaults(), QStringList());
    }
}

} // namespace
} // namespace pm::test
