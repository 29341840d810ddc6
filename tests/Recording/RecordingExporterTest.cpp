/*
 * Runs the recording export end to end on real audio files in a temporary folder. The fixture
 * synthesizes tracks with TrackWriter in a working folder, and exportRecording() mixes them,
 * optionally keeps them as separate files, tags the results and moves on to free names in the
 * recordings folder. The tests then reopen the output to check format, length, tags and detected
 * activity. They also check what is left behind: a complete export removes the working folder,
 * while a failed or partial one must leave the source tracks there.
 */
#include "Recording/RecordingExporter.h"

#include "AudioFixtures.h"
#include "Platform/FileError.h"
#include "Recording/RecordingTags.h"
#include "Recording/TrackWriter.h"
#include "Support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>
#include <cmath>
#include <gtest/gtest.h>

using namespace pm;
using Kind = RecordedTrack::Kind;

namespace {

// In nanoseconds, and shared by the tracks as their start time. Expected activity such as 0.3 to
// 0.8 s counts from here, not from zero on this clock.
constexpr quint64 kStandupStart = 7'000'000'000'000;
const QString kBaseName = QStringLiteral("2024-05-02 14.30 Standup");

// Stretches of a tone in a track; silence elsewhere.
struct Tone {
    // Seconds from the start of the track, with `to` excluded; the frequency is in hertz.
    double from;
    double to;
    double frequency;
};

class RecordingExporterTest : public testing::Test {
protected:
    RecordingExporterTest()
        : m_working(m_root.filePath(QStringLiteral("Sessions/20240502-143000")))
        , m_recordings(m_root.filePath(QStringLiteral("Recordings")))
    {
        // Only the working folder is made here. The recordings folder is left for the exporter to
        // create, which lets a test check whether an export got that far.
        QDir().mkpath(m_working);
    }

