#pragma once
// One capture stream in the PipeWire graph: a node that receives 32-bit float audio,
// connected by the session manager to a chosen node, or left for its owner to link.
// Hands each cycle's buffers to the attached receiver; reports the negotiated format and
// failures on the main thread.
// Owns its pw_stream; shares the connection. Made, connected, attached and destroyed on the
// main thread; Receiver::receive runs on PipeWire's real-time data thread.

#include <QObject>
#include <QString>
#include <atomic>
#include <memory>
#include <optional>

struct pw_stream;

namespace pm {

class PipeWireConnection;

class CaptureStream : public QObject {
    Q_OBJECT

public:
    // One buffer of a cycle: a channel of its own, or all channels interleaved.
    struct Plane {
        const void* data = nullptr;   // nothing when the buffer has no memory
        quint32 byteSize = 0;
        quint32 channels = 1;
    };
    struct Block {
        const Plane* planes = nullptr;
        int planeCount = 0;
        std::optional<quint64> hostTime;   // CLOCK_MONOTONIC nanoseconds of the first frame
    };
    // Called on the real-time thread: copies what it needs and returns; no lock, no allocation.
    class Receiver {
    public:
        virtual ~Receiver() = default;
        virtual void receive(const Block& block) noexcept = 0;
    };

    struct Format {
        bool isFloat32 = false;
        bool isPlanar = false;
        int bitsPerSample = 0;
        double sampleRate = 0;
        int channels = 0;
        bool operator==(const Format&) const = default;
    };

    struct Options {
        QString nodeName;
        QString description;
        QString target;            // the node to capture (its node.name); empty: none
        bool autoconnect = true;   // false: the owner links the ports itself
        bool alwaysProcess = false;   // runs (and negotiates its format) while nothing is linked
        int channels = 0;          // 1 is mono, 2 front left and right, others unpositioned
        double sampleRate = 0;     // 0: the graph's rate
    };

    // nullptr, with the errno in `error`, when the stream can't be made.
    static std::unique_ptr<CaptureStream> create(std::shared_ptr<PipeWireConnection> connection,
                                                 const Options& options, int* error);
    ~CaptureStream() override;

    // Connects the stream to the graph; 0, or a negative errno.
    int connect();
    // Waits until the stream runs (0), breaks (-EPIPE) or `seconds` pass (-ETIMEDOUT).
    int waitUntilRunning(double seconds);
    // Waits at most `seconds` for a negotiated format.
    std::optional<Format> waitForFormat(double seconds);
    std::optional<Format> format() const;
    // PipeWire's words for the stream's error; empty while there is none.
    QString errorMessage() const;
    // The node's id in the graph, once connected.
    uint32_t nodeID() const;

    // The receiver of later cycles; nullptr stops delivery. Returns once no cycle uses
    // the previous receiver any more.
    void attach(Receiver* receiver);

    struct Impl;

Q_SIGNALS:
    // A format was negotiated (again).
    void formatChanged(const pm::CaptureStream::Format& format);
    // The stream stopped for good: an error, or its node went away.
    void failed(int status, const QString& message);

private:
    explicit CaptureStream(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

} // namespace pm
