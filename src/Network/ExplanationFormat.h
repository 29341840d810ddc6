#pragma once
// Fills the platform-style placeholders of a localized explanation ("%lld" with a
// number, each "%@" in turn with a text), literally: a host may itself hold "%".
// Stateless; any thread.

#include <QStringList>
#include <optional>

namespace pm::ExplanationFormat {

QString filled(QString format, const QStringList& texts, std::optional<qint64> number = std::nullopt);

} // namespace pm::ExplanationFormat
