/*
 * Opens the destination before sending the request, then streams the answer into it. The head
 * callback passes on the expected length; the receive callback gathers pieces in memory, writes
 * them once 1 MiB is pending and counts them for progress. After the stream ends, the status is
 * checked, the remainder written and the file closed, and a failure on the way leaves as an
 * exception.
 */
#include "Update/ArchiveDownload.h"

#include "Foundation/AppError.h"
#include "Foundation/Cancellation.h"
#include "Foundation/URLError.h"
#include "Network/HTTPTransport.h"
#include "Platform/FileDescriptor.h"
#include "Platform/FileError.h"
#include "Update/UpdateError.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>

namespace pm {

namespace {

using Instant = std::chrono::steady_clock::time_point;

constexpr qsizetype kWriteSize = 1024 * 1024;

// The rate rule of the reports, apart from the transfer.
class ProgressReports {
public:
    explicit ProgressReports(const ArchiveDownload::Progress& progress) : m_progress(progress) {}

    // A missing, zero or negative length is stored as 0, meaning unknown; no piece then counts as
    // the last.
    void expect(std::optional<qint64> length) { m_expected = length && *length > 0 ? *length : 0; }

    void received(qint64 bytes)
    {
        m_received += bytes;
        const Instant now = std::chrono::steady_clock::now();
        const bool last = m_expected > 0 && m_received == m_expected;
        // Pieces at 0, 0.04 and 0.12 s give reports for the first and third; the second's bytes
        // are included in the third's total.
        if (!last && m_lastReport
            && now - *m_lastReport < std::chrono::duration<double>(ArchiveDownload::kReportInterval))
            return;
        m_lastReport = now;
        if (m_progress)
            m_progress(m_received, m_expected);
    }

private:
    // A reference, so the callback must outlive this object.
    const ArchiveDownload::Progress& m_progress;
    qint64 m_expected = 0;
    qint64 m_received = 0;
    std::optional<Instant> m_lastReport;
};

FileDescriptor createFile(const QString& path)
{
    // O_NOFOLLOW makes the open fail on a symbolic link instead of writing through it. Mode 0600
    // applies to a newly created file; an existing one is emptied and keeps its mode.
    std::optional<FileDescriptor> file
        = FileDescriptor::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0600);
    if (!file)
        throw FileError(FileError::Operation::write, path, errno);
    return std::move(*file);
}

} // namespace

void ArchiveDownload::run(const QUrl& url, const QString& destination, HTTPTransport& transport,
                          const Progress& progress)
{
    HTTPRequest request;
    request.url = url;
    request.timeout = kIdleTimeout;
    request.totalTimeout = kTotalTimeout;

    FileDescriptor file = createFile(destination);
    ProgressReports reports(progress);
    // Streamed pieces end at every line feed, a few hundred bytes apart in compressed data:
    // they are gathered into large writes.
    QByteArray pending;
    pending.reserve(kWriteSize);
    const auto flush = [&] {
        if (!file.writeAll(pending))
            throw FileError(FileError::Operation::write, destination, errno);
        pending.clear();
    };
    const auto receive = [&](const QByteArray& piece) {
        // Throws out of the stream when the task is cancelled, before the piece is stored.
        Cancellation::check();
        pending += piece;
        if (pending.size() >= kWriteSize)
            flush();
        reports.received(piece.size());
    };
    const auto head = [&](int, std::optional<qint64> length) { reports.expect(length); };

    HTTPResponse response;
    try {
        response = transport.stream(request, receive, head);
    } catch (const URLError& error) {
        // A cancel noticed by the transport leaves as the same error type as one noticed between
        // pieces.
        if (error.code() == URLError::cancelled)
            throw CancellationError();
        throw;
    }
    if (response.status != 200)
        throw UpdateError::download(UpdateError::serverAnswered(response.status, url.toString()));
    // Up to 1 MiB can still be pending; without this the file would lack its end.
    flush();
    // Closing can report a delayed write error, so its result decides success too.
    if (!file.close())
        throw FileError(FileError::Operation::write, destination, errno);
}

} // namespace pm
