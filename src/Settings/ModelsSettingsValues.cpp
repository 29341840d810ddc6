/*
 * Builds the snapshot the Models tab is drawn from, reducing the account, the two keys and the
 * Claude Code state to texts and flags. It keeps nothing between calls, so equal inputs give equal
 * snapshots.
 */
#include "Settings/ModelsSettingsValues.h"

#include "Settings/APIKeySettings.h"

#include <QCoreApplication>

namespace pm {

namespace {

QString modelsText(const char* source)
{
    // The texts are looked up in the view's translation context, as this plain struct has no tr()
    // of its own.
    return QCoreApplication::translate("ModelsSettingsView", source);
}

} // namespace

ModelsSettingsValues ModelsSettingsValues::of(const OpenRouterAccount& openRouter, OpenRouterAPI::Region region,
                                              const APIKeySettings& gemini, const APIKeySettings& anthropic,
                                              const ClaudeCodeStatus::State& claudeCode)
{
    ModelsSettingsValues values;
    values.region = region;
    values.openRouter = OpenRouterSectionValues::of(openRouter, region);
    values.gemini = inUse(gemini, modelsText("None: add a key to use Gemini"));
    values.anthropic = inUse(anthropic, modelsText("None: add a key to use Claude through Anthropic's API"));
    values.claudeCode = claudeCodeLine(claudeCode);
    return values;
}

ModelsSettingsValues::Line ModelsSettingsValues::inUse(const APIKeySettings& key, const QString& missing)
{
    // Only a key without a source gives a warning line.
    if (!key.source())
        return {missing, true, {}};
    return {key.sourceDescription(), false, {}};
}

ModelsSettingsValues::Line ModelsSettingsValues::claudeCodeLine(const ClaudeCodeStatus::State& state)
{
    using Kind = ClaudeCodeStatus::State::Kind;
    switch (state.kind) {
    case Kind::checking: return {modelsText("Looking…"), false, {}};
    case Kind::missing:
        return {state.customPath ? modelsText("Not found at this location") : modelsText("Not found"), true, {}};
    // Found is the one case handled after the switch: the version goes before the path when known,
    // and the path alone is shown otherwise. The path is also the hover text.
    case Kind::found: break;
    }
    const QString shown = state.version ? *state.version + QStringLiteral(" · ") + state.path : state.path;
    return {shown, false, state.path};
}

} // namespace pm
