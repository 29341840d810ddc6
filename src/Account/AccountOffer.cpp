/*
 * Handles what the account offers around its credit: the public offer, the emailed invitation, the
 * one-time Add Credit sheet, and the move of the model settings to the account. Requests go
 * through the session and their continuations publish the result or write the settings.
 * m_offerTask and the invitation's sending state keep the same request from running twice. A sheet
 * that can't be shown at once is remembered in m_owesAddCredit until showAddCreditIfOwed() or
 * forget() clears it.
 */
#include "Account/AccountOffer.h"

#include "App/AppSettings.h"
#include "Foundation/CaughtError.h"
#include "Foundation/Clock.h"
#include "Models/ModelCatalog.h"

namespace pm {

namespace {

using Level = ActivityEntry::Level;

// The offer is asked for at most once in this many seconds.
constexpr double kOfferAge = 60;

} // namespace

// Needs no sign-in, as the request carries no token. An offer 59 seconds old is kept; at 60 it is
// asked for again, unless a request is running.
void AccountOffer::refreshOffer()
{
    const std::optional<double> since = m_session.age(m_offerAt);
    if ((since && *since < kOfferAge) || m_offerTask)
        return;
    m_offerTask.emplace();
    m_session.run<ParleyminderGateway::Offer>(
        *m_offerTask, [gateway = m_session.gateway()] { return gateway.offer(); },
        [this](AccountReply<ParleyminderGateway::Offer> reply) {
            m_offerTask.reset();
            // A failure is retried at the next call.
            if (!reply.value)
                return;
            // The age counts from the last success, so a failure leaves the next call free to ask.
            m_offerAt = m_session.services().clock->now();
            m_session.publish(m_offer, reply.value, &ParleyminderAccountModel::offerChanged);
        });
}

// None both before an offer is read and when the offer has no grant.
std::optional<QString> AccountOffer::grantOffered() const
{
    if (!m_offer || !m_offer->grant)
        return std::nullopt;
    return ParleyminderAccountModel::amount(m_offer->grantEuros);
}

QString AccountOffer::referralAmount() const
{
    // Until an offer is read, the amount is worded as 1.
    return ParleyminderAccountModel::amount(m_offer ? m_offer->referralEuros : 1.0);
}

// Emails the invitation for the signed-in account. The sending state is set before the request, so
// a second call during it does nothing; the address shown afterwards is the one the gateway
// answered with.
void AccountOffer::requestInvitation()
{
    if (m_session.state().kind != State::Kind::signedIn || m_invitation.kind == Invitation::Kind::sending)
        return;
    m_session.setErrorMessage(std::nullopt);
    setInvitation(Invitation::sending());
    m_session.run<std::optional<QString>>(
        std::stop_source(),
        [gateway = m_session.gateway(), credentials = m_session.credentials(),
         signedOut = m_session.signedOutEnvironmentToken()] {
            const std::optional<Token> token = AccountSession::readToken(credentials, signedOut);
            return token ? std::optional(gateway.sendInvitation(token->value)) : std::nullopt;
        },
        [this](AccountReply<std::optional<QString>> reply) {
            // No token was found: the invitation is reset and the session becomes signed out, with
            // no error message.
            if (reply.value && !*reply.value) {
                setInvitation(Invitation::none());
                m_session.setState(State::signedOut());
            } else if (reply.value) {
                const QString address = **reply.value;
                setInvitation(Invitation::sent(address));
                m_session.services().log(Level::info, QStringLiteral("The Parleyminder invitation was emailed"),
                                        QStringLiteral("To %1, to forward").arg(address));
            } else if (AccountFailure::isSignedOut(reply.error)) {
                m_session.unrecognizedSignIn();
            } else {
                const QString description = CaughtError::description(reply.error);
                setInvitation(Invitation::none());
                m_session.setErrorMessage(description);
                m_session.services().log(Level::error, QStringLiteral("The Parleyminder invitation couldn't be emailed"),
                                        description);
            }
        });
}

// Opens the Add Credit sheet once per address, if offersCredit() allows it for the last pack and
// the address stored. It waits for a read, since both the address and the pack come from the view.
void AccountOffer::offerCreditAfterTranscription()
{
    if (m_session.state().kind != State::Kind::signedIn)
        return;
    // If this call joins a running read that fails, it may get the last view instead of none.
    m_model.loadBalance([this](std::optional<ParleyminderGateway::AccountView> view) {
        // Without a read nothing is recorded, so a later paid transcription tries again.
        if (!view || m_session.state().kind != State::Kind::signedIn)
            return;
        // The view's address comes first; the model's own stands in when the view has none.
        const QString address = view->email ? *view->email : m_model.email();
        if (!ParleyminderAccountModel::offersCredit(address, view->lastPack, m_session.settings().creditOfferedTo()))
            return;
        // Stored before the sheet opens: once per address on this computer.
        m_session.settings().setCreditOfferedTo(address);
        m_session.services().log(Level::info,
                                QStringLiteral("Add Credit… opens after the first transcription paid from the credit"),
                                ParleyminderAccountModel::euros(view->available)
                                    + QStringLiteral(" is left. It opens once for this account on this computer."));
        // Behind other windows the sheet is only owed, although the address is already stored, so
        // the debt is the one way it still opens.
        if (m_session.services().isInFront())
            m_session.services().showAddCredit();
        else
            m_owesAddCredit = true;
    });
}

void AccountOffer::showAddCreditIfOwed()
{
    if (!m_owesAddCredit)
        return;
    // Cleared before the state is checked, so a sheet owed to an account since signed out is
    // dropped and doesn't open later.
    m_owesAddCredit = false;
    if (m_session.state().kind == State::Kind::signedIn)
        m_session.services().showAddCredit();
}

// The transcription model is settled before this returns. The prompt model may need a search
// first, so done is handed on and called when that part ends.
void AccountOffer::adoptAccountModels(double available, const QString& event, std::function<void()> done)
{
    adoptTranscriptionModel(available, event);
    adoptPromptModel(std::move(done));
}

void AccountOffer::adoptTranscriptionModel(double available, const QString& event)
{
    // Kept as a copy, because the log below names the former route and model after the setting has
    // changed.
    const ModelChoice former = m_session.settings().transcriptionModel();
    // Without credit the account's route couldn't pay, and a choice already on that route is left
    // as it is.
    if (available <= 0 || former.route == Route::account)
        return;
    QSet<QString> offered;
    for (const ModelInfo& model : m_session.catalog().models(Route::account, Capability::transcription))
        offered.insert(model.id);
    // The account's own lists aren't loaded yet: the speech table knows what it offers.
    if (offered.isEmpty()) {
        for (auto model = m_session.catalog().speechTable().models.cbegin();
             model != m_session.catalog().speechTable().models.cend(); ++model)
            offered.insert(model.key());
    }
    // The former choice and the set of offered ids decide together which account model takes over.
    const ModelChoice adopted = ParleyminderAccountModel::accountTranscription(former, offered);
    m_session.settings().setTranscriptionModel(adopted);
    m_session.services().log(
         Level::info,
         QStringLiteral("Transcribing with %1 through Parleyminder from now on").arg(transcriptionName(adopted)),
         QStringLiteral("%1: recordings are paid from the credit (%2) rather than through %3, as %4 was. "
                        "Settings → Transcription can choose another model or route.")
             .arg(event, ParleyminderAccountModel::euros(available), title(former.route), transcriptionName(former)));
}

// Moves prompts to the account's model only if they were set to Claude Code and the tool isn't
// found. done, when given, is called on each path, whether or not anything changed.
void AccountOffer::adoptPromptModel(std::function<void()> done)
{
    if (m_session.settings().promptModel().route != Route::claudeCode) {
        if (done)
            done();
        return;
    }
    // The path is read here, before the work starts, so the search itself doesn't touch the
    // settings.
    m_session.run<std::optional<QString>>(
        std::stop_source(),
        [locate = m_session.services().locateClaudeCode, path = m_session.settings().claudePath()] {
            return locate(path);
        },
        [this, done = std::move(done)](AccountReply<std::optional<QString>> reply) {
            // Asked again: the choice may have moved while the tool was looked for.
            if (reply.value && !*reply.value && m_session.settings().promptModel().route == Route::claudeCode) {
                const QString model = QString::fromLatin1(ParleyminderAccountModel::kPromptModel);
                m_session.settings().setPromptModel({Route::account, model});
                m_session.services().log(Level::info,
                                        QStringLiteral("Answering prompts with %1 through Parleyminder from now on")
                                    .arg(displayName(Route::account, model)),
                                QStringLiteral("Claude Code wasn't found: the account's model takes over the default"));
            }
            if (done)
                done();
        });
}

// Drops what belongs to the account: the invitation's state and an owed sheet. The offer and its
// age stay, as they were read without a token.
void AccountOffer::forget()
{
    setInvitation(Invitation::none());
    m_owesAddCredit = false;
}

void AccountOffer::setInvitation(const Invitation& invitation)
{
    m_session.publish(m_invitation, invitation, &ParleyminderAccountModel::invitationChanged);
}

// Takes the first name found: the catalog's entry for this choice, then its global name, then one
// made from route and id. A model missing from the loaded lists can thus still be named in the
// log.
QString AccountOffer::transcriptionName(const ModelChoice& choice) const
{
    if (const std::optional<ModelInfo> info = m_session.catalog().info(choice, Capability::transcription))
        return info->name;
    if (const std::optional<QString> global = m_session.catalog().globalName(choice, Capability::transcription))
        return *global;
    return displayName(choice.route, choice.model);
}

} // namespace pm
