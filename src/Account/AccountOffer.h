#pragma once
// The account's offer and invitations, the once-only Add Credit offer after the first
// transcription paid from the credit, and the default models moving to the account once it has
// credit. A part of the account model, which publishes what it changes; owns the offer's stop
// source and when it was read, and whether Add Credit is owed. Main thread: the gateway is asked
// on the model's workers.

#include "Account/ParleyminderAccountModel.h"

namespace pm {

class AccountOffer {
public:
    explicit AccountOffer(ParleyminderAccountModel& model) : m_model(model) {}

    void refreshOffer();
    std::optional<QString> grantOffered() const;
    QString referralAmount() const;
    void requestInvitation();
    void offerCreditAfterTranscription();
    void showAddCreditIfOwed();
    // After a sign-out: Add Credit is no longer owed.
    void forget() { m_owesAddCredit = false; }
    void adoptAccountModels(double available, const QString& event, std::function<void()> done);

private:
    using State = ParleyminderAccountModel::State;
    using Invitation = ParleyminderAccountModel::Invitation;
    using Token = ParleyminderAccountModel::Token;

    void adoptTranscriptionModel(double available, const QString& event);
    void adoptPromptModel(std::function<void()> done);
    QString transcriptionName(const ModelChoice& choice) const;

    ParleyminderAccountModel& m_model;
    ParleyminderAccountModel::Task m_offerTask;
    std::optional<QDateTime> m_offerAt;
    bool m_owesAddCredit = false;
};

} // namespace pm
