// The built program recording a call of a copied "zoom" on the private PipeWire that
// scripts/pipewire-harness.sh starts, killed in the middle of it, and started again. They
// report themselves skipped when that PipeWire isn't running.

#include "AudioTestSupport.h"
#include "CopiedProgram.h"
#include "Core/RecordingBaseName.h"
#include "LiveSound.h"
#include "Platform/AudioFile/AudioFile.h"
#include "Platform/PipeWire/AudioGraph.h"
#include "Support/FileSizeLimit.h"
#include "Support/ProgramCopy.h"
#include "Support/SpinUntil.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTimer>
#include <csignal>
#include <optional>
#include <gtest/gtest.h>

namespace pm {
namespace {

using namespace std::chrono_literals;

constexpr char kWarning[] = "A recording was interrupted";

class InterruptedRecordingLive : public testing::Test {
protected:
    void SetUp() override
    {
        if (const auto reason = AudioTest::harnessMissing())
            GTEST_SKIP() << "skipped: needs the test script's PipeWire (" << reason->toStdString() << ")";
        m_microphone = qEnvironmentVariable("PM_PIPEWIRE_TEST_MICROPHONE");
        ASSERT_TRUE(AudioTest::startAndWait(m_graph, [] { return true; }, AudioTest::kLiveDeadline));
        // Every call is recorded, into a folder of the check's own, and nothing else runs.
        const QJsonObject settings{{"autoRecord", true},       {"outputFolder", recordings()},
                                   {"autoTranscribe", false},  {"openWindowAtLaunch", false},
                                   {"checkForUpdates", false}, {"shareUsage", false}};
        QDir().mkpath(m_home.path("config/Parleyminder"));
        QFile file(m_home.path("config/Parleyminder/com.northwick.parleyminder.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(settings).toJson());
    }

    QString recordings() const { return m_home.path("home/Recordings"); }
    QString sessions() const { return m_home.path("data/Parleyminder/Sessions"); }

    // A recording of a call in progress, killed with SIGKILL five seconds after its tracks
    // appeared; the working folder it left.
    QString recordCallAndKill()
    {
        const auto feed = AudioTest::feedMicrophone(m_graph, m_folder.path(), m_microphone);
        const auto others = AudioTest::play(m_graph, m_folder.path(), QStringLiteral("pm-call-audio"), 440);
        test::Copy copy(m_home);
        EXPECT_TRUE(copy.says("launched")) << copy.said().toStdString();
        test::CopiedProgram zoom(QStandardPaths::findExecutable("pw-cat"), "zoom",
                                 {"--record", "--target", m_microphone, m_folder.filePath("zoom.wav")});
        QString working;
        const bool recording = test::spinUntil([&] {
            const QStringList folders = QDir(sessions()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
            if (folders.size() != 1)
                return false;
            working = QDir(sessions()).filePath(folders[0]);
            return QFile::exists(working + "/system.caf") && QFile::exists(working + "/microphone.caf");
        }, 30000);
        EXPECT_TRUE(recording) << copy.said().toStdString();
        // The length of the call is what is checked here, not a wait for something to happen.
        QEventLoop call;
        QTimer::singleShot(5s, &call, &QEventLoop::quit);
        call.exec();
        copy.signal(SIGKILL);
        EXPECT_EQ(copy.finish(), -1);
        return working;
    }

    // Starts the program, waits until it has looked for interrupted recordings, and quits it.
    QString startOnce()
    {
        test::Copy copy(m_home);
        // Launched: SIGTERM quits it in order from then on.
        EXPECT_TRUE(copy.says("launched") && copy.says("interrupted recordings:")) << copy.said().toStdString();
        const QString said = copy.said();
        copy.signal(SIGTERM);
        EXPECT_EQ(copy.finish(), 0) << copy.said().toStdString() << m_home.activity().toStdString();
        return said;
    }

    static double secondsIn(const QString& path)
    {
        AudioFile file = AudioFile::open(path);
        return double(file.decodeAll().size()) / file.channels() / file.sampleRate();
    }

    static QHash<QString, QByteArray> tracksIn(const QString& folder)
    {
        QHash<QString, QByteArray> tracks;
        for (const QString& name : QDir(folder).entryList({"*.caf"}, QDir::Files)) {
            QFile file(QDir(folder).filePath(name));
            file.open(QIODevice::ReadOnly);
            tracks.insert(name, file.readAll());
        }
        return tracks;
    }

    // The recording the next start should save from the working folder.
    static QString expectedName(const QString& working)
    {
        const QDateTime start = QDateTime::fromString(QFileInfo(working).fileName().left(15), "yyyyMMdd-HHmmss");
        return RecordingBaseName::make(start, "Zoom meeting") + ".m4a";
    }

    qsizetype warningsLogged() const { return m_home.activity().count(kWarning); }

    test::Home m_home;
    QTemporaryDir m_folder;
    QString m_microphone;
    AudioGraph m_graph;
};

TEST_F(InterruptedRecordingLive, ACallKilledMidwayIsSavedByTheNextStartWithBothTracks)
{
    const QString working = recordCallAndKill();
    for (const char* track : {"system.caf", "microphone.caf"})
        EXPECT_GE(secondsIn(working + "/" + track), 4.0) << track << " reads back what was recorded";

    const QString said = startOnce();
    EXPECT_TRUE(said.contains("1 told")) << said.toStdString();
    const QString saved = QDir(recordings()).filePath(expectedName(working));
    ASSERT_TRUE(QFile::exists(saved)) << QDir(recordings()).entryList().join(", ").toStdString();
    EXPECT_EQ(QDir(recordings()).entryList(QDir::Files), QStringList{QFileInfo(saved).fileName()});
    EXPECT_GE(secondsIn(saved), 4.0);
    const std::vector<float> mix = AudioFile::open(saved).decodeAll();
    double microphone = 0, system = 0;
    for (qint64 start = 0; start + 4800 <= qint64(mix.size()) / 2; start += 4800) {
        microphone = std::max(microphone, test::toneLevel(mix, 2, 0, 48000, 1000, start, start + 4800));
        system = std::max(system, test::toneLevel(mix, 2, 0, 48000, 440, start, start + 4800));
    }
    EXPECT_GT(microphone, 0.1) << "the microphone is in the mix";
    EXPECT_GT(system, 0.1) << "the call's audio is in the mix";
    EXPECT_TRUE(test::spinUntil([&] { return warningsLogged() == 1; })) << m_home.activity().toStdString();
    EXPECT_TRUE(m_home.activity().contains("is saved as “" + QFileInfo(saved).completeBaseName() + "”."));
    EXPECT_TRUE(QDir(sessions()).isEmpty()) << "no session folder is left";

    EXPECT_TRUE(startOnce().contains("interrupted recordings: none"));
    EXPECT_EQ(warningsLogged(), 1) << "a second start warns nothing";
}

TEST_F(InterruptedRecordingLive, WithTheDiskFullTheSessionStaysAndTheWarningNamesIt)
{
    const QString working = recordCallAndKill();
    const QHash<QString, QByteArray> tracks = tracksIn(working);
    ASSERT_EQ(tracks.size(), 2);

    std::optional<test::Copy> copy;
    {
        // The copy started now can't make a file larger than 32 KiB, as on a full disk: the mix
        // doesn't fit.
        const test::FileSizeLimit full(32 * 1024);
        copy.emplace(m_home);
    }
    EXPECT_TRUE(copy->says("launched") && copy->says("interrupted recordings:")) << copy->said().toStdString();
    const QString said = copy->said();
    copy->signal(SIGTERM);
    EXPECT_EQ(copy->finish(), 0) << copy->said().toStdString();
    EXPECT_TRUE(said.contains("1 told")) << said.toStdString();
    EXPECT_TRUE(test::spinUntil([&] { return warningsLogged() == 1; })) << m_home.activity().toStdString();
    EXPECT_TRUE(m_home.activity().contains("so its raw tracks stay in " + working + ": ")) << m_home.activity().toStdString();
    EXPECT_EQ(tracksIn(working), tracks) << "nothing is deleted";
    EXPECT_TRUE(QDir(recordings()).entryList({"*.m4a"}, QDir::Files).isEmpty());

    // With room again, the next start saves it.
    EXPECT_TRUE(startOnce().contains("1 told"));
    EXPECT_TRUE(QFile::exists(QDir(recordings()).filePath(expectedName(working))));
    EXPECT_FALSE(QDir(working).exists());
}

} // namespace
} // namespace pm
