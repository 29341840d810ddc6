#pragma once
// The browser of the connect checks: notes the challenge of every authorization page it is
// asked to open and, when it has a query to send back, loads the page's callback address with
// that query on a worker of its own, keeping the page the listener answered. Owns its workers
// and joins them when it goes. Its openers may be called from any thread.

#include "Foundation/LockedValues.h"
#include "Models/OpenRouterConnection.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <list>
#include <mutex>
#include <optional>
#include <thread>

namespace pm {

class FakeBrowser {
public:
    FakeBrowser() = default;
    ~FakeBrowser();
    FakeBrowser(const FakeBrowser&) = delete;
    FakeBrowser& operator=(const FakeBrowser&) = delete;

    // Comes back with the query appended to the callback address ("localhost" read as
    // 127.0.0.1); without a query it never comes back.
    OpenRouterConnection::OpenBrowser opener(std::optional<QString> query);
    // Notes the callback address's port, 0 when there is none, and never comes back.
    OpenRouterConnection::OpenBrowser portRecorder();

    QStringList challenges() const { return m_challenges.list(); }
    QStringList pages() const { return m_pages.list(); }
    QList<int> ports() const { return m_ports.list(); }

    // One GET of the address on the loopback, without a proxy and within 5 s: the answer's
    // body, none when nothing answered. Blocks; any thread.
    static std::optional<QByteArray> load(const QUrl& address);

private:
    void startLoading(const QUrl& address);

    LockedValues<QString> m_challenges;
    LockedValues<QString> m_pages;
    LockedValues<int> m_ports;
    std::mutex m_mutex;
    std::list<std::jthread> m_loads;  // under m_mutex
};

} // namespace pm
