#pragma once
// The headers that carry a provider's API key in place of Authorization. curl drops only
// Authorization and cookies when a redirect leads to another host, so the transport keeps
// requests with these headers at home itself. Constants; any thread.

#include <QMap>
#include <QString>

namespace pm::APIKeyHeaders {

inline constexpr char kAnthropic[] = "x-api-key";
inline constexpr char kGoogle[] = "x-goog-api-key";

// Whether one of the headers is among the request's, whatever the case of its name.
bool carriesKey(const QMap<QString, QString>& headers);

} // namespace pm::APIKeyHeaders
