/*
 * Answers each question about a route with a switch over its cases, and makes readable names from
 * model ids. The switches have no default, so a compiler can warn when a new route is left out of
 * one. A name is made in two stages: the part of the id that repeats the provider is cut off
 * first, then the rest is split at its dashes and put together as words and a version. An id with
 * unexpected characters is shown as it is from the second stage on.
 */
#include "Models/Route.h"

#include "Foundation/Graphemes.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>

namespace pm {

namespace {

const QString kClaudePrefix = QStringLiteral("claude-");
constexpr qsizetype kDateStampLength = 8;

// Splits the text into user-perceived characters by pairing each boundary with the next:
// boundaries 0, 1, 3 give one cluster of one code unit and one of two. Fewer than two boundaries
// give an empty list.
QStringList graphemes(const QString& text)
{
    QStringList clusters;
    const QList<qsizetype> bounds = Graphemes::boundaries(text);
    for (qsizetype i = 0; i + 1 < bounds.size(); ++i)
        clusters.append(text.mid(bounds[i], bounds[i + 1] - bounds[i]));
    return clusters;
}

char32_t firstCodePoint(const QString& cluster)
{
    const auto codePoints = cluster.toUcs4();
    // An empty cluster gives 0, which is neither a letter nor a number.
    return codePoints.isEmpty() ? 0 : codePoints.first();
}

bool isNumber(const QString& cluster)
{
    // The first code point decides for the whole cluster, so a combining mark after it changes
    // nothing. QChar::isNumber accepts more than "0" to "9", for example "²".
    return QChar::isNumber(firstCodePoint(cluster));
}

bool isLetterNumberOrDot(const QString& cluster)
{
    const char32_t codePoint = firstCodePoint(cluster);
    return QChar::isLetter(codePoint) || QChar::isNumber(codePoint) || cluster == QStringLiteral(".");
}

bool allOf(const QStringList& clusters, bool (*test)(const QString&))
{
    // True for an empty list as well.
    return std::all_of(clusters.begin(), clusters.end(), test);
}

bool isNumberOrDot(const QString& cluster)
{
    return isNumber(cluster) || cluster == QStringLiteral(".");
}

QString capitalized(const QStringList& clusters)
{
    // Needs at least one cluster, since first() must not be called on an empty list. titleFromID
    // keeps to this because an empty list passes the numeric test and never gets here. The other
    // clusters keep their case, so "miniLM" becomes "MiniLM".
    QString word = clusters.first().toUpper();
    for (qsizetype i = 1; i < clusters.size(); ++i)
        word += clusters[i];
    return word;
}

// "claude-sonnet-4-5-20250929" → "Sonnet 4.5": numeric pieces join into one dotted
// version, a trailing 8-digit date stamp is dropped, other pieces are capitalized.
QString titleFromID(const QString& text)
{
    const QStringList pieces = text.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    // An empty text, or one made of dashes alone, is returned unchanged.
    if (pieces.isEmpty())
        return text;
    QList<QStringList> clusters;
    for (const QString& piece : pieces) {
        clusters.append(graphemes(piece));
        // A single character that is no letter, number or dot stops the whole conversion:
        // "model-2:beta" comes back as it is, not partly rewritten.
        if (!allOf(clusters.last(), isLetterNumberOrDot))
            return text;
    }
    // Finished words collect in one list and the numeric pieces of a version still being read in
    // the other. For "sonnet-4-5-20250929", "Sonnet" becomes a word, "4" and "5" wait, the stamp
    // is skipped, and the last flush adds "4.5".
    QStringList words;
    QStringList pending;
    const auto flush = [&] {
        if (!pending.isEmpty())
            words.append(pending.join(QLatin1Char('.')));
        pending.clear();
    };
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const bool last = i == pieces.size() - 1;
        // The first piece is never taken for a stamp, so the id "20250929" keeps its only text.
        // The test accepts numbers alone, without dots, so a last piece such as "1.234567" still
        // counts as a version.
        if (i > 0 && last && clusters[i].size() == kDateStampLength && allOf(clusters[i], isNumber))
            continue;
        if (allOf(clusters[i], isNumberOrDot)) {
            pending.append(pieces[i]);
        } else {
            // The waiting version has to go in before the word to keep the order of the id:
            // "3-5-sonnet" gives "3.5 Sonnet".
            flush();
            words.append(capitalized(clusters[i]));
        }
    }
    // Without this, a version at the end of the id would be lost.
    flush();
    return words.join(QLatin1Char(' '));
}

} // namespace

QString rawValue(Route route)
{
    switch (route) {
    case Route::openRouter: return QStringLiteral("openRouter");
    case Route::gemini: return QStringLiteral("gemini");
    case Route::anthropic: return QStringLiteral("anthropic");
    case Route::claudeCode: return QStringLiteral("claudeCode");
    case Route::account: return QStringLiteral("account");
    }
    return {};
}

