#pragma once
// The explanation of a failed secure connection: the host, the error codes, who issued
// the refused certificate, and what the user can do.
// Stateless; any thread.

#include "Foundation/URLError.h"

#include <QString>
#include <optional>

namespace pm::SecureConnectionFailure {

// The codes explained here: secureConnectionFailed and the four certificate codes.
bool explains(int code);

// The same error with the explanation as its description and without the offer to
// connect anyway; an error with another code comes back unchanged.
URLError explained(const URLError& error, const QString& host);

QString description(int code, std::optional<int> tlsCode, const QString& host, const std::optional<QString>& issuer);

// TLS codes the platform names.
inline constexpr int kCertificateExpired = -9814;
inline constexpr int kCertificateNotYetValid = -9815;
inline constexpr int kCertificateChainInvalid = -9807;

} // namespace pm::SecureConnectionFailure
