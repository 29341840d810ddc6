#pragma once
// What the speaker-naming checks share: a folder of their own, files written in it, a
// recording made with ffmpeg, the activity entries a model records, its own notification
// centre, recent names in memory and fake players on a clock moved by hand. Main thread.

#include "Core/ActivityEntry.h"
#include "Core/NotificationCenter.h"
#include "Platform/AudioPlayer/FakeAudioPlayers.h"
#include "Recording/AudioFixtures.h"
#include "SpeakerNaming/SpeakerNamingModel.h"
#include "Support/ManualCountdowns.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace pm::test {

// The transcript of a call with three speakers, a header, an untimed line and a label inside a text.
inline const QString kCallTranscript = QStringLiteral(
    "2026-09-26 14.03 Google Meet\n"
    "Transcribed with gemini-3.5-transcribe · 1 min\n"
    "\n"
    "[00:00:00] Speaker 1: Hello everyone: thanks for joining.\n"
    "[00:00:05] Speaker 2: Hi! Let me share my screen.\n"
    "\n"
    "A line without time or speaker\n"
    "[00:00:12] Speaker 3: Speaker 1: is that you?\n"
    "[00:00:20] Speaker 1: Yes, it's me.\n");
inline const QString kCallName = QStringLiteral("2026-09-26 14.03 Google Meet");
// 149 characters: a line never lasts longer than 18.6 s.
inline const QString kLongLine = QString("word ").repeated(29) + "word";

// Lines at 0, 4, 10, 12 and 20 s; with a 30 s recording Speaker 1 talks 20 s in 2 turns and
// Speaker 2 10 s in one. With one speaker, all of it is Speaker 1's.
inline QString timedTranscript(bool twoSpeakers = true)
{
    const QString other = twoSpeakers ? "Speaker 2" : "Speaker 1";
    return "Weekly call\n\n[00:00:00] Speaker 1: " + kLongLine + "\n[00:00:04] Speaker 1: " + kLongLine + "\n[00:00:10] "
         + other + ": " + kLongLine + "\n[00:00:12] " + other + ": " + kLongLine + "\n[00:00:20] Speaker 1: " + kLongLine
         + "\n";
}

struct Logged {
    ActivityEntry::Level level;
    QString message;
    std::optional<QString> details;
};

class SpeakerNamingRig {
public:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString transcriptPath() const { return path(kCallName + QStringLiteral(".txt")); }
    QString audioPath() const { return path(kCallName + QStringLiteral(".m4a")); }

    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    static QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A 16 kHz AAC tone of the given length, as a recording made by ffmpeg.
    static void makeRecording(const QString& path, int seconds)
    {
        ASSERT_TRUE(ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                            QStringLiteral("sine=f=440:d=%1").arg(seconds), QStringLiteral("-ar"),
                            QStringLiteral("16000"), QStringLiteral("-c:a"), QStringLiteral("aac"), path}));
    }

    std::unique_ptr<SpeakerNamingModel> model(const QString& transcript, const QString& audio,
                                              SpeakerNamingModel::Work loading = SpeakerNamingModel::Work::atOnce)
    {
        return std::make_unique<SpeakerNamingModel>(transcript, audio, recentNames, center, recorder(),
                                                    SpeakerNamingModel::Playback{players.opener(), countdowns.start()},
                                                    loading);
    }
    std::unique_ptr<SpeakerNamingModel> model() { return model(transcriptPath(), audioPath()); }

    ActivityLogFunction recorder()
    {
        return [this](ActivityEntry::Level level, const QString& message, const std::optional<QString>& details) {
            logged.append({level, message, details});
        };
    }

    RecentSpeakerNames recentNames = RecentSpeakerNames::inMemory();
    NotificationCenter center;
    FakeAudioPlayers players;
    ManualCountdowns countdowns;
    QList<Logged> logged;

private:
    QTemporaryDir m_dir;
};

} // namespace pm::test
