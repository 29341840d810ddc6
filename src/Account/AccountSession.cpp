/*
 * Holds the sign-in state and the last error for the whole account model and decides which token
 * counts. The setters go through `publish`, which signals only when a value differs. A saved token
 * comes before the environment's, which is left out once it was signed out of in this run. Losing
 * the token always ends in the `forget` callback, so the other parts drop what they know of the
 * account.
 */
#include "Account/AccountSession.h"

#include "App/AppSettings.h"
#include "Foundation/Clock.h"
#include "Models/SecretStorage.h"

#include <QCoreApplication>

namespace pm {

AccountSession::AccountSession(ParleyminderAccountModel& model, ParleyminderGateway gateway,
                               CredentialStore credentials, ModelCatalog& catalog, AppSettings& settings,
                               Services services, std::function<void()> forget)
    : m_model(model)
    , m_gateway(std::move(gateway))
    , m_credentials(std::move(credentials))
    , m_catalog(catalog)
    , m_settings(settings)
    , m_services(std::move(services))
    , m_forget(std::move(forget))
{
    // `age` uses the clock without checking it, so one must be set from here on.
    if (!m_services.clock)
        m_services.clock = &Clock::system();
}

void AccountSession::setState(const State& state)
{
    publish(m_state, state, &ParleyminderAccountModel::stateChanged);
}

void AccountSession::setErrorMessage(const std::optional<QString>& message)
{
    publish(m_errorMessage, message, &ParleyminderAccountModel::errorMessageChanged);
}

void AccountSession::changed()
{
    Q_EMIT m_model.changed();
}

std::optional<AccountSession::Token> AccountSession::readToken(const CredentialStore& credentials,
                                                               const std::optional<QString>& signedOutEnvironment)
{
    const std::optional<CredentialStore::Secret> secret = credentials.secret(Credential::account);
    if (!secret)
        return std::nullopt;
    const bool fromEnvironment = secret->source == CredentialStore::Source::environment;
    // An empty optional equals no value, so before a sign-out the environment's token passes.
    // Afterwards only that same token is refused; a different one would be used.
    if (fromEnvironment && signedOutEnvironment == secret->value)
        return std::nullopt;
    return Token{secret->value, fromEnvironment};
}

// Follows the order of `readToken`, but only asks the storage whether a token exists, without
// reading it.
bool AccountSession::tokenPresent() const
{
    if (m_credentials.storage && m_credentials.storage->exists(Credential::account))
        return true;
    const std::optional<QString> environment = m_credentials.environmentKey(Credential::account);
    return environment && environment != m_signedOutEnvironmentToken;
}

void AccountSession::forgetToken()
{
    if (m_credentials.storage) {
        try {
            m_credentials.storage->write(std::nullopt, Credential::account);
        } catch (const std::exception&) {
            // Removing never fails visibly: the next read finds what is left.
        }
    }
    m_settings.setAccountEmail(std::nullopt);
    // Called after the removal, so the parts forget an account whose token was already dropped.
    m_forget();
}

// The message is set last, so nothing done while forgetting can clear it.
void AccountSession::unrecognizedSignIn()
{
    forgetToken();
    setErrorMessage(QCoreApplication::translate("ParleyminderAccountModel",
                                                "Parleyminder doesn't recognize this computer's sign-in any "
                                                "more. Sign in again in Settings → Models."));
}

std::optional<double> AccountSession::age(const std::optional<QDateTime>& since) const
{
    if (!since)
        return std::nullopt;
    // Negative when the date lies ahead: 1500 ms ago gives 1.5, 200 ms ahead gives -0.2 and so no
    // age.
    const double seconds = double(since->msecsTo(m_services.clock->now())) / 1000.0;
    if (seconds < 0)
        return std::nullopt;
    return seconds;
}

} // namespace pm
