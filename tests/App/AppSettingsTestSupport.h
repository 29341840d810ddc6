#pragma once
// Fresh, isolated defaults suites for the settings tests.

#include "Platform/UserDefaults.h"

#include <QUuid>
#include <memory>

namespace pm::test {

inline std::shared_ptr<UserDefaults> freshSuite()
{
    return UserDefaults::suite(QStringLiteral("settings-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
}

} // namespace pm::test
