/*
 * Runs one HTTP request through libcurl and turns its outcome into a response or an exception. The
 * constructor loads or opens the body and sets up the easy handle; run() then drives it through a
 * multi handle. curl calls back into the same object for headers, body, upload and progress, and
 * the callbacks leave their results in members that run() reads afterwards. Exceptions can't pass
 * through curl's C code, so the header and write callbacks store them in m_failure and run()
 * rethrows them. A cancel or an idle timeout is noted in m_stop, which decides how the failure is
 * reported.
 */
#include "Network/CurlExchange.h"

#include "Core/AppInfo.h"
#include "Network/APIKeyHeaders.h"
#include "Foundation/Cancellation.h"
#include "Network/CurlErrorMapping.h"
#include "Network/NotHTTPResponse.h"
#include "Platform/FileError.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <cerrno>

namespace pm {

namespace {

constexpr long kPollMilliseconds = 100;  // how late a cancel or an idle timeout can be noticed
constexpr long kReceiveBuffer = 256 * 1024;
constexpr long kMaxRedirects = 16;
// Seconds; used when the request's own timeout is zero or negative.
constexpr double kDefaultIdleTimeout = 60;
constexpr char kSchemes[] = "http,https";  // the only addresses a transfer reaches, redirects included

// Throws URLError(unknown) when curl can't take another line; what it took is freed then.
CurlHandles::List lineList(const QList<QByteArray>& lines)
{
    CurlHandles::List list;
    for (const QByteArray& line : lines) {
        // Appending keeps the head of a list that has one: only the first line gives a new one.
        curl_slist* head = curl_slist_append(list.get(), line.constData());
        if (!head)
            throw URLError(URLError::unknown);
        if (!list)
            list.reset(head);
    }
    return list;
}

// One multi handle per thread keeps its connections for the next exchange on that
// thread; an exchange started inside another's callback gets a fresh one.
struct ThreadMulti {
    CurlHandles::Multi multi{curl_multi_init()};
    bool busy = false;
};
// Each thread has its own, so the busy flag needs no lock.
thread_local ThreadMulti t_multi;

// Borrows the thread's multi handle for the length of one drive() and gives it back on
// destruction. Not copyable, since a copy would clear the busy flag while the other still uses the
// handle.
class MultiLease {
public:
    MultiLease()
    {
        if (!t_multi.busy && t_multi.multi) {
            t_multi.busy = true;
            m_shared = true;
            m_handle = t_multi.multi.get();
        } else {
            // Creation can fail and leave a null handle, which drive() checks for.
            m_own.reset(curl_multi_init());
            m_handle = m_own.get();
        }
    }
    ~MultiLease()
    {
        if (m_shared)
            t_multi.busy = false;
    }
    MultiLease(const MultiLease&) = delete;
    MultiLease& operator=(const MultiLease&) = delete;
    CURLM* get() const { return m_handle; }

private:
    CurlHandles::Multi m_own;
    CURLM* m_handle = nullptr;
    bool m_shared = false;
};

bool unsafeHeaderText(const QString& text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')) || text.contains(QChar(0));
}

// Maps an errno from opening the body file to the URL error for it; whatever is neither a
// directory nor a permission problem counts as a missing file.
URLError fileError(const QString& path, int error)
{
    URLError::UserInfo info;
    info.failingURL = QUrl::fromLocalFile(path).toString();
    if (error == EISDIR)
        return URLError(URLError::fileIsDirectory, info);
    return URLError(error == EACCES ? URLError::noPermissionsToReadFile : URLError::fileDoesNotExist, info);
}

QByteArray readAll(std::FILE* file, const QString& path)
{
    QByteArray bytes;
    char buffer[65536];
    size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, qsizetype(read));
    // fread returns 0 both at the end of the file and on an error; only ferror tells them apart.
    if (std::ferror(file))
        throw FileError(FileError::Operation::read, path, errno ? errno : EIO);
    return bytes;
}

// Gives the short names that ConnectionFailure also recognises ("h2", "h3"); a version not listed,
// such as none negotiated yet, has no name.
std::optional<QString> protocolName(long version)
{
    switch (version) {
    case CURL_HTTP_VERSION_1_0: return QStringLiteral("http/1.0");
    case CURL_HTTP_VERSION_1_1: return QStringLiteral("http/1.1");
    case CURL_HTTP_VERSION_2_0: return QStringLiteral("h2");
    case CURL_HTTP_VERSION_3: return QStringLiteral("h3");
    default: return std::nullopt;
    }
}

// The explicit empty field makes this a POST with a body of length 0; without it curl would try to
// read the body through its read function.
void postEmpty(CURL* easy)
{
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(0));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, "");
}

} // namespace

