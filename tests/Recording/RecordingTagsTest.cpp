/*
 * Checks the tags that are written into MPEG-4 audio files. Most tests make a short real AAC file,
 * tag it with RecordingTags::write and look at the outcome through the program's own readers, the
 * raw metadata items or FFprobe. Writing goes through a hidden copy beside the file, so the tests
 * also compare bytes and count folder entries to show that a failure changes nothing and leaves
 * nothing behind. Damaged files are built box by box, to make sure that they are refused with a
 * clear message.
 */
#include "Recording/AudioFixtures.h"
#include "Recording/FileContents.h"
#include "Recording/MP4Boxes.h"
#include "Recording/MP4Metadata.h"
#include "Recording/RecordingTags.h"

#include "Platform/FileDates.h"
#include "Platform/Xattr.h"
#include "Core/AppVersion.h"
#include "Support/HangGuard.h"
#include "Support/MarkingTranslator.h"
#include "Support/NonFiles.h"
#include "Support/QtPrinters.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QUuid>
#include <gtest/gtest.h>

using namespace pm;

namespace {

using Attendee = RecordingTags::Attendee;
// The date prefix supplies the date item and the rest supplies the title, "Weekly sync".
const QString kName = QStringLiteral("2026-09-24 10.00 Weekly sync");

QString folder()
{
    // The random name gives each test an empty folder, which the tests that count its entries rely
    // on.
    const QString path = QDir::tempPath() + QStringLiteral("/tags-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QDir().mkpath(path);
    return path;
}

// Each call makes a new id, so a test that compares ids has to keep the result.
RecordingIdentity identity(RecordingIdentity::Role role = RecordingIdentity::Role::recording())
{
    return {QUuid::createUuid(), role};
}

// The encoder's gapless item as iTunes writes it: "----" with mean, name and data.
MP4MetadataItem gaplessItem()
{
    const QByteArray mean = MP4Boxes::makeFull("mean", "com.apple.iTunes");
    const QByteArray name = MP4Boxes::makeFull("name", "iTunSMPB");
    // The content starts with two 32-bit words, the value type (1 is UTF-8 text) and the locale,
    // so the text itself begins after 8 bytes.
    const QByteArray data = MP4Boxes::make("data", MP4Boxes::be32(1) + MP4Boxes::be32(0) + " 00000000 00000400");
    return {MP4MetadataItem::Place::ilst, MP4Boxes::make("----", mean + name + data)};
}

// A fresh AAC file carrying an artist item and the gapless item besides the encoder's own.
QString recordingWithOtherItems(const QString& dir, bool moovFirst = false)
{
    const QString plain = dir + QStringLiteral("/plain.m4a");
    test::writeTone(plain, 48000, {AudioEncoding::Container::m4a, 48000, 1, 96000, 16, moovFirst});
    // The encoder's own items are read first and handed on together with the added ones, so that
    // the finished file holds both.
    QList<MP4MetadataItem> items = MP4Metadata::read(plain).value();
    // The literal is split because a hex escape takes in all hex digits that follow: in one piece,
    // the A of ART would become part of the escape.
    items.append(MP4MetadataItem::text("\xA9" "ART", QStringLiteral("Ana Lima")));
    items.append(gaplessItem());
    const QString path = dir + QLatin1Char('/') + kName + QStringLiteral(".m4a");
    MP4Metadata::writeCopy(plain, path, items);
    QFile::remove(plain);
    return path;
}

QStringList identifiers(const QString& path)
{
    QStringList result;
    // The list has a name of its own because a loop straight over the value of the temporary
    // result would, before C++23, run on a destroyed object. Duplicates and file order are kept,
    // and callers check both.
    const QList<MP4MetadataItem> items = MP4Metadata::read(path).value();
    for (const MP4MetadataItem& item : items)
        result.append(item.identifier());
    return result;
}

// Returns the value of the first match. nullopt means that there is no such item, which differs
// from an item with an empty value.
std::optional<QByteArray> data(const QString& path, const char* key)
{
    const QList<MP4MetadataItem> items = MP4Metadata::read(path).value();
    for (const MP4MetadataItem& item : items)
        if (item.identifier() == QString::fromUtf8(key))
            return item.dataValue();
    return std::nullopt;
}

// Covers the three shapes an attendee can have: name and address, name only, address only. The
// names go beyond ASCII to test the encoding.
const QList<Attendee> kAttendees = {{QStringLiteral("Zoë Åberg-Núñez"), QStringLiteral("zoe@example.org")},
                                    {QStringLiteral("李雷"), std::nullopt},
                                    {QString(), QStringLiteral("only@example.org")}};

} // namespace

TEST(RecordingTags, TagErrorsSpeakTheUsersLanguage)
{
    test::MarkingTranslator translator("RecordingTags");
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    // Takes the translator out even if the test ends early. Left installed, it would put marks
    // around the messages that later tests compare in plain English.
    const auto uninstall = qScopeGuard([&] { QCoreApplication::removeTranslator(&translator); });
    // The marks show which parts were translated. An empty reason is replaced by a translated
    // sentence, hence the nested marks, while a given reason is inserted as it is.
    const struct {
        RecordingTags::TagError error;
        QString message;
    } cases[] = {
        {RecordingTags::TagError::cantCopy(), QStringLiteral("\u2039Linux can't copy this audio file with tags.\u203A")},
        {RecordingTags::TagError::copyFailed({}),
         QStringLiteral("\u2039Its copy with tags failed: \u2039it stopped.\u203A\u203A")},
        {RecordingTags::TagError::copyFailed(QStringLiteral("No space left on device")),
         QStringLiteral("\u2039Its copy with tags failed: No space left on device\u203A")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.error.localizedDescription(), c.message);
}

TEST(RecordingTags, FFprobeShowsTheTagsAndTheProgramReadsBackWhatItWrote)
{
    const QString dir = folder();
    const QString path = recordingWithOtherItems(dir);
    const RecordingIdentity written = identity();
    // 1.125 is exact in binary, so it makes 112.5 hundredths, a true half. It is stored as 113,
    // where rounding halves to even would give 112.
    const MicrophoneActivity activity({{1.125, 2.5}, {4, 6}});
    const MicrophoneActivity stored({{1.13, 2.5}, {4, 6}});   // whole hundredths, halves away from zero
    RecordingTags::write(written, kName, path, activity, kAttendees);

    const QString tags = test::probedTags(path);
    // The name holds local time and the tag holds UTC: in Europe/Berlin, 10.00 on this day becomes
    // 2026-09-24T08:00:00Z.
    const QString date = QDateTime(QDate(2026, 9, 24), QTime(10, 0)).toUTC().toString(Qt::ISODate);
    // Each line is searched with its line end, so that a longer value such as "Weekly sync -
    // Microphone" doesn't pass for the expected one.
    for (const QString& line : {QStringLiteral("title=Weekly sync"),
                                QStringLiteral("encoder=Parleyminder ") + AppVersion::current().version,
                                QStringLiteral("comment=Recorded with Parleyminder"), QStringLiteral("date=") + date,
                                QStringLiteral("PMid=") + written.idText(), QStringLiteral("PMrl=recording"),
                                QStringLiteral("artist=Ana Lima")})
        EXPECT_TRUE(tags.contains(line + QLatin1Char('\n'))) << line.toStdString() << "\nin:\n" << tags.toStdString();

    const auto reading = RecordingTags::read(path);
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->identity, written);
    EXPECT_EQ(reading->title, QStringLiteral("Weekly sync"));
    EXPECT_EQ(RecordingTags::readAttendees(path), kAttendees);
    EXPECT_EQ(RecordingTags::readActivity(path), stored);
    // Pins the stored form: whole hundredths of a second, keys in alphabetical order, no spaces.
    EXPECT_EQ(data(path, RecordingTags::activityKey), QByteArray("{\"i\":[[113,250],[400,600]],\"v\":1}"));
}

TEST(RecordingTags, RewritingKeepsOtherItemsTheAudioTheDatesAndTheAttributes)
{
    // With the movie box first, a change in its size moves the audio behind it, and the chunk
    // offsets have to move along. With the box last, the audio can stay where it is. Decoding the
    // file before and after shows whether the offsets are still right.
    for (const bool moovFirst : {false, true}) {
        SCOPED_TRACE(moovFirst ? "movie box first" : "movie box last");
        const QString dir = folder();
        const QString path = recordingWithOtherItems(dir, moovFirst);
        const std::vector<float> audio = test::decoded(path);
        // A fixed time that differs from the moment of the test, so the date can only match
        // afterwards if the write puts it back.
        const QDateTime modified = QDateTime(QDate(2026, 9, 24), QTime(11, 30, 15));
        ASSERT_TRUE(FileDates::setModificationDate(path, modified));
        ASSERT_EQ(Xattr::set(path, QStringLiteral("org.example.note"), "kept"), 0);
        const QByteArray oldBox = MP4Metadata::read(path).value().constFirst().box;

        const RecordingIdentity written = identity();
        RecordingTags::write(written, kName, path, MicrophoneActivity({{1, 2}}), kAttendees);
        // The second write meets the tags of the first, so it would produce duplicates if old
        // items were not taken out.
        RecordingTags::write(written, kName, path, std::nullopt, {});

        const QStringList ids = identifiers(path);
        for (const QString& key : RecordingTags::replaced())
            EXPECT_LE(ids.count(key), 1) << key.toStdString();
        EXPECT_FALSE(ids.contains(QString::fromUtf8(RecordingTags::gaplessKey)));
        EXPECT_EQ(ids.count(QStringLiteral("itsk/\u00A9ART")), 1);
        // Foreign items come before the newly written ones, so the artist ends up first.
        EXPECT_EQ(ids.indexOf(QStringLiteral("itsk/\u00A9ART")), 0) << ids.join(u' ').toStdString();
        // The first 8 bytes of a box are its size and type. Without them the search also finds old
        // content that was merely given another header, such as that of a free box.
        EXPECT_FALSE(test::contents(path).contains(oldBox.mid(8))) << "the old encoder item is left behind";
        EXPECT_EQ(test::decoded(path), audio);
        EXPECT_EQ(FileDates::modificationDate(path), modified);
        // Extended attributes belong to the file itself, not to its name, so a copy that takes the
        // file's place has them only if they are carried over.
        EXPECT_EQ(Xattr::get(path, QStringLiteral("org.example.note")), QByteArray("kept"));
        // The write also stores the identity and the title as attributes, next to the tags inside
        // the file.
        EXPECT_EQ(RecordingIdentity::read(path), written);
        EXPECT_EQ(RecordingIdentity::attribute(QString::fromLatin1(RecordingIdentity::kTaggedTitleAttribute), path),
                  QStringLiteral("Weekly sync"));
        EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
}

TEST(RecordingTags, CarriesTheActivityAndAttendeeBytesOverOnlyWhenNoneAreGiven)
{
    const QString dir = folder();
    const QString path = recordingWithOtherItems(dir);
    const RecordingIdentity written = identity();

    RecordingTags::write(written, kName, path, std::nullopt, {});
    EXPECT_FALSE(data(path, RecordingTags::activityKey));
    EXPECT_FALSE(data(path, RecordingTags::attendeesKey));

    // Bytes no writer of ours would make: carried over as they are.
    QList<MP4MetadataItem> items = MP4Metadata::read(path).value();
    // The encoder sorts its keys and writes no spaces, so decoding and encoding these values again
    // would change them and fail the checks below.
    items.append(MP4MetadataItem::raw("PMma", " {\"v\":1,\"i\":[]} "));
    items.append(MP4MetadataItem::raw("PMat", "{\"v\":1, \"a\":[{\"n\":\"\xC3\xA9\"}]}"));
    const QString prepared = dir + QStringLiteral("/prepared.m4a");
    MP4Metadata::writeCopy(path, prepared, items);
    // QFile::rename doesn't overwrite an existing file, so the old one has to go first; && keeps
    // that order.
    ASSERT_TRUE(QFile::remove(path) && QFile::rename(prepared, path));

    // No activity and an empty attendee list both count as "none given", so neither clears what
    // the file already holds.
    RecordingTags::write(written, kName, path, std::nullopt, {});
    EXPECT_EQ(data(path, RecordingTags::activityKey), QByteArray(" {\"v\":1,\"i\":[]} "));
    EXPECT_EQ(data(path, RecordingTags::attendeesKey), QByteArray("{\"v\":1, \"a\":[{\"n\":\"\xC3\xA9\"}]}"));

    // Given values replace the old bytes: 0.5 to 1 second becomes [50,100].
    RecordingTags::write(written, kName, path, MicrophoneActivity({{0.5, 1}}), {{QStringLiteral("Bo"), std::nullopt}});
    EXPECT_EQ(data(path, RecordingTags::activityKey), QByteArray("{\"i\":[[50,100]],\"v\":1}"));
    EXPECT_EQ(data(path, RecordingTags::attendeesKey), QByteArray("{\"a\":[{\"n\":\"Bo\"}],\"v\":1}"));
}

TEST(RecordingTags, AFailedCopyLeavesTheFileAsItWasAndNoTemporaryFile)
{
    const QString dir = folder();
    const QString path = recordingWithOtherItems(dir);
    const QByteArray before = test::contents(path);

    QString temporary;
    try {
        // The last argument is called with the path of the temporary copy. Throwing from it stands
        // for a failure after the work has begun, and the reason has to come out again inside a
        // TagError.
        RecordingTags::write(identity(), kName, path, std::nullopt, {}, [&](const QString& copy) {
            temporary = copy;
            throw MP4Metadata::Failure(QStringLiteral("the disk is full."));
        });
        FAIL() << "the write succeeded";
    } catch (const RecordingTags::TagError& error) {
        EXPECT_EQ(error.localizedDescription(), QStringLiteral("Its copy with tags failed: the disk is full."));
    }
    // The leading dot hides the copy, which is why the folder listing below asks for hidden files
    // too.
    EXPECT_TRUE(QFileInfo(temporary).fileName().startsWith(QStringLiteral(".tagging-")));
    EXPECT_EQ(test::contents(path), before);
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(path).fileName()});
    EXPECT_FALSE(RecordingTags::read(path));
}

