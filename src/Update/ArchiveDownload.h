#pragma once
// Downloading a release archive to a file as it arrives, with progress at a bounded rate:
// the first piece, then at most every 0.1 s, and the last one when the length is known.
// Owns nothing between calls; runs on the caller's (worker) thread, whose current task a
// cancel ends.

#include <QString>
#include <QUrl>
#include <functional>

namespace pm {
class HTTPTransport;
}

namespace pm::ArchiveDownload {

inline constexpr double kIdleTimeout = 60;    // seconds without data
inline constexpr double kTotalTimeout = 3600; // seconds in all
inline constexpr double kReportInterval = 0.1;

// Bytes received so far and the total expected, 0 when the server gives no length; called
// on the downloading thread.
using Progress = std::function<void(qint64 received, qint64 expected)>;

// Writes what the address answers to destination, replacing any file there. Throws
// UpdateError::download for a status other than 200, CancellationError on a cancel of the
// current task, FileError when the file can't be written, and the transport's URLError for
// lost connections and time-outs. A failed download may leave a partial file.
void run(const QUrl& url, const QString& destination, HTTPTransport& transport, const Progress& progress);

} // namespace pm::ArchiveDownload
