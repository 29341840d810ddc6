/*
 * Checks how a model choice, the efforts and OpenRouter's region are stored, by writing values and
 * comparing both the stored text and what is read back. The region's checks run on a throw-away
 * defaults suite, where a new settings object or launch stands for the next start of the program.
 */
#include "SelfTests/Models/ModelSavingChecks.h"

#include "App/AppSettings.h"
#include "Core/SettingsKeys.h"
#include "Models/Effort.h"
#include "Models/ModelChoice.h"
#include "Platform/UserDefaults.h"
#include "SelfTests/Models/ThrowAwayDefaults.h"

namespace pm {

void ModelSavingChecks::checkSaving()
{
    const QByteArray encoded = ModelChoice{Route::claudeCode, QStringLiteral("opus")}.encoded();
    const QString text = QString::fromUtf8(encoded);
    // JSON gives an object's members no order, so both orders pass; spaces or further members
    // would not.
    check(text == QStringLiteral(R"({"route":"claudeCode","model":"opus"})")
              || text == QStringLiteral(R"({"model":"opus","route":"claudeCode"})"),
          QStringLiteral("a model choice is saved as its route and model id"), text);
    const std::optional<ModelChoice> decoded = ModelChoice::decode(encoded);
    check(decoded && decoded->route == Route::claudeCode && decoded->model == QStringLiteral("opus"),
          QStringLiteral("and read back"));
    QStringList raw;
    for (const Effort effort : allCases<Effort>())
        raw.append(rawValue(effort));
    // The order counts as well as the words: allCases has to run from the lowest effort to the
    // highest.
    check(raw == QStringList{"none", "minimal", "low", "medium", "high", "xhigh", "max"},
          QStringLiteral("efforts are saved as the APIs name them"));
    check(title(Effort::xhigh) == QStringLiteral("Extra High") && title(Effort::off) == QStringLiteral("None"),
          QStringLiteral("and shown with their titles"));

    const auto suite = isolatedDefaults();
    const std::unique_ptr<AppSettings> first = suite->settings();
    check(first->openRouterRegion() == OpenRouterAPI::Region::global,
          QStringLiteral("OpenRouter's region is Global unless changed"));
    first->setOpenRouterRegion(OpenRouterAPI::Region::europe);
    check(suite->settings()->openRouterRegion() == OpenRouterAPI::Region::europe
              && suite->launch()->string(QLatin1String(SettingsKeys::openRouterRegion)) == QStringLiteral("europe"),
          QStringLiteral("a region chosen is saved, as allowed_data_regions names it"));
    // Written past AppSettings, whose setter takes a Region. It replaces "europe", so a Global
    // read below can come only from the fallback.
    suite->launch()->setString(QLatin1String(SettingsKeys::openRouterRegion), QStringLiteral("mars"));
    check(suite->settings()->openRouterRegion() == OpenRouterAPI::Region::global,
          QStringLiteral("a region this version doesn't know reads as Global"));
}

} // namespace pm
