// The built program's "--list" and "--capture" against the private PipeWire that
// scripts/pipewire-harness.sh starts: a copied "zoom" in the listing, a capture of a fed
// microphone and a player, a switch to a second microphone, and the refusals that record
// nothing. They report themselves skipped when that PipeWire isn't running.

#include "AudioTestSupport.h"
#include "CopiedProgram.h"
#include "LiveSound.h"
#include "Platform/AudioFile/AudioFile.h"
#include "Platform/PipeWire/AudioGraph.h"
#include "Support/ProgramCopy.h"
#include "Support/QtPrinters.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pm {
namespace {

// The most that starting and stopping the sources may add to a track.
constexpr double kStartAndStop = 1.5;

// What one run of the program left behind. The status stays -1 after a crash, and all serves the
// failure messages.
struct Finished {
    int status = -1;
    QStringList lines;
    QString all() const { return lines.join('\n'); }
};

// GoogleTest builds a new fixture for each test, so each has its own home and folder, and captures
// left by one test aren't seen by another.
class DeviceCommandsLive : public testing::Test {
protected:
    void SetUp() override
    {
        // Skipping in SetUp keeps the test's body from running as well.
        if (const auto reason = AudioTest::harnessMissing())
            GTEST_SKIP() << "skipped: needs the test script's PipeWire (" << reason->toStdString() << ")";
        m_microphone = qEnvironmentVariable("PM_PIPEWIRE_TEST_MICROPHONE");
        // The condition holds at once, so this waits for no particular node, just for the graph
        // itself to start.
        ASSERT_TRUE(AudioTest::startAndWait(m_graph, [] { return true; }, AudioTest::kLiveDeadline));
    }

    // Runs the built program in the test's own home and returns when it has ended. Sources that a
    // capture should hear must therefore be playing before the call.
    Finished selfTest(const QStringList& arguments)
    {
        QProcess process;
        process.setProcessEnvironment(m_home.environment());
        process.start(QStringLiteral(PM_PARLEYMINDER_PROGRAM), QStringList{"--self-test"} + arguments);
        // A guard against a hang only: the program ends on its own.
        process.waitForFinished(10 * test::kPatienceMs);
        Finished finished;
        finished.lines = QString::fromUtf8(process.readAllStandardOutput()).split('\n');
        if (process.exitStatus() == QProcess::NormalExit)
            finished.status = process.exitCode();
        return finished;
    }

    // The program's temporary folders are looked for under the test home, so captures made
    // elsewhere on the machine don't count.
    QStringList captureFolders() const
    {
        return QDir(m_home.path("tmp")).entryList({"Parleyminder-self-test*"}, QDir::Dirs);
    }

    // The pattern must fit the whole line, and it is a regular expression: dots, brackets and
    // paths in it need escaping. It gives -1 when no line from the given one on fits, which the
    // comparisons with GT and GE turn into a failure.
    static qsizetype indexOf(const QStringList& lines, const QString& pattern, qsizetype from = 0)
    {
        return lines.indexOf(QRegularExpression("^" + pattern + "$"), from);
    }

    static double secondsIn(const QString& path)
    {
        AudioFile file = AudioFile::open(path);
        // Frames over rate gives seconds: 96000 frames at 48000 Hz are 2.0 s.
        return double(file.frameCount()) / file.sampleRate();
    }

    // "  Microphone: …" with its length and peak checked.
    static void expectTrack(const Finished& finished, const QString& kind, double seconds)
    {
        // The groups are the kind, the buffers, the frames, the seconds and the peak. The peak's
        // pattern also takes an exponent, as in 1e-05, so a nearly silent track is still
        // recognised and then fails on its level.
        static const QRegularExpression line("^  (System Audio|Microphone): (\\d+) buffers, (\\d+) frames @ 48000\\.0 Hz"
                                             " = (\\d+\\.\\d\\d) s, peak ([0-9.e-]+)$");
        for (const QString& each : finished.lines) {
            const QRegularExpressionMatch match = line.match(each);
            // Passes over other output and the other track's line. The first line of the wanted
            // kind is judged and ends the search; running out of lines is a failure.
            if (!match.hasMatch() || match.captured(1) != kind)
                continue;
            // The tracks start before the stretch is timed and stop after it: starting and stopping
            // the streams add to its length, most under the sanitizers on a loaded machine.
            EXPECT_GE(match.captured(4).toDouble(), seconds - 0.05) << each.toStdString();
            EXPECT_LE(match.captured(4).toDouble(), seconds + kStartAndStop) << each.toStdString();
            // A silent track has the right length too, so the peak is what shows that sound
            // arrived.
            EXPECT_GT(match.captured(5).toFloat(), 0.1f) << each.toStdString();
            return;
        }
        ADD_FAILURE() << "no " << kind.toStdString() << " line in\n" << finished.all().toStdString();
    }