// curl is given this object's address for its callbacks, so the exchange must stay where it is
// until run() is over. Throws when the handle can't be made or the body can't be read.
CurlExchange::CurlExchange(const HTTPRequest& request, const NetworkAttempt& attempt, Listeners listeners,
                           CURLSH* share, const CurlTransport::Options& options)
    : m_request(request)
    , m_attempt(attempt)
    , m_receive(listeners.receive)
    , m_head(listeners.head)
    , m_options(options)
    , m_token(Cancellation::current())
    , m_easy(curl_easy_init())
    , m_keyStaysHome(APIKeyHeaders::carriesKey(request.headers))
{
    const double idle = request.timeout > 0 ? request.timeout : kDefaultIdleTimeout;
    m_idleLimit = std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(idle));
    if (!m_easy)
        throw URLError(URLError::unknown);
    // Must come before configure(), which picks its upload settings from m_file, m_bodyBytes and
    // m_bodySize.
    prepareBody();
    configure(share);
}

HTTPResponse CurlExchange::run()
{
    if (m_token.stop_requested())
        throw URLError(URLError::cancelled);
    // Set here and not in the constructor, so time between the two doesn't count as idle.
    m_lastActivity = std::chrono::steady_clock::now();
    const CURLcode result = drive();
    // Recorded before anything below can throw, so a failed transfer leaves its metrics too.
    recordMetrics();
    // Comes before the check of result: after a callback's exception curl reports only a general
    // write error, while m_failure holds the real cause.
    if (m_failure)
        std::rethrow_exception(m_failure);
    // Refusing the redirect made curl fail on purpose, so result is ignored and the caller gets
    // the redirect answer itself, with its location header and without having followed it.
    if (m_redirectRefused) {
        long status = 0;
        curl_easy_getinfo(m_easy.get(), CURLINFO_RESPONSE_CODE, &status);
        m_response.status = int(status);
        m_response.headers = m_headers;
        return m_response;
    }
    if (result != CURLE_OK)
        throwFailure(result);
    long status = 0;
    curl_easy_getinfo(m_easy.get(), CURLINFO_RESPONSE_CODE, &status);
    if (status <= 0)
        throw NotHTTPResponse();
    // For an answer without a body, take() never ran and the head hasn't been announced yet;
    // otherwise this does nothing.
    announceHead(status);
    // The last piece, when the body doesn't end in a line feed.
    if (m_streaming && !m_pending.isEmpty())
        deliver();
    m_response.status = int(status);
    m_response.headers = m_headers;
    return m_response;
}

// Leaves the body either in m_bodyBytes or, for a file that isn't streamed back, open in m_file
// for onRead() to feed to curl. m_bodySize is set in both cases.
void CurlExchange::prepareBody()
{
    if (!m_request.body)
        return;
    const HTTPRequest::Body& body = *m_request.body;
    if (body.kind == HTTPRequest::Body::Kind::data) {
        m_bodyBytes = body.data;
        m_bodySize = m_bodyBytes.size();
        return;
    }
    m_file.reset(std::fopen(QFile::encodeName(body.file).constData(), "rb"));
    // On Linux fopen opens a directory for reading without complaint, so that case is looked for
    // separately. errno must be read right after the failed open.
    const int openError = m_file ? (QFileInfo(body.file).isDir() ? EISDIR : 0) : errno;
    if (m_receive) {
        // A streamed request holds its file in memory; a failed read ends it before sending.
        if (openError != 0)
            throw FileError(FileError::Operation::read, body.file, openError);
        m_bodyBytes = readAll(m_file.get(), body.file);
        m_file.reset();
        m_bodySize = m_bodyBytes.size();
        return;
    }
    if (openError != 0)
        throw fileError(body.file, openError);
    m_bodySize = QFileInfo(body.file).size();
}

