/*
 * Checks the reading of typed members from JSON objects, alone, nested and in lists, and the exact
 * message of each fault. The wording chosen at the parse decides how a fault names its place, and
 * a lenient parse makes members of another kind count as absent. Records read from a record take
 * over its path, wording or leniency, which the nested cases rely on. Readings are passed as
 * functions to helpers that turn a thrown DecodingError into its description, so that success and
 * failure can stand in one table.
 */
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
    // The word "read" says only that no DecodingError was thrown; whether the value is right is
    // for the EXPECT_EQ inside the reading to tell.
    try {
        reading();
    } catch (const DecodingError& error) {
        return error.localizedDescription();
    }
    return "read";
}

} // namespace

TEST(JSONRecord, AbsentAndNullAreNoneWhileAnotherKindNamesTheKeyByItsPath)
{
    // One document serves the whole table, so a member can also be asked for as the wrong kind:
    // whole fails as true or false, and list, which holds a number, fails as texts.
    const QByteArray document = R"({"text":"t","number":2.5,"whole":3,"flag":true,"texts":["a","b"],"list":[1],
        "object":{"inner":{"deep":"x"}},"null":null})";
    const JSONRecord record = JSONRecord::parse(document);
    // record() gives an optional, which can be dereferenced at once because this document has the
    // member. The path gathered on the way, object.inner, shows up in the messages of the last two
    // cases.
    const JSONRecord inner = *record.requiredRecord("object").record("inner");
    struct Case {
        const char* name;
        std::function<void()> reading;
        QString outcome;
    };
    // Optional readings give none for a missing key and for null, while required ones say of both
    // that the key is missing. A value of another kind is a fault even for an optional reading.
    const Case cases[] = {
        {"text", [&] { EXPECT_EQ(record.string("text"), QString("t")); }, "read"},
        {"a number", [&] { EXPECT_EQ(record.number("number"), 2.5); }, "read"},
        {"a whole number", [&] { EXPECT_EQ(record.integer("whole"), 3); }, "read"},
        {"true or false", [&] { EXPECT_EQ(record.boolean("flag"), true); }, "read"},
        {"texts",
         [&] {
             // The extra parentheses keep the comma inside the braces from splitting the arguments
             // of the macro.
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
    // Only an object will do at the top, so an empty list is refused although it is valid JSON. In
    // this wording a syntax fault also tells the byte: in the six bytes of {"a":} it is 6, just
    // past the closing brace.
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

    // Two of the five elements can be read. "b" isn't an object and never reaches the function, so
    // errors gets entries only for {"id":2} and {}.
    const JSONRecord record = JSONRecord::parse(R"({"items":[{"id":"a"},"b",{"id":2},{},{"id":"c"}]})");
    QStringList errors;
    const QStringList ids = record.eachReadable(record.requiredArray("items"), "items", [&](const JSONRecord& item) {
        try {
            return item.requiredString("id");
        } catch (const DecodingError& error) {
            errors.append(error.localizedDescription());
            // The fault has to go on to eachReadable(), which leaves the element out because of
            // it; here it is only noted.
            throw;
        }
    });
    EXPECT_EQ(ids, (QStringList{"a", "c"}));
    // The index counts places in the list as it was sent, including elements left out, so the two
    // faults are at 2 and 3.
    EXPECT_EQ(errors, (QStringList{"\u201Citems[2].id\u201D isn't text", "\u201Citems[3].id\u201D is missing"}));
    // The caller says which place a single element has, and the fault repeats it.
    EXPECT_EQ(outcome([&] { JSONRecord::element("b", "items[1]"); }), "\u201Citems[1]\u201D isn't an object");
}

namespace {

// A reading written as text: the value, "absent" for an optional member not there.
using Read = std::function<QString(const JSONRecord&)>;

// The branches that don't fit T are dropped at compile time, so QString::number() is compiled for
// numbers alone.
template <typename T>
QString text(const T& value)
{
    if constexpr (std::is_same_v<T, QString>)
        return "\"" + value + "\"";
    else if constexpr (std::is_same_v<T, bool>)
        return value ? "true" : "false";
    else
        return QString::number(value);
}

// An empty optional becomes a bare word, which differs from any string read, since those are in
// quotes.
template <typename T>
QString text(const std::optional<T>& value)
{
    return value ? text(*value) : QString("absent");
}

// The reading of the document in the keys wording, or "fault: " and the description of the
// error it threw.
QString keyedOutcome(const QByteArray& bytes, const Read& read)
{
    try {
        // The wording is set once, here, and holds for the records read from this one too.
        return read(JSONRecord::parse(bytes, JSONRecord::Wording::keys));
    } catch (const DecodingError& error) {
        return "fault: " + error.localizedDescription();
    }
}

} // namespace

TEST(JSONRecord, InTheKeysWordingReadsRequiredAndOptionalMembersStrictlyAndNamesTheFault)
{
    // The plain names, such as string(), are the optional readings in JSONRecord; the required
    // ones say so in their names. In JSONFields it is the other way round.
    const Read string = [](const JSONRecord& f) { return text(f.requiredString("k")); };
    const Read number = [](const JSONRecord& f) { return text(f.requiredNumber("k")); };
    const Read integer = [](const JSONRecord& f) { return text(f.requiredInteger("k")); };
    const Read boolean = [](const JSONRecord& f) { return text(f.requiredBoolean("k")); };
    // In this wording the path is left out: a fault inside the nested object names "in" and not
    // "k.in".
    const Read nested = [](const JSONRecord& f) { return text(f.requiredRecord("k").requiredString("in")); };
    const Read optionalString = [](const JSONRecord& f) { return text(f.string("k")); };
    const Read optionalNumber = [](const JSONRecord& f) { return text(f.number("k")); };
    const Read optionalInteger = [](const JSONRecord& f) { return text(f.integer("k")); };
    const Read optionalArray = [](const JSONRecord& f) {
        const std::optional<QJsonArray> array = f.array("k");
        return array ? QString("%1 items").arg(array->size()) : QString("absent");
    };
    struct Case {
        QByteArray bytes;
        Read read;
        const char* expected;
    };
    // These are the rows of the JSONFields test, messages included, so both readers must give the
    // same outcome for the same bytes. A changed message in one table makes the two differ. Unlike
    // the default wording, this one uses straight quotes and gives no byte for a syntax fault.
    const Case cases[] = {
        {R"({"k":"v","other":1})", string, R"("v")"},
        {R"({"k":""})", string, R"("")"},
        {R"({"k":3})", string, R"(fault: "k" isn't text)"},
        {R"({})", string, R"(fault: "k" is missing)"},
        {R"({"k":null})", string, R"(fault: "k" is missing)"},
        {R"({"k":2.5})", number, "2.5"},
        {R"({"k":"2.5"})", number, R"(fault: "k" isn't a number)"},
        {R"({"k":4})", integer, "4"},
        {R"({"k":-4.0})", integer, "-4"},
        {R"({"k":4.5})", integer, R"(fault: "k" isn't a whole number)"},
        {R"({"k":1e300})", integer, R"(fault: "k" isn't a whole number)"},
        {R"({"k":true})", boolean, "true"},
        {R"({"k":1})", boolean, R"(fault: "k" isn't true or false)"},
        {R"({"k":{"in":"x"}})", nested, R"("x")"},
        {R"({"k":{}})", nested, R"(fault: "in" is missing)"},
        {R"({"k":[]})", nested, R"(fault: "k" isn't an object)"},
        {R"({})", optionalString, "absent"},
        {R"({"k":null})", optionalString, "absent"},
        {R"({"k":"v"})", optionalString, R"("v")"},
        {R"({"k":false})", optionalString, R"(fault: "k" isn't text)"},
        {R"({"k":"1"})", optionalNumber, R"(fault: "k" isn't a number)"},
        {R"({})", optionalNumber, "absent"},
        {R"({"k":7})", optionalInteger, "7"},
        {R"({"k":0.1})", optionalInteger, R"(fault: "k" isn't a whole number)"},
        {R"({"k":[1,2]})", optionalArray, "2 items"},
        {R"({"k":{}})", optionalArray, R"(fault: "k" isn't a list)"},
        {R"([{"k":"v"}])", string, "fault: the top level isn't an object"},
        {R"({"k":)", string, "fault: it isn't JSON: unterminated object"},
        {"", string, "fault: it isn't JSON: illegal value"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keyedOutcome(c.bytes, c.read), QString(c.expected)) << c.bytes.constData();
}

TEST(JSONRecord, AListOfRecordsIsReadInTurnAndHoldsNothingButObjects)
{
    using Wording = JSONRecord::Wording;
    // The wordings differ in how they name the member k of the first step: paths gives steps[0].k,
    // curlyKeys gives k in curly quotes and keys gives it in straight ones. An element that isn't
    // an object is a fault of the list, so the message names steps without an index, even with
    // paths.
    const struct {
        Wording wording;
        QByteArray bytes;
        QString outcome;
    } cases[] = {
        {Wording::paths, R"({"steps":[{"k":"a"},{"k":"b"}]})", "a b"},
        {Wording::paths, R"({"steps":null})", "absent"},
        {Wording::paths, R"({"steps":[{"k":"a"},1]})", "\u201Csteps\u201D holds something other than objects"},
        {Wording::curlyKeys, R"({"steps":[{"k":"a"},1]})", "\u201Csteps\u201D holds something other than objects"},
        {Wording::keys, R"({"steps":[{"k":"a"},1]})", "\"steps\" holds something other than objects"},
        // Each element is read before the next is looked at.
        {Wording::paths, R"({"steps":[{"k":1},2]})", "\u201Csteps[0].k\u201D isn't text"},
        {Wording::curlyKeys, R"({"steps":[{"k":1},2]})", "\u201Ck\u201D isn't text"},
        {Wording::keys, R"({"steps":[{"k":1},2]})", "\"k\" isn't text"},
        {Wording::curlyKeys, R"({"steps":"x"})", "\u201Csteps\u201D isn't a list"},
        {Wording::curlyKeys, "[]", "it isn't a JSON object"},
        {Wording::curlyKeys, R"({"k":)", "it isn't JSON: unterminated object"},
    };
    // The keys of the steps, or the description of the error the reading threw.
    const auto stepKeys = [](const QByteArray& bytes, Wording wording) -> QString {
        try {
            // eachRecord() collects what the function returns for each step. Unlike
            // eachReadable(), it doesn't leave out an element that fails: the fault ends the whole
            // reading. For null it gives no list at all, which is told apart here from an empty
            // one.
            const std::optional<QStringList> keys = JSONRecord::parse(bytes, wording).eachRecord(
                "steps", [](const JSONRecord& step) { return step.requiredString("k"); });
            return keys ? keys->join(' ') : QString("absent");
        } catch (const DecodingError& error) {
            return error.localizedDescription();
        }
    };
    for (const auto& c : cases)
        EXPECT_EQ(stepKeys(c.bytes, c.wording), c.outcome) << c.bytes.constData();
}

TEST(JSONRecord, ALenientRecordReadsAnotherKindAsAbsentAndSoDoTheRecordsReadFromIt)
{
    // Apart from fine and inner, each member here is of another kind than the one it is read as
    // below, or, like steps, holds something that doesn't fit.
    const std::optional<JSONRecord> record = JSONRecord::parseLeniently(
        R"({"text":7,"number":"2","whole":2.5,"list":{},"object":[],"inner":{"deep":true},"steps":[{"k":"a"},1],"fine":"yes"})");
    // Ends the test when there is no record, since the lines below dereference it.
    ASSERT_TRUE(record);
    EXPECT_EQ(record->string("fine"), QString("yes"));
    EXPECT_EQ(record->string("text"), std::nullopt);
    EXPECT_EQ(record->number("number"), std::nullopt);
    EXPECT_EQ(record->integer("whole"), std::nullopt);
    EXPECT_EQ(record->array("list"), std::nullopt);
    EXPECT_FALSE(record->record("object"));
    ASSERT_TRUE(record->record("inner"));
    // inner comes from a lenient record and is lenient itself: deep holds true, not text, and
    // reads as absent where a strict record would throw.
    EXPECT_EQ(record->record("inner")->string("deep"), std::nullopt);
    // The 1 in the list makes all of steps absent; the step before it, which could be read, isn't
    // kept.
    EXPECT_EQ(record->eachRecord("steps", [](const JSONRecord& step) { return step.string("k"); }), std::nullopt);
    // Required members are still required: another kind counts as missing.
    EXPECT_EQ(outcome([&] { record->requiredString("text"); }), "\u201Ctext\u201D is missing");

    // Where parse() throws, this gives an empty optional, both for bytes that aren't JSON and for
    // a list, which is JSON but not an object.
    for (const QByteArray& bytes : {QByteArray("[]"), QByteArray("not JSON"), QByteArray()})
        EXPECT_FALSE(JSONRecord::parseLeniently(bytes)) << bytes.constData();
}
