#pragma once
// The one-shot HTTP listener that catches the browser's return from OpenRouter's authorization
// page: listens on the IPv4 loopback at a port the system picks, answers every request with a
// small page, and is decided once, by a code, a refusal, its time limit, a failure or a cancel.
// Owns its thread "com.northwick.parleyminder.oauth-callback", where its server, connections and
// timer live; start(), code() and finish() may be called from any thread.
// A QThread, not BackgroundWork: its server, sockets and timer need an event loop; a worker owns it.

#include "Foundation/Countdowns.h"
#include "Models/OAuthCallback.h"

#include <QByteArray>
#include <QString>
#include <QThread>
#include <condition_variable>
#include <exception>
#include <functional>
#include <future>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <variant>

class QObject;
class QTcpServer;

namespace pm {

class OAuthCallbackListener {
public:
    // The code, or the error that ended the wait.
    using Outcome = std::variant<QString, std::exception_ptr>;

    // What one request is answered with, and the outcome it decides, if any.
    struct Answer {
        QByteArray bytes;
        std::optional<Outcome> outcome;
    };

    static constexpr char kThreadName[] = "com.northwick.parleyminder.oauth-callback";

    // startTimer counts the time limit; it is called on the listener's thread and its work may
    // run on any thread. By default a timer on the listener's own thread.
    explicit OAuthCallbackListener(double timeout, Countdowns::Start startTimer = {});
    // Finishes with a cancellation and joins the thread: the port is closed on return.
    ~OAuthCallbackListener();
    OAuthCallbackListener(const OAuthCallbackListener&) = delete;
    OAuthCallbackListener& operator=(const OAuthCallbackListener&) = delete;

    double timeout() const { return m_timeout; }

    // Starts listening; the port. Throws OpenRouterConnection::Failure when no listener can
    // be made, CancellationError when already decided.
    quint16 start();
    // Waits for the outcome: the code, or its error thrown. Cancelling the current task
    // finishes with a cancellation.
    QString code();
    // The first outcome wins; it closes the port.
    void finish(Outcome outcome);

    static QString page(const QString& title, const QString& text);
    static Answer answer(const OAuthCallback& callback);

private:
    struct Connection;

    void post(std::function<void()> work);
    void listen(std::promise<quint16>& port);
    void decide(Outcome outcome);
    void serve(qintptr descriptor);
    void read(Connection& connection);
    void respond(Connection& connection);

    const double m_timeout;
    Countdowns::Start m_startTimer;

    std::mutex m_mutex;
    std::condition_variable_any m_decided;
    std::optional<Outcome> m_outcome;  // written on the thread only, under m_mutex

    QThread m_thread;
    QObject* m_context = nullptr;     // lives on m_thread; parent of the server and connections
    QTcpServer* m_server = nullptr;   // on m_thread, while listening
    std::list<std::unique_ptr<Connection>> m_connections;  // on m_thread, until answered
};

} // namespace pm
