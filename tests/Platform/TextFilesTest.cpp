/*
 * Runs TextFiles and Xattr against real files: atomic rewrites, new files, reads, user attributes
 * and the sweep of left temporaries. Each test has a fixture of its own and so a fresh folder,
 * which it fills with put and looks at again with bytes and allNames. Those helpers go round the
 * code under test, and listing the whole folder shows a temporary file that was left behind.
 * Failures are expected in three shapes: a FileError from writes and the strict read, an empty
 * result from the lenient reads, and an errno number from Xattr.
 */
#include "Platform/FileDates.h"
#include "Platform/FileError.h"
#include "Platform/Paths.h"
#include "Platform/TextFiles.h"
#include "Platform/Xattr.h"
#include "Support/HangGuard.h"
#include "Support/NonFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace pm;

namespace {

class TextFilesTest : public testing::Test {
protected:
    QString path(const QString& name) const { return m_folder.filePath(name); }

    // Writes with plain QFile, so that the starting state doesn't depend on TextFiles. The file is
    // closed on return, so the bytes are on disk for the next step. A failed ASSERT leaves this
    // helper only; the calling test goes on, marked as failed.
    void put(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    QByteArray bytes(const QString& name) const
    {
        QFile file(path(name));
        // The marker keeps a file that can't be opened apart from an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QStringList allNames() const
    {
        // Hidden brings in names with a leading dot, such as the .writing- temporaries, and System
        // brings in FIFOs, sockets and dangling links. Without them the checks for leftovers would
        // miss what they look for.
        return QDir(m_folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                               QDir::Name);
    }

    QTemporaryDir m_folder{Paths::temporaryDirectory() + "/textfiles-XXXXXX"};
};

// Looks at the path itself and not through a link. If lstat fails, info stays zeroed and the mode
// is 0, which the checks for 0600 and 0640 don't accept. The mask drops the file type and keeps
// the permission and special bits.
mode_t fileModeOf(const QString& path)
{
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

} // namespace

TEST_F(TextFilesTest, ARewriteKeepsUserAttributesAndPermissions)
{
    put("talk.txt", "old");
    ASSERT_EQ(Xattr::set(path("talk.txt"), "com.northwick.parleyminder.id", "ABC"), 0);
    ASSERT_EQ(Xattr::set(path("talk.txt"), "com.northwick.parleyminder.role", "transcript"), 0);
    ::chmod(QFile::encodeName(path("talk.txt")).constData(), 0640);

    // A rewrite that puts a new file in the old one's place loses attributes and mode unless it
    // carries them over, so both are set beforehand and compared afterwards.
    TextFiles::writeAtomically(path("talk.txt"), QStringLiteral("new text · ü"));

    EXPECT_EQ(bytes("talk.txt"), QStringLiteral("new text · ü").toUtf8());
    const QMap<QString, QByteArray> expected{{"com.northwick.parleyminder.id", "ABC"},
                                             {"com.northwick.parleyminder.role", "transcript"}};
    EXPECT_EQ(Xattr::all(path("talk.txt")), expected);
    EXPECT_EQ(fileModeOf(path("talk.txt")), 0640u);
    EXPECT_EQ(allNames(), QStringList{"talk.txt"});  // no temporary file left behind
}

TEST_F(TextFilesTest, ANewFileGetsNoAttributesAndUsualPermissions)
{
    TextFiles::writeAtomically(path("new.txt"), "text");
    EXPECT_EQ(bytes("new.txt"), "text");
    EXPECT_TRUE(Xattr::all(path("new.txt")).isEmpty());
    // Asks just for the owner's read and write bits, since those for group and others depend on
    // the umask. No execute bit may be set for anyone.
    EXPECT_EQ(fileModeOf(path("new.txt")) & 0600, 0600u);
    EXPECT_EQ(fileModeOf(path("new.txt")) & 0111, 0u);
}

TEST_F(TextFilesTest, ALinkKeepsPointingAtTheRewrittenFile)
{
    put("target.txt", "old");
    ASSERT_EQ(Xattr::set(path("target.txt"), "kept", "yes"), 0);
    ASSERT_TRUE(QFile::link(path("target.txt"), path("link.txt")));

    // Replacing the path as given would turn the link into a regular file and leave the target
    // with its old text, so the write has to land on the target.
    TextFiles::writeAtomically(path("link.txt"), "through the link");

    EXPECT_TRUE(QFileInfo(path("link.txt")).isSymLink());
    EXPECT_EQ(bytes("target.txt"), "through the link");
    EXPECT_EQ(Xattr::get(path("target.txt"), "kept"), QByteArray("yes"));
}

TEST_F(TextFilesTest, AFailedWriteThrowsAndLeavesNothingBehind)
{
    ASSERT_TRUE(QDir(m_folder.path()).mkdir("folder"));
    try {
        TextFiles::writeAtomically(path("folder"), "text");
        // FAIL returns from the test, so the checks after the try block run only when the error
        // was thrown.
        FAIL() << "a folder can't be replaced by a text file";
    } catch (const FileError& error) {
        EXPECT_EQ(error.operation(), FileError::Operation::write);
        EXPECT_FALSE(error.localizedDescription().isEmpty());
    }
    EXPECT_TRUE(QFileInfo(path("folder")).isDir());
    EXPECT_EQ(allNames(), QStringList{"folder"});
    // Here the parent folder is missing, so there is no place for a file at all.
    EXPECT_THROW(TextFiles::writeAtomically(path("missing/file.txt"), "text"), FileError);
}

// A name taken by a file, a dangling link or a folder is never replaced, and no temporary file stays.
TEST_F(TextFilesTest, ANewFileNeverReplacesWhatHoldsTheName)
{
    TextFiles::writeNew(path("copy.txt"), QStringLiteral("first · ü"));
    EXPECT_EQ(bytes("copy.txt"), QStringLiteral("first · ü").toUtf8());
    EXPECT_EQ(fileModeOf(path("copy.txt")) & 0600, 0600u);

    // The link's target doesn't exist, so a check that follows links would call the name free, and
    // a write through the link would create nowhere.txt. That file is looked for at the end.
    ASSERT_TRUE(QFile::link(path("nowhere.txt"), path("dangling.txt")));
    ASSERT_TRUE(QDir(m_folder.path()).mkdir("folder"));
    for (const char* taken : {"copy.txt", "dangling.txt", "folder"}) {
        SCOPED_TRACE(taken);
        try {
            TextFiles::writeNew(path(taken), "second");
            FAIL() << "the name was taken";
        } catch (const FileError& error) {
            EXPECT_EQ(error.operation(), FileError::Operation::write);
            // The same code is expected for a file, a link and a folder, so a caller can tell a
            // taken name from other failures and try another one.
            EXPECT_EQ(error.code(), EEXIST);
        }
    }
    EXPECT_EQ(bytes("copy.txt"), QStringLiteral("first · ü").toUtf8());
    EXPECT_FALSE(QFileInfo::exists(path("nowhere.txt")));
    EXPECT_EQ(allNames(), (QStringList{"copy.txt", "dangling.txt", "folder"}));
    EXPECT_THROW(TextFiles::writeNew(path("missing/file.txt"), "text"), FileError);
}

TEST_F(TextFilesTest, ReadingGivesUTF8TextOrNothing)
{
    // The two bytes c3 a9 are one é, while a lone e9 opens a longer sequence that never follows
    // and makes the file invalid as UTF-8.
    put("plain.txt", "caf\xc3\xa9");
    put("bom.txt", "\xef\xbb\xbfhi");
    put("latin1.txt", "caf\xe9");
    EXPECT_EQ(TextFiles::readUTF8(path("plain.txt")), QStringLiteral("café"));
    // The byte order mark is kept as the character U+FEFF, so the text has three characters and
    // not two.
    EXPECT_EQ(TextFiles::readUTF8(path("bom.txt")), QString(QChar(0xfeff)) + "hi");
    EXPECT_FALSE(TextFiles::readUTF8(path("latin1.txt")));
    EXPECT_FALSE(TextFiles::readUTF8(path("missing.txt")));
    EXPECT_FALSE(TextFiles::readUTF8(m_folder.path()));
    for (const QString& other : test::makeNonFiles(m_folder.path(), "txt")) {
        // Opening a FIFO that has no writer can block for good; the guard is set anew for each
        // path and carries its name.
        const test::HangGuard guard("reading " + other.toStdString());
        EXPECT_FALSE(TextFiles::readUTF8(other)) << other.toStdString();
    }
    // Three text files were put and three other entries made; missing.txt must not have come into
    // being by reading.
    EXPECT_EQ(allNames().size(), 6) << "the FIFO, the socket and the link were made";
}

TEST_F(TextFilesTest, TheStrictReadGivesTheSameTextOrThrowsTheSystemsReason)
{
    put("plain.txt", "caf\xc3\xa9");
    put("bom.txt", "\xef\xbb\xbfhi");
    put("latin1.txt", "caf\xe9");
    // Ends after the first of the two bytes of é, so the fault shows only at the end of the file.
    put("cut.txt", "caf\xc3");
    for (const char* name : {"plain.txt", "bom.txt"})
        EXPECT_EQ(TextFiles::readUTF8OrThrow(path(name)), TextFiles::readUTF8(path(name))) << name;
    struct Case {
        QString path;
        QString description;
    };
    const Case cases[] = {
        {path("latin1.txt"), "“latin1.txt” couldn't be read. Its text isn't valid UTF-8."},
        {path("cut.txt"), "“cut.txt” couldn't be read. Its text isn't valid UTF-8."},
        {path("missing.txt"), "“missing.txt” couldn't be read. No such file or directory."},
        {m_folder.path(), "“" + QFileInfo(m_folder.path()).fileName() + "” isn't a regular file."},
    };
    for (const Case& c : cases) {
        try {
            TextFiles::readUTF8OrThrow(c.path);
            ADD_FAILURE() << "read " << c.path.toStdString();
        } catch (const FileError& error) {
            // The whole sentence is compared, so a change of wording has to be made here too. The
            // folder gets a sentence of its own in place of a system reason.
            EXPECT_EQ(error.localizedDescription(), c.description);
            EXPECT_EQ(error.path(), c.path);
        }
    }
}

TEST_F(TextFilesTest, ReadingBytesGivesTheWholeFileOrNothing)
{
    QByteArray large;
    // Since 7 and 256 share no factor, all 256 byte values occur, zero among them, in the order 0,
    // 7, 14 up to 252, then 3. Lost, shifted or zero-ended data would show.
    for (int i = 0; i < 100000; ++i)
        large.append(char(i * 7 % 256));
    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {
        {"empty.txt", ""},
        {"latin1.txt", "caf\xe9"},
        {"large.bin", large},   // beyond one read
    };
    for (const auto& file : files) {
        put(file.name, file.bytes);
        // The empty file must give an empty array, which is a result, unlike the absent one for a
        // missing file.
        EXPECT_EQ(TextFiles::readBytes(path(file.name)), file.bytes) << file.name;
    }
    // The system's own files report no size and are read to their end all the same.
    const std::optional<QByteArray> status = TextFiles::readBytes(QStringLiteral("/proc/self/status"));
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(status->contains("Umask:"));
    EXPECT_FALSE(TextFiles::readBytes(path("missing.txt")));
    EXPECT_FALSE(TextFiles::readBytes(m_folder.path()));
    for (const QString& other : test::makeNonFiles(m_folder.path(), "bin")) {
        const test::HangGuard guard("reading " + other.toStdString());
        EXPECT_FALSE(TextFiles::readBytes(other)) << other.toStdString();
    }
}

TEST_F(TextFilesTest, AttributesAreUserOnesNamedWithoutThePrefix)
{
    put("file", "x");
    const QString file = path("file");
    // The length is given because the literal begins with a zero byte and would otherwise be taken
    // as empty.
    EXPECT_EQ(Xattr::set(file, "a", QByteArray("\x00\x01", 2)), 0);
    EXPECT_EQ(Xattr::set(file, "b", ""), 0);
    EXPECT_EQ(Xattr::get(file, "a"), QByteArray("\x00\x01", 2));
    // An attribute with an empty value exists; it must not look like the missing c below.
    EXPECT_EQ(Xattr::get(file, "b"), QByteArray(""));
    EXPECT_FALSE(Xattr::get(file, "c"));
    EXPECT_EQ(Xattr::all(file).keys(), (QStringList{"a", "b"}));
    EXPECT_EQ(Xattr::remove(file, "a"), 0);
    // Removing it a second time reports the system's code for an absent attribute, not success.
    EXPECT_EQ(Xattr::remove(file, "a"), ENODATA);
    EXPECT_FALSE(Xattr::get(path("missing"), "a"));
    EXPECT_TRUE(Xattr::all(path("missing")).isEmpty());
    EXPECT_EQ(Xattr::set(path("missing"), "a", "v"), ENOENT);
}

TEST_F(TextFilesTest, AttributesFollowALinkOnlyWhenAsked)
{
    put("file", "x");
    ASSERT_TRUE(QFile::link(path("file"), path("link")));
    // Linux keeps no user attributes on links themselves.
    EXPECT_NE(Xattr::set(path("link"), "role", "t"), 0);
    // The refused call must not have reached the target by way of the link.
    EXPECT_FALSE(Xattr::get(path("file"), "role"));
    EXPECT_EQ(Xattr::set(path("link"), "role", "t", Xattr::Links::follow), 0);
    EXPECT_EQ(Xattr::get(path("file"), "role"), QByteArray("t"));
    EXPECT_EQ(Xattr::get(path("link"), "role", Xattr::Links::follow), QByteArray("t"));
    // Without follow the link itself is asked, and it has no such attribute even though its target
    // now does.
    EXPECT_FALSE(Xattr::get(path("link"), "role"));
    EXPECT_EQ(Xattr::all(path("link"), Xattr::Links::follow).value("role"), QByteArray("t"));
}

TEST_F(TextFilesTest, OnlyOurOwnTemporariesLeftForAMinuteAreSwept)
{
    // One reading of the clock serves the file dates and the limit, so a slow run can't shift a
    // file across it. Old files are 120 seconds back, the limit 60.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDateTime old = now.addSecs(-120);
    // A file goes when its name is .writing- followed by exactly six ASCII letters or digits and
    // it is old enough. The name with ä has six letters too, so its alphabet alone keeps it. Its
    // literal is in two pieces because \xA4 would otherwise swallow the hex digits bc123.
    const struct {
        const char* name;
        bool isOld;
        bool goes;
    } files[] = {
        {".writing-aB3xYz", true, true},
        {".writing-Qw12er", false, false},   // a write of now may still be running
        {".writing-abc12", true, false},     // one letter short
        {".writing-abc1234", true, false},   // one letter too many
        {".writing-abc-12", true, false},
        {"writing-abc123", true, false},
        {".writing-abc123.txt", true, false},
        {".Writing-abc123", true, false},
        {".writing-\xC3\xA4" "bc123", true, false},   // a letter mkstemp never gives
        {"2026-09-24 10.00 Call.txt", true, false},
    };
    for (const auto& file : files) {
        put(QString::fromUtf8(file.name), "text");
        // Set after the writing, which would give the file the current date again.
        ASSERT_TRUE(FileDates::setModificationDate(path(QString::fromUtf8(file.name)), file.isOld ? old : now));
    }
    // A folder and a link by our name are no temporary files of ours.
    ASSERT_TRUE(QDir(m_folder.path()).mkdir(".writing-dir123"));
    ASSERT_TRUE(QFile::link(path("writing-abc123"), path(".writing-lnk123")));

    EXPECT_EQ(TextFiles::removeLeftTemporaries(m_folder.path(), now.addSecs(-60)), QStringList{".writing-aB3xYz"});
    QStringList kept;
    for (const auto& file : files) {
        if (!file.goes)
            kept.append(QString::fromUtf8(file.name));
    }
    kept << ".writing-dir123" << ".writing-lnk123";
    // Both lists are sorted by the same call, since the table is in no order and the folder
    // listing may rank letter case and punctuation differently.
    kept.sort();
    QStringList names = allNames();
    names.sort();
    EXPECT_EQ(names, kept);
    // A folder that doesn't exist has nothing to sweep and raises no error.
    EXPECT_TRUE(TextFiles::removeLeftTemporaries(path("missing"), now).isEmpty());
}
