/*
 * Carries the sign-in from the typed address to a saved token, and the sign-out back. signIn()
 * moves the session to waiting and asks for a code, confirmSignIn() sends the typed code with the
 * pending sign-in that came back, and finishConfirmation() sorts the answers. Requests run on
 * workers with copies of what they need; the replies change the drafts, the pending sign-in and
 * the session's state. m_signInTask is the lock: while it is set neither step can start, so each
 * path through a reply has to reset it in the end.
 */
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

// Shared by the two places that log a failed sign-in, so both entries carry the same title.
QString signInFailed()
{
    return QStringLiteral("Signing in to Parleyminder failed");
}

} // namespace

void AccountSignIn::setEmailDraft(const QString& text)
{
    m_session.publish(m_emailDraft, text, &ParleyminderAccountModel::emailDraftChanged);
}

void AccountSignIn::setReferralDraft(const QString& text)
{
    m_session.publish(m_referralDraft, text, &ParleyminderAccountModel::referralDraftChanged);
}

void AccountSignIn::setCodeDraft(const QString& text)
{
    m_session.publish(m_codeDraft, text, &ParleyminderAccountModel::codeDraftChanged);
}

void AccountSignIn::setPending(const Pending& pending)
{
    m_session.publish(m_pending, pending, &ParleyminderAccountModel::pendingChanged);
}

// The running task is tested as well as the state: after a cancel the state is signed out at once,
// but the worker may still be ending.
bool AccountSignIn::canSignIn() const
{
    return m_session.state().kind == State::Kind::signedOut && m_emailDraft.contains(QLatin1Char('@'))
           && !m_signInTask;
}

// The length is taken from what digits() returns, which is also what confirmSignIn() sends.
// m_pending is empty until the gateway has answered signIn(), so six digits typed early don't
// enable the button.
bool AccountSignIn::canConfirm() const
{
    return m_session.state().kind == State::Kind::waiting && m_pending && !m_signInTask
        && ParleyminderGateway::digits(m_codeDraft).size() == 6;
}

void AccountSignIn::signIn()
{
    const QString address = m_emailDraft.trimmed().toLower();
    if (!canSignIn() || !address.contains(QLatin1Char('@')))
        return;
    // What an earlier attempt left is cleared before the state becomes waiting, so the code form
    // opens empty and without an old failure.
    m_session.setErrorMessage(std::nullopt);
    setCodeDraft({});
    setPending(std::nullopt);
    // Set before the request is made: the code form shows while the code is still being sent, and
    // a cancel is possible from this moment, since cancelSignIn() acts in the waiting state.
    m_session.setState(State::waiting(address));
    const QString referral = m_referralDraft.trimmed();
    m_session.services().log(Level::info, QStringLiteral("Signing in to Parleyminder"),
                            QStringLiteral("A code is being sent to ") + address);
    // Set before run(), which takes the stop source, and before changed(), so that listeners
    // already see the buttons disabled.
    m_signInTask.emplace();
    m_session.run<ParleyminderGateway::PendingSignIn>(
        *m_signInTask,
        [gateway = m_session.gateway(), address, referral] {
            return gateway.startSignIn(address, ParleyminderGateway::computerLabel(), referral);
        },
        [this](AccountReply<ParleyminderGateway::PendingSignIn> attempt) {
            // Reset first, on success, failure and cancel alike; otherwise canSignIn() and
            // canConfirm() would stay false.
            m_signInTask.reset();
            if (attempt.value) {
                // After a cancel the answer is dropped.
                if (m_session.state().kind == State::Kind::waiting)
                    setPending(attempt.value);
            } else if (!CaughtError::isCancellation(attempt.error)) {
                // The address and the referral code stay in their drafts, so the form comes back
                // filled in and the user can simply send again.
                m_session.setState(State::signedOut());
                const QString description = CaughtError::description(attempt.error);
                m_session.setErrorMessage(description);
                m_session.services().log(Level::error, signInFailed(), description);
            }
            m_session.changed();
        });
    m_session.changed();
}

