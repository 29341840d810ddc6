/*
 * Hands each request unchanged to the fake it owns, whose answer or exception goes straight to the
 * caller.
 */
#include "Transcription/FakeOpenRouterTransport.h"

namespace pm {

FakeOpenRouterTransport::FakeOpenRouterTransport(QString folder, FakeOpenRouter::Behavior behavior)
    : m_fake(std::move(folder), std::move(behavior))
{
}

HTTPResponse FakeOpenRouterTransport::send(const HTTPRequest& request)
{
    return m_fake.send(request);
}

} // namespace pm
