/*
 * Checks how web addresses are put together from a base, a path component and query values.
 */
#include "Foundation/WebAddress.h"

#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pm;

TEST(WebAddress, AppendsAPathComponentWithOneSlashBetween)
{
    // Just the second base ends in a slash, and the last component has a slash of its own. Neither
    // may lead to a doubled or an escaped slash.
    const struct {
        QUrl base;
        QString component;
        QString address;
    } cases[] = {
        {QUrl("https://api.example.com/api/v1"), "models", "https://api.example.com/api/v1/models"},
        {QUrl("https://api.example.com/v1/"), "models", "https://api.example.com/v1/models"},
        {QUrl("https://api.example.com"), "v1", "https://api.example.com/v1"},
        {QUrl("http://127.0.0.1:8080/api/v1"), "endpoints/zdr", "http://127.0.0.1:8080/api/v1/endpoints/zdr"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(WebAddress::appendingPath(test.base, test.component).toString(), test.address);
    // The path must come back with its last segment whole and no slash added at the end.
    EXPECT_EQ(WebAddress::fixed("https://example.com/v1beta").path(), "/v1beta");
    // Delimiters inside a value stay inside it.
    EXPECT_EQ(
        WebAddress::withQuery(QUrl("https://example.com/models"), {{"pageSize", "1000"}, {"pageToken", "a&b=c d"}})
            .toEncoded(),
        "https://example.com/models?pageSize=1000&pageToken=a%26b%3Dc%20d");
}
