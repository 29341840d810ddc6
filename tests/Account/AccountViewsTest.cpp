/*
 * Drives the account model against scripted server answers and checks what the account sheet, the
 * settings section, the balance line and the tray menu make of it. The quick tests compare plain
 * values computed straight from the model by AccountSheetState::of, AccountSectionState::of and
 * AccountBalance::lines; the others build the real widgets, type and click in them, and look at
 * what they show. An answer has to be scripted before the action that requests it, and because
 * replies arrive later the tests wait with spinUntil before judging the result. Where the state in
 * the middle of a request matters, a HeldStep keeps the answer back until the test lets it go.
 */
#include "AccountRig.h"

#include "Account/AccountBalance.h"
#include "Account/AccountSettingsSection.h"
#include "Account/AccountSheet.h"
#include "AppModelRig.h"
#include "Support/FocusWalk.h"
#include "Support/HeldStep.h"
#include "Support/QtPrinters.h"
#include "Support/Screenshots.h"
#include "UI/FailureLine.h"
#include "UI/KeyboardAccess.h"
#include "UI/MenuBarContent.h"
#include "UI/ParleyminderCommands.h"
#include "UI/StatusLabel.h"
#include "Support/ScriptedWindows.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

using namespace pm;
using namespace pm::test;
using namespace pm::test::AccountRoutes;
using Content = AccountSheetState::Content;

namespace {

// The part of the signed-out subtitle that stays whether or not a grant is offered. The grant
// sentence is appended directly to it, which is why the expected endings begin with a space.
const QString kNoGrant = QStringLiteral("Transcriptions and prompts through Parleyminder are paid from your credit, "
                                        "in euros, at the prices Browse All Models… shows: no key, no subscription.");

// Finds a button by its exact text, ellipsis included, and gives null when no button has it. Most
// callers use the result straight away, so a button's new wording has to be carried over here.
// Pack buttons are looked up by accessible name instead.
QPushButton* titled(QWidget& root, const QString& title)
{
    for (QPushButton* button : root.findChildren<QPushButton*>()) {
        if (button->text() == title)
            return button;
    }
    return nullptr;
}

// The texts of the visible labels, in the order they were made.
QStringList shownTexts(QWidget& root)
{
    QStringList texts;
    for (QLabel* label : root.findChildren<QLabel*>()) {
        // isVisibleTo asks whether the label would show if root did, so labels on a hidden page
        // are left out even when root itself is not on screen.
        if (label->isVisibleTo(&root) && !label->text().isEmpty())
            texts.append(label->text());
    }
    return texts;
}

// The sheet as the main window opens it, shown offscreen; the settings window's opening noted.
struct SheetRig {
    // Members are destroyed in reverse order, so the sheet goes first, before the windows and the
    // model it was built on. Keep the sheet declared last.
    AccountRig rig;
    int settingsOpened = 0;
    ScriptedWindows windows;
    std::unique_ptr<AccountSheet> sheet;

    // The rig's model must exist before this call, through make() or signedIn(). A second call
    // builds a new sheet on the same model and then destroys the earlier one, so references to the
    // earlier sheet end there.
    AccountSheet& open()
    {
        windows.on.showSettings = [this] { ++settingsOpened; };
        sheet = std::make_unique<AccountSheet>(*rig.model, windows);
        sheet->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(sheet.get()));
        return *sheet;
    }
    // The sheet shows the model as it is now.
    void settle() const
    {
        // The sheet catches up with the model after the fact, so tests call this between changing
        // the model or typing and looking at widgets. A fatal assertion leaves only the function
        // it stands in: after a failed wait the calling test still goes on.
        ASSERT_TRUE(spinUntil([&] { return sheet->shown() == AccountSheetState::of(*rig.model); }));
    }
    QLineEdit* field(const QString& placeholder) const
    {
        for (QLineEdit* edit : sheet->findChildren<QLineEdit*>()) {
            if (edit->placeholderText() == placeholder)
                return edit;
        }
        return nullptr;
    }
};

