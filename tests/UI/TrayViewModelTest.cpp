/*
 * Follows changes from the model through the tray's view model to the items of a real menu. The
 * fixture records two things: which parts of the values the view model applies, and which menu
 * items report a change. It lets the updates from its own setup pass before it starts to count.
 * The tests then change inputs and compare both records, mostly after one turn of the event loop,
 * since changes are gathered until then.
 */
#include "UI/TrayViewModel.h"

#include "PartSpy.h"
#include "Platform/PipeWire/PipeWireKeys.h"
#include "ShellRig.h"
#include "Support/QtPrinters.h"
#include "UI/MenuBarContent.h"
#include "UI/MicrophonePicker.h"

#include <QAction>
#include <QMenu>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace pm {
namespace {

using namespace test;
using Values = TrayViewModel::Values;
using State = AppModel::RecorderState;

// The tray menu with the real microphone picker over the rig's model, its view model's parts
// watched and every item's changes counted.
struct WatchedTray : ShellRig {
    WatchedTray()
    {
        model().start();
        content = std::make_unique<MenuBarContent>(model(), *commands, [this](QMenu& menu) {
            MicrophonePicker::fill(menu, model(), model().settings());
        });
        // The spy watches the view model that belongs to the content, so the content must exist
        // first.
        spy = std::make_unique<PartSpy<Values>>(content->viewModel().values());
        spy->watch("label", &Values::label)
            .watch("shown", &Values::shown)
            .watch("status", &Values::status)
            .watch("startStop", &Values::startStop)
            .watch("miniRecorder", &Values::miniRecorder)
            .watch("systemAudio", &Values::systemAudio)
            .watch("recordAutomatically", &Values::recordAutomatically)
            .watch("credit", &Values::credit);
        // Delivers what start() and the building of the menu left pending, and then drops it, so
        // that the tests see their own changes alone.
        turn();
        spy->forget();
        // An item is known by its text at this moment. It keeps that name after its text changes,
        // which is why a new status is expected under "Waiting for a call". Submenus go by their
        // title.
        for (QAction* item : content->menu().actions())
            watchItem(item, item->menu() ? item->menu()->title() : item->text());
        // The choices of this submenu are watched one by one, since a new source unchecks one and
        // checks another.
        for (QAction* choice : submenu("System Audio")->actions())
            watchItem(choice, "System Audio: " + choice->text());
        // The microphone choices are not watched singly but remembered as a list, which changed()
        // compares with the current one.
        microphoneItems = submenu("Microphone")->actions();
    }

    void watchItem(QAction* item, const QString& name)
    {
        if (item->isSeparator())
            return;
        // With the item as context the connection ends when the item is deleted. The name is
        // captured by value, as the item's text may be different by then.
        QObject::connect(item, &QAction::changed, item, [this, name] { changedItems.insert(name); });
    }

    // Gives null for a title the menu doesn't have. The callers here use the result directly, so
    // their titles must match the menu's.
    QMenu* submenu(const QString& title) const
    {
        for (const QAction* item : content->menu().actions()) {
            if (item->menu() && item->menu()->title() == title)
                return item->menu();
        }
        return nullptr;
    }

    // The items whose text, state or check changed, and whether the microphone choices did.
    QStringList changed()
    {
        QStringList names(changedItems.begin(), changedItems.end());
        changedItems.clear();
        // Compares pointers, not texts: a list filled anew counts as changed even if it reads the
        // same.
        if (submenu("Microphone")->actions() != microphoneItems) {
            names.append("Microphone's choices");
            microphoneItems = submenu("Microphone")->actions();
        }
        // The microphone entry was appended after the sorted names of the set, so the list is
        // sorted again for comparison.
        names.sort();
        return names;
    }

