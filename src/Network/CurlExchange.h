#pragma once
// One exchange on libcurl: builds the transfer from a request, drives it on the
// caller's thread, cuts a streamed 2xx body into pieces and collects everything else.
// Lives for one call of CurlTransport; used only by the thread that made it.

#include "Network/CurlErrorMapping.h"
#include "Network/CurlHandles.h"
#include "Network/CurlTransport.h"
#include "Network/NetworkAttempt.h"
#include "Network/TLSVerification.h"

#include <chrono>
#include <exception>
#include <stop_token>

namespace pm {

class CurlExchange {
public:
    // What a streaming caller takes; both none for a whole answer.
    struct Listeners {
        const HTTPTransport::Receive* receive = nullptr;
        const HTTPTransport::Head* head = nullptr;
    };

    CurlExchange(const HTTPRequest& request, const NetworkAttempt& attempt, Listeners listeners, CURLSH* share,
                 const CurlTransport::Options& options);
    CurlExchange(const CurlExchange&) = delete;
    CurlExchange& operator=(const CurlExchange&) = delete;

    // Throws URLError (not yet explained), NotHTTPResponse, or what receive threw.
    HTTPResponse run();

private:
    static size_t onHeader(char* data, size_t size, size_t count, void* self) noexcept;
    static size_t onWrite(char* data, size_t size, size_t count, void* self) noexcept;
    static size_t onRead(char* data, size_t size, size_t count, void* self) noexcept;
    static int onProgress(void* self, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded) noexcept;

    void prepareBody();
    void configure(CURLSH* share);
    void configureMethod();
    void configureHeaders();
    void configureDetours();
    CURLcode drive();
    void take(const char* data, size_t length);
    void cut(const char* data, size_t length);
    void deliver();
    void takeHeaderLine(QByteArray line);
    void announceHead(long status);
    bool leavesTheRequestsOrigin() const;
    bool shouldStop();
    void markActivity();
    bool idleExpired() const;
    void recordMetrics();
    bool reachedWebAddress() const;
    [[noreturn]] void throwFailure(CURLcode result) const;

    const HTTPRequest& m_request;
    const NetworkAttempt& m_attempt;
    const HTTPTransport::Receive* m_receive;
    const HTTPTransport::Head* m_head;
    const CurlTransport::Options& m_options;
    std::stop_token m_token;
    CurlHandles::Easy m_easy;
    CurlHandles::List m_headerList;
    CurlHandles::List m_connectTo;
    CurlHandles::File m_file;
    QByteArray m_bodyBytes;  // a data body, or a streamed request's file read whole
    qint64 m_bodySize = 0;
    TLSVerification::Facts m_tls;

    HTTPResponse m_response;
    QMap<QString, QString> m_headers;
    QByteArray m_pending;
    bool m_decided = false;
    bool m_headAnnounced = false;
    bool m_streaming = false;
    bool m_keyStaysHome = false;     // the request carries an API key that curl would pass on
    bool m_redirectRefused = false;  // the answer is the redirect itself
    std::exception_ptr m_failure;
    CurlErrorMapping::Stop m_stop = CurlErrorMapping::Stop::none;
    std::chrono::steady_clock::duration m_idleLimit{};
    std::chrono::steady_clock::time_point m_lastActivity;
    curl_off_t m_lastDownloaded = 0;
    curl_off_t m_lastUploaded = 0;
    std::optional<QDateTime> m_requestEnd;
    std::optional<QDateTime> m_responseStart;
};

} // namespace pm
