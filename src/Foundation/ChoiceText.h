#pragma once
// A choice between names as a sentence writes it: "Europe", "Europe or the United States",
// "the Global region, Europe or the United States". Localized; stateless; any thread.

#include <QString>
#include <QStringList>

namespace pm::ChoiceText {

// Empty for no names.
QString between(const QStringList& names);

} // namespace pm::ChoiceText
