#pragma once
// How a model is reached: which provider, and which key or account pays. Owns the
// readable name made from a bare model id when no model list names the model.
// A plain value; any thread.

#include "Models/Capability.h"
#include "Models/Credential.h"
#include "Models/Effort.h"

#include <QString>
#include <optional>

namespace pm {

enum class Route { openRouter, gemini, anthropic, claudeCode, account };

QString rawValue(Route route);

template <>
QList<Route> allCases<Route>();

// The route's display name; never translated, it goes into translated sentences.
QString title(Route route);
QList<Capability> capabilities(Route route);
bool serves(Route route, Capability capability);
// The key or token the route is paid with; none for Claude Code, which uses the user's plan.
std::optional<Credential> credential(Route route);
// The efforts offered for a model the catalog has no descriptor of.
QList<Effort> efforts(Route route);
// Whether a prompt's request carries the longest-answer setting: Claude Code sets its own.
bool sendsLongestAnswer(Route route);

// Localized sentences about the route.
QString servesDescription(Route route);
QString sendingNote(Route route);
std::optional<QString> transcribingNote(Route route);

// A readable name for a model id on this route, used when no model list names it.
QString displayName(Route route, const QString& modelID);

} // namespace pm
