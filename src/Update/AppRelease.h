#pragma once
// A release as the update feed describes it: version, archive address and digest, the
// developer's signature, size, the oldest C library it runs on, and notes; read strictly
// from the feed's JSON. A plain value; any thread.

#include "Core/AppVersion.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>

namespace pm {

struct AppRelease {
    static constexpr qsizetype kSignatureSize = 64;  // an Ed25519 signature

    AppVersion version;
    QUrl url;                                    // absolute https address of the archive
    QString sha256;                              // 64 lower-case hexadecimal digits
    QByteArray signature;                        // kSignatureSize bytes, over the release's facts
    std::optional<qint64> size;
    std::optional<QString> minimumSystemVersion;  // a C library version ("2.36"), as written
    std::optional<QString> notes;                 // trimmed; none when blank

    // The release in a feed document; relative addresses resolve against feedURL. Throws
    // UpdateError::feed with the first rule the document breaks.
    static AppRelease parse(const QByteArray& data, const QUrl& feedURL);

    // This system's version as releases name their floor: the C library's ("2.36").
    static QString systemVersion();

    // Whether a system of the given version may run the release: not older than its minimum.
    bool runs(const QString& system) const;

    bool operator==(const AppRelease&) const = default;
};

} // namespace pm
