/*
 * Checks that joining a component to a base address puts one slash between them, whether or not
 * the base ends in one.
 */
#include "Foundation/URLPath.h"

#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pm;

TEST(URLPath, AppendsAComponentWithExactlyOneSlashBetween)
{
    // "/base" and "/base/" both give "/base/v1". The slash inside "auth/start" stays a path
    // separator and is not escaped.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"https://gateway.example", "auth/start", "https://gateway.example/auth/start"},
        {"https://gateway.example/", "v1/events", "https://gateway.example/v1/events"},
        {"https://gateway.example/base", "v1", "https://gateway.example/base/v1"},
        {"https://gateway.example/base/", "v1", "https://gateway.example/base/v1"},
        {"http://127.0.0.1:8080", "v1/account", "http://127.0.0.1:8080/v1/account"},
    };
    for (const auto& [base, component, expected] : cases)
        EXPECT_EQ(URLPath::appending(QUrl(base), component).toString(), QString(expected)) << base;
}
