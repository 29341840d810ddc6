#pragma once
// What the provider clients' checks run against: CurlTransport reaching LoopbackServers
// directly (no proxy), with its own network-path history, a clock whose sleeps are recorded
// instead of slept, and the log lines the clients write. The test's thread.

#include "Core/ActivityEntry.h"
#include "Foundation/Clock.h"
#include "Network/CurlTransport.h"
#include "Network/NetworkPathWatch.h"
#include "Support/LoopbackServer.h"
#include "Support/QtPrinters.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <gtest/gtest.h>

namespace pm {

struct ProviderExchange {
    NetworkPathWatch watch;
    std::shared_ptr<CurlTransport> transport;
    ManualClock clock;
    QStringList lines;

    explicit ProviderExchange(CurlTransport::Options options = {})
    {
        for (const char* name : {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
            qunsetenv(name);
        transport = std::make_shared<CurlTransport>(std::move(options), nullptr, &watch);
    }

    ActivityLogFunction log()
    {
        return [this](ActivityEntry::Level level, const QString& message, const std::optional<QString>&) {
            EXPECT_EQ(level, ActivityEntry::Level::warning);
            lines.append(message);
        };
    }
};

// A saved answer's body: the object as compact JSON.
inline QByteArray json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The error the call threw; a failed check when it threw nothing or something else.
template <typename Error, typename Call>
std::optional<Error> thrownBy(Call call)
{
    try {
        call();
    } catch (const Error& error) {
        return error;
    } catch (const std::exception& other) {
        ADD_FAILURE() << "threw another error: " << other.what();
        return std::nullopt;
    }
    ADD_FAILURE() << "threw nothing";
    return std::nullopt;
}

} // namespace pm
