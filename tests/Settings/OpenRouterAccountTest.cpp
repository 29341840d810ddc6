/*
 * Drives an OpenRouterAccount against a loopback HTTP server, with secrets in memory, a browser
 * played by a callback and, for the timeout, a countdown fired by hand. A check sets up the rig's
 * answers, secrets and browser, makes an account, starts one action and waits with spinUntil for
 * the state it leads to. It then compares the shown texts, the stored key, the log entries and the
 * requests the server received. The last key state is remembered outside the account objects, so
 * accounts made one after another share it, and the rig's constructor clears it first. The rig has
 * to outlive its accounts, because their services call back into it.
 */
#include "Models/MemorySecrets.h"
#include "Platform/Secrets/KeychainPassword.h"
#include "Models/ProviderExchange.h"
#include "Settings/APIKeySettings.h"
#include "Settings/OpenRouterAccount.h"
#include "Settings/OpenRouterSectionValues.h"
#include "Support/BrowserConnection.h"
#include "Support/HeldStep.h"
#include "Support/LoopbackServer.h"
#include "Support/SpinUntil.h"

#include <QUrlQuery>
#include <gtest/gtest.h>
#include <mutex>

using namespace pm;
using namespace pm::test;

namespace {

using KeyState = OpenRouterAccount::KeyState;
using Region = OpenRouterAPI::Region;

// The figures agree with one another: a limit of 50 less 37.75 used leaves 12.25, which the first
// check expects as "$12.25 left of $50.00 this week".
const QByteArray kLimited =
    R"({"data":{"label":"Laptop","limit":50,"limit_remaining":12.25,"limit_reset":"weekly","usage":37.75}})";

// Giving each region its own prefix lets a check read from the request target which region was
// asked: Europe's key request arrives as "/eu/api/v1/key".
QString pathOf(Region region)
{
    switch (region) {
    case Region::europe: return QStringLiteral("/eu/api/v1");
    case Region::unitedStates: return QStringLiteral("/us/api/v1");
    // Global leaves the switch for the plain path below, which also gives the function a result
    // for a value outside the three cases.
    case Region::global: break;
    }
    return QStringLiteral("/api/v1");
}

// A log line in comparable form. The details stay optional in the comparison, so an entry without
// details differs from one whose details are an empty string.
struct AccountEntry {
    ActivityEntry::Level level;
    QString message;
    std::optional<QString> details;
    bool operator==(const AccountEntry&) const = default;
};

// A countdown the check fires by hand, from the listener's thread where it was started.
struct HandTimer {
    // Guards work and seconds, since the countdown is started on the listener's thread while the
    // test polls started() from its own.
    std::mutex mutex;
    std::function<void()> work;
    std::optional<double> seconds;

    // The returned function keeps a pointer to this timer, so the timer must outlive the account
    // using it. Its cancel does nothing: the work stays stored, and the test alone decides when it
    // runs.
    Countdowns::Start start()
    {
        return [this](double delay, std::function<void()> due) -> Countdowns::Cancel {
            const std::lock_guard lock(mutex);
            seconds = delay;
            work = std::move(due);
            return [] {};
        };
    }
    bool started()
    {
        const std::lock_guard lock(mutex);
        return bool(work);
    }
    // Wait for started() first, because calling an empty std::function throws. The work runs with
    // the mutex held, so it must not come back to this timer: std::mutex can't be locked twice by
    // one thread.
    void fire()
    {
        const std::lock_guard lock(mutex);
        work();
    }
};

// Secrets in memory that refuse every save while `refusing`, as a keyring without a default
// collection does.
class RefusingSecrets : public MemorySecrets {
public:
    // Throws before the base class is reached, so a refused save leaves the stored secrets as they
    // were. The failure carries the credential's environment variable, which ends up in the
    // message the user reads.
    void write(const std::optional<QString>& secret, Credential credential) override
    {
        if (refusing)
            throw KeychainPassword::Failure::noDefaultKeyring(1, environmentVariable(credential));
        MemorySecrets::write(secret, credential);
    }

