#include "Platform/AudioPlayer/PlaybackDevice.h"

#include "Foundation/HandOff.h"

namespace pm {

PlaybackDevice::PlaybackDevice(SampleRing& ring, std::function<bool()> ended, std::function<void()> taken,
                               QObject* parent)
    : QIODevice(parent), m_ring(ring), m_ended(std::move(ended)), m_taken(std::move(taken))
{
    // Unbuffered: QIODevice's own read-ahead would take audio the output hasn't asked for.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

void PlaybackDevice::restart(int frameBytes)
{
    m_frameBytes = std::max(frameBytes, 1);
    m_handed = 0;
    m_starved = false;
}

void PlaybackDevice::arrived()
{
    if (m_starved.exchange(false))
        queueCall(this, [this] { Q_EMIT readyRead(); });
}

qint64 PlaybackDevice::bytesAvailable() const
{
    return m_ring.size() + QIODevice::bytesAvailable();
}

bool PlaybackDevice::atEnd() const
{
    return m_ring.size() == 0 && m_ended();
}

qint64 PlaybackDevice::readData(char* data, qint64 length)
{
    const qint64 read = m_ring.read(data, length / m_frameBytes * m_frameBytes);
    m_handed += read;
    if (read > 0) {
        m_taken();
    } else {
        // Also at the end: a seek brings audio again. Asked again after the flag is up: audio
        // put in before it would wake nobody.
        m_starved = true;
        if (m_ring.size() > 0)
            arrived();
    }
    return read;
}

qint64 PlaybackDevice::writeData(const char*, qint64)
{
    return -1;
}

} // namespace pm
