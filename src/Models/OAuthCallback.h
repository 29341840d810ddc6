#pragma once
// What the browser's request to the connect flow's loopback address means: the authorization
// code, OpenRouter's refusal, or some other request; and where a request's head ends.
// A plain value over received bytes; any thread.

#include <QByteArray>
#include <QString>

namespace pm {

struct OAuthCallback {
    enum class Kind { code, denied, other };
    Kind kind = Kind::other;
    QString value;  // code: the code; denied: the reason

    static OAuthCallback code(QString code) { return {Kind::code, std::move(code)}; }
    static OAuthCallback denied(QString reason) { return {Kind::denied, std::move(reason)}; }
    static OAuthCallback other() { return {}; }

    // Whether enough has arrived to answer: the head's blank line, or more than a head may hold.
    static bool isWholeHead(const QByteArray& received);
    // The first line of what arrived, invalid UTF-8 replaced; all of it without a line end.
    static QString requestLine(const QByteArray& received);
    static OAuthCallback parse(const QString& requestLine);

    bool operator==(const OAuthCallback&) const = default;
};

} // namespace pm