    // Atomic so that a test can flip it whichever thread the saves run on.
    std::atomic<bool> refusing{false};
};

// OpenRouter on the loopback: each region's key endpoint under its own path, the code exchange.
struct AccountRig {
    // Guards keyAnswer and keyStatus, which the server's handler reads while a test replaces them.
    // These members stand before the server because the handler uses them: they exist before it
    // can run and are destroyed after it.
    std::mutex mutex;
    QByteArray keyAnswer = kLimited;
    int keyStatus = 200;
    // Null lets key requests through at once. A step set here must live until the held request has
    // been answered.
    std::atomic<HeldStep*> holdKey{nullptr};
    LoopbackServer server{[this](const LoopbackServer::Request& request) {
        // The code exchange is known by the end of its path and gets a fixed key. Other requests
        // count as key checks and get the current answer.
        if (request.target.endsWith("/auth/keys"))
            return LoopbackServer::reply(200, R"({"key":"sk-or-new"})");
        // Holding comes before the lock, so answer() can still be called while a request waits.
        // The reply is then the one in force when the step lets go.
        if (HeldStep* step = holdKey.load())
            step->hold();
        const std::lock_guard lock(mutex);
        return LoopbackServer::reply(keyStatus, keyAnswer);
    }};
    ProviderExchange exchange;
    // Shared by the accounts a rig makes, so a second account finds the key that was there for the
    // first, as a reopened tab would.
    std::shared_ptr<RefusingSecrets> secrets = std::make_shared<RefusingSecrets>();
    QHash<QString, QString> environment;
    QList<AccountEntry> entries;
    std::function<void(const QUrl&)> browser = [](const QUrl&) {};
    HandTimer timer;
    // Set it before make(), since services() looks at it once, while the account is being made.
    bool handTimer = false;

    AccountRig()
    {
        // Every check starts from a process that remembers no result.
        OpenRouterAccount forget(CredentialStore{std::make_shared<MemorySecrets>(), {}}, services());
        // This account's store holds no key, and refreshing it in that state drops the result an
        // earlier check left behind.
        forget.refresh();
    }

    // Status and body change under one lock, so a request can't get the new status with the old
    // body.
    void answer(int status, QByteArray body)
    {
        const std::lock_guard lock(mutex);
        keyStatus = status;
        keyAnswer = std::move(body);
    }

    OpenRouterAccount::Services services()
    {
        OpenRouterAccount::Services made;
        made.transport = exchange.transport;
        // Goes through the member at the time of the call, so a browser assigned after the account
        // was made is still the one opened.
        made.openBrowser = [this](const QUrl& address) { browser(address); };
        // The list of entries has no lock, so the log has to be called on the thread that reads
        // it.
        made.log = [this](ActivityEntry::Level level, const QString& message, const std::optional<QString>& details) {
            entries.append({level, message, details});
        };
        made.address = [this](Region region) { return server.url(pathOf(region)); };
        // Connecting has one address whatever the region, hence the exchange is expected at
        // "/api/v1/auth/keys".
        made.connectAddress = server.url("/api/v1");
        if (handTimer)
            made.startTimer = timer.start();
        return made;
    }

    // Makes an account as opening the tab does: built on the rig's secrets, then refreshed. That
    // reads the saved key and the remembered result but sends no request.
    std::unique_ptr<OpenRouterAccount> make()
    {
        auto account = std::make_unique<OpenRouterAccount>(CredentialStore{secrets, environment}, services());
        account->refresh();
        return account;
    }

    QList<QByteArray> targets() const
    {
        QList<QByteArray> all;
        for (const LoopbackServer::Request& request : server.requests())
            all.append(request.method + " " + request.target);
        return all;
    }
};

// Starts a check and waits for its outcome, checked or failed. The state must turn to checking
// before checkKey() returns; otherwise the wait could end at once on the result of an earlier
// check.
KeyState checkedState(OpenRouterAccount& account)
{
    account.checkKey();
    EXPECT_EQ(account.keyState().kind, KeyState::Kind::checking);
    EXPECT_TRUE(spinUntil([&] { return account.keyState().kind != KeyState::Kind::checking; }));
    return account.keyState();
}

// The callback is a whole URL percent-encoded inside the address's query, so it is decoded fully
// before it is parsed for its port.
quint16 callbackPort(const QUrl& address)
{
    return quint16(QUrl(QUrlQuery(address).queryItemValue("callback_url", QUrl::FullyDecoded)).port());
}

// A browser in which the user approves at once: OpenRouter sends it back with a code.
void approvingBrowser(const QUrl& address)
{
    BrowserConnection browser(callbackPort(address));
    // The assertion returns from this function alone. When the connection is refused, the calling
    // test is marked as failed but still runs on into its own waits.
    ASSERT_TRUE(browser.isConnected());
    browser.send("GET /callback?code=c0de HTTP/1.1\r\nHost: localhost\r\n\r\n");
    browser.answer();
}

} // namespace