void AccountSignIn::confirmSignIn()
{
    if (!canConfirm())
        return;
    m_session.setErrorMessage(std::nullopt);
    const QString code = ParleyminderGateway::digits(m_codeDraft);
    m_signInTask.emplace();
    m_session.run<ParleyminderGateway::SignInConfirmation>(
        *m_signInTask,
        [gateway = m_session.gateway(), credentials = m_session.credentials(), pending = *m_pending, code] {
            ParleyminderGateway::SignInConfirmation confirmation = gateway.confirmSignIn(pending, code);
            if (confirmation.kind == ParleyminderGateway::SignInConfirmation::Kind::signedIn) {
                // A sign-in cancelled meanwhile leaves no token behind.
                Cancellation::check();
                // Written on the worker before the reply is handled. A cancel that comes after the
                // check above therefore finds the token already stored, and finishConfirmation()
                // has to erase it.
                credentials.storage->write(confirmation.token, Credential::account);
            }
            return confirmation;
        },
        [this](AccountReply<ParleyminderGateway::SignInConfirmation> attempt) {
            if (!attempt.value) {
                m_signInTask.reset();
                if (!CaughtError::isCancellation(attempt.error))
                    failSignIn(CaughtError::description(attempt.error));
                m_session.changed();
                return;
            }
            // The task is still set here: finishConfirmation() decides when it ends, since a
            // success or an undo has more work to do first.
            finishConfirmation(*attempt.value);
        });
    m_session.changed();
}

// Takes over the running task and must end it on each path: at once for a wrong code or an ended
// sign-in, after the erasing of the token for a cancelled one, and after the balance and the
// models for a success.
void AccountSignIn::finishConfirmation(const ParleyminderGateway::SignInConfirmation& confirmation)
{
    using Kind = ParleyminderGateway::SignInConfirmation::Kind;
    // With 2 tries left the sheet stays on the code form. With 0 left this test fails and the next
    // branch ends the sign-in, just as for a code that has expired.
    if (confirmation.kind == Kind::wrongCode && confirmation.attemptsLeft > 0) {
        m_signInTask.reset();
        // Just the draft is emptied. m_pending stays, so the next six digits are confirmed against
        // the same sign-in.
        setCodeDraft({});
        //: %n = how many codes can still be tried
        const QString message = QCoreApplication::translate("ParleyminderAccountModel",
                                                            "That code isn't right. Tries left: %n.", nullptr,
                                                            confirmation.attemptsLeft);
        m_session.setErrorMessage(message);
        m_session.services().log(Level::warning, QStringLiteral("The Parleyminder sign-in code isn't right"),
                                QStringLiteral("%1 tries left").arg(confirmation.attemptsLeft));
        m_session.changed();
        return;
    }
    if (confirmation.kind != Kind::signedIn) {
        m_signInTask.reset();
        failSignIn(ParleyminderAccountModel::SignInExpired().localizedDescription());
        m_session.changed();
        return;
    }
    // Cancelled after the token was saved: the sign-in is undone, as the user asked.
    if (m_session.state().kind != State::Kind::waiting) {
        // Runs with a stop source of its own, because the sign-in's may already have been asked to
        // stop. The task stays set until the token is erased; a new sign-in started earlier could
        // have its fresh token wiped by this write.
        m_session.run<bool>(
            std::stop_source(),
            [credentials = m_session.credentials()] {
                credentials.storage->write(std::nullopt, Credential::account);
                return true;
            },
            [this](AccountReply<bool>) {
                m_signInTask.reset();
                m_session.changed();
            });
        return;
    }
    // An answer without an address falls back to the one the code was sent to, which the waiting
    // state still holds.
    signedInWith(confirmation.email.isEmpty() ? m_session.state().email : confirmation.email);
}

