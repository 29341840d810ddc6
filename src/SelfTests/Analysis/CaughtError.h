#pragma once
// What an operation under check threw, read back as something a check compares or prints:
// the error as its own type, its sentence, or its case and sentence. Stateless; any thread.

#include <QString>
#include <exception>
#include <optional>

namespace pm::CaughtError {

// The error as E, or none when there is none or it is of another type.
template <typename E>
std::optional<E> as(const std::exception_ptr& error)
{
    if (!error)
        return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const E& caught) {
        return caught;
    } catch (...) {
    }
    return std::nullopt;
}

// The error's sentence, or "no error".
QString message(const std::exception_ptr& error);
// Its type and case, a colon and its sentence ("OpenRouterError.api: …"), or "no error".
QString text(const std::exception_ptr& error);

} // namespace pm::CaughtError
