/*
 * Derives everything the section shows from the account and the chosen region, without changing
 * either. The status line depends on the key's source first and on the check's state second, while
 * the label, summary and region offers depend on the state alone. The result can be compared with
 * an earlier one to see whether anything shown has changed.
 */
#include "Settings/OpenRouterSectionValues.h"

#include "Foundation/ChoiceText.h"
#include "Settings/APIKeySettings.h"

#include <QCoreApplication>

namespace pm {

namespace {

// Qt looks translations up by context, so this must match the one the strings are filed under;
// otherwise the source text appears.
constexpr char kSectionContext[] = "ModelsSettingsView";

QString sectionText(const char* source, const char* comment = nullptr)
{
    return QCoreApplication::translate(kSectionContext, source, comment);
}

using Kind = OpenRouterAccount::KeyState::Kind;

} // namespace

OpenRouterSectionValues OpenRouterSectionValues::of(const OpenRouterAccount& account, OpenRouterAPI::Region chosen)
{
    OpenRouterSectionValues values;
    const APIKeySettings& key = account.key();
    const OpenRouterAccount::KeyState& state = account.keyState();
    if (!key.source()) {
        values.status = Status::none;
        values.statusText = sectionText("Not connected");
    } else if (*key.source() == CredentialStore::Source::environment) {
        // Comes before the checked case: an environment key that passed its check keeps this
        // status, though its label and summary are filled in below.
        values.status = Status::environment;
        values.statusText = key.sourceDescription();
    } else if (state.kind == Kind::checked) {
        values.status = Status::connected;
        values.statusText = sectionText("Connected");
    } else {
        // Covers a saved key that is unknown, being checked or failed.
        values.status = Status::saved;
        values.statusText = sectionText("Key saved in the keyring");
    }
    values.showsKey = key.source().has_value();
    values.keyState = state;
    if (state.kind == Kind::checked && state.status) {
        values.label = state.status->label;
        values.summary = state.status->summary();
        values.regionWarning = regionWarningText(state.status->allowedRegions(), chosen);
        const std::optional<QList<OpenRouterAPI::Region>> allowed = state.status->allowedRegions();
        // A warning means the chosen region isn't in the list, so the first entry is a different
        // one. With Europe and the United States allowed and global chosen, Europe is offered. The
        // empty list is ruled out because first() needs an element.
        if (values.regionWarning && allowed && !allowed->isEmpty())
            values.warningRegionChoice = allowed->first();
    }
    if (state.kind == Kind::failed) {
        // Takes the first permitted region that isn't the chosen one; if there is none, nothing is
        // offered.
        for (const OpenRouterAPI::Region region : state.permitted) {
            if (region != chosen) {
                values.failedRegionChoice = region;
                break;
            }
        }
    }
    values.isConnecting = account.isConnecting();
    values.connectTitle = key.hasSavedKey() ? sectionText("Connect Again…") : sectionText("Connect OpenRouter…");
    values.errorMessage = account.errorMessage();
    return values;
}

std::optional<QString> OpenRouterSectionValues::regionWarningText(
    const std::optional<QList<OpenRouterAPI::Region>>& allowed, OpenRouterAPI::Region chosen)
{
    // No list means no known restriction, whereas an empty list means that no region is allowed.
    if (!allowed || allowed->contains(chosen))
        return std::nullopt;
    if (allowed->isEmpty())
        return sectionText("This key may not be used in any region.");
    QStringList names;
    for (const OpenRouterAPI::Region region : *allowed)
        names.append(inSentence(region));
    return sectionText("This key may only be used in %1.", "%1 = the regions, as a list: “Europe or the United States”")
        .arg(ChoiceText::between(names));
}

QString OpenRouterSectionValues::useTitle(OpenRouterAPI::Region region)
{
    return sectionText("Use %1", "%1 = a region's name").arg(title(region));
}

} // namespace pm
