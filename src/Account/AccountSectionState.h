#pragma once
// What the account section of Settings shows, as a value computed from the account model:
// which rows, the drafts its fields follow, the status, the pack bought last, whether packs and the invitation can be asked
// for, the invitation line, the failure line and the footer. Plain value; main thread.

#include <QString>
#include <QStringList>
#include <optional>

namespace pm {

class ParleyminderAccountModel;

struct AccountSectionState {
    enum class Content { signIn, code, signedIn };

    Content content = Content::signIn;
    // What the model keeps of the fields.
    QString emailDraft;
    QString codeDraft;
    QString codeSent;        // code
    bool canSendCode = false;
    bool canConfirm = false;
    QString status;          // signedIn: "Signed in as …"
    std::optional<int> buyAgain;  // the pack bought last
    bool creditEnabled = false;
    QString serves;
    bool invitationEnabled = false;
    QString invitationLine;
    std::optional<QString> failure;
    QStringList footer;

    static AccountSectionState of(const ParleyminderAccountModel& model);
    // "Buy Again (€50)".
    static QString buyAgainTitle(int pack);
    // "€10 before VAT".
    static QString packTitle(int pack);
    bool operator==(const AccountSectionState&) const = default;
};

} // namespace pm