    // A track as the session records it: 10 ms buffers, each stamped with its first frame's time.
    RecordedTrack record(Kind kind, double seconds, const std::vector<Tone>& tones) const
    {
        // The microphone is mono and the system audio stereo, which the kept tracks must preserve.
        const int channels = kind == Kind::microphone ? 1 : 2;
        const QString file = QDir(m_working).filePath(kind == Kind::microphone ? QStringLiteral("microphone.caf")
                                                                              : QStringLiteral("system.caf"));
        // The file name depends only on the kind, so recording the same kind again in one test
        // uses the same path.
        TrackWriter writer(file, 48000, quint32(channels), kStandupStart);
        std::vector<float> samples(static_cast<size_t>(480 * channels));
        // A length of 0 skips the loop and leaves a finished file without frames. Other lengths
        // are rounded up to whole 10 ms buffers.
        for (qint64 start = 0; start < qint64(seconds * 48000); start += 480) {
            for (qint64 i = 0; i < 480; ++i) {
                const double time = double(start + i) / 48000;
                float value = 0;
                for (const Tone& tone : tones)
                    value += time >= tone.from && time < tone.to ? 0.3f * float(std::sin(2 * M_PI * tone.frequency * time)) : 0;
                // Samples are interleaved, so each channel of the frame gets the same value.
                std::fill_n(samples.begin() + i * channels, channels, value);
            }
            // Multiplying before dividing keeps the stamp exact: start 480 gives 10'000'000 ns.
            // The product stays far below the 64-bit limit for tracks of a few seconds.
            EXPECT_TRUE(writer.append({samples.data(), 480, channels, 48000}, kStandupStart + quint64(start) * 1'000'000'000 / 48000));
        }
        return {kind, writer.finish()};
    }

    QList<RecordedTrack> standup() const
    {
        // The order matters, as the kept tracks are expected in the order given. The lengths
        // differ so that the mix can be seen to last as long as the longer track.
        return {record(Kind::systemAudio, 3, {{0, 3, 440}}), record(Kind::microphone, 2, {{0.3, 0.8, 1000}, {1.2, 1.6, 1000}})};
    }

    QString recording(const QString& name) const { return QDir(m_recordings).filePath(name); }

    void place(const QString& path, const QByteArray& bytes) const
    {
        // Tests place files before any export has made the recordings folder, so the parent
        // folders are created first.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray contents(const QString& path) const
    {
        QFile file(path);
        // A file that can't be opened reads as empty, so a comparison with non-empty contents
        // fails for a missing file too.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Hidden files are listed as well, so a leftover with a leading dot would also be noticed.
    QStringList recordingsFolder() const { return QDir(m_recordings).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    // Must stay declared before the two paths, whose initializers ask it for its location. Its
    // destructor removes everything the test wrote.
    QTemporaryDir m_root;
    QString m_working;
    QString m_recordings;
    const RecordingIdentity m_identity{QUuid(QStringLiteral("0C7E5F2A-3B41-4D8E-9A16-5B2F7C3D1E90")),
                                       RecordingIdentity::Role::recording()};
    const QList<CalendarEvent::Attendee> m_attendees{{QStringLiteral("Ann Lee"), QStringLiteral("ann@example.com")}};
};

struct Probed {
    int channels;
    qint64 frames;
};

TEST_F(RecordingExporterTest, MixesTagsAndKeepsTheTracksUnderFreeNamesAndRemovesTheWorkingFolder)
{
    // Takes only the mix's name. The mix has to move on to " 2", while the tracks, whose names are
    // free, get no number.
    place(recording(kBaseName + QStringLiteral(".m4a")), "taken");
    const RecordingExporter::Output output = RecordingExporter::exportRecording(
        standup(), m_working, m_recordings, kBaseName, true, m_identity, m_attendees);

    EXPECT_EQ(output.mixURL, recording(kBaseName + QStringLiteral(" 2.m4a")));
    EXPECT_EQ(output.trackURLs, (QStringList{recording(kBaseName + QStringLiteral(" - System Audio.m4a")),
                                             recording(kBaseName + QStringLiteral(" - Microphone.m4a"))}));
    EXPECT_TRUE(output.warnings.isEmpty());
    EXPECT_EQ(contents(recording(kBaseName + QStringLiteral(".m4a"))), "taken");
    EXPECT_FALSE(QFileInfo::exists(m_working));

    // At 48000 frames a second, the 3 s system track and the mix hold 144000 frames, and the 2 s
    // microphone track holds 96000.
    const struct {
        QString path;
        Probed expected;
    } files[] = {{output.mixURL, {2, 144000}}, {output.trackURLs.value(0), {2, 144000}}, {output.trackURLs.value(1), {1, 96000}}};
    for (const auto& file : files) {
        SCOPED_TRACE(file.path.toStdString());
        AudioFile audio = AudioFile::open(file.path);
        EXPECT_EQ(audio.format(), AudioFile::Format::aac);
        EXPECT_EQ(audio.sampleRate(), 48000);
        EXPECT_EQ(audio.channels(), file.expected.channels);
        EXPECT_EQ(audio.frameCount(), file.expected.frames);
    }

    // The user spoke twice, over the system audio that never reached the microphone.
    EXPECT_EQ(output.activity, MicrophoneActivity({{0.3, 0.8}, {1.2, 1.6}}));
    const QString mixTags = test::probedTags(output.mixURL);
    // The tag carries the encoded activity in hundredths of a second, here with the pairs [30,80]
    // and [120,160].
    EXPECT_TRUE(mixTags.contains(QStringLiteral("PMma=") + QString::fromUtf8(output.activity->encoded()))) << mixTags.toStdString();
    EXPECT_TRUE(mixTags.contains(QStringLiteral("PMrl=recording\n"))) << mixTags.toStdString();
    EXPECT_EQ(RecordingTags::readAttendees(output.mixURL), m_attendees);
    const QString trackTags = test::probedTags(output.trackURLs.value(1));
    // A kept track shares the recording's id and is told apart by its role. The activity is stored
    // on the mix alone.
    EXPECT_TRUE(trackTags.contains(QStringLiteral("PMid=") + m_identity.idText())) << trackTags.toStdString();
    EXPECT_TRUE(trackTags.contains(QStringLiteral("PMrl=track:microphone\n"))) << trackTags.toStdString();
    EXPECT_FALSE(trackTags.contains(QStringLiteral("PMma="))) << trackTags.toStdString();
}

TEST_F(RecordingExporterTest, EveryNameAlreadyTakenMovesOnToTheNextNumber)
{
    // Each output counts up on its own: the mix finds two names taken and becomes " 3", the
    // microphone track finds one and becomes " 2". Each file holds its own name as contents, so an
    // overwrite would show.
    const QStringList taken = {kBaseName + QStringLiteral(".m4a"), kBaseName + QStringLiteral(" 2.m4a"),
                               kBaseName + QStringLiteral(" - Microphone.m4a")};
    for (const QString& name : taken)
        place(recording(name), name.toUtf8());
    const RecordingExporter::Output output = RecordingExporter::exportRecording(
        {record(Kind::microphone, 1, {{0.2, 0.6, 1000}})}, m_working, m_recordings, kBaseName, true, std::nullopt, {});
    EXPECT_EQ(output.mixURL, recording(kBaseName + QStringLiteral(" 3.m4a")));
    EXPECT_EQ(output.trackURLs, QStringList{recording(kBaseName + QStringLiteral(" - Microphone 2.m4a"))});
    for (const QString& name : taken)
        EXPECT_EQ(contents(recording(name)), name.toUtf8());
}

TEST_F(RecordingExporterTest, UsesOnlyTheTracksThatHoldSound)
{
    const struct {
        const char* name;
        bool microphone;
        bool system;
        bool emptySystem;   // a system track without frames besides
        bool activity;
    } cases[] = {
        {"only the microphone: mixed in stereo, activity without the system audio", true, false, true, true},
        {"only the system audio: no activity", false, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The export of the previous case removed the working folder, and record() needs it to
        // exist.
        QDir().mkpath(m_working);
        QList<RecordedTrack> tracks;
        if (c.system)
            tracks.append(record(Kind::systemAudio, 1, {{0, 1, 440}}));
        if (c.emptySystem)
            tracks.append(record(Kind::systemAudio, 0, {}));
        if (c.microphone)
            tracks.append(record(Kind::microphone, 1, {{0.2, 0.6, 1000}}));
        const RecordingExporter::Output output =
            RecordingExporter::exportRecording(tracks, m_working, m_recordings, kBaseName, false, std::nullopt, {});
        AudioFile mix = AudioFile::open(output.mixURL);
        // The mix is stereo even when its only source is the mono microphone.
        EXPECT_EQ(mix.channels(), 2);
        EXPECT_EQ(mix.frameCount(), 48000);
        EXPECT_TRUE(output.trackURLs.isEmpty());
        EXPECT_EQ(output.activity.has_value(), c.activity);
        if (c.activity) {
            EXPECT_EQ(*output.activity, MicrophoneActivity({{0.2, 0.6}}));
        }
        // Without an identity nothing is tagged.
        EXPECT_FALSE(RecordingTags::read(output.mixURL).has_value());
        EXPECT_FALSE(QFileInfo::exists(m_working));
        // Frees the name, so the next case starts from the same empty recordings folder.
        QFile::remove(output.mixURL);
    }
}

TEST_F(RecordingExporterTest, FailsBeforeTouchingTheRecordingsFolderWhenNothingCanBeMixed)
{
    const RecordedTrack silentSystem = record(Kind::systemAudio, 0, {});
    RecordedTrack emptyFileCountedFrames = record(Kind::microphone, 0, {});
    // The summary now claims frames the file doesn't have. That gets the track past the check on
    // summaries, and the missing audio is noticed only during mixing, after the recordings folder
    // has been made.
    emptyFileCountedFrames.summary.frameCount = 4800;
    const struct {
        const char* name;
        QList<RecordedTrack> tracks;
        // The case that expects the folder must stay last: nothing removes it between cases, so a
        // later case expecting no folder would fail.
        bool recordingsFolderMade;
    } cases[] = {
        {"no track with frames", {silentSystem}, false},
        {"no tracks", {}, false},
        {"a file without frames whose summary counts frames", {emptyFileCountedFrames}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            RecordingExporter::exportRecording(c.tracks, m_working, m_recordings, kBaseName, true, m_identity, {});
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "exported";
        } catch (const AudioMixer::MixError& error) {
            EXPECT_EQ(error, AudioMixer::MixError::noAudio());
            EXPECT_EQ(error.localizedDescription(), QStringLiteral("There was no audio to mix."));
        }
        EXPECT_EQ(QFileInfo(m_recordings).isDir(), c.recordingsFolderMade);
        EXPECT_TRUE(recordingsFolder().isEmpty());
        // The source tracks must survive a failed export, since they are the only copy of the
        // recording.
        EXPECT_TRUE(QFileInfo::exists(QDir(m_working).filePath(QStringLiteral("system.caf"))));
        EXPECT_TRUE(QFileInfo::exists(QDir(m_working).filePath(QStringLiteral("microphone.caf"))));
    }
}

TEST_F(RecordingExporterTest, ARecordingsFolderThatCantBeMadeFailsWithTheSystemsError)
{
    // A plain file at the folder's path makes creating the folder fail with EEXIST.
    place(m_recordings, "a file in the way");
    try {
        RecordingExporter::exportRecording(standup(), m_working, m_recordings, kBaseName, false, m_identity, {});
        FAIL() << "exported";
    } catch (const FileError& error) {
        EXPECT_EQ(error.code(), EEXIST);
        EXPECT_EQ(error.path(), m_recordings);
    }
    EXPECT_TRUE(QFileInfo::exists(QDir(m_working).filePath(QStringLiteral("system.caf"))));
}

TEST_F(RecordingExporterTest, AKeptTrackThatFailsLeavesTheRecordingSavedWithAWarning)
{
    // Fails only for the microphone's separate file and passes other calls to the real mixer. The
    // name it matches is the one used while rendering, not the final " - Microphone.m4a".
    const RecordingExporter::Render failingMicrophone = [](const QStringList& inputs, const QString& output,
                                                           quint32 channels, double sampleRate) {
        if (QFileInfo(output).fileName() == QLatin1String("microphone.m4a"))
            throw AudioMixer::MixError::renderFailed();
        AudioMixer::render(inputs, output, channels, sampleRate);
    };
    const RecordingExporter::Output output = RecordingExporter::exportRecording(
        standup(), m_working, m_recordings, kBaseName, true, m_identity, m_attendees, failingMicrophone);
    EXPECT_EQ(output.mixURL, recording(kBaseName + QStringLiteral(".m4a")));
    // The system audio comes first and is already kept when the microphone fails; that failure
    // doesn't undo it.
    EXPECT_EQ(output.trackURLs, QStringList{recording(kBaseName + QStringLiteral(" - System Audio.m4a"))});
    EXPECT_EQ(output.warnings, QStringList{QStringLiteral("The separate tracks couldn't be kept: Mixing the audio failed.")});
    EXPECT_EQ(AudioFile::open(output.mixURL).frameCount(), 144000);
    // What the tracks still need stays where the caller can find it.
    EXPECT_TRUE(QFileInfo::exists(QDir(m_working).filePath(QStringLiteral("microphone.caf"))));
}

TEST_F(RecordingExporterTest, WarnsOfATrackPartlyLostOnTheWayToTheDisk)
{
    // Recorded before the limit applies, so this track is complete and only the microphone earns a
    // warning.
    const RecordedTrack system = record(Kind::systemAudio, 3, {{0, 3, 440}});
    RecordedTrack microphone;
    {
        // The microphone outgrows the limit after about 2.7 s.
        const test::FileSizeLimit limit(64 * 1024);
        // The limit ends with this block; if it lasted into the export, it would apply to the
        // output files too.
        microphone = record(Kind::microphone, 4, {{0.3, 3.5, 1000}});
    }
    // Without a recorded write error the warning checked below would have nothing to report, so
    // the test stops here.
    ASSERT_FALSE(microphone.summary.firstError.isEmpty());
    const RecordingExporter::Output output = RecordingExporter::exportRecording(
        {system, microphone}, m_working, m_recordings, kBaseName, false, m_identity, {});
    EXPECT_EQ(output.warnings, QStringList{QStringLiteral("Part of the microphone track couldn't be written: ")
                                           + microphone.summary.firstError});
    EXPECT_TRUE(QFileInfo::exists(output.mixURL));
}

} // namespace
