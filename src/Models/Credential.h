#pragma once
// The four secrets the program holds: the OpenRouter, Gemini and Anthropic API keys and the
// gateway account's token. Each has its environment variable, which is also the account of
// its keyring item, the item's service and its label; all fixed for good.
// A plain enumeration; any thread.

#include "Foundation/RawValue.h"

#include <QString>

namespace pm {

enum class Credential { openRouter, gemini, anthropic, account };

QString rawValue(Credential credential);

template <>
QList<Credential> allCases<Credential>();

// Localized: "OpenRouter API key".
QString title(Credential credential);
// Localized, the form inside sentences: "an OpenRouter API key".
QString withArticle(Credential credential);

// Localized, the form inside sentences: where the credential is set up, "Settings → Models".
QString setUpPlace(Credential credential);

// The environment variable, and the account attribute of the keyring item.
QString environmentVariable(Credential credential);
// The keyring item's service: the Gemini key keeps the former product's.
QString keychainService(Credential credential);
QString keychainLabel(Credential credential);

} // namespace pm
