// The gateway's answers: the first byte picks an operation and a status, the rest is the body.
// Every operation either gives its record or throws the gateway's own failure, of the kind its
// status calls for: a successful status can only make an unusable answer, 401 signs out every
// operation but the confirmation of a code, other statuses carry their code.

#include "FuzzCheck.h"
#include "Models/ParleyminderGateway.h"
#include "Network/MockTransport.h"

#include <cstdint>
#include <functional>

namespace {

using pm::ParleyminderGateway;
using pm::fuzz::check;
using Failure = ParleyminderGateway::Failure;
using Kind = Failure::Kind;

constexpr int kStatuses[] = {200, 201, 204, 401, 403, 404, 410, 429, 500, 503};

struct Operation {
    bool isConfirmation;
    std::function<void(const ParleyminderGateway&)> call;
};

const Operation kOperations[] = {
    {false, [](const ParleyminderGateway& g) { g.startSignIn("a@example.com", "studio", QString("r")); }},
    {true, [](const ParleyminderGateway& g) { g.confirmSignIn({"p", "s"}, "123 456"); }},
    {false, [](const ParleyminderGateway& g) { g.account("t").holdsPurchase("cs_1"); }},
    {false, [](const ParleyminderGateway& g) { check(g.checkout("t", 10).url.scheme() == "https", "pages are https"); }},
    {false, [](const ParleyminderGateway& g) { g.signOut("t"); }},
    {false, [](const ParleyminderGateway& g) { g.offer(); }},
    {false, [](const ParleyminderGateway& g) { g.sendInvitation("t"); }},
};

void checkFailure(const Failure& failure, const Operation& operation, int status)
{
    const bool success = status >= 200 && status <= 299;
    if (success) {
        check(failure.kind() == Kind::invalidResponse, "a successful status fails only as an unusable answer");
    } else if (status == 401 && !operation.isConfirmation) {
        check(failure.kind() == Kind::signedOut, "401 signs out");
    } else {
        check(failure.kind() == Kind::status && failure.statusCode() == status, "a failed status carries its code");
        check(!failure.text().isEmpty(), "a failed status carries a message");
    }
    check(!failure.localizedDescription().isEmpty(), "a failure describes itself");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const Operation& operation = kOperations[data[0] % std::size(kOperations)];
    const int status = kStatuses[(data[0] / std::size(kOperations)) % std::size(kStatuses)];
    const QByteArray body(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const ParleyminderGateway gateway(QUrl("https://gateway.test"),
                                      std::make_shared<pm::MockTransport>([&](const pm::HTTPRequest&, int) {
                                          return pm::MockTransport::response(status, body);
                                      }));
    try {
        operation.call(gateway);
        check((status >= 200 && status <= 299) || (operation.isConfirmation && (status == 403 || status == 410)),
              "only a successful status, or a code's wrong or over, gives a record");
    } catch (const Failure& failure) {
        checkFailure(failure, operation, status);
    }
    return 0;
}
