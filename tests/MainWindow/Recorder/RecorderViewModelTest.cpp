// The recorder pane's values that need no window: the watched apps' sentence, which notice
// shows for each readiness and account state and what it says, the Settings tab that fixes a
// model, the elapsed times, and the sidebar row's status.

#include "MainWindow/Recorder/RecorderRow.h"
#include "MainWindow/Recorder/RecorderViewModel.h"

#include "App/AppModelRig.h"
#include "Detection/MeetingApp.h"
#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

namespace pm::test {
namespace {

using Readiness = EngineFactory::Readiness;
using AccountState = ParleyminderAccountModel::State;
using NoticeContent = RecorderAccountNotice::Content;
using Tab = SettingsNavigation::Tab;
using Recorder = AppModel::RecorderState;

// Builds the set of enabled app ids for a case. The order in which the names are written is lost
// in the set, so it can't decide the order in a sentence.
QSet<QString> appIDs(std::initializer_list<const char*> names)
{
    QSet<QString> set;
    for (const char* name : names)
        set.insert(QString::fromLatin1(name));
    return set;
}

// Takes in each app of the table, also those this system can't see in a call, so the "every app"
// cases check that such apps are left out of the sentence.
QSet<QString> everyMeetingApp()
{
    QSet<QString> set;
    for (const MeetingApp& app : MeetingApp::all())
        set.insert(app.id);
    return set;
}

TEST(RecorderViewModel, TheWatchedAppsSentenceNamesOnlyAppsThisSystemCanSeeInACall)
{
    const QString nothing = QStringLiteral("No app is watched for calls: record with the button below.");
    // The enabled apps are first cut down to those that can be seen here: facetime, zoom, whatsapp
    // and safari leave Zoom alone. An offer joins the names with "or", automatic recording with
    // "and". When nothing is left, both modes give the same sentence, which points to the button.
    // The names come in a fixed order, Zoom before Slack, although the ids arrive in an unordered
    // set.
    const struct {
        const char* name;
        QSet<QString> enabled;
        bool autoRecord;
        QString sentence;
    } cases[] = {
        {"two apps, offered", appIDs({"zoom", "slack"}), false,
         "When a call starts in Zoom or Slack, Parleyminder offers to record it."},
        {"two apps, automatic", appIDs({"zoom", "slack"}), true, "Calls in Zoom and Slack are recorded automatically."},
        {"one app left among the Mac's own", appIDs({"facetime", "zoom", "whatsapp", "safari"}), false,
         "When a call starts in Zoom, Parleyminder offers to record it."},
        {"every app, offered", everyMeetingApp(), false,
         "When a call starts in Microsoft Teams, Zoom, Slack, or Google Chrome, Parleyminder offers to record it."},
        {"every app, automatic", everyMeetingApp(), true,
         "Calls in Microsoft Teams, Zoom, Slack, and Google Chrome are recorded automatically."},
        {"only apps never seen here, offered", appIDs({"facetime", "safari"}), false, nothing},
        {"only apps never seen here, automatic", appIDs({"facetime", "whatsapp", "safari"}), true, nothing},
        {"none enabled", {}, true, nothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The locale is passed in because it decides how the list is joined, here with the comma
        // before the last "or" or "and". The result then doesn't depend on the locale the checks
        // run in.
        EXPECT_EQ(RecorderViewModel::watchedApps(c.enabled, c.autoRecord, QLocale(QLocale::English, QLocale::UnitedStates)),
                  c.sentence);
    }
}

// Every row of the table of notices: the readiness and the account decide both notices.
TEST(RecorderViewModel, EachReadinessAndAccountStateShowsItsNotices)
{
    const QString summary = QStringLiteral("€0.10 left");
    const Readiness missingOpenRouter = Readiness::missingKey(Credential::openRouter);
    const Readiness notInRegion = Readiness::notInRegion(OpenRouterAPI::Region::europe, Capability::transcription);
    // The credit shows for a signed-in account once its view is loaded, whatever the readiness.
    // The offer and the code notice need a missing OpenRouter key; a missing Gemini key or an
    // unsupported route leaves a signed-out or waiting account without a notice. A set-up text is
    // expected for each readiness that isn't ready, except where the offer or the code notice
    // takes its place.
    const struct {
        const char* name;
        Readiness readiness;
        AccountState state;
        bool hasView;
        bool low;
        NoticeContent account;
        QString accountText;
        std::optional<QString> setUp;
    } cases[] = {
        {"ready, signed in with a view", Readiness::ready(), AccountState::signedIn("ana@example.org"), true, false,
         NoticeContent::credit, "Parleyminder credit: " + summary, std::nullopt},
        {"ready, signed in before the view", Readiness::ready(), AccountState::signedIn("ana@example.org"), false,
         false, NoticeContent::none, {}, std::nullopt},
        {"ready, signed out", Readiness::ready(), AccountState::signedOut(), false, false, NoticeContent::none, {},
         std::nullopt},
        {"ready, waiting", Readiness::ready(), AccountState::waiting("ana@example.org"), false, false, NoticeContent::none,
         {}, std::nullopt},
        {"missing key, signed out", missingOpenRouter, AccountState::signedOut(), false, false, NoticeContent::offer,
         "Sign in to Parleyminder with your email address and add credit: you pay for what you use, with no "
         "subscription.",
         std::nullopt},
        {"missing key, waiting", missingOpenRouter, AccountState::waiting("ana@example.org"), false, false,
         NoticeContent::code, "Check your email: a code was sent to ana@example.org.", std::nullopt},
        {"missing key, signed in and low", missingOpenRouter, AccountState::signedIn(""), true, true, NoticeContent::credit,
         "Parleyminder credit is low: " + summary, QStringLiteral("Transcripts need an OpenRouter API key.")},
        {"missing Gemini key, signed in before the view", Readiness::missingKey(Credential::gemini),
         AccountState::signedIn(""), false, false, NoticeContent::none, {},
         QStringLiteral("Transcripts need a Gemini API key.")},
        {"not in the region, signed in", notInRegion, AccountState::signedIn(""), true, false, NoticeContent::credit,
         "Parleyminder credit: " + summary, notInRegion.message()},
        {"unsupported, waiting", Readiness::unsupported(Route::anthropic, Capability::transcription),
         AccountState::waiting("ana@example.org"), false, false, NoticeContent::none, {},
         Readiness::unsupported(Route::anthropic, Capability::transcription).message()},
        {"Claude Code not found, signed out", Readiness::claudeCodeNotFound(), AccountState::signedOut(), false, false,
         NoticeContent::none, {}, Readiness::claudeCodeNotFound().message()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One answer feeds both notices, which keeps them from contradicting each other. With the
        // OpenRouter key missing and nobody signed in it makes the account notice an offer and
        // suppresses the set-up notice. Once signed in, the same missing key gives the credit and
        // the set-up notice together.
        const bool offers = RecorderViewModel::offersAccount(c.readiness, c.state);
        // No offer is passed, so the signed-out row expects the wording without a grant. The
        // balance summary is passed in ready-made and must appear unchanged after the credit
        // prefix.
        const RecorderAccountNotice::Shown shown =
            RecorderAccountNotice::shown(c.state, c.hasView, std::nullopt, c.low, summary, offers);
        EXPECT_EQ(shown.content, c.account);
        EXPECT_EQ(shown.text, c.accountText);
        // The low flag belongs to the credit notice and has to stay off for any other content.
        EXPECT_EQ(shown.low, c.low && c.account == NoticeContent::credit);
        const std::optional<RecorderViewModel::SetUpNotice> setUp = RecorderViewModel::setUpNotice(c.readiness, offers);
        EXPECT_EQ(setUp.has_value(), c.setUp.has_value());
        // The check above doesn't stop the test on a mismatch, so both optionals are tested before
        // they are read.
        if (setUp && c.setUp) {
            // Some expected texts come from the readiness's own message(), so an empty message
            // would match itself and pass unnoticed without this check.
            EXPECT_FALSE(c.setUp->isEmpty());
            EXPECT_EQ(setUp->text, *c.setUp);
            // The notice has to carry the same tab as setUpTab() gives for that readiness, so its
            // button and the tab rule can't drift apart. Which tab that is gets checked in the
            // next test.
            EXPECT_EQ(setUp->tab, RecorderViewModel::setUpTab(c.readiness));
        }
    }
}

TEST(RecorderViewModel, TheSetUpTabFollowsWhatTheModelLacks)
{
    // A missing key or a missing Claude Code leads to the models tab, whatever the model was meant
    // for. When the route or the region is the obstacle, the capability decides: transcription
    // opens its own tab and prompts open theirs. A ready model lacks nothing, and the function
    // still has to return a tab, which is transcription.
    const struct {
        const char* name;
        Readiness readiness;
        Tab tab;
    } cases[] = {
        {"a key", Readiness::missingKey(Credential::anthropic), Tab::models},
        {"Claude Code", Readiness::claudeCodeNotFound(), Tab::models},
        {"transcription on the route", Readiness::unsupported(Route::anthropic, Capability::transcription),
         Tab::transcription},
        {"prompts on the route", Readiness::unsupported(Route::gemini, Capability::prompts), Tab::prompts},
        {"transcription in the region", Readiness::notInRegion(OpenRouterAPI::Region::europe, Capability::transcription),
         Tab::transcription},
        {"prompts in the region", Readiness::notInRegion(OpenRouterAPI::Region::europe, Capability::prompts), Tab::prompts},
        {"nothing", Readiness::ready(), Tab::transcription},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RecorderViewModel::setUpTab(c.readiness), c.tab);
    }
}

TEST(RecorderViewModel, TheOfferNamesTheGrantOnlyWhileTheGatewayGivesIt)
{
    const QString plain = QStringLiteral("Sign in to Parleyminder with your email address and add credit: you pay for "
                                         "what you use, with no subscription.");
    // The grant flag outranks the amount: with the flag off, the 5 euros are ignored and the text
    // is the same as with no offer at all. Whole euros are written without decimals, so 5 gives
    // €5, while 2.5 is filled up to two decimals and gives €2.50.
    const struct {
        const char* name;
        std::optional<ParleyminderGateway::Offer> offer;
        QString text;
    } cases[] = {
        {"a whole grant", ParleyminderGateway::Offer{.grant = true, .grantEuros = 5},
         "Sign in to Parleyminder with your email address: a new account gets €5 of credit to try it, for 30 days. "
         "After that you pay for what you use, with no subscription."},
        {"a grant with cents", ParleyminderGateway::Offer{.grant = true, .grantEuros = 2.5},
         "Sign in to Parleyminder with your email address: a new account gets €2.50 of credit to try it, for 30 "
         "days. After that you pay for what you use, with no subscription."},
        {"no grant any more", ParleyminderGateway::Offer{.grant = false, .grantEuros = 5}, plain},
        {"no offer loaded", std::nullopt, plain},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RecorderAccountNotice::offerText(c.offer), c.text);
    }
}

TEST(RecorderViewModel, ElapsedTimesNeverGoBelowZero)
{
    const QDateTime start = QDateTime::fromSecsSinceEpoch(1790000000, Qt::UTC);
    // The two formats differ below one hour. 307 s is 5 min 7 s, which the pane writes as 0:05:07
    // and the row as 5:07; from 3600 s on both show the hours. With −5 s the clock is behind the
    // start, and both hold at zero.
    const struct {
        qint64 seconds;
        QString pane;
        QString row;
    } cases[] = {
        {0, "0:00:00", "0:00"},     {3, "0:00:03", "0:03"},       {307, "0:05:07", "5:07"},
        {3599, "0:59:59", "59:59"}, {3600, "1:00:00", "1:00:00"}, {-5, "0:00:00", "0:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        // The offset is added to the start, so a negative case puts now before it.
        const QDateTime now = start.addSecs(c.seconds);
        EXPECT_EQ(RecorderViewModel::elapsed(start, now), c.pane);
        EXPECT_EQ(RecorderRow::elapsed(start, now), c.row);
    }
}

TEST(RecorderRow, TheStatusIsTheSpinnerTheTimeTheCountdownOrTheCall)
{
    using Kind = RecorderRow::Status::Kind;
    const QDateTime since = QDateTime::fromSecsSinceEpoch(1790000000, Qt::UTC);
    // This lies 60 s after the recording's start, so a status that picked the wrong one of the two
    // dates would fail the date comparison.
    const QDateTime countdown = since.addSecs(60);
    const DetectedMeeting zoom = meetingIn(QStringLiteral("zoom"));
    // The rows fix an order of precedence. Starting and saving show the spinner over anything
    // else, and a recording shows its own time although files are counting down. In the idle,
    // saved and failed states a countdown wins over a call, and the call shows when no files wait.
    // With none of these the status equals a default-made one.
    const struct {
        const char* name;
        Recorder state;
        std::optional<QDateTime> dropped;
        std::optional<DetectedMeeting> meeting;
        RecorderRow::Status status;
    } cases[] = {
        {"starting, in a call", Recorder::starting(), countdown, zoom, {Kind::spinner, {}, {}}},
        {"saving", Recorder::saving(), std::nullopt, std::nullopt, {Kind::spinner, {}, {}}},
        {"recording with files counting down", Recorder::recording(since), countdown, zoom, {Kind::elapsed, since, {}}},
        {"idle with files counting down, in a call", Recorder::idle(), countdown, zoom, {Kind::countdown, countdown, {}}},
        {"saved with files counting down", Recorder::saved("/r/a.m4a"), countdown, std::nullopt,
         {Kind::countdown, countdown, {}}},
        {"failed in a call", Recorder::failed("No microphone"), std::nullopt, zoom,
         {Kind::call, {}, QStringLiteral("Zoom meeting")}},
        {"idle alone", Recorder::idle(), std::nullopt, std::nullopt, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RecorderRow::Status status = RecorderRow::status(c.state, c.dropped, c.meeting);
        // The date holds the recording's start or the countdown's end depending on the kind, so
        // kind and date have to be checked together. The text is filled for a call alone.
        EXPECT_EQ(status.kind, c.status.kind);
        EXPECT_EQ(status.date, c.status.date);
        EXPECT_EQ(status.text, c.status.text);
    }
}

} // namespace
} // namespace pm::test