// What the sheet's values say of the form, its fields and its buttons.
struct FormShown {
    // Gathering the values in one struct lets a single EXPECT_EQ compare them all through the
    // defaulted operator==, and print both sides when they differ.
    Content content = Content::signIn;
    QString title;
    QString emailDraft;
    QString codeDraft;
    bool canSendCode = false;
    bool canConfirm = false;
    bool packsEnabled = false;
    bool operator==(const FormShown&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// the struct. The three flags print without gaps: the "six digits" case ends in 010, meaning no
// code to send, confirming possible, packs off.
void PrintTo(const FormShown& shown, std::ostream* out)
{
    *out << "{" << int(shown.content) << " | " << shown.title.toStdString() << " | " << shown.emailDraft.toStdString()
         << " | " << shown.codeDraft.toStdString() << " | " << shown.canSendCode << shown.canConfirm
         << shown.packsEnabled << "}";
}

using SectionContent = AccountSectionState::Content;

// What the settings section's values say of its rows, fields and buttons.
struct SectionShown {
    SectionContent content = SectionContent::signIn;
    QString emailDraft;
    QString codeDraft;
    bool canSendCode = false;
    bool canConfirm = false;
    QString status;
    // Empty when no earlier pack is known, so that no "buy again" can be offered.
    std::optional<int> buyAgain;
    bool creditEnabled = false;
    bool invitationEnabled = false;
    bool operator==(const SectionShown&) const = default;
};

// An absent buyAgain prints as 0, which no case here uses as a pack; the last two flags are
// credit, then invitation.
void PrintTo(const SectionShown& shown, std::ostream* out)
{
    *out << "{" << int(shown.content) << " | " << shown.emailDraft.toStdString() << " | "
         << shown.codeDraft.toStdString() << " | " << shown.canSendCode << shown.canConfirm << " | "
         << shown.status.toStdString() << " | " << shown.buyAgain.value_or(0) << " | " << shown.creditEnabled
         << shown.invitationEnabled << "}";
}

// Signed out, a code sent to the address and awaited.
ParleyminderAccountModel& awaitingCode(AccountRig& rig)
{
    // Scripted before signIn(), which sends the start request. The model counts as awaiting a code
    // once this reply has been taken in and pending() has a value.
    rig.answer(kStart, 200, R"({"pending":"p-1","secret":"s-1"})");
    ParleyminderAccountModel& model = rig.make();
    model.setEmailDraft("ann@example.com");
    model.signIn();
    // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
    // returns void.
    EXPECT_TRUE(spinUntil([&] { return model.pending().has_value(); }));
    return model;
}

} // namespace

TEST(AccountViews, TheSheetsValuesFollowTheSignInThenTheCredit)
{
    const QString signIn = "Sign in to Parleyminder";
    const struct {
        const char* name;
        std::function<void(AccountRig& rig)> reach;
        FormShown shown;
    } cases[] = {
        {"signed out", [](AccountRig& rig) { rig.make(); }, {Content::signIn, signIn, "", "", false, false, false}},
        {"no address yet", [](AccountRig& rig) { rig.make().setEmailDraft("ann.example.com"); },
         {Content::signIn, signIn, "ann.example.com", "", false, false, false}},
        {"an address", [](AccountRig& rig) { rig.make().setEmailDraft(" Ann@example.com"); },
         {Content::signIn, signIn, " Ann@example.com", "", true, false, false}},
        {"five digits", [](AccountRig& rig) { awaitingCode(rig).setCodeDraft("12345"); },
         {Content::code, signIn, "ann@example.com", "12345", false, false, false}},
        {"six digits", [](AccountRig& rig) { awaitingCode(rig).setCodeDraft("123 456"); },
         {Content::code, signIn, "ann@example.com", "123 456", false, true, false}},
        {"signed in", [](AccountRig& rig) { rig.signedIn(); }, {Content::credit, "Add Credit", "", "", false, false, true}},
    };
    for (const auto& c : cases) {
        AccountRig rig;
        // reach() is what creates rig.model, so it has to run before the model is dereferenced
        // below.
        c.reach(rig);
        const AccountSheetState state = AccountSheetState::of(*rig.model);
        EXPECT_EQ((FormShown{state.content, state.title, state.emailDraft, state.codeDraft, state.canSendCode,
                             state.canConfirm, state.packsEnabled}),
                  c.shown)
            << c.name;
        // Packs are listed on the credit page and nowhere else; likewise the sentence naming the
        // address appears only while a code is awaited.
        EXPECT_EQ(state.packs.isEmpty(), c.shown.content != Content::credit) << c.name;
        EXPECT_EQ(state.codeSent.contains("ann@example.com"), c.shown.content == Content::code) << c.name;
    }
}

TEST(AccountViews, TheSettingsSectionsValuesFollowTheSignInThenTheAccount)
{
    // Signs in with a stored token instead of a code, then reads the account once. The extra text
    // is a JSON member placed in the account reply, such as "lastPack":50, or empty for an account
    // that never bought.
    const auto signedInWith = [](AccountRig& rig, const char* extra) {
        rig.secrets->write(QString::fromLatin1(AccountRig::kToken), Credential::account);
        rig.answer(kAccount, 200, AccountRig::account(4.2, extra));
        ParleyminderAccountModel& model = rig.make();
        model.refresh();
        ASSERT_TRUE(spinUntil([&] { return model.view().has_value(); }));
    };
    const QString signedInAs = QStringLiteral("Signed in as ann@example.com");
    // Same states as for the sheet, with the settings section's own values. Once signed in, the
    // drafts are empty and both credit and invitation are enabled; buyAgain stays empty until the
    // account reply names a last pack, and is then that pack, 50.
    const struct {
        const char* name;
        std::function<void(AccountRig& rig)> reach;
        SectionShown shown;
    } cases[] = {
        {"signed out", [](AccountRig& rig) { rig.make(); },
         {SectionContent::signIn, "", "", false, false, "", std::nullopt, false, false}},
        {"no address yet", [](AccountRig& rig) { rig.make().setEmailDraft("ann.example.com"); },
         {SectionContent::signIn, "ann.example.com", "", false, false, "", std::nullopt, false, false}},
        {"an address", [](AccountRig& rig) { rig.make().setEmailDraft(" Ann@example.com"); },
         {SectionContent::signIn, " Ann@example.com", "", true, false, "", std::nullopt, false, false}},
        {"five digits", [](AccountRig& rig) { awaitingCode(rig).setCodeDraft("12345"); },
         {SectionContent::code, "ann@example.com", "12345", false, false, "", std::nullopt, false, false}},
        {"six digits", [](AccountRig& rig) { awaitingCode(rig).setCodeDraft("123 456"); },
         {SectionContent::code, "ann@example.com", "123 456", false, true, "", std::nullopt, false, false}},
        {"signed in", [&](AccountRig& rig) { signedInWith(rig, ""); },
         {SectionContent::signedIn, "", "", false, false, signedInAs, std::nullopt, true, true}},
        {"a pack bought before", [&](AccountRig& rig) { signedInWith(rig, R"("lastPack":50)"); },
         {SectionContent::signedIn, "", "", false, false, signedInAs, 50, true, true}},
    };
    for (const auto& c : cases) {
        AccountRig rig;
        c.reach(rig);
        const AccountSectionState state = AccountSectionState::of(*rig.model);
        EXPECT_EQ((SectionShown{state.content, state.emailDraft, state.codeDraft, state.canSendCode, state.canConfirm,
                                state.status, state.buyAgain, state.creditEnabled, state.invitationEnabled}),
                  c.shown)
            << c.name;
        EXPECT_EQ(state.codeSent.contains("ann@example.com"), c.shown.content == SectionContent::code) << c.name;
        // The footer has three entries in every state, signed in or not.
        EXPECT_EQ(state.footer.size(), 3) << c.name;
    }
}

TEST(AccountViews, TheSignedOutSubtitleNamesTheGrantOnlyWhileOneIsOffered)
{
    // Pairs an offer reply with the sentence it should add. Whole euros print without decimals and
    // others with two, so 2 gives €2 and 2.5 gives €2.50. The empty reply stands for a failed
    // request, which must read the same as a grant that isn't available.
    const QList<std::pair<QByteArray, QString>> cases{
        {R"({"grant":{"available":true,"euros":2},"referral":{"available":true}})",
         " A new account gets €2 of credit to try it, for 30 days."},
        {R"({"grant":{"available":true,"euros":2.5},"referral":{"available":true}})",
         " A new account gets €2.50 of credit to try it, for 30 days."},
        {R"({"grant":{"available":false,"euros":2},"referral":{"available":true}})", ""},
        {"", ""},
    };
    for (const auto& [offer, ending] : cases) {
        AccountRig rig;
        rig.answer(kOffer, offer.isEmpty() ? 500 : 200, offer);
        ParleyminderAccountModel& model = rig.make();
        model.refreshOffer();
        // In the failing case offer() is empty from the start, so that alone would end the wait
        // before anything was asked. Counting the request as well makes sure the server was really
        // reached.
        ASSERT_TRUE(spinUntil([&] { return rig.transport->count() == 1 && !offer.isEmpty() == model.offer().has_value(); }));
        EXPECT_EQ(AccountSheetState::of(model).subtitle, kNoGrant + ending);
    }
}

TEST(AccountViews, TheSignInFormSendsTheCodeOnlyForAnAddress)
{
    SheetRig made;
    made.rig.answer(kStart, 200, R"({"pending":"p-1","secret":"s-1"})");
    made.rig.make();
    AccountSheet& sheet = made.open();
    QLineEdit* email = made.field("name@example.com");
    QLineEdit* referral = made.field("Optional");
    ASSERT_TRUE(email && referral);
    QTest::keyClicks(email, "ann.example.com");
    made.settle();
    EXPECT_FALSE(titled(sheet, "Send Sign-In Code")->isEnabled());
    // Return is tried from both fields, since either could submit the form past the disabled
    // button.
    QTest::keyClick(email, Qt::Key_Return);
    QTest::keyClick(referral, Qt::Key_Return);
    EXPECT_EQ(made.rig.sent(kStart).size(), 0) << "nothing sent without an address";
    saveScreenshot(sheet, "account-sheet-sign-in");

    // keyClicks adds to the text already there, so the first address has to be removed before the
    // second is typed.
    email->clear();
    QTest::keyClicks(email, "ann@example.com");
    made.settle();
    EXPECT_TRUE(titled(sheet, "Send Sign-In Code")->isEnabled());
    // Being the default button is what lets Return in a field press it, as the next step does from
    // the referral field, left empty because it is optional.
    EXPECT_TRUE(titled(sheet, "Send Sign-In Code")->isDefault());
    QTest::keyClick(referral, Qt::Key_Return);
    // Sending and taking in the reply are separate moments: the form turns to the code page only
    // once pending() is set, so the wait covers both.
    ASSERT_TRUE(spinUntil([&] { return made.rig.sent(kStart).size() == 1 && made.rig.model->pending(); }));
    EXPECT_EQ(made.rig.sent(kStart).size(), 1);
    EXPECT_EQ(AccountSheetState::of(*made.rig.model).content, Content::code);
}

TEST(AccountViews, TheCodeFormSignsInWithSixDigitsAndCancelsBackToTheForm)
{
    SheetRig made;
    made.rig.answer(kStart, 200, R"({"pending":"p-1","secret":"s-1"})");
    // A refused code with two tries left; the count in this reply is the one the failure line must
    // repeat.
    made.rig.answer(kConfirm, 403, R"({"attemptsLeft":2})");
    ParleyminderAccountModel& model = made.rig.make();
    model.setEmailDraft("ann@example.com");
    model.signIn();
    ASSERT_TRUE(spinUntil([&] { return model.pending().has_value(); }));
    AccountSheet& sheet = made.open();
    EXPECT_TRUE(shownTexts(sheet).contains(
        "Check your email: a code was sent to ann@example.com. Type it here and this computer is signed in."));
    QLineEdit* code = made.field("123 456");
    ASSERT_TRUE(code);
    QTest::keyClicks(code, "12345");
    made.settle();
    EXPECT_FALSE(titled(sheet, "Sign In")->isEnabled());
    QTest::keyClick(code, Qt::Key_Return);
    EXPECT_EQ(made.rig.sent(kConfirm).size(), 0);
    saveScreenshot(sheet, "account-sheet-code");

    // Completes 12345 to 123456, so the same Return that sent nothing a moment ago now sends one
    // confirmation.
    QTest::keyClicks(code, "6");
    QTest::keyClick(code, Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return model.errorMessage().has_value(); }));
    made.settle();
    EXPECT_EQ(made.rig.sent(kConfirm).size(), 1);
    EXPECT_EQ(sheet.findChild<FailureLine*>()->message(), "That code isn't right. Tries left: 2.");
    saveScreenshot(sheet, "account-sheet-wrong-code");

    // Cancel on the code page goes one step back instead of closing: the sheet stays open and the
    // address typed earlier is still in its field, ready to be corrected.
    titled(sheet, "Cancel")->click();
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(AccountSheetState::of(model).content, Content::signIn);
    EXPECT_EQ(made.field("name@example.com")->text(), "ann@example.com");
}