// Takes one key through three answers: a weekly limit, no limit, and a refusal. The counts show
// that a request goes out when a check is asked for and not when a tab opens.
TEST(OpenRouterAccount, CheckingAKeyAsksOnceAndShowsItsSpending)
{
    AccountRig rig;
    rig.secrets->write(QStringLiteral("sk-or-1"), Credential::openRouter);
    auto account = rig.make();
    EXPECT_EQ(account->keyState(), KeyState::unknown());
    EXPECT_TRUE(rig.server.requests().isEmpty()) << "opening the tab asks nothing";
    EXPECT_EQ(OpenRouterSectionValues::of(*account, Region::global).statusText, "Key saved in the keyring");

    ASSERT_EQ(checkedState(*account).kind, KeyState::Kind::checked);
    ASSERT_EQ(rig.server.requests().size(), 1);
    EXPECT_EQ(rig.targets(), (QList<QByteArray>{"GET /api/v1/key"}));
    EXPECT_EQ(rig.server.requests().first().headers.value("authorization"), "Bearer sk-or-1");
    const OpenRouterSectionValues shown = OpenRouterSectionValues::of(*account, Region::global);
    EXPECT_EQ(shown.status, OpenRouterSectionValues::Status::connected);
    EXPECT_EQ(shown.statusText, "Connected");
    EXPECT_EQ(shown.label, "Laptop");
    EXPECT_EQ(shown.summary, "$12.25 left of $50.00 this week");
    EXPECT_EQ(shown.regionWarning, std::nullopt);

    // A null limit means the key has none, so the summary starts with "None" and gives just what
    // was used.
    rig.answer(200, R"({"data":{"label":"Desk","limit":null,"usage":3.5}})");
    checkedState(*account);
    EXPECT_EQ(OpenRouterSectionValues::of(*account, Region::global).summary, "None · $3.50 used");

    rig.answer(401, R"({"error":{"code":401,"message":"User not found."}})");
    const KeyState failed = checkedState(*account);
    ASSERT_EQ(failed.kind, KeyState::Kind::failed);
    EXPECT_FALSE(failed.message.isEmpty());
    // After a refusal the status falls back from "Connected" to where the key is kept, because the
    // key itself is still saved.
    EXPECT_EQ(OpenRouterSectionValues::of(*account, Region::global).statusText, "Key saved in the keyring");

    const qsizetype asked = rig.server.requests().size();
    auto reopened = rig.make();
    EXPECT_EQ(reopened->keyState(), failed) << "a new tab shows the last result";
    EXPECT_EQ(rig.server.requests().size(), asked) << "without a request";
}

TEST(OpenRouterAccount, AKeyLimitedToARegionOffersItAndIsCheckedThere)
{
    AccountRig rig;
    rig.secrets->write(QStringLiteral("sk-or-eu"), Credential::openRouter);
    auto account = rig.make();
    account->regionChanged(Region::europe);
    account->regionChanged(Region::global);
    EXPECT_TRUE(rig.server.requests().isEmpty()) << "a region change while nothing was checked asks nothing";

    rig.answer(200, R"({"data":{"label":"EU","limit":null,"usage":0,"allowed_data_regions":["europe"]}})");
    checkedState(*account);
    const OpenRouterSectionValues global = OpenRouterSectionValues::of(*account, Region::global);
    EXPECT_EQ(global.regionWarning, std::optional<QString>("This key may only be used in Europe."));
    // Asserted rather than expected, as the next line dereferences the choice.
    ASSERT_EQ(global.warningRegionChoice, Region::europe);
    EXPECT_EQ(OpenRouterSectionValues::useTitle(*global.warningRegionChoice), "Use Europe");

    // Once a result is there, a new region repeats the check at that region's address. The old
    // result must give way at once: if it stayed, the wait would end early and the second target
    // would be missing.
    account->regionChanged(Region::europe);
    ASSERT_TRUE(spinUntil([&] { return account->keyState().kind == KeyState::Kind::checked; }));
    EXPECT_EQ(rig.targets(), (QList<QByteArray>{"GET /api/v1/key", "GET /eu/api/v1/key"}));
    EXPECT_EQ(OpenRouterSectionValues::of(*account, Region::europe).regionWarning, std::nullopt);
}

