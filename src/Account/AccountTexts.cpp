/*
 * Builds the account sentences from values handed in by the caller. The translated patterns hold
 * %1 where an amount or an address goes, filled in after the translation so that translators can
 * move it.
 */
#include "Account/AccountTexts.h"

#include "Account/ParleyminderAccountModel.h"

#include <QCoreApplication>

namespace pm::AccountTexts {

QString offerNote(const std::optional<QString>& grantOffered)
{
    // Without a grant a separate text is used, so that no promise of credit and no unfilled %1
    // remains.
    if (grantOffered) {
        //: %1 = the credit a new account gets ("€2")
        return QCoreApplication::translate(
                   "AccountTexts",
                   "Transcriptions and prompts through Parleyminder are paid from your credit, in euros, at the prices "
                   "Browse All Models… shows: no key, no subscription. A new account gets %1 of credit to try it, for "
                   "30 days.")
            .arg(*grantOffered);
    }
    return QCoreApplication::translate("AccountTexts",
                                       "Transcriptions and prompts through Parleyminder are paid from your credit, in "
                                       "euros, at the prices Browse All Models… shows: no key, no subscription.");
}

QString codeSent(const QString& email)
{
    //: %1 = the address the code was sent to
    return QCoreApplication::translate("AccountTexts", "Check your email: a code was sent to %1. Type it here and this "
                                                       "computer is signed in.")
        .arg(email);
}

QString signedInAs(const ParleyminderAccountModel& model)
{
    // The state's address can be empty when a token was found but the settings held no address;
    // email() then tries the loaded balance view, and may itself return an empty text.
    const QString& address = model.state().email;
    //: %1 = the account's email address
    return QCoreApplication::translate("AccountTexts", "Signed in as %1").arg(address.isEmpty() ? model.email() : address);
}

QString emailPlaceholder()
{
    return QStringLiteral("name@example.com");
}

QString codePlaceholder()
{
    return QStringLiteral("123 456");
}

} // namespace pm::AccountTexts
