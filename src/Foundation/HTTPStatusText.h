#pragma once
// The platform's short lower-case words for HTTP status codes ("bad gateway"),
// shown where a server gives no message of its own.
// Stateless table; any thread.

#include <QString>

namespace pm::HTTPStatusText {

// The words for a status; codes without words of their own get their class's word
// ("client error"), codes outside 100…599 "server error".
QString localizedString(int status);

} // namespace pm::HTTPStatusText
