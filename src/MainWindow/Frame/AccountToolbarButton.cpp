/*
 * Turns the account's state into a small value of texts, a symbol and a warning flag, and shows
 * that value on a tool button. The static look() holds the choice of case and touches no widget,
 * so it can be called with plain values. The view model runs it over the account model and reports
 * updates; apply() then copies the result to the button.
 */
#include "MainWindow/Frame/AccountToolbarButton.h"

#include "Platform/Symbols/SymbolName.h"
#include "UI/Symbol.h"
#include "UI/SystemColors.h"

namespace pm {

AccountToolbarButton::Look AccountToolbarButton::look(const ParleyminderAccountModel::State& state,
                                                      const std::optional<ParleyminderGateway::AccountView>& view,
                                                      const std::optional<ParleyminderGateway::Offer>& offer,
                                                      bool isLow, const QString& summary)
{
    // Each kind other than signedIn gets the invitation. The credit is named only when an offer is
    // there and has a grant; with no offer yet the shorter help stands in.
    if (state.kind != ParleyminderAccountModel::State::Kind::signedIn) {
        const QString help =
            offer && offer->grant
                //: The help of Sign In: %1 = an amount ("€0.20")
                ? tr("Sign in to Parleyminder to transcribe without an API key: a new account gets %1 of credit")
                      .arg(ParleyminderAccountModel::amount(offer->grantEuros))
                : tr("Sign in to Parleyminder to transcribe without an API key");
        return {tr("Sign In"), "person.crop.circle"_symbol, false, help, tr("Sign In")};
    }
    // Signed in, but no balance to show: a neutral title, never a zero amount. Below this line
    // view may be dereferenced.
    if (!view)
        return {tr("Credit"), "creditcard"_symbol, false, tr("Add credit to your Parleyminder account"), tr("Credit")};
    const QString help = isLow
                             //: %1 = the balance: "€0.12 left · 25 min of audio"
                             ? tr("Parleyminder credit is low: %1").arg(summary)
                             //: %1 = the balance ("€4.20 left · 15 h of audio"), or an amount alone in the menus ("€4.20")
                             : tr("Parleyminder credit: %1").arg(summary);
    // The amount is shown as written, not translated.
    return {ParleyminderAccountModel::euros(view->available),
            isLow ? "exclamationmark.triangle.fill"_symbol : "creditcard"_symbol, isLow, help, help};
}

AccountToolbarButton::AccountToolbarButton(ParleyminderAccountModel& account, std::function<void()> showAccount,
                                           QWidget* parent)
    : QToolButton(parent)
    , m_viewModel([&account] {
        // Without a view the summary is empty, which look() never shows, as it returns before
        // using it.
        const auto& view = account.view();
        return look(account.state(), view, account.offer(), account.isLow(),
                    view ? account.balanceSummary(*view) : QString());
    })
{
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_viewModel.follow(&account, &ParleyminderAccountModel::changed);
    connect(&m_viewModel, &ViewModelBase::updated, this, [this] { apply(shown()); });
    connect(this, &QToolButton::clicked, this, [showAccount = std::move(showAccount)] {
        if (showAccount)
            showAccount();
    });
    // The connection above only brings later updates, so the first look is applied by hand.
    apply(shown());
}

void AccountToolbarButton::apply(const Look& look)
{
    setText(look.title);
    // The colour is drawn into the pixmap, so it has to be chosen before the icon is made.
    const QColor tint = look.warning ? SystemColors::orange() : palette().color(QPalette::ButtonText);
    setIcon(QIcon(Symbol::pixmap(look.symbol, tint, kSymbolSize, devicePixelRatioF())));
    setToolTip(look.help);
    setAccessibleName(look.accessibleName);
}

} // namespace pm
