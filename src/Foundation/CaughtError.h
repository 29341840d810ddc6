#pragma once
// An error caught as a std::exception_ptr, read the same way wherever work hands one back:
// whether it was a cancellation, and its sentence for the user. Any thread.

#include <QString>
#include <exception>

namespace pm::CaughtError {

// Cancelled on purpose: nothing to say.
bool isCancellation(const std::exception_ptr& error);
// The error's sentence for the user; a throw that isn't an exception gets a general one.
QString description(const std::exception_ptr& error);

} // namespace pm::CaughtError