    std::unique_ptr<MenuBarContent> content;
    std::unique_ptr<PartSpy<Values>> spy;
    // A set, so that an item that reports several changes in one update, such as text and state,
    // is listed once.
    std::set<QString> changedItems;
    QList<QAction*> microphoneItems;
};

// Adds a USB input to the audio graph under the id 70, by which the test of many changes removes
// it again.
void addMicrophone(WatchedTray& tray)
{
    tray.app.builder.node(70, PipeWireKeys::kAudioSourceClass, "alsa_input.usb", "USB Mic");
    tray.app.graph.applySnapshot(tray.app.builder.snapshot());
}

TEST(TrayViewModel, EachInputChangesExactlyTheItemsThatShowItWithinOneTurn)
{
    // The parts are what the view model applies, the items what the menu shows of it. The two can
    // differ: the tray setting changes a part but no item, and devices and the microphone setting
    // change the choices without any part. The last case expects neither, as the name of the
    // recorded microphone is not in the menu.
    const struct {
        const char* input;
        std::function<void(WatchedTray&)> change;
        QStringList parts;
        QStringList items;
    } cases[] = {
        {"the state", [](WatchedTray& t) { t.states().recorder.setState(State::starting()); },
         {"label", "status", "startStop"}, {"Start Recording", "Waiting for a call"}},
        {"a transcription",
         [](WatchedTray& t) {
             AppModel::TranscriptionState running;
             running.kind = AppModel::TranscriptionState::Kind::running;
             t.states().transcriptions.setTranscription(QStringLiteral("/recordings/a.m4a"), running);
         },
         {"label", "status"}, {"Waiting for a call"}},
        {"automatic recording", [](WatchedTray& t) { t.model().settings().setAutoRecord(true); },
         {"recordAutomatically"}, {"Record Calls Automatically"}},
        {"the system-audio source",
         [](WatchedTray& t) { t.model().settings().setSystemAudioSource(SystemAudioSource::meetingAppOnly); },
         {"systemAudio"},
         {"System Audio: Everything the computer plays", "System Audio: Only the app in the call"}},
        {"the tray setting", [](WatchedTray& t) { t.model().settings().setShowInMenuBar(false); }, {"shown"}, {}},
        {"the Mini Recorder", [](WatchedTray& t) { t.states().panel.setVisible(true); }, {"miniRecorder"},
         {"Show Mini Recorder"}},
        {"an input device", addMicrophone, {}, {"Microphone's choices"}},
        {"the microphone setting", [](WatchedTray& t) { t.model().settings().setMicrophone("auto:default"); }, {},
         {"Microphone's choices"}},
        {"the recorded microphone", [](WatchedTray& t) { t.states().recorder.setMicrophoneName(QStringLiteral("USB Mic")); },
         {}, {}},
    };
    for (const auto& test : cases) {
        // A new tray for each case, as the inputs would add up otherwise.
        WatchedTray tray;
        test.change(tray);
        EXPECT_EQ(tray.spy->applied(), QStringList()) << test.input << ": nothing before the event loop turns";
        EXPECT_EQ(tray.changed(), QStringList()) << test.input << ": nothing before the event loop turns";
        turn();
        EXPECT_EQ(tray.spy->applied(), test.parts) << test.input;
        EXPECT_EQ(tray.changed(), test.items) << test.input;
    }
}

TEST(TrayViewModel, AThousandChangesInOneTurnAreOneUpdate)
{
    WatchedTray tray;
    for (int change = 0; change < 1000; ++change) {
        // The last round has change = 999, which is odd, so the setting ends on and differs from
        // its start. An even last round would leave nothing to update.
        tray.model().settings().setAutoRecord(change % 2 == 1);
        addMicrophone(tray);
        // Each round ends with the device gone, so the choices must end up as the same list as
        // before.
        tray.app.graph.applySnapshot(tray.app.builder.remove(70).snapshot());
    }
    turn();
    EXPECT_EQ(tray.spy->updates(), 1);
    EXPECT_EQ(tray.spy->applied(), QStringList{"recordAutomatically"});
    EXPECT_EQ(tray.changed(), QStringList{"Record Calls Automatically"}) << "the devices came back as they were";
    EXPECT_FALSE(tray.content->menu().actions().isEmpty());
}

TEST(TrayViewModel, TheCreditLineIsReadAsTheMenuOpens)
{
    WatchedTray tray;
    tray.creditLine = QStringLiteral("Parleyminder credit: €4.20");
    // Emitted by hand, as no menu is opened here. There is no turn() after it: the credit must be
    // in place when the signal returns, because the menu appears right then.
    Q_EMIT tray.content->menu().aboutToShow();
    EXPECT_EQ(tray.spy->applied(), QStringList{"credit"}) << "the account tells nobody of its changes";
    QStringList texts;
    for (const QAction* item : tray.content->menu().actions())
        texts.append(item->text());
    // Takes two texts from the credit line on, so "Add Credit…" has to follow it directly.
    EXPECT_EQ(texts.mid(texts.indexOf("Parleyminder credit: €4.20"), 2),
              (QStringList{"Parleyminder credit: €4.20", "Add Credit…"}));
}

} // namespace
} // namespace pm
