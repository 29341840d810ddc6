/*
 * Checks the cutting of a member's list out of JSON bytes, without its brackets, along with the
 * number of its elements. The text must keep the sender's spacing and escapes, and must mean the
 * same as the list Qt reads from the whole document.
 */
#include "Foundation/JSONListText.h"

#include "Support/QtPrinters.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace pm;

TEST(JSONListText, GivesTheElementsOfAMembersListAsTheyWereSent)
{
    // The last of two equal keys counts, even if it holds no list. A key written with an escape
    // gives no result, also after a plain one: Qt takes both for the same key, so [1,2] would no
    // longer be the member's value.
    const struct {
        const char* name;
        QByteArray object;
        // None means that no list can be given; an empty list has a text, of no bytes.
        std::optional<QByteArray> text;
        qsizetype count;
    } cases[] = {
        {"compact", R"({"models":[{"a":1},{"b":[2,3]}]})", QByteArray(R"({"a":1},{"b":[2,3]})"), 2},
        {"pretty, among other members",
         "{\n  \"next\": \"t\",\n  \"models\": [\n    {\"a\": \"x]\\\"}\"},\n    7\n  ]\n}\n",
         QByteArray("{\"a\": \"x]\\\"}\"},\n    7"), 2},
        {"empty", R"({"models":[ ]})", QByteArray(), 0},
        {"the last of two", R"({"models":[1],"models":[2,3,4]})", QByteArray("2,3,4"), 3},
        {"a nested member of that name", R"({"inner":{"models":[1]}})", std::nullopt, 0},
        {"not a list", R"({"models":{"a":[1]}})", std::nullopt, 0},
        {"a number", R"({"models":1})", std::nullopt, 0},
        {"a list, then a number", R"({"models":[1],"models":2})", std::nullopt, 0},
        {"a key written otherwise", R"({"mod\u0065ls":[1]})", std::nullopt, 0},
        {"a key written otherwise after the list", R"({"models":[1,2],"mod\u0065ls":[3,4]})", std::nullopt, 0},
        {"a list, not an object", R"([{"models":[1]}])", std::nullopt, 0},
        {"cut short", R"({"models":[1,2)", std::nullopt, 0},
        {"not JSON", "models", std::nullopt, 0},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const std::optional<JSONListText::Elements> elements = JSONListText::of(test.object, QLatin1String("models"));
        ASSERT_EQ(elements.has_value(), test.text.has_value());
        if (elements) {
            EXPECT_EQ(elements->text.toByteArray(), *test.text);
            EXPECT_EQ(elements->count, test.count);
            const QJsonArray read = QJsonDocument::fromJson(test.object).object().value("models").toArray();
            // With the brackets put back the elements form a list again, also when there are none.
            EXPECT_EQ(QJsonDocument::fromJson("[" + elements->text.toByteArray() + "]").array(), read);
        }
    }
}
