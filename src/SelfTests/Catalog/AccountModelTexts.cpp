/*
 * Turns the account model's values into one-line text that names the case and shows the values
 * that belong to it. Text from the account is quoted, so stray spaces or an empty address stay
 * visible in a failure line, and missing values are written out instead of left blank.
 */
#include "SelfTests/Catalog/AccountModelTexts.h"

#include "Foundation/DebugText.h"

namespace pm {

QString AccountModelTexts::state(const ParleyminderAccountModel::State& state)
{
    using Kind = ParleyminderAccountModel::State::Kind;
    // The switch has no default, so a compiler that warns about unhandled enum values points here
    // when a kind is added. The return after it serves only a value outside the enum.
    switch (state.kind) {
    case Kind::signedOut: return QStringLiteral("signedOut");
    case Kind::waiting: return QStringLiteral("waiting(email: %1)").arg(DebugText::quoted(state.email));
    case Kind::signedIn: return QStringLiteral("signedIn(email: %1)").arg(DebugText::quoted(state.email));
    }
    return {};
}

QString AccountModelTexts::purchase(const ParleyminderAccountModel::Purchase& purchase)
{
    using Kind = ParleyminderAccountModel::Purchase::Kind;
    switch (purchase.kind) {
    case Kind::none: return QStringLiteral("none");
    // The pack is a number and goes in unquoted, unlike the addresses.
    case Kind::waiting: return QStringLiteral("waiting(pack: %1)").arg(purchase.pack);
    case Kind::added: return QStringLiteral("added(pack: %1)").arg(purchase.pack);
    }
    return {};
}

QString AccountModelTexts::invitation(const ParleyminderAccountModel::Invitation& invitation)
{
    using Kind = ParleyminderAccountModel::Invitation::Kind;
    switch (invitation.kind) {
    case Kind::none: return QStringLiteral("none");
    case Kind::sending: return QStringLiteral("sending");
    case Kind::sent: return QStringLiteral("sent(email: %1)").arg(DebugText::quoted(invitation.email));
    }
    return {};
}

QString AccountModelTexts::view(const std::optional<ParleyminderGateway::AccountView>& view)
{
    return DebugText::optional(view, [](const ParleyminderGateway::AccountView& shown) {
        // A view without an entry list reads nil, which keeps it apart from a view whose list is
        // present. Of each entry just the kind is shown, enough to tell a grant from a purchase.
        const QString entries = shown.entries ? DebugText::list(*shown.entries,
                                                                [](const ParleyminderGateway::AccountView::Entry& entry) {
                                                                    return DebugText::quoted(entry.kind);
                                                                })
                                              : QStringLiteral("nil");
        return QStringLiteral("AccountView(available: %1, lastPack: %2, entries: %3)")
            .arg(DebugText::number(shown.available),
                 DebugText::optional(shown.lastPack, [](qint64 pack) { return QString::number(pack); }), entries);
    });
}

QString AccountModelTexts::offer(const std::optional<ParleyminderGateway::Offer>& offer)
{
    // The two flags come before the two amounts, so an offer that is switched off but still
    // carries an amount can be recognised.
    return DebugText::optional(offer, [](const ParleyminderGateway::Offer& given) {
        return QStringLiteral("Offer(grant: %1, referral: %2, grantEuros: %3, referralEuros: %4)")
            .arg(DebugText::flag(given.grant), DebugText::flag(given.referral), DebugText::number(given.grantEuros),
                 DebugText::number(given.referralEuros));
    });
}

} // namespace pm
