#pragma once
// What every part of the account model works on: whether this computer is signed in and the
// last failure to show, the gateway and the keyring's token, the settings, the model's
// services, and the workers that ask the gateway. A part of the account model, which publishes
// what it changes; owns the sign-in state, the error message, the environment's token after a
// sign-out, and the workers (going away, it stops and joins them). Main thread: the token is
// read and the gateway asked only on the workers, and their results come back here.

#include "Account/AccountReply.h"
#include "Account/ParleyminderAccountModel.h"
#include "Foundation/BackgroundWork.h"
#include "Foundation/Cancellation.h"

namespace pm {

class AccountSession {
public:
    using State = ParleyminderAccountModel::State;
    using Services = ParleyminderAccountModel::Services;
    // One kind of running request: its stop source while a worker runs it.
    using Task = std::optional<std::stop_source>;

    struct Token {
        QString value;
        bool fromEnvironment = false;
    };

    // `forget` forgets what every part knows of the account once its token is gone.
    AccountSession(ParleyminderAccountModel& model, ParleyminderGateway gateway, CredentialStore credentials,
                   ModelCatalog& catalog, AppSettings& settings, Services services, std::function<void()> forget);

    const State& state() const { return m_state; }
    void setState(const State& state);
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    void setErrorMessage(const std::optional<QString>& message);

    const ParleyminderGateway& gateway() const { return m_gateway; }
    const CredentialStore& credentials() const { return m_credentials; }
    ModelCatalog& catalog() const { return m_catalog; }
    const Services& services() const { return m_services; }
    AppSettings& settings() const { return m_settings; }

    // The environment's token after Sign Out: not used again in this run.
    const std::optional<QString>& signedOutEnvironmentToken() const { return m_signedOutEnvironmentToken; }
    void signedOutOfEnvironment(const QString& token) { m_signedOutEnvironmentToken = token; }
    // The token as a request sends it: the saved one, else the environment's (unless signed out
    // of it this run). Worker threads.
    static std::optional<Token> readToken(const CredentialStore& credentials,
                                          const std::optional<QString>& signedOutEnvironment);
    bool tokenPresent() const;
    // Removes the saved token and the address it was saved for (never failing visibly: the next
    // read finds what is left), then forgets what the parts know.
    void forgetToken();
    // The gateway no longer knows the token: forgotten, with a message that says so.
    void unrecognizedSignIn();

    // Seconds since the date; none when there is no date or it lies ahead (a clock set back).
    std::optional<double> age(const std::optional<QDateTime>& since) const;

    // Sets the field and tells the model's signal and `changed`, unless it holds the value.
    template <typename T>
    void publish(T& field, const T& value, void (ParleyminderAccountModel::*signal)());
    // Tells `changed` alone: what the model derives (canSignIn, canConfirm) moved.
    void changed();

    // Runs the request on a worker that stops when the task's source does; `then` gets its
    // outcome on the main thread.
    template <typename T>
    void run(const std::stop_source& stop, std::function<T()> request, std::function<void(AccountReply<T>)> then);

private:
    ParleyminderAccountModel& m_model;
    ParleyminderGateway m_gateway;
    CredentialStore m_credentials;
    ModelCatalog& m_catalog;
    Services m_services;
    std::function<void()> m_forget;
    AppSettings& m_settings;
    State m_state;
    std::optional<QString> m_errorMessage;
    std::optional<QString> m_signedOutEnvironmentToken;
    BackgroundWork m_work{QStringLiteral("Parleyminder account")};
};

template <typename T>
void AccountSession::publish(T& field, const T& value, void (ParleyminderAccountModel::*signal)())
{
    if (field == value)
        return;
    field = value;
    Q_EMIT(m_model.*signal)();
    Q_EMIT m_model.changed();
}

template <typename T>
void AccountSession::run(const std::stop_source& stop, std::function<T()> request,
                         std::function<void(AccountReply<T>)> then)
{
    m_work.start<AccountReply<T>>(
        [request = std::move(request), stop = stop.get_token()](const std::stop_token& work) {
            // Either the model going away or the task's own cancel stops the request.
            Cancellation::ChildSource child(work);
            std::stop_callback link(stop, [&child] { child.requestStop(); });
            const Cancellation::Scope scope(child.token());
            try {
                Cancellation::check();
                return AccountReply<T>{request(), {}};
            } catch (...) {
                return AccountReply<T>{std::nullopt, std::current_exception()};
            }
        },
        std::move(then));
}

} // namespace pm
