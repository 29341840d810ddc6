#pragma once
// One call in progress, as the call detector reports it. So far only the rule that
// makes a call's title fit for a file name. Stateless; any thread.

#include <QString>
#include <optional>

namespace pm {

class DetectedMeeting {
public:
    // Line breaks become spaces, "/" "-", ":" " -"; trimmed of spaces, tabs and periods;
    // at most 80 characters, cut with "…". None when nothing is left.
    static std::optional<QString> fileSafe(const QString& text);
};

} // namespace pm
