#pragma once
// Tells its owner that the entries of one folder changed, once the folder has been quiet
// for a delay. Owns an inotify descriptor on the folder and the pending report.
// Main thread only: creation, events, the report and cancel().

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QSocketNotifier;
class QTimer;

namespace pm {

class FolderWatcher : public QObject {
    Q_OBJECT

public:
    // Absent when the folder can't be watched (missing, not a folder, not readable).
    static std::unique_ptr<FolderWatcher> make(const QString& folder, double delay, std::function<void()> onChange);
    ~FolderWatcher() override;

    const QString& folder() const { return m_folder; }
    // The folder itself was deleted, renamed or its volume unmounted: no report comes any more.
    bool isStale() const { return m_isStale; }
    // A change was seen and its report waits for the quiet delay.
    bool hasPendingChange() const;

    // No report comes after it; calling it twice is harmless.
    void cancel();

private:
    FolderWatcher(QString folder, double delay, std::function<void()> onChange, int descriptor);

    void handleEvent();
    // Reads what the kernel queued; true when the folder itself went away.
    bool readEvents();
    void stopWatching();
    void report();

    QString m_folder;
    std::function<void()> m_onChange;
    int m_descriptor = -1;
    bool m_isStale = false;
    QSocketNotifier* m_notifier = nullptr;
    QTimer* m_pendingChange = nullptr;
};

} // namespace pm
