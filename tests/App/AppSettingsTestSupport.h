#pragma once
// Fresh, isolated defaults suites for the settings tests, and a signed-out account.

#include "Platform/UserDefaults.h"

#include <QUuid>
#include <memory>

namespace pm::test {

inline std::shared_ptr<UserDefaults> freshSuite()
{
    return UserDefaults::suite(QStringLiteral("settings-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
}

// The account name of settings with nobody signed in.
inline QString noAccountName()
{
    return {};
}

} // namespace pm::test
