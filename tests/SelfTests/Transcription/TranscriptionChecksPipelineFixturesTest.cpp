// What the whole-pipeline sections read runs by: the call recording written once and copied
// byte for byte, and a working folder that counts as empty only when nothing at all is left.

#include "SelfTests/Transcription/TranscriptionChecks.h"

#include "Platform/AudioFile/AudioFile.h"
#include "Support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace pm {
namespace {

// Checks the call recording that pipeline sections start from and the test for an empty working
// folder. Recordings are made within a run of the checks, as a section would make them, and
// compared by content. A file that can't be opened reads as empty here, so callers must rule out
// empty content before they trust that two files are equal.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(TranscriptionChecksPipelineFixtures, EveryCallRecordingIsTheSame150SecondsOfStereo)
{
    TranscriptionChecks checks;
    QString first;
    QString second;
    checks.run({}, {{"Records", [&](TranscriptionChecks& c) {
                        first = c.callRecording("First Call.m4a");
                        second = c.callRecording("Second Call.m4a");
                        const AudioFile audio = AudioFile::open(second);
                        c.check(audio.channels() == 2 && audio.sampleRate() == 48000, "stereo at 48 kHz");
                        // 150 s at 48000 Hz are 7,200,000 frames, and 0.05 s leaves room for 2,400
                        // more or fewer.
                        c.check(std::abs(double(audio.frameCount()) / audio.sampleRate() - 150) < 0.05, "150 s");
                        c.check(!bytesOf(first).isEmpty() && bytesOf(first) == bytesOf(second), "the same bytes");
                        c.check(QFileInfo(first).fileName() == "First Call.m4a", "under its own name");
                    }, {}}});
    // Checks inside a section are counted by the suite, not by GoogleTest. Four passed also shows
    // that the section ran to its end.
    EXPECT_EQ(checks.failed(), 0);
    EXPECT_EQ(checks.passed(), 4);
}

TEST(TranscriptionChecksPipelineFixtures, AFolderIsEmptyOnlyWithNothingLeftInItHiddenFilesIncluded)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QDir folder(root.path());
    ASSERT_TRUE(folder.mkpath("empty") && folder.mkpath("hidden") && folder.mkpath("nested/inner"));
    // The leading dot hides this file from a plain listing, which would take the folder for empty.
    QFile hidden(folder.filePath("hidden/.part-1.m4a"));
    ASSERT_TRUE(hidden.open(QIODevice::WriteOnly));
    hidden.close();

    EXPECT_TRUE(TranscriptionChecks::isEmptyFolder(folder.filePath("empty")));
    EXPECT_FALSE(TranscriptionChecks::isEmptyFolder(folder.filePath("hidden")));
    EXPECT_FALSE(TranscriptionChecks::isEmptyFolder(folder.filePath("nested")));
    // A folder that doesn't exist is not reported as empty.
    EXPECT_FALSE(TranscriptionChecks::isEmptyFolder(folder.filePath("missing")));
}

} // namespace
} // namespace pm
