/*
 * Plays the user's browser for the connect flow: it reads the challenge and callback out of an
 * authorization address and, if told to return, fetches the callback over a plain socket. Each
 * fetch runs on its own thread, so the opener returns at once and the listener is free to answer.
 * What was seen collects in locked lists that the checks read afterwards.
 */
#include "SelfTests/Catalog/FakeBrowser.h"

#include <QDeadlineTimer>
#include <QNetworkProxy>
#include <QTcpSocket>
#include <QUrlQuery>

namespace pm {

namespace {

constexpr int kLoadMilliseconds = 5000;

// The first item of the name, none when it is missing or has no value.
std::optional<QString> queryItem(const QUrl& address, const QString& name)
{
    for (const auto& [item, value] : QUrlQuery(address).queryItems(QUrl::FullyDecoded)) {
        if (item == name)
            return value.isEmpty() ? std::nullopt : std::optional(value);
    }
    return std::nullopt;
}

} // namespace

FakeBrowser::~FakeBrowser()
{
    // Clearing the list joins each thread while the lock is held. That can't deadlock, because the
    // workers add to m_pages and never take m_mutex.
    std::lock_guard hold(m_mutex);
    m_loads.clear();
}

OpenRouterConnection::OpenBrowser FakeBrowser::opener(std::optional<QString> query)
{
    return [this, query = std::move(query)](const QUrl& page) {
        m_challenges.append(queryItem(page, QStringLiteral("code_challenge")).value_or(QString()));
        if (!query)
            return;
        const std::optional<QString> callback = queryItem(page, QStringLiteral("callback_url"));
        if (!callback)
            return;
        QString text = *callback;
        text.replace(QStringLiteral("localhost"), QStringLiteral("127.0.0.1"));
        const QUrl address(text + *query, QUrl::StrictMode);
        if (address.isValid())
            startLoading(address);
    };
}

OpenRouterConnection::OpenBrowser FakeBrowser::portRecorder()
{
    return [this](const QUrl& page) {
        const std::optional<QString> callback = queryItem(page, QStringLiteral("callback_url"));
        // QUrl gives -1 for an address without a port, which is noted as 0.
        m_ports.append(callback ? std::max(QUrl(*callback).port(), 0) : 0);
    };
}

void FakeBrowser::startLoading(const QUrl& address)
{
    std::lock_guard hold(m_mutex);
    // The loading thread makes its own address from the text: a QUrl shared by two threads
    // keeps its count inside Qt, out of the race checker's sight.
    m_loads.emplace_back([this, text = address.toString(QUrl::FullyEncoded)] {
        if (const std::optional<QByteArray> body = load(QUrl(text, QUrl::StrictMode)))
            m_pages.append(QString::fromUtf8(*body));
    });
}

std::optional<QByteArray> FakeBrowser::load(const QUrl& address)
{
    const QDeadlineTimer deadline(kLoadMilliseconds);
    QTcpSocket socket;
    socket.setProxy(QNetworkProxy::NoProxy);
    socket.connectToHost(address.host(), quint16(address.port(80)));
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return std::nullopt;
    socket.write("GET " + address.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority) + " HTTP/1.1\r\nHost: "
                 + address.authority().toUtf8() + "\r\nConnection: close\r\n\r\n");
    socket.waitForBytesWritten(int(deadline.remainingTime()));
    QByteArray answer;
    // The request asks for the connection to be closed, so the end of the answer is the server
    // closing it with nothing left to read. At the deadline, whatever has arrived is used.
    while (!deadline.hasExpired()) {
        answer += socket.readAll();
        if (socket.state() != QAbstractSocket::ConnectedState && socket.bytesAvailable() == 0)
            break;
        socket.waitForReadyRead(int(deadline.remainingTime()));
    }
    answer += socket.readAll();
    const qsizetype headerEnd = answer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return std::nullopt;
    return answer.mid(headerEnd + 4);
}

} // namespace pm
