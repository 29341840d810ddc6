/*
 * Checks how a recording's id and role are kept in a file's extended attributes and read back. The
 * tests set the RecordingIdentity calls against raw xattr calls: after a write they look at the
 * stored bytes, and before a read they plant bytes that the writer itself might not produce.
 * Refusals are expected as false or an empty result, not as exceptions. The files lie in the
 * fixture's temporary folder, and since gtest builds a new fixture object for each test, no
 * attribute carries over from one test to the next.
 */
#include "Recording/RecordingIdentity.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/xattr.h>

namespace pm {
namespace {

using Role = RecordingIdentity::Role;

class IdentityFiles : public ::testing::Test {
protected:
    // Creates an empty file, which is closed when the local QFile goes out of scope. EXPECT is
    // used because a fatal ASSERT returns without a value and so does not compile in a function
    // that returns a QString.
    QString make(const QString& name)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }

    // Raw access under the names the file system stores, as getfattr shows them.
    static std::optional<QByteArray> raw(const QString& path, const char* name)
    {
        // A value longer than this buffer makes lgetxattr fail, so it would come back as nullopt,
        // like a missing attribute. An attribute that exists but is empty has size 0 and gives an
        // empty array instead.
        char buffer[1024];
        const ssize_t size = ::lgetxattr(QFile::encodeName(path).constData(), name, buffer, sizeof buffer);
        return size < 0 ? std::nullopt : std::optional(QByteArray(buffer, size));
    }

    // The fatal assertion leaves only this helper: the test is marked as failed but goes on. Flag
    // 0 creates the attribute or replaces it, so a test may plant several values in turn.
    static void setRaw(const QString& path, const char* name, const QByteArray& value)
    {
        ASSERT_EQ(::lsetxattr(QFile::encodeName(path).constData(), name, value.constData(), size_t(value.size()), 0), 0);
    }

