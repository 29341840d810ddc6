/*
 * Sets extended attributes on one temporary file and reads them back singly and as a whole map.
 * The attributes pile up as the test goes on, so what the length loop leaves on the file is part
 * of what the last comparison expects.
 */
#include "Platform/Xattr.h"

#include "FileFixtures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pm {
namespace {

TEST(Xattr, ReadsValuesShortAndLongWholeAndNothingOfAMissingOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("recording.m4a");
    test::writeFile(path, "audio");
    // Around the length that one call reads, and far past it.
    for (const int length : {0, 1, 255, 256, 257, 1000}) {
        SCOPED_TRACE(length);
        QByteArray value(length, Qt::Uninitialized);
        for (int i = 0; i < length; ++i)
            value[i] = char('a' + i % 26);
        ASSERT_EQ(Xattr::set(path, "value", value), 0);
        // At length 0 this tells an empty attribute from a missing one: std::nullopt doesn't equal
        // an empty array.
        EXPECT_EQ(Xattr::get(path, "value"), value);
        EXPECT_EQ(Xattr::all(path).value("value"), value);
    }
    EXPECT_EQ(Xattr::get(path, "missing"), std::nullopt);
    EXPECT_EQ(Xattr::get(dir.filePath("missing.m4a"), "value"), std::nullopt);
    // More names than one call lists.
    QMap<QString, QByteArray> named;
    for (int i = 0; i < 40; ++i)
        named.insert(QStringLiteral("com.northwick.parleyminder.attribute-%1").arg(i), QByteArray::number(i));
    for (auto it = named.cbegin(); it != named.cend(); ++it)
        ASSERT_EQ(Xattr::set(path, it.key(), it.value()), 0);
    // The loop's last value, 1000 bytes long, is still on the file, so the expected map holds 41
    // names.
    named.insert(QStringLiteral("value"), Xattr::get(path, "value").value_or(QByteArray()));
    EXPECT_EQ(Xattr::all(path), named);
}

} // namespace
} // namespace pm
