#pragma once
// The recorder's views over a scripted app model: a hand-moved clock and countdowns, the
// general pasteboard (in memory under the offscreen platform), an offline catalog, and
// operations, recording commands and windows that only note their calls. Helpers find the controls on screen.
// Main thread.

#include "App/AppModelRig.h"
#include "Foundation/Clock.h"
#include "Models/CatalogFixture.h"
#include "Support/FakeRecordingCommands.h"
#include "Support/ManualCountdowns.h"
#include "UI/Pasteboard.h"
#include "UI/RecorderOperations.h"
#include "UI/RecorderPanelServices.h"
#include "Support/ScriptedWindows.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace pm::test {

// The recording the panel's checks have just saved.
inline const QString kSavedRecording = QStringLiteral("/recordings/2026-12-16 Standup.m4a");

class PanelRig {
public:
    PanelRig()
    {
        catalog.make();
        services.windows = &windows;
        services.pasteboard = &Pasteboard::general();
        services.clock = &clock;
        services.countdowns = ticks.start();
        services.catalog = catalog.catalog.get();
        services.signedIn = [] { return false; };
        services.openURL = [this](const QUrl& url) { calls.append("openURL " + url.toString()); };
        services.openFile = [this](const QString& file) { calls.append("openFile " + file); };
        services.showInFileManager = [this](const QString& file) { calls.append("showInFileManager " + file); };
        windows.on.showSettings = [this] { calls.append("showSettings"); };
        windows.on.showActivity = [this](const std::optional<ActivityFilter>& filter) {
            calls.append("showActivity " + (filter ? filter->searchText : QString()));
        };
        windows.on.showSpeakers = [this](const QString& file) { calls.append("showSpeakers " + file); };
        windows.on.showAnswer = [this](const QString& file, const QUuid&) { calls.append("showAnswer " + file); };
    }

    // Every operation given, each noting its call.
    RecorderOperations allOperations()
    {
        RecorderOperations ops;
        ops.startRecording = [this] { calls.append("startRecording"); };
        ops.stopRecording = [this] { calls.append("stopRecording"); };
        ops.acknowledgeRecordingNotice = [this] { calls.append("acknowledgeRecordingNotice"); };
        ops.dismissResult = [this] { calls.append("dismissResult"); };
        ops.hidePanel = [this] { calls.append("hidePanel"); };
        ops.canDiscard = [this] { return canDiscard; };
        ops.titleToRename = [this] { return titleToRename; };
        ops.renameRecording = [this](const QString& title, const RecorderOperations::RenameDone& done) {
            calls.append("rename " + title);
            if (renameFails)
                throw renameError();
            done(std::nullopt);
        };
        ops.discard = [this] { calls.append("discard"); };
        ops.showKeptTracks = [this] { calls.append("showKeptTracks"); };
        ops.commands = &commands;
        return ops;
    }

    class RenameProblem : public AppError {
    public:
        QString localizedDescription() const override { return QStringLiteral("The title can't be empty."); }
    };
    static RenameProblem renameError() { return {}; }

    AppModel& model() { return *app.model; }
    PublishedStates& states() { return app.states; }

    AppModelRig app;
    ManualClock clock{QDateTime::fromSecsSinceEpoch(1790000000, Qt::UTC)};
    ManualCountdowns ticks;
    OfflineCatalog catalog;
    ScriptedWindows windows;
    RecorderPanelServices services;
    QStringList calls;
    FakeRecordingCommands commands{calls};
    bool canDiscard = true;
    std::optional<QString> titleToRename;
    bool renameFails = false;
};

// Moves the clock and the countdowns together.
inline void advance(PanelRig& rig, double seconds)
{
    rig.clock.advance(seconds);
    rig.ticks.advance(seconds);
}

// Lets the views apply the model's changes: they update once the event loop turns.
inline void settle()
{
    QCoreApplication::sendPostedEvents();
}

// The widgets of the type under `root` that are shown once the views have updated (replaced
// rows wait hidden for deletion).
template <typename T>
QList<T*> shown(const QWidget* root)
{
    settle();
    QList<T*> found;
    for (T* widget : root->findChildren<T*>())
        if (widget->isVisibleTo(root))
            found.append(widget);
    return found;
}

inline QAbstractButton* button(const QWidget* root, const QString& text)
{
    for (QAbstractButton* candidate : shown<QAbstractButton>(root))
        if (candidate->text() == text)
            return candidate;
    return nullptr;
}

inline QStringList buttonTexts(const QWidget* root)
{
    QStringList texts;
    for (QAbstractButton* candidate : shown<QAbstractButton>(root))
        if (!candidate->text().isEmpty())
            texts.append(candidate->text());
    return texts;
}

inline QStringList labelTexts(const QWidget* root)
{
    QStringList texts;
    for (QLabel* label : shown<QLabel>(root))
        if (!label->text().isEmpty())
            texts.append(label->text());
    return texts;
}

// Lays out the rows made since the last look, as the event loop would before any click.
inline void layOut()
{
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// A click at the control's centre, once it has its place.
inline void click(QWidget* control)
{
    ASSERT_NE(control, nullptr);
    layOut();
    QTest::mouseClick(control, Qt::LeftButton);
}

} // namespace pm::test
