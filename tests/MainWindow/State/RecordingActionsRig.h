#pragma once
// The main window's recording actions over real files: a recordings folder of the check's own
// listed by a live library, the window's navigation, a player over fake sound, the state
// mirrors of a scripted app model, an undo manager, the freedesktop Trash of the check's data
// folder behind a trash function the check may replace, and effects that note what they get.
// Owns all of them; main thread.

#include "App/AppModelRig.h"
#include "Library/EventLoopWaiting.h"
#include "Library/LibraryTestFiles.h"
#include "MainWindow/State/AnalysisStates.h"
#include "MainWindow/State/InlinePlayer.h"
#include "MainWindow/State/MainWindowNavigation.h"
#include "MainWindow/State/RecordingActions.h"
#include "MainWindow/State/TranscriptionStates.h"
#include "Platform/AudioPlayer/FakeAudioPlayers.h"
#include "Platform/UndoManager.h"
#include "Recording/RecordingIdentity.h"
#include "Library/RecordingLibrarySeams.h"
#include "Support/HeldStep.h"
#include "Support/ManualCountdowns.h"

#include <QFileInfo>
#include <memory>
#include <optional>
#include <gtest/gtest.h>

namespace pm::test {

// One recording's files, named after its base name: the mix, a microphone track, the
// transcript and an edited copy whose first lines are the base name, and an answer. Each
// carries the recording's identity.
struct RecordingOnDisk {
    QString base;
    QUuid id = QUuid::createUuid();

    QString mix() const { return base + ".m4a"; }
    QString microphone() const { return base + " - Microphone.m4a"; }
    QString transcript() const { return base + ".txt"; }
    QString edit() const { return base + " - Short.txt"; }
    QString answer() const { return base + " - Summary.md"; }
    QStringList names() const { return {mix(), microphone(), transcript(), edit(), answer()}; }

    static QString transcriptText(const QString& title) { return title + "\n\n[00:00:01] Ann: Budget first.\n"; }
    static QString editText(const QString& title) { return title + "\nEdited: short\n\nAnn: Budget first.\n"; }
    static QString answerText() { return "# Summary\n\nThe budget came first.\n"; }

    void make(const LibraryFolder& folder) const
    {
        const struct {
            QString name;
            QByteArray content;
            RecordingIdentity::Role role;
        } files[] = {
            {mix(), "mix", RecordingIdentity::Role::recording()},
            {microphone(), "microphone", RecordingIdentity::Role::trackOf(RecordedTrack::Kind::microphone)},
            {transcript(), transcriptText(base).toUtf8(), RecordingIdentity::Role::transcript()},
            {edit(), editText(base).toUtf8(), RecordingIdentity::Role::edit("Short")},
            {answer(), answerText().toUtf8(), RecordingIdentity::Role::analysis("Summary")},
        };
        for (const auto& file : files)
            EXPECT_TRUE(RecordingIdentity::write({id, file.role}, folder.make(file.name, file.content)));
    }
};

class RecordingActionsRig {
public:
    RecordingActionsRig()
    {
        // Each action is a step of its own, as the user's actions are.
        undoManager.setGroupsByEvent(false);
    }

    // Lists the folder and waits until the library shows it and has settled: a listing that
    // ends later would find the files a check moves half-way.
    void list()
    {
        const int before = library.listingCount();
        library.refresh();
        ASSERT_TRUE(waitUntil([&] { return library.listingCount() > before && !library.isRefreshing(); }, 30000));
    }

    // Renames through the actions and waits until the rename has ended: why it failed, none
    // when done. Throws what the actions refuse at once.
    std::optional<QString> rename(const RecordingLibrary::Item& item, const QString& title)
    {
        // Shared with the call, which may come after a wait that gave up.
        auto ended = std::make_shared<std::optional<std::optional<QString>>>();
        actions.rename(item, title, [ended](const std::optional<QString>& why) { *ended = why; });
        EXPECT_TRUE(waitUntil([&] { return ended->has_value(); }, 30000));
        return ended->value_or(QStringLiteral("not ended"));
    }

