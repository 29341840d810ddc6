// Names that are one file (hard links) in the recordings folder: neither the relinking nor the
// adoption acts on them, since whatever is written to one name lands in all and a rewrite parts
// them; the other files of the folder are relinked, stamped and tagged as before.

#include "Library/LibraryTestFiles.h"
#include "Library/RecordingLibrary.h"
#include "Library/RecordingLinks.h"
#include "Recording/RecordingIdentity.h"
#include "Support/NamesAndFiles.h"
#include "Support/QtPrinters.h"

#include <QFileInfo>
#include <QUuid>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace pm;
using Role = RecordingIdentity::Role;
using Move = RecordingFiles::Move;

namespace {

class SharedNamesFolder {
public:
    SharedNamesFolder()
    {
        // Three names of one identified recording, tagged for its first name's title, with a
        // transcript not stamped yet and one renamed away.
        recording("2026-09-24 10.00 Weekly sync.m4a", m_weekly, "Weekly sync");
        m_folder.make("2026-09-24 10.00 Weekly sync.txt");
        stamp(m_folder.make("Old weekly.txt"), m_weekly, Role::transcript());
        link("2026-09-24 10.00 Weekly sync.m4a", "2026-09-24 10.00 Weekly sync copy.m4a");
        link("2026-09-24 10.00 Weekly sync.m4a", "2026-09-25 09.00 Planning.m4a");
        // Two names of an untagged recording, with its transcript.
        m_folder.make("2026-09-26 10.00 Budget.m4a");
        m_folder.make("2026-09-26 10.00 Budget.txt");
        link("2026-09-26 10.00 Budget.m4a", "2026-09-26 10.00 Budget again.m4a");
        // A recording on its own whose renamed transcript and whose answer have second names.
        recording("2026-09-27 10.00 Review.m4a", m_review, "Review");
        stamp(m_folder.make("Old review.txt"), m_review, Role::transcript());
        link("Old review.txt", "Review notes.txt");
        m_folder.make("2026-09-27 10.00 Review - Summary.md");
        link("2026-09-27 10.00 Review - Summary.md", "Summary kept.md");
        // What is acted on as ever: an untagged recording, a renamed companion and an answer
        // not stamped yet of a recording of its own, and a copy of a recording (not a link).
        m_folder.make("2026-09-28 10.00 Untagged.m4a");
        recording("2026-09-29 10.00 Retro.m4a", m_retro, "Retro");
        stamp(m_folder.make("Old retro.txt"), m_retro, Role::transcript());
        m_folder.make("2026-09-29 10.00 Retro - Summary.md");
        recording("2026-09-30 10.00 Standup.m4a", m_standup, "Standup");
        recording("2026-09-30 10.00 Standup copy.m4a", m_standup, "Standup");
    }

    const test::LibraryFolder& folder() const { return m_folder; }
    QString at(const QString& name) const { return m_folder.file(name); }
    const QUuid& retro() const { return m_retro; }

private:
    static void stamp(const QString& path, const QUuid& id, const Role& role)
    {
        ASSERT_TRUE(RecordingIdentity::write({id, role}, path)) << path.toStdString();
    }
    void recording(const QString& name, const QUuid& id, const QString& taggedTitle)
    {
        const QString path = m_folder.make(name);
        stamp(path, id, Role::recording());
        ASSERT_TRUE(RecordingIdentity::setAttribute(QString::fromLatin1(RecordingIdentity::kTaggedTitleAttribute),
                                                    taggedTitle, path));
    }
    void link(const QString& from, const QString& to)
    {
        ASSERT_EQ(::link(QFile::encodeName(at(from)).constData(), QFile::encodeName(at(to)).constData()), 0);
    }

    test::LibraryFolder m_folder;
    QUuid m_weekly = QUuid::createUuid();
    QUuid m_review = QUuid::createUuid();
    QUuid m_retro = QUuid::createUuid();
    QUuid m_standup = QUuid::createUuid();
};

QStringList urlsOf(const QList<RecordingLinks::Tagging>& taggings, bool needsNewID)
{
    QStringList urls;
    for (const RecordingLinks::Tagging& tagging : taggings) {
        if (tagging.needsNewID == needsNewID)
            urls.append(QFileInfo(tagging.url).fileName());
    }
    std::sort(urls.begin(), urls.end());
    return urls;
}

} // namespace

