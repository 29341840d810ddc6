#include "App/AppSettings.h"
#include "App/AppSettingsTestSupport.h"
#include "Models/CatalogFixture.h"
#include "Models/MemorySecrets.h"
#include "Models/ProviderExchange.h"
#include "Settings/APIKeyRow.h"
#include "Settings/APIKeySettings.h"
#include "Settings/ModelsSettingsView.h"
#include "Settings/SettingsPane.h"
#include "Support/LoopbackServer.h"
#include "Support/Screenshots.h"
#include "Support/SpinUntil.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <mutex>
#include <gtest/gtest.h>

using namespace pm;
using namespace pm::test;

namespace {

// The tab over secrets in memory shared with a catalog whose downloads go to a transport that
// counts them, OpenRouter on the loopback, and the environment given.
struct ModelsRig {
    std::mutex mutex;
    QByteArray keyAnswer =
        R"({"data":{"label":"Laptop","limit":50,"limit_remaining":12.25,"limit_reset":"weekly","usage":37.75}})";
    LoopbackServer openRouter{[this](const LoopbackServer::Request&) {
        const std::lock_guard lock(mutex);
        return LoopbackServer::reply(200, keyAnswer);
    }};
    ProviderExchange exchange;
    CatalogFolder folder;
    std::shared_ptr<MockTransport> downloads
        = std::make_shared<MockTransport>([](const HTTPRequest&, int) { return MockTransport::response(500); });
    std::shared_ptr<MemorySecrets> secrets = std::make_shared<MemorySecrets>();
    QHash<QString, QString> environment;
    std::unique_ptr<ModelCatalog> catalog;
    std::shared_ptr<UserDefaults> suite = freshSuite();
    AppSettings settings{suite, noAccountName};
    QStringList entries;
    std::unique_ptr<ModelsSettingsView> view;

    explicit ModelsRig(QHash<QString, QString> variables = {})
        : environment(std::move(variables))
    {
        catalog = std::make_unique<ModelCatalog>(folder.store(), downloads, std::nullopt,
                                                 CredentialStore{secrets, environment},
                                                 [](ActivityEntry::Level, const QString&, const std::optional<QString>&) {});
    }

    ModelsSettingsView& make()
    {
        ModelsSettingsView::Parts parts;
        parts.credentials = CredentialStore{secrets, environment};
        parts.openRouter.transport = exchange.transport;
        parts.openRouter.openBrowser = [](const QUrl&) {};
        parts.openRouter.address = [this](OpenRouterAPI::Region region) {
            return openRouter.url(region == OpenRouterAPI::Region::europe ? "/eu/api/v1" : "/api/v1");
        };
        parts.openRouter.connectAddress = openRouter.url("/api/v1");
        parts.log = [this](ActivityEntry::Level, const QString& message, const std::optional<QString>&) {
            entries.append(message);
        };
        parts.openRouter.log = parts.log;
        parts.openLink = [](const QUrl&) {};
        view = std::make_unique<ModelsSettingsView>(settings, *catalog, std::move(parts));
        return *view;
    }

    APIKeyRow& geminiRow() const
    {
        const QList<APIKeyRow*> rows = view->findChildren<APIKeyRow*>();
        for (APIKeyRow* row : rows) {
            const auto* section = qobject_cast<const QGroupBox*>(row->parentWidget());
            if (section && section->title() == "Google Gemini")
                return *row;
        }
        throw std::runtime_error("no Gemini row");
    }
};

// Shows the tab in its pane, as the window does, and takes it back when done.
struct ShownTab {
    SettingsPane pane;
    explicit ShownTab(QWidget& view)
        : pane(&view)
    {
        pane.show();
    }
    ~ShownTab() { pane.takeWidget(); }
};

} // namespace

