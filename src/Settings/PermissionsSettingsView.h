#pragma once
// The Permissions tab: for the microphone, system audio, the calendars and each browser whose
// tabs are read, what the system grants and, while never asked, "Ask Now". The statuses are read
// again when the tab is shown, when the application becomes active and after each request.
// Owns its statuses, rows and the requests running on workers. Main thread.

#include "Foundation/BackgroundWork.h"
#include "Settings/PermissionStatuses.h"
#include "UI/ViewModel.h"

#include <QWidget>

class QGroupBox;
class QLabel;

namespace pm {

class PermissionRow;

class PermissionsSettingsView : public QWidget {
    Q_OBJECT

public:
    // How each permission is asked for. microphone and calendars block: they run on a worker;
    // automation calls its completion on the main thread.
    struct Requests {
        std::function<void()> microphone;
        std::function<void()> systemAudio;
        std::function<void()> calendars;
        std::function<void(const QString& bundleID, std::function<void()> completion)> automation;

        static Requests system();
    };

    struct Values {
        // In the rows' order.
        QList<Permissions::Status> statuses;
        bool operator==(const Values&) const = default;
    };

    static Values values(const PermissionStatuses& statuses);

    explicit PermissionsSettingsView(PermissionStatuses::Readers readers = PermissionStatuses::Readers::system(),
                                     Requests requests = Requests::system(), QWidget* parent = nullptr);

    PermissionStatuses& statuses() { return m_statuses; }
    // In the tab's order: microphone, system audio, calendars, then the browsers.
    QList<PermissionRow*> rows() const { return m_rows; }
    QLabel* footer() const { return m_footer; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    PermissionRow* addRow(const QString& title, const QString& detail, std::function<void()> request);
    void askOnWorker(std::function<void()> request);

    PermissionStatuses m_statuses;
    Requests m_requests;
    QList<PermissionRow*> m_rows;
    QLabel* m_footer = nullptr;
    QGroupBox* m_section = nullptr;
    BackgroundWork m_requestsRunning{QStringLiteral("permission requests")};
    ViewModel<Values> m_values;
};

} // namespace pm
