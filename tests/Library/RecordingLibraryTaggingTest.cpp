#include "Library/RecordingLibrary.h"

#include "LibraryTestFiles.h"
#include "LiveLibraryFixture.h"
#include "Library/RecordingLibraryLinksChange.h"

#include <QScopeGuard>
#include <gtest/gtest.h>
#include <cerrno>
#include <condition_variable>
#include <mutex>

namespace pm {
namespace {

using test::LibraryFolder;
using test::waitUntil;

// What the scripted tags and attributes saw, shared with the library's background threads.
struct Disk {
    std::mutex mutex;
    QHash<QString, RecordingTags::Reading> tags;   // files whose tags hold an identity
    QSet<QString> unwritable;                      // their tag writes fail
    int attributeError = 0;                        // what every attribute write gives
    QStringList tagWrites;
    QList<std::pair<QString, QString>> attributes;   // (file, name) written
    QHash<QString, QByteArray> ids;
    QList<std::pair<QString, QString>> warnings;
    bool held = false;   // tag writes wait while it is set
    std::condition_variable released;

    static void install(const std::shared_ptr<Disk>& disk, RecordingLibrary::Seams& seams)
    {
        seams.readTags = [disk](const QString& path) -> std::optional<RecordingTags::Reading> {
            std::lock_guard lock(disk->mutex);
            const auto found = disk->tags.constFind(path);
            return found == disk->tags.cend() ? std::nullopt : std::optional(*found);
        };
        seams.writeTags = [disk](const RecordingIdentity& identity, const QString& name, const QString& path) {
            std::unique_lock lock(disk->mutex);
            disk->tagWrites.append(path);
            disk->released.wait(lock, [&] { return !disk->held; });
            if (disk->unwritable.contains(path))
                throw RecordingTags::TagError::cantCopy();
            disk->tags.insert(path, {identity, RecordingTags::title(identity, name)});
        };
        seams.setAttribute = [disk](const QString& path, const QString& name, const QByteArray& value) {
            std::lock_guard lock(disk->mutex);
            if (disk->attributeError)
                return disk->attributeError;
            disk->attributes.append({path, name});
            if (name == QLatin1String(RecordingIdentity::kIDAttribute))
                disk->ids.insert(path, value);
            return 0;
        };
        seams.log = [disk](ActivityEntry::Level level, const QString& message, const std::optional<QString>& details) {
            std::lock_guard lock(disk->mutex);
            if (level == ActivityEntry::Level::warning)
                disk->warnings.append({message, details.value_or(QString())});
        };
    }
    void hold(bool holding)
    {
        {
            std::lock_guard lock(mutex);
            held = holding;
        }
        released.notify_all();
    }
    QStringList writes()
    {
        std::lock_guard lock(mutex);
        return tagWrites;
    }
};

struct ScriptedAdoption {
    std::mutex mutex;
    QList<RecordingLinks::Tagging> toTag;
    void set(QList<RecordingLinks::Tagging> requests)
    {
        std::lock_guard lock(mutex);
        toTag = std::move(requests);
    }
};

class RecordingLibraryTaggingTest : public testing::Test {
protected:
    RecordingLibraryTaggingTest()
    {
        RecordingLibrary::Seams seams = test::scriptedSeams(std::make_shared<test::ScriptedListing>(), m_center);
        seams.readDuration = [](const QString&) { return std::optional<double>(); };
        seams.relink = [](const QString&, RecordingLinks::Reads&) { return QList<RecordingFiles::Move>(); };
        seams.adopt = [adoption = m_adoption](const QList<RecordingLibrary::Item>&, const RecordingLinks::Reads&) {
            std::lock_guard lock(adoption->mutex);
            return RecordingLinks::Adoption{{}, adoption->toTag};
        };
        Disk::install(m_disk, seams);
        m_library = std::make_unique<RecordingLibrary>(m_folder.path(), 0.05, seams);
        m_library->setLinksRecordings(true);
        m_library->setOnLinksChanged([this](const RecordingLibrary::LinksChange& change) { m_changes.append(change); });
    }

