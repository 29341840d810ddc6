#pragma once
// What one request of the account ended with, as its worker hands it back: a value, or the
// error it threw, with the three readings of an error the account tells apart.
// Plain values; made on a worker, read on the main thread.

#include <QString>
#include <exception>
#include <optional>

namespace pm {

template <typename T>
struct AccountReply {
    std::optional<T> value;
    std::exception_ptr error;
};

namespace AccountFailure {

// Cancelled on purpose: nothing to say.
bool isCancellation(const std::exception_ptr& error);
// The gateway no longer knows the token (status 401).
bool isSignedOut(const std::exception_ptr& error);
// The error's sentence for the user.
QString description(const std::exception_ptr& error);

} // namespace AccountFailure

} // namespace pm
