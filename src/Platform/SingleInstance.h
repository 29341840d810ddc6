#pragma once
// One running copy per user: a lock file in $XDG_RUNTIME_DIR that the first copy holds
// for its lifetime. Later the forwarding of a second launch's requests grows here.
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

private:
    QString m_lockPath;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace pm
