#pragma once
// The device the sound output pulls a player's audio from: it hands out what the decoding
// thread put in the ring, in whole frames, counts what it handed out, and tells the output
// when audio arrives after it had run dry. Owns nothing but its count; read on the main
// thread, where the output lives; arrived() may be called on any.

#include "Platform/AudioPlayer/SampleRing.h"

#include <QIODevice>
#include <atomic>
#include <functional>

namespace pm {

class PlaybackDevice : public QIODevice {
    Q_OBJECT

public:
    // `ended`: nothing more will come into the ring. `taken`: the ring has more room.
    PlaybackDevice(SampleRing& ring, std::function<bool()> ended, std::function<void()> taken,
                   QObject* parent = nullptr);

    // Starts counting anew, for an output that reads `frameBytes` bytes a frame.
    void restart(int frameBytes);
    qint64 handedFrames() const { return m_handed / m_frameBytes; }

    // Any thread: audio went into the ring; an output that found it empty reads again.
    void arrived();

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;
    bool atEnd() const override;

protected:
    qint64 readData(char* data, qint64 length) override;
    qint64 writeData(const char* data, qint64 length) override;

private:
    SampleRing& m_ring;
    std::function<bool()> m_ended;
    std::function<void()> m_taken;
    int m_frameBytes = 1;
    qint64 m_handed = 0;
    std::atomic<bool> m_starved{false};
};

} // namespace pm