    // Waits until the files the actions move in the background have moved and the library has
    // settled on what the folder then holds.
    void settle()
    {
        ASSERT_TRUE(waitUntil([&] { return !actions.isMovingFiles() && !library.isRefreshing(); }, 30000));
    }
    void undo()
    {
        undoManager.undo();
        settle();
    }
    void redo()
    {
        undoManager.redo();
        settle();
    }
    void moveToTrash(const RecordingLibrary::Item& item)
    {
        actions.moveToTrash(item);
        settle();
    }
    void moveEditToTrash(const RecordingLibrary::Edit& edit, const RecordingLibrary::Item& item)
    {
        actions.moveEditToTrash(edit, item);
        settle();
    }

    RecordingLibrary::Item listed(const QString& name) const
    {
        const std::optional<RecordingLibrary::Item> item = library.item(folder.file(name));
        EXPECT_TRUE(item) << name.toStdString() << " isn't listed";
        return item.value_or(RecordingLibrary::Item{});
    }

    // The log's lines as "level: message", details on the lines below.
    QStringList logLines() const { return m_log; }
    QString lastLog() const { return m_log.isEmpty() ? QString() : m_log.last(); }

    LibraryFolder folder;
    AppModelRig app;
    MainWindowNavigation navigation{ShownRecordingMemory::inMemory()};
    // Held while `holds`: the check arranges the view before the durations come in. A check
    // over thousands of files replaces the reads and the tag writes (set before the first listing).
    struct DurationReads {
        std::atomic<bool> holds{false};
        HeldStep step;
        std::function<std::optional<double>(const QString& path)> read = &RecordingLibrary::readDuration;
        std::function<void(const RecordingIdentity& identity, const QString& name, const QString& path)> writeTags;
    };
    static RecordingLibrary::Seams heldDurationSeams(const std::shared_ptr<DurationReads>& reads)
    {
        RecordingLibrary::Seams seams = RecordingLibrary::Seams::production();
        seams.readDuration = [reads](const QString& path) {
            if (reads->holds)
                reads->step.hold();
            return reads->read(path);
        };
        const auto realWrite = seams.writeTags;
        seams.writeTags = [reads, realWrite](const RecordingIdentity& identity, const QString& name, const QString& path) {
            (reads->writeTags ? reads->writeTags : realWrite)(identity, name, path);
        };
        return seams;
    }
    std::shared_ptr<DurationReads> durationReads = std::make_shared<DurationReads>();
    RecordingLibrary library{folder.path(), 0.5, heldDurationSeams(durationReads)};
    FakeAudioPlayers sounds;
    ManualCountdowns countdowns;
    InlinePlayer player{sounds.opener(), countdowns.start()};
    TranscriptionStates transcriptions{*app.model};
    AnalysisStates analyses{*app.model};
    UndoManager undoManager;
    bool hasUndoManager = true;
    // The sidebar's recordings; the library's order unless a check sets its own.
    std::optional<QStringList> visible;
    RecordingFiles::TrashFunction trash = RecordingFiles::systemTrash;
    QList<QList<RecordingFiles::Move>> moved;
    QStringList trashed;

    RecordingActions actions{navigation,
                             library,
                             player,
                             transcriptions,
                             analyses,
                             [this] { return hasUndoManager ? &undoManager : nullptr; },
                             [this] { return visible ? *visible : listedURLs(); },
                             [this](const QString& path) { return trash(path); },
                             effects()};

private:
    QStringList listedURLs() const
    {
        QStringList urls;
        for (const RecordingLibrary::Item& item : library.items())
            urls.append(item.url);
        return urls;
    }

    RecordingActions::Effects effects()
    {
        RecordingActions::Effects effects;
        effects.filesMoved = [this](const QList<RecordingFiles::Move>& moves) { moved.append(moves); };
        effects.recordingTrashed = [this](const QString& recording) { trashed.append(recording); };
        effects.log = [this](ActivityEntry::Level level, const QString& message, const std::optional<QString>& details) {
            m_log.append(rawValue(level) + ": " + message + (details ? "\n" + *details : QString()));
        };
        return effects;
    }

    QStringList m_log;
};

} // namespace pm::test
