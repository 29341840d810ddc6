/*
 * Checks how the app delegate launches, quits and reacts to a later launch, with its effects
 * replaced by notes. DelegateRig hands it services that append a short text to the rig's list of
 * calls, so both the effects and their order can be compared as strings. Telemetry comes after the
 * other launch steps because it waits for the keyring in the background, so tests spin until it is
 * noted. A quit that has to wait for a save goes through when the test calls answerTermination on
 * the model.
 */
#include "App/AppDelegate.h"
#include "AppModelRig.h"
#include "Models/MemorySecrets.h"
#include "Support/QtPrinters.h"
#include "Support/SpinUntil.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

namespace pm {
namespace {

using State = AppModel::RecorderState;
using Source = AppDelegate::QuitSource;
using test::AppModelRig;

// A delegate over the rig's model whose effects only note themselves.
struct DelegateRig : AppModelRig {
    // A test may pass a storage of its own, as the one with the silent keyring does; otherwise the
    // secrets start out empty.
    explicit DelegateRig(std::shared_ptr<SecretStorage> secrets = std::make_shared<MemorySecrets>())
    {
        AppDelegate::Services services;
        // The second part, the environment, is left empty, so a key variable set on the machine
        // that runs the tests adds no route.
        services.credentials = {std::move(secrets), {}};
        // Routes are joined by commas in the order given, as in "telemetry openRouter,gemini". An
        // empty list would still leave a note, "telemetry " with its trailing space.
        services.startTelemetry = [this](const QList<Route>& routes) {
            QStringList names;
            for (Route route : routes)
                names.append(rawValue(route));
            calls.append("telemetry " + names.join(','));
        };
        // Answers at once in place of a modal alert. The flag is read when the question comes, so
        // a test can set it after the rig is built.
        services.confirmQuitWhileRecording = [this] {
            calls.append("alert");
            return confirms;
        };
        services.quit = [this] { calls.append("quit"); };
        services.surfaces.startUpdater = [this] { calls.append("updater"); };
        services.surfaces.startAccountModel = [this] { calls.append("account"); };
        services.surfaces.showMainWindow = [this] { calls.append("main window"); };
        services.surfaces.openURLs = [this](const QStringList& urls) { calls.append("open " + urls.join(' ')); };
        // The two flags come out as 0 or 1, first fromUpdateServer and then forPicker: "refresh
        // transcription 1 0" asks the update server, not for a picker.
        services.surfaces.refreshCatalog = [this](Capability capability, CatalogRefreshOptions options) {
            calls.append(QStringLiteral("refresh %1 %2 %3")
                             .arg(rawValue(capability))
                             .arg(options.fromUpdateServer)
                             .arg(options.forPicker));
        };
        // The delegate refers to the base class's model. As a member of the derived class it is
        // destroyed before that model.
        delegate = std::make_unique<AppDelegate>(*model, std::move(services));
    }