    // Belongs to the fixture, so it outlives the feeds and players that a test's body makes with
    // it.
    AudioGraph m_graph;
    QString m_microphone;
    QTemporaryDir m_folder;
    test::Home m_home;
};

TEST_F(DeviceCommandsLive, ListsACallAppsPlayerTheMicrophoneAndThePermissions)
{
    const QString tone = AudioTest::toneFile(m_folder.path(), "zoom-call", 440, 2);
    // A copy of pw-cat under the name zoom, so that the listing meets a process which looks like a
    // call app. The node name is set so that the wait below can find it.
    test::CopiedProgram zoom(QStandardPaths::findExecutable("pw-cat"), "zoom",
                             {"--playback", "-P", "{ node.name=pm-zoom-call }", tone});
    // The listing is a single look at what is there, so the player must be running before the
    // program starts.
    ASSERT_TRUE(AudioTest::waitUntil(m_graph, [&] { return AudioTest::nodeRunning(m_graph, "pm-zoom-call"); },
                                     AudioTest::kLiveDeadline));
    const Finished finished = selfTest({"--list"});
    EXPECT_EQ(finished.status, 0) << finished.all().toStdString();
    EXPECT_EQ(finished.lines.value(0), "Audio client processes:");
    // The input column may be filled or blank, but output must be marked. The process id ties the
    // line to this copy and not to some other player.
    const qsizetype call = indexOf(finished.lines, QString("  (in |   )out  pid %1  .* \\[Zoom\\]").arg(zoom.pid()));
    // The line after this one is read next and should hold the program's path, so a missing entry
    // has to stop the test.
    ASSERT_GE(call, 0) << finished.all().toStdString();
    EXPECT_TRUE(finished.lines.value(call + 1).startsWith("          /")) << finished.all().toStdString();
    EXPECT_TRUE(finished.lines.value(call + 1).endsWith("/zoom")) << finished.all().toStdString();
    const qsizetype devices = indexOf(finished.lines, "Input devices:");
    // Must be above 0, as the line before the heading is read next and has to be empty.
    ASSERT_GT(devices, 0);
    EXPECT_EQ(finished.lines[devices - 1], "");
    // Searched from the heading on, so a match among the processes above doesn't count. A result
    // of -1 fails as well.
    EXPECT_GT(indexOf(finished.lines, QString("  .+  \\[%1\\]  1 ch @ 48000\\.0 Hz").arg(m_microphone), devices), devices)
        << finished.all().toStdString();
    EXPECT_GT(indexOf(finished.lines, "Default input: .+", devices), devices);
    EXPECT_GT(indexOf(finished.lines, "Permissions: microphone Allowed, system audio Unknown", devices), devices);
}

TEST_F(DeviceCommandsLive, CapturesTheMicrophoneAndThePlayersIntoANewFolder)
{
    // Both results are kept in named variables so that they live until the test ends; an unnamed
    // one would be destroyed at the end of its statement, before the capture starts.
    const auto feed = AudioTest::feedMicrophone(m_graph, m_folder.path(), m_microphone);
    const auto player = AudioTest::play(m_graph, m_folder.path(), "pm-call-audio", 440);
    const Finished finished = selfTest({"--capture", "--seconds", "2", "--mic", m_microphone});
    ASSERT_EQ(finished.status, 0) << finished.all().toStdString();
    const qsizetype recording = indexOf(finished.lines, "Recording for 2\\.0 s from .+\u2026");
    ASSERT_GT(recording, 0) << finished.all().toStdString();
    EXPECT_EQ(finished.lines[recording - 1], "");
    const qsizetype system = indexOf(finished.lines, "  System Audio: .*", recording);
    // Only the order is looked at here. The two calls below fail if either line is missing.
    EXPECT_GT(indexOf(finished.lines, "  Microphone: .*", recording), system) << "the system audio comes first";
    expectTrack(finished, "System Audio", 2.0);
    expectTrack(finished, "Microphone", 2.0);
    ASSERT_EQ(captureFolders().size(), 1);
    // Escaped because the path goes into patterns, where a dot would otherwise fit any character.
    const QString folder = QRegularExpression::escape(m_home.path("tmp") + "/" + captureFolders()[0]);
    // The 36 characters are a UUID without braces: 32 hexadecimal digits, here in capitals, and 4
    // hyphens.
    EXPECT_TRUE(QRegularExpression("^Parleyminder-self-test-[0-9A-F-]{36}$").match(captureFolders()[0]).hasMatch());
    const qsizetype mix = indexOf(finished.lines, "Mixed file: " + folder + "/self-test\\.m4a");
    ASSERT_GT(mix, system) << finished.all().toStdString();
    // The path starts after the 12 characters of "Mixed file: ". The length is read from the file
    // itself and not from what the program printed.
    const double mixed = secondsIn(finished.lines[mix].mid(12));
    EXPECT_GE(mixed, 1.95);
    EXPECT_LE(mixed, 2.0 + kStartAndStop);
    // Both tracks are kept beside the mix and named after its line, in the same folder.
    EXPECT_EQ(finished.lines.mid(mix + 1).filter(QRegularExpression("^Track file: " + folder + "/self-test - ")).size(), 2);
}

TEST_F(DeviceCommandsLive, SwitchesToASecondMicrophoneHalfway)
{
    AudioHardware hardware(m_graph, {});
    // The device must exist before the program starts, as it is looked up there by name.
    const std::optional<AudioDevice> second =
        AudioTest::makeMicrophone(m_graph, hardware, "pm-second-mic", "Second Microphone");
    ASSERT_TRUE(second);
    const auto feed = AudioTest::feedMicrophone(m_graph, m_folder.path(), m_microphone);
    const auto player = AudioTest::play(m_graph, m_folder.path(), "pm-call-audio", 440);
    // The word second is enough to pick Second Microphone. The 2 seconds hold for each half,
    // before and after the switch.
    const Finished finished = selfTest({"--capture", "--seconds", "2", "--mic", m_microphone, "--switch-to", "second"});
    // Done before the first assertion on the run, because a failing ASSERT leaves the test at once
    // and the device would stay behind for the tests that follow.
    AudioTest::run("pw-cli", {"destroy", "pm-second-mic"});
    ASSERT_EQ(finished.status, 0) << finished.all().toStdString();
    const qsizetype changing =
        indexOf(finished.lines, "Changing the microphone to Second Microphone \\(1 ch @ 48000\\.0 Hz\\)\u2026");
    ASSERT_GT(changing, 0) << finished.all().toStdString();
    EXPECT_TRUE(QRegularExpression("^Changed in \\d+ ms; recording 2\\.0 s more\u2026$")
                    .match(finished.lines.value(changing + 1))
                    .hasMatch())
        << finished.all().toStdString();
    // Without such a line the value is an empty text, which doesn't match, so the assertion below
    // reports it.
    const QRegularExpressionMatch microphone =
        QRegularExpression("^  Microphone: .* = (\\d+\\.\\d\\d) s").match(finished.lines.filter("  Microphone: ").value(0));
    ASSERT_TRUE(microphone.hasMatch()) << finished.all().toStdString();
    // Two stretches of 2 s make 4 s, less 0.05 for rounding. The upper limit allows the starting
    // and stopping time twice, so 7 s.
    EXPECT_GE(microphone.captured(1).toDouble(), 3.95);
    EXPECT_LE(microphone.captured(1).toDouble(), 4.0 + 2 * kStartAndStop) << "the switch adds its own time";
}

TEST_F(DeviceCommandsLive, RefusesUnknownDevicesAndNothingToRecordWithoutAFolder)
{
    const struct {
        QStringList arguments;
        QString error;
    } cases[] = {
        {{"--capture", "--mic", "nosuch"}, "error: no input device named nosuch"},
        {{"--capture", "--switch-to", "nosuch"}, "error: no input device named nosuch"},
        {{"--capture", "--no-mic", "--no-system"}, "error: Nothing could be recorded."},
    };
    // The cases share one home, so a folder left by one of them would still be there for the next.
    for (const auto& c : cases) {
        const Finished finished = selfTest(c.arguments);
        EXPECT_EQ(finished.status, 1) << finished.all().toStdString();
        EXPECT_TRUE(finished.lines.contains(c.error)) << finished.all().toStdString();
        EXPECT_TRUE(finished.lines.filter("Recording for").isEmpty()) << finished.all().toStdString();
        // An unknown name must be refused before a folder is made. The case with nothing to record
        // is checked for its error and status alone.
        if (c.arguments.contains("nosuch"))
            EXPECT_TRUE(captureFolders().isEmpty()) << captureFolders().join(' ').toStdString();
    }
}

TEST_F(DeviceCommandsLive, RecordsWithoutAMicrophoneWhenToldTo)
{
    const auto player = AudioTest::play(m_graph, m_folder.path(), "pm-call-audio", 440);
    // The unknown name, an error in the test before, must not matter here, because --no-mic means
    // no microphone is wanted.
    const Finished finished = selfTest({"--capture", "--seconds", "1.5", "--no-mic", "--mic", "nosuch"});
    ASSERT_EQ(finished.status, 0) << finished.all().toStdString();
    // Without a microphone the line names no source, so the dots follow the length directly.
    EXPECT_GE(indexOf(finished.lines, "Recording for 1\\.5 s\u2026"), 0) << finished.all().toStdString();
    EXPECT_TRUE(finished.lines.filter("  Microphone: ").isEmpty());
    expectTrack(finished, "System Audio", 1.5);
}

} // namespace
} // namespace pm
