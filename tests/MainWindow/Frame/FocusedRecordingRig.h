#pragma once
// The main window's state objects around one menu bridge, over a scripted app model: a
// recordings folder of real files made for the check (a recording with its transcript, an
// edited copy and an answer, and one without a transcript), the player's fake files, a Trash
// folder beside the recordings, an in-memory pasteboard, and a key window and text focus the
// check sets. Owns all of them. Main thread.

#include "App/AppModelRig.h"
#include "MainWindow/State/AnalysisStates.h"
#include "MainWindow/State/InlinePlayer.h"
#include "MainWindow/Frame/MainWindowFocusedRecording.h"
#include "MainWindow/State/MainWindowNavigation.h"
#include "MainWindow/State/RecordingActions.h"
#include "MainWindow/State/TranscriptionStates.h"
#include "Platform/AudioPlayer/FakeAudioPlayers.h"
#include "Platform/Files.h"
#include "Support/ManualCountdowns.h"
#include "Support/SpinUntil.h"
#include "UI/Pasteboard.h"

#include <QDir>
#include <QEventLoop>
#include <QTimer>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <gtest/gtest.h>
#include <memory>

namespace pm::test {

// One turn of the event loop: what was queued for it, such as a view's update, has run.
inline void turnOnce()
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
}

class FocusedRecordingRig {
public:
    FocusedRecordingRig()
    {
        EXPECT_TRUE(QDir().mkpath(folder));
        EXPECT_TRUE(QDir().mkpath(trashFolder));
        write(standup, "audio");
        write(transcript, "Standup\n\n[00:05] Speaker 1: Morning.\n[00:09] Speaker 2: Hi.");
        write(edit, "Standup\n\n[00:07] Speaker 1: Morning, briefly.");
        write(answer, "# Summary\n\n- Ship it on Friday.\n");
        write(call, "audio");
        players.addFile(standup, 60);
        players.addFile(call, 30);
        // The default prompt model is looked for on the computer; this one needs a key instead.
        app.model->settings().setPromptModel(ModelChoice{Route::openRouter, QStringLiteral("openai/gpt-4o-mini")});
        EXPECT_TRUE(listed());
        navigation.open(standup, false, std::nullopt);
        bridge = std::make_unique<MainWindowFocusedRecording>(
            navigation, library, player, transcriptions, analyses, actions,
            app.model.get(),
            [this] {
                ++recomputations;
                return key;
            },
            [this] { return editing; }, services());
    }

    // Asks for a recomputation and waits until one has run.
    bool recompute()
    {
        const int before = recomputations;
        bridge->setNeedsUpdate();
        return spinUntil([&] { return recomputations > before; });
    }

    // The state the bridge gives for the shown recording as listed, when nothing else is known.
    FocusedRecording::State listedState(const QString& recording) const
    {
        FocusedRecording::State state;
        state.recording = library.item(recording).value_or(RecordingLibrary::Item());
        state.canChangeFiles = true;
        return state;
    }

    RecordingLibrary::Analysis listedAnswer() const { return listedState(standup).recording.analyses.value(0); }
    RecordingLibrary::Edit listedEdit() const { return listedState(standup).recording.edits.value(0); }

    QStringList filesInFolder() const { return QDir(folder).entryList(QDir::Files, QDir::Name); }

    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
    }

    const QString folder = QDir::cleanPath(qEnvironmentVariable("TMPDIR") + QStringLiteral("/Recordings"));
    const QString trashFolder = QDir::cleanPath(qEnvironmentVariable("TMPDIR") + QStringLiteral("/Trash"));
    const QString standup = folder + QStringLiteral("/2026-03-02 10.00 Standup.m4a");
    const QString transcript = folder + QStringLiteral("/2026-03-02 10.00 Standup.txt");
    const QString edit = folder + QStringLiteral("/2026-03-02 10.00 Standup - Short.txt");
    const QString answer = folder + QStringLiteral("/2026-03-02 10.00 Standup - Summary.md");
    const QString call = folder + QStringLiteral("/2026-03-01 09.00 Call.m4a");

    AppModelRig app;
    FakeAudioPlayers players;
    ManualCountdowns countdowns;
    InlinePlayer player{players.opener(), countdowns.start()};
    MainWindowNavigation navigation{ShownRecordingMemory::inMemory()};
    RecordingLibrary library{folder, 60};
    TranscriptionStates transcriptions{*app.model};
    AnalysisStates analyses{*app.model};
    QStringList logged;
    RecordingActions actions{navigation,
                             library,
                             player,
                             transcriptions,
                             analyses,
                             [] { return nullptr; },
                             [this] { return visibleRecordings(); },
                             [this](const QString& path) { return trash(path); },
                             effects()};
    Pasteboard& pasteboard = Pasteboard::named(QUuid::createUuid().toString());
    // The services' calls: "showItems <files joined by |>", "openFile <file>",
    // "exportSubtitles <document> <recording>".
    QStringList calls;
    bool key = true;
    bool editing = false;
    int recomputations = 0;   // every recomputation asks first whether the window is key
    std::unique_ptr<MainWindowFocusedRecording> bridge;

private:
    // Lists the folder and waits until its durations have been read, so that nothing more
    // arrives from the library on its own.
    bool listed()
    {
        library.refresh();
        return spinUntil([&] {
            return library.listingCount() > 0 && library.durationReadCount() >= library.items().size();
        });
    }

    MainWindowFocusedRecording::Services services()
    {
        MainWindowFocusedRecording::Services services = MainWindowFocusedRecording::Services::standard();
        services.pasteboard = &pasteboard;
        services.showItems = [this](const QStringList& files) { calls.append("showItems " + files.join('|')); };
        services.openFile = [this](const QString& file) { calls.append("openFile " + file); };
        services.exportSubtitles = [this](const QString& document, const RecordingLibrary::Item& recording,
                                          MainWindowNavigation&) {
            calls.append("exportSubtitles " + document + " " + recording.url);
        };
        return services;
    }

    RecordingActions::Effects effects()
    {
        RecordingActions::Effects effects;
        effects.filesMoved = [this](const QList<RecordingFiles::Move>& moves) { app.model->filesMoved(moves); };
        effects.recordingTrashed = [this](const QString& recording) { app.model->recordingTrashed(recording); };
        effects.log = [this](ActivityEntry::Level, const QString& message, const std::optional<QString>&) {
            logged.append(message);
        };
        return effects;
    }

    QStringList visibleRecordings() const
    {
        QStringList recordings;
        for (const RecordingLibrary::Item& item : library.items())
            recordings.append(item.url);
        return recordings;
    }

    QString trash(const QString& path) const
    {
        const QString target = trashFolder + QLatin1Char('/') + QFileInfo(path).fileName();
        Files::move(path, target);
        return target;
    }
};

} // namespace pm::test
