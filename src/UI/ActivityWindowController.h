#pragma once
// Opens the one Activity window, filtered or as the user left it, and reaches its log model
// for the menu commands that show the log file or clear the log. Makes the window on its first
// showing and remembers its frame under "ActivityWindow". Owns the navigation, the log model
// and the window; main thread.

#include "Activity/ActivityFilter.h"
#include "UI/ActivityWindowNavigation.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>

namespace pm {

class ActivityLog;
class ActivityLogViewModel;
class ActivityWindow;
class UserDefaults;

class ActivityWindowController : public QObject {
    Q_OBJECT

public:
    using PageFactory = std::function<QWidget*(QWidget* parent)>;

    ActivityWindowController(ActivityLog& log, UserDefaults& defaults, PageFactory processesPage = {},
                             QObject* parent = nullptr);
    ~ActivityWindowController() override;

    ActivityWindowNavigation& navigation() { return m_navigation; }
    // Made on first use, kept while the controller lives.
    ActivityLogViewModel& logModel();
    // None before the first show().
    ActivityWindow* window() const { return m_window.get(); }

    // A filter replaces the model's and selects the log; without one, tab and filter stay.
    void show(const std::optional<ActivityFilter>& filter);
    void showLogFile();
    // The window on the log, asking whether to clear it.
    void clearLog();

private:
    void makeWindow();
    void place();
    void remember();

    ActivityLog& m_log;
    UserDefaults& m_defaults;
    PageFactory m_processesPage;
    ActivityWindowNavigation m_navigation;
    std::unique_ptr<ActivityLogViewModel> m_logModel;
    std::unique_ptr<ActivityWindow> m_window;
    bool m_placed = false;
};

} // namespace pm
