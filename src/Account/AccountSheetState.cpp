/*
 * Turns the account model's present values into the one value the sheet shows. The signed-out and
 * waiting states share a branch that fills the sign-in texts and button flags and returns early;
 * the signed-in state goes on to the packs and the notes. Nothing is kept between calls, so what a
 * branch doesn't set stays at the struct's defaults.
 */
#include "Account/AccountSheetState.h"

#include "Account/AccountTexts.h"
#include "Account/ParleyminderAccountModel.h"
#include "Core/AppInfo.h"

#include <QCoreApplication>

namespace pm {

AccountSheetState AccountSheetState::of(const ParleyminderAccountModel& model)
{
    using Kind = ParleyminderAccountModel::State::Kind;
    AccountSheetState state;
    // Filled before the switch, because the early return of the sign-in branch would otherwise
    // leave out the failure or the drafts.
    state.failure = model.errorMessage();
    state.emailDraft = model.emailDraft();
    state.referralDraft = model.referralDraft();
    state.codeDraft = model.codeDraft();
    switch (model.state().kind) {
    case Kind::signedOut:
    case Kind::waiting:
        state.content = model.state().kind == Kind::waiting ? Content::code : Content::signIn;
        state.title = QCoreApplication::translate("AccountSheet", "Sign in to Parleyminder");
        state.subtitle = AccountTexts::offerNote(model.grantOffered());
        state.codeSent = AccountTexts::codeSent(model.state().email);
        state.canSendCode = model.canSignIn();
        state.canConfirm = model.canConfirm();
        return state;
    case Kind::signedIn: break;
    }
    state.content = Content::credit;
    state.title = QCoreApplication::translate("AccountSheet", "Add Credit");
    state.subtitle = AccountTexts::signedInAs(model);
    const std::optional<qint64> lastPack = model.view() ? model.view()->lastPack : std::nullopt;
    for (const int euros : ParleyminderGateway::packs()) {
        // An empty lastPack equals no number, so no pack is the default until the balance view
        // names one.
        Pack pack{euros, QStringLiteral("€%1").arg(euros), std::nullopt, lastPack == euros};
        if (const std::optional<QString> audio = model.audio(euros))
            //: %1 = a duration ("36 h")
            pack.audio = QCoreApplication::translate("AccountSheet", "about %1 of audio").arg(*audio);
        state.packs.append(pack);
    }
    // The presence of a value is tested, not the number: while a pack is being opened, all the
    // packs are disabled, not just that one.
    state.packsEnabled = !model.openingPack();
    const std::optional<ModelInfo> audioModel = model.audioModel();
    if (audioModel && audioModel->price.perHourOfAudio) {
        //: %1 = the transcription model's name
        state.audioNote = QCoreApplication::translate(
                              "AccountSheet",
                              "Audio is counted with %1 at today's price; prompts are paid from the same credit.")
                              .arg(audioModel->name);
    }
    //: %1 = what the card statement reads
    state.pricingNote = QCoreApplication::translate(
                            "AccountSheet",
                            "Prices are before VAT, which Stripe adds on its payment page, in your browser. The receipt "
                            "comes from Link, and the card statement reads %1.")
                            .arg(QLatin1String(AppInfo::kCardDescriptor));
    return state;
}

} // namespace pm
