// The window over a recordings folder where some recordings are hard links of one another:
// listed twice, it tags and moves nothing of them and says once which names share a file,
// while a recording of its own file is tagged as ever.

#include "Library/RecordingLibrarySeams.h"
#include "MainWindow/Frame/MainWindowRig.h"
#include "Recording/AudioFixtures.h"
#include "Recording/RecordingTags.h"
#include "Support/NamesAndFiles.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <mutex>
#include <unistd.h>

namespace pm::test {
namespace {

// The library's writes of tags and attributes, noted as they go through to the files.
struct NotedWrites {
    std::mutex mutex;
    QStringList files;   // each write's file name, tags and attributes alike

    static RecordingLibrary::Seams seams(const std::shared_ptr<NotedWrites>& noted)
    {
        RecordingLibrary::Seams seams = RecordingLibrary::Seams::production();
        seams.writeTags = [noted, write = seams.writeTags](const RecordingIdentity& identity, const QString& name,
                                                            const QString& path) {
            noted->note(path);
            write(identity, name, path);
        };
        seams.setAttribute = [noted, set = seams.setAttribute](const QString& path, const QString& name,
                                                                const QByteArray& value) {
            noted->note(path);
            return set(path, name, value);
        };
        return seams;
    }
    void note(const QString& path)
    {
        std::lock_guard lock(mutex);
        const QString name = QFileInfo(path).fileName();
        if (!files.contains(name))
            files.append(name);
    }
    QStringList written()
    {
        std::lock_guard lock(mutex);
        return files;
    }
};

TEST(MainWindowController, NamesThatShareOneFileAreToldOnceAndNeitherTaggedNorMoved)
{
    MainWindowRig rig;
    const QString folder = qEnvironmentVariable("TMPDIR") + "/Shared recordings";
    ASSERT_TRUE(QDir().mkpath(folder));
    rig.app.model->settings().setOutputFolder(folder);
    const auto at = [&](const QString& name) { return folder + "/" + name; };
    const auto link = [&](const QString& from, const QString& to) {
        ASSERT_EQ(::link(QFile::encodeName(at(from)).constData(), QFile::encodeName(at(to)).constData()), 0);
    };
    const auto text = [&](const QString& name) {
        QFile file(at(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[00:00:01] Ann: Budget first.\n");
    };
    // Two hard-linked recordings, tagged with their first name's identity, and a third name of
    // them; a transcript by the first name and one renamed away, both of its identity.
    const RecordingIdentity budget{QUuid::createUuid(), RecordingIdentity::Role::recording()};
    writeTone(at("2025-03-04 10.30 Budget.m4a"), 48000);
    RecordingTags::write(budget, "2025-03-04 10.30 Budget", at("2025-03-04 10.30 Budget.m4a"), std::nullopt, {});
    link("2025-03-04 10.30 Budget.m4a", "2025-03-04 10.30 Budget copy.m4a");
    link("2025-03-04 10.30 Budget.m4a", "2025-03-05 09.00 Planning.m4a");
    text("2025-03-04 10.30 Budget.txt");
    text("Notes.txt");
    ASSERT_TRUE(RecordingIdentity::write({budget.id, RecordingIdentity::Role::transcript()}, at("Notes.txt")));
    // Two names of a recording made before identities, with its transcript.
    writeTone(at("2025-03-06 08.00 Standup.m4a"), 48000);
    link("2025-03-06 08.00 Standup.m4a", "2025-03-06 08.00 Standup again.m4a");
    text("2025-03-06 08.00 Standup.txt");
    // A recording of its own file, made before identities: it is tagged.
    writeTone(at("2025-03-07 11.00 Review.m4a"), 48000);
    const QString review = "2025-03-07 11.00 Review.m4a";
    QStringList before = namesAndFiles(folder);
    before.erase(std::remove_if(before.begin(), before.end(), [&](const QString& line) { return line.startsWith(review); }),
                 before.end());

    auto noted = std::make_shared<NotedWrites>();
    RecordingLibrary::Seams seams = NotedWrites::seams(noted);
    rig.controller.reset();
    MainWindowController::Services services = rig.services();
    services.librarySeams = &seams;
    rig.controller = std::make_unique<MainWindowController>(*rig.app.model, rig.analyses, services);
    MainWindowController& controller = *rig.controller;
    controller.show();
    ASSERT_TRUE(spinUntil([&] { return controller.library().listingCount() >= 1 && !controller.library().isRefreshing(); },
                          30000));
    ASSERT_TRUE(RecordingIdentity::read(at(review))) << "a recording of its own file is tagged";
    EXPECT_EQ(noted->written(), QStringList{review});
    const int listings = controller.library().listingCount();
    controller.library().refresh();
    ASSERT_TRUE(spinUntil(
        [&] { return controller.library().listingCount() > listings && !controller.library().isRefreshing(); }, 30000));

    EXPECT_EQ(noted->written(), QStringList{review}) << "no tag or attribute is written after the first listing";
    QStringList after = namesAndFiles(folder);
    after.erase(std::remove_if(after.begin(), after.end(), [&](const QString& line) { return line.startsWith(review); }),
                after.end());
    EXPECT_EQ(after, before) << "every name keeps its file and its attributes: nothing moved";
    const QStringList told = rig.logged().filter("more than one name");
    EXPECT_EQ(told, QStringList{"2 files have more than one name: they are neither tagged nor renamed\n"
                                "2025-03-04 10.30 Budget copy.m4a = 2025-03-04 10.30 Budget.m4a = 2025-03-05 09.00 Planning.m4a\n"
                                "2025-03-06 08.00 Standup again.m4a = 2025-03-06 08.00 Standup.m4a"});
    EXPECT_TRUE(rig.logged().filter("follow").isEmpty()) << rig.logged().join("\n").toStdString();
    EXPECT_EQ(controller.library().items().size(), 6) << "every name is still listed";
}

} // namespace
} // namespace pm::test
