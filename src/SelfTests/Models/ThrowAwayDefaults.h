#pragma once
// A defaults suite of its own, "com.northwick.parleyminder.self-test." and a new UUID, in place
// of the user's: settings built on it never touch the user's, and its file is removed when the
// object goes, however the group that made it ends. Main thread.

#include <QString>
#include <memory>

namespace pm {

class AppSettings;
class UserDefaults;

class ThrowAwayDefaults {
public:
    static constexpr char kPrefix[] = "com.northwick.parleyminder.self-test.";

    ThrowAwayDefaults();
    ~ThrowAwayDefaults();
    ThrowAwayDefaults(const ThrowAwayDefaults&) = delete;
    ThrowAwayDefaults& operator=(const ThrowAwayDefaults&) = delete;

    const QString& name() const { return m_name; }
    // The suite as a new launch finds it: a new instance that reads the file, so that it sees
    // only what earlier instances wrote.
    std::shared_ptr<UserDefaults> launch() const;
    // Settings made as the program makes them at launch, over launch().
    std::unique_ptr<AppSettings> settings() const;

private:
    QString m_name;
};

} // namespace pm