void CurlExchange::configure(CURLSH* share)
{
    CURL* easy = m_easy.get();
    curl_easy_setopt(easy, CURLOPT_URL, m_request.url.toEncoded().constData());
    // Keeps curl from using signals for its timeouts, which isn't safe with several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_SHARE, share);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kSchemes);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kSchemes);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    // An empty string offers every encoding this libcurl supports and has it decode the answer.
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, (QByteArray("Parleyminder/") + AppInfo::kVersion).constData());
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, kReceiveBuffer);
    curl_easy_setopt(easy, CURLOPT_TCP_KEEPALIVE, 1L);
    // The request can shorten the overall limit but not extend it: with a resourceTimeout of 600,
    // a totalTimeout of 30 gives 30, while 900 or 0 gives 600.
    const double total = m_request.totalTimeout > 0 ? std::min(m_request.totalTimeout, m_options.resourceTimeout)
                                                    : m_options.resourceTimeout;
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(total * 1000));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     long(std::chrono::duration_cast<std::chrono::milliseconds>(m_idleLimit).count()));
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &CurlExchange::onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlExchange::onWrite);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    // curl calls the progress function only when this is 0.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &CurlExchange::onProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &TLSVerification::installOnContext);
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, &m_tls);
    if (!m_options.certificateAuthorities.isEmpty())
        curl_easy_setopt(easy, CURLOPT_CAINFO, QFile::encodeName(m_options.certificateAuthorities).constData());
    configureMethod();
    configureHeaders();
    configureDetours();
}

void CurlExchange::configureDetours()
{
    if (m_options.connectTo.isEmpty())
        return;
    QList<QByteArray> lines;
    for (const QString& detour : m_options.connectTo)
        lines.append(detour.toUtf8());
    // curl keeps a pointer to the list and doesn't copy it, so it lives in a member until the
    // transfer is over. The same holds for m_headerList.
    m_connectTo = lineList(lines);
    curl_easy_setopt(m_easy.get(), CURLOPT_CONNECT_TO, m_connectTo.get());
}

void CurlExchange::configureMethod()
{
    CURL* easy = m_easy.get();
    const QByteArray method = m_request.method.toUtf8();
    if (!m_request.body) {
        if (method == "HEAD")
            curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        else if (method == "POST")
            postEmpty(easy);
        else if (method != "GET")
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.constData());
        return;
    }
    // Every body is sent as a POST transfer, whatever the method; the verb is replaced below, so a
    // PUT differs only in its request line.
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(m_bodySize));
    if (m_file) {
        curl_easy_setopt(easy, CURLOPT_READFUNCTION, &CurlExchange::onRead);
        curl_easy_setopt(easy, CURLOPT_READDATA, this);
    } else {
        // curl doesn't copy these bytes, so m_bodyBytes must stay unchanged until the transfer
        // ends.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, m_bodyBytes.constData());
    }
    if (method != "POST")
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.constData());
}

// Builds the header lines in curl's notation, where the ending matters: "Name: value" sends a
// header, "Name;" sends one with an empty value, and "Name:" removes one that curl would add
// itself.
void CurlExchange::configureHeaders()
{
    const std::optional<QString>& requestID = m_attempt.requestID();
    bool hasExpect = false;
    bool hasContentType = false;
    QList<QByteArray> lines;
    for (auto it = m_request.headers.constBegin(); it != m_request.headers.constEnd(); ++it) {
        const QString& name = it.key();
        // A line break in a header would let outside text add headers of its own.
        if (name.isEmpty() || name.contains(QLatin1Char(':')) || unsafeHeaderText(name) || unsafeHeaderText(it.value()))
            continue;
        // The attempt's own ID, added after the loop, replaces a header of that name; without an
        // ID the caller's header goes out as it is.
        if (requestID && name.compare(QLatin1String(NetworkAttempt::kRequestIDHeader), Qt::CaseInsensitive) == 0)
            continue;
        hasExpect = hasExpect || name.compare(QLatin1String("Expect"), Qt::CaseInsensitive) == 0;
        hasContentType = hasContentType || name.compare(QLatin1String("Content-Type"), Qt::CaseInsensitive) == 0;
        lines.append(it.value().isEmpty() ? name.toUtf8() + ';' : name.toUtf8() + ": " + it.value().toUtf8());
    }
    if (requestID)
        lines.append(QByteArray(NetworkAttempt::kRequestIDHeader) + ": " + requestID->toUtf8());
    if (!hasExpect)
        lines.append("Expect:");  // no 100-continue round trip before a body
    if (m_request.body && !hasContentType)
        lines.append("Content-Type:");  // curl would otherwise claim a form
    m_headerList = lineList(lines);
    curl_easy_setopt(m_easy.get(), CURLOPT_HTTPHEADER, m_headerList.get());
}

