#pragma once
// Where the process's user defaults live while it runs: the writer thread
// "Parleyminder.UserDefaults" every suite's file is written on, the one shared instance of each
// suite, and every instance's state by its file (so that an instance made later first sees
// what the others set written). Made by main before any suite is used (the application, the
// test runner, a benchmark) and destroyed as main ends; owns the writer and the shared suites:
// going away, it has every suite's sets written, then joins the writer (a suite that outlives
// it writes nothing more). The latest made stands while it lives; any thread may use it.

#include "Platform/UserDefaults.h"

#include <QString>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace pm {

class SerialQueue;

class UserDefaultsStore {
public:
    UserDefaultsStore();
    ~UserDefaultsStore();
    UserDefaultsStore(const UserDefaultsStore&) = delete;
    UserDefaultsStore& operator=(const UserDefaultsStore&) = delete;

    // The store that stands; none before main made one, or once it went.
    static UserDefaultsStore* current();

    // The one instance of the named suite while the store stands.
    std::shared_ptr<UserDefaults> suite(const QString& name);
    std::vector<std::shared_ptr<UserDefaults>> sharedSuites() const;

    const std::shared_ptr<SerialQueue>& writer() const { return m_writer; }
    // Adds an instance's state under its file; the states of the file's other live instances.
    std::vector<std::shared_ptr<UserDefaults::State>> join(const QString& filePath,
                                                           const std::shared_ptr<UserDefaults::State>& state);

private:
    std::shared_ptr<SerialQueue> m_writer;
    UserDefaultsStore* m_former;
    // Apart: a shared suite made under the first joins the second.
    mutable std::mutex m_sharedMutex;
    std::map<QString, std::shared_ptr<UserDefaults>> m_shared;
    std::mutex m_liveMutex;
    std::map<QString, std::vector<std::weak_ptr<UserDefaults::State>>> m_live;
};

} // namespace pm
