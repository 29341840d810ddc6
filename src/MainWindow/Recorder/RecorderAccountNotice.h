#pragma once
// The recorder pane's notice about the gateway account: the offer to transcribe without an API
// key, the wait for the code sent by e-mail, or the account's credit. What it shows is a value
// worked out from the account model (shown()); the widget is made from that value and made
// again when it changes. Owns its child widgets. Main thread.

#include "Account/ParleyminderAccountModel.h"

#include <QCoreApplication>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

namespace pm {

class RecorderAccountNotice : public QWidget {
    Q_OBJECT

public:
    enum class Content { none, code, credit, offer };

    struct Shown {
        Content content = Content::none;
        QString text;
        bool low = false;  // credit: shown as a warning
        bool operator==(const Shown&) const = default;
    };

    // `summary` is the balance summary of the view, when there is one.
    static Shown shown(const ParleyminderAccountModel::State& state, bool hasView,
                       const std::optional<ParleyminderGateway::Offer>& offer, bool low, const QString& summary,
                       bool offersAccount);
    static Shown shown(const ParleyminderAccountModel& account, bool offersAccount);
    static QString offerText(const std::optional<ParleyminderGateway::Offer>& offer);

    // Nothing is drawn for Content::none. An offer asks the account for a fresh offer as it is made.
    RecorderAccountNotice(ParleyminderAccountModel& account, const Shown& shown, std::function<void()> setUpModel,
                          std::function<void()> showAccountSheet, QWidget* parent = nullptr);

private:
    QWidget* row(const Shown& shown, const std::function<void()>& showAccountSheet);
    QWidget* offer(const Shown& shown, std::function<void()> setUpModel, const std::function<void()>& showAccountSheet);
};

} // namespace pm
