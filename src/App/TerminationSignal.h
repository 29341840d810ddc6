#pragma once
// Turns SIGTERM into a signal on the main thread: the handler only writes a byte into a
// non-blocking, close-on-exec pipe whose reading end a socket notifier watches. A handled
// signal goes back to its default in every program this one starts, unlike an ignored one.
// Owns the pipe and the handler (one object at a time); main thread.

#include "Platform/FileDescriptor.h"

#include <QObject>
#include <memory>

class QSocketNotifier;

namespace pm {

class TerminationSignal : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignal(QObject* parent = nullptr);
    // Puts the former disposition back.
    ~TerminationSignal() override;

Q_SIGNALS:
    void received();

private:
    void drain();

    FileDescriptor m_readEnd{-1};
    FileDescriptor m_writeEnd{-1};
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace pm
