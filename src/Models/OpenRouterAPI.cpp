/*
 * Supplies the fixed half of OpenRouterAPI: its web addresses, the header that names the
 * application, and the texts, host and API base of each data region. The addresses and the header
 * are function-local statics, built on first call and handed out by reference, so threads share
 * one copy and the language makes its creation happen once. regionFromHost() goes the other way,
 * from a host back to a region, by walking allCases() and asking host() for each entry.
 */
#include "Models/OpenRouterAPI.h"

#include "Core/AppInfo.h"
#include "Foundation/WebAddress.h"

#include <QCoreApplication>

namespace pm {

namespace {

using Region = OpenRouterAPI::Region;

// The path is joined straight to the host, so it must begin with a slash.
QUrl onMainHost(const char* path)
{
    return WebAddress::fixed(QStringLiteral("https://") + QLatin1String(AppInfo::kOpenRouterHost)
                             + QLatin1String(path));
}

} // namespace

const QUrl& OpenRouterAPI::address()
{
    static const QUrl url = onMainHost("/api/v1");
    return url;
}

const QUrl& OpenRouterAPI::creditsPage()
{
    static const QUrl url = onMainHost("/settings/credits");
    return url;
}

const QUrl& OpenRouterAPI::keysPage()
{
    static const QUrl url = onMainHost("/settings/keys");
    return url;
}

const QUrl& OpenRouterAPI::privacyPage()
{
    static const QUrl url = onMainHost("/settings/privacy");
    return url;
}

const QMap<QString, QString>& OpenRouterAPI::attribution()
{
    static const QMap<QString, QString> headers{
        {QStringLiteral("X-OpenRouter-Title"), QLatin1String(AppInfo::kName)}};
    return headers;
}

// The whole text is compared, so a scheme, a path or a stray space around the host makes the
// search come back empty.
std::optional<Region> OpenRouterAPI::regionFromHost(const QString& text)
{
    for (const Region region : allCases<Region>()) {
        if (host(region).compare(text, Qt::CaseInsensitive) == 0)
            return region;
    }
    return std::nullopt;
}

QString rawValue(Region region)
{
    switch (region) {
    case Region::global: return QStringLiteral("global");
    case Region::europe: return QStringLiteral("europe");
    // This raw value is shorter than the enumerator's name, so it can't be derived from that name.
    case Region::unitedStates: return QStringLiteral("us");
    }
    return {};
}

QString title(Region region)
{
    switch (region) {
    case Region::global:
        //: OpenRouter's region that routes anywhere
        return QCoreApplication::translate("OpenRouterAPI", "Global");
    case Region::europe:
        //: OpenRouter's region
        return QCoreApplication::translate("OpenRouterAPI", "Europe");
    case Region::unitedStates:
        //: OpenRouter's region
        return QCoreApplication::translate("OpenRouterAPI", "United States");
    }
    return {};
}

// The article belongs to the translated text: title() gives "United States" where this gives "the
// United States". A sentence built around it must not add its own.
QString inSentence(Region region)
{
    switch (region) {
    case Region::global:
        //: OpenRouter's region inside a sentence, after "in": "not offered in the Global region"
        return QCoreApplication::translate("OpenRouterAPI", "the Global region");
    // The third argument sets this entry apart from the "Europe" of title(), which has the same
    // context and source text, so the two can be translated differently.
    case Region::europe:
        //: OpenRouter's region
        return QCoreApplication::translate("OpenRouterAPI", "Europe", "in a sentence");
    case Region::unitedStates:
        //: OpenRouter's region inside a sentence, after "in": "may only be used in the United States"
        return QCoreApplication::translate("OpenRouterAPI", "the United States");
    }
    return {};
}

QString host(Region region)
{
    switch (region) {
    case Region::global: return QLatin1String(AppInfo::kOpenRouterHost);
    case Region::europe: return QLatin1String(AppInfo::kOpenRouterEuropeHost);
    case Region::unitedStates: return QLatin1String(AppInfo::kOpenRouterUnitedStatesHost);
    }
    return {};
}

QUrl address(Region region)
{
    if (region == Region::global)
        return OpenRouterAPI::address();
    static const QUrl europe = WebAddress::fixed(QStringLiteral("https://%1/api/v1").arg(host(Region::europe)));
    static const QUrl unitedStates
        = WebAddress::fixed(QStringLiteral("https://%1/api/v1").arg(host(Region::unitedStates)));
    // Whatever is neither global nor europe gets the United States address, so a region added to
    // the enum needs its own branch here.
    return region == Region::europe ? europe : unitedStates;
}

// The order here is the search order of regionFromHost(), and a region left out of the list could
// not be found by its host.
template <>
QList<Region> allCases<Region>()
{
    return {Region::global, Region::europe, Region::unitedStates};
}

QString rawValue(OpenRouterAPI::ModelList list)
{
    switch (list) {
    case OpenRouterAPI::ModelList::transcription: return QStringLiteral("transcription");
    case OpenRouterAPI::ModelList::text: return QStringLiteral("text");
    }
    return {};
}

template <>
QList<OpenRouterAPI::ModelList> allCases<OpenRouterAPI::ModelList>()
{
    return {OpenRouterAPI::ModelList::transcription, OpenRouterAPI::ModelList::text};
}

} // namespace pm
