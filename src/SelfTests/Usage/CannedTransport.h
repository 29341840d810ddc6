#pragma once
// The usage checks' transport: canned answers (a status, or a failure) handed out first in,
// first out, and every request kept; with nothing queued it answers 202 with an empty body.
// Never reaches the network, never blocks. Any thread: the reporter sends from its own while
// the checks queue answers and read what was sent.

#include "Network/HTTPTransport.h"

#include <QList>
#include <exception>
#include <mutex>
#include <variant>

namespace pm {

class CannedTransport : public HTTPTransport {
public:
    // Every canned status carries the same body: answers are told apart by status alone.
    // What a send with no answer queued gets, with an empty body.
    static constexpr int kAccepted = 202;
    static constexpr char kBody[] = "{\"error\":{\"message\":\"no\"}}";

    void answer(int status);
    void fail(std::exception_ptr error);

    HTTPResponse send(const HTTPRequest& request) override;

    QList<HTTPRequest> sent() const;

private:
    mutable std::mutex m_lock;
    QList<std::variant<HTTPResponse, std::exception_ptr>> m_answers;
    QList<HTTPRequest> m_sent;
};

} // namespace pm
