#pragma once
// One running copy per user: a lock file in $XDG_RUNTIME_DIR that the first copy holds
// for its lifetime, and beside it the socket where it hears from later launches.
// Owns the lock file; main thread.

#include <QString>
#include <memory>

class QLockFile;

namespace pm {

class SingleInstance {
public:
    static constexpr char kDefaultName[] = "parleyminder";

    // The lock is <directory>/<name>.lock; the directory is made user-only.
    explicit SingleInstance(QString name = QLatin1String(kDefaultName), QString directory = {});
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // The process's own instance, on the runtime folder.
    static SingleInstance& shared();

    // Takes the lock when no live process holds it; true while this instance holds it.
    // A lock left by a copy that died is taken over.
    bool acquire();
    bool isHeld() const;
    void release();

    // Another running copy holds the lock (this one then doesn't, and won't take it).
    bool anotherCopyRuns();

    QString lockPath() const { return m_lockPath; }
    // <directory>/<name>.socket, in the same user-only folder as the lock.
    QString socketPath() const { return m_socketPath; }

private:
    QString m_lockPath;
    QString m_socketPath;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace pm
