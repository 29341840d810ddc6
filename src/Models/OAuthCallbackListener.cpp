#include "Models/OAuthCallbackListener.h"

#include "Foundation/AppError.h"
#include "Foundation/Cancellation.h"
#include "Models/OpenRouterConnection.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

namespace pm {

namespace {

constexpr qint64 kReadSize = 16384;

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
    const QByteArray page = OAuthCallbackListener::page(title, text).toUtf8();
    return QByteArray("HTTP/1.1 ") + status + "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: "
        + QByteArray::number(page.size()) + "\r\nConnection: close\r\nCache-Control: no-store\r\n\r\n" + page;
}

} // namespace

// One accepted socket: what it sent so far, and whether it has had its answer.
struct OAuthCallbackListener::Connection {
    QByteArray received;
    bool answered = false;
};

OAuthCallbackListener::OAuthCallbackListener(double timeout, Countdowns::Start startTimer)
    : m_timeout(timeout)
    , m_startTimer(std::move(startTimer))
{
    m_thread.setObjectName(QLatin1String(kThreadName));
    m_context = new QObject;
    m_context->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_context, &QObject::deleteLater);
    m_thread.start();
}

OAuthCallbackListener::~OAuthCallbackListener()
{
    finish(cancellation());
    m_thread.quit();
    m_thread.wait();
}

void OAuthCallbackListener::post(std::function<void()> work)
{
    QMetaObject::invokeMethod(m_context, std::move(work), Qt::QueuedConnection);
}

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
        const std::lock_guard lock(m_mutex);
        if (m_outcome) {
            port.set_exception(cancellation());
            return;
        }
    }
    m_server = new QTcpServer(m_context);
    if (!m_server->listen(QHostAddress::LocalHost, 0)) {
        const std::exception_ptr failure
            = std::make_exception_ptr(OpenRouterConnection::Failure::listener(m_server->errorString()));
        decide(failure);
        port.set_exception(failure);
        return;
    }
    QObject::connect(m_server, &QTcpServer::newConnection, m_context, [this, server = m_server] {
        while (QTcpSocket* socket = server->nextPendingConnection())
            serve(socket);
    });
    const Countdowns::Start startTimer = m_startTimer ? m_startTimer : Countdowns::timers(m_context);
    const int minutes = int(m_timeout / 60);
    startTimer(m_timeout, [this, minutes] {
        finish(std::make_exception_ptr(OpenRouterConnection::Failure::timedOut(minutes)));
    });
    port.set_value(m_server->serverPort());
}

QString OAuthCallbackListener::code()
{
    std::unique_lock lock(m_mutex);
    const auto decided = [this] { return m_outcome.has_value(); };
    if (!m_decided.wait(lock, Cancellation::current(), decided)) {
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

void OAuthCallbackListener::finish(Outcome outcome)
{
    if (QThread::currentThread() == &m_thread)
        decide(std::move(outcome));
    else
        post([this, outcome = std::move(outcome)] { decide(outcome); });
}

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
        m_server->close();
        m_server->deleteLater();
        m_server = nullptr;
    }
}

void OAuthCallbackListener::serve(QTcpSocket* socket)
{
    socket->setParent(m_context);
    const auto connection = std::make_shared<Connection>();
    QObject::connect(socket, &QTcpSocket::readyRead, socket,
                     [this, socket, connection] { read(socket, *connection, false); });
    QObject::connect(socket, &QTcpSocket::readChannelFinished, socket,
                     [this, socket, connection] { read(socket, *connection, true); });
    QObject::connect(socket, &QTcpSocket::errorOccurred, socket,
                     [this, socket, connection] { read(socket, *connection, true); });
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    read(socket, *connection, false);
}

// ended: the peer closed its side or the socket failed; what arrived is all there will be.
void OAuthCallbackListener::read(QTcpSocket* socket, Connection& connection, bool ended)
{
    if (connection.answered)
        return;
    bool whole = OAuthCallback::isWholeHead(connection.received);
    while (!whole && socket->bytesAvailable() > 0) {
        connection.received += socket->read(kReadSize);
        whole = OAuthCallback::isWholeHead(connection.received);
    }
    if (!whole && !ended)
        return;
    connection.answered = true;
    const Answer reply = answer(OAuthCallback::parse(OAuthCallback::requestLine(connection.received)));
    socket->write(reply.bytes);
    socket->flush();
    socket->disconnectFromHost();
    if (reply.outcome)
        decide(*reply.outcome);
}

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
