// Error answers of the providers: whatever body comes with a status outside 2xx, the failure
// reads without throwing, keeps its status (a rejected Google key aside) and has a message,
// and the user's sentence names the provider. Input: two bytes of status, then the body.

#include "FuzzCheck.h"
#include "Foundation/Graphemes.h"
#include "Models/AnthropicHTTPError.h"
#include "Models/GeminiHTTPError.h"
#include "Models/OpenRouterHTTPError.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cstdint>

namespace {

using pm::fuzz::check;

// The longest upstream message, in characters as a reader sees them, before the allowance for a
// provider's name that checkOpenRouter() adds.
constexpr qsizetype kLongestUpstream = 300;

void checkOpenRouter(const pm::HTTPResponse& response)
{
    const pm::OpenRouterHTTPError failure(response);
    check(failure.status() == response.status || failure.status() == 401, "the status is kept or is a rejected key");
    for (const QString& provider :
         {QStringLiteral("OpenRouter"), QStringLiteral("Gemini"), QStringLiteral("Parleyminder")}) {
        const pm::OpenRouterError error = failure.error(provider);
        check(error.localizedDescription().contains(provider), "the sentence names the provider");
        // Goes one way only: an error of these two kinds may still come without a link.
        check(!error.accountLink() || error.kind() == pm::OpenRouterError::Kind::outOfCredits
                  || error.kind() == pm::OpenRouterError::Kind::zeroRetention,
              "only credits and zero retention have a page");
    }
    if (const std::optional<QList<pm::OpenRouterAPI::Region>> regions = failure.permittedRegions()) {
        check(failure.status() == 403, "only a 403 names regions");
        // A set drops repeats, so a list naming one region twice would give 1 against 2.
        check(QSet<pm::OpenRouterAPI::Region>(regions->cbegin(), regions->cend()).size() == regions->size(),
              "each region is named once");
    }
    // A body that is no JSON, or lacks these keys, gives an empty object at each step, so
    // providerMessage() is tried on empty metadata too.
    const QJsonObject envelope = QJsonDocument::fromJson(response.body).object();
    const QJsonObject metadata
        = envelope.value(QStringLiteral("error")).toObject().value(QStringLiteral("metadata")).toObject();
    if (const std::optional<QString> upstream = pm::OpenRouterHTTPError::providerMessage(metadata)) {
        check(!upstream->isEmpty(), "an upstream message is never empty");
        // The provider's name comes as it is; the words after it are one line.
        const QString name = metadata.value(QStringLiteral("provider_name")).toString();
        // Skips the name and the two characters that part it from the words: after a name of 4,
        // the words start at 6. This counts UTF-16 units, as mid() does, while the limit below
        // counts graphemes.
        const QString words = name.isEmpty() ? *upstream : upstream->mid(name.size() + 2);
        check(!words.contains(QLatin1Char('\n')) && !words.contains(QLatin1Char('\r')),
              "an upstream message is one line");
        // For a name of 4 graphemes the limit is 300 + 1 + 4 + 2 = 307. Without a name it is 303,
        // as the 2 for the separator is added all the same.
        const qsizetype limit = kLongestUpstream + 1 + pm::Graphemes::count(name) + 2;
        check(pm::Graphemes::count(*upstream) <= limit, "an upstream message is cut to 300 characters");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Shorter input has no room for the status, and the subtraction for the body's length would
    // wrap below zero.
    if (size < 2)
        return 0;
    pm::HTTPResponse response;
    // The two bytes, high one first, are folded into 300 to 599, so a 2xx status never comes up.
    // Bytes 1 and 144 make 400, the remainder is 100 and the status is 400.
    response.status = 300 + (data[0] << 8 | data[1]) % 300;
    response.body = QByteArray(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));

    // Each provider's reader gets the same response, whichever provider's shape the body has.
    // Nothing is caught here, so a reader that throws ends the run.
    const pm::AnthropicHTTPError anthropic(response);
    check(anthropic.status() == response.status, "Anthropic's failure keeps the status");
    check(!anthropic.error().localizedDescription().isEmpty(), "Anthropic's failure has a sentence");
    const pm::GeminiHTTPError gemini(response);
    check(gemini.status() == response.status, "Gemini's failure keeps the status");
    checkOpenRouter(response);
    return 0;
}