    QTemporaryDir m_dir;
};

TEST_F(IdentityFiles, ATranscriptCarriesItsIdAndRoleUnderTheUserNamespace)
{
    const QString transcript = make("2026-09-24 10.00 Teams meeting.txt");
    const RecordingIdentity identity{QUuid::createUuid(), Role::transcript()};
    ASSERT_TRUE(RecordingIdentity::write(identity, transcript));
    const auto id = raw(transcript, "user.com.northwick.parleyminder.recording-id");
    ASSERT_TRUE(id);
    // The id is stored in upper case without braces: 32 hex digits and 4 hyphens make the 36 bytes
    // checked next.
    EXPECT_EQ(*id, identity.id.toString(QUuid::WithoutBraces).toUpper().toUtf8());
    EXPECT_EQ(id->size(), 36);
    EXPECT_EQ(*id, id->toUpper());
    EXPECT_EQ(raw(transcript, "user.com.northwick.parleyminder.role"), QByteArray("transcript"));
    EXPECT_EQ(RecordingIdentity::read(transcript), identity);
}

TEST_F(IdentityFiles, EveryRoleReadsBackEqual)
{
    // This list and the one below are matched by index, so a new role needs its text at the same
    // position.
    const QList<Role> roles = {
        Role::recording(),
        Role::trackOf(RecordedTrack::Kind::microphone),
        Role::trackOf(RecordedTrack::Kind::systemAudio),
        Role::transcript(),
        Role::analysis("Summary: next steps"),
        Role::edit("Sauber – ohne Füllwörter"),
    };
    const QStringList raws = {"recording",           "track:microphone", "track:systemAudio", "transcript",
                              "analysis:Summary: next steps", "edit:Sauber – ohne Füllwörter"};
    for (qsizetype i = 0; i < roles.size(); ++i) {
        // Each role gets a file and an id of its own, so that a value left by the previous round
        // can't satisfy the read.
        const QString path = make(QString("file %1").arg(i));
        const RecordingIdentity identity{QUuid::createUuid(), roles[i]};
        EXPECT_EQ(roles[i].rawValue(), raws[i]);
        EXPECT_EQ(Role::fromRaw(raws[i]), roles[i]);
        ASSERT_TRUE(RecordingIdentity::write(identity, path));
        EXPECT_EQ(RecordingIdentity::read(path), identity) << raws[i].toStdString();
    }
    // The same name under another prefix is another role, and the name takes part in the hash.
    EXPECT_NE(Role::edit("A"), Role::analysis("A"));
    EXPECT_NE(qHash(Role::edit("A")), qHash(Role::edit("B")));
}

TEST_F(IdentityFiles, RefusesRoleTextsThatAreNoRole)
{
    // Matching is exact: other letter case, a leading space, a bare prefix and a prefix with an
    // empty name are all refused.
    const QStringList texts = {"Recording", "Transcript", "track:Microphone", "track:systemaudio", "track:",
                               "edit:", "analysis:", "edit", "", " transcript"};
    for (const QString& text : texts)
        EXPECT_FALSE(Role::fromRaw(text)) << text.toStdString();
    // Only the first colon separates prefix and name, so the name here is "a:b".
    EXPECT_EQ(Role::fromRaw("edit:a:b"), Role::edit("a:b"));
}

// The name of an edited copy or answer becomes part of a file name when the recording is
// relinked: a name that could leave the folder or cut the name short is no role.
TEST_F(IdentityFiles, RefusesCompanionNamesThatCantBeFileNames)
{
    // The NUL is joined on as a QChar because it would end a plain literal. The last four cases
    // cover line breaks, among them U+2029 and U+0085, which a check for \n and \r alone would let
    // through.
    const QStringList unsafe = {"edit:../../etc/passwd", "analysis:a/b", QString("edit:a") + QChar(0) + "b",
                                "edit:two\nlines", "analysis:cr\r", "edit:para\u2029graph", "edit:next\u0085line"};
    const QString path = make("unsafe.md");
    // A valid id is in place from the start, so only the role can make the reads below fail.
    setRaw(path, "user.com.northwick.parleyminder.recording-id", "6F9619FF-8B86-D011-B42D-00CF4FC964FF");
    for (const QString& text : unsafe) {
        EXPECT_FALSE(Role::fromRaw(text)) << text.toStdString();
        setRaw(path, "user.com.northwick.parleyminder.role", text.toUtf8());
        EXPECT_FALSE(RecordingIdentity::read(path));
    }
    // The file exists, so the role alone causes the refusal, and the check has to come before the
    // id is stored: the next line expects no id.
    EXPECT_FALSE(RecordingIdentity::write({QUuid::createUuid(), Role::edit("a/b")}, make("written.txt")));
    EXPECT_FALSE(raw(m_dir.filePath("written.txt"), "user.com.northwick.parleyminder.recording-id"));
}

TEST_F(IdentityFiles, ReadsOnlyCompleteValidIdentities)
{
    const QString path = make("a.m4a");
    EXPECT_FALSE(RecordingIdentity::read(path));
    setRaw(path, "user.com.northwick.parleyminder.recording-id", "6f9619ff-8b86-d011-b42d-00cf4fc964ff");
    EXPECT_FALSE(RecordingIdentity::read(path));   // no role yet
    setRaw(path, "user.com.northwick.parleyminder.role", "recording");
    const auto lower = RecordingIdentity::read(path);
    ASSERT_TRUE(lower);
    EXPECT_EQ(lower->id, QUuid::fromString(QStringLiteral("6F9619FF-8B86-D011-B42D-00CF4FC964FF")));

    // The role stays valid here, so only the id varies. QUuid::fromString accepts the braced form,
    // so it takes a stricter check than a successful parse to refuse it.
    for (const QByteArray& bad : {QByteArray("not a uuid"), QByteArray("{6f9619ff-8b86-d011-b42d-00cf4fc964ff}"),
                                  QByteArray("")}) {
        setRaw(path, "user.com.northwick.parleyminder.recording-id", bad);
        EXPECT_FALSE(RecordingIdentity::read(path)) << bad.constData();
    }
}

TEST_F(IdentityFiles, AttributesAreUTF8TextAndEmptyMeansAbsent)
{
    const QString path = make("a.m4a");
    const QString title = "Wöchentliche Runde";
    EXPECT_TRUE(RecordingIdentity::setAttribute(RecordingIdentity::kTaggedTitleAttribute, title, path));
    EXPECT_EQ(raw(path, "user.com.northwick.parleyminder.tagged-title"), title.toUtf8());
    EXPECT_EQ(RecordingIdentity::attribute(RecordingIdentity::kTaggedTitleAttribute, path), title);
    // The attribute exists with size 0, yet it has to read as absent.
    setRaw(path, "user.com.northwick.parleyminder.tagged-title", "");
    EXPECT_FALSE(RecordingIdentity::attribute(RecordingIdentity::kTaggedTitleAttribute, path));
    // The bytes 0xFF and 0xFE never occur in UTF-8. The result must be empty, not a title with
    // replacement characters.
    setRaw(path, "user.com.northwick.parleyminder.tagged-title", "\xff\xfe");
    EXPECT_FALSE(RecordingIdentity::attribute(RecordingIdentity::kTaggedTitleAttribute, path));
}

TEST_F(IdentityFiles, FailsQuietlyWithoutAFile)
{
    const RecordingIdentity identity{QUuid::createUuid(), Role::recording()};
    EXPECT_FALSE(RecordingIdentity::read(m_dir.filePath("missing.m4a")));
    EXPECT_FALSE(RecordingIdentity::write(identity, m_dir.filePath("missing.m4a")));
    // A relative or empty path has the same quiet outcome as a missing file.
    EXPECT_FALSE(RecordingIdentity::read("relative.m4a"));
    EXPECT_FALSE(RecordingIdentity::write(identity, "relative.m4a"));
    EXPECT_FALSE(RecordingIdentity::write(identity, ""));
}

TEST_F(IdentityFiles, ASymbolicLinkGetsNoIdentity)
{
    const QString target = make("target.m4a");
    const QString link = m_dir.filePath("link.m4a");
    ASSERT_TRUE(QFile::link(target, link));
    const RecordingIdentity identity{QUuid::createUuid(), Role::recording()};
    ASSERT_TRUE(RecordingIdentity::write(identity, target));
    EXPECT_FALSE(RecordingIdentity::read(link));
    // Linux allows user attributes on regular files and directories but not on symbolic links. A
    // write that followed the link would succeed and give the target a new id and the transcript
    // role, which the last check would notice.
    EXPECT_FALSE(RecordingIdentity::write({QUuid::createUuid(), Role::transcript()}, link));
    EXPECT_EQ(RecordingIdentity::read(target), identity);
}

TEST_F(IdentityFiles, AFailedIdLeavesTheRoleAlone)
{
    const QString link = m_dir.filePath("dangling.m4a");
    ASSERT_TRUE(QFile::link(m_dir.filePath("nowhere"), link));
    EXPECT_FALSE(RecordingIdentity::write({QUuid::createUuid(), Role::recording()}, link));
    EXPECT_FALSE(raw(link, "user.com.northwick.parleyminder.role"));
}

} // namespace
} // namespace pm