// Runs the transfer to its end and returns curl's result, or a substitute when it is stopped
// early. For a stop or a stored exception the substitute hardly matters, since run() and the error
// mapping look at m_failure and m_stop first.
CURLcode CurlExchange::drive()
{
    MultiLease lease;
    CURLM* multi = lease.get();
    if (!multi || curl_multi_add_handle(multi, m_easy.get()) != CURLM_OK)
        return CURLE_OUT_OF_MEMORY;
    // Locals are destroyed in reverse order: first the stop callback, which waits for a wakeup in
    // progress, then this removal, then the lease. The multi handle is thus still valid for both.
    const auto removal = qScopeGuard([&] { curl_multi_remove_handle(multi, m_easy.get()); });
    // curl_multi_wakeup may be called from another thread, so a cancel ends the poll below at
    // once. If the stop was already requested, the callback runs right here.
    const std::stop_callback wake(m_token, [multi] { curl_multi_wakeup(multi); });
    while (true) {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK)
            return CURLE_OUT_OF_MEMORY;
        if (running == 0) {
            int queued = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
                // Matches the handle, so a message about another transfer isn't taken for this
                // one's result.
                if (message->msg == CURLMSG_DONE && message->easy_handle == m_easy.get())
                    return message->data.result;
            }
            return CURLE_OK;
        }
        if (m_failure)
            return CURLE_WRITE_ERROR;
        if (shouldStop())
            return CURLE_ABORTED_BY_CALLBACK;
        // Returns early on network activity or a wakeup; the limit makes sure shouldStop() is
        // asked again even when the connection is silent.
        curl_multi_poll(multi, nullptr, 0, kPollMilliseconds, nullptr);
    }
}

// Called by curl for each header line. Returning anything but the length ends the transfer, which
// is how both an exception and a refused redirect stop it.
size_t CurlExchange::onHeader(char* data, size_t size, size_t count, void* self) noexcept
{
    const size_t length = size * count;
    try {
        static_cast<CurlExchange*>(self)->takeHeaderLine(QByteArray(data, qsizetype(length)));
    } catch (...) {
        static_cast<CurlExchange*>(self)->m_failure = std::current_exception();
        return CURL_WRITEFUNC_ERROR;
    }
    return static_cast<CurlExchange*>(self)->m_redirectRefused ? CURL_WRITEFUNC_ERROR : length;
}

void CurlExchange::takeHeaderLine(QByteArray line)
{
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    // The blank line ends a head, so status and location are known, and curl hasn't yet gone on to
    // the redirect's target.
    if (line.isEmpty()) {
        m_redirectRefused = m_keyStaysHome && leavesTheRequestsOrigin();
        return;
    }
    if (line.startsWith("HTTP/")) {
        // A new answer (after a redirect or an interim 1xx) starts a new header map.
        m_headers.clear();
        // Set once, so the first status line counts as the start of the response, even one of a
        // redirect or an interim answer.
        if (!m_responseStart)
            m_responseStart = QDateTime::currentDateTimeUtc();
        return;
    }
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0)
        return;
    // Names are stored in lower case, so "Location" and "location" meet in one entry and the
    // lookup for redirects finds either.
    const QString name = QString::fromLatin1(line.left(colon)).trimmed().toLower();
    const QString value = QString::fromUtf8(line.mid(colon + 1).trimmed());
    auto existing = m_headers.find(name);
    if (existing == m_headers.end())
        m_headers.insert(name, value);
    else
        *existing += QStringLiteral(", ") + value;  // repeated headers join as the platform joins them
}

