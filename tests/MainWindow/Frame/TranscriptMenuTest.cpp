#include "MainWindow/Frame/FocusedRecordingRig.h"
#include "App/AppWindows.h"
#include "App/SettingsNavigation.h"
#include "Core/SettingsKeys.h"
#include "MainWindow/Frame/TranscriptMenu.h"
#include "Models/CatalogFixture.h"
#include "Platform/UserDefaults.h"

#include "Support/QtPrinters.h"
#include "Support/ScriptedWindows.h"

#include <QMenu>
#include <gtest/gtest.h>

using namespace pm;
using namespace pm::test;
using Kind = AppModel::TranscriptionState::Kind;

namespace {

class MenuRig : public FocusedRecordingRig {
public:
    MenuRig()
    {
        catalog.make();
        windows.on.showSettings = [this] { shown.append("showSettings"); };
        menu = std::make_unique<TranscriptMenu>(*bridge, app.model->settings(), *catalog.catalog, windows);
    }

    // Lets the bridge recompute and the menu follow it.
    void settle()
    {
        EXPECT_TRUE(recompute());
        turnOnce();
    }

    // Every item of the menu and its submenus by title ("Ask/Custom Prompt…" in a submenu).
    QHash<QString, QAction*> items() const
    {
        QHash<QString, QAction*> found;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            found.insert(action->text(), action);
            if (action->menu())
                for (QAction* inner : action->menu()->actions())
                    if (!inner->isSeparator())
                        found.insert(action->text() + "/" + inner->text(), inner);
        }
        return found;
    }

    // What can be chosen: an item of a disabled submenu can't.
    QStringList enabled() const
    {
        QStringList titles;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator() || !action->isEnabled())
                continue;
            titles.append(action->text());
            if (action->menu())
                for (QAction* inner : action->menu()->actions())
                    if (!inner->isSeparator() && inner->isEnabled())
                        titles.append(action->text() + "/" + inner->text());
        }
        titles.sort();
        return titles;
    }

    OfflineCatalog catalog;
    ScriptedWindows windows;
    QStringList shown;
    std::unique_ptr<TranscriptMenu> menu;
};

TEST(TranscriptMenu, ARecordingWithoutTranscriptOffersToTranscribe)
{
    MenuRig rig;
    rig.navigation.open(rig.call, false, std::nullopt);
    rig.settle();
    const QHash<QString, QAction*> items = rig.items();
    ASSERT_TRUE(items.contains("Transcribe"));
    EXPECT_FALSE(items.contains("Transcribe Again…"));
    EXPECT_TRUE(items["Transcribe"]->isEnabled());
    for (const char* title : {"Make an Edited Copy…", "Find and Replace…", "Export Subtitles…", "Ask With",
                              "Ask/Custom Prompt…", "Open Transcript", "Copy Transcript", "Name Speakers…"})
        EXPECT_FALSE(items.value(title) && items.value(title)->isEnabled()) << title;
    for (QAction* shortcutFree : items)
        EXPECT_TRUE(shortcutFree->shortcut().isEmpty()) << shortcutFree->text().toStdString();
    items["Transcribe"]->trigger();
    EXPECT_TRUE(rig.app.model->transcriptions().contains(rig.call));
}

TEST(TranscriptMenu, ACountdownLeavesOnlyCancellingAndWhatReadsTheFiles)
{
    MenuRig rig;
    AppModel::TranscriptionState countdown;
    countdown.kind = Kind::countdown;
    countdown.until = QDateTime::currentDateTimeUtc().addSecs(60);
    rig.app.states.transcriptions.setTranscription(rig.standup, countdown);
    rig.settle();
    const QHash<QString, QAction*> items = rig.items();
    EXPECT_TRUE(items["Cancel Transcription"]->isEnabled());
    for (const char* title : {"Transcribe Again…", "Transcribe With", "Name Speakers…", "Make an Edited Copy…",
                              "Find and Replace…", "Ask With", "Ask/Custom Prompt…"})
        EXPECT_FALSE(items.value(title)->isEnabled()) << title;
    for (const AnalysisPrompt& prompt : rig.app.model->settings().analysisPrompts())
        EXPECT_FALSE(items.value("Ask/" + prompt.name)->isEnabled()) << prompt.name.toStdString();
    EXPECT_TRUE(items["Open Transcript"]->isEnabled());
    EXPECT_TRUE(items["Ask/Edit Prompts…"]->isEnabled());
}

TEST(TranscriptMenu, TheShownDocumentNamesOpenAndCopy)
{
    MenuRig rig;
    rig.navigation.setShownDocument(rig.answer);
    rig.settle();
    QHash<QString, QAction*> items = rig.items();
    ASSERT_TRUE(items.contains("Open Summary"));
    ASSERT_TRUE(items.contains("Copy Summary"));
    items["Copy Summary"]->trigger();
    EXPECT_TRUE(test::spinUntil([&] { return !rig.pasteboard.types().isEmpty(); }));

    rig.navigation.setShownDocument(rig.edit);
    rig.settle();
    items = rig.items();
    EXPECT_TRUE(items.contains("Open Short"));
    EXPECT_TRUE(items["Find and Replace…"]->isEnabled());
    items["Make an Edited Copy…"]->trigger();
    EXPECT_EQ(rig.navigation.editing(), MainWindowNavigation::EditRequest{rig.standup});
}

TEST(TranscriptMenu, OnTheRecorderOnlyAskAndEditPromptsAct)
{
    MenuRig rig;
    rig.navigation.setSelection(MainWindowSelection::recorder());
    rig.settle();
    EXPECT_EQ(rig.enabled(), (QStringList{"Ask", "Ask/Edit Prompts…"}));
    EXPECT_TRUE(rig.items().contains("Transcribe"));
    rig.items()["Ask/Edit Prompts…"]->trigger();
    EXPECT_EQ(rig.shown, QStringList{"showSettings"});
    EXPECT_EQ(SettingsNavigation::shared().tab(), SettingsNavigation::Tab::prompts);
    EXPECT_EQ(UserDefaults::standard().string(SettingsKeys::settingsTab), QStringLiteral("claude"));
}

} // namespace
