#pragma once
// The addresses of a browser's open tabs, for telling which web meeting a browser call is:
// read from Chrome's and Chromium's session files on a worker while the browser runs.
// Owns its reads and their timeouts; a read still running when it goes is dropped.
// Main thread only.

#include "Detection/MeetingApp.h"
#include "Foundation/BackgroundWork.h"
#include "Foundation/Countdowns.h"

#include <QStringList>
#include <functional>
#include <optional>

namespace pm {

class BrowserTabs {
public:
    using Completion = std::function<void(std::optional<QStringList> urls)>;

    explicit BrowserTabs(Countdowns::Start countdowns);

    // The id of the one call app whose tabs can be read here.
    static QString readableApp();
    // Whether a process runs one of the app's executables. Reads /proc: not on the main
    // thread when that must stay responsive.
    static bool isRunning(const MeetingApp& app);

    // With nothing, at once, unless the app is Chrome and one of its executables runs.
    // Otherwise later, on the main thread: the open tabs of the newest session of every
    // profile, or nothing when no session could be read or `timeout` seconds passed first.
    void urls(const MeetingApp& app, double timeout, Completion completion);

private:
    Countdowns::Start m_countdowns;
    BackgroundWork m_reads{QStringLiteral("browser tabs")};
};

} // namespace pm
