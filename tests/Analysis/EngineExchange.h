#pragma once
// What the text engines' checks run against: a loopback server answering each request with
// the next reply of a list (the last one again when the list is used up), streamed bodies
// cut into pieces, and the requests and models the checks share. The test's thread.

#include "Analysis/TextRequest.h"
#include "Models/ModelInfo.h"
#include "Models/ProviderExchange.h"

#include <atomic>
#include <memory>

namespace pm::test {

inline LoopbackServer::Handler inTurn(QList<LoopbackServer::Reply> replies)
{
    auto served = std::make_shared<std::atomic<qsizetype>>(0);
    return [replies = std::move(replies), served](const LoopbackServer::Request&) {
        return replies.at(std::min((*served)++, replies.size() - 1));
    };
}

// data lines, one event each.
inline QByteArray events(const QList<QByteArray>& data)
{
    QByteArray body;
    for (const QByteArray& one : data)
        body += "data: " + one + "\n\n";
    return body;
}

// A 200 answer of server-sent events written `piece` bytes at a time; the connection's end
// ends the body.
inline LoopbackServer::Reply streamed(const QByteArray& body, qsizetype piece = 5)
{
    LoopbackServer::Reply reply{{LoopbackServer::write(LoopbackServer::head(200, {{"Content-Type", "text/event-stream"}}))}};
    for (qsizetype at = 0; at < body.size(); at += piece)
        reply.steps.append(LoopbackServer::write(body.mid(at, piece)));
    return reply;
}

// The body announced longer than it is, so that the connection breaks after it.
inline LoopbackServer::Reply brokenOff(const QByteArray& body)
{
    return {{LoopbackServer::write(LoopbackServer::head(200, {{"Content-Type", "text/event-stream"}}, body.size() + 1000)
                                   + body)}};
}

inline TextRequest request(QString model, std::optional<Effort> effort = std::nullopt,
                           std::optional<qint64> longest = std::nullopt, QString transcript = QStringLiteral("T"))
{
    return {QStringLiteral("S"), QStringLiteral("P"), std::move(transcript), std::move(model), effort, longest};
}

inline ModelInfo model(QString id, QString name, QString provider, std::optional<qint64> context,
                       std::optional<double> pricePerMillion, std::optional<QString> priceNote = std::nullopt)
{
    ModelInfo info;
    info.id = std::move(id);
    info.name = std::move(name);
    info.provider = std::move(provider);
    info.contextLength = context;
    info.price.perMillionInput = pricePerMillion;
    info.price.note = std::move(priceNote);
    return info;
}

} // namespace pm::test
