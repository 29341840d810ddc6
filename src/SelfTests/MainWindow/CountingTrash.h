#pragma once
// A Trash that stands for the desktop's in the window's checks: each file goes into a folder
// of the group's own as "<call number> <its name>", and one call may be armed to fail as a
// file the user may not move would. Owns its counter; main thread.

#include <QString>
#include <optional>

namespace pm {

class CountingTrash {
public:
    explicit CountingTrash(QString folder) : m_folder(std::move(folder)) {}

    // Where the file went; throws the move's FileError, or one for want of permission at the
    // armed call, moving nothing then.
    QString operator()(const QString& path);

    int calls() const { return m_calls; }
    void failAt(int call) { m_failing = call; }

private:
    QString m_folder;
    int m_calls = 0;
    std::optional<int> m_failing;
};

} // namespace pm
