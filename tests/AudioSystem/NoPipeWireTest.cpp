/*
 * Shows what the audio code answers when no PipeWire daemon can be found. The fixture points the
 * environment at an empty folder and a socket name nobody serves, and puts the old values back
 * afterwards. The test then starts a graph and a process monitor, expects empty or unknown answers
 * and one warning, and finally feeds the graph a connected snapshot by hand to see the recovery
 * logged.
 */
#include "AudioSystem/AudioDevices.h"
#include "AudioSystem/AudioHardware.h"
#include "AudioSystem/AudioProcessMonitor.h"
#include "AudioSystem/Permissions.h"
#include "AudioTestSupport.h"
#include "Platform/PipeWire/AudioGraph.h"

#include <QDir>
#include <QElapsedTimer>
#include <future>
#include <gtest/gtest.h>

namespace pm {
namespace {

using namespace std::chrono_literals;

// Points PipeWire's clients at an empty folder for the test's lifetime.
class NoPipeWire : public testing::Test {
protected:
    void SetUp() override
    {
        const QString empty = QDir::tempPath() + QStringLiteral("/no-pipewire");
        QDir().mkpath(empty);
        for (const char* name : {"PIPEWIRE_RUNTIME_DIR", "XDG_RUNTIME_DIR", "PIPEWIRE_REMOTE"}) {
            // The flag is kept because qgetenv gives an empty array both for an unset variable and
            // for an empty one; TearDown unsets the first and restores the second.
            m_saved.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        }
        qputenv("PIPEWIRE_RUNTIME_DIR", empty.toUtf8());
        qputenv("XDG_RUNTIME_DIR", empty.toUtf8());
        qputenv("PIPEWIRE_REMOTE", "pipewire-nobody-home");
    }
    void TearDown() override
    {
        for (const auto& [name, value, wasSet] : m_saved) {
            if (wasSet)
                qputenv(name, value);
            else
                qunsetenv(name);
        }
    }

    struct Saved {
        // Points at a string literal, which lives as long as the program, so the bare pointer
        // stays valid until TearDown.
        const char* name;
        QByteArray value;
        bool wasSet;
    };
    QList<Saved> m_saved;
};

TEST_F(NoPipeWire, EverythingIsEmptyOrUnknownAndTheActivityLogSaysWhy)
{
    AudioGraph graph;
    AudioTest::RecordingLog log;
    AudioHardware hardware(graph, log.function());
    int changes = 0;
    AudioProcessMonitor monitor(hardware, [&] { ++changes; });

    QElapsedTimer elapsed;
    elapsed.start();
    graph.start();
    monitor.start();
    EXPECT_LT(elapsed.elapsed(), 2000);  // no hang on the missing daemon
    EXPECT_EQ(graph.state(), AudioGraph::State::unavailable);
    EXPECT_FALSE(graph.unavailableReason().isEmpty());

    EXPECT_TRUE(AudioDevices::inputDevices(hardware).isEmpty());
    EXPECT_FALSE(AudioDevices::defaultInputDevice(hardware));
    EXPECT_TRUE(monitor.processes().isEmpty());
    // Starting the monitor reports once even though there are no processes to show.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Permissions::microphone(graph), Permissions::Status::unknown);
    EXPECT_EQ(Permissions::systemAudio(), Permissions::Status::unknown);

    // A worker asking for the microphone gets its answer at once, without a hang.
    auto answer = std::async(std::launch::async, [&graph] { return Permissions::requestMicrophone(graph); });
    // The main thread is blocked here and handles no events, so the answer can't depend on its
    // event loop.
    ASSERT_EQ(answer.wait_for(3s), std::future_status::ready);
    EXPECT_FALSE(answer.get());

    ASSERT_EQ(log.lines->size(), 1);
    EXPECT_EQ(log.lines->first().level, ActivityEntry::Level::warning);
    EXPECT_EQ(log.lines->first().message,
              QStringLiteral("The audio system (PipeWire) can't be reached: no microphones or audio apps can be "
                             "seen, and nothing can be recorded."));
    EXPECT_TRUE(log.lines->first().details.has_value());

    // When it answers again, that is said once too.
    GraphSnapshot back;
    // The flag alone brings the second log line; no daemon is involved.
    back.connected = true;
    graph.applySnapshot(back);
    ASSERT_EQ(log.lines->size(), 2);
    EXPECT_EQ(log.lines->last().message, QStringLiteral("The audio system (PipeWire) can be reached again."));
}

} // namespace
} // namespace pm
