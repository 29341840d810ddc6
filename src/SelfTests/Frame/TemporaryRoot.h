#pragma once
// A check suite's working folder: "Parleyminder-<name>-<UUID>" in the temporary folder, a name no
// other run or user has, so that only what this run made is ever removed. Owns the path; made
// and removed on the suite's thread.

#include <QString>
#include <functional>

namespace pm::SelfTest {

class TemporaryRoot {
public:
    // Nothing is made on disk yet.
    explicit TemporaryRoot(const QString& name);

    const QString& path() const { return m_path; }
    // The named entry inside the folder.
    QString pathTo(const QString& name) const;

    // Makes the folder private to the user, runs the work and removes the folder, however the
    // work ends; a folder that can't be made is left alone and the work still runs.
    void run(const std::function<void()>& work) const;
    // The same for work that needs the folder: a folder that can't be made throws its error
    // before the work runs.
    void runWithin(const std::function<void()>& work) const;
    // Removes the folder and everything in it, for suites whose checks make it themselves.
    void remove() const;

private:
    QString m_path;
};

} // namespace pm::SelfTest
