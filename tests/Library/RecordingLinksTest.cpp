/*
 * Runs the relinking, the planning behind it and the adoption, mostly on real files whose identity
 * sits in extended attributes. Relinking finds companions by the id they share with a recording,
 * moves them to its current name and fills a map of what it read. A listing taken after those
 * moves then goes to the adoption, which stamps companions that carry no id yet and reports
 * recordings that need tagging. That order matters, because a listing made before the moves would
 * still hold the old paths. The planning is also tested alone, on entries built in memory.
 */
#include "Library/LibraryTestFiles.h"
#include "Library/RecordingLinks.h"
#include "Platform/Xattr.h"
#include "Recording/RecordingTags.h"

#include <QFileInfo>
#include <QUuid>
#include <gtest/gtest.h>

using namespace pm;
using Role = RecordingIdentity::Role;
using Move = RecordingFiles::Move;

namespace {

// The old name is a prefix of the new one, so a check that compared beginnings alone would take a
// file of the new name for one of the old.
const QString kOld = QStringLiteral("2026-09-24 10.00 Weekly sync");
const QString kNew = QStringLiteral("2026-09-24 10.00 Weekly sync with Ana");

// ASSERT_TRUE needs a function returning void, and its failure leaves just this helper: the
// calling test is marked failed but runs on.
void stamp(const QString& path, const QUuid& id, const Role& role)
{
    ASSERT_TRUE(RecordingIdentity::write({id, role}, path)) << path.toStdString();
}

// A recording with its transcript and one answer, all carrying the recording's identity.
QUuid recordingWithCompanions(const test::LibraryFolder& folder, const QString& base)
{
    // One id for all three files; it still ties them together once their names differ, while the
    // role tells them apart.
    const QUuid id = QUuid::createUuid();
    stamp(folder.make(base + QStringLiteral(".m4a")), id, Role::recording());
    stamp(folder.make(base + QStringLiteral(".txt")), id, Role::transcript());
    stamp(folder.make(base + QStringLiteral(" - Summary.md")), id, Role::analysis(QStringLiteral("Summary")));
    return id;
}

// Builds input for the planning without touching the disk, so paths and roles can be ones no real
// file has.
RecordingLinks::Entry entry(const QString& path, const QUuid& id, const Role& role) { return {path, {id, role}}; }

} // namespace

TEST(RecordingLinks, CompanionsFollowARecordingRenamedOutsideTheProgramOnce)
{
    const test::LibraryFolder folder;
    recordingWithCompanions(folder, kOld);
    // A rename keeps the extended attributes, so the recording carries its id to the new name
    // while both companions stay behind under the old one.
    ASSERT_TRUE(QFile::rename(folder.file(kOld + QStringLiteral(".m4a")), folder.file(kNew + QStringLiteral(".m4a"))));

    RecordingLinks::Reads reads;
    const QList<Move> moves = RecordingLinks::relink(folder.path(), reads);
    // The comparison is sensitive to order: the answer comes before the transcript because a space
    // sorts before a dot.
    const QList<Move> expected = {
        {folder.file(kOld + QStringLiteral(" - Summary.md")), folder.file(kNew + QStringLiteral(" - Summary.md"))},
        {folder.file(kOld + QStringLiteral(".txt")), folder.file(kNew + QStringLiteral(".txt"))},
    };
    EXPECT_EQ(moves, expected);
    EXPECT_EQ(folder.names(), (QStringList{kNew + QStringLiteral(" - Summary.md"), kNew + QStringLiteral(".m4a"),
                                           kNew + QStringLiteral(".txt")}));
    // The second pass gets the map the first one filled and still finds nothing to do, since the
    // companions already bear the recording's name.
    EXPECT_TRUE(RecordingLinks::relink(folder.path(), reads).isEmpty());
}