    RecordingLinks::Tagging request(const QString& name, bool needsNewID = false)
    {
        return {m_folder.file(name + QStringLiteral(".m4a")), name, RecordingIdentity::Role::recording(), std::nullopt,
                needsNewID};
    }

    // Lists once and waits for the tagging report it leads to.
    RecordingLibrary::LinksChange listAndWaitForReport()
    {
        const qsizetype before = m_changes.size();
        EXPECT_TRUE(test::refreshAndWait(*m_library));
        EXPECT_TRUE(waitUntil([&] { return m_changes.size() > before; }));
        return m_changes.isEmpty() ? RecordingLibrary::LinksChange{} : m_changes.back();
    }

    LibraryFolder m_folder;
    NotificationCenter m_center;
    std::shared_ptr<Disk> m_disk = std::make_shared<Disk>();
    std::shared_ptr<ScriptedAdoption> m_adoption = std::make_shared<ScriptedAdoption>();
    QList<RecordingLibrary::LinksChange> m_changes;
    std::unique_ptr<RecordingLibrary> m_library;
};

TEST_F(RecordingLibraryTaggingTest, AnUntaggedFileGetsAnIdentityOnceAndANewListingFollows)
{
    const RecordingLinks::Tagging untagged = request(QStringLiteral("2026-09-22 10.00 Weekly"));
    m_adoption->set({untagged});

    const auto change = listAndWaitForReport();
    EXPECT_EQ(change, RecordingLibrary::LinksChange::taggedFiles({untagged.url}, {}));
    EXPECT_EQ(m_disk->writes(), QStringList{untagged.url});
    EXPECT_EQ(m_disk->ids.value(untagged.url), m_disk->tags.value(untagged.url).identity.idText().toUtf8());
    // The listing that the run asks for brings the same request, which is not tried again.
    EXPECT_TRUE(waitUntil([&] { return m_library->listingCount() >= 2; }));
    test::turnEventLoop(100);
    EXPECT_EQ(m_disk->writes().size(), 1);
    EXPECT_EQ(m_changes.size(), 1);
}

TEST_F(RecordingLibraryTaggingTest, ItRefreshesUntilTheTaggingAndTheListingItAsksForHaveEnded)
{
    const RecordingLinks::Tagging untagged = request(QStringLiteral("2026-09-22 10.00 Weekly"));
    m_adoption->set({untagged});
    m_disk->hold(true);
    // Released on every way out: the library joins its tagging when it goes.
    const auto release = qScopeGuard([&] { m_disk->hold(false); });

    m_library->refresh();
    EXPECT_TRUE(m_library->isRefreshing()) << "from the request on";
    ASSERT_TRUE(waitUntil([&] { return m_library->listingCount() == 1 && !m_disk->writes().isEmpty(); }));
    test::turnEventLoop(50);
    EXPECT_TRUE(m_library->isRefreshing()) << "the listing ended, its tagging hasn't";

    m_disk->hold(false);
    ASSERT_TRUE(waitUntil([&] { return !m_library->isRefreshing(); }));
    EXPECT_EQ(m_changes.size(), 1);
    EXPECT_EQ(m_library->listingCount(), 2) << "the listing the tagging asked for has ended too";
}

TEST_F(RecordingLibraryTaggingTest, TagsThatAreRightOnlyGiveTheAttributesBack)
{
    const RecordingLinks::Tagging copied = request(QStringLiteral("2026-09-22 10.00 Weekly"));
    const RecordingIdentity identity{QUuid::createUuid(), RecordingIdentity::Role::recording()};
    m_disk->tags.insert(copied.url, {identity, RecordingTags::title(identity, copied.recordingName)});
    m_adoption->set({copied});

    EXPECT_EQ(listAndWaitForReport(), RecordingLibrary::LinksChange::taggedFiles({copied.url}, {}));
    EXPECT_TRUE(m_disk->writes().isEmpty()) << "the audio is not rewritten";
    EXPECT_EQ(m_disk->ids.value(copied.url), identity.idText().toUtf8());
    EXPECT_TRUE(m_disk->attributes.contains(
        std::pair(copied.url, QString::fromLatin1(RecordingIdentity::kTaggedTitleAttribute))));
}

TEST_F(RecordingLibraryTaggingTest, AFileThatCantBeTaggedFailsOnceAndAsksForNoListing)
{
    const RecordingLinks::Tagging broken = request(QStringLiteral("2026-09-22 10.00 Broken"));
    m_disk->unwritable.insert(broken.url);
    m_adoption->set({broken});

    const auto change = listAndWaitForReport();
    ASSERT_EQ(change.kind, RecordingLibrary::LinksChange::Kind::tagged);
    EXPECT_TRUE(change.tagged.isEmpty());
    ASSERT_EQ(change.failures.size(), 1);
    EXPECT_EQ(change.failures[0].url, broken.url);
    EXPECT_FALSE(change.failures[0].reason.isEmpty());
    test::turnEventLoop(100);
    EXPECT_EQ(m_library->listingCount(), 1);

    ASSERT_TRUE(test::refreshAndWait(*m_library));
    test::turnEventLoop(100);
    EXPECT_EQ(m_disk->writes().size(), 1);

    // Renamed: a new request, tried even though the old name failed.
    const RecordingLinks::Tagging renamed = request(QStringLiteral("2026-09-22 10.00 Fixed"));
    m_adoption->set({broken, renamed});
    EXPECT_EQ(listAndWaitForReport(), RecordingLibrary::LinksChange::taggedFiles({renamed.url}, {}));
}

TEST_F(RecordingLibraryTaggingTest, AFileSystemWithoutAttributesTagsNothingAndIsReportedOnce)
{
    m_disk->attributeError = ENOTSUP;
    const RecordingLinks::Tagging first = request(QStringLiteral("2026-09-22 10.00 One"));
    const RecordingLinks::Tagging second = request(QStringLiteral("2026-09-23 10.00 Two"));
    m_adoption->set({first, second});

    const auto change = listAndWaitForReport();
    EXPECT_TRUE(change.tagged.isEmpty());
    ASSERT_EQ(change.failures.size(), 2);
    EXPECT_TRUE(m_disk->writes().isEmpty()) << "no audio rewritten for attributes that can't stay";
    ASSERT_EQ(m_disk->warnings.size(), 1);
    EXPECT_EQ(m_disk->warnings[0].first, QStringLiteral("Can't tag the recordings"));
    EXPECT_TRUE(m_disk->warnings[0].second.startsWith(m_folder.path() + QStringLiteral(": ")));

    m_adoption->set({request(QStringLiteral("2026-09-24 10.00 Three"))});
    EXPECT_EQ(listAndWaitForReport().failures.size(), 1);
    EXPECT_EQ(m_disk->warnings.size(), 1);
}

TEST_F(RecordingLibraryTaggingTest, ARequestForANewIdGivesTheCopyAnotherId)
{
    const RecordingLinks::Tagging older = request(QStringLiteral("2026-09-22 10.00 Weekly"));
    const RecordingIdentity shared{QUuid::createUuid(), RecordingIdentity::Role::recording()};
    RecordingLinks::Tagging copy = request(QStringLiteral("2026-09-22 10.00 Weekly 2"), true);
    copy.identity = shared;
    m_adoption->set({copy});

    EXPECT_EQ(listAndWaitForReport(), RecordingLibrary::LinksChange::taggedFiles({copy.url}, {}));
    const QByteArray given = m_disk->ids.value(copy.url);
    EXPECT_FALSE(given.isEmpty());
    EXPECT_NE(given, shared.idText().toUtf8());
    (void)older;
}

} // namespace
} // namespace pm
