#pragma once
// A name or text set in quote marks inside a sentence: typographic marks (“Budget review”)
// for what the user reads in messages and the activity log, straight ones ("model") for the
// names of JSON members in reading errors. Stateless; any thread.

#include <QString>

namespace pm::QuotedText {

QString curly(const QString& text);
QString straight(const QString& text);

} // namespace pm::QuotedText
