/*
 * Checks the reading of typed members from a JSON object and the exact message when one can't be
 * read. Each case holds a document, a reading and the expected text; a thrown DecodingError
 * becomes text as well, so success and failure share one table and one comparison. Required
 * readings fault a missing member, optional ones report it as absent, and both fault a member of
 * another kind.
 */
#include "Foundation/DecodingError.h"
#include "Foundation/JSONFields.h"

#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pm;

namespace {

// A reading written as text: the value, "absent" for an optional member not there.
using Read = std::function<QString(const JSONFields&)>;

// Strings get quotes, so that an empty one still shows and the string "absent" can't pass for a
// member that isn't there.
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

// Being the more specialized template, this one is chosen for an optional; it hands a held value
// on to the one above.
template <typename T>
QString text(const std::optional<T>& value)
{
    return value ? text(*value) : QString("absent");
}

// The reading, or "fault: " and the description of the error it threw.
QString outcome(const QByteArray& bytes, const Read& read)
{
    // Only DecodingError becomes text; an exception of another type leaves this function.
    try {
        return read(JSONFields::parse(bytes));
    } catch (const DecodingError& error) {
        return "fault: " + error.localizedDescription();
    }
}

} // namespace

TEST(JSONFields, ReadsRequiredAndOptionalMembersStrictlyAndNamesTheFault)
{
    const Read string = [](const JSONFields& f) { return text(f.string("k")); };
    const Read number = [](const JSONFields& f) { return text(f.number("k")); };
    const Read integer = [](const JSONFields& f) { return text(f.integer("k")); };
    const Read boolean = [](const JSONFields& f) { return text(f.boolean("k")); };
    // Either step can fail: k may not be an object, or it may lack the inner member. The message
    // then names the inner key alone, without a path.
    const Read nested = [](const JSONFields& f) { return text(f.fields("k").string("in")); };
    const Read optionalString = [](const JSONFields& f) { return text(f.optionalString("k")); };
    const Read optionalNumber = [](const JSONFields& f) { return text(f.optionalNumber("k")); };
    const Read optionalInteger = [](const JSONFields& f) { return text(f.optionalInteger("k")); };
    const Read optionalArray = [](const JSONFields& f) {
        const std::optional<QJsonArray> array = f.optionalArray("k");
        return array ? QString("%1 items").arg(array->size()) : QString("absent");
    };
    struct Case {
        QByteArray bytes;
        Read read;
        const char* expected;
    };
    // Null counts as missing. A whole number may be written with a fraction of zero, so -4.0 reads
    // as -4, while 4.5 and 1e300, far beyond 64 bits, are refused. Members nobody asks for, such
    // as other, do no harm. The last three rows fault the document itself, so their messages name
    // no key.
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
        EXPECT_EQ(outcome(c.bytes, c.read), QString(c.expected)) << c.bytes.constData();
}
