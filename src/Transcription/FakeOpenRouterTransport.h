#pragma once
// The fake OpenRouter transcription endpoint served in-process, as the transport an engine
// under test is given: every request goes straight to the fake on the caller's thread, so a
// held answer ends when the calling task is cancelled. Owns its fake; any thread, several
// requests at once.

#include "Network/HTTPTransport.h"
#include "Transcription/FakeOpenRouter.h"

#include <QString>

namespace pm {

class FakeOpenRouterTransport : public HTTPTransport {
public:
    // folder: where the fake writes received audio while it answers.
    FakeOpenRouterTransport(QString folder, FakeOpenRouter::Behavior behavior);

    // The fake's answer; throws CancellationError when the caller's task is cancelled while
    // the answer is held.
    HTTPResponse send(const HTTPRequest& request) override;

    FakeOpenRouter::State state() const { return m_fake.state(); }
    // Ends the fake's holds, those under way and those to come.
    void stop() { m_fake.stop(); }

private:
    FakeOpenRouter m_fake;
};

} // namespace pm
