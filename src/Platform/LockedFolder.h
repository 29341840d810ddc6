#pragma once
// A folder locked against new, renamed and removed entries for as long as the value lives:
// immutable for root (who may write anywhere else), read-only for anyone else. The lock is
// undone when the value goes, whichever way the scope is left, and the folder's mode comes back
// as it was. Owns the lock, not the folder; the thread that makes it.

#include <QString>
#include <sys/types.h>

namespace pm {

class LockedFolder {
public:
    explicit LockedFolder(QString path);
    ~LockedFolder();
    LockedFolder(const LockedFolder&) = delete;
    LockedFolder& operator=(const LockedFolder&) = delete;

    // False when this system can't lock the folder (no immutable flag on its file system, or
    // no right to set it): nothing was changed then.
    bool locked() const { return m_locked; }

private:
    bool setImmutable(bool on) const;

    QString m_path;
    bool m_asRoot = false;
    mode_t m_mode = 0;
    bool m_locked = false;
};

} // namespace pm
