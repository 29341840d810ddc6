#pragma once
// The account's sign-in: a code sent by e-mail and its confirmation, which saves the token in
// the keyring; a cancel; the sign-out that revokes and forgets the token; a referral code taken
// from a link. A part of the account model, which publishes what it owns: the drafts of the
// address, the referral code and the code sent, the sign-in that awaits its code, and the
// running sign-in's stop source. Main thread: the gateway is asked on the session's workers.

#include "Account/AccountSession.h"

namespace pm {

class AccountCredit;

class AccountSignIn {
public:
    AccountSignIn(ParleyminderAccountModel& model, AccountSession& session, AccountCredit& credit)
        : m_model(model), m_session(session), m_credit(credit)
    {
    }

    const QString& emailDraft() const { return m_emailDraft; }
    const QString& referralDraft() const { return m_referralDraft; }
    const QString& codeDraft() const { return m_codeDraft; }
    const std::optional<ParleyminderGateway::PendingSignIn>& pending() const { return m_pending; }
    void setEmailDraft(const QString& text);
    void setReferralDraft(const QString& text);
    void setCodeDraft(const QString& text);

    bool canSignIn() const;
    bool canConfirm() const;
    void signIn();
    void confirmSignIn();
    void cancelSignIn();
    void signOut();
    void takeReferral(const std::optional<QString>& code);

private:
    using State = AccountSession::State;
    using Token = AccountSession::Token;
    using Pending = std::optional<ParleyminderGateway::PendingSignIn>;

    void setPending(const Pending& pending);
    void finishConfirmation(const ParleyminderGateway::SignInConfirmation& confirmation);
    void signedInWith(const QString& address);
    void failSignIn(const QString& description);
    void forgotOnSignOut(const std::optional<Token>& token, const std::exception_ptr& failure);

    ParleyminderAccountModel& m_model;
    AccountSession& m_session;
    AccountCredit& m_credit;
    QString m_emailDraft;
    QString m_referralDraft;
    QString m_codeDraft;
    Pending m_pending;
    AccountSession::Task m_signInTask;
};

} // namespace pm
