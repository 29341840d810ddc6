/*
 * Turns a status code into translated words in two steps: a search of a fixed table for the exact
 * code, then, when no row has it, a word chosen by the code divided by 100. Both steps yield
 * English literals, and localizedString translates whichever it got under the one context
 * "HTTPStatusText". Every number gives some phrase: 404 gives "not found" from the table, 418
 * "client error" from its class.
 */
#include "Foundation/HTTPStatusText.h"

#include <QCoreApplication>

namespace pm::HTTPStatusText {

namespace {

// One table row. The text is the English source string and also the key its translation is looked
// up by, so a reworded row shows in English until the translations have the new wording too.
struct Phrase {
    int status;
    const char* text;
};

// The platform's own words, lower case as it writes them.
constexpr Phrase kPhrases[] = {
    {100, QT_TRANSLATE_NOOP("HTTPStatusText", "continue")},
    {101, QT_TRANSLATE_NOOP("HTTPStatusText", "switching protocols")},
    {200, QT_TRANSLATE_NOOP("HTTPStatusText", "no error")},
    {201, QT_TRANSLATE_NOOP("HTTPStatusText", "created")},
    {202, QT_TRANSLATE_NOOP("HTTPStatusText", "accepted")},
    {203, QT_TRANSLATE_NOOP("HTTPStatusText", "non-authoritative information")},
    {204, QT_TRANSLATE_NOOP("HTTPStatusText", "no content")},
    {205, QT_TRANSLATE_NOOP("HTTPStatusText", "reset content")},
    {206, QT_TRANSLATE_NOOP("HTTPStatusText", "partial content")},
    {300, QT_TRANSLATE_NOOP("HTTPStatusText", "multiple choices")},
    {301, QT_TRANSLATE_NOOP("HTTPStatusText", "moved permanently")},
    {302, QT_TRANSLATE_NOOP("HTTPStatusText", "found")},
    {303, QT_TRANSLATE_NOOP("HTTPStatusText", "see other")},
    {304, QT_TRANSLATE_NOOP("HTTPStatusText", "not modified")},
    {305, QT_TRANSLATE_NOOP("HTTPStatusText", "needs proxy")},
    {307, QT_TRANSLATE_NOOP("HTTPStatusText", "temporarily redirected")},
    {308, QT_TRANSLATE_NOOP("HTTPStatusText", "permanent redirect")},
    {400, QT_TRANSLATE_NOOP("HTTPStatusText", "bad request")},
    {401, QT_TRANSLATE_NOOP("HTTPStatusText", "unauthorized")},
    {402, QT_TRANSLATE_NOOP("HTTPStatusText", "payment required")},
    {403, QT_TRANSLATE_NOOP("HTTPStatusText", "forbidden")},
    {404, QT_TRANSLATE_NOOP("HTTPStatusText", "not found")},
    {405, QT_TRANSLATE_NOOP("HTTPStatusText", "method not allowed")},
    {406, QT_TRANSLATE_NOOP("HTTPStatusText", "no acceptable resource")},
    {407, QT_TRANSLATE_NOOP("HTTPStatusText", "proxy authentication required")},
    {408, QT_TRANSLATE_NOOP("HTTPStatusText", "request timed out")},
    {409, QT_TRANSLATE_NOOP("HTTPStatusText", "conflict")},
    {410, QT_TRANSLATE_NOOP("HTTPStatusText", "no longer exists")},
    {411, QT_TRANSLATE_NOOP("HTTPStatusText", "length required")},
    {412, QT_TRANSLATE_NOOP("HTTPStatusText", "precondition failed")},
    {413, QT_TRANSLATE_NOOP("HTTPStatusText", "request too large")},
    {414, QT_TRANSLATE_NOOP("HTTPStatusText", "requested URL too long")},
    {415, QT_TRANSLATE_NOOP("HTTPStatusText", "unsupported media type")},
    {416, QT_TRANSLATE_NOOP("HTTPStatusText", "requested range not satisfiable")},
    {417, QT_TRANSLATE_NOOP("HTTPStatusText", "expectation failed")},
    {422, QT_TRANSLATE_NOOP("HTTPStatusText", "unprocessable request")},
    {429, QT_TRANSLATE_NOOP("HTTPStatusText", "too many requests")},
    {500, QT_TRANSLATE_NOOP("HTTPStatusText", "internal server error")},
    {501, QT_TRANSLATE_NOOP("HTTPStatusText", "unimplemented")},
    {502, QT_TRANSLATE_NOOP("HTTPStatusText", "bad gateway")},
    {503, QT_TRANSLATE_NOOP("HTTPStatusText", "service unavailable")},
    {504, QT_TRANSLATE_NOOP("HTTPStatusText", "gateway timed out")},
    {505, QT_TRANSLATE_NOOP("HTTPStatusText", "unsupported version")},
};

// The fallback for a code without a row. Returns a literal that is marked for translation but not
// yet translated, and never null, so the caller can hand it straight to translate().
const char* classWords(int status)
{
    // Integer division leaves only the class: 418 / 100 is 4.
    switch (status / 100) {
    case 1: return QT_TRANSLATE_NOOP("HTTPStatusText", "informational");
    case 2: return QT_TRANSLATE_NOOP("HTTPStatusText", "success");
    case 3: return QT_TRANSLATE_NOOP("HTTPStatusText", "redirected");
    case 4: return QT_TRANSLATE_NOOP("HTTPStatusText", "client error");
    // Takes 5xx and also whatever fits no class above: 0 gives 0, 600 gives 6.
    default: return QT_TRANSLATE_NOOP("HTTPStatusText", "server error");
    }
}

} // namespace

// Translation happens at the call, not in the table: the table is a compile-time constant, while
// translators are installed as the program runs.
QString localizedString(int status)
{
    // The first match wins, so the order of the rows is free, but a second row for the same code
    // would never be reached.
    for (const Phrase& phrase : kPhrases) {
        if (phrase.status == status)
            return QCoreApplication::translate("HTTPStatusText", phrase.text);
    }
    return QCoreApplication::translate("HTTPStatusText", classWords(status));
}

} // namespace pm::HTTPStatusText