TEST(AccountViews, TheCreditSheetOffersThePacksWithTheAudioTheyBuy)
{
    {
        AccountRig rig;
        const AccountSheetState state = AccountSheetState::of(rig.signedIn(4.2));
        ASSERT_EQ(state.content, Content::credit);
        // The expected hours agree with one price of about €0.28 an hour: 10 / 0.28 = 35.7, shown
        // as 36, and for the €50 pack 50 / 0.28 = 178.6, shown as 179.
        EXPECT_EQ(state.packs.value(0), (AccountSheetState::Pack{10, "€10", "about 36 h of audio", false}));
        EXPECT_EQ(state.packs.value(2).audio, "about 179 h of audio");
        EXPECT_EQ(state.audioNote,
                  "Audio is counted with MAI-Transcribe 2 at today's price; prompts are paid from the same credit.");
    }
    // With the rig built this way no audio figure can be given. The packs are then offered without
    // one, and the note explaining how audio is counted goes too, as it would have nothing to
    // explain.
    AccountRig rig(false);
    const AccountSheetState state = AccountSheetState::of(rig.signedIn(4.2));
    for (const AccountSheetState::Pack& pack : state.packs)
        EXPECT_EQ(pack.audio, std::nullopt) << pack.title.toStdString();
    EXPECT_EQ(state.audioNote, std::nullopt);
}