    // The alert's answer: false for Cancel, true for Stop and Quit.
    bool confirms = false;
    std::unique_ptr<AppDelegate> delegate;
};

TEST(AppDelegate, LaunchRunsItsStepsInOrder)
{
    DelegateRig rig;
    // Shows up as the first 0 in the refresh notes below; the second rig leaves the setting alone
    // and gets a 1 there.
    rig.model->settings().setCheckForUpdates(false);
    rig.delegate->applicationDidFinishLaunching();
    EXPECT_EQ(rig.messages().last(), "Parleyminder " + QString(AppInfo::kVersion) + " started, waiting for calls");
    // The filter drops notes that aren't launch steps. It lets telemetry through, so a reporter
    // started too early would break the comparison.
    EXPECT_EQ(rig.calls.filter(QRegularExpression("^(updater|account|refresh|main|telemetry)")),
              (QStringList{"updater", "account", "refresh transcription 0 0", "refresh prompts 0 0", "main window"}));
    EXPECT_TRUE(rig.calls.filter("telemetry").isEmpty()) << "the usage reporter starts after the launch";
    // No key is saved here, so the one route reported is the prompt model's.
    EXPECT_TRUE(test::spinUntil([&] { return !rig.calls.isEmpty() && rig.calls.last() == "telemetry claudeCode"; }));

    DelegateRig hidden;
    hidden.model->settings().setOpenWindowAtLaunch(false);
    hidden.delegate->applicationDidFinishLaunching();
    EXPECT_TRUE(hidden.calls.filter("main window").isEmpty());
    // A launch without the window still refreshes the catalogs.
    EXPECT_EQ(hidden.calls.filter("refresh").first(), "refresh transcription 1 0");
}

// A keyring that answers no question until told to, as one still starting.
class SilentKeyring : public SecretStorage {
public:
    std::optional<QString> read(Credential) const override { return wait(); }
    void write(const std::optional<QString>&, Credential) override {}
    // Blocks just as read does, so a launch can't get past the keyring by asking merely whether a
    // key is there.
    bool exists(Credential) const override { return wait().has_value(); }
    // The flag stays set, so questions asked later are answered at once. Setting it under the lock
    // keeps a waiter that has just checked it from missing the wake-up.
    void answer()
    {
        const std::lock_guard lock(m_mutex);
        m_answers = true;
        m_answered.notify_all();
    }

private:
    // A launch that asks on the main thread gets "no key" in the end, rather than never ending.
    std::optional<QString> wait() const
    {
        std::unique_lock lock(m_mutex);
        // With the condition passed in, a wake-up without an answer goes back to waiting, and an
        // answer given earlier returns without any wait. False means the ten seconds ran out.
        if (!m_answered.wait_for(lock, std::chrono::seconds(10), [this] { return m_answers; }))
            return std::nullopt;
        // The same key is given for whichever credential is asked, which is why the test below
        // sees so many routes.
        return QStringLiteral("key");
    }

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_answered;
    bool m_answers = false;
};

TEST(AppDelegate, AKeyringThatDoesNotAnswerHoldsNoLaunch)
{
    const auto keyring = std::make_shared<SilentKeyring>();
    DelegateRig rig(keyring);
    rig.model->settings().setPromptModel(ModelChoice(Route::openRouter, "openai/gpt-5"));
    rig.delegate->applicationDidFinishLaunching();
    EXPECT_TRUE(rig.calls.contains("main window"));
    // Delivers what is already queued, so a reporter that didn't wait for the keyring would be
    // noticed by the next check.
    QCoreApplication::processEvents();
    EXPECT_TRUE(rig.calls.filter("telemetry").isEmpty());
    keyring->answer();
    EXPECT_TRUE(test::spinUntil([&] { return !rig.calls.filter("telemetry").isEmpty(); }));
    // OpenRouter has a key and is the prompt model's route too, yet is listed once. Claude Code is
    // absent because it isn't the prompt model's route here.
    EXPECT_EQ(rig.calls.filter("telemetry").first(), "telemetry openRouter,gemini,anthropic,account");
}

// In the first case the Gemini variable holds blanks and doesn't count, while Claude Code is
// listed without a key because the prompt model uses it. In the last case OpenRouter is the prompt
// model's route but has no key, so it isn't listed.
TEST(AppDelegate, RoutesAreThoseWithAKeyOrThePromptModel)
{
    struct Case {
        const char* name;
        QHash<Credential, QString> saved;
        QHash<QString, QString> environment;
        ModelChoice promptModel;
        QStringList routes;
    };
    const ModelChoice claude(Route::claudeCode, "sonnet");
    const ModelChoice openRouter(Route::openRouter, "openai/gpt-5");
    const Case cases[] = {
        {"a saved Anthropic key, Claude Code, a blank Gemini variable",
         {{Credential::anthropic, "sk-ant"}},
         {{"GEMINI_API_KEY", "  "}},
         claude,
         {"anthropic", "claudeCode"}},
        {"variables in route order", {}, {{"PARLEYMINDER_TOKEN_NONE", "x"}, {"GEMINI_API_KEY", "g"},
                                          {"OPENROUTER_API_KEY", "o"}}, openRouter, {"openRouter", "gemini"}},
        {"nothing set up", {}, {}, openRouter, {}},
    };
    for (const Case& c : cases) {
        // The environment is a plain hash, so the process's own variables stay untouched. A hash
        // has no order of its own; the order of the result comes from configuredRoutes.
        const CredentialStore credentials{std::make_shared<MemorySecrets>(c.saved), c.environment};
        QStringList routes;
        for (Route route : AppDelegate::configuredRoutes(credentials, c.promptModel.route))
            routes.append(rawValue(route));
        EXPECT_EQ(routes, c.routes) << c.name;
    }
}

TEST(AppDelegate, QuitFollowsTheRecorderState)
{
    struct Case {
        const char* name;
        State state;
        Source source;
        bool confirms;
        QStringList before;  // the calls up to the save's end
        QStringList after;   // the calls once the save has ended
    };
    const State recording = State::recording(QDateTime::currentDateTime());
    const Case cases[] = {
        {"idle quits at once", State::idle(), Source::command, false, {"quit"}, {"quit"}},
        {"starting quits at once", State::starting(), Source::command, false, {"quit"}, {"quit"}},
        {"saving waits for the save without asking", State::saving(), Source::command, false, {}, {"quit"}},
        {"recording asks, and Cancel keeps recording", recording, Source::command, false, {"alert"}, {"alert"}},
        {"Stop and Quit stops, saves, then quits", recording, Source::command, true, {"alert", "stopRecording"},
         {"alert", "stopRecording", "quit"}},
        {"SIGTERM while recording doesn't ask", recording, Source::signal, false, {"stopRecording"},
         {"stopRecording", "quit"}},
        {"the session's end while recording doesn't ask", recording, Source::sessionEnd, false, {"stopRecording"},
         {"stopRecording", "quit"}},
    };
    for (const Case& c : cases) {
        // A new rig for each case, as a quit still waiting for its save would swallow the next
        // request.
        DelegateRig rig;
        rig.confirms = c.confirms;
        rig.states.recorder.setState(c.state);
        // Drops whatever was noted up to here, so the lists hold just what the quit causes.
        rig.calls.clear();
        rig.delegate->requestQuit(c.source);
        EXPECT_EQ(rig.calls, c.before) << c.name;
        // Plays the end of the save. Where nothing waits for it, as when idle or after Cancel, the
        // list must stay as it was: no second "quit" and no late one.
        rig.model->answerTermination();
        EXPECT_EQ(rig.calls, c.after) << c.name;
    }
}

// Two commands and a signal leave one alert, one stop and one quit: while a quit is pending, a
// further request is dropped whatever its source.
TEST(AppDelegate, AQuitThatWaitsForTheSaveTakesNoSecondRequest)
{
    DelegateRig rig;
    rig.confirms = true;
    rig.states.recorder.setState(State::recording(QDateTime::currentDateTime()));
    rig.delegate->requestQuit(Source::command);
    rig.delegate->requestQuit(Source::command);
    rig.delegate->requestQuit(Source::signal);
    rig.model->answerTermination();
    EXPECT_EQ(rig.calls, (QStringList{"alert", "stopRecording", "quit"}));
}

TEST(AppDelegate, AQuitFromSIGTERMNeverAsksAgain)
{
    DelegateRig rig;
    rig.delegate->applicationDidFinishLaunching();
    // The usage reporter starts once the keyring has answered, in the background.
    ASSERT_TRUE(test::spinUntil([&] { return !rig.calls.filter("telemetry").isEmpty(); }));
    // A quit during a save has to wait, which leaves time to read the delegate's flag before
    // "quit" is noted.
    rig.states.recorder.setState(State::saving());
    // Comes after the wait for telemetry, since a late launch note would otherwise land in the
    // list compared at the end.
    rig.calls.clear();
    ::raise(SIGTERM);
    // The signal reaches the delegate through the event loop, so the flag is read after the loop
    // has run. The default action of SIGTERM would end the test process, so the delegate's handler
    // has to be in place before the raise.
    QCoreApplication::processEvents();
    EXPECT_TRUE(rig.delegate->quitsFromSignal());
    rig.model->answerTermination();
    EXPECT_EQ(rig.calls, QStringList{"quit"});
}

TEST(AppDelegate, TheAlertsReturnAndEscapeBothCancel)
{
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        const std::unique_ptr<QMessageBox> alert = AppDelegate::quitWhileRecordingAlert();
        EXPECT_EQ(alert->text(), "Quit Parleyminder while recording?");
        EXPECT_EQ(alert->informativeText(),
                  "The recording stops and is saved first. The rest of the call won't be recorded.");
        QStringList titles;
        for (QAbstractButton* button : alert->buttons())
            titles.append(button->text());
        // Platforms order a message box's buttons differently; sorting makes the comparison
        // independent of that.
        titles.sort();
        EXPECT_EQ(titles, (QStringList{"Cancel", "Stop and Quit"}));
        // Unlike exec, open returns at once, so the key can be sent from this same thread.
        alert->open();
        QTest::keyClick(alert.get(), key);
        ASSERT_NE(alert->clickedButton(), nullptr) << key;
        EXPECT_EQ(alert->clickedButton()->text(), "Cancel") << key;
    }
}

TEST(AppDelegate, ALaterLaunchReopensOrHandsItsAddressesOn)
{
    DelegateRig rig;
    // Both addresses travel in one message and must reach openURLs in one call, without showing
    // the panel.
    rig.delegate->open(InstanceMessage{{"parleyminder://settings/models", "parleyminder://account"}});
    EXPECT_EQ(rig.calls, QStringList{"open parleyminder://settings/models parleyminder://account"});
    EXPECT_FALSE(rig.model->isPanelVisible());
    // A message without addresses means reopen. It shows the panel instead of toggling it, so
    // repeating it changes nothing.
    rig.delegate->open(InstanceMessage{});
    EXPECT_TRUE(rig.model->isPanelVisible()) << "reopen shows the Mini Recorder";
    rig.delegate->open(InstanceMessage{});
    EXPECT_TRUE(rig.model->isPanelVisible()) << "a second reopen doesn't hide it";
}

} // namespace
} // namespace pm
