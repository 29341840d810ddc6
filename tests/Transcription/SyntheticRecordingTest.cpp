/*
 * Writes short recordings of noise and beeps, reads them back through AudioFile, and checks that
 * onsets() finds the beeps of channel 0 at their times and that equal arguments give equal bytes.
 * Both tests work in a temporary directory of their own.
 */
#include "Transcription/SyntheticRecording.h"

#include "Platform/AudioFile/AudioFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pm;

TEST(SyntheticRecording, OnsetsFindTheBeepsOfTheFirstChannel)
{
    const QTemporaryDir dir;
    const struct {
        QString name;
        int channels;
        // Time in seconds and channel counted from 0: {2.5, 1} sounds on the second channel only.
        QList<SyntheticRecording::Beep> beeps;
        // Beeps 0.3 s apart give one onset: 1 and 1.3 report just 1, while 2 counts again.
        QList<double> onsets;
        double lateness;  // how long after the beep its onset may come
    } cases[] = {
        {"whole-seconds.aiff", 1, {{1, 0}, {2, 0}, {3, 0}}, {1, 2, 3}, 0.002},
        {"silent.aiff", 1, {}, {}, 0},
        {"right-only.aiff", 2, {{1, 1}, {2.5, 1}}, {}, 0},
        {"both-sides.aiff", 2, {{1, 1}, {2.5, 0}}, {2.5}, 0.002},
        {"close.aiff", 1, {{1, 0}, {1.3, 0}, {2, 0}}, {1, 2}, 0.002},
        {"aac.m4a", 2, {{0.5, 0}, {2, 0}}, {0.5, 2}, 0.005},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString path = dir.filePath(c.name);
        SyntheticRecording::writeRecording(path, 4, 16000, c.channels, c.beeps);
        const AudioFile file = AudioFile::open(path);
        EXPECT_EQ(file.frameCount(), 4 * 16000);
        EXPECT_EQ(file.channels(), c.channels);
        const QList<double> onsets = SyntheticRecording::onsets(path);
        // Must stop on a wrong count, as the loop indexes both lists with the same i.
        ASSERT_EQ(onsets.size(), c.onsets.size());
        for (qsizetype i = 0; i < onsets.size(); ++i) {
            EXPECT_GE(onsets[i], c.onsets[i] - 0.001);
            EXPECT_LE(onsets[i], c.onsets[i] + c.lateness);
        }
    }
}

TEST(SyntheticRecording, WritesTheSameNoiseEveryTime)
{
    const QTemporaryDir dir;
    QList<QByteArray> contents;
    for (const char* name : {"first.aiff", "second.aiff"}) {
        SyntheticRecording::writeRecording(dir.filePath(name), 1.5, 8000, 2, {{0.5, 1}});
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        contents.append(file.readAll());
    }
    EXPECT_EQ(contents[0], contents[1]);
    // Faint noise on every channel, never silence.
    const std::vector<float> samples = AudioFile::open(dir.filePath("first.aiff")).decodeAll();
    float loudest = 0;
    // Samples are interleaved, so a step of 2 stays on channel 0; 8000 samples are 4000 frames,
    // the 0.5 s before the beep.
    for (size_t i = 0; i < 8000; i += 2)
        loudest = std::max(loudest, std::abs(samples[i]));
    EXPECT_GT(loudest, 0.0005f);
    EXPECT_LE(loudest, 0.0011f);
}