TEST(RecordingLinks, NeverMovesOverAFileOrWithoutExactlyOneRecording)
{
    // This folder need not exist: the planning learns which paths are taken from the callback it
    // is given.
    const QString dir = QStringLiteral("/recordings");
    const auto at = [&](const QString& name) { return dir + QLatin1Char('/') + name; };
    const QUuid id = QUuid::createUuid();
    const QUuid other = QUuid::createUuid();
    const auto mic = Role::trackOf(RecordedTrack::Kind::microphone);
    // In each row, "existing" holds the paths the callback reports as taken. With two microphone
    // tracks, Y and Z both want "X - Microphone.m4a"; Y comes first and gets it, and Z stays
    // although the callback calls the target free, so a plan must also count its own earlier
    // targets. With two recordings of one id, B.txt could follow either and therefore stays. A
    // target is built from the recording's whole base name plus the role's suffix: "X 2.m4a" gives
    // "X 2 - Microphone.m4a".
    const struct {
        const char* name;
        QList<RecordingLinks::Entry> entries;
        QStringList existing;
        QList<Move> moves;
    } cases[] = {
        {"a transcript renamed on its own",
         {entry(at(kOld + ".m4a"), id, Role::recording()), entry(at("Old.txt"), id, Role::transcript())},
         {},
         {{at("Old.txt"), at(kOld + ".txt")}}},
        {"the target exists",
         {entry(at(kNew + ".m4a"), id, Role::recording()), entry(at(kOld + ".txt"), id, Role::transcript())},
         {at(kNew + ".txt")},
         {}},
        {"no recording", {entry(at(kOld + ".txt"), other, Role::transcript())}, {}, {}},
        {"two recordings with one id",
         {entry(at("A.m4a"), id, Role::recording()), entry(at("A copy.m4a"), id, Role::recording()),
          entry(at("B.txt"), id, Role::transcript())},
         {},
         {}},
        {"two microphone tracks",
         {entry(at("X.m4a"), id, Role::recording()), entry(at("Y - Microphone.m4a"), id, mic),
          entry(at("Z - Microphone.m4a"), id, mic)},
         {},
         {{at("Y - Microphone.m4a"), at("X - Microphone.m4a")}}},
        {"a track numbered after the requested name",
         {entry(at("X 2.m4a"), id, Role::recording()), entry(at("X - Microphone 2.m4a"), id, mic)},
         {},
         {{at("X - Microphone 2.m4a"), at("X 2 - Microphone.m4a")}}},
        {"names that would leave the folder",
         {entry(at("X.m4a"), id, Role::recording()), entry(at("a.md"), id, Role::analysis(QStringLiteral("/../../etc/x"))),
          entry(at("b.txt"), id, Role::edit(QStringLiteral("../x"))), entry(at("c.txt"), id, Role::edit(QStringLiteral("a\nb"))),
          entry(QStringLiteral("/elsewhere/d.txt"), id, Role::transcript())},
         {},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<Move> moves = RecordingLinks::plan(c.entries, [&](const QString& path) { return c.existing.contains(path); });
        EXPECT_EQ(moves, c.moves);
        // Checks the rule apart from the table, so a row that wrongly expected a target outside
        // the folder would fail too.
        for (const Move& move : moves)
            EXPECT_EQ(QFileInfo(move.to).absolutePath(), dir);
    }
}

TEST(RecordingLinks, IgnoresRolesFromAttributesThatNameAnotherFolder)
{
    const test::LibraryFolder folder;
    const QUuid id = QUuid::createUuid();
    stamp(folder.make(QStringLiteral("X.m4a")), id, Role::recording());
    const QString answer = folder.make(QStringLiteral("answer.md"));
    // Written as raw attributes, so the role arrives as text from the file and not through a Role
    // object. The id is the recording's own, which leaves the role as the reason the answer stays
    // where it is.
    ASSERT_EQ(Xattr::set(answer, QString::fromLatin1(RecordingIdentity::kIDAttribute), id.toString(QUuid::WithoutBraces).toUpper().toUtf8()), 0);
    ASSERT_EQ(Xattr::set(answer, QString::fromLatin1(RecordingIdentity::kRoleAttribute), "analysis:/../../escaped"), 0);
    RecordingLinks::Reads reads;
    EXPECT_TRUE(RecordingLinks::relink(folder.path(), reads).isEmpty());
    EXPECT_TRUE(QFile::exists(answer));
}

TEST(RecordingLinks, FindsUntaggedFilesAndStampsCompanionsOnceTheRecordingHasItsId)
{
    const test::LibraryFolder folder;
    const QString recording = folder.make(kOld + QStringLiteral(".m4a"), test::local(2026, 9, 24, 10, 0));
    folder.make(kOld + QStringLiteral(".txt"));
    folder.make(kOld + QStringLiteral(" - Summary.md"));

    RecordingLibrary::Listing listing = RecordingLibrary::list(folder.path());
    // Three files make one item, because the transcript and the answer are listed with their
    // recording.
    ASSERT_EQ(listing.items.size(), 1);
    RecordingLinks::Adoption adoption = RecordingLinks::adopt(listing.items);
    // Nothing is stamped yet: the companions take their id from the recording, and it has none.
    EXPECT_EQ(adoption, (RecordingLinks::Adoption{{}, {{recording, kOld, Role::recording(), std::nullopt, false}}}));

    // What the library's tagging leaves behind: the identity and the tagged title.
    const RecordingIdentity identity{QUuid::createUuid(), Role::recording()};
    ASSERT_TRUE(RecordingIdentity::write(identity, recording));
    ASSERT_TRUE(RecordingIdentity::setAttribute(QString::fromLatin1(RecordingIdentity::kTaggedTitleAttribute),
                                                RecordingTags::title(identity, kOld), recording));
    listing = RecordingLibrary::list(folder.path());
    adoption = RecordingLinks::adopt(listing.items);
    // Here the transcript comes before the answer, unlike the relinking's moves, which follow the
    // order of names.
    EXPECT_EQ(adoption.stamped, (QStringList{folder.file(kOld + QStringLiteral(".txt")), folder.file(kOld + QStringLiteral(" - Summary.md"))}));
    EXPECT_TRUE(adoption.toTag.isEmpty());
    EXPECT_EQ(RecordingIdentity::read(folder.file(kOld + QStringLiteral(".txt"))), (RecordingIdentity{identity.id, Role::transcript()}));
    EXPECT_EQ(RecordingIdentity::read(folder.file(kOld + QStringLiteral(" - Summary.md"))),
              (RecordingIdentity{identity.id, Role::analysis(QStringLiteral("Summary"))}));

    // Renamed in the file manager: its tagged title no longer matches its name.
    ASSERT_TRUE(QFile::rename(recording, folder.file(kNew + QStringLiteral(".m4a"))));
    // The listing is taken again because the rename left the earlier one with a path that no
    // longer exists.
    listing = RecordingLibrary::list(folder.path());
    adoption = RecordingLinks::adopt(listing.items);
    ASSERT_EQ(adoption.toTag.size(), 1);
    // The identity is reported unchanged and no new id is asked for: a rename calls for a new
    // title, not for a new recording.
    EXPECT_EQ(adoption.toTag.first(), (RecordingLinks::Tagging{folder.file(kNew + QStringLiteral(".m4a")), kNew, Role::recording(), identity, false}));
}

TEST(RecordingLinks, ACopyMadeLaterGetsANewIdAndForeignOrTrackFilesAreLeftAlone)
{
    const test::LibraryFolder folder;
    const RecordingIdentity identity{QUuid::createUuid(), Role::recording()};
    // Uses EXPECT_TRUE because the lambda returns a path, and the ASSERT macros compile only where
    // nothing is returned.
    const auto tagged = [&](const QString& name, const QDateTime& created, const RecordingIdentity& carried) {
        const QString path = folder.make(name, created);
        EXPECT_TRUE(RecordingIdentity::write(carried, path));
        RecordingIdentity::setAttribute(QString::fromLatin1(RecordingIdentity::kTaggedTitleAttribute),
                                        RecordingTags::title(carried, QFileInfo(name).completeBaseName()), path);
        return path;
    };
    tagged(kNew + QStringLiteral(".m4a"), test::local(2026, 9, 24, 10, 0), identity);
    // Created two hours after the first, which makes this one the copy. Names alone would suggest
    // the reverse, since " copy.m4a" sorts before ".m4a".
    const QString copy = tagged(kNew + QStringLiteral(" copy.m4a"), test::local(2026, 9, 24, 12, 0), identity);
    const QUuid foreign = QUuid::createUuid();
    // Named like the recording's transcript but carrying another id, which the adoption must not
    // overwrite.
    stamp(folder.make(kNew + QStringLiteral(".txt")), foreign, Role::transcript());
    tagged(QStringLiteral("2026-09-25 09.00 Alone.m4a"), test::local(2026, 9, 25, 9, 0),
           {QUuid::createUuid(), Role::trackOf(RecordedTrack::Kind::microphone)});

    // The creation dates come from the files, or from what the pass's relinking read.
    for (const bool relinkedFirst : {false, true}) {
        // Both rounds see the same folder: the relinking has nothing to move here, and the
        // adoption reports the copy without giving it an id itself.
        SCOPED_TRACE(relinkedFirst ? "relinked first" : "read from the files");
        RecordingLinks::Reads reads;
        if (relinkedFirst)
            RecordingLinks::relink(folder.path(), reads);
        const RecordingLinks::Adoption adoption = RecordingLinks::adopt(RecordingLibrary::list(folder.path()).items, reads);
        EXPECT_TRUE(adoption.stamped.isEmpty());
        // The entry still holds the shared identity; the final true says that a new id is needed
        // in its place.
        EXPECT_EQ(adoption.toTag, (QList<RecordingLinks::Tagging>{{copy, kNew + QStringLiteral(" copy"), Role::recording(), identity, true}}));
        EXPECT_EQ(RecordingIdentity::read(folder.file(kNew + QStringLiteral(".txt")))->id, foreign);
    }
}

TEST(RecordingLinks, TheAdoptionTakesWhatTheRelinkingReadWhereItsMovesLeftTheFiles)
{
    const test::LibraryFolder folder;
    const QUuid id = recordingWithCompanions(folder, kOld);
    const QString recording = folder.file(kNew + QStringLiteral(".m4a"));
    ASSERT_TRUE(QFile::rename(folder.file(kOld + QStringLiteral(".m4a")), recording));
    // With the tagged title already matching the new name, the renamed recording stays out of the
    // files to tag, which leaves the fresh one alone there.
    ASSERT_TRUE(RecordingIdentity::setAttribute(QString::fromLatin1(RecordingIdentity::kTaggedTitleAttribute),
                                                RecordingTags::title({id, Role::recording()}, kNew), recording));
    const QString fresh = folder.make(QStringLiteral("2026-09-25 09.00 Fresh.m4a"));

    RecordingLinks::Reads reads;
    ASSERT_EQ(RecordingLinks::relink(folder.path(), reads).size(), 2);
    const QString transcript = folder.file(kNew + QStringLiteral(".txt"));
    // The map is keyed by path, so a move must carry its entry from the old name to the new;
    // otherwise the adoption would look up a path the map lacks.
    ASSERT_TRUE(reads.contains(transcript));
    EXPECT_EQ(reads[transcript].identity, (RecordingIdentity{id, Role::transcript()}));
    EXPECT_FALSE(reads.contains(folder.file(kOld + QStringLiteral(".txt"))));
    EXPECT_EQ(reads[fresh].identity, std::nullopt);

    const QList<RecordingLibrary::Item> items = RecordingLibrary::list(folder.path()).items;
    const RecordingLinks::Adoption expected{{}, {{fresh, QStringLiteral("2026-09-25 09.00 Fresh"), Role::recording(), std::nullopt, false}}};
    EXPECT_EQ(RecordingLinks::adopt(items, reads), expected);
    EXPECT_EQ(RecordingLinks::adopt(items), expected);

    // Stripped after the pass read it: the pass still knows it as identified, a new read doesn't.
    ASSERT_EQ(Xattr::remove(transcript, QString::fromLatin1(RecordingIdentity::kIDAttribute)), 0);
    // This call has to come before the one without the map, which stamps the transcript again and
    // so would hide whether the remembered identity was used.
    EXPECT_EQ(RecordingLinks::adopt(items, reads), expected);
    EXPECT_EQ(RecordingLinks::adopt(items).stamped, QStringList{transcript});
}
