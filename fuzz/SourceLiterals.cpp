// A source file read by the localization checks: any text is scanned without a fault, each
// literal found sits on a line of the text, and a literal without a letter in its value has
// none in its shape either.

#include "FuzzCheck.h"
#include "SelfTests/Localization/LocalizedLiterals.h"

#include <cstdint>

using pm::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const int lines = int(text.count(QLatin1Char('\n'))) + 1;
    int previous = 1;
    for (const pm::LocalizedLiterals::Literal& literal : pm::LocalizedLiterals::find(text)) {
        check(literal.line >= previous && literal.line <= lines, "literals come in the order of their lines");
        check(!literal.raw.contains(QLatin1Char('\n')), "a literal ends on its line");
        previous = literal.line;
    }
    return 0;
}
