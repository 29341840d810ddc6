// Section "A connection lost": the explanation of a cut or timed-out request (when, at which
// stage, whether the computer stayed online, the details), network-path histories, and request
// attempts with the gateway's request ID; all built in memory, nothing sent.

#include "SelfTests/Catalog/CatalogConnectionLostChecks.h"

#include "Core/AppInfo.h"
#include "Core/ParleyminderAddresses.h"
#include "Foundation/Clock.h"
#include "Foundation/URLError.h"
#include "Foundation/WebAddress.h"
#include "Network/ConnectionFailure.h"
#include "Network/NetworkAttempt.h"
#include "Network/NetworkPathWatch.h"

#include <QRegularExpression>

namespace pm {

namespace {

using Facts = ConnectionFailure::Facts;
using Stage = ConnectionFailure::Stage;
using PathState = NetworkPathWatch::State;

// The explained texts below begin with one of these two sentences: the explanation is added after
// the error's own sentence and never replaces it.
const QString kLost = QStringLiteral("The network connection was lost.");
const QString kTimedOut = QStringLiteral("The request timed out.");

// A full set of facts: host, seconds passed, stage, whether the network stayed up, protocol, bytes
// sent, bytes in all, request ID. Callers change or leave out single facts to see what disappears
// from the text.
Facts lostWhileSending(const QString& host)
{
    // Sizes are shown in decimal megabytes with no idle decimals: 7340057 bytes come out as 7.3 MB
    // and 8000000 as 8 MB.
    return {host, 21, Stage::sending, true, QStringLiteral("h3"), 7340057, 8000000, QStringLiteral("4a9e5a3a8c5c")};
}

void checkExplanations(CatalogChecks& checks, const QString& gateway)
{
    // Ends without punctuation, because what follows depends on the stage: a comma and a clause,
    // or just a full stop when the stage isn't known. The 21 s is the number in the facts.
    const QString opening = QStringLiteral("It happened 21 s into the request to ") + gateway;
    const QList<std::pair<Stage, QString>> stages{
        {Stage::sending, QStringLiteral(", while it was being sent.")},
        {Stage::waiting, QStringLiteral(", after it was sent and before any answer.")},
        {Stage::answering, QStringLiteral(", while the answer was coming.")},
    };
    // Three stages count as one check. After the first failure the && stops calling description(),
    // so a failure doesn't tell which stage it was.
    bool eachStage = true;
    for (const auto& [stage, ending] : stages) {
        Facts facts = lostWhileSending(gateway);
        facts.stage = stage;
        // The stage's clause must follow the host directly, so the two are searched for as one
        // joined string; the network sentence and details after it are left to the exact
        // comparison below.
        eachStage = eachStage
            && ConnectionFailure::description(kLost, URLError::networkConnectionLost, facts).contains(opening + ending);
    }
    checks.check(eachStage,
                 QStringLiteral("the stage: the body partly sent, all of it with no answer yet, the answer started"));

    // The error to explain carries both a sentence and a failing address, so the checks can tell
    // what explained() changes and what it must carry over.
    URLError::UserInfo info;
    info.localizedDescription = kLost;
    info.failingURL = QStringLiteral("https://") + gateway + QStringLiteral("/v1/audio/transcriptions");
    const URLError lost = ConnectionFailure::explained(URLError(URLError::networkConnectionLost, info), lostWhileSending(gateway));
    // Compared whole, which fixes the order too: the original sentence, when and at which stage,
    // the network's part, then in brackets the code, protocol, sizes and request ID. The facts' h3
    // is written HTTP/3.
    checks.check(lost.localizedDescription()
                     == kLost + QLatin1Char(' ') + opening
                         + QStringLiteral(", while it was being sent. This computer's network stayed up throughout: the "
                                          "problem lies with the server or the way to it. (-1005 \u00B7 HTTP/3 \u00B7 7.3 "
                                          "MB/8 MB \u00B7 request 4a9e5a3a8c5c)"),
                 QStringLiteral("Linux's sentence, then when and at which stage, that the computer stayed online, and the details"),
                 [&] { return lost.localizedDescription(); });
    // Only the description may change. Code that decides by the error's code or address has to see
    // the same values after the explanation as before it.
    checks.check(lost.code() == URLError::networkConnectionLost && lost.userInfo().failingURL == info.failingURL,
                 QStringLiteral("and it stays the same URLError, retried as before"));

    // With false for the network, the other network sentence is used. Sizes of 0 and 0 drop the MB
    // part, and an empty ID drops the request part, which leaves the code and HTTP/2 in the
    // brackets.
    const Facts answering{gateway, 21, Stage::answering, false, QStringLiteral("h2"), 0, 0, std::nullopt};
    checks.check(ConnectionFailure::description(kTimedOut, URLError::timedOut, answering)
                     == kTimedOut + QLatin1Char(' ') + opening
                         + QStringLiteral(", while the answer was coming. This computer's network went down or changed "
                                          "during the request. (-1001 \u00B7 HTTP/2)"),
                 QStringLiteral("a computer that went offline says so; without a body, no sizes; elsewhere than the gateway, "
                                "no ID"));
    // Stage, network and protocol are empty here, not false or blank. Each unknown leaves its
    // words out, so the sentence ends right after the host and the brackets hold the code alone.
    const Facts little{gateway, 21, std::nullopt, std::nullopt, std::nullopt, 0, 0, std::nullopt};
    checks.check(ConnectionFailure::description(kTimedOut, URLError::timedOut, little)
                     == kTimedOut + QLatin1Char(' ') + opening + QStringLiteral(". (-1001)"),
                 QStringLiteral("without metrics or a known network, only what's known"));
}

// One entry of a path history: from this second on, the network was in this state. UTC keeps the
// instants independent of the computer's time zone.
PathState pathAt(qint64 seconds, bool online, QStringList interfaces)
{
    return {QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC), online, std::move(interfaces)};
}

// The request runs from second 1000 to 1030 in every history below: 940 lies before it, 1005 to
// 1012 inside it, and 1040 after it.
std::optional<bool> stayedOnline(const QList<PathState>& history)
{
    return NetworkPathWatch::stayedOnline(history, QDateTime::fromSecsSinceEpoch(1000, Qt::UTC),
                                          QDateTime::fromSecsSinceEpoch(1030, Qt::UTC));
}

void checkHistories(CatalogChecks& checks)
{
    const QStringList en0{QStringLiteral("en0")};
    const QStringList withVPN{QStringLiteral("en0"), QStringLiteral("utun3")};
    // The entry at 940 is the last before the start, so it gives the state at second 1000. An
    // update at 1010 with an equal state is no change.
    checks.check(stayedOnline({pathAt(940, true, en0)}) == true
                     && stayedOnline({pathAt(940, true, en0), pathAt(1010, true, en0)}) == true,
                 QStringLiteral("online throughout, an update saying the same included"));
    // In the second history the computer is online at both entries, but the interfaces go from en0
    // to en0 and utun3, and that alone counts as a change. Comparing with false also fails on an
    // empty answer, so "unknown" can't pass here.
    checks.check(stayedOnline({pathAt(940, true, en0), pathAt(1010, false, en0), pathAt(1012, true, en0)}) == false
                     && stayedOnline({pathAt(940, true, en0), pathAt(1010, true, withVPN)}) == false
                     && stayedOnline({pathAt(940, false, en0)}) == false,
                 QStringLiteral("offline for a moment, a VPN going up, or offline from the start: not up throughout"));
    // The ! asks whether the optional is empty, not whether it holds false. The last history
    // starts at 1005, five seconds into the request, so the state at its start isn't known.
    checks.check(stayedOnline({pathAt(940, true, en0), pathAt(1040, false, en0)}) == true
                     && !stayedOnline({pathAt(1005, true, en0)}),
                 QStringLiteral("a change after the request doesn't count; nothing known from before it, nothing said"));
}

void checkAttempts(CatalogChecks& checks)
{
    // Standing time and a watch of its own: the shared one would follow this computer's network.
    ManualClock clock;
    // Declared before the attempts that are given its address, so it outlives them.
    NetworkPathWatch watch;
    HTTPRequest upload;
    upload.method = QStringLiteral("POST");
    upload.url = WebAddress::appendingPath(WebAddress::appendingPath(ParleyminderAddresses::address(), QStringLiteral("v1")),
                                           QStringLiteral("audio/transcriptions"));
    // What the bytes are doesn't matter; the 1000 comes back as bodySize().
    upload.body = HTTPRequest::Body::fromData(QByteArray(1000, '\0'));
    HTTPRequest models;
    models.url = QUrl(QStringLiteral("https://") + QLatin1String(AppInfo::kOpenRouterHost) + QStringLiteral("/api/v1/models"));
    HTTPRequest again;
    // The gateway's host again with another path, the default method and no body: the ID must
    // depend on the host, not on what is asked.
    again.url = WebAddress::appendingPath(ParleyminderAddresses::address(), QStringLiteral("v1"));

    const NetworkAttempt first(upload, clock, &watch);
    const NetworkAttempt elsewhere(models, clock, &watch);
    const NetworkAttempt second(again, clock, &watch);
    // An attempt without an ID gives an empty string here, which the pattern below refuses, so a
    // missing ID fails the check.
    const QString id = first.requestID().value_or(QString());
    // The order matters: second's ID is tested for presence before it is dereferenced. The two IDs
    // must differ although the clock stands still, so they can't come from the time alone.
    checks.check(QRegularExpression(QStringLiteral("^[0-9a-f]{12}$")).match(id).hasMatch() && second.requestID()
                     && *second.requestID() != id && !elsewhere.requestID() && first.bodySize() == 1000
                     && elsewhere.bodySize() == 0,
                 QStringLiteral("a request ID for the gateway only, new for each attempt; the body's size"),
                 [&] { return first.requestID().value_or(QStringLiteral("no ID")); });

    URLError::UserInfo info;
    info.localizedDescription = kLost;
    const QString explained = first.explained(URLError(URLError::networkConnectionLost, info)).localizedDescription();
    // The clock hasn't moved since the attempt began, hence 0 s. The expected ending includes the
    // opening bracket, so nothing may stand between the code and the ID: without metrics there is
    // no protocol and no size, even though the body has 1000 bytes.
    checks.check(explained.startsWith(kLost + QStringLiteral(" It happened 0 s into the request to ") + upload.url.host())
                     && explained.endsWith(QStringLiteral("(-1005 \u00B7 request ") + id + QLatin1Char(')')),
                 QStringLiteral("an attempt with no metrics names the host and its ID"), [&] { return explained; });

    const URLError offline(URLError::notConnectedToInternet);
    // Three ways through the same call: a TLS failure gets its own sentence, a cancellation keeps
    // its code so that callers still recognise it, and the offline error's sentence must equal
    // that of the unexplained error, with nothing added.
    checks.check(first.explained(URLError(URLError::secureConnectionFailed))
                         .localizedDescription()
                         .startsWith(QStringLiteral("The secure connection to"))
                     && first.explained(URLError(URLError::cancelled)).code() == URLError::cancelled
                     && first.explained(offline).localizedDescription() == offline.localizedDescription(),
                 QStringLiteral("a TLS failure is said as before; a cancellation and the other errors are left as they are"));
}

} // namespace

void CatalogConnectionLostChecks::checkConnectionLost()
{
    // The host is taken from the address in use, so the expected texts follow it when the gateway
    // moves.
    checkExplanations(*this, ParleyminderAddresses::address().host());
    checkHistories(*this);
    checkAttempts(*this);
}

} // namespace pm
