/*
 * Notes an exchange's facts at its start and, when it fails, joins them with the recorded metrics
 * and the network path history into an explained error. The constructor fixes host, request ID,
 * body size and start; explained() reads metrics and path history only when called.
 */
#include "Network/NetworkAttempt.h"

#include "Network/ConnectionFailure.h"
#include "Network/NetworkPathWatch.h"
#include "Core/ParleyminderAddresses.h"
#include "Network/SecureConnectionFailure.h"

#include <QFileInfo>
#include <QUuid>
#include <cmath>

namespace pm {

namespace {

// Compared as plain text: case matters, and two absent hosts are equal.
bool isGatewayHost(const QUrl& url)
{
    return url.host(QUrl::FullyEncoded) == ParleyminderAddresses::address().host(QUrl::FullyEncoded);
}

QString hostOf(const QUrl& url)
{
    const QString host = url.host();
    // An address without a host is named whole, so the explanation still has something to point
    // at.
    return host.isEmpty() ? url.toString() : host;
}

qint64 sizeOf(const std::optional<HTTPRequest::Body>& body)
{
    if (!body)
        return 0;
    if (body->kind == HTTPRequest::Body::Kind::data)
        return body->data.size();
    const QFileInfo info(body->file);
    // A missing file counts as 0 bytes. The size is taken at construction, so a later change to
    // the file isn't noticed.
    return info.exists() ? info.size() : 0;
}

std::optional<ConnectionFailure::Stage> stageOf(const std::optional<TaskMetricsRecorder::TransactionMetrics>& metrics,
                                                 qint64 bodySize)
{
    if (!metrics)
        return std::nullopt;
    // Tested from the latest phase backwards: once a response has begun, the bytes sent no longer
    // matter.
    if (metrics->responseStartDate)
        return ConnectionFailure::Stage::answering;
    // With no end date, 400 of 1000 bytes sent means sending, and 1000 of 1000 means waiting. An
    // empty body therefore counts as waiting.
    if (!metrics->requestEndDate && metrics->requestBodyBytesSent < bodySize)
        return ConnectionFailure::Stage::sending;
    return ConnectionFailure::Stage::waiting;
}

} // namespace

// Clock and watch are kept as bare pointers, so both must outlive this object.
NetworkAttempt::NetworkAttempt(const HTTPRequest& request, Clock& clock, NetworkPathWatch* watch)
    : m_host(hostOf(request.url))
    , m_requestID(isGatewayHost(request.url) ? std::optional<QString>(newRequestID()) : std::nullopt)
    , m_bodySize(sizeOf(request.body))
    , m_started(clock.now())
    , m_metrics(std::make_shared<TaskMetricsRecorder>())
    , m_clock(&clock)
    , m_watch(watch)
{
}

QString NetworkAttempt::newRequestID()
{
    // Id128 gives 32 digits without braces or dashes; the first 12 end just before the UUID's
    // version digit.
    return QUuid::createUuid().toString(QUuid::Id128).left(12).toLower();
}

URLError NetworkAttempt::explained(const URLError& error) const
{
    // Tested first, so a code that both explainers accept gets the secure-connection wording.
    if (SecureConnectionFailure::explains(error.code()))
        return SecureConnectionFailure::explained(error, m_host);
    if (ConnectionFailure::explains(error.code()))
        return explainedConnectionFailure(error);
    return error;
}

URLError NetworkAttempt::explainedConnectionFailure(const URLError& error) const
{
    const QDateTime now = m_clock->now();
    // The recorder's lock is released here, before the watch's is taken.
    const std::optional<TaskMetricsRecorder::TransactionMetrics> metrics = m_metrics->last();
    ConnectionFailure::Facts facts;
    facts.host = m_host;
    // Rounds to the nearest second: 1499 ms gives 1, 1500 ms gives 2.
    facts.seconds = int(std::llround(double(m_started.msecsTo(now)) / 1000.0));
    facts.stage = stageOf(metrics, m_bodySize);
    // If this is the first use of shared(), its history starts only now and can't cover the
    // exchange's start.
    const NetworkPathWatch& watch = m_watch ? *m_watch : NetworkPathWatch::shared();
    facts.stayedOnline = NetworkPathWatch::stayedOnline(watch.states(), m_started, now);
    if (metrics) {
        facts.protocolName = metrics->networkProtocolName;
        facts.sent = metrics->requestBodyBytesSent;
    }
    facts.expected = m_bodySize;
    facts.requestID = m_requestID;
    return ConnectionFailure::explained(error, facts);
}

} // namespace pm
