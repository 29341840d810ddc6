#include "Platform/AudioPlayer/SinkFormat.h"

#include <QMediaDevices>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace pm {

namespace {

constexpr int kMostChannels = 2;
constexpr int kFallbackRate = 48000;

template <typename Sample>
void writeScaled(const float* samples, qint64 count, char* out, double scale, double offset)
{
    for (qint64 i = 0; i < count; ++i) {
        const double value = std::clamp(double(samples[i]), -1.0, 1.0) * scale + offset;
        const Sample sample = Sample(std::lround(value));
        std::memcpy(out + i * qint64(sizeof(Sample)), &sample, sizeof(Sample));
    }
}

} // namespace

std::optional<SinkFormat> SinkFormat::current()
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return std::nullopt;
    const QAudioFormat preferred = device.preferredFormat();
    QAudioFormat format;
    format.setSampleRate(preferred.sampleRate() > 0 ? preferred.sampleRate() : kFallbackRate);
    const int channels = std::clamp(preferred.channelCount(), 1, kMostChannels);
    format.setChannelCount(channels);
    format.setChannelConfig(QAudioFormat::defaultChannelConfigForChannelCount(channels));
    format.setSampleFormat(preferred.sampleFormat() != QAudioFormat::Unknown ? preferred.sampleFormat()
                                                                             : QAudioFormat::Float);
    return SinkFormat{device, format};
}

void SinkFormat::convert(const QAudioFormat& format, const float* samples, qint64 frames, char* out)
{
    const qint64 count = frames * format.channelCount();
    switch (format.sampleFormat()) {
    case QAudioFormat::Float:
        std::memcpy(out, samples, size_t(count) * sizeof(float));
        return;
    case QAudioFormat::Int16:
        writeScaled<qint16>(samples, count, out, 32767.0, 0);
        return;
    case QAudioFormat::Int32:
        writeScaled<qint32>(samples, count, out, 2147483647.0, 0);
        return;
    case QAudioFormat::UInt8:
        writeScaled<quint8>(samples, count, out, 127.0, 128.0);
        return;
    case QAudioFormat::Unknown:
    case QAudioFormat::NSampleFormats:
        std::memset(out, 0, size_t(count) * size_t(format.bytesPerSample()));
        return;
    }
}

} // namespace pm
