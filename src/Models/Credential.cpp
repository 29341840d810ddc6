#include "Models/Credential.h"

#include <QCoreApplication>

namespace pm {

namespace {

const QString kService = QStringLiteral("com.northwick.parleyminder");
const QString kFormerService = QStringLiteral("com.northwick.murmurcastle");

} // namespace

QString rawValue(Credential credential)
{
    switch (credential) {
    case Credential::openRouter: return QStringLiteral("openRouter");
    case Credential::gemini: return QStringLiteral("gemini");
    case Credential::anthropic: return QStringLiteral("anthropic");
    case Credential::account: return QStringLiteral("account");
    }
    return {};
}

template <>
QList<Credential> allCases<Credential>()
{
    return {Credential::openRouter, Credential::gemini, Credential::anthropic, Credential::account};
}

QString title(Credential credential)
{
    switch (credential) {
    case Credential::openRouter: return QCoreApplication::translate("Credential", "OpenRouter API key");
    case Credential::gemini: return QCoreApplication::translate("Credential", "Gemini API key");
    case Credential::anthropic: return QCoreApplication::translate("Credential", "Anthropic API key");
    case Credential::account: return QCoreApplication::translate("Credential", "Parleyminder account token");
    }
    return {};
}

QString withArticle(Credential credential)
{
    switch (credential) {
    case Credential::openRouter:
        //: In sentences: "Transcripts need an OpenRouter API key."
        return QCoreApplication::translate("Credential", "an OpenRouter API key");
    case Credential::gemini:
        //: In sentences: "Transcripts need a Gemini API key."
        return QCoreApplication::translate("Credential", "a Gemini API key");
    case Credential::anthropic:
        //: In sentences: "Transcripts need an Anthropic API key."
        return QCoreApplication::translate("Credential", "an Anthropic API key");
    case Credential::account:
        //: In sentences: "Transcripts need a Parleyminder account token."
        return QCoreApplication::translate("Credential", "a Parleyminder account token");
    }
    return {};
}

// Every key, and the account's sign-in, has its field in the same tab.
QString setUpPlace(Credential)
{
    //: Where a key's field is, in sentences: "add one in Settings → Models"
    return QCoreApplication::translate("Credential", "Settings → Models");
}

QString environmentVariable(Credential credential)
{
    switch (credential) {
    case Credential::openRouter: return QStringLiteral("OPENROUTER_API_KEY");
    case Credential::gemini: return QStringLiteral("GEMINI_API_KEY");
    case Credential::anthropic: return QStringLiteral("ANTHROPIC_API_KEY");
    case Credential::account: return QStringLiteral("PARLEYMINDER_ACCOUNT_TOKEN");
    }
    return {};
}

QString keychainService(Credential credential)
{
    return credential == Credential::gemini ? kFormerService : kService;
}

QString keychainLabel(Credential credential)
{
    switch (credential) {
    case Credential::openRouter: return QStringLiteral("Parleyminder: OpenRouter API key");
    case Credential::gemini: return QStringLiteral("Parleyminder: Gemini API key");
    case Credential::anthropic: return QStringLiteral("Parleyminder: Anthropic API key");
    case Credential::account: return QStringLiteral("Parleyminder: account token");
    }
    return {};
}

} // namespace pm
