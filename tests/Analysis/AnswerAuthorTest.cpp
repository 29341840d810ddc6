/*
 * Checks the note of which model wrote an answer, kept as JSON in an extended attribute of the
 * answer's file. The encoded bytes are checked first, then writing and reading through a real
 * file, a symbolic link and a missing path. Reading gives nothing when the attribute is absent or
 * unreadable, while a failed write throws.
 */
#include "Analysis/AnswerAuthor.h"

#include "Platform/FileError.h"
#include "Platform/Xattr.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pm;

namespace {

// The file is closed, and its bytes written out, when the QFile goes out of scope at the return.
// The path is good only while the caller's QTemporaryDir lives, which removes the folder at its
// end.
QString makeFile(const QTemporaryDir& dir, const QString& name)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("# Answer\n");
    return path;
}

} // namespace

TEST(AnswerAuthor, EncodesNameModelAndOnlyAGivenLimit)
{
    // The bytes are compared exactly: keys in alphabetical order, the slash of a model id escaped
    // as "\/", and no "cutShort" key without a limit.
    EXPECT_EQ((AnswerAuthor{"Sonnet 4.5", "anthropic/claude-sonnet-4.5", std::nullopt}.encoded()),
              R"({"model":"anthropic\/claude-sonnet-4.5","name":"Sonnet 4.5"})");
    EXPECT_EQ((AnswerAuthor{"Opus", "opus", AnswerLimit::longestAnswer}.encoded()),
              R"({"cutShort":"longestAnswer","model":"opus","name":"Opus"})");
    EXPECT_EQ(AnswerAuthor::decode(R"({"name":"a","model":"b","cutShort":null,"other":1})"),
              (AnswerAuthor{"a", "b", std::nullopt}));
    // An unknown limit such as "tokens" makes the whole note unreadable, unlike a null one, which
    // counts as none.
    const char* unreadable[] = {R"({"name":"a","model":"b","cutShort":"tokens"})", R"({"name":"a"})",
                                R"({"name":"a","model":2})", "plain text", R"(["a","b"])"};
    for (const char* data : unreadable)
        EXPECT_FALSE(AnswerAuthor::decode(data)) << data;
}

TEST(AnswerAuthor, WrittenAndReadBackThroughTheAttribute)
{
    QTemporaryDir dir;
    const QString path = makeFile(dir, "Call - Summary.md");
    EXPECT_FALSE(AnswerAuthor::read(path));

    const AnswerAuthor first{"Gemini 2.5 Flash", "gemini-2.5-flash", AnswerLimit::context};
    first.write(path);
    EXPECT_EQ(AnswerAuthor::read(path), first);
    EXPECT_EQ(Xattr::get(path, AnswerAuthor::kAttributeName), first.encoded());

    // The second note has no limit, so reading it back equal shows that the first one's "context"
    // didn't stay behind.
    const AnswerAuthor second{"Sonnet", "sonnet", std::nullopt};
    second.write(path);
    EXPECT_EQ(AnswerAuthor::read(path), second);

    ASSERT_EQ(Xattr::set(path, AnswerAuthor::kAttributeName, "{\"name\":\"a\",\"model\":\"b\",\"cutShort\":\"x\"}"), 0);
    EXPECT_FALSE(AnswerAuthor::read(path));
    ASSERT_EQ(Xattr::set(path, AnswerAuthor::kAttributeName, "not json"), 0);
    EXPECT_FALSE(AnswerAuthor::read(path));
}

TEST(AnswerAuthor, FollowsASymbolicLinkToItsTarget)
{
    QTemporaryDir dir;
    const QString target = makeFile(dir, "target.md");
    const QString link = dir.filePath("link.md");
    ASSERT_TRUE(QFile::link(target, link));

    const AnswerAuthor author{"Opus 4.1", "claude-opus-4-1", AnswerLimit::model};
    author.write(link);
    EXPECT_EQ(Xattr::get(target, AnswerAuthor::kAttributeName), author.encoded());
    // Without following the link the attribute isn't found, so the note lies on the target and not
    // on the link itself.
    EXPECT_FALSE(Xattr::get(link, AnswerAuthor::kAttributeName, Xattr::Links::dontFollow));
    EXPECT_EQ(AnswerAuthor::read(link), author);
    EXPECT_EQ(AnswerAuthor::read(target), author);
}

TEST(AnswerAuthor, WritingToAMissingFileThrowsAWriteErrorNamingThePath)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("gone.md");
    try {
        AnswerAuthor{"a", "b", std::nullopt}.write(missing);
        // FAIL() returns from the test without throwing, so reaching this line can't be mistaken
        // for the expected error.
        FAIL() << "no error";
    } catch (const FileError& error) {
        EXPECT_EQ(error.operation(), FileError::Operation::write);
        EXPECT_EQ(error.path(), missing);
        EXPECT_EQ(error.code(), ENOENT);
    }
}
