#pragma once
// What the recorder's views reach outside themselves: the pasteboard, the clock and the
// countdowns their timers run on, the windows that live elsewhere, the browser, the file
// manager and the model catalog. Production defaults from standard(); checks put fakes in.
// Main thread.

#include "App/AppWindows.h"
#include "Foundation/Countdowns.h"

#include <QString>
#include <QUrl>
#include <functional>

namespace pm {

class Clock;
class ModelCatalog;
class Pasteboard;

struct RecorderPanelServices {
    Pasteboard* pasteboard = nullptr;
    Clock* clock = nullptr;
    Countdowns::Start countdowns;
    AppWindows* windows = nullptr;  // none: what opens a window is disabled
    std::function<void(const QUrl& url)> openURL;
    std::function<void(const QString& file)> showInFileManager;
    std::function<void(const QString& file)> openFile;
    ModelCatalog* catalog = nullptr;
    // Whether the user is signed in to the gateway (the pickers' recommendations follow it).
    std::function<bool()> signedIn;

    // The general pasteboard, the system clock, timers, the desktop's opener, the file
    // manager's ShowItems and the shared catalog.
    static RecorderPanelServices standard(AppWindows& windows);

    // Only web pages and the program's own addresses are ever opened from a link.
    static bool isOpenable(const QUrl& url);
    void openLink(const QUrl& url) const;
};

} // namespace pm
