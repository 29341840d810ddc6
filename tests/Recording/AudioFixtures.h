#pragma once
// Small audio files made in the tests with the program's own writer or the ffmpeg program: a
// tone of a given length, AAC frames damaged on purpose, the level of a tone in decoded sound,
// and the tags ffprobe sees in a file. Header-only; test threads.

#include "Platform/AudioFile/AudioFile.h"
#include "Platform/AudioFile/AudioFileWriter.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <vector>

namespace pm::test {

inline void writeTone(const QString& path, qint64 frames, AudioEncoding encoding = {})
{
    AudioFileWriter writer = AudioFileWriter::create(path, encoding);
    std::vector<float> block(size_t(4800 * encoding.channels));
    for (qint64 done = 0; done < frames;) {
        const qint64 count = std::min<qint64>(4800, frames - done);
        for (qint64 i = 0; i < count * encoding.channels; ++i)
            block[size_t(i)] = 0.3f * float(std::sin(double(done * encoding.channels + i) * 0.0576));
        writer.append(block.data(), count);
        done += count;
    }
    writer.finish();
}

inline std::vector<float> decoded(const QString& path)
{
    return AudioFile::open(path).decodeAll();
}

// Runs the ffmpeg program, quiet and allowed to overwrite; true when it made its output.
inline bool ffmpeg(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("ffmpeg"), QStringList{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-nostdin"),
                                                        QStringLiteral("-y")} + arguments);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Where the payload of each frame of an ADTS stream lies in its bytes.
struct ADTSPayload {
    qsizetype at = 0;
    qsizetype length = 0;
};

inline std::vector<ADTSPayload> adtsPayloads(const QByteArray& bytes)
{
    std::vector<ADTSPayload> payloads;
    const auto byte = [&](qsizetype at) { return qsizetype(quint8(bytes[at])); };
    for (qsizetype at = 0; at + 7 <= bytes.size();) {
        const qsizetype length = ((byte(at + 3) & 3) << 11) | (byte(at + 4) << 3) | (byte(at + 5) >> 5);
        const qsizetype header = byte(at + 1) & 1 ? 7 : 9;   // without or with a checksum
        if (byte(at) != 0xff || length < header || at + length > bytes.size())
            break;
        payloads.push_back({at + header, length - header});
        at += length;
    }
    return payloads;
}

// Overwrites an AAC frame's payload with a program-configuration element listing more elements
// than the frame can hold (15 front, side and back, 3 LFE, 7 data and 15 coupling: 400 bits
// to come), which FFmpeg's AAC decoder refuses with a bare -1. False for a payload so long
// that the list could fit.
inline bool damageAACFrame(QByteArray& bytes, qsizetype at, qsizetype length)
{
    constexpr int kBits = 34;
    constexpr quint64 kElement = 0b101'0000'01'0011'1111'1111'1111'11'111'1111ULL;
    if (length * 8 >= 400)
        return false;
    for (qsizetype bit = 0; bit < length * 8; ++bit) {
        const char mask = char(0x80 >> (bit % 8));
        char& target = bytes[at + bit / 8];
        const bool set = bit < kBits && (kElement >> (kBits - 1 - bit)) & 1;
        target = set ? char(target | mask) : char(target & ~mask);
    }
    return true;
}

// The amplitude of a sine of `frequency` in one channel of interleaved sound, measured over
// the frames [from, to).
inline double toneLevel(const std::vector<float>& samples, int channels, int channel, int rate, double frequency,
                        qint64 from, qint64 to)
{
    double cosine = 0, sine = 0;
    for (qint64 frame = from; frame < to; ++frame) {
        const double phase = 2 * M_PI * frequency * double(frame) / rate;
        const double sample = samples[size_t(frame * channels + channel)];
        cosine += sample * std::cos(phase);
        sine += sample * std::sin(phase);
    }
    return 2 * std::hypot(cosine, sine) / double(to - from);
}

// A file's sound decoded whole, with its layout.
struct DecodedSound {
    std::vector<float> samples;
    int channels = 0;
    int rate = 0;

    double seconds() const { return double(samples.size()) / channels / rate; }

    // The strongest level of a tone in one channel over 0.1 s windows from `from` to `to`
    // seconds. A window at a time: a cycle lost on a busy machine breaks the tone's phase.
    double strongest(double frequency, double from = 0, double to = HUGE_VAL, int channel = 0) const
    {
        const qint64 window = rate / 10;
        const qint64 end = std::min(qint64(samples.size()) / channels, qint64(std::min(to, seconds()) * rate));
        double level = 0;
        for (qint64 start = std::max<qint64>(0, qint64(from * rate)); start + window <= end; start += window)
            level = std::max(level, toneLevel(samples, channels, channel, rate, frequency, start, start + window));
        return level;
    }
};

inline DecodedSound decodedSound(const QString& path)
{
    AudioFile file = AudioFile::open(path);
    return {file.decodeAll(), file.channels(), file.sampleRate()};
}

// "key=value" lines of the container's tags, everything exported.
inline QString probedTags(const QString& path)
{
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-export_all"),
                                            QStringLiteral("1"), QStringLiteral("-show_entries"), QStringLiteral("format_tags"),
                                            QStringLiteral("-of"), QStringLiteral("default=nw=1"), path});
    probe.waitForFinished(30000);
    return QString::fromUtf8(probe.readAllStandardOutput());
}

} // namespace pm::test