TEST(RecordingTags, WhatIsntARegularFileReadsAsUntaggedAndIsNeverRewrittenWithoutWaitingOnIt)
{
    const QString dir = folder();
    const QStringList others = test::makeNonFiles(dir);
    ASSERT_EQ(others.size(), 3);
    for (const QString& path : others) {
        // Opening some non-files, such as a pipe that nobody writes to, can block without end. A
        // guard for each path names the one that hangs.
        const test::HangGuard guard("tags of " + path.toStdString());
        EXPECT_FALSE(MP4Metadata::read(path)) << path.toStdString();
        EXPECT_FALSE(RecordingTags::read(path));
        EXPECT_TRUE(RecordingTags::readAttendees(path).isEmpty());
        // The readers answer with nothing, but the writer has to throw, since its caller must
        // learn that no tags were stored.
        EXPECT_THROW(RecordingTags::write(identity(), kName, path, std::nullopt, {}), RecordingTags::TagError);
    }
    // QDir::System is needed to list entries such as pipes, sockets and broken links.
    EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(), 3)
        << "no temporary copy is left";
}

TEST(RecordingTags, RefusesAFragmentedFileWithACopyFailure)
{
    const QString dir = folder();
    const QString path = recordingWithOtherItems(dir);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    // The file was complete before, so the fragment box at its end is the only reason to refuse
    // it. The writer therefore has to look past the movie box.
    file.write(MP4Boxes::make("moof", MP4Boxes::makeFull("mfhd", MP4Boxes::be32(1))));
    file.close();
    const QByteArray before = test::contents(path);

    try {
        RecordingTags::write(identity(), kName, path, std::nullopt, {});
        FAIL() << "the write succeeded";
    } catch (const RecordingTags::TagError& error) {
        // The kind is copyFailed and not cantCopy, so the message can carry the reason.
        EXPECT_EQ(error.kind(), RecordingTags::TagError::Kind::copyFailed);
        EXPECT_EQ(error.localizedDescription(), QStringLiteral("Its copy with tags failed: fragmented MPEG-4 files can't be tagged."));
    }
    EXPECT_EQ(test::contents(path), before);
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// A chunk offset table too short for its own count ends the movie box: it is refused, not
// read past the end.
TEST(RecordingTags, RefusesAChunkOffsetTableShorterThanItsHeader)
{
    const QString dir = folder();
    const QString path = QDir(dir).filePath(QStringLiteral("short-table.m4a"));
    // This stco box is nothing but its 8-byte header: version, flags and entry count are all
    // missing. It sits at the usual depth inside the movie box, where a copy has to look for chunk
    // offsets.
    const QByteArray stbl = MP4Boxes::make("stbl", MP4Boxes::make("stco", {}));
    const QByteArray moov = MP4Boxes::make(
        "moov", MP4Boxes::make("trak", MP4Boxes::make("mdia", MP4Boxes::make("minf", stbl))));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(MP4Boxes::make("ftyp", "M4A ") + MP4Boxes::make("mdat", "sound") + moov);
    file.close();

    try {
        MP4Metadata::writeCopy(path, QDir(dir).filePath(QStringLiteral("copy.m4a")), {});
        FAIL() << "the copy succeeded";
    } catch (const MP4Metadata::Failure& error) {
        EXPECT_EQ(error.localizedDescription(), QStringLiteral("a chunk offset table is damaged."));
    }
}

// Size 0 means "to the end", which only a file's last top-level box may say: inside a
// container such a box would swallow the tag box added after it.
TEST(RecordingTags, RefusesABoxRunningToTheEndInsideAContainer)
{
    using MP4Boxes::be32;
    using MP4Boxes::make;
    // Twelve bytes: a size of 0, the type and four bytes of content.
    const QByteArray toTheEnd = be32(0) + "free" + "rest";
    const QByteArray ftyp = make("ftyp", "M4A ");
    const QByteArray mdat = make("mdat", "sound");
    // The table itself is valid, so the box running to the end is the only damage. Its one chunk
    // starts at byte 20: ftyp takes 8 + 4 = 12 bytes, and the header of mdat takes 8 more.
    const QByteArray stbl = make("stbl", MP4Boxes::makeFull("stco", be32(1) + be32(quint32(ftyp.size() + 8))));
    const auto trak = [&](const QByteArray& last) { return make("trak", make("mdia", make("minf", stbl)) + last); };
    // The bad box can go to two places: inside the metadata box after its items, or after the
    // metadata box in the user data.
    const auto udta = [&](const QByteArray& lastInMeta, const QByteArray& last) {
        const QByteArray title = make("\xA9" "nam", make("data", be32(1) + be32(0) + "Title"));
        return make("udta", MP4Boxes::makeFull("meta", make("ilst", title) + lastInMeta) + last);
    };
    // A copy must be refused in all four cases. Reading still works in the track case, because the
    // track's own size is right and the reader can step over it to the user data.
    const struct {
        const char* where;
        QByteArray moov;
        bool itemsReadable;  // reading looks into the user data only
    } cases[] = {
        {"movie box without user data", make("moov", trak({}) + toTheEnd), false},
        {"track", make("moov", trak(toTheEnd) + udta({}, {})), true},
        {"user data", make("moov", trak({}) + udta({}, toTheEnd)), false},
        {"metadata box", make("moov", trak({}) + udta(toTheEnd, {})), false},
    };
    const QString dir = folder();
    const QString path = QDir(dir).filePath(QStringLiteral("to-the-end.m4a"));
    const QString copy = QDir(dir).filePath(QStringLiteral("copy.m4a"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(ftyp + mdat + c.moov);
        file.close();
        // Clears away a copy that an earlier case may have left, so that each attempt starts
        // without one.
        QFile::remove(copy);

        EXPECT_EQ(MP4Metadata::read(path).has_value(), c.itemsReadable);
        try {
            MP4Metadata::writeCopy(path, copy, {MP4MetadataItem::text("\xA9" "nam", QStringLiteral("Weekly sync"))});
            ADD_FAILURE() << "the copy succeeded";
        } catch (const MP4Metadata::Failure& error) {
            EXPECT_EQ(error.localizedDescription(), QStringLiteral("a metadata box of the file is damaged."));
        }
    }
}

TEST(RecordingTags, TitlesFollowTheNameAndTheTrackKind)
{
    using Role = RecordingIdentity::Role;
    // The date prefix is dropped and a track's kind is added at the end. A name without a date is
    // used whole.
    const struct {
        Role role;
        QString name;
        QString title;
    } cases[] = {
        {Role::recording(), kName, QStringLiteral("Weekly sync")},
        {Role::trackOf(RecordedTrack::Kind::microphone), kName, QStringLiteral("Weekly sync - Microphone")},
        {Role::trackOf(RecordedTrack::Kind::systemAudio), kName, QStringLiteral("Weekly sync - System Audio")},
        {Role::recording(), QStringLiteral("Notes from Ana"), QStringLiteral("Notes from Ana")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RecordingTags::title(identity(c.role), c.name), c.title) << c.name.toStdString();
}

TEST(RecordingTags, ANameWithoutDateGivesNoDateItem)
{
    const QString dir = folder();
    const QString path = recordingWithOtherItems(dir);
    RecordingTags::write(identity(), QStringLiteral("Notes from Ana"), path, std::nullopt, {});
    // The recording has no start time to state here, so the item has to be left out instead of
    // being written empty.
    EXPECT_FALSE(identifiers(path).contains(QString::fromUtf8(RecordingTags::releaseDateKey)));
    EXPECT_EQ(RecordingTags::read(path)->title, QStringLiteral("Notes from Ana"));
}

TEST(RecordingTags, ReadsIdsAndRolesFromTheFileAsOutsideInput)
{
    const QString dir = folder();
    const QString path = recordingWithOtherItems(dir);
    const QList<MP4MetadataItem> base = MP4Metadata::read(path).value();
    const QUuid id = QUuid::createUuid();
    const QByteArray idText = id.toString(QUuid::WithoutBraces).toUtf8();
    // A bad id means no reading at all, but a missing, unknown or unusable role falls back to
    // recording. This is milder than RecordingIdentity::read, which gives nothing for such a role.
    // The length 8 is passed because the NUL would otherwise end the text after "edit:a".
    const struct {
        QByteArray id;
        std::optional<QByteArray> role;
        std::optional<RecordingIdentity::Role> expected;   // absent: no reading at all
    } cases[] = {
        {idText, "transcript", RecordingIdentity::Role::transcript()},
        {idText.toUpper(), "edit:Short", RecordingIdentity::Role::edit(QStringLiteral("Short"))},
        {idText, std::nullopt, RecordingIdentity::Role::recording()},
        {idText, "conductor", RecordingIdentity::Role::recording()},
        {idText, "analysis:../../elsewhere", RecordingIdentity::Role::recording()},
        {idText, QByteArray("edit:a\nb"), RecordingIdentity::Role::recording()},
        {idText, QByteArray("edit:a\0b", 8), RecordingIdentity::Role::recording()},
        {"not an id", "recording", std::nullopt},
        {"{" + idText + "}", "recording", std::nullopt},
        {"\xFF\xFE", "recording", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id.toStdString() + " " + c.role.value_or("-").toStdString());
        QList<MP4MetadataItem> items = base;
        // The raw items go in without the checks of the normal writer. Each case starts from the
        // untagged base list, so no id or role of an earlier case remains.
        items.append(MP4MetadataItem::raw("PMid", c.id));
        if (c.role)
            items.append(MP4MetadataItem::raw("PMrl", *c.role));
        const QString file = dir + QStringLiteral("/case.m4a");
        QFile::remove(file);
        MP4Metadata::writeCopy(path, file, items);
        const auto reading = RecordingTags::read(file);
        ASSERT_EQ(reading.has_value(), c.expected.has_value());
        if (reading) {
            EXPECT_EQ(reading->identity.id, id);
            EXPECT_EQ(reading->identity.role, *c.expected);
        }
    }
    EXPECT_FALSE(RecordingTags::read(dir + QStringLiteral("/missing.m4a")));
    EXPECT_TRUE(RecordingTags::readAttendees(dir + QStringLiteral("/missing.m4a")).isEmpty());
}

TEST(RecordingTags, DecodesOnlyVersionOneAttendeeLists)
{
    // An entry with neither name nor address is dropped, but an entry or a field of the wrong type
    // voids the whole list, as does another version or a missing "a". An empty list is a valid
    // result and differs from nullopt.
    const struct {
        QByteArray json;
        std::optional<QList<Attendee>> expected;
    } cases[] = {
        {R"({"a":[{"n":"Ana","e":"ana@example.org"},{"e":"x@example.org"},{}],"v":1})",
         QList<Attendee>{{QStringLiteral("Ana"), QStringLiteral("ana@example.org")}, {QString(), QStringLiteral("x@example.org")}}},
        {R"({"a":[],"v":1})", QList<Attendee>{}},
        {R"({"a":[{"n":"Ana"}],"v":2})", std::nullopt},
        {R"({"a":[3],"v":1})", std::nullopt},
        {R"({"a":[{"n":3}],"v":1})", std::nullopt},
        {R"({"v":1})", std::nullopt},
        {R"([1])", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RecordingTags::decodeAttendees(c.json), c.expected) << c.json.toStdString();
    // An address that is present but empty is written as "e":"", while an absent one leaves the
    // key out.
    EXPECT_EQ(RecordingTags::encodeAttendees({{QStringLiteral("Ana"), QString()}, {QStringLiteral("Bo"), std::nullopt}}),
              QByteArray(R"({"a":[{"e":"","n":"Ana"},{"n":"Bo"}],"v":1})"));
}