TEST(RecordingLinksSharedFiles, NamesOfOneFileAreNeitherMovedStampedNorTaggedAndAreNamed)
{
    const SharedNamesFolder made;
    const auto at = [&](const QString& name) { return made.at(name); };
    const QStringList shared{"2026-09-24 10.00 Weekly sync copy.m4a", "2026-09-24 10.00 Weekly sync.m4a",
                             "2026-09-25 09.00 Planning.m4a",       "2026-09-26 10.00 Budget again.m4a",
                             "2026-09-26 10.00 Budget.m4a",         "2026-09-27 10.00 Review - Summary.md",
                             "Old review.txt",                      "Review notes.txt",
                             "Summary kept.md"};
    const auto sharedFiles = [&] {
        QStringList described = test::namesAndFiles(made.folder().path());
        described.erase(std::remove_if(described.begin(), described.end(),
                                       [&](const QString& line) { return !shared.contains(line.section(" #", 0, 0)); }),
                        described.end());
        return described;
    };
    const QStringList before = sharedFiles();
    ASSERT_EQ(before.size(), shared.size());

    RecordingLinks::Reads reads;
    const QList<Move> moves = RecordingLinks::relink(made.folder().path(), reads);
    EXPECT_EQ(moves, (QList<Move>{{at("Old retro.txt"), at("2026-09-29 10.00 Retro.txt")}}))
        << "only the recording of its own file has its transcript follow it";
    const RecordingLibrary::Listing listing = RecordingLibrary::list(made.folder().path());
    ASSERT_EQ(listing.status, RecordingLibrary::Status::ready());
    const RecordingLinks::Adoption adoption = RecordingLinks::adopt(listing.items, reads);

    EXPECT_EQ(adoption.stamped, QStringList{at("2026-09-29 10.00 Retro - Summary.md")});
    EXPECT_EQ(urlsOf(adoption.toTag, false), QStringList{"2026-09-28 10.00 Untagged.m4a"});
    EXPECT_EQ(urlsOf(adoption.toTag, true), QStringList{"2026-09-30 10.00 Standup copy.m4a"})
        << "a copy still gets an id of its own";
    const QList<QStringList> sets{
        {at("2026-09-24 10.00 Weekly sync copy.m4a"), at("2026-09-24 10.00 Weekly sync.m4a"),
         at("2026-09-25 09.00 Planning.m4a")},
        {at("2026-09-26 10.00 Budget again.m4a"), at("2026-09-26 10.00 Budget.m4a")},
        {at("2026-09-27 10.00 Review - Summary.md"), at("Summary kept.md")},
        {at("Old review.txt"), at("Review notes.txt")},
    };
    EXPECT_EQ(adoption.shared, sets);
    EXPECT_EQ(sharedFiles(), before) << "no name of a shared file got an attribute or lost its file";
    EXPECT_EQ(RecordingIdentity::read(at("2026-09-24 10.00 Weekly sync.txt")), std::nullopt);
    EXPECT_EQ(RecordingIdentity::read(at("2026-09-26 10.00 Budget.txt")), std::nullopt);

    // Without what the relinking read, the adoption lists the folder for the files' other names.
    const RecordingLinks::Adoption again = RecordingLinks::adopt(RecordingLibrary::list(made.folder().path()).items);
    EXPECT_TRUE(again.stamped.isEmpty());
    EXPECT_EQ(urlsOf(again.toTag, false), QStringList{"2026-09-28 10.00 Untagged.m4a"});
    EXPECT_EQ(urlsOf(again.toTag, true), QStringList{"2026-09-30 10.00 Standup copy.m4a"});
    EXPECT_EQ(again.shared, sets);
    EXPECT_EQ(sharedFiles(), before);
}
