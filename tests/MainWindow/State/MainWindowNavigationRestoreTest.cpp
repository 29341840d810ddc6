/*
 * Checks how a remembered recording fares when the library lists its folder for the first time
 * after a launch. A navigation starts on the remembered path, the library reports its status to
 * it, and a recording that the listing lacks gives way to the recorder, both on screen and in the
 * memory. Later listings leave the selection alone.
 */
#include "Library/EventLoopWaiting.h"
#include "Library/LibraryTestFiles.h"
#include "Library/RecordingLibrary.h"
#include "MainWindow/State/MainWindowNavigation.h"
#include "Support/QtPrinters.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace pm::navigation_restore_test {

namespace {

// This is the one recording that exists on disk; the other two names are never created.
const QString kMeet = QStringLiteral("2026-09-26 14.03 Google Meet.m4a");
const QString kGone = QStringLiteral("2026-09-25 09.30 Zoom.m4a");
const QString kAlsoGone = QStringLiteral("2026-09-24 08.00 Slack.m4a");

// The recordings folder with one recording, listed by a library that reports each status to
// the navigation, as the main window does.
struct Launch {
    // The initializers depend on the order of the members. The folder and the memory exist first,
    // then remembering fills both, and only then does the navigation read the memory.
    explicit Launch(const std::optional<QString>& remembered, const QString& listedFolder = {})
        : navigation(remembering(remembered))
        , library(listedFolder.isEmpty() ? folder.path() : listedFolder, 0.5)
    {
        QObject::connect(&library, &RecordingLibrary::statusChanged, &navigation,
                         [this] { navigation.libraryStatusChanged(library); });
    }

    // The navigation gets a copy of the memory, and the checks read what it stored through the
    // member here, so both have to share one store.
    ShownRecordingMemory remembering(const std::optional<QString>& name)
    {
        folder.make(kMeet);
        memory.store(name ? std::optional(folder.file(*name)) : std::nullopt);
        return memory;
    }

    void list()
    {
        // The count is taken before the refresh because the listing ends later, in the event loop.
        // A failed wait ends this helper only, not the check that called it.
        const int before = library.listingCount();
        library.refresh();
        ASSERT_TRUE(test::waitUntil([&] { return library.listingCount() > before; }, 30000));
    }

    std::optional<QString> shownName() const
    {
        const std::optional<QString> shown = navigation.recording();
        return shown ? std::optional(QFileInfo(*shown).fileName()) : std::nullopt;
    }

    test::LibraryFolder folder;
    ShownRecordingMemory memory = ShownRecordingMemory::inMemory();
    MainWindowNavigation navigation;
    RecordingLibrary library;
};

} // namespace

TEST(MainWindowNavigationRestore, TheFirstListingReplacesARememberedRecordingThatIsGoneByTheRecorder)
{
    const struct {
        const char* name;
        std::optional<QString> remembered;
        bool folderMissing;
        std::optional<QString> selectedBeforeListing;
        std::optional<QString> shown;
    } cases[] = {
        {"nothing remembered", std::nullopt, false, std::nullopt, std::nullopt},
        {"still in the folder", kMeet, false, std::nullopt, kMeet},
        {"gone from the folder", kGone, false, std::nullopt, std::nullopt},
        {"the folder gone", kMeet, true, std::nullopt, std::nullopt},
        {"another recording selected before the listing", kGone, false, kAlsoGone, kAlsoGone},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Launch launch(row.remembered, row.folderMissing ? QStringLiteral("/nonexistent/recordings") : QString());
        if (row.selectedBeforeListing)
            launch.navigation.setSelection(
                MainWindowSelection::recording(launch.folder.file(*row.selectedBeforeListing)));
        launch.list();
        EXPECT_EQ(launch.shownName(), row.shown);
        const std::optional<QString> remembered = launch.memory.load();
        EXPECT_EQ(remembered ? std::optional(QFileInfo(*remembered).fileName()) : std::nullopt, row.shown);
    }
}

TEST(MainWindowNavigationRestore, OnlyTheFirstListingIsChecked)
{
    Launch launch(kMeet);
    launch.list();
    ASSERT_EQ(launch.shownName(), kMeet);
    // A later change of the status, here to a missing folder, checks nothing.
    ASSERT_TRUE(QDir(launch.folder.path()).removeRecursively());
    launch.list();
    // On a first listing this same status would have led back to the recorder, as the case with
    // the missing folder above shows.
    ASSERT_EQ(launch.library.status(), RecordingLibrary::Status::missingFolder());
    EXPECT_EQ(launch.shownName(), kMeet);
}

} // namespace pm::navigation_restore_test