// At the end of a redirect's head: whether it leads away from the request's scheme, host or
// port, the test curl itself makes before it passes Authorization on.
bool CurlExchange::leavesTheRequestsOrigin() const
{
    long status = 0;
    curl_easy_getinfo(m_easy.get(), CURLINFO_RESPONSE_CODE, &status);
    const auto location = m_headers.constFind(QStringLiteral("location"));
    // Interim, final and error answers, and a 3xx without a target, lead nowhere.
    if (status < 300 || status > 399 || location == m_headers.constEnd())
        return false;
    const char* current = nullptr;
    curl_easy_getinfo(m_easy.get(), CURLINFO_EFFECTIVE_URL, &current);
    // A location may be relative: "/b" is resolved against the address that sent it, which after
    // earlier redirects may differ from the request's own.
    const QUrl next = QUrl(QString::fromUtf8(current)).resolved(QUrl(*location));
    const QUrl& origin = m_request.url;
    // A missing port counts as the scheme's default, so https with no port equals https with port
    // 443.
    const auto port = [](const QUrl& url) { return url.port(url.scheme() == QLatin1String("https") ? 443 : 80); };
    return next.scheme().compare(origin.scheme(), Qt::CaseInsensitive) != 0
        || next.host().compare(origin.host(), Qt::CaseInsensitive) != 0 || port(next) != port(origin);
}

size_t CurlExchange::onWrite(char* data, size_t size, size_t count, void* self) noexcept
{
    auto* exchange = static_cast<CurlExchange*>(self);
    const size_t length = size * count;
    try {
        exchange->take(data, length);
    } catch (...) {
        exchange->m_failure = std::current_exception();
        return CURL_WRITEFUNC_ERROR;
    }
    return length;
}

// Takes decoded body bytes. The first call settles for the whole body where they go: a 2xx answer
// is streamed if there is a receiver, while any other is gathered in the response, so an error's
// text never reaches the receiver.
void CurlExchange::take(const char* data, size_t length)
{
    if (!m_decided) {
        long status = 0;
        curl_easy_getinfo(m_easy.get(), CURLINFO_RESPONSE_CODE, &status);
        m_streaming = m_receive && status >= 200 && status <= 299;
        m_decided = true;
        // Before the first piece, so the head listener hears of the answer ahead of its body.
        announceHead(status);
    }
    if (m_streaming)
        cut(data, length);
    else
        m_response.body.append(data, qsizetype(length));
    // Marked after the listener has run, so the time it takes isn't counted as idle.
    markActivity();
}

// Pieces end at a line feed, or at kPieceSize bytes however long the line.
void CurlExchange::cut(const char* data, size_t length)
{
    const char* next = data;
    const char* end = data + length;
    while (next < end) {
        // Above zero on each pass, because m_pending is delivered as soon as it is full; this
        // keeps the loop moving.
        const size_t room = size_t(CurlTransport::kPieceSize - m_pending.size());
        const size_t span = std::min(room, size_t(end - next));
        const auto* lineFeed = static_cast<const char*>(std::memchr(next, '\n', span));
        const size_t taken = lineFeed ? size_t(lineFeed - next) + 1 : span;
        m_pending.append(next, qsizetype(taken));
        next += taken;
        if (lineFeed || m_pending.size() == CurlTransport::kPieceSize)
            deliver();
    }
}

