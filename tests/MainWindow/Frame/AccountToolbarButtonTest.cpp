// The toolbar's account button: its label, symbol, help and spoken name for each state of the account.

#include "MainWindow/Frame/AccountToolbarButton.h"

#include <gtest/gtest.h>

namespace pm::test {
namespace {

using State = ParleyminderAccountModel::State;

ParleyminderGateway::AccountView credit(double available)
{
    ParleyminderGateway::AccountView view;
    view.available = available;
    return view;
}

ParleyminderGateway::Offer grant(bool given, double euros)
{
    ParleyminderGateway::Offer offer;
    offer.grant = given;
    offer.grantEuros = euros;
    return offer;
}

TEST(AccountToolbarButton, ShowsTheCreditOrAsksToSignIn)
{
    const struct {
        const char* name;
        State state;
        std::optional<ParleyminderGateway::AccountView> view;
        std::optional<ParleyminderGateway::Offer> offer;
        bool low;
        AccountToolbarButton::Look look;
    } cases[] = {
        {"signed in, no view yet", State::signedIn("ann@example.com"), std::nullopt, std::nullopt, false,
         {"Credit", "creditcard", false, "Add credit to your Parleyminder account", "Credit"}},
        {"signed in with credit", State::signedIn("ann@example.com"), credit(4.2), std::nullopt, false,
         {"€4.20", "creditcard", false, "Parleyminder credit: €4.20 left · 15 h of audio",
          "Parleyminder credit: €4.20 left · 15 h of audio"}},
        {"signed in, low", State::signedIn(""), credit(0.12), grant(true, 0.2), true,
         {"€0.12", "exclamationmark.triangle.fill", true, "Parleyminder credit is low: €4.20 left · 15 h of audio",
          "Parleyminder credit is low: €4.20 left · 15 h of audio"}},
        {"signed out, a grant", State::signedOut(), std::nullopt, grant(true, 0.2), false,
         {"Sign In", "person.crop.circle", false,
          "Sign in to Parleyminder to transcribe without an API key: a new account gets €0.20 of credit", "Sign In"}},
        {"waiting for the code, a whole grant", State::waiting("ann@example.com"), credit(3), grant(true, 1), false,
         {"Sign In", "person.crop.circle", false,
          "Sign in to Parleyminder to transcribe without an API key: a new account gets €1 of credit", "Sign In"}},
        {"signed out, no grant any more", State::signedOut(), std::nullopt, grant(false, 0.2), false,
         {"Sign In", "person.crop.circle", false, "Sign in to Parleyminder to transcribe without an API key", "Sign In"}},
        {"signed out, no offer", State::signedOut(), std::nullopt, std::nullopt, false,
         {"Sign In", "person.crop.circle", false, "Sign in to Parleyminder to transcribe without an API key", "Sign In"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AccountToolbarButton::Look look =
            AccountToolbarButton::look(c.state, c.view, c.offer, c.low, "€4.20 left · 15 h of audio");
        EXPECT_EQ(look.title, c.look.title);
        EXPECT_EQ(look.symbol, c.look.symbol);
        EXPECT_EQ(look.warning, c.look.warning);
        EXPECT_EQ(look.help, c.look.help);
        EXPECT_EQ(look.accessibleName, c.look.accessibleName);
    }
}

} // namespace
} // namespace pm::test
