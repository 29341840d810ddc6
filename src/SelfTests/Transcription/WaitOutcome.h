#pragma once
// What a wait of the transcription checks ended with: the work's value, or the error it threw
// (or the wait's own when it ran out of time). A plain value; made on the main thread.

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace pm {

template <typename T>
struct WaitOutcome {
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    std::optional<Value> value;  // present on success
    std::exception_ptr error;    // set on failure

    static WaitOutcome success(Value value) { return {std::move(value), nullptr}; }
    static WaitOutcome failure(std::exception_ptr error) { return {std::nullopt, std::move(error)}; }

    bool succeeded() const { return value.has_value(); }
};

} // namespace pm
