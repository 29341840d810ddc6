#pragma once
// Keeps the activity log's entries on disk as JSON lines: "activity.jsonl" and the previous
// file "activity.1.jsonl", rotated before a line would pass the size limit. Lines a failed
// batch couldn't write wait in memory (the newest file's worth) and go first next time.
// Owns its serial queue "Parleyminder.ActivityStore", where all file work runs; append and
// removeAll from any thread, the blocking calls never from the queue's own work.

#include "Core/ActivityEntry.h"
#include "Foundation/SerialQueue.h"
#include "Platform/FileDescriptor.h"

#include <QByteArrayList>
#include <QList>
#include <QString>
#include <atomic>
#include <functional>

namespace pm {

class ActivityStore {
public:
    static constexpr qint64 kDefaultMaxFileSize = 5 * 1024 * 1024;
    static constexpr char kCurrentFileName[] = "activity.jsonl";
    static constexpr char kPreviousFileName[] = "activity.1.jsonl";

    // The system call that puts bytes into the open log file (write(2) by default): the same
    // answers, a count of bytes put or -1 with errno set. Checks replace it to fill the disk.
    using WriteFunction = FileDescriptor::WriteCall;

    // Nothing is touched on disk until the first batch is written.
    explicit ActivityStore(QString directory, qint64 maxFileSize = kDefaultMaxFileSize, WriteFunction write = {});
    ~ActivityStore();
    ActivityStore(const ActivityStore&) = delete;
    ActivityStore& operator=(const ActivityStore&) = delete;

    static QString defaultDirectory();

    const QString& directory() const { return m_directory; }
    qint64 maxFileSize() const { return m_maxFileSize; }
    QString currentFilePath() const;
    QString previousFilePath() const;

    // Queues the entry; never waits for the disk. Ignored once stopped.
    void append(const ActivityEntry& entry);
    // Drops what waits and has both files deleted before anything else is written. Ignored
    // once stopped.
    void removeAll();
    // As append and removeAll, for a caller inside a lock of its own: they only queue, and say
    // whether the caller must call startWriting() once it has let go of its lock. Waking the
    // store's thread inside the lock could hand that thread the core while the lock is held.
    [[nodiscard]] bool queue(const ActivityEntry& entry);
    [[nodiscard]] bool queueRemoveAll();
    void startWriting();

    // Reads the newest entries on the queue and hands them, oldest first, to the completion,
    // which runs on the queue. Doesn't write what waits first. Once stopped, never completes.
    void loadRecent(int count, std::function<void(QList<ActivityEntry>)> completion);
    // Writes what waits, then reads the newest entries; blocks the caller. None once stopped.
    QList<ActivityEntry> recentEntries(int count);
    // Blocks until everything appended before the call is written or has failed.
    void waitUntilWritten();
    // Writes everything appended before the call, then ends the queue's thread: the store's
    // work is over before the process takes down what it uses. Later entries are dropped,
    // since no thread is left to write them. Any thread but the queue's own.
    void stop();

    // The last non-empty lines of a file, in file order; none when it can't be read.
    static QByteArrayList lastLines(const QString& path, int count);

private:
    // What waits to be written, pushed without a lock: the log queues under its own lock, which
    // must never wait for this store's thread.
    struct Pending {
        ActivityEntry entry;
        bool deletesFiles = false;  // instead of an entry: both files go, and what waited before
        Pending* older = nullptr;
    };

    void push(Pending* pending);

    void writePending();
    bool deleteFiles();
    void write(const QList<ActivityEntry>& entries);
    qsizetype writeLines(const QByteArrayList& lines);
    void keepUnwritten(const QByteArrayList& lines);
    bool appendToFile(const QByteArray& bytes);
    bool rotate();
    QList<ActivityEntry> readRecent(int count) const;
    void reportError(const QString& description);

    const QString m_directory;
    const qint64 m_maxFileSize;
    const WriteFunction m_write;
    std::atomic<Pending*> m_newestPending = nullptr;
    std::atomic<bool> m_isWriteScheduled = false;
    std::atomic<bool> m_isStopped = false;
    QByteArrayList m_unwritten;        // queue only: lines of failed batches, written first next time
    bool m_endsWithLineBreak = false;  // queue only
    bool m_didLogError = false;        // queue only
    SerialQueue m_queue;               // last: joined before the members its work uses go away
};

} // namespace pm
