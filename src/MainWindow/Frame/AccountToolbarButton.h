#pragma once
// The main window toolbar's account button: the credit left at the maker's gateway, or an
// invitation to sign in, with a tooltip that says more; a click opens the account sheet over
// the main window. Owns its view model; the account model is the application's. Main thread.

#include "Account/ParleyminderAccountModel.h"
#include "UI/ViewModel.h"

#include <QString>
#include <QToolButton>
#include <functional>
#include <optional>

namespace pm {

class AccountToolbarButton : public QToolButton {
    Q_OBJECT

public:
    static constexpr int kSymbolSize = 16;

    struct Look {
        QString title;
        QString symbol;
        bool warning = false;   // the symbol drawn in orange
        QString help;
        // What a screen reader reads: the title, but the help for the bare amount.
        QString accessibleName;
        bool operator==(const Look&) const = default;
    };

    // `summary` is the account model's balance summary of the view, when there is one.
    static Look look(const ParleyminderAccountModel::State& state,
                     const std::optional<ParleyminderGateway::AccountView>& view,
                     const std::optional<ParleyminderGateway::Offer>& offer, bool isLow, const QString& summary);

    // `showAccount` shows the main window with the account sheet over it.
    AccountToolbarButton(ParleyminderAccountModel& account, std::function<void()> showAccount,
                         QWidget* parent = nullptr);

    const Look& shown() const { return m_viewModel.values(); }

private:
    void apply(const Look& look);

    ViewModel<Look> m_viewModel;
};

} // namespace pm
