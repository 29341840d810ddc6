#pragma once
// What the model browser's checks share: a real catalog over list files written into its own
// cache folder, settings and refused options in suites of their own, and a route check over
// keys kept in memory and a Claude Code tool that is found or not.
// Header-only; the test thread.

#include "App/AppSettings.h"
#include "App/AppSettingsTestSupport.h"
#include "Models/CatalogFixture.h"
#include "Models/MemorySecrets.h"
#include "Transcription/SpeechOptionRefusals.h"
#include "UI/ModelBrowser.h"
#include "UI/ModelBrowserState.h"

namespace pm::test {

// The check of the routes sees these keys and, when asked to, the Claude Code tool.
inline ModelBrowserState::MakeFactory routeCheck(QList<Credential> keys, bool claudeCode = false)
{
    return [keys, claudeCode](const QString& claudePath) {
        QHash<Credential, QString> secrets;
        for (const Credential key : keys)
            secrets.insert(key, QStringLiteral("key"));
        EngineFactory factory;
        factory.credentials = {std::make_shared<MemorySecrets>(secrets), {}};
        factory.claudePath = claudePath;
        factory.locateClaudeCode = [claudeCode](const QString&) {
            return claudeCode ? std::optional(QStringLiteral("/usr/local/bin/claude")) : std::nullopt;
        };
        return factory;
    };
}

struct BrowserFixture {
    OfflineCatalog catalog;
    AppSettings settings{freshSuite()};
    SpeechOptionRefusals refusals{freshSuite()};

    void write(const ModelCatalogStore::File& file, const QByteArray& bytes) { catalog.write(file, bytes); }
    ModelBrowser::Services services(QList<Credential> keys, bool claudeCode = false)
    {
        return {&refusals, routeCheck(std::move(keys), claudeCode)};
    }
};

} // namespace pm::test