// Once, for the answer that carries the body (or for a final answer without one).
void CurlExchange::announceHead(long status)
{
    if (m_headAnnounced || !m_head)
        return;
    m_headAnnounced = true;
    // curl gives -1 when the answer states no length, which is passed on as an empty optional.
    curl_off_t length = -1;
    curl_easy_getinfo(m_easy.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    (*m_head)(int(status), length >= 0 ? std::optional<qint64>(length) : std::nullopt);
}

// Empties m_pending before the call, so the next piece starts fresh even if the listener throws.
void CurlExchange::deliver()
{
    QByteArray piece;
    piece.swap(m_pending);
    (*m_receive)(piece);
}

// Feeds the open body file to curl. A read of 0 is the end of the upload, unless ferror reports a
// failure, which aborts the transfer.
size_t CurlExchange::onRead(char* data, size_t size, size_t count, void* self) noexcept
{
    auto* exchange = static_cast<CurlExchange*>(self);
    const size_t read = std::fread(data, 1, size * count, exchange->m_file.get());
    if (read == 0 && std::ferror(exchange->m_file.get()))
        return CURL_READFUNC_ABORT;
    if (read == 0 && !exchange->m_requestEnd)
        exchange->m_requestEnd = QDateTime::currentDateTimeUtc();
    return read;
}

// curl calls this often, with or without progress, so only a changed byte count resets the idle
// clock. A result other than 0 makes curl abort.
int CurlExchange::onProgress(void* self, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded) noexcept
{
    auto* exchange = static_cast<CurlExchange*>(self);
    if (downloaded != exchange->m_lastDownloaded || uploaded != exchange->m_lastUploaded) {
        exchange->m_lastDownloaded = downloaded;
        exchange->m_lastUploaded = uploaded;
        exchange->markActivity();
    }
    // Bodies held in memory never pass through onRead(), so their end is seen here. Size 0 is left
    // out, since the comparison would hold from the start.
    if (!exchange->m_requestEnd && exchange->m_bodySize > 0 && uploaded >= exchange->m_bodySize)
        exchange->m_requestEnd = QDateTime::currentDateTimeUtc();
    return exchange->shouldStop() ? 1 : 0;
}

// The first reason to stop is the one kept.
bool CurlExchange::shouldStop()
{
    using Stop = CurlErrorMapping::Stop;
    // A cancel is tested first and so wins over an idle timeout that falls due at the same moment.
    if (m_stop == Stop::none)
        m_stop = m_token.stop_requested() ? Stop::cancelled : idleExpired() ? Stop::idleTimeout : Stop::none;
    return m_stop != Stop::none;
}

void CurlExchange::markActivity()
{
    m_lastActivity = std::chrono::steady_clock::now();
}

// Uses the steady clock, so a change of the system time can't trigger or delay the timeout.
bool CurlExchange::idleExpired() const
{
    return std::chrono::steady_clock::now() - m_lastActivity > m_idleLimit;
}

// Times that were never reached stay empty, for example the response start when no status line
// came.
void CurlExchange::recordMetrics()
{
    TaskMetricsRecorder::TransactionMetrics metrics;
    metrics.requestEndDate = m_requestEnd;
    metrics.responseStartDate = m_responseStart;
    curl_off_t sent = 0;
    curl_easy_getinfo(m_easy.get(), CURLINFO_SIZE_UPLOAD_T, &sent);
    metrics.requestBodyBytesSent = sent;
    long version = 0;
    curl_easy_getinfo(m_easy.get(), CURLINFO_HTTP_VERSION, &version);
    metrics.networkProtocolName = protocolName(version);
    m_attempt.metrics()->record(metrics);
}

// Tells two meanings of one curl error apart: with an http or https address, an unsupported
// protocol means that the answer wasn't HTTP. A missing address has an empty scheme and gives
// false.
bool CurlExchange::reachedWebAddress() const
{
    const char* address = nullptr;
    curl_easy_getinfo(m_easy.get(), CURLINFO_EFFECTIVE_URL, &address);
    const QString scheme = QUrl(QString::fromUtf8(address)).scheme();
    return QString::fromLatin1(kSchemes).split(QLatin1Char(',')).contains(scheme);
}

// Always throws. m_stop goes into the mapping along with curl's result and takes precedence there,
// so a cancelled transfer reads as cancelled whatever error curl ended with.
void CurlExchange::throwFailure(CURLcode result) const
{
    long status = 0;
    curl_easy_getinfo(m_easy.get(), CURLINFO_RESPONSE_CODE, &status);
    const CurlErrorMapping::Failure failure
        = CurlErrorMapping::failure({result, m_tls.verifyError, status, reachedWebAddress(), m_stop});
    if (failure.kind == CurlErrorMapping::Failure::Kind::notHTTPResponse)
        throw NotHTTPResponse();
    URLError::UserInfo info;
    // Without query or user info: either may carry a key.
    info.failingURL = m_request.url.adjusted(QUrl::RemoveQuery | QUrl::RemoveUserInfo | QUrl::RemoveFragment).toString();
    if (failure.kind == CurlErrorMapping::Failure::Kind::refusedCertificate) {
        // Only a refused certificate carries the TLS code and the subjects of the chain that the
        // verify callback collected.
        info.streamErrorCode = failure.tlsCode;
        info.peerCertificateSubjects = m_tls.chainSubjects;
        //: The system's offer after a refused certificate; removed once the failure is explained.
        info.recoverySuggestion = QCoreApplication::translate("URLError", "Would you like to connect to the server anyway?");
    }
    throw URLError(failure.urlCode, info);
}

} // namespace pm
