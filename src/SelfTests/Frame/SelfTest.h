#pragma once
// The self-check mode of the executable: picks the first suite whose flag the arguments hold, in
// the order of the table it is given, starts it as that suite needs and gives its status. Owns
// nothing between calls; main thread (once per process, by the entry point).

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace pm::SelfTest {

inline constexpr int kPassed = 0;
inline constexpr int kFailed = 1;
inline constexpr int kUsage = 2;

struct Suite {
    // How the entry runs: at once on the main thread; on a worker the main thread waits for
    // without turning its loop; posted to the main thread while the loop turns in 0.05 s steps.
    enum class Start { onMainThread, onWorker, whileLoopTurns };
    using Entry = std::function<int(const QStringList& arguments)>;

    QStringList flags;  // any one of them chooses the suite
    Start start = Start::onMainThread;
    Entry entry;        // empty: the suite isn't part of this build
};

// The line printed when no suite flag is given.
QString usage();

// The status of the chosen suite (0 passed, 1 failed or not built), or 2 after the usage line.
int run(const QStringList& arguments, const QList<Suite>& suites);

// The element right after the first one equal to the option; none when there is no such
// element or it is the last one.
std::optional<QString> value(const QString& of, const QStringList& in);

} // namespace pm::SelfTest
