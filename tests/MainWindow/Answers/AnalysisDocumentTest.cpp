/*
 * Writes answers of up to a few megabytes to disk, reads them back through AnalysisDocument::read
 * and compares the result with decoding the same bytes in one go. A result must carry either a
 * text or an error that mentions UTF-8, never both and never neither.
 */
#include "MainWindow/Answers/AnalysisDocument.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pm;

// A long answer is read a block at a time: a character may fall across two blocks, and one
// cut off at the file's end is no text.
TEST(AnalysisDocument, ReadsALongAnswerWhereverItsCharactersFallAndRefusesOneCutOff)
{
    const QByteArray twoBytes = QStringLiteral("é").toUtf8();
    const QByteArray threeBytes = QStringLiteral("€").toUtf8();
    const QByteArray fourBytes = QStringLiteral("😀").toUtf8();
    const struct {
        const char* name;
        // The plain bytes in front shift where the characters start. After "xxx", four-byte
        // characters start at 3, 7, 11 and so on, so a block ending at a multiple of four cuts one
        // after its first byte; after "xx" the cut comes after the second byte, and after "x"
        // after the third.
        QByteArray bytes;
        bool readable;
    } cases[] = {
        {"two-byte characters across blocks", "x" + twoBytes.repeated(1'500'000), true},
        {"three-byte characters across blocks", threeBytes.repeated(1'000'000) + "\n", true},
        {"four-byte characters cut after their first byte", "xxx" + fourBytes.repeated(300'000), true},
        {"four-byte characters cut after their second byte", "xx" + fourBytes.repeated(300'000), true},
        {"four-byte characters cut after their third byte", "x" + fourBytes.repeated(300'000), true},
        {"a byte order mark first", "\xEF\xBB\xBF" + twoBytes.repeated(10), true},
        {"a character cut off at the end", "x" + twoBytes.repeated(600'000) + twoBytes.left(1), false},
        {"two bytes of a three-byte character at the end", threeBytes.repeated(400'000) + threeBytes.left(2), false},
        {"three bytes of a four-byte character at the end", fourBytes.repeated(300'000) + fourBytes.left(3), false},
        {"one byte of a four-byte character at the end", "x" + fourBytes.left(1), false},
        {"a stray byte in the middle", twoBytes.repeated(600'000) + "\xFF" + twoBytes.repeated(600'000), false},
    };
    QTemporaryDir folder;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const QString path = folder.filePath(QStringLiteral("answer.md"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(test.bytes);
        // Closing writes out what QFile still buffers; read is given only the path and would miss
        // those bytes.
        file.close();
        const AnalysisDocument::Contents contents = AnalysisDocument::read(path);
        if (test.readable) {
            ASSERT_TRUE(contents.text.has_value()) << contents.error.value_or(QString()).toStdString();
            // Comparing inside EXPECT_TRUE keeps a failure from printing both texts in full. The
            // expected text has no byte order mark, so read has to drop the leading one.
            EXPECT_TRUE(*contents.text == QString::fromUtf8(test.bytes).remove(QChar(0xFEFF)))
                << "the text as a whole decoding gives it";
            EXPECT_FALSE(contents.error.has_value());
        } else {
            EXPECT_FALSE(contents.text.has_value());
            ASSERT_TRUE(contents.error.has_value());
            EXPECT_TRUE(contents.error->contains(QStringLiteral("UTF-8"))) << contents.error->toStdString();
        }
    }
}
