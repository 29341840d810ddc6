/*
 * Pins the values used to reach OpenRouter and the app's own server. A table of regions is walked
 * in the order of allCases, taking each region to its raw value, names and host, then back from
 * raw value and host to the region. The other tests build the expected addresses from the AppInfo
 * hosts and share no state.
 */
#include "Models/OpenRouterAPI.h"
#include "Core/ParleyminderAddresses.h"

#include "Core/AppInfo.h"

#include <gtest/gtest.h>

using namespace pm;
using Region = OpenRouterAPI::Region;

// inSentence carries its own article, so "the United States" can be dropped into a message as it
// stands.
struct RegionCase {
    Region region;
    const char* raw;
    const char* title;
    const char* inSentence;
    const char* host;
};

TEST(OpenRouterAPI, RegionTable)
{
    const RegionCase cases[] = {
        {Region::global, "global", "Global", "the Global region", AppInfo::kOpenRouterHost},
        {Region::europe, "europe", "Europe", "Europe", AppInfo::kOpenRouterEuropeHost},
        {Region::unitedStates, "us", "United States", "the United States", AppInfo::kOpenRouterUnitedStatesHost},
    };
    // Stops before the loop when a region lacks a row, since the loop indexes cases by the size of
    // allCases.
    ASSERT_EQ(allCases<Region>().size(), std::size(cases));
    for (qsizetype i = 0; i < allCases<Region>().size(); ++i) {
        const RegionCase& c = cases[i];
        EXPECT_EQ(allCases<Region>()[i], c.region);
        EXPECT_EQ(rawValue(c.region), c.raw);
        EXPECT_EQ(fromRaw<Region>(c.raw), c.region);
        EXPECT_EQ(title(c.region), c.title);
        EXPECT_EQ(inSentence(c.region), c.inSentence);
        EXPECT_EQ(host(c.region), c.host);
        // Lookup by host ignores capitals, unlike lookup by raw value, where "US" fails below.
        EXPECT_EQ(OpenRouterAPI::regionFromHost(QString::fromLatin1(c.host).toUpper()), c.region);
        if (c.region != Region::global) {
            EXPECT_EQ(address(c.region).toString(), QStringLiteral("https://%1/api/v1").arg(c.host));
        }
    }
    EXPECT_EQ(address(Region::global), OpenRouterAPI::address());
    EXPECT_FALSE(fromRaw<Region>("US"));
    EXPECT_FALSE(fromRaw<Region>("eu"));
    EXPECT_FALSE(fromRaw<Region>("unitedStates"));
    EXPECT_FALSE(OpenRouterAPI::regionFromHost("example.com"));
    // The whole host must match: a known host with a leading x belongs to no region.
    EXPECT_FALSE(OpenRouterAPI::regionFromHost(QStringLiteral("x") + AppInfo::kOpenRouterEuropeHost));
}

TEST(OpenRouterAPI, FixedAddressesAndAttribution)
{
    const QString main = QStringLiteral("https://") + AppInfo::kOpenRouterHost;
    EXPECT_EQ(OpenRouterAPI::address().toString(), main + "/api/v1");
    EXPECT_EQ(OpenRouterAPI::creditsPage().toString(), main + "/settings/credits");
    EXPECT_EQ(OpenRouterAPI::keysPage().toString(), main + "/settings/keys");
    EXPECT_EQ(OpenRouterAPI::privacyPage().toString(), main + "/settings/privacy");
    EXPECT_EQ(OpenRouterAPI::attribution(), (QMap<QString, QString>{{"X-OpenRouter-Title", "Parleyminder"}}));
}

TEST(ParleyminderAddresses, AddressesAndSite)
{
    EXPECT_EQ(ParleyminderAddresses::address(), ParleyminderAddresses::server());
    EXPECT_EQ(ParleyminderAddresses::server().scheme(), "https");
    // Stripping the trailing slash keeps a base that ends in one from giving "//v1".
    EXPECT_EQ(ParleyminderAddresses::apiAddress().toString(),
              ParleyminderAddresses::address().toString(QUrl::StripTrailingSlash) + "/v1");
    EXPECT_EQ(ParleyminderAddresses::siteURL(), QStringLiteral("https://") + AppInfo::kSiteAddress);
}
