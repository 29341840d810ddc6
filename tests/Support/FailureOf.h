#pragma once
// What a user would read of the failure of a piece of work: the sentence of the AppError it
// throws, or none when it succeeds. Other exceptions pass through. Header-only; any thread.

#include "Foundation/AppError.h"

#include <QString>
#include <optional>

namespace pm::test {

template <typename Work>
std::optional<QString> failureOf(Work&& work)
{
    try {
        work();
    } catch (const AppError& error) {
        return error.localizedDescription();
    }
    return std::nullopt;
}

} // namespace pm::test
