#pragma once
// The offline mix: audio files played together through a mixer and a peak limiter, as fast
// as the machine allows, and encoded as AAC. Stateless; render() blocks the calling thread,
// a worker's.

#include "Foundation/AppErrorWithCases.h"

#include <QString>
#include <QStringList>

namespace pm {

class AudioMixer {
public:
    class MixError : public AppErrorWithCases {
    public:
        enum class Kind { noAudio, renderFailed };

        explicit MixError(Kind kind) : m_kind(kind) {}
        static MixError noAudio() { return MixError(Kind::noAudio); }
        static MixError renderFailed() { return MixError(Kind::renderFailed); }

        Kind kind() const { return m_kind; }
        QString localizedDescription() const override;
        bool operator==(const MixError& other) const { return m_kind == other.m_kind; }

    private:
        const char* caseName() const override;

        Kind m_kind;
    };

    // Mixes the inputs, in order, into an AAC file at `output` (any file there is replaced)
    // of `channels` channels at `sampleRate`: 64,000 bit/s for one channel, 128,000 for more.
    // Each input is brought to that rate and channel count (one channel is heard at full level
    // on both sides); an input without frames is left out. The mix is exactly as long as the
    // longest input at the output's rate, rounded up to a whole frame. Throws MixError (no
    // input with frames; a rate or channel count that can't be mixed; a failed mix) or the
    // AudioFileError of an input that can't be read or an output that can't be written.
    static void render(const QStringList& inputs, const QString& output, quint32 channels, double sampleRate);
};

} // namespace pm
