#pragma once
// The slice the Gemini checks upload: one second of a tone, mono 16 kHz AAC in .m4a, written
// with the program's own writer into the test's temporary folder on first use.
// Test thread.

#include "Platform/AudioFile/AudioFileWriter.h"

#include <QDir>
#include <cmath>
#include <numbers>
#include <vector>

namespace pm::test {

inline QString geminiTestSlice()
{
    static const QString made = [] {
        const QString path = QDir::temp().filePath(QStringLiteral("gemini-slice.m4a"));
        constexpr int kRate = 16000;
        std::vector<float> tone(kRate);
        for (size_t i = 0; i < tone.size(); ++i)
            tone[i] = 0.2f * float(std::sin(2 * std::numbers::pi * 440 * double(i) / kRate));
        AudioFileWriter writer = AudioFileWriter::create(
            path, {.container = AudioEncoding::Container::m4a, .sampleRate = kRate, .channels = 1, .bitRate = 32000});
        writer.append(tone.data(), qint64(tone.size()));
        writer.finish();
        return path;
    }();
    return made;
}

} // namespace pm::test
