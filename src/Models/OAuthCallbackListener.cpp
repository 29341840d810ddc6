/*
 * Runs a small HTTP server on its own thread until one outcome is decided. start() posts listen()
 * to that thread and waits for the port. Each accepted descriptor goes through serve(), read() and
 * respond(), which hands a code or refusal to decide(); the timer, a cancel and the destructor get
 * there through finish(). Only m_outcome is shared with waiting threads, under m_mutex; the server
 * and connections are touched on the listener's thread alone and need no lock. The time limit
 * counts from listen(), so start() comes before code().
 */
#include "Models/OAuthCallbackListener.h"

#include "Foundation/AppError.h"
#include "Foundation/Cancellation.h"
#include "Foundation/HandOff.h"
#include "Models/OpenRouterConnection.h"
#include "Platform/FileDescriptor.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QSocketNotifier>
#include <QTcpServer>
#include <cerrno>
#include <sys/socket.h>

namespace pm {

namespace {

// The most one recv() takes, so a long head needs several: 20000 bytes take at least two reads,
// 16384 and 3616.
constexpr qint64 kReadSize = 16384;

// Takes each accepted socket's descriptor itself: a QTcpSocket closes when the peer closes
// its side, and could then send no answer.
class DescriptorServer : public QTcpServer {
public:
    DescriptorServer(QObject* parent, std::function<void(qintptr)> accepted)
        : QTcpServer(parent)
        , m_accepted(std::move(accepted))
    {
    }

protected:
    // Replaces the base method, which would wrap the descriptor in a QTcpSocket and queue it as a
    // pending connection.
    void incomingConnection(qintptr descriptor) override { m_accepted(descriptor); }

private:
    std::function<void(qintptr)> m_accepted;
};

std::exception_ptr cancellation()
{
    return std::make_exception_ptr(CancellationError());
}

// The language of the loaded translation: each translation names its own.
QString languageCode()
{
    //: The language code of this translation ("de", "fr"), for the page shown in the browser
    const QString code = QCoreApplication::translate("OAuthCallbackListener", "en");
    return code.isEmpty() ? QStringLiteral("en") : code;
}

QByteArray httpAnswer(const char* status, const QString& title, const QString& text)
{
    // Encoded first because Content-Length counts bytes, not characters: "é" counts as 2.
    const QByteArray page = OAuthCallbackListener::page(title, text).toUtf8();
    return QByteArray("HTTP/1.1 ") + status + "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: "
        + QByteArray::number(page.size()) + "\r\nConnection: close\r\nCache-Control: no-store\r\n\r\n" + page;
}

} // namespace

// One accepted socket until it has had its answer; the notifier goes before the descriptor.
struct OAuthCallbackListener::Connection {
    explicit Connection(FileDescriptor accepted)
        : socket(std::move(accepted))
    {
    }

