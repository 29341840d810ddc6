#pragma once
// An import the test finishes by hand, for the import queue's tests and the import row's.

#include "Foundation/AppError.h"
#include "Foundation/Cancellation.h"
#include "Library/AudioImporter.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace pm::test {

class TestFailure : public AppError {
public:
    QString localizedDescription() const override { return QStringLiteral("It broke."); }
};

// An import the test finishes by hand: each call reports the fractions it is given, then
// waits until the test lets it succeed or fail, or until its task is cancelled.
class ScriptedImport {
public:
    enum class End { succeed, fail };

    AudioImporter::ImportFunction function()
    {
        return [this](const QString& source, const QString& folder, const AudioImport::Progress& progress) {
            std::unique_lock lock(m_mutex);
            m_started.push_back(source.toStdU16String());
            m_changed.notify_all();
            const int call = int(m_started.size()) - 1;
            for (;;) {
                if (Cancellation::isCancelled())
                    throw CancellationError();
                if (auto found = m_ends.find(call); found != m_ends.end()) {
                    const auto [end, fractions] = found->second;
                    lock.unlock();
                    for (double fraction : fractions)
                        progress(fraction);
                    if (end == End::fail)
                        throw TestFailure();
                    return folder + QStringLiteral("/imported ") + QString::number(call) + QStringLiteral(".m4a");
                }
                m_changed.wait_for(lock, std::chrono::milliseconds(5));
            }
        };
    }

    void finish(int call, End end, const QList<double>& fractions = {})
    {
        std::lock_guard lock(m_mutex);
        m_ends[call] = {end, std::vector<double>(fractions.cbegin(), fractions.cend())};
        m_changed.notify_all();
    }

    // Copies made under the lock: the list handed to the test shares nothing with the list the
    // import's thread appends to, whose share counts the race checker can't follow into Qt.
    QStringList started() const
    {
        std::lock_guard lock(m_mutex);
        QStringList started;
        for (const std::u16string& source : m_started)
            started.append(QString::fromStdU16String(source));
        return started;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::u16string> m_started;
    std::map<int, std::pair<End, std::vector<double>>> m_ends;
};

} // namespace pm::test
