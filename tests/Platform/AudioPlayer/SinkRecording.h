#pragma once
// What reaches the test script's sink: a pw-record of its monitor for the length of a check,
// and the strongest frequency in what it recorded. Header-only; the test's main thread.

#include "Platform/AudioFile/AudioFile.h"
#include "Recording/AudioFixtures.h"
#include "Support/SpinUntil.h"

#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <cmath>
#include <vector>

namespace pm::test {

inline constexpr int kRecordingRate = 48000;

class SinkRecording {
public:
    explicit SinkRecording(const QString& path) : m_path(path)
    {
        m_process.start(QStringLiteral("pw-record"),
                        {QStringLiteral("--target"), qEnvironmentVariable("PM_PIPEWIRE_TEST_SINK"), QStringLiteral("-P"),
                         QStringLiteral("{ stream.capture.sink=true }"), QStringLiteral("--rate"),
                         QString::number(kRecordingRate), QStringLiteral("--channels"), QStringLiteral("1"),
                         QStringLiteral("--format"), QStringLiteral("f32"), path});
    }
    ~SinkRecording()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

    // Sound arrives once the monitor is linked: the file grows past its header.
    bool waitUntilRecording()
    {
        return spinUntil([&] { return QFileInfo(m_path).size() > 16384; });
    }

    // Ends the recording (pw-record completes the file on a terminate) and decodes it.
    std::vector<float> finish()
    {
        m_process.terminate();
        m_process.waitForFinished(30000);
        return AudioFile::open(m_path).decodeAll();
    }

private:
    QString m_path;
    QProcess m_process;
};

// `seconds` of sound from `after` seconds after it first rises above a whisper; empty when it never does.
inline std::vector<float> firstSound(const std::vector<float>& mono, double after = 0.1, double seconds = 0.5)
{
    const auto loud = std::find_if(mono.begin(), mono.end(), [](float sample) { return std::abs(sample) > 0.05f; });
    const auto from = std::min(loud + qint64(after * kRecordingRate), mono.end());
    return {from, std::min(from + qint64(seconds * kRecordingRate), mono.end())};
}

// The strongest frequency, in steps of 5 Hz between 100 Hz and 2 kHz, and its amplitude.
inline std::pair<double, double> strongestFrequency(const std::vector<float>& mono)
{
    std::pair<double, double> strongest{0, 0};
    for (double frequency = 100; frequency <= 2000; frequency += 5) {
        const double level = toneLevel(mono, 1, 0, kRecordingRate, frequency, 0, qint64(mono.size()));
        if (level > strongest.second)
            strongest = {frequency, level};
    }
    return strongest;
}

} // namespace pm::test