TEST(ModelsSettingsView, SavingAGeminiKeyRefreshesItsListOnceAndRemovingFallsBackOrStops)
{
    const struct {
        QHash<QString, QString> environment;
        QString afterRemoval;
        int downloads;
    } cases[] = {
        {{{"GEMINI_API_KEY", "from-shell"}}, "GEMINI_API_KEY from the environment", 2},
        {{}, "None: add a key to use Gemini", 1},
    };
    for (const auto& c : cases) {
        ModelsRig rig(c.environment);
        ModelsSettingsView& view = rig.make();
        ShownTab shown(view);
        APIKeyRow& row = rig.geminiRow();
        row.field()->setFocus();
        QTest::keyClicks(row.field(), "  AIza-test-1 ");
        ASSERT_TRUE(spinUntil([&] { return row.saveButton()->isEnabled(); }));
        row.saveButton()->click();
        ASSERT_TRUE(spinUntil([&] { return rig.entries.contains("Gemini API key saved"); }));
        EXPECT_EQ(rig.secrets->read(Credential::gemini), std::optional<QString>("AIza-test-1"));
        EXPECT_TRUE(spinUntil([&] { return row.field()->placeholderText() == "Saved in the keyring"; }));
        ASSERT_TRUE(spinUntil([&] { return view.values().gemini.text == "The key saved here"; }));
        ASSERT_TRUE(spinUntil([&] { return rig.downloads->requests().size() == 1; }));

        row.removeButton()->click();
        ASSERT_TRUE(spinUntil([&] { return rig.entries.contains("Gemini API key removed"); }));
        ASSERT_TRUE(spinUntil([&] { return view.values().gemini.text == c.afterRemoval; }));
        EXPECT_EQ(view.values().gemini.warning, c.environment.isEmpty());
        EXPECT_TRUE(spinUntil([&] { return !row.shown().canRemove && !row.removeButton()->isEnabled(); }));
        ASSERT_TRUE(spinUntil([&] { return rig.downloads->requests().size() == c.downloads; }));
        EXPECT_EQ(rig.downloads->requests().size(), c.downloads) << "one forced refresh per change, none without a key";
    }
}

TEST(ModelsSettingsView, ShowsAConnectedOpenRouterAnEnvironmentKeyAndClaudeCode)
{
    const QString script = QDir::homePath() + "/bin/claude";
    QDir().mkpath(QDir::homePath() + "/bin");
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("#!/bin/sh\necho '2.1.0 (Claude Code)'\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    ModelsRig rig({{"ANTHROPIC_API_KEY", "sk-ant-env"}});
    rig.secrets->write(QStringLiteral("sk-or-1"), Credential::openRouter);
    rig.settings.setClaudePath("~/bin/claude");
    ModelsSettingsView& view = rig.make();
    ShownTab shown(view);
    view.openRouter().checkKey();
    ASSERT_TRUE(spinUntil([&] {
        return view.values().openRouter.status == OpenRouterSectionValues::Status::connected
            && view.values().claudeCode.text == "2.1.0 (Claude Code) · ~/bin/claude";
    }));
    EXPECT_EQ(view.values().openRouter.summary, "$12.25 left of $50.00 this week");
    EXPECT_EQ(view.values().anthropic.text, "ANTHROPIC_API_KEY from the environment");
    EXPECT_TRUE(view.values().gemini.warning);
    ASSERT_TRUE(spinUntil([&] { return shown.pane.paneHeight().value().has_value(); }));
    saveScreenshot(shown.pane, "settings-models");
}

TEST(ModelsSettingsView, UsingTheRegionAKeyIsLimitedToStoresItAndChecksThere)
{
    ModelsRig rig;
    rig.keyAnswer = R"({"data":{"label":"EU","limit":null,"usage":0,"allowed_data_regions":["europe"]}})";
    rig.secrets->write(QStringLiteral("sk-or-eu"), Credential::openRouter);
    ModelsSettingsView& view = rig.make();
    ShownTab shown(view);
    view.openRouter().checkKey();
    ASSERT_TRUE(spinUntil([&] { return view.values().openRouter.regionWarning.has_value(); }));
    EXPECT_EQ(*view.values().openRouter.regionWarning, "This key may only be used in Europe.");
    QPushButton* use = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        for (QPushButton* button : view.findChildren<QPushButton*>()) {
            if (button->text() == "Use Europe" && button->isVisibleTo(&view))
                use = button;
        }
        return use != nullptr;
    }));
    use->click();
    EXPECT_EQ(rig.suite->string("openRouterRegion"), std::optional<QString>("europe"));
    ASSERT_TRUE(spinUntil([&] {
        return rig.openRouter.requests().size() == 2 && view.values().openRouter.keyState.kind == OpenRouterAccount::KeyState::Kind::checked;
    }));
    EXPECT_EQ(rig.openRouter.requests().last().target, "/eu/api/v1/key");
    ASSERT_TRUE(spinUntil([&] { return !view.values().openRouter.regionWarning.has_value(); }));
}
