/*
 * Computes what the account section shows from the account model, as a value that can be compared
 * with the one before. The failure, the drafts and the footer are filled in every state; the
 * switch on the sign-in state then fills what belongs to one page. Signed out and waiting return
 * from inside the switch, so the signed-in fields keep their defaults there. Nothing is kept
 * between calls: a new value reads the model again.
 */
#include "Account/AccountSectionState.h"

#include "Account/AccountTexts.h"
#include "Account/ParleyminderAccountModel.h"
#include "Core/AppInfo.h"
#include "Models/Route.h"

#include <QCoreApplication>

namespace pm {

namespace {

// An invitation already sent comes first: its line stays even when the offer has no referral left.
// As long as no offer has been read, referrals count as available, the same reading that enables
// the button in `of`, so the line and the button agree.
QString invitationLineOf(const ParleyminderAccountModel& model)
{
    using Kind = ParleyminderAccountModel::Invitation::Kind;
    if (model.invitation().kind == Kind::sent) {
        //: %1 = the address the invitation went to
        return QCoreApplication::translate("AccountSettingsSection", "Your invitation was emailed to %1. Forward it to "
                                                                     "whoever you want to invite.")
            .arg(model.invitation().email);
    }
    if (!model.offer() || model.offer()->referral) {
        //: Both %1 = the same amount of credit ("€1")
        return QCoreApplication::translate("AccountSettingsSection",
                                           "An email to forward to someone: once they've signed in with your code, you "
                                           "get %1 of credit, and they start with %2 more.")
            .arg(model.referralAmount(), model.referralAmount());
    }
    return QCoreApplication::translate("AccountSettingsSection", "The credit for referrals is used up for now.");
}

} // namespace

// The footer gets three entries in every state, in the order of the section's three footer labels;
// a fourth would need a fourth label there.
AccountSectionState AccountSectionState::of(const ParleyminderAccountModel& model)
{
    using Kind = ParleyminderAccountModel::State::Kind;
    AccountSectionState state;
    state.failure = model.errorMessage();
    state.emailDraft = model.emailDraft();
    state.codeDraft = model.codeDraft();
    //: %1 = what the card statement reads, %2 = the product's web address
    state.footer = {AccountTexts::offerNote(model.grantOffered()),
                    QCoreApplication::translate("AccountSettingsSection",
                                                "Credit is bought by card through Stripe; the receipt comes from Link, "
                                                "and the card statement reads %1. Transcripts and answers made this way "
                                                "name %2.")
                        .arg(QLatin1String(AppInfo::kCardDescriptor), QLatin1String(AppInfo::kSiteAddress)),
                    QCoreApplication::translate(
                        "AccountSettingsSection",
                        "As soon as credit is added, recordings are transcribed through Parleyminder even with a key "
                        "saved below: with the same model when Parleyminder offers it, else with MAI-Transcribe 2. "
                        "Settings → Transcription names the route next to each model, and can choose another.")};
    switch (model.state().kind) {
    case Kind::signedOut:
        state.content = Content::signIn;
        state.canSendCode = model.canSignIn();
        return state;
    case Kind::waiting:
        state.content = Content::code;
        state.codeSent = AccountTexts::codeSent(model.state().email);
        state.canConfirm = model.canConfirm();
        return state;
    case Kind::signedIn: break;
    }
    // Reached only when signed in, as the other two states have returned.
    state.content = Content::signedIn;
    state.status = AccountTexts::signedInAs(model);
    // Either the view or its last pack can be missing; `buyAgain` then stays empty and the section
    // hides the button.
    if (model.view() && model.view()->lastPack)
        state.buyAgain = int(*model.view()->lastPack);
    // Off as long as the model reports a pack being opened.
    state.creditEnabled = !model.openingPack();
    state.serves = servesDescription(Route::account);
    // Only a request under way or an offer without a referral turns the button off. After one
    // invitation was sent it is enabled again, so another can be asked for.
    state.invitationEnabled = model.invitation().kind != ParleyminderAccountModel::Invitation::Kind::sending
        && (!model.offer() || model.offer()->referral);
    state.invitationLine = invitationLineOf(model);
    return state;
}

QString AccountSectionState::buyAgainTitle(int pack)
{
    //: %1 = the pack bought last, in euros
    return QCoreApplication::translate("AccountSettingsSection", "Buy Again (€%1)").arg(pack);
}

QString AccountSectionState::packTitle(int pack)
{
    //: A pack in the Add Credit… menu: %1 = euros
    return QCoreApplication::translate("AccountSettingsSection", "€%1 before VAT").arg(pack);
}

} // namespace pm
