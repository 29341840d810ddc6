#include "Account/AccountSignIn.h"

#include "Account/AccountCredit.h"
#include "App/AppSettings.h"
#include "Foundation/Cancellation.h"
#include "Foundation/CaughtError.h"
#include "Foundation/Graphemes.h"
#include "Models/SecretStorage.h"

#include <QCoreApplication>

namespace pm {

namespace {

using Level = ActivityEntry::Level;

// Characters as the user sees them: a code of accented letters or emoji is not cut shorter.
constexpr qsizetype kLongestReferral = 32;

QString signInFailed()
{
    return QStringLiteral("Signing in to Parleyminder failed");
}

} // namespace

bool AccountSignIn::canSignIn() const
{
    return m_model.m_state.kind == State::Kind::signedOut && m_model.m_emailDraft.contains(QLatin1Char('@'))
           && !m_signInTask;
}

bool AccountSignIn::canConfirm() const
{
    return m_model.m_state.kind == State::Kind::waiting && m_model.m_pending && !m_signInTask
        && ParleyminderGateway::digits(m_model.m_codeDraft).size() == 6;
}

void AccountSignIn::signIn()
{
    const QString address = m_model.m_emailDraft.trimmed().toLower();
    if (!canSignIn() || !address.contains(QLatin1Char('@')))
        return;
    m_model.publish(m_model.m_errorMessage, std::optional<QString>(), &ParleyminderAccountModel::errorMessageChanged);
    m_model.setCodeDraft({});
    m_model.publish(m_model.m_pending, std::optional<ParleyminderGateway::PendingSignIn>(),
                    &ParleyminderAccountModel::pendingChanged);
    m_model.publish(m_model.m_state, State::waiting(address), &ParleyminderAccountModel::stateChanged);
    const QString referral = m_model.m_referralDraft.trimmed();
    m_model.m_services.log(Level::info, QStringLiteral("Signing in to Parleyminder"),
                           QStringLiteral("A code is being sent to ") + address);
    m_signInTask.emplace();
    m_model.run<ParleyminderGateway::PendingSignIn>(
        *m_signInTask,
        [gateway = m_model.m_gateway, address, referral] {
            return gateway.startSignIn(address, ParleyminderGateway::computerLabel(), referral);
        },
        [this](AccountReply<ParleyminderGateway::PendingSignIn> attempt) {
            m_signInTask.reset();
            if (attempt.value) {
                // After a cancel the answer is dropped.
                if (m_model.m_state.kind == State::Kind::waiting)
                    m_model.publish(m_model.m_pending, attempt.value, &ParleyminderAccountModel::pendingChanged);
            } else if (!CaughtError::isCancellation(attempt.error)) {
                m_model.publish(m_model.m_state, State::signedOut(), &ParleyminderAccountModel::stateChanged);
                const QString description = CaughtError::description(attempt.error);
                m_model.publish(m_model.m_errorMessage, std::optional(description),
                                &ParleyminderAccountModel::errorMessageChanged);
                m_model.m_services.log(Level::error, signInFailed(), description);
            }
            Q_EMIT m_model.changed();
        });
    Q_EMIT m_model.changed();
}

void AccountSignIn::confirmSignIn()
{
    if (!canConfirm())
        return;
    m_model.publish(m_model.m_errorMessage, std::optional<QString>(), &ParleyminderAccountModel::errorMessageChanged);
    const QString code = ParleyminderGateway::digits(m_model.m_codeDraft);
    m_signInTask.emplace();
    m_model.run<ParleyminderGateway::SignInConfirmation>(
        *m_signInTask,
        [gateway = m_model.m_gateway, credentials = m_model.m_credentials, pending = *m_model.m_pending, code] {
            ParleyminderGateway::SignInConfirmation confirmation = gateway.confirmSignIn(pending, code);
            if (confirmation.kind == ParleyminderGateway::SignInConfirmation::Kind::signedIn) {
                // A sign-in cancelled meanwhile leaves no token behind.
                Cancellation::check();
                credentials.storage->write(confirmation.token, Credential::account);
            }
            return confirmation;
        },
        [this](AccountReply<ParleyminderGateway::SignInConfirmation> attempt) {
            if (!attempt.value) {
                m_signInTask.reset();
                if (!CaughtError::isCancellation(attempt.error))
                    failSignIn(CaughtError::description(attempt.error));
                Q_EMIT m_model.changed();
                return;
            }
            finishConfirmation(*attempt.value);
        });
    Q_EMIT m_model.changed();
}

void AccountSignIn::finishConfirmation(const ParleyminderGateway::SignInConfirmation& confirmation)
{
    using Kind = ParleyminderGateway::SignInConfirmation::Kind;
    if (confirmation.kind == Kind::wrongCode && confirmation.attemptsLeft > 0) {
        m_signInTask.reset();
        m_model.setCodeDraft({});
        //: %n = how many codes can still be tried
        const QString message = QCoreApplication::translate("ParleyminderAccountModel",
                                                            "That code isn't right. Tries left: %n.", nullptr,
                                                            confirmation.attemptsLeft);
        m_model.publish(m_model.m_errorMessage, std::optional(message), &ParleyminderAccountModel::errorMessageChanged);
        m_model.m_services.log(Level::warning, QStringLiteral("The Parleyminder sign-in code isn't right"),
                               QStringLiteral("%1 tries left").arg(confirmation.attemptsLeft));
        Q_EMIT m_model.changed();
        return;
    }
    if (confirmation.kind != Kind::signedIn) {
        m_signInTask.reset();
        failSignIn(ParleyminderAccountModel::SignInExpired().localizedDescription());
        Q_EMIT m_model.changed();
        return;
    }
    // Cancelled after the token was saved: the sign-in is undone, as the user asked.
    if (m_model.m_state.kind != State::Kind::waiting) {
        m_model.run<bool>(
            std::stop_source(),
            [credentials = m_model.m_credentials] {
                credentials.storage->write(std::nullopt, Credential::account);
                return true;
            },
            [this](AccountReply<bool>) {
                m_signInTask.reset();
                Q_EMIT m_model.changed();
            });
        return;
    }
    signedInWith(confirmation.email.isEmpty() ? m_model.m_state.email : confirmation.email);
}

void AccountSignIn::signedInWith(const QString& address)
{
    if (m_model.m_settings)
        m_model.m_settings->setAccountEmail(address);
    m_model.setReferralDraft({});
    m_model.setCodeDraft({});
    m_model.publish(m_model.m_pending, std::optional<ParleyminderGateway::PendingSignIn>(),
                    &ParleyminderAccountModel::pendingChanged);
    m_model.publish(m_model.m_state, State::signedIn(address), &ParleyminderAccountModel::stateChanged);
    m_model.m_services.log(Level::info, QStringLiteral("Signed in to Parleyminder"),
                           QStringLiteral("This computer's token is saved in the keyring"));
    if (m_model.m_services.signedIn)
        m_model.m_services.signedIn();
    m_model.loadBalance([this](std::optional<ParleyminderGateway::AccountView> view) {
        m_model.adoptAccountModels(view ? view->available : 0.0, QStringLiteral("Signed in to Parleyminder"), [this] {
            m_signInTask.reset();
            Q_EMIT m_model.changed();
        });
    });
}

void AccountSignIn::failSignIn(const QString& description)
{
    m_model.publish(m_model.m_state, State::signedOut(), &ParleyminderAccountModel::stateChanged);
    m_model.setCodeDraft({});
    m_model.publish(m_model.m_pending, std::optional<ParleyminderGateway::PendingSignIn>(),
                    &ParleyminderAccountModel::pendingChanged);
    m_model.publish(m_model.m_errorMessage, std::optional(description), &ParleyminderAccountModel::errorMessageChanged);
    m_model.m_services.log(Level::error, signInFailed(), description);
}

void AccountSignIn::cancelSignIn()
{
    if (m_model.m_state.kind != State::Kind::waiting)
        return;
    // The handle stays until the worker has ended: no second sign-in starts meanwhile.
    if (m_signInTask)
        m_signInTask->request_stop();
    m_model.publish(m_model.m_pending, std::optional<ParleyminderGateway::PendingSignIn>(),
                    &ParleyminderAccountModel::pendingChanged);
    m_model.setCodeDraft({});
    m_model.publish(m_model.m_state, State::signedOut(), &ParleyminderAccountModel::stateChanged);
    m_model.m_services.log(Level::info, QStringLiteral("Signing in to Parleyminder was cancelled"), std::nullopt);
}

void AccountSignIn::signOut()
{
    m_model.m_credit->stopRefresh();
    const std::optional<QString> signedOut = m_model.m_signedOutEnvironmentToken;
    m_model.run<std::optional<Token>>(
        std::stop_source(),
        [gateway = m_model.m_gateway, credentials = m_model.m_credentials, signedOut] {
            std::optional<Token> token = ParleyminderAccountModel::readToken(credentials, signedOut);
            if (token)
                gateway.signOut(token->value);
            return token;
        },
        [this, signedOut](AccountReply<std::optional<Token>> attempt) {
            // The token read never throws, so a failure is the gateway's: read it again for
            // what is left to forget.
            const std::optional<Token> token =
                attempt.value ? *attempt.value : ParleyminderAccountModel::readToken(m_model.m_credentials, signedOut);
            forgotOnSignOut(token, attempt.error);
        });
}

void AccountSignIn::forgotOnSignOut(const std::optional<Token>& token, const std::exception_ptr& failure)
{
    if (token && token->fromEnvironment)
        m_model.m_signedOutEnvironmentToken = token->value;
    m_model.forgetToken();
    QString details = !token  ? QStringLiteral("This computer's token is forgotten")
                      : failure ? QStringLiteral("This computer's token is forgotten; Parleyminder's server "
                                                 "couldn't be told: ")
                                      + CaughtError::description(failure)
                                : QStringLiteral("This computer's token is revoked and forgotten");
    if (token && token->fromEnvironment)
        details += QStringLiteral("\nPARLEYMINDER_ACCOUNT_TOKEN still holds it: remove it from the environment");
    m_model.m_services.log(Level::info, QStringLiteral("Signed out of Parleyminder"), details);
}

void AccountSignIn::takeReferral(const std::optional<QString>& code)
{
    if (m_model.m_state.kind != State::Kind::signedOut || !code)
        return;
    const QString trimmed = code->trimmed();
    const qsizetype characters = Graphemes::count(trimmed);
    if (characters < 1 || characters > kLongestReferral)
        return;
    m_model.setReferralDraft(trimmed);
}

} // namespace pm
