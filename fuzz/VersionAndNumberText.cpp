// Version texts and numbers from outside (update feeds, settings): the strict number
// readers accept only what they read back exactly, and version order is a total order.
// Input: three texts separated by line feeds.

#include "Core/AppVersion.h"
#include "Foundation/NumberParsing.h"
#include "FuzzCheck.h"

#include <QStringList>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

using pm::fuzz::check;

// Runs one text through both strict readers and compares them with each other and with
// std::from_chars. A text a reader refuses only skips the checks that need a value.
void checkNumbers(const QString& text)
{
    if (const std::optional<double> number = pm::NumberParsing::parseDouble(text)) {
        check(std::isfinite(*number), "a parsed double is finite");
        // front() and back() need a text that isn't empty, so this also relies on the reader
        // refusing the empty one.
        check(!text.front().isSpace() && !text.back().isSpace(), "a parsed double has no white space around it");
        // 17 significant digits tell every finite double apart, so the value must come back
        // exactly. 'g' may write an exponent, which the reader has to accept too.
        const std::optional<double> again = pm::NumberParsing::parseDouble(QString::number(*number, 'g', 17));
        check(again && *again == *number, "a parsed double reads back from its shortest form");
    }
    const std::optional<qint64> integer = pm::NumberParsing::parseInteger(text);
    if (integer) {
        check(!text.front().isSpace() && !text.back().isSpace(), "a parsed integer has no white space around it");
        check(pm::NumberParsing::parseInteger(QString::number(*integer)) == integer, "a parsed integer reads back");
        const std::optional<double> asDouble = pm::NumberParsing::parseDouble(text);
        // Beyond 2^53 both sides round: 9007199254740993 becomes 9007199254740992 as a double, and
        // the double reader must land on that same value.
        check(asDouble && *asDouble == double(*integer), "an integer also reads as the same double");
    }
    // Plain ASCII decimal integers read as the C++ library reads them.
    const QByteArray ascii = text.toLatin1();
    // toLatin1 replaces what Latin-1 can't hold, so only a text that survives the round trip is
    // compared with the C++ library.
    if (!ascii.isEmpty() && ascii.size() == text.size() && QString::fromLatin1(ascii) == text) {
        qint64 expected = 0;
        const char* end = ascii.constData() + ascii.size();
        const auto [at, failure] = std::from_chars(ascii.constData(), end, expected);
        // from_chars stops at the first character that isn't a digit: "12" ends at the end and
        // must read as 12, "12a" ends early and claims nothing. 9223372036854775808 is out of
        // range and must read as none.
        if (failure == std::errc() && at == end)
            check(integer == expected, "a decimal integer reads as its value");
        else if (failure == std::errc::result_out_of_range)
            check(!integer, "an integer out of range reads as none");
    }
}

std::strong_ordering reversed(std::strong_ordering order)
{
    // With the literal zero on the left the order is mirrored: less becomes greater, and equal
    // stays equal.
    return 0 <=> order;
}

void checkVersions(const QString& a, const QString& b, const QString& c)
{
    using pm::AppVersion;
    check(AppVersion::compare(a, a) == 0, "a version equals itself");
    check(AppVersion::compare(a, b) == reversed(AppVersion::compare(b, a)), "version order is antisymmetric");
    // Transitivity promises something only when both premises hold, so other triples pass
    // unchecked.
    if (AppVersion::compare(a, b) <= 0 && AppVersion::compare(b, c) <= 0)
        check(AppVersion::compare(a, c) <= 0, "version order is transitive");
    if (AppVersion::compare(a, b) == 0)
        check(AppVersion::compare(a, c) == AppVersion::compare(b, c), "equal versions order alike");
    // Both share the version a and differ in the second member alone, so their order must be that
    // of b and c.
    const AppVersion first{a, b};
    const AppVersion second{a, c};
    check((first <=> second) == AppVersion::compare(b, c), "the builds decide between the same versions");
    check(first.description().startsWith(a), "a description begins with its version");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Invalid UTF-8 becomes replacement characters, so every input gives a text.
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QStringList parts = text.split(u'\n');
    // Even an empty input splits into one empty part. Padding to three keeps the indexes below
    // valid; parts after the third get the number checks only.
    while (parts.size() < 3)
        parts.append(QString());
    for (const QString& part : parts)
        checkNumbers(part);
    checkVersions(parts[0], parts[1], parts[2]);
    return 0;
}
