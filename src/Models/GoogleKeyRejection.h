#pragma once
// The rule that recognises a refused Google API key in an error answer, for Gemini's own
// client and for Google errors passed on by OpenRouter. Stateless; any thread.

#include <QJsonObject>
#include <QList>
#include <optional>

namespace pm::GoogleKeyRejection {

// The error object's "details" when it is an array of objects; anything else counts as none.
QList<QJsonObject> details(const QJsonObject& error);

// error: the object under "error" of a Google error body, when there is one.
bool matches(int status, const std::optional<QJsonObject>& error);

} // namespace pm::GoogleKeyRejection
