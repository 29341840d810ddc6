#pragma once
// The account's offer and invitations, the once-only Add Credit offer after the first
// transcription paid from the credit, and the default models moving to the account once it has
// credit. A part of the account model, which publishes what it owns: the gateway's offer and
// the invitation asked for; and the offer's stop source and when it was read, and whether Add
// Credit is owed. Main thread: the gateway is asked on the session's workers.

#include "Account/AccountSession.h"

namespace pm {

class AccountOffer {
public:
    using Invitation = ParleyminderAccountModel::Invitation;

    AccountOffer(ParleyminderAccountModel& model, AccountSession& session) : m_model(model), m_session(session) {}

    const std::optional<ParleyminderGateway::Offer>& offer() const { return m_offer; }
    const Invitation& invitation() const { return m_invitation; }

    void refreshOffer();
    std::optional<QString> grantOffered() const;
    QString referralAmount() const;
    void requestInvitation();
    void offerCreditAfterTranscription();
    void showAddCreditIfOwed();
    // After a sign-out: no invitation, and Add Credit is no longer owed.
    void forget();
    void adoptAccountModels(double available, const QString& event, std::function<void()> done);

private:
    using State = AccountSession::State;
    using Token = AccountSession::Token;

    void setInvitation(const Invitation& invitation);

    void adoptTranscriptionModel(double available, const QString& event);
    void adoptPromptModel(std::function<void()> done);
    QString transcriptionName(const ModelChoice& choice) const;

    ParleyminderAccountModel& m_model;
    AccountSession& m_session;
    std::optional<ParleyminderGateway::Offer> m_offer;
    Invitation m_invitation;
    AccountSession::Task m_offerTask;
    std::optional<QDateTime> m_offerAt;
    bool m_owesAddCredit = false;
};

} // namespace pm
