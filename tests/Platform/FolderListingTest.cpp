/*
 * Checks what FolderListing::list reports for a folder, and FileDates along with it. The listing
 * gives an outcome and, when listed, one entry for each visible name with type, size and dates. A
 * missing folder, a folder that may not be read and an empty one have to stay apart, since the
 * first two give no entries to go by.
 */
#include "Platform/FileDates.h"
#include "Platform/FolderListing.h"

#include "FileFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace pm {
namespace {

// The pointer leads into listing.entries, so the listing must outlive it. A name that isn't listed
// gives null, which the hidden file's check relies on.
const FolderListing::Entry* entryNamed(const FolderListing& listing, const QString& name)
{
    for (const auto& entry : listing.entries) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

TEST(FolderListing, ListsEntriesWithTypeSizeAndDatesLinksNotFollowed)
{
    QTemporaryDir dir;
    test::writeFile(dir.filePath("a.m4a"), "12345");
    test::writeFile(dir.filePath(".hidden"), "x");
    QDir(dir.path()).mkdir("sub");
    QFile::link(dir.filePath("a.m4a"), dir.filePath("link.m4a"));
    const QDateTime past(QDate(2026, 9, 20), QTime(12, 0));
    // Set after the content is written, because writing would bring the date back to now.
    ASSERT_TRUE(FileDates::setModificationDate(dir.filePath("a.m4a"), past));

    const auto listing = FolderListing::list(dir.path());
    EXPECT_EQ(listing.outcome, FolderListing::Outcome::listed);
    // Four names were made, but the hidden one is left out.
    EXPECT_EQ(listing.entries.size(), 3u);
    EXPECT_FALSE(entryNamed(listing, ".hidden"));
    const auto* file = entryNamed(listing, "a.m4a");
    const auto* sub = entryNamed(listing, "sub");
    const auto* link = entryNamed(listing, "link.m4a");
    // Stops the test here if a name is missing, before the pointers are used below.
    ASSERT_TRUE(file && sub && link);
    EXPECT_EQ(file->type, FolderListing::Type::regular);
    EXPECT_EQ(sub->type, FolderListing::Type::directory);
    EXPECT_EQ(link->type, FolderListing::Type::symbolicLink);
    EXPECT_EQ(file->size, 5);
    EXPECT_EQ(file->modified, past);
    // Linux can't set a birth time: an earlier modification time stands for the creation.
    EXPECT_EQ(file->created, past);
    EXPECT_EQ(FileDates::creationDate(dir.filePath("a.m4a")), past);
    EXPECT_EQ(FileDates::modificationDate(dir.filePath("a.m4a")), past);
    // The folder kept its own dates, so its creation can't lie in the future.
    EXPECT_LE(*entryNamed(listing, "sub")->created, QDateTime::currentDateTimeUtc());
}

TEST(FolderListing, TellsAMissingFolderFromAFile)
{
    QTemporaryDir dir;
    test::writeFile(dir.filePath("file"), "x");
    EXPECT_EQ(FolderListing::list(dir.filePath("absent")).outcome, FolderListing::Outcome::missing);
    // A file in the folder's place and an empty path both count as missing. Only a real folder
    // without names is listed with no entries.
    EXPECT_EQ(FolderListing::list(dir.filePath("file")).outcome, FolderListing::Outcome::missing);
    EXPECT_EQ(FolderListing::list(QString()).outcome, FolderListing::Outcome::missing);
    QDir(dir.path()).mkdir("empty");
    const auto empty = FolderListing::list(dir.filePath("empty"));
    EXPECT_EQ(empty.outcome, FolderListing::Outcome::listed);
    EXPECT_TRUE(empty.entries.empty());
}

// Registered once more to run unprivileged: root may open any folder.
TEST(FolderListingUnprivileged, AFolderThatCantBeOpenedIsAccessDenied)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root can open every folder; checked by the unprivileged run";
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("locked");
    // Write and execute without read: the folder can be entered, but its names can't be listed.
    ASSERT_TRUE(QFile::setPermissions(dir.filePath("locked"), QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    const auto listing = FolderListing::list(dir.filePath("locked"));
    // Read permission returns before the checks, so that the temporary folder can be removed
    // whatever they find.
    QFile::setPermissions(dir.filePath("locked"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(listing.outcome, FolderListing::Outcome::accessDenied);
    // The outcome says it all here; no message comes with it.
    EXPECT_TRUE(listing.message.isEmpty());
}

} // namespace
} // namespace pm
