#pragma once
// Strict parsing of numbers in text: no surrounding white space, no NaN or
// infinity, no overflow, nothing left over.
// Stateless; any thread.

#include <QStringView>
#include <optional>

namespace pm::NumberParsing {

std::optional<double> parseDouble(QStringView text);
std::optional<qint64> parseInteger(QStringView text);

} // namespace pm::NumberParsing