template <>
QList<Route> allCases<Route>()
{
    // Written out by hand: the compiler doesn't notice when a new route is missing here.
    return {Route::openRouter, Route::gemini, Route::anthropic, Route::claudeCode, Route::account};
}

QString title(Route route)
{
    switch (route) {
    case Route::openRouter: return QStringLiteral("OpenRouter");
    case Route::gemini: return QStringLiteral("Google Gemini");
    case Route::anthropic: return QStringLiteral("Anthropic");
    case Route::claudeCode: return QStringLiteral("Claude Code");
    case Route::account: return QStringLiteral("Parleyminder");
    }
    return {};
}

std::optional<Credential> credential(Route route)
{
    switch (route) {
    case Route::openRouter: return Credential::openRouter;
    case Route::gemini: return Credential::gemini;
    case Route::anthropic: return Credential::anthropic;
    case Route::account: return Credential::account;
    case Route::claudeCode: break;
    }
    return std::nullopt;
}

QList<Capability> capabilities(Route route)
{
    switch (route) {
    case Route::anthropic:
    case Route::claudeCode:
        return {Capability::prompts};
    case Route::openRouter:
    case Route::gemini:
    case Route::account:
        break;
    }
    return {Capability::transcription, Capability::prompts};
}

bool serves(Route route, Capability capability)
{
    // Derived from capabilities(), so the two can't disagree.
    return capabilities(route).contains(capability);
}

QList<Effort> efforts(Route route)
{
    if (route == Route::claudeCode)
        return {Effort::low, Effort::medium, Effort::high, Effort::xhigh, Effort::max};
    return {};
}

bool sendsLongestAnswer(Route route)
{
    return route != Route::claudeCode;
}

QString servesDescription(Route route)
{
    // The last return also covers a route that serves neither, but every route now serves prompts,
    // so "Transcription" alone isn't reached either.
    const bool transcription = serves(route, Capability::transcription);
    const bool prompts = serves(route, Capability::prompts);
    if (transcription && prompts) {
        //: What a route serves, after "Serves" in Settings → Models
        return QCoreApplication::translate("Route", "Transcription and prompts");
    }
    if (transcription) {
        //: What a route serves, after "Serves" in Settings → Models
        return QCoreApplication::translate("Route", "Transcription");
    }
    //: What a route serves, after "Serves" in Settings → Models
    return QCoreApplication::translate("Route", "Prompts");
}

QString sendingNote(Route route)
{
    switch (route) {
    case Route::openRouter:
        return QCoreApplication::translate("Route", "OpenRouter sends each transcript to the model's provider, paid from your OpenRouter credits.");
    case Route::gemini:
        return QCoreApplication::translate("Route", "Each transcript goes to Google's Gemini API, billed to your key's project. On the free tier, Google may use what it gets to improve its products.");
    case Route::anthropic:
        return QCoreApplication::translate("Route", "Each transcript goes to Anthropic's API, billed to your Anthropic account.");
    case Route::claudeCode:
        return QCoreApplication::translate("Route", "Claude Code sends each transcript to Claude, using your plan.");
    case Route::account:
        return QCoreApplication::translate("Route", "Parleyminder sends each transcript to the model's provider through its own gateway, paid from your Parleyminder credit.");
    }
    return {};
}

std::optional<QString> transcribingNote(Route route)
{
    // The routes without a note are exactly those whose capabilities lack transcription. The two
    // switches are separate, so a change to one has to be carried over to the other.
    switch (route) {
    case Route::openRouter:
        return QCoreApplication::translate("Route", "OpenRouter sends each recording to the model's provider, paid from your OpenRouter credits.");
    case Route::gemini:
        return QCoreApplication::translate("Route", "Each recording goes to Google's Gemini API, billed to your key's project. On the free tier, Google may use what it gets to improve its products.");
    case Route::account:
        return QCoreApplication::translate("Route", "Parleyminder sends each recording to the model's provider through its own gateway, paid from your Parleyminder credit.");
    case Route::anthropic:
    case Route::claudeCode:
        break;
    }
    return std::nullopt;
}

QString displayName(Route route, const QString& modelID)
{
    switch (route) {
    case Route::gemini:
        return titleFromID(modelID);
    case Route::anthropic:
    case Route::claudeCode:
        // The prefix is cut before the conversion, which would otherwise keep it as the word
        // "Claude". "claude-opus-4-1" becomes "opus-4-1" and then "Opus 4.1"; an id without the
        // prefix is converted whole.
        return titleFromID(modelID.startsWith(kClaudePrefix) ? modelID.mid(kClaudePrefix.size()) : modelID);
    case Route::openRouter:
    case Route::account:
        break;
    }
    // These ids may name a vendor before a slash, and the last part alone is used:
    // "vendor/model-2-1" gives "Model 2.1". An id with nothing but slashes has no parts and is
    // passed on whole, so last() is never called on an empty list.
    const QStringList pieces = modelID.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return titleFromID(pieces.isEmpty() ? modelID : pieces.last());
}

} // namespace pm
