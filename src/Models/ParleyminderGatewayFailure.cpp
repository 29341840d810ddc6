/*
 * Builds the sign-in outcomes and gateway failures through named functions and turns a failure
 * into the sentence shown to the user. Each function fills the fields its kind uses and leaves the
 * rest empty or zero, so two values of the same kind compare equal exactly when their meaningful
 * fields do.
 */
#include "Models/ParleyminderGateway.h"

#include <QCoreApplication>

namespace pm {

using SignInConfirmation = ParleyminderGateway::SignInConfirmation;
using Failure = ParleyminderGateway::Failure;

SignInConfirmation SignInConfirmation::signedIn(QString token, QString account, QString email)
{
    // The values follow the order in which the fields are declared: kind, token, account, email,
    // attempts. Reordering the three strings in the struct would mix them up without a compile
    // error.
    return {Kind::signedIn, std::move(token), std::move(account), std::move(email), 0};
}

SignInConfirmation SignInConfirmation::wrongCode(int attemptsLeft)
{
    return {Kind::wrongCode, {}, {}, {}, attemptsLeft};
}

SignInConfirmation SignInConfirmation::expired()
{
    return {Kind::expired, {}, {}, {}, 0};
}

Failure::Failure(Kind kind, int status, QString text)
    : m_kind(kind)
    , m_status(status)
    , m_text(std::move(text))
{
}

Failure Failure::status(int status, QString message)
{
    return Failure(Kind::status, status, std::move(message));
}

Failure Failure::invalidResponse(QString clause)
{
    // The status is 0 because this kind describes an answer whose status was a success.
    return Failure(Kind::invalidResponse, 0, std::move(clause));
}

Failure Failure::signedOut()
{
    return Failure(Kind::signedOut, 0, {});
}

QString Failure::localizedDescription() const
{
    // Both texts of the status case go into one arg() call, which replaces them in a single pass.
    // With chained calls, a "%2" inside an inserted text could be taken for a placeholder.
    switch (m_kind) {
    case Kind::status:
        //: %1 = the HTTP status, %2 = the server's own message
        return QCoreApplication::translate("ParleyminderGateway", "Parleyminder's server returned an error (%1): %2")
            .arg(QString::number(m_status), m_text);
    case Kind::invalidResponse:
        //: %1 = what was wrong with it, a clause: "it couldn't be read (…)"
        return QCoreApplication::translate("ParleyminderGateway", "Unexpected answer from Parleyminder's server: %1")
            .arg(m_text);
    case Kind::signedOut:
        return QCoreApplication::translate("ParleyminderGateway",
                                           "Parleyminder doesn't recognize this computer's sign-in any more. Sign in "
                                           "again in Settings → Models.");
    }
    return {};
}

const char* Failure::caseName() const
{
    switch (m_kind) {
    case Kind::status: return "status";
    case Kind::invalidResponse: return "invalidResponse";
    case Kind::signedOut: return "signedOut";
    }
    Q_UNREACHABLE();
}

} // namespace pm