void AccountSignIn::signedInWith(const QString& address)
{
    // Saved in the settings because refresh() takes the address from there when it finds a token.
    m_session.settings().setAccountEmail(address);
    setReferralDraft({});
    setCodeDraft({});
    setPending(std::nullopt);
    m_session.setState(State::signedIn(address));
    m_session.services().log(Level::info, QStringLiteral("Signed in to Parleyminder"),
                            QStringLiteral("This computer's token is saved in the keyring"));
    if (m_session.services().signedIn)
        m_session.services().signedIn();
    // The balance comes first, since the models are adopted according to the credit available; a
    // balance that couldn't be read counts as 0. The task ends only in the last callback.
    m_model.loadBalance([this](std::optional<ParleyminderGateway::AccountView> view) {
        m_model.adoptAccountModels(view ? view->available : 0.0, QStringLiteral("Signed in to Parleyminder"), [this] {
            m_signInTask.reset();
            m_session.changed();
        });
    });
}

// Ends the attempt for good: a new code has to be requested, as the pending sign-in is dropped
// with the draft of the code.
void AccountSignIn::failSignIn(const QString& description)
{
    m_session.setState(State::signedOut());
    setCodeDraft({});
    setPending(std::nullopt);
    m_session.setErrorMessage(description);
    m_session.services().log(Level::error, signInFailed(), description);
}

// Takes effect at once for the user, while the worker may run on for a moment. Outside the waiting
// state it does nothing, so a late call can't sign anyone out.
void AccountSignIn::cancelSignIn()
{
    if (m_session.state().kind != State::Kind::waiting)
        return;
    // The handle stays until the worker has ended: no second sign-in starts meanwhile.
    if (m_signInTask)
        m_signInTask->request_stop();
    setPending(std::nullopt);
    setCodeDraft({});
    m_session.setState(State::signedOut());
    m_session.services().log(Level::info, QStringLiteral("Signing in to Parleyminder was cancelled"), std::nullopt);
}

// Reads the token and tells the gateway on a worker; forgetting it waits for the reply. Without a
// token no request is made, but the reply still clears the session.
void AccountSignIn::signOut()
{
    m_credit.stopRefresh();
    const std::optional<QString> signedOut = m_session.signedOutEnvironmentToken();
    m_session.run<std::optional<Token>>(
        std::stop_source(),
        [gateway = m_session.gateway(), credentials = m_session.credentials(), signedOut] {
            std::optional<Token> token = AccountSession::readToken(credentials, signedOut);
            if (token)
                gateway.signOut(token->value);
            return token;
        },
        [this, signedOut](AccountReply<std::optional<Token>> attempt) {
            // The token read never throws, so a failure is the gateway's: read it again for
            // what is left to forget.
            const std::optional<Token> token =
                attempt.value ? *attempt.value : AccountSession::readToken(m_session.credentials(), signedOut);
            forgotOnSignOut(token, attempt.error);
        });
}

// The token is forgotten here even when the server couldn't be told, so being offline doesn't keep
// this computer signed in. The failure just changes the text of the log.
void AccountSignIn::forgotOnSignOut(const std::optional<Token>& token, const std::exception_ptr& failure)
{
    // forgetToken() can't change the environment, so the session is first told which value was
    // signed out.
    if (token && token->fromEnvironment)
        m_session.signedOutOfEnvironment(token->value);
    m_session.forgetToken();
    QString details = !token  ? QStringLiteral("This computer's token is forgotten")
                      : failure ? QStringLiteral("This computer's token is forgotten; Parleyminder's server "
                                                 "couldn't be told: ")
                                      + CaughtError::description(failure)
                                : QStringLiteral("This computer's token is revoked and forgotten");
    if (token && token->fromEnvironment)
        details += QStringLiteral("\nPARLEYMINDER_ACCOUNT_TOKEN still holds it: remove it from the environment");
    m_session.services().log(Level::info, QStringLiteral("Signed out of Parleyminder"), details);
}

// Accepts a code only while signed out, so a link opened later changes nothing. Blanks around it
// are dropped before counting: "  AB12 " is kept as "AB12", 4 characters, while a blank code or
// one of 33 characters leaves the present draft as it was.
void AccountSignIn::takeReferral(const std::optional<QString>& code)
{
    if (m_session.state().kind != State::Kind::signedOut || !code)
        return;
    const QString trimmed = code->trimmed();
    const qsizetype characters = Graphemes::count(trimmed);
    if (characters < 1 || characters > kLongestReferral)
        return;
    setReferralDraft(trimmed);
}

} // namespace pm