    // Declared before readable, as members are destroyed in reverse order: the notifier must be
    // gone when the descriptor it watches closes.
    FileDescriptor socket;
    std::unique_ptr<QSocketNotifier> readable;
    QByteArray received;
};

OAuthCallbackListener::OAuthCallbackListener(double timeout, Countdowns::Start startTimer)
    : m_timeout(timeout)
    , m_startTimer(std::move(startTimer))
{
    m_thread.setObjectName(QLatin1String(kThreadName));
    // Has no parent, since Qt refuses to move an object with a parent to another thread.
    m_context = new QObject;
    m_context->moveToThread(&m_thread);
    // Emitted on the thread itself: its connections end there, with their notifiers.
    // Released for the destructor: QThread::wait() may return through Qt's own lock alone, which
    // the race-checking tree doesn't see.
    QObject::connect(
        &m_thread, &QThread::finished, m_context,
        [this] {
            m_connections.clear();
            PM_TSAN_RELEASE(&m_thread);
        },
        Qt::DirectConnection);
    // Deferred deletions still run on the thread after finished, so the context and its child
    // server are destroyed where they live.
    QObject::connect(&m_thread, &QThread::finished, m_context, &QObject::deleteLater);
    m_thread.start();
}

OAuthCallbackListener::~OAuthCallbackListener()
{
    finish(cancellation());
    // Ends the event loop; the finished handlers then clear the connections and the context.
    // wait() keeps the members alive until that is done.
    m_thread.quit();
    m_thread.wait();
    PM_TSAN_ACQUIRE(&m_thread);
}

void OAuthCallbackListener::post(std::function<void()> work)
{
    queueCall(m_context, std::move(work));
}

// listen() writes to a promise on this stack frame, so get() must not be skipped. Each way out of
// listen() sets a port or an exception; a path that set neither would block the caller for good.
quint16 OAuthCallbackListener::start()
{
    std::promise<quint16> port;
    std::future<quint16> answered = port.get_future();
    post([this, &port] { listen(port); });
    return answered.get();
}

void OAuthCallbackListener::listen(std::promise<quint16>& port)
{
    {
        // Catches a finish() that came before start(): no port is opened then. The lock ends with
        // this block because decide() below takes the same mutex.
        const std::lock_guard lock(m_mutex);
        if (m_outcome) {
            port.set_exception(cancellation());
            return;
        }
    }
    m_server = new DescriptorServer(m_context, [this](qintptr descriptor) { serve(descriptor); });
    // Port 0 lets the system choose; serverPort() reads the choice back below.
    if (!m_server->listen(QHostAddress::LocalHost, 0)) {
        const std::exception_ptr failure
            = std::make_exception_ptr(OpenRouterConnection::Failure::listener(m_server->errorString()));
        // Decided before the promise is set, so code() throws this same failure; it also disposes
        // of the server.
        decide(failure);
        port.set_exception(failure);
        return;
    }
    const Countdowns::Start startTimer = m_startTimer ? m_startTimer : Countdowns::timers(m_context);
    // Whole minutes, rounded down: 300 seconds give 5.
    const int minutes = int(m_timeout / 60);
    // Goes through finish(), not decide(), as a given startTimer may run this on any thread.
    startTimer(m_timeout, [this, minutes] {
        finish(std::make_exception_ptr(OpenRouterConnection::Failure::timedOut(minutes)));
    });
    port.set_value(m_server->serverPort());
}

// Blocks until decide() has stored an outcome. The outcome stays, so a later call returns or
// throws the same again.
QString OAuthCallbackListener::code()
{
    std::unique_lock lock(m_mutex);
    const auto decided = [this] { return m_outcome.has_value(); };
    // False only when the current task was cancelled with nothing decided yet.
    if (!m_decided.wait(lock, Cancellation::current(), decided)) {
        // Unlocked because decide() needs the mutex. The second wait ignores the cancellation, as
        // the outcome is still to be stored by the listener's thread; if a code got in first, that
        // code is returned.
        lock.unlock();
        finish(cancellation());
        lock.lock();
        m_decided.wait(lock, decided);
    }
    const Outcome outcome = *m_outcome;
    lock.unlock();
    if (const std::exception_ptr* failure = std::get_if<std::exception_ptr>(&outcome))
        std::rethrow_exception(*failure);
    return std::get<QString>(outcome);
}

// From another thread this returns before the outcome is decided, since the work is only posted.
void OAuthCallbackListener::finish(Outcome outcome)
{
    if (QThread::currentThread() == &m_thread)
        decide(std::move(outcome));
    else
        post([this, outcome = std::move(outcome)] { decide(outcome); });
}

// Runs on the listener's thread only, because it touches m_server. Later outcomes are dropped: a
// timeout after a code changes nothing.
void OAuthCallbackListener::decide(Outcome outcome)
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_outcome)
            return;
        m_outcome = std::move(outcome);
    }
    m_decided.notify_all();
    // Connections already accepted stay and are answered; no new one is.
    if (m_server) {
        // close() gives up the port at once; the object itself is deleted later by the event loop.
        // There is no server yet if this runs before listen().
        m_server->close();
        m_server->deleteLater();
        m_server = nullptr;
    }
}

void OAuthCallbackListener::serve(qintptr descriptor)
{
    auto connection = std::make_unique<Connection>(FileDescriptor(int(descriptor)));
    connection->readable = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
    // Moving the unique_ptr into the list doesn't move the Connection, so this pointer holds until
    // respond() removes the entry.
    Connection* served = connection.get();
    QObject::connect(connection->readable.get(), &QSocketNotifier::activated, m_context,
                     [this, served] { read(*served); });
    m_connections.push_back(std::move(connection));
}

// One piece at a time; what has arrived is answered at the head's end, the peer's close of
// its side, or a failed read.
void OAuthCallbackListener::read(Connection& connection)
{
    char piece[kReadSize];
    // Never waits, so one slow peer can't hold up the other connections or the timer on this
    // thread.
    const ssize_t count = ::recv(connection.socket.get(), piece, sizeof piece, MSG_DONTWAIT);
    // Nothing to read after all; the notifier fires again when there is.
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return;
    if (count > 0) {
        connection.received.append(piece, count);
        if (!OAuthCallback::isWholeHead(connection.received))
            return;
    }
    // A peer that closes without sending anything gets here with an empty request, which parses as
    // other and is answered with 404.
    respond(connection);
}

