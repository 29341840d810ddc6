#include "Foundation/JSONWriter.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace pm;

TEST(JSONWriter, WritesSortedKeysCompactWithPlatformLayout)
{
    const QJsonObject object{{"message", "a/b \"q\"\n"}, {"category", "app"}, {"n", 1.5}, {"i", 3}, {"list", QJsonArray{true, QJsonValue()}}};
    EXPECT_EQ(JSONWriter::write(object), R"({"category":"app","i":3,"list":[true,null],"message":"a/b \"q\"\n","n":1.5})");
    EXPECT_EQ(JSONWriter::write(QJsonObject{{"p", "/x"}}, {.escapeSlashes = true}), R"({"p":"\/x"})");
}

TEST(JSONWriter, PrettyLayoutAndControlCharacters)
{
    const QJsonObject object{{"b", QJsonArray{1, 2}}, {"a", QString(QChar(0x1f)) + QStringLiteral("é")}};
    EXPECT_EQ(JSONWriter::write(object, {.pretty = true}),
              QByteArray("{\n  \"a\" : \"\\u001f\xc3\xa9\",\n  \"b\" : [\n    1,\n    2\n  ]\n}"));
    EXPECT_EQ(JSONWriter::number(0.1), "0.1");
    EXPECT_EQ(JSONWriter::number(-250.0), "-250");
}

TEST(JSONWriter, UnpairedSurrogatesAreEscapedAndPairsWrittenAsUTF8)
{
    const QString text = QString(QChar(0xDC00)) + QStringLiteral("a\U0001F600") + QChar(0xD800);
    EXPECT_EQ(JSONWriter::write(QJsonArray{text}), QByteArray("[\"\\udc00a\xf0\x9f\x98\x80\\ud800\"]"));
}
