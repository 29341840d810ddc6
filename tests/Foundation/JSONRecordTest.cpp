#include "Foundation/JSONRecord.h"

#include "Support/QtPrinters.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>
#include <gtest/gtest.h>

using namespace pm;

namespace {

// The description of the error the reading threw, or "read" when it threw none.
QString outcome(const std::function<void()>& reading)
{
    try {
        reading();
    } catch (const JSONRecord::Error& error) {
        return error.localizedDescription();
    }
    return "read";
}

} // namespace

TEST(JSONRecord, AbsentAndNullAreNoneWhileAnotherKindNamesTheKeyByItsPath)
{
    const QByteArray document = R"({"text":"t","number":2.5,"whole":3,"flag":true,"texts":["a","b"],"list":[1],
        "object":{"inner":{"deep":"x"}},"null":null})";
    const JSONRecord record = JSONRecord::parse(document);
    const JSONRecord inner = *record.requiredRecord("object").record("inner");
    struct Case {
        const char* name;
        std::function<void()> reading;
        QString outcome;
    };
    const Case cases[] = {
        {"text", [&] { EXPECT_EQ(record.string("text"), QString("t")); }, "read"},
        {"a number", [&] { EXPECT_EQ(record.number("number"), 2.5); }, "read"},
        {"a whole number", [&] { EXPECT_EQ(record.integer("whole"), 3); }, "read"},
        {"true or false", [&] { EXPECT_EQ(record.boolean("flag"), true); }, "read"},
        {"texts",
         [&] {
             EXPECT_EQ(record.stringList("texts"), (QStringList{"a", "b"}));
         },
         "read"},
        {"a list", [&] { EXPECT_EQ(record.array("list")->size(), 1); }, "read"},
        {"missing", [&] { EXPECT_EQ(record.string("missing"), std::nullopt); }, "read"},
        {"null", [&] { EXPECT_EQ(record.integer("null"), std::nullopt); }, "read"},
        {"a number as text", [&] { record.string("number"); }, "\u201Cnumber\u201D isn't text"},
        {"text as a number", [&] { record.number("text"); }, "\u201Ctext\u201D isn't a number"},
        {"a fraction as a whole number", [&] { record.integer("number"); }, "\u201Cnumber\u201D isn't a whole number"},
        {"a number as true or false", [&] { record.boolean("whole"); }, "\u201Cwhole\u201D isn't true or false"},
        {"numbers as texts", [&] { record.stringList("list"); }, "\u201Clist\u201D isn't a list of texts"},
        {"an object as a list", [&] { record.array("object"); }, "\u201Cobject\u201D isn't a list"},
        {"text as an object", [&] { record.record("text"); }, "\u201Ctext\u201D isn't an object"},
        {"a required key missing", [&] { record.requiredString("missing"); }, "\u201Cmissing\u201D is missing"},
        {"a required key null", [&] { record.requiredNumber("null"); }, "\u201Cnull\u201D is missing"},
        {"a nested key", [&] { inner.requiredArray("deep"); }, "\u201Cobject.inner.deep\u201D isn't a list"},
        {"a nested key missing", [&] { inner.requiredRecord("none"); }, "\u201Cobject.inner.none\u201D is missing"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(outcome(test.reading), test.outcome);
    }
}

TEST(JSONRecord, OnlyAnObjectIsADocumentAndElementsThatDontReadAreLeftOut)
{
    const struct {
        QByteArray bytes;
        QString outcome;
    } documents[] = {
        {"{}", "read"},
        {"[]", "it isn't a JSON object"},
        {"", "it isn't JSON: illegal value at byte 0"},
        {"{\"a\":}", "it isn't JSON: object is missing after a comma at byte 6"},
    };
    for (const auto& test : documents)
        EXPECT_EQ(outcome([&] { JSONRecord::parse(test.bytes); }), test.outcome) << test.bytes.toStdString();

    const JSONRecord record = JSONRecord::parse(R"({"items":[{"id":"a"},"b",{"id":2},{},{"id":"c"}]})");
    QStringList errors;
    const QStringList ids = record.eachReadable(record.requiredArray("items"), "items", [&](const JSONRecord& item) {
        try {
            return item.requiredString("id");
        } catch (const JSONRecord::Error& error) {
            errors.append(error.localizedDescription());
            throw;
        }
    });
    EXPECT_EQ(ids, (QStringList{"a", "c"}));
    EXPECT_EQ(errors, (QStringList{"\u201Citems[2].id\u201D isn't text", "\u201Citems[3].id\u201D is missing"}));
    EXPECT_EQ(outcome([&] { JSONRecord::element("b", "items[1]"); }), "\u201Citems[1]\u201D isn't an object");
}

TEST(JSONRecord, AWholeNumberIsOneAQint64Holds)
{
    const struct {
        QByteArray json;
        std::optional<qint64> number;
    } cases[] = {
        {"[0]", 0},
        {"[-7]", -7},
        {"[3.0]", 3},
        {"[9007199254740993]", 9007199254740993LL},
        {"[1e3]", 1000},
        {"[2.5]", std::nullopt},
        {"[1e19]", std::nullopt},
        {"[-1e19]", std::nullopt},
        {"[\"3\"]", std::nullopt},
        {"[true]", std::nullopt},
        {"[null]", std::nullopt},
    };
    for (const auto& test : cases) {
        const QJsonValue value = QJsonDocument::fromJson(test.json).array().first();
        EXPECT_EQ(JSONRecord::wholeNumber(value), test.number) << test.json.toStdString();
        EXPECT_EQ(JSONRecord::positiveWholeNumber(value), test.number > 0 ? test.number : std::nullopt)
            << test.json.toStdString();
    }
}