// Sends the answer, ends the connection and only then decides the outcome.
void OAuthCallbackListener::respond(Connection& connection)
{
    const Answer reply = answer(OAuthCallback::parse(OAuthCallback::requestLine(connection.received)));
    const int socket = connection.socket.get();
    for (qsizetype sent = 0; sent < reply.bytes.size();) {
        // send() may take only part, so the loop goes on from sent. Without MSG_NOSIGNAL, writing
        // to a browser that has gone would raise SIGPIPE, which by default ends the process.
        const ssize_t count = ::send(socket, reply.bytes.constData() + sent, size_t(reply.bytes.size() - sent),
                                     MSG_NOSIGNAL | MSG_DONTWAIT);
        if (count < 0 && errno == EINTR)
            continue;
        // Gives up on the page only; the outcome below is still decided.
        if (count <= 0)
            break;
        sent += count;
    }
    ::shutdown(socket, SHUT_WR);
    // Unread bytes at close would reset the connection and could lose the answer on its way.
    char unread[kReadSize];
    while (::recv(socket, unread, sizeof unread, MSG_DONTWAIT) > 0) {
    }
    // The notifier is in the middle of its own signal.
    connection.readable->setEnabled(false);
    // release() takes the notifier out of the entry, so removing the entry doesn't delete it
    // during its signal.
    connection.readable.release()->deleteLater();
    // Destroys connection; only reply may be used after this.
    m_connections.remove_if([&](const std::unique_ptr<Connection>& open) { return open.get() == &connection; });
    // Comes last so that the page has been handed to the socket before code() wakes. A request of
    // kind other has no outcome, so the wait goes on after it.
    if (reply.outcome)
        decide(*reply.outcome);
}

// Touches no socket or listener state, so it only says what to send and decide; respond() does
// both.
OAuthCallbackListener::Answer OAuthCallbackListener::answer(const OAuthCallback& callback)
{
    switch (callback.kind) {
    case OAuthCallback::Kind::code:
        return {httpAnswer("200 OK", QCoreApplication::translate("OAuthCallbackListener", "Back to Parleyminder"),
                           QCoreApplication::translate("OAuthCallbackListener",
                                                       "Parleyminder is finishing the connection to OpenRouter. You "
                                                       "can close this tab and go back to Parleyminder.")),
                callback.value};
    case OAuthCallback::Kind::denied:
        // A refusal is still a 200: the request itself was answered as expected, and the failure
        // travels in the outcome.
        return {httpAnswer("200 OK", QCoreApplication::translate("OAuthCallbackListener", "OpenRouter didn't connect"),
                           //: %1 = OpenRouter's reason, or "no code came back"
                           QCoreApplication::translate("OAuthCallbackListener",
                                                       "OpenRouter didn't connect Parleyminder (%1). Go back to "
                                                       "Parleyminder to try again.")
                               .arg(callback.value)),
                std::make_exception_ptr(OpenRouterConnection::Failure::denied(callback.value))};
    case OAuthCallback::Kind::other:
        break;
    }
    return {httpAnswer("404 Not Found", QCoreApplication::translate("OAuthCallbackListener", "Not found"),
                       QCoreApplication::translate("OAuthCallbackListener", "Nothing here.")),
            std::nullopt};
}

// Title and text are escaped because the text can carry a reason taken from the request: <b> in it
// is shown as typed, not read as markup.
QString OAuthCallbackListener::page(const QString& title, const QString& text)
{
    const QString escapedTitle = title.toHtmlEscaped();
    return QStringLiteral("<!doctype html><html lang=\"") + languageCode()
        + QStringLiteral("\"><head><meta charset=\"utf-8\"><title>") + escapedTitle
        + QStringLiteral("</title>\n<style>body{font:16px -apple-system,sans-serif;max-width:32em;margin:15vh auto;"
                         "padding:0 1em;color:#222}\n@media(prefers-color-scheme:dark){body{background:#1e1e1e;"
                         "color:#ddd}}</style></head>\n<body><h1>")
        + escapedTitle + QStringLiteral("</h1><p>") + text.toHtmlEscaped() + QStringLiteral("</p></body></html>");
}

} // namespace pm