TEST(OpenRouterAccount, RegionWarningsNameTheAllowedRegionsAsAChoice)
{
    // No list at all means no restriction, while an empty list rules out every region. The last
    // case's mid(0, 1) cuts three regions down to Global, so the chosen United States falls
    // outside it.
    const struct {
        std::optional<QList<Region>> allowed;
        Region chosen;
        std::optional<QString> warning;
    } cases[] = {
        {std::nullopt, Region::global, std::nullopt},
        {QList<Region>{Region::global, Region::europe}, Region::europe, std::nullopt},
        {QList<Region>{}, Region::global, QString("This key may not be used in any region.")},
        {QList<Region>{Region::europe, Region::unitedStates}, Region::global,
         QString("This key may only be used in Europe or the United States.")},
        {QList<Region>{Region::global, Region::europe, Region::unitedStates}.mid(0, 1), Region::unitedStates,
         QString("This key may only be used in the Global region.")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OpenRouterSectionValues::regionWarningText(c.allowed, c.chosen), c.warning);
}

TEST(OpenRouterAccount, ConnectingSavesTheNewKeyAndChecksIt)
{
    AccountRig rig;
    rig.browser = approvingBrowser;
    auto account = rig.make();
    EXPECT_EQ(OpenRouterSectionValues::of(*account, Region::global).connectTitle, "Connect OpenRouter…");
    account->connect();
    EXPECT_TRUE(account->isConnecting());
    ASSERT_TRUE(spinUntil([&] { return !account->isConnecting(); }));
    // A second wait, because the saved key is checked after the connection has ended. The check's
    // request carries the new key, which shows that the exchange's result was taken over.
    ASSERT_TRUE(spinUntil([&] { return account->keyState().kind == KeyState::Kind::checked; }));

    EXPECT_EQ(rig.secrets->read(Credential::openRouter), std::optional<QString>("sk-or-new"));
    EXPECT_EQ(rig.targets(), (QList<QByteArray>{"POST /api/v1/auth/keys", "GET /api/v1/key"}));
    EXPECT_EQ(rig.server.requests().last().headers.value("authorization"), "Bearer sk-or-new");
    EXPECT_EQ(rig.entries,
              (QList<AccountEntry>{{ActivityEntry::Level::info, "Connecting OpenRouter", "Waiting for the approval in the browser"},
                            {ActivityEntry::Level::info, "OpenRouter connected", "Its key is saved in the keyring"}}));
    EXPECT_EQ(account->errorMessage(), std::nullopt);
    EXPECT_EQ(OpenRouterSectionValues::of(*account, Region::global).connectTitle, "Connect Again…");
}

TEST(OpenRouterAccount, ANewKeyTheKeyringRefusesWaitsInTheKeysField)
{
    AccountRig rig;
    rig.secrets->refusing = true;
    rig.browser = approvingBrowser;
    auto account = rig.make();
    account->connect();
    ASSERT_TRUE(spinUntil([&] { return !account->isConnecting(); }));

    const QString message = "No default keyring is set up: create or unlock one in the desktop's passwords app, or "
                             "set OPENROUTER_API_KEY";
    EXPECT_EQ(account->errorMessage(), std::optional<QString>(message));
    EXPECT_EQ(rig.entries.last(), (AccountEntry{ActivityEntry::Level::error, "OpenRouter couldn't be connected", message}));
    // The keyring has nothing, so the field's draft is where the user can still get at the new
    // key. Without it the approval in the browser would have to be repeated.
    EXPECT_EQ(account->key().draft(), "sk-or-new");
    EXPECT_FALSE(rig.secrets->exists(Credential::openRouter));

    // From here the keyring accepts saves, and the draft goes the same way as a key typed by hand.
    rig.secrets->refusing = false;
    ASSERT_TRUE(account->key().canSave());
    account->key().save();
    ASSERT_TRUE(spinUntil([&] { return !account->key().isWriting(); }));
    EXPECT_EQ(rig.secrets->read(Credential::openRouter), std::optional<QString>("sk-or-new"));
    EXPECT_EQ(account->key().draft(), "");
    // The saved key is checked against the rig's server, which must outlive the check.
    EXPECT_TRUE(spinUntil([&] { return account->keyState().kind == KeyState::Kind::checked; }));
}

TEST(OpenRouterAccount, ACancelledConnectionClosesItsPortAndShowsNothing)
{
    AccountRig rig;
    std::optional<quint16> port;
    // Notes the port and sends nothing back, so the connection stays open until it is cancelled.
    rig.browser = [&port](const QUrl& address) { port = callbackPort(address); };
    auto account = rig.make();
    account->connect();
    // A second connect while one is under way has no effect: the log below holds a single
    // "Connecting OpenRouter".
    account->connect();
    ASSERT_TRUE(spinUntil([&] { return port.has_value(); }));
    account->cancelConnection();
    ASSERT_TRUE(spinUntil([&] { return !account->isConnecting(); }));

    EXPECT_EQ(account->errorMessage(), std::nullopt);
    EXPECT_FALSE(BrowserConnection(*port).isConnected());
    EXPECT_EQ(rig.entries,
              (QList<AccountEntry>{{ActivityEntry::Level::info, "Connecting OpenRouter", "Waiting for the approval in the browser"},
                            {ActivityEntry::Level::info, "Connecting OpenRouter was cancelled", std::nullopt}}));
    // No code came back, so there was nothing to exchange and no key to check.
    EXPECT_TRUE(rig.server.requests().isEmpty());
}

// The rig's default browser does nothing, and the hand timer makes the ten minutes pass at once.
TEST(OpenRouterAccount, ABrowserThatNeverReturnsEndsTheConnectionAfterTenMinutes)
{
    AccountRig rig;
    rig.handTimer = true;
    auto account = rig.make();
    account->connect();
    ASSERT_TRUE(spinUntil([&] { return rig.timer.started(); }));
    // 600 seconds are the 10 minutes the message names. Reading without the lock works here
    // because started() has already seen the work under it, and seconds was written just before.
    EXPECT_EQ(rig.timer.seconds, std::optional<double>(600));
    rig.timer.fire();
    ASSERT_TRUE(spinUntil([&] { return !account->isConnecting(); }));

    const QString message = "OpenRouter didn't send your browser back to Parleyminder within 10 minutes. Try Connect "
                            "OpenRouter… again.";
    EXPECT_EQ(account->errorMessage(), std::optional<QString>(message));
    EXPECT_EQ(rig.entries.last(), (AccountEntry{ActivityEntry::Level::error, "OpenRouter couldn't be connected", message}));
}

TEST(OpenRouterAccount, ACheckOutlivingItsTabIsWhatTheNextTabShows)
{
    AccountRig rig;
    rig.secrets->write(QStringLiteral("sk-or-1"), Credential::openRouter);
    HeldStep answer;
    rig.holdKey = &answer;
    auto account = rig.make();
    account->checkKey();
    // The first check is still unanswered. This account shows unknown, not checking, because what
    // is remembered changes when a result arrives and not when a check starts.
    auto during = rig.make();
    EXPECT_EQ(during->keyState(), KeyState::unknown()) << "a tab made meanwhile shows what was remembered before";
    // The request must have reached the server before the account goes, so that it is destroyed
    // with its check really under way.
    ASSERT_TRUE(spinUntil([&] { return answer.started(); }));
    account.reset();
    answer.letGo();
    // Asked of the class, since the account that started the check no longer exists.
    ASSERT_TRUE(spinUntil([] { return OpenRouterAccount::lastKeyState().kind == KeyState::Kind::checked; }));
    EXPECT_EQ(rig.make()->keyState().status->label, "Laptop");
}
