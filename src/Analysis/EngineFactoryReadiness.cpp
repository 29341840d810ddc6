/*
 * Builds, compares and words the answer to whether an engine can be used for a choice. The static
 * makers set the kind and the fields that go with it; the comparison and the two texts then switch
 * on the kind and read just those fields. A new kind therefore needs a maker and a branch in all
 * three switches. One text is a translated sentence for the user, absent when nothing stands in
 * the way; the other is a short phrase whose fixed words are not translated.
 */
#include "Analysis/EngineFactory.h"

#include "Analysis/ClaudeCode.h"

#include <QCoreApplication>

namespace pm {

using Readiness = EngineFactory::Readiness;

Readiness Readiness::missingKey(Credential credential)
{
    Readiness readiness;
    readiness.kind = Kind::missingKey;
    readiness.credential = credential;
    return readiness;
}

Readiness Readiness::unsupported(Route route, Capability capability)
{
    Readiness readiness;
    readiness.kind = Kind::unsupported;
    readiness.route = route;
    readiness.capability = capability;
    return readiness;
}

Readiness Readiness::notInRegion(OpenRouterAPI::Region region, Capability capability)
{
    Readiness readiness;
    readiness.kind = Kind::notInRegion;
    readiness.region = region;
    readiness.capability = capability;
    return readiness;
}

Readiness Readiness::ready()
{
    // Ready is the default-constructed value, so the member defaults carry its meaning: another
    // default kind would change what this returns.
    return {};
}

Readiness Readiness::claudeCodeNotFound()
{
    Readiness readiness;
    readiness.kind = Kind::claudeCodeNotFound;
    return readiness;
}

// Fields that don't belong to the kind are ignored: two notInRegion values with the same region
// and capability are equal whatever their credential or route holds.
bool Readiness::operator==(const Readiness& other) const
{
    if (kind != other.kind)
        return false;
    switch (kind) {
    case Kind::missingKey: return credential == other.credential;
    case Kind::unsupported: return route == other.route && capability == other.capability;
    case Kind::notInRegion: return region == other.region && capability == other.capability;
    case Kind::ready:
    case Kind::claudeCodeNotFound: return true;
    }
    // A kind without a case above ends here and is equal on the kind alone.
    return true;
}

std::optional<QString> Readiness::message() const
{
    switch (kind) {
    case Kind::missingKey:
        // The account is signed in to rather than set up with a key, so it returns before the
        // sentence that names a key and an environment variable.
        if (credential == Credential::account)
            return QCoreApplication::translate("EngineFactory", "Not signed in to Parleyminder: sign in in Settings → Models.");
        //: First %1 = the key's name ("Gemini API key"), second %2 = where Settings has it ("Settings → Models"), third %3 = its environment variable
        return QCoreApplication::translate("EngineFactory", "No %1: add one in %2, or set %3.")
            .arg(title(credential), setUpPlace(credential), environmentVariable(credential));
    case Kind::unsupported:
        // Each capability has a whole sentence, not a swapped word, so translators can phrase it
        // freely and it names its own settings page. Anything but prompts gets the transcription
        // wording.
        if (capability == Capability::prompts) {
            //: %1 = the route's name ("Claude Code")
            return QCoreApplication::translate("EngineFactory",
                                               "%1 doesn't answer prompts: choose another model in Settings → Prompts.")
                .arg(title(route));
        }
        //: %1 = the route's name ("Claude Code")
        return QCoreApplication::translate("EngineFactory",
                                           "%1 doesn't transcribe: choose another model in Settings → Transcription.")
            .arg(title(route));
    case Kind::notInRegion:
        if (capability == Capability::prompts) {
            //: %1 = the region's name ("Europe")
            return QCoreApplication::translate("EngineFactory",
                                               "This model isn't offered in OpenRouter's %1 region: choose another "
                                               "model in Settings → Prompts, or another region in Settings → Models.")
                .arg(title(region));
        }
        //: %1 = the region's name ("Europe")
        return QCoreApplication::translate("EngineFactory",
                                           "This model isn't offered in OpenRouter's %1 region: choose another model "
                                           "in Settings → Transcription, or another region in Settings → Models.")
            .arg(title(region));
    case Kind::ready:
        return std::nullopt;
    // Borrows the sentence of the tool's own failure, so its wording is kept in one place.
    case Kind::claudeCodeNotFound:
        return ClaudeCode::Failure::notInstalled().localizedDescription();
    }
    return std::nullopt;
}

// Gives a phrase rather than a sentence: a route titled "Claude Code" that lacks prompts becomes
// "Claude Code doesn't answer prompts". Unlike the message, it has words for ready too.
QString Readiness::reason() const
{
    switch (kind) {
    case Kind::missingKey: return QStringLiteral("no ") + title(credential);
    case Kind::unsupported:
        return title(route)
            + (capability == Capability::prompts ? QStringLiteral(" doesn't answer prompts")
                                                 : QStringLiteral(" doesn't transcribe"));
    case Kind::notInRegion: return QStringLiteral("not offered in ") + inSentence(region);
    case Kind::ready: return QStringLiteral("ready");
    case Kind::claudeCodeNotFound: return QStringLiteral("Claude Code wasn't found");
    }
    return {};
}

} // namespace pm
