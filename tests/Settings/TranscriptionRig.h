#pragma once
// What the Transcription tab's checks share: settings and refusals in suites of their own, a
// catalog whose speech table (written at test time) knows an OpenRouter model that answers
// within 10 minutes and one that failed a recent check, and the tab over them with the
// activity entries it records. Header-only; the test thread.

#include "App/AppSettings.h"
#include "App/AppSettingsTestSupport.h"
#include "Models/CatalogFixture.h"
#include "Settings/TranscriptionSettingsView.h"
#include "Transcription/SpeechOptionRefusals.h"

#include <memory>

namespace pm::test {

inline const ModelChoice kEar{Route::openRouter, QStringLiteral("acme/ear")};
inline const ModelChoice kFlaky{Route::openRouter, QStringLiteral("acme/flaky")};

struct TranscriptionRig {
    OfflineCatalog lists;
    ModelCatalog* catalog = nullptr;
    AppSettings settings{freshSuite(), noAccountName};
    SpeechOptionRefusals refusals{freshSuite()};
    QList<std::pair<ActivityEntry::Level, QString>> entries;
    std::unique_ptr<TranscriptionSettingsView> view;

    TranscriptionRig()
    {
        lists.write(ModelCatalogStore::File::speechModels(),
                    R"({"updated":"2026-11-30","models":{)"
                    R"("acme/ear":{"speakers":true,"timestamps":"word","keyterms":true,"longestClip":600},)"
                    R"("acme/flaky":{"speakers":true,"timestamps":"word","longestClip":600,)"
                    R"("warning":{"error":"503: No endpoints found","since":"2026-11-01"}},)"
                    R"(")" + QByteArray(ModelCatalog::kGeminiTranscriptionModel)
                        + R"(":{"warning":{"error":"503: No endpoints found","since":"2026-11-01"}}}})");
        catalog = &lists.make();
        settings.setTranscriptionModel(kEar);
    }

    TranscriptionSettingsView& make()
    {
        view = std::make_unique<TranscriptionSettingsView>(
            settings, *catalog, refusals, [] { return false; },
            [this](ActivityEntry::Level level, const QString& message, const std::optional<QString>&) {
                entries.append({level, message});
            });
        return *view;
    }
};

} // namespace pm::test
