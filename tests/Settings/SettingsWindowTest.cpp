#include "App/AppWindows.h"
#include "App/LinkRouter.h"
#include "Core/SettingsKeys.h"
#include "Models/MemorySecrets.h"
#include "Platform/UndoManager.h"
#include "Platform/UserDefaults.h"
#include "Settings/CalendarStatus.h"
#include "Settings/GeneralSettingsView.h"
#include "Settings/LaunchAtLogin.h"
#include "Settings/ModelsSettingsView.h"
#include "Settings/PaneHeight.h"
#include "Settings/PermissionsSettingsView.h"
#include "Settings/PromptsSettingsView.h"
#include "Settings/SettingsPane.h"
#include "Settings/SettingsWindow.h"
#include "Support/FocusWalk.h"
#include "Support/QtPrinters.h"
#include "Support/Screenshots.h"
#include "Support/SpinUntil.h"
#include "PermissionsRig.h"
#include "TranscriptionRig.h"
#include "UI/KeyboardAccess.h"
#include "UI/WindowCommands.h"
#include "Support/ScriptedWindows.h"

#include <QAction>
#include <QTabBar>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace pm;
using namespace pm::test;

namespace {

using SettingsTab = SettingsNavigation::Tab;

// The five real tabs over settings, a catalog and services of the test's own.
struct WindowRig {
    TranscriptionRig transcription;
    std::shared_ptr<ToldStatuses> permissions = std::make_shared<ToldStatuses>();
    std::shared_ptr<UserDefaults> navigationSuite = freshSuite();
    UndoManager* undoManager = nullptr;

    explicit WindowRig(const std::optional<QString>& storedTab = std::nullopt)
    {
        if (storedTab)
            navigationSuite->setString(SettingsKeys::settingsTab, *storedTab);
    }

    SettingsWindow::Parts parts()
    {
        AppSettings& settings = transcription.settings;
        ModelCatalog& catalog = *transcription.catalog;
        SettingsWindow::Parts made;
        made.general = [&settings](QWidget* parent) {
            GeneralSettingsView::Parts parts;
            parts.launchAtLogin = new LaunchAtLogin(LaunchAtLogin::standardEntryPath(), LaunchAtLogin::standardProgramPath(),
                                                    [](ActivityEntry::Level, const QString&, const std::optional<QString>&) {});
            parts.calendarStatus = new CalendarStatus([] { return Permissions::Status::authorized; });
            parts.chooseFolder = [](QWidget*, const QString&) { return std::optional<QString>(); };
            return new GeneralSettingsView(settings, std::move(parts), parent);
        };
        made.transcription = [this, &settings, &catalog](QWidget* parent) {
            return new TranscriptionSettingsView(settings, catalog, transcription.refusals, [] { return false; },
                                                 [](ActivityEntry::Level, const QString&, const std::optional<QString>&) {},
                                                 parent);
        };
        made.prompts = [this, &settings, &catalog](UndoManager* undo, QWidget* parent) {
            undoManager = undo;
            return new PromptsSettingsView(settings, catalog, undo, [] { return false; }, parent);
        };
        made.models = [&settings, &catalog](QWidget* parent) {
            ModelsSettingsView::Parts parts;
            parts.credentials = CredentialStore{std::make_shared<MemorySecrets>(), {}};
            parts.openRouter.openBrowser = [](const QUrl&) {};
            parts.openRouter.address = [](OpenRouterAPI::Region) { return QUrl("http://127.0.0.1:9/api/v1"); };
            parts.log = [](ActivityEntry::Level, const QString&, const std::optional<QString>&) {};
            parts.openRouter.log = parts.log;
            parts.claudeCodeLookup = [](const QString&) { return ClaudeCodeStatus::State::missing(false); };
            parts.openLink = [](const QUrl&) {};
            return new ModelsSettingsView(settings, catalog, std::move(parts), parent);
        };
        made.permissions = [this](QWidget* parent) {
            return new PermissionsSettingsView(ToldStatuses::readers(permissions), PermissionsSettingsView::Requests{}, parent);
        };
        return made;
    }
};

bool paneMeasured(const SettingsWindow& window, SettingsTab tab)
{
    return window.pane(tab)->paneHeight().value().has_value();
}

} // namespace

TEST(SettingsWindow, OpensOnTheStoredTabAndFollowsTheNavigationBothWays)
{
    const struct {
        std::optional<QString> stored;
        SettingsTab shown;
    } cases[] = {{"claude", SettingsTab::prompts}, {"Models", SettingsTab::general}, {"models", SettingsTab::models}, {std::nullopt, SettingsTab::general}};
    for (const auto& c : cases) {
        WindowRig rig(c.stored);
        SettingsNavigation navigation(*rig.navigationSuite);
        SettingsWindow window(navigation, rig.parts());
        EXPECT_EQ(window.tabs()->currentIndex(), int(c.shown)) << c.stored.value_or("none").toStdString();
        EXPECT_EQ(window.windowTitle(), SettingsNavigation::title(c.shown));
        EXPECT_EQ(rig.undoManager, &window.undoManager()) << "Prompts undoes through the window's manager";
    }

    WindowRig rig;
    SettingsNavigation navigation(*rig.navigationSuite);
    SettingsWindow window(navigation, rig.parts());
    navigation.setTab(SettingsTab::transcription);
    EXPECT_EQ(window.tabs()->currentIndex(), int(SettingsTab::transcription));
    EXPECT_EQ(window.windowTitle(), "Transcription");
    window.tabs()->tabBar()->setCurrentIndex(int(SettingsTab::permissions));
    EXPECT_EQ(navigation.tab(), SettingsTab::permissions);
    EXPECT_EQ(rig.navigationSuite->string(SettingsKeys::settingsTab), std::optional<QString>("permissions"));
    EXPECT_EQ(SettingsNavigation(*rig.navigationSuite).tab(), SettingsTab::permissions) << "a relaunch reopens on it";
}

