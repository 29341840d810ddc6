/*
 * Holds one Anthropic failure as a kind with the details of that kind, and words it for the user.
 * Other code makes errors through the static factories, since the constructor is private.
 * localizedDescription() picks the sentence by kind and, for api, by status; failureReason()
 * supplies the server's own text in the cases where that sentence leaves it out.
 */
#include "Models/AnthropicError.h"

#include "Foundation/QuotedText.h"

#include <QCoreApplication>
#include <QStringList>

namespace pm {

namespace {
// These two statuses get their own sentences within Kind::api; another status is shown as its
// number.
constexpr int kOverloaded = 529;
constexpr int kRateLimited = 429;
} // namespace

// The status stays 0 for every kind but api, and the text stays empty for refused and keyRejected.
AnthropicError::AnthropicError(Kind kind, QString text, int status)
    : m_kind(kind)
    , m_text(std::move(text))
    , m_status(status)
{
}

AnthropicError AnthropicError::outOfCredits(const QString& message)
{
    return AnthropicError(Kind::outOfCredits, message);
}

// Category and explanation are set after construction because the constructor doesn't take them.
// Either may be absent; refusedDescription() words each case.
AnthropicError AnthropicError::refused(const std::optional<QString>& category,
                                       const std::optional<QString>& explanation)
{
    AnthropicError error(Kind::refused);
    error.m_category = category;
    error.m_explanation = explanation;
    return error;
}

AnthropicError AnthropicError::interrupted(const QString& reason)
{
    return AnthropicError(Kind::interrupted, reason);
}

AnthropicError AnthropicError::api(int status, const QString& message)
{
    return AnthropicError(Kind::api, message, status);
}

AnthropicError AnthropicError::invalidResponse(const QString& what)
{
    return AnthropicError(Kind::invalidResponse, what);
}

AnthropicError AnthropicError::keyRejected()
{
    return AnthropicError(Kind::keyRejected);
}

QString AnthropicError::localizedDescription() const
{
    switch (m_kind) {
    case Kind::outOfCredits:
        return QCoreApplication::translate(
            "AnthropicError",
            "Your Anthropic credit balance is too low. Add credits in the Claude Console, then try again.");
    case Kind::keyRejected:
        return QCoreApplication::translate("AnthropicError",
                                           "Anthropic rejected the API key. Paste another key in Settings → Models.");
    // Status 529 gives the overloaded sentence without the server's text, 429 quotes that text,
    // and 503 with "Busy" gives "Anthropic returned an error (503): Busy". That last sentence
    // fills both places in one arg() call, so a "%1" inside the server's message isn't replaced.
    case Kind::api:
        if (m_status == kOverloaded)
            return QCoreApplication::translate("AnthropicError",
                                               "Anthropic is overloaded. Try again in a few minutes.");
        if (m_status == kRateLimited) {
            //: %1 = Anthropic's message
            return QCoreApplication::translate("AnthropicError",
                                               "Anthropic's rate limit was reached (%1). Try again in a minute.")
                .arg(m_text);
        }
        //: %1 = the HTTP status, %2 = Anthropic's message
        return QCoreApplication::translate("AnthropicError", "Anthropic returned an error (%1): %2")
            .arg(QString::number(m_status), m_text);
    case Kind::interrupted:
        //: %1 = why the answer stopped, a whole explanation of the connection's failure
        return QCoreApplication::translate("AnthropicError",
                                           "Anthropic's answer stopped before its end (%1). Try again.")
            .arg(m_text);
    case Kind::invalidResponse:
        //: %1 = what was wrong with the answer, a clause
        return QCoreApplication::translate("AnthropicError", "Unexpected answer from Anthropic: %1").arg(m_text);
    case Kind::refused:
        return refusedDescription();
    }
    // Reached only if m_kind holds no listed value. The switch has no default, so a compiler can
    // warn when a new kind has no case.
    return {};
}

const char* AnthropicError::caseName() const
{
    switch (m_kind) {
    case Kind::outOfCredits: return "outOfCredits";
    case Kind::refused: return "refused";
    case Kind::interrupted: return "interrupted";
    case Kind::api: return "api";
    case Kind::invalidResponse: return "invalidResponse";
    case Kind::keyRejected: return "keyRejected";
    }
    // Must never be reached: a new kind needs its case above, as there is no fallback name here.
    Q_UNREACHABLE();
}

// Joins two or three sentences with spaces. Category "cyber" with explanation "Not allowed." gives
// the safeguards sentence with (cyber), then "Not allowed.", then the advice to choose another
// model; with neither, the general sentence and the advice remain.
QString AnthropicError::refusedDescription() const
{
    QStringList parts;
    if (m_category) {
        //: %1 = the category of Anthropic's safeguards that declined ("cyber")
        parts.append(QCoreApplication::translate("AnthropicError", "Anthropic's safeguards declined the request (%1).")
                         .arg(*m_category));
    } else {
        parts.append(QCoreApplication::translate("AnthropicError", "The model declined the request."));
    }
    if (m_explanation)
        parts.append(*m_explanation);
    parts.append(
        QCoreApplication::translate("AnthropicError", "Choose another model for this prompt in Settings → Prompts."));
    return parts.join(QLatin1Char(' '));
}

// A 429 gives nothing here because its description already quotes the server's message.
std::optional<QString> AnthropicError::failureReason() const
{
    if (m_kind == Kind::outOfCredits || (m_kind == Kind::api && m_status == kOverloaded))
        return QStringLiteral("Anthropic said: ") + QuotedText::curly(m_text);
    return std::nullopt;
}

} // namespace pm
