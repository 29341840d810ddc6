/*
 * Runs one sign-in from typed drafts to a shown account and follows the token through the confirm
 * reply, the keyring and the header of the account read. An in-process server answers the HTTP
 * requests by path, and the model under test gets its transport from it. The model works
 * asynchronously, so the test spins until `pending` and later `view` hold a value before it looks
 * at the requests, which it reads in order of arrival: start, confirm, account read.
 */
#include "Account/ParleyminderAccountModel.h"
#include "App/AppSettings.h"
#include "App/AppSettingsTestSupport.h"
#include "Core/ParleyminderAddresses.h"
#include "Foundation/Clock.h"
#include "Models/CatalogFixture.h"
#include "Models/KeychainStorage.h"
#include "Models/LoopbackGateway.h"

#include "Support/Keyring.h"
#include "Support/QtPrinters.h"
#include "Support/SpinUntil.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace pm;
using namespace pm::test;
using State = ParleyminderAccountModel::State;

// The whole sign-in against a gateway on a loopback port, with the token in the real keyring.
TEST(AccountKeyring, ASignInSavesTheTokenInTheKeyringAndReadsTheAccountWithIt)
{
    if (const std::optional<QString> reason = Keyring::missing())
        GTEST_SKIP() << reason->toStdString();
    const QString service = keychainService(Credential::account);
    const QString variable = environmentVariable(Credential::account);
    // Starts from an empty slot: a token left by a run that ended at a failed ASSERT, before the
    // last line, would otherwise be there at the start.
    Keyring::clear(service, variable);

    LoopbackGateway gateway([](const LoopbackServer::Request& request) {
        const QByteArray path = QUrl(QString::fromLatin1(request.target)).path().toLatin1();
        if (path.endsWith("/auth/start"))
            return LoopbackServer::reply(200, R"({"pending":"p-1","secret":"s-1"})");
        if (path.endsWith("/auth/confirm"))
            return LoopbackServer::reply(200, R"({"status":"signed-in","token":"tok-keyring","account":"a","email":""})");
        if (path.endsWith("/v1/account"))
            return LoopbackServer::reply(200, R"({"id":"a","email":"ann@example.com","currency":"EUR","balance":4.2,)"
                                              R"("held":0,"available":4.2,"grants":0})");
        return LoopbackServer::reply(404, "{}");
    });
    CatalogFolder folder;
    ModelCatalog catalog(folder.store(), gateway.transport(), std::nullopt, CredentialStore{std::make_shared<MemorySecrets>(), {}},
                         [](ActivityEntry::Level, const QString&, const std::optional<QString>&) {});
    AppSettings settings(freshSuite(), [] { return QString(); });
    QStringList log;
    // Holds a reference to `log` and a pointer to the folder's clock, so both are declared before
    // the model and outlive it.
    ParleyminderAccountModel::Services services;
    services.log = [&log](ActivityEntry::Level, const QString& message, const std::optional<QString>& details) {
        log.append(message + QStringLiteral(" / ") + details.value_or(QString()));
    };
    services.signedIn = [] {};
    services.locateClaudeCode = [](const QString&) { return std::optional<QString>(QStringLiteral("/usr/bin/claude")); };
    services.clock = &folder.clock;
    ParleyminderAccountModel model(ParleyminderGateway(ParleyminderAddresses::address(), gateway.transport()),
                                   CredentialStore{std::make_shared<KeychainStorage>(), {}}, catalog, settings, services);
    model.refresh();

    // The blanks and capitals are there to be cleaned: the request must carry the email trimmed
    // and in lower case, and the referral trimmed with its capital kept.
    model.setEmailDraft(QStringLiteral("  Ann@Example.COM "));
    model.setReferralDraft(QStringLiteral(" R1 "));
    model.signIn();
    // Checked before any spinning: signIn() itself sets the state and writes the log line, ahead
    // of the server's answer.
    EXPECT_EQ(model.state(), State::waiting("ann@example.com"));
    EXPECT_EQ(log.value(0), "Signing in to Parleyminder / A code is being sent to ann@example.com");
    ASSERT_TRUE(spinUntil([&] { return model.pending().has_value(); }));
    const QJsonObject start = QJsonDocument::fromJson(gateway.server().requests().value(0).body).object();
    EXPECT_EQ(start, (QJsonObject{{"email", "ann@example.com"}, {"label", ParleyminderGateway::computerLabel()},
                                  {"referral", "R1"}}));

    model.setCodeDraft(QStringLiteral("123 456"));
    model.confirmSignIn();
    ASSERT_TRUE(spinUntil([&] { return model.view().has_value(); }));
    // The blank typed in the middle of the code is gone from the request: 123 456 goes out as
    // 123456.
    EXPECT_EQ(QJsonDocument::fromJson(gateway.server().requests().value(1).body).object().value("code"), "123456");
    // Looks the token up by its attributes from outside the model, which shows that it reached the
    // keyring and not just memory.
    EXPECT_EQ(Keyring::secretTool({"lookup", "service", service, "account", variable}), "tok-keyring");
    EXPECT_EQ(settings.accountEmail(), "ann@example.com");
    const LoopbackServer::Request read = gateway.server().requests().value(2);
    EXPECT_TRUE(read.target.endsWith("/v1/account"));
    EXPECT_EQ(read.headers.value("authorization"), "Bearer tok-keyring");
    EXPECT_TRUE(log.contains("Signed in to Parleyminder / This computer's token is saved in the keyring"));
    Keyring::clear(service, variable);
}