TEST(AccountViews, ReturnBuysThePackBoughtLastAndEscapeCloses)
{
    for (const bool bought : {true, false}) {
        SheetRig made;
        made.rig.secrets->write(QString::fromLatin1(AccountRig::kToken), Credential::account);
        // The last pack is 25 and not 10, so that a sheet which simply bought the first pack on
        // Return would be caught.
        made.rig.answer(kAccount, 200, AccountRig::account(4.2, bought ? R"("lastPack":25)" : ""));
        made.rig.answer(kCheckout, 200, R"({"url":"https://pay.example/p"})");
        made.rig.make();
        AccountSheet& sheet = made.open();
        // The test never calls refresh() itself: reading the account has to follow from making the
        // model or opening the sheet.
        ASSERT_TRUE(spinUntil([&] { return made.rig.model->view().has_value(); }));
        made.settle();
        if (bought)
            saveScreenshot(sheet, "account-sheet-credit");
        // Sent to the sheet and not to a button, so what happens depends on whether the sheet has
        // a default action. With a pack bought before, Return buys it again and the sheet stays
        // open; without one, Return must not spend anything.
        QTest::keyClick(&sheet, Qt::Key_Return);
        if (bought) {
            ASSERT_TRUE(spinUntil([&] { return !made.rig.opened.isEmpty(); }));
            EXPECT_EQ(AccountRig::body(made.rig.sent(kCheckout).value(0)).value("pack").toInt(), 25);
            EXPECT_TRUE(sheet.isVisible());
        } else {
            EXPECT_EQ(made.rig.sent(kCheckout).size(), 0);
            QTest::keyClick(&sheet, Qt::Key_Escape);
            EXPECT_FALSE(sheet.isVisible());
        }
    }
}

TEST(AccountViews, PacksWaitForTheirPageAndAFailureShowsAboveTheButtons)
{
    HeldStep held;  // outlives the model whose worker holds it
    SheetRig made;
    made.rig.signedIn();
    // The handler stops in hold() until letGo(), which keeps the purchase under way for as long as
    // the test needs to look at the disabled packs.
    made.rig.answer(kCheckout, [&held](const HTTPRequest&) {
        held.hold();
        return MockTransport::response(502, R"({"error":{"message":"Stripe is away"}})");
    });
    AccountSheet& sheet = made.open();
    made.rig.model->buy(10);
    // Buying one pack disables them all, so a second purchase can't be started while the first
    // waits for its page.
    EXPECT_FALSE(AccountSheetState::of(*made.rig.model).packsEnabled);
    made.settle();
    for (const QString title : {"€10", "€25", "€50"}) {
        // Without this flag the inner loop would pass unnoticed if no button had the name.
        bool found = false;
        for (QPushButton* pack : sheet.findChildren<QPushButton*>()) {
            if (pack->accessibleName() == title) {
                found = true;
                EXPECT_FALSE(pack->isEnabled()) << title.toStdString();
            }
        }
        EXPECT_TRUE(found) << title.toStdString();
    }
    held.letGo();
    ASSERT_TRUE(spinUntil([&] { return made.rig.model->errorMessage().has_value(); }));
    made.settle();
    FailureLine* failure = sheet.findChild<FailureLine*>();
    EXPECT_EQ(failure->message(), "Parleyminder's server returned an error (502): Stripe is away");
    // geometry() is relative to the parent widget, so the comparison holds as long as the failure
    // line and the button share a parent.
    EXPECT_LT(failure->geometry().bottom(), titled(sheet, "Done")->geometry().top());
    saveScreenshot(sheet, "account-sheet-failure");
}

TEST(AccountViews, AccountSettingsClosesTheSheetAndOpensTheModelsTab)
{
    SheetRig made;
    made.rig.signedIn();
    AccountSheet& sheet = made.open();
    titled(sheet, "Account Settings…")->click();
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(made.settingsOpened, 1);
    // showSettings carries no argument, so the tab to open is handed over through the shared user
    // defaults.
    EXPECT_EQ(UserDefaults::standard().string("settingsTab"), "models");
}

TEST(AccountViews, ClosingTheSheetClearsACompletedPurchase)
{
    SheetRig made;
    // Already transcribing through the account: the credit changes no model, nor the audio per pack.
    made.rig.settings->setTranscriptionModel(
        {Route::account, QString::fromLatin1(ParleyminderAccountModel::kDefaultTranscriptionModel)});
    ParleyminderAccountModel& model = made.rig.signedIn();
    // Scripted after signedIn(), so that the first read of the account knows nothing of the
    // purchase. The checkout reply names session cs_9, and the next account reply lists a purchase
    // of 25 whose key ends in that session; the sheet then reports €25 as added.
    made.rig.answer(kCheckout, 200, R"({"url":"https://pay.example/cs_9","session":"cs_9"})");
    made.rig.answer(kAccount, 200,
                    AccountRig::account(30, R"("entries":[{"kind":"purchase","amount":25,"key":"stripe:cs_9"}])"));
    AccountSheet& sheet = made.open();
    model.buy(25);
    ASSERT_TRUE(spinUntil([&] { return shownTexts(sheet).contains("€25 of credit was added."); }));
    made.settle();
    saveScreenshot(sheet, "account-sheet-added");
    titled(sheet, "Done")->click();
    EXPECT_EQ(model.purchase(), ParleyminderAccountModel::Purchase::none());
    // A new sheet on the same model shows that the purchase was cleared in the model and not
    // merely hidden with the first sheet.
    AccountSheet& again = made.open();
    EXPECT_FALSE(shownTexts(again).contains("€25 of credit was added."));
}

TEST(AccountViews, TheBalanceLineSaysWhyThereIsNoBalanceAndWhatIsFree)
{
    HeldStep held;  // outlives the model whose worker holds it
    AccountRig rig;
    ParleyminderAccountModel& model = rig.make();
    // With no token there is nothing to read, so the balance is unknown; once a read is under way
    // the line says so instead.
    EXPECT_EQ(AccountBalance::lines(model), (AccountBalance::Lines{"Unknown", std::nullopt, true}));
    rig.secrets->write(QString::fromLatin1(AccountRig::kToken), Credential::account);
    rig.answer(kAccount, [&held](const HTTPRequest&) {
        held.hold();
        // The rig's account text already has "grants":0, so that member is cut out and 1.5 is left
        // as the only value for the key.
        return MockTransport::response(
            200, AccountRig::account(4.2, R"("grants":1.5,"nextExpiry":"2027-01-15T10:00:00Z")").replace(R"("grants":0,)", ""));
    });
    model.refresh();
    EXPECT_EQ(AccountBalance::lines(model), (AccountBalance::Lines{"Checking…", std::nullopt, true}));
    held.letGo();
    ASSERT_TRUE(spinUntil([&] { return model.view().has_value(); }));
    // The expiry date is written in the default locale. It is set to US English for this one call,
    // so that "Jan 15, 2027" doesn't depend on the machine, and put back at once because it
    // applies to the whole process.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const AccountBalance::Lines lines = AccountBalance::lines(model);
    QLocale::setDefault(before);
    EXPECT_EQ(lines.summary, "€4.20 left · 15 h of audio");
    EXPECT_EQ(lines.freeCredit, "€1.50 of it is free credit, until Jan 15, 2027");

    AccountRig noGrant;
    // An account without free credit has no second line at all, not one saying €0.
    EXPECT_EQ(AccountBalance::lines(noGrant.signedIn(4.2)).freeCredit, std::nullopt);
}

TEST(AccountViews, TheSettingsSectionFollowsTheAccount)
{
    HeldStep held;  // outlives the model whose worker holds it
    AccountRig rig;
    // Here the token comes from the environment instead of the stored secrets, and the section
    // must still count as signed in.
    rig.environment.insert("PARLEYMINDER_ACCOUNT_TOKEN", "env-tok");
    rig.answer(kAccount, [&held](const HTTPRequest&) {
        held.hold();
        return MockTransport::response(200, AccountRig::account(4.2, R"("lastPack":50)"));
    });
    rig.answer(kOffer, 200, R"({"grant":{"available":true},"referral":{"available":false}})");
    ParleyminderAccountModel& model = rig.make();
    model.refresh();
    // The token alone is enough to be signed in, but the address comes with the account reply, so
    // until then the status ends after "as ".
    EXPECT_EQ(AccountSectionState::of(model).status, "Signed in as ");
    EXPECT_EQ(AccountSectionState::of(model).buyAgain, std::nullopt);
    // No offer known yet: the invitation can be asked for, at a euro each.
    EXPECT_TRUE(AccountSectionState::of(model).invitationEnabled);
    EXPECT_EQ(AccountSectionState::of(model).invitationLine,
              "An email to forward to someone: once they've signed in with your code, you get €1 of credit, and they "
              "start with €1 more.");
    held.letGo();
    ASSERT_TRUE(spinUntil([&] { return model.view().has_value(); }));
    AccountSettingsSection section(model);
    section.resize(560, section.sizeHint().height());
    section.show();
    ASSERT_TRUE(spinUntil([&] { return model.offer().has_value(); }));
    EXPECT_EQ(AccountSectionState::of(model).status, "Signed in as ann@example.com");
    // The offer has now arrived with referrals unavailable, which overrides the earlier
    // assumption: the invitation is switched off and its line gives the reason.
    EXPECT_FALSE(AccountSectionState::of(model).invitationEnabled);
    EXPECT_EQ(AccountSectionState::of(model).invitationLine, "The credit for referrals is used up for now.");
    QPushButton* buyAgain = titled(section, "Buy Again (€50)");
    ASSERT_TRUE(buyAgain && buyAgain->isVisible());
    // Buy Again has to stand to the left of the section's tool button.
    EXPECT_LT(buyAgain->x(), section.findChild<QToolButton*>()->x());
    saveScreenshot(section, "account-section-signed-in");
    rig.answer(kCheckout, 200, R"({"url":"https://pay.example/p"})");
    buyAgain->click();
    ASSERT_TRUE(spinUntil([&] { return !rig.opened.isEmpty(); }));
    EXPECT_EQ(AccountRig::body(rig.sent(kCheckout).value(0)).value("pack").toInt(), 50);
}

TEST(AccountViews, TheSettingsSectionsInvitationAndSignedOutFailure)
{
    HeldStep held;  // outlives the model whose worker holds it
    AccountRig rig;
    ParleyminderAccountModel& model = rig.signedIn();
    rig.answer(kInvitation, [&held](const HTTPRequest&) {
        held.hold();
        return MockTransport::response(200, R"({"email":"ann@example.com"})");
    });
    model.requestInvitation();
    // Disabled while the request is under way so that it isn't asked for twice, and enabled again
    // once the invitation is sent.
    EXPECT_FALSE(AccountSectionState::of(model).invitationEnabled);
    held.letGo();
    ASSERT_TRUE(spinUntil([&] { return !rig.sent(kInvitation).isEmpty() && model.invitation().kind ==
                                           ParleyminderAccountModel::Invitation::Kind::sent; }));
    EXPECT_TRUE(AccountSectionState::of(model).invitationEnabled);
    EXPECT_EQ(AccountSectionState::of(model).invitationLine,
              "Your invitation was emailed to ann@example.com. Forward it to whoever you want to invite.");

    // The second half needs a model that never signed in, hence its own rig. The section is shown
    // before signIn() fails, so the failure has to reach a section already on screen.
    AccountRig out;
    out.answer(kStart, 503, R"({"error":{"message":"Try later"}})");
    ParleyminderAccountModel& signedOut = out.make();
    AccountSettingsSection section(signedOut);
    section.resize(560, 400);
    section.show();
    signedOut.setEmailDraft("ann@example.com");
    signedOut.signIn();
    ASSERT_TRUE(spinUntil([&] { return signedOut.errorMessage().has_value(); }));
    ASSERT_TRUE(spinUntil([&] { return section.shown() == AccountSectionState::of(signedOut); }));
    QLabel* notSignedIn = nullptr;
    for (QLabel* label : section.findChildren<QLabel*>()) {
        if (label->text() == "Not signed in")
            notSignedIn = label;
    }
    ASSERT_TRUE(notSignedIn && notSignedIn->isVisible());
    FailureLine* failure = section.findChild<FailureLine*>();
    ASSERT_TRUE(failure->isVisible());
    // The two widgets may sit in different parents, so both positions are mapped to the section
    // first. A greater y is lower down: the failure belongs below "Not signed in".
    EXPECT_GT(failure->mapTo(&section, QPoint()).y(), notSignedIn->mapTo(&section, QPoint()).y());
    saveScreenshot(section, "account-section-signed-out-failure");
}

TEST(AccountViews, TheTrayMenuShowsTheCreditOnceItIsRead)
{
    HeldStep held;  // outlives the model whose worker holds it
    AppModelRig app;
    AccountRig rig;
    rig.secrets->write(QString::fromLatin1(AccountRig::kToken), Credential::account);
    rig.answer(kAccount, [&held](const HTTPRequest&) {
        held.hold();
        return MockTransport::response(200, AccountRig::account(4.2));
    });
    ParleyminderAccountModel& model = rig.make();
    ParleyminderCommands::Services services;
    services.account = model.actions();
    ParleyminderCommands commands(*app.model, nullptr, services);
    MenuBarContent content(*app.model, commands, [](QMenu&) {});
    // The menu rebuilds only when told to, so the model's changes are passed on to it; without
    // this the items checked below would stay as first built.
    QObject::connect(&model, &ParleyminderAccountModel::changed, &content, &MenuBarContent::update);
    // Reads Add Credit and, if there is one, the item just above it. A separator in that place
    // means no credit is shown, and add > 0 keeps the look-back inside the list.
    const auto accountItems = [&] {
        QStringList items;
        const QList<QAction*> actions = content.menu().actions();
        const qsizetype add = actions.indexOf(commands.addCredit());
        if (add > 0 && !actions[add - 1]->isSeparator())
            items.append(actions[add - 1]->text() + (actions[add - 1]->isEnabled() ? "" : " (disabled)"));
        items.append(actions.value(add)->text());
        return items;
    };
    EXPECT_EQ(accountItems(), QStringList{"Add Credit…"});
    model.refresh();
    EXPECT_EQ(accountItems(), QStringList{"Add Credit…"}) << "signed in before the first read";
    held.letGo();
    ASSERT_TRUE(spinUntil([&] { return model.view().has_value(); }));
    // The credit line is there to be read and can't be chosen, hence disabled. Signing out has to
    // take it away again and leave Add Credit.
    EXPECT_EQ(accountItems(), (QStringList{"Parleyminder credit: €4.20 (disabled)", "Add Credit…"}));
    model.signOut();
    ASSERT_TRUE(spinUntil([&] { return model.state() == ParleyminderAccountModel::State::signedOut(); }));
    EXPECT_EQ(accountItems(), QStringList{"Add Credit…"});
}

// The signed-out sheet walked with Tab in both palettes: every control reached once, named and
// shown focused, the sheet told as a dialog; Escape closes it.
TEST(AccountViews, TheSheetIsWalkedFromTheKeyboardAndClosesWithEscape)
{
    KeyboardAccess::install();
    for (const Look look : {Look::light, Look::dark}) {
        SCOPED_TRACE(nameOf(look));
        // Declared before the rig, so the sheet is both built and destroyed while this palette is
        // in force.
        const LookPalette palette(look);
        SheetRig made;
        made.rig.make();
        AccountSheet& sheet = made.open();
        made.settle();
        // Keyboard focus goes to the active window, so the walk can't begin until the sheet is
        // active.
        ASSERT_TRUE(showActive(sheet));
        saveScreenshot(sheet, QStringLiteral("keyboard-account-sheet-%1").arg(nameOf(look)));
        const FocusWalk walk(sheet);
        EXPECT_EQ(walk.faults(), QStringList()) << walk.names().join(" | ").toStdString();
        EXPECT_EQ(walk.lookFaults(), QStringList());
        FocusWalk::press(Qt::Key_Escape);
        EXPECT_FALSE(sheet.isVisible());
    }
}
