/*
 * Turns each send or stream call into one CurlExchange that runs to its end on the calling thread.
 * Both go through perform, which sets up a NetworkAttempt ahead of the exchange and uses it to
 * explain a URLError that comes out. What calls have in common is the share handle, whose caches
 * are guarded by one mutex for each kind of data.
 */
#include "Network/CurlTransport.h"

#include "Foundation/Clock.h"
#include "Network/CurlExchange.h"
#include "Network/NetworkPathWatch.h"

#include <mutex>

namespace pm {

// The DNS and TLS-session caches every exchange of one transport shares. Connections
// are not shared across threads (libcurl does not support it); each thread keeps its own.
struct CurlTransport::Share {
    CurlHandles::Share handle{curl_share_init()};
    std::mutex locks[CURL_LOCK_DATA_LAST];

    Share()
    {
        if (!handle)
            return;
        // The callbacks get this back as their user pointer, so a Share must keep its address; the
        // transport holds it by unique_ptr.
        curl_share_setopt(handle.get(), CURLSHOPT_LOCKFUNC, &Share::lock);
        curl_share_setopt(handle.get(), CURLSHOPT_UNLOCKFUNC, &Share::unlock);
        curl_share_setopt(handle.get(), CURLSHOPT_USERDATA, this);
        curl_share_setopt(handle.get(), CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
        curl_share_setopt(handle.get(), CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    }

    static void lock(CURL*, curl_lock_data data, curl_lock_access, void* user)
    {
        // Shared and exclusive access both take the plain mutex; DNS and TLS-session users don't
        // block each other.
        static_cast<Share*>(user)->locks[data].lock();
    }
    static void unlock(CURL*, curl_lock_data data, void* user)
    {
        static_cast<Share*>(user)->locks[data].unlock();
    }
};

CurlTransport& CurlTransport::shared()
{
    // Never destroyed: exchanges on other threads may still run at exit.
    static CurlTransport* transport = [] {
        NetworkPathWatch::shared();
        return new CurlTransport;
    }();
    return *transport;
}

std::shared_ptr<HTTPTransport> CurlTransport::sharedTransport()
{
    // The empty owner makes a pointer without a control block, so dropping the last copy deletes
    // nothing.
    return std::shared_ptr<HTTPTransport>(std::shared_ptr<void>(), &shared());
}

CurlTransport::CurlTransport()
    : CurlTransport(Options())
{
}

CurlTransport::CurlTransport(Options options, Clock* clock, NetworkPathWatch* watch)
    : m_options(std::move(options))
    , m_clock(clock ? clock : &Clock::system())
    , m_watch(watch)
{
    static std::once_flag once;
    // libcurl's global setup must precede curl_share_init, so m_share is made in the body, not the
    // initializer list.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    m_share = std::make_unique<Share>();
}

CurlTransport::~CurlTransport() = default;

HTTPResponse CurlTransport::send(const HTTPRequest& request)
{
    return perform(request, nullptr, nullptr);
}

HTTPResponse CurlTransport::stream(const HTTPRequest& request, const Receive& receive, const Head& head)
{
    return perform(request, &receive, head ? &head : nullptr);
}

HTTPResponse CurlTransport::perform(const HTTPRequest& request, const Receive* receive, const Head* head)
{
    const NetworkAttempt attempt(request, *m_clock, m_watch);
    try {
        CurlExchange exchange(request, attempt, {receive, head}, m_share->handle.get(), m_options);
        return exchange.run();
    } catch (const URLError& error) {
        throw attempt.explained(error);
    }
}

} // namespace pm
