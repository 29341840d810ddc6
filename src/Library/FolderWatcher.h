#pragma once
// Tells its owner that the entries of one folder changed, once the folder has been quiet
// for a delay, and which entries were renamed within the folder meanwhile. Owns an inotify
// descriptor on the folder, the pending report and the renames seen since they were taken.
// Main thread only: creation, events, the report and cancel().

#include "Platform/FileDescriptor.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QSocketNotifier;
struct inotify_event;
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

    // An entry renamed within the folder, by file names, in the order seen.
    struct Rename {
        QString from;
        QString to;
        bool operator==(const Rename&) const = default;
    };
    // The renames seen since the last call; a name moved in from or out to another folder is
    // no rename.
    QList<Rename> takeRenames();

private:
    FolderWatcher(QString folder, double delay, std::function<void()> onChange, FileDescriptor descriptor);

    void handleEvent();
    // Reads what the kernel queued; true when the folder itself went away.
    bool readEvents();
    void noteRename(const inotify_event& event);
    void stopWatching();
    void report();

    QString m_folder;
    std::function<void()> m_onChange;
    FileDescriptor m_descriptor;
    bool m_isStale = false;
    QSocketNotifier* m_notifier = nullptr;
    QTimer* m_pendingChange = nullptr;
    QList<Rename> m_renames;
    // The name that left with a cookie, until the name it arrived under comes.
    std::optional<std::pair<uint32_t, QString>> m_leaving;
};

} // namespace pm
