/*
 * Passes each call on to an AudioReshaper built from the file's rate and channel layout; the
 * layout, unlike a bare count, tells which side each channel belongs to.
 */
#include "Platform/AudioFile/AudioResampler.h"

#include "Platform/AudioFile/AudioFile.h"
#include "Platform/AudioFile/AudioReshaper.h"

namespace pm {

AudioResampler::AudioResampler(const AudioFile& source, int toRate, int toChannels)
    : m_reshaper(std::make_unique<AudioReshaper>(source.sampleRate(), source.channelLayout(), toRate, toChannels))
{
}

// Defaulted here, where AudioReshaper is a complete type that unique_ptr can delete.
AudioResampler::AudioResampler(AudioResampler&&) noexcept = default;
AudioResampler& AudioResampler::operator=(AudioResampler&&) noexcept = default;
AudioResampler::~AudioResampler() = default;

void AudioResampler::push(const float* samples, qint64 frames, const Receive& receive)
{
    m_reshaper->push(samples, frames, receive);
}

void AudioResampler::finish(const Receive& receive) { m_reshaper->finish(receive); }

} // namespace pm
