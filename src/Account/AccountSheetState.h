#pragma once
// What the account sheet shows, as a value computed from the account model: which form, the
// title and subtitle, the drafts in its fields, the packs with the audio each buys and which one Return buys, the notes,
// the failure line and which buttons can be used. Plain value; main thread (it reads the model).

#include <QList>
#include <QString>
#include <optional>

namespace pm {

class ParleyminderAccountModel;

struct AccountSheetState {
    enum class Content { signIn, code, credit };

    struct Pack {
        int euros = 0;
        QString title;                 // "€10"
        std::optional<QString> audio;  // "about 36 h of audio"
        bool isDefault = false;        // the pack bought last
        bool operator==(const Pack&) const = default;
    };

    Content content = Content::signIn;
    QString title;
    QString subtitle;
    QString codeSent;  // code
    // What the model keeps of the fields.
    QString emailDraft;
    QString referralDraft;
    QString codeDraft;
    QList<Pack> packs;  // credit
    bool packsEnabled = false;
    std::optional<QString> audioNote;
    QString pricingNote;
    std::optional<QString> failure;
    bool canSendCode = false;
    bool canConfirm = false;

    static AccountSheetState of(const ParleyminderAccountModel& model);
    bool operator==(const AccountSheetState&) const = default;
};

} // namespace pm
