/*
 * Holds the ways a provider's answer or connection can fail as one error value, and turns it into
 * a sentence for the user and, for some kinds, a link to an account page. The factories store the
 * provider, a text and any extra field their kind needs; m_kind then decides how
 * localizedDescription(), caseName() and accountLink() read them. The provider's name is more than
 * wording, because comparing it with known names selects different advice and links.
 */
#include "Models/OpenRouterError.h"

#include "Core/AppInfo.h"
#include "Foundation/ChoiceText.h"

#include <QCoreApplication>
#include <QStringList>

namespace pm {

namespace {

// Compared exactly, case included, with the provider given to the factories, so it must match the
// name the client was built with.
const QString kOpenRouterName = QStringLiteral("OpenRouter");

} // namespace

// What the text means depends on the kind: the provider's message for refused or api, a clause
// giving the reason for exchangeFailed and interrupted, and nothing for keyRejected. The limit,
// the permitted regions and the status are set afterwards by the factories that need them.
OpenRouterError::OpenRouterError(Kind kind, QString provider, QString text)
    : m_kind(kind)
    , m_provider(std::move(provider))
    , m_text(std::move(text))
{
}

OpenRouterError OpenRouterError::keyRejected(const QString& provider)
{
    return OpenRouterError(Kind::keyRejected, provider, {});
}

// The limit chooses both the sentence in outOfCreditsDescription() and the page in accountLink().
// OpenRouterAPI::chatCompletion() calls this again to swap one request limit for another under the
// same message.
OpenRouterError OpenRouterError::outOfCredits(const QString& provider, const QString& message, CreditLimit limit)
{
    OpenRouterError error(Kind::outOfCredits, provider, message);
    error.m_limit = limit;
    return error;
}

OpenRouterError OpenRouterError::codeRejected(const QString& provider, const QString& message)
{
    return OpenRouterError(Kind::codeRejected, provider, message);
}

OpenRouterError OpenRouterError::exchangeFailed(const QString& provider, const QString& why)
{
    return OpenRouterError(Kind::exchangeFailed, provider, why);
}

OpenRouterError OpenRouterError::refused(const QString& provider, const QString& message)
{
    return OpenRouterError(Kind::refused, provider, message);
}

// The list may be empty, and then the description falls back on the message. When regions are
// given, they make up the sentence and the message isn't shown.
OpenRouterError OpenRouterError::wrongRegion(const QString& provider, const QList<OpenRouterAPI::Region>& permitted,
                                             const QString& message)
{
    OpenRouterError error(Kind::wrongRegion, provider, message);
    error.m_permitted = permitted;
    return error;
}

OpenRouterError OpenRouterError::zeroRetention(const QString& provider, const QString& message)
{
    return OpenRouterError(Kind::zeroRetention, provider, message);
}

OpenRouterError OpenRouterError::interrupted(const QString& provider, const QString& why)
{
    return OpenRouterError(Kind::interrupted, provider, why);
}

OpenRouterError OpenRouterError::api(const QString& provider, int status, const QString& message)
{
    OpenRouterError error(Kind::api, provider, message);
    error.m_status = status;
    return error;
}

OpenRouterError OpenRouterError::invalidResponse(const QString& provider, const QString& what)
{
    return OpenRouterError(Kind::invalidResponse, provider, what);
}

QString OpenRouterError::localizedDescription() const
{
    // Kinds with more than one possible wording go to methods of their own; the others are filled
    // in right here.
    switch (m_kind) {
    case Kind::keyRejected:
        return keyRejectedDescription();
    case Kind::outOfCredits:
        return outOfCreditsDescription();
    // One arg() call with both strings replaces the markers in a single pass, so a "%1" that
    // happens to stand in the provider's message is left alone. Chained calls would fill it with
    // the next argument.
    case Kind::codeRejected:
        //: %1 = the provider, %2 = its message, %1 again in the button's name
        return QCoreApplication::translate("OpenRouterError", "%1 didn't hand over a key (%2). Try Connect %1… again.")
            .arg(m_provider, m_text);
    case Kind::exchangeFailed:
        //: %1 = the provider, %2 = why, a clause; %1 again in the button's name
        return QCoreApplication::translate("OpenRouterError",
                                           "Connecting %1 didn't finish (%2). Try Connect %1… again.")
            .arg(m_provider, m_text);
    case Kind::refused:
        //: %1 = the provider, %2 = its message
        return QCoreApplication::translate("OpenRouterError", "%1 declined the request: %2").arg(m_provider, m_text);
    case Kind::wrongRegion:
        return wrongRegionDescription();
    // A single arg() replaces each occurrence of the lowest-numbered marker, so passing the
    // provider once fills all three places.
    case Kind::zeroRetention:
        //: %1 = the provider, three times; its message is not shown
        return QCoreApplication::translate(
                   "OpenRouterError",
                   "%1 refused the request: your %1 privacy settings allow only providers that keep no data (zero "
                   "data retention), and none serving this model does. Choose a model marked Zero retention, or "
                   "change the setting in Privacy on %1.")
            .arg(m_provider);
    case Kind::interrupted:
        //: %1 = the provider, %2 = why the answer stopped
        return QCoreApplication::translate("OpenRouterError", "%1's answer stopped before its end (%2). Try again.")
            .arg(m_provider, m_text);
    // The status is made a string so that all three values go into one call. Status 502 with the
    // message "Bad gateway" from Gemini reads "Gemini returned an error (502): Bad gateway".
    case Kind::api:
        //: %1 = the provider, %2 = the HTTP status, %3 = its message
        return QCoreApplication::translate("OpenRouterError", "%1 returned an error (%2): %3")
            .arg(m_provider, QString::number(m_status), m_text);
    // The text has to be a clause that can follow a colon. OpenRouterAPI also takes it alone, to
    // place it in the parentheses of an exchangeFailed error.
    case Kind::invalidResponse:
        //: %1 = the provider, %2 = what was wrong, a clause
        return QCoreApplication::translate("OpenRouterError", "Unexpected answer from %1: %2").arg(m_provider, m_text);
    }
    return {};
}

// The remedy depends on how the provider's key is obtained: OpenRouter can be connected again or
// given a pasted key, and the application's own account needs a new sign-in. Any other provider,
// such as Gemini, falls through to the advice to paste a key.
QString OpenRouterError::keyRejectedDescription() const
{
    if (m_provider == kOpenRouterName) {
        return QCoreApplication::translate(
            "OpenRouterError",
            "OpenRouter rejected the API key. Connect OpenRouter again, or paste another key, in Settings → Models.");
    }
    if (m_provider == QLatin1String(AppInfo::kName)) {
        return QCoreApplication::translate(
            "OpenRouterError",
            "Parleyminder doesn't recognize this computer's sign-in any more. Sign in again in Settings → Models.");
    }
    //: %1 = the provider
    return QCoreApplication::translate("OpenRouterError",
                                       "%1 rejected the API key. Paste another key in Settings → Models.")
        .arg(m_provider);
}

QString OpenRouterError::outOfCreditsDescription() const
{
    // Each kind of limit calls for a different remedy, so the kinds are worded apart even though
    // all of them concern credits or spending.
    switch (m_limit.kind) {
    case CreditLimit::Kind::balance:
        //: %1 = the provider, %2 = its message
        return QCoreApplication::translate("OpenRouterError",
                                           "Your %1 credits have run out (%2). Add credits, then try again.")
            .arg(m_provider, m_text);
    case CreditLimit::Kind::key:
        //: %1 = the provider (twice), %2 = its message
        return QCoreApplication::translate("OpenRouterError",
                                           "The %1 key's spending limit is used up (%2). Raise it, or wait until it "
                                           "resets, in Keys on %1, then try again.")
            .arg(m_provider, m_text);
    case CreditLimit::Kind::inFlight:
        //: %1 = the provider, %2 = its message
        return QCoreApplication::translate("OpenRouterError",
                                           "Your %1 credits are held by requests still being settled (%2). Try again "
                                           "in a minute, or add credits.")
            .arg(m_provider, m_text);
    case CreditLimit::Kind::request:
        // The flag says that the request carried a longest answer the user can lower. Where it
        // isn't set, as for a transcription, that advice would not help, and only adding credits
        // is suggested.
        if (m_limit.answer) {
            //: %1 = the provider, %2 = its message
            return QCoreApplication::translate("OpenRouterError",
                                               "This request could cost more than your %1 credits can hold at once "
                                               "(%2). Lower Longest answer in Settings → Prompts, or add credits, then "
                                               "try again.")
                .arg(m_provider, m_text);
        }
        //: %1 = the provider, %2 = its message
        return QCoreApplication::translate("OpenRouterError",
                                           "This request could cost more than your %1 credits can hold at once (%2). "
                                           "Add credits, then try again.")
            .arg(m_provider, m_text);
    }
    return {};
}

QString OpenRouterError::wrongRegionDescription() const
{
    // Without a list there is no region to recommend, so the provider's own message is shown and
    // the user is only pointed to the setting.
    if (m_permitted.isEmpty()) {
        //: %1 = the provider, %2 = its message, a whole sentence
        return QCoreApplication::translate(
                   "OpenRouterError", "%1 declined the request in this region: %2 Check Region in Settings → Models.")
            .arg(m_provider, m_text);
    }
    // Each region is needed in two forms: one that reads well in the sentence, with its article,
    // and the plain name the user will look for in Settings. Both lists are filled in one loop and
    // so keep the order of m_permitted.
    QStringList inSentences;
    QStringList titles;
    for (const OpenRouterAPI::Region region : m_permitted) {
        inSentences.append(inSentence(region));
        titles.append(title(region));
    }
    //: %1 = the provider, %2 = the regions inside a sentence ("Europe or the United States"), %3 = their names in
    //: Settings ("Europe or United States")
    return QCoreApplication::translate("OpenRouterError",
                                       "Your %1 key may only be used in %2. Choose %3 for Region in Settings → Models, "
                                       "then try again.")
        .arg(m_provider, ChoiceText::between(inSentences), ChoiceText::between(titles));
}

const char* OpenRouterError::caseName() const
{
    switch (m_kind) {
    case Kind::keyRejected: return "keyRejected";
    case Kind::outOfCredits: return "outOfCredits";
    case Kind::codeRejected: return "codeRejected";
    case Kind::exchangeFailed: return "exchangeFailed";
    case Kind::refused: return "refused";
    case Kind::wrongRegion: return "wrongRegion";
    case Kind::zeroRetention: return "zeroRetention";
    case Kind::interrupted: return "interrupted";
    case Kind::api: return "api";
    case Kind::invalidResponse: return "invalidResponse";
    }
    // Reaching this point is undefined behaviour, so a new kind needs its case above as well as
    // one in localizedDescription(), which would otherwise give an empty text.
    Q_UNREACHABLE();
}

std::optional<AccountLink> OpenRouterError::accountLink() const
{
    // The one kind with a link that has nothing to do with credits, so it is handled before the
    // next test turns away everything but outOfCredits.
    if (m_kind == Kind::zeroRetention)
        return AccountLink::privacy();
    if (m_kind != Kind::outOfCredits)
        return std::nullopt;
    // Tested before the limit is looked at: for the application's own account, even a used-up key
    // limit leads to adding credit there and not to OpenRouter's Keys page.
    if (m_provider == QLatin1String(AppInfo::kName))
        return AccountLink::addParleyminderCredit();
    // Only a key's spending limit is changed on the Keys page; the balance, inFlight and request
    // limits all lead to adding credits.
    return m_limit.kind == CreditLimit::Kind::key ? AccountLink::keys() : AccountLink::addCredits();
}

} // namespace pm
