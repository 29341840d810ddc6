#pragma once
// A request header's value by name, compared without regard to case as HTTP does; for code
// that reads requests it didn't build (the fake servers).
// Header-only; any thread.

#include "Network/HTTPRequest.h"

#include <optional>

namespace pm {

inline std::optional<QString> requestHeader(const HTTPRequest& request, const QString& name)
{
    for (auto it = request.headers.begin(); it != request.headers.end(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return std::nullopt;
}

} // namespace pm
