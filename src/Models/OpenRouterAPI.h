#pragma once
// OpenRouter's fixed addresses, the header that names the application to it, and its
// data regions with their hosts. Constants made once on first use; any thread.

#include "Foundation/RawValue.h"

#include <QMap>
#include <QString>
#include <QUrl>
#include <optional>

namespace pm {

class OpenRouterAPI {
public:
    enum class Region { global, europe, unitedStates };

    // The Global region's API base.
    static const QUrl& address();
    static const QUrl& creditsPage();
    static const QUrl& keysPage();
    static const QUrl& privacyPage();
    // The headers that name the application, and no other.
    static const QMap<QString, QString>& attribution();

    // The first region, in case order, whose host equals the text without regard to case.
    static std::optional<Region> regionFromHost(const QString& host);
};

QString rawValue(OpenRouterAPI::Region region);
QString title(OpenRouterAPI::Region region);       // localized, for Settings
QString inSentence(OpenRouterAPI::Region region);  // localized, follows "in" in a sentence
QString host(OpenRouterAPI::Region region);
QUrl address(OpenRouterAPI::Region region);

template <>
QList<OpenRouterAPI::Region> allCases<OpenRouterAPI::Region>();

} // namespace pm
