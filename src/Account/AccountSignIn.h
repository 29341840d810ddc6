#pragma once
// The account's sign-in: a code sent by e-mail and its confirmation, which saves the token in
// the keyring; a cancel; the sign-out that revokes and forgets the token; a referral code taken
// from a link. A part of the account model, which publishes what it changes; owns the running
// sign-in's stop source. Main thread: the gateway is asked on the model's workers.

#include "Account/ParleyminderAccountModel.h"

namespace pm {

class AccountSignIn {
public:
    explicit AccountSignIn(ParleyminderAccountModel& model) : m_model(model) {}

    bool canSignIn() const;
    bool canConfirm() const;
    void signIn();
    void confirmSignIn();
    void cancelSignIn();
    void signOut();
    void takeReferral(const std::optional<QString>& code);

private:
    using State = ParleyminderAccountModel::State;
    using Token = ParleyminderAccountModel::Token;

    void finishConfirmation(const ParleyminderGateway::SignInConfirmation& confirmation);
    void signedInWith(const QString& address);
    void failSignIn(const QString& description);
    void forgotOnSignOut(const std::optional<Token>& token, const std::exception_ptr& failure);

    ParleyminderAccountModel& m_model;
    ParleyminderAccountModel::Task m_signInTask;
};

} // namespace pm
