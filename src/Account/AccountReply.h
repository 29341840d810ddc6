#pragma once
// What one request of the account ended with, as its worker hands it back: a value, or the
// error it threw, with the reading of an error only the account makes (CaughtError has the others).
// Plain values; made on a worker, read on the main thread.

#include <exception>
#include <optional>

namespace pm {

template <typename T>
struct AccountReply {
    std::optional<T> value;
    std::exception_ptr error;
};

namespace AccountFailure {

// The gateway no longer knows the token (status 401).
bool isSignedOut(const std::exception_ptr& error);

} // namespace AccountFailure

} // namespace pm
