#pragma once
// Everything the Models tab shows besides its key rows: the OpenRouter section's values, each
// key's "In use" line, and the Claude Code status line. A plain value with pure functions;
// main thread.

#include "Settings/ClaudeCodeStatus.h"
#include "Settings/OpenRouterSectionValues.h"

#include <QString>

namespace pm {

class APIKeySettings;

struct ModelsSettingsValues {
    // A line that is either a warning or secondary text.
    struct Line {
        QString text;
        bool warning = false;
        QString help;  // hover text; empty for none
        bool operator==(const Line&) const = default;
    };

    OpenRouterAPI::Region region = OpenRouterAPI::Region::global;
    OpenRouterSectionValues openRouter;
    Line gemini;
    Line anthropic;
    Line claudeCode;

    static ModelsSettingsValues of(const OpenRouterAccount& openRouter, OpenRouterAPI::Region region,
                                   const APIKeySettings& gemini, const APIKeySettings& anthropic,
                                   const ClaudeCodeStatus::State& claudeCode);

    // "None: add a key to use Gemini", or where the key in use comes from.
    static Line inUse(const APIKeySettings& key, const QString& missing);
    // "Looking…", "Not found", "Not found at this location", "2.1.0 (Claude Code) · ~/bin/claude".
    static Line claudeCodeLine(const ClaudeCodeStatus::State& state);

    bool operator==(const ModelsSettingsValues&) const = default;
};

} // namespace pm
