/*
 * Runs link texts through ParleyminderLink::read and compares each result with the link expected,
 * or with no link at all. Two small builders make the expected links, and PrintTo words both sides
 * when a row fails. The table also fixes the line between a text that is refused and one that is
 * accepted with a fallback tab.
 */
#include "App/ParleyminderLink.h"

#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

namespace pm {

// Stands in pm itself and not in the unnamed namespace, because GoogleTest finds it by
// argument-dependent lookup in the namespace of ParleyminderLink.
void PrintTo(const ParleyminderLink& link, std::ostream* out)
{
    // A settings link is told by its tab alone. For an account link "(none)" marks an absent
    // value, which keeps it apart from an empty one.
    if (link.kind == ParleyminderLink::Kind::settings) {
        *out << "settings " << rawValue(link.tab).toStdString();
        return;
    }
    *out << "account checkout " << link.checkout.value_or("(none)").toStdString() << " referral "
         << link.referral.value_or("(none)").toStdString();
}

namespace {

using Tab = SettingsNavigation::Tab;
using LinkKind = ParleyminderLink::Kind;

ParleyminderLink settings(Tab tab)
{
    return {LinkKind::settings, std::nullopt, std::nullopt, tab};
}

// The text of an account link names no tab, so the expected value carries Tab::models, the same
// tab that settings links fall back to.
ParleyminderLink account(std::optional<QString> checkout, std::optional<QString> referral)
{
    return {LinkKind::account, std::move(checkout), std::move(referral), Tab::models};
}

// The last part of the path picks the tab, so "a/transcription" and "transcription/" both give
// transcription. Names are matched by case and by their link spelling: "claude" opens prompts,
// while "prompts" is unknown and gives models. Of a repeated key the first value counts,
// "checkout" without "=" is absent, and "checkout=" is empty. User and port around the host are
// ignored, but a capital in the scheme or host, a missing "//" or a leading space makes it no
// link.
TEST(ParleyminderLink, ReadsTheHostAndItsPartsOfTheTextAsWritten)
{
    const struct {
        const char* text;
        // No value means that the text is not a link of the program, which differs from a settings
        // link with an unknown tab.
        std::optional<ParleyminderLink> expected;
    } cases[] = {
        {"parleyminder://settings/transcription", settings(Tab::transcription)},
        {"parleyminder://settings/general", settings(Tab::general)},
        {"parleyminder://settings/claude", settings(Tab::prompts)},
        {"parleyminder://settings/permissions", settings(Tab::permissions)},
        {"parleyminder://settings/a/transcription", settings(Tab::transcription)},
        {"parleyminder://settings/transcription/", settings(Tab::transcription)},
        {"parleyminder://settings/bogus", settings(Tab::models)},
        {"parleyminder://settings/Transcription", settings(Tab::models)},
        {"parleyminder://settings/prompts", settings(Tab::models)},
        {"parleyminder://settings", settings(Tab::models)},
        {"parleyminder://settings/", settings(Tab::models)},
        {"parleyminder://settings?tab=general", settings(Tab::models)},
        {"parleyminder://account", account(std::nullopt, std::nullopt)},
        {"parleyminder://account?checkout=cancelled&referral=AB12", account("cancelled", "AB12")},
        {"parleyminder://account?referral=AB12&checkout=done", account("done", "AB12")},
        {"parleyminder://account?checkout=done&checkout=cancelled", account("done", std::nullopt)},
        {"parleyminder://account?checkout&referral=AB12", account(std::nullopt, "AB12")},
        {"parleyminder://account?checkout=&referral", account("", std::nullopt)},
        {"parleyminder://account?referral=A%20B&x=1", account(std::nullopt, "A B")},
        {"parleyminder://account/anything?checkout=done", account("done", std::nullopt)},
        {"parleyminder://user@account:80?checkout=done", account("done", std::nullopt)},
        {"Parleyminder://settings/general", std::nullopt},
        {"PARLEYMINDER://account", std::nullopt},
        {"parleyminder://Settings/general", std::nullopt},
        {"parleyminder://ACCOUNT", std::nullopt},
        {"parleyminder://other/general", std::nullopt},
        {"parleyminder:settings/general", std::nullopt},
        {"parleyminder:", std::nullopt},
        {"https://example.org", std::nullopt},
        {"https://settings/general", std::nullopt},
        {"parleyminderx://settings/general", std::nullopt},
        {" parleyminder://settings/general", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& test : cases)
        EXPECT_EQ(ParleyminderLink::read(QString::fromUtf8(test.text)), test.expected) << test.text;
}

} // namespace
} // namespace pm
