#pragma once
// The sentences the account sheet and the account section of Settings share, made from the
// account model's values. Localized; stateless; main thread.

#include <QString>
#include <optional>

namespace pm {

class ParleyminderAccountModel;

namespace AccountTexts {

// What the account is, and the new-account grant while the gateway still gives it.
QString offerNote(const std::optional<QString>& grantOffered);
// The sentence over the code field.
QString codeSent(const QString& email);
// "Signed in as …", with the state's address or else the model's.
QString signedInAs(const ParleyminderAccountModel& model);
// The placeholders of the fields: an example address and six sample digits.
QString emailPlaceholder();
QString codePlaceholder();

} // namespace AccountTexts

} // namespace pm