TEST(SettingsWindow, EachTabResizesTheWindowToItsOwnPane)
{
    WindowRig rig;
    SettingsNavigation navigation(*rig.navigationSuite);
    SettingsWindow window(navigation, rig.parts());
    window.present();
    for (const SettingsTab tab : allCases<SettingsTab>()) {
        navigation.setTab(tab);
        ASSERT_TRUE(spinUntil([&] { return paneMeasured(window, tab); })) << rawValue(tab).toStdString();
        ASSERT_TRUE(spinUntil([&] { return window.height() > window.pane(tab)->height(); }));
        EXPECT_LT(window.height() - window.pane(tab)->height(), 100) << rawValue(tab).toStdString();
        saveScreenshot(window, "settings-window-" + rawValue(tab));
    }
    navigation.setTab(SettingsTab::permissions);
    const int permissions = window.height();
    navigation.setTab(SettingsTab::prompts);
    const int prompts = window.height();
    EXPECT_NE(permissions, prompts) << "a short tab and a tall one differ";
    navigation.setTab(SettingsTab::permissions);
    EXPECT_EQ(window.height(), permissions);
    window.close();
    EXPECT_TRUE(window.isHidden());
}

TEST(SettingsWindow, ASettingsLinkOpensItsTab)
{
    WindowRig rig;
    SettingsWindow window(SettingsNavigation::shared(), rig.parts());
    test::ScriptedWindows windows;
    windows.on.showSettings = [&window] { window.present(); };
    LinkRouter links(windows, AccountActions{});
    SettingsNavigation::shared().setTab(SettingsTab::general);
    links.open({QStringLiteral("parleyminder://settings/transcription")});
    EXPECT_EQ(window.tabs()->currentIndex(), int(SettingsTab::transcription));
    EXPECT_TRUE(window.isVisible());
}

// Each tab walked with Tab in both palettes: every control reached once, named and shown
// focused, no scroll area taking the focus; Ctrl+Tab goes to the next tab, the application's
// Activity shortcut works here, and Escape or Ctrl+W closes the window.
TEST(SettingsWindow, EachTabIsWalkedFromTheKeyboardAndTheWindowClosesWithItsKeys)
{
    KeyboardAccess::install();
    WindowRig rig;
    SettingsNavigation navigation(*rig.navigationSuite);
    SettingsWindow window(navigation, rig.parts());
    // The application's Activity command, lent to every window as the command set lends it.
    QAction activity;
    activity.setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+L")));
    int activityShown = 0;
    QObject::connect(&activity, &QAction::triggered, [&activityShown] { ++activityShown; });
    WindowCommands commands({&activity});
    for (const Look look : {Look::light, Look::dark}) {
        const LookPalette palette(look);
        for (const SettingsTab tab : allCases<SettingsTab>()) {
            SCOPED_TRACE(SettingsNavigation::title(tab).toStdString() + ", " + nameOf(look));
            navigation.setTab(tab);
            ASSERT_TRUE(showActive(window));
            ASSERT_TRUE(spinUntil([&] { return paneMeasured(window, tab); }));
            saveScreenshot(window, QStringLiteral("keyboard-settings-%1-%2").arg(int(tab)).arg(nameOf(look)));
            window.tabs()->tabBar()->setFocus(Qt::TabFocusReason);
            const FocusWalk walk(window);
            EXPECT_TRUE(walk.faults().isEmpty()) << (walk.faults() + walk.names()).join("\n").toStdString();
            EXPECT_TRUE(walk.lookFaults().isEmpty()) << walk.lookFaults().join("\n").toStdString();
            EXPECT_EQ(walk.stops().value(0).widget, window.tabs()->tabBar());
            // Also what takes the focus other than by Tab, such as the tabs' container.
            for (QWidget* shown : window.findChildren<QWidget*>()) {
                if (shown->isVisible() && shown->focusPolicy() != Qt::NoFocus) {
                    const QStringList faults = FocusWalk::accessibilityFaults(*shown);
                    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
                }
            }
        }
    }
    navigation.setTab(SettingsTab::general);
    FocusWalk::press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(navigation.tab(), SettingsTab::transcription);
    FocusWalk::press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(activityShown, 1);
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_Escape, Qt::KeyboardModifiers()},
                                         std::pair{Qt::Key_W, Qt::KeyboardModifiers(Qt::ControlModifier)}}) {
        ASSERT_TRUE(showActive(window));
        FocusWalk::press(key, modifiers);
        EXPECT_FALSE(window.isVisible()) << int(key);
    }
}
