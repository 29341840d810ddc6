#pragma once
// One HTTP answer, whatever its status: status, headers under lower-case names, body.
// A plain value; any thread.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <optional>

namespace pm {

struct HTTPResponse {
    int status = 0;
    QMap<QString, QString> headers;  // names lower case, values unchanged
    QByteArray body;

    // The value stored under the lower-cased name; no other normalisation.
    std::optional<QString> header(const QString& name) const;

    // "Retry-After" read as a decimal number of seconds; absent when missing or
    // not a number (the date form is not read).
    std::optional<double> retryAfter() const;

    bool isSuccess() const { return status >= 200 && status <= 299; }
    bool operator==(const HTTPResponse&) const = default;
};

} // namespace pm
