// The analysis suite's chat sections: each prints its lines and all pass against the code as it
// is; with the fixtures they build the failing answers from.

#include "SelfTests/Analysis/AnalysisChatFailureChecks.h"
#include "SelfTests/Analysis/AnalysisChatRunChecks.h"
#include "SelfTests/Analysis/AnalysisChecks.h"
#include "SelfTests/Analysis/AnalysisEventChecks.h"
#include "SelfTests/Analysis/AnalysisPromptModelChecks.h"
#include "SelfTests/Analysis/ChatFailureFixtures.h"

#include "Support/CapturedSelfTestOutput.h"
#include "Support/QtPrinters.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <gtest/gtest.h>

namespace pm {
namespace {

// The "  ok    " lines after each title, up to the next title.
QMap<QString, int> passedByTitle(const QStringList& lines)
{
    QMap<QString, int> counts;
    QString current;
    for (const QString& line : lines) {
        if (line.startsWith(QStringLiteral("  ok    ")))
            ++counts[current];
        else if (!line.isEmpty() && !line.startsWith(QLatin1Char(' ')))
            current = line;
    }
    return counts;
}

const QString kEvents = QStringLiteral("Server-sent events, as they arrive");
const QString kStreamed = QStringLiteral("Chat completions: a streamed answer, through OpenRouter");
const QString kFailures =
    QStringLiteral("Chat completions: too long, out of credits, refused, refused for zero data retention, cut off");
const QString kOwnModel = QStringLiteral("A prompt's own model");

TEST(ChatChecks, EverySectionPassesWithItsLines)
{
    test::CapturedSelfTestOutput output;
    AnalysisChecks checks;
    checks.run(false, {{[](AnalysisChecks& suite) { AnalysisEventChecks(suite).checkServerSentEvents(); }},
                       {[](AnalysisChecks& suite) { AnalysisChatRunChecks(suite).checkChatCompletions(); }},
                       {[](AnalysisChecks& suite) { AnalysisChatFailureChecks(suite).checkChatFailures(); }},
                       {[](AnalysisChecks& suite) { AnalysisPromptModelChecks(suite).checkPromptModels(); }}});
    const QStringList lines = output.lines().join('\n').split('\n');
    EXPECT_EQ(lines.filter(QStringLiteral("  FAIL  ")), QStringList());
    const QMap<QString, int> expected{{kEvents, 2}, {kStreamed, 28}, {kFailures, 35}, {kOwnModel, 9}};
    EXPECT_EQ(passedByTitle(lines), expected);
    EXPECT_EQ(checks.failed(), 0);
}

TEST(ChatFailureFixtures, AnErrorEventIsTheCommentAndOneUnclosedStreamOfTheMessageAsGiven)
{
    EXPECT_EQ(ChatFailureFixtures::errorEvent(429, QStringLiteral("a \"b\"")),
              QByteArrayLiteral(": OPENROUTER PROCESSING\n\ndata: {\"error\":{\"code\":429,\"message\":\"a \"b\"\"},"
                                "\"choices\":[{\"index\":0,\"delta\":{\"content\":\"\"},\"finish_reason\":\"error\"}]}\n\n"));
}

TEST(ChatFailureFixtures, ALimitIsA402WithTheMessageAndTheMetadata)
{
    const HTTPResponse response = ChatFailureFixtures::limited(
        {{QStringLiteral("limit_source"), QStringLiteral("openrouter_key_limit")}}, QStringLiteral("Key / limit"));
    EXPECT_EQ(response.status, 402);
    EXPECT_EQ(response.header(QStringLiteral("Content-Type")), QStringLiteral("application/json"));
    const QJsonObject error = QJsonDocument::fromJson(response.body).object().value("error").toObject();
    EXPECT_EQ(error.value("code").toInt(), 402);
    EXPECT_EQ(error.value("message").toString(), QStringLiteral("Key / limit"));
    EXPECT_EQ(error.value("metadata").toObject(), QJsonObject({{"limit_source", "openrouter_key_limit"}}));
}

} // namespace
} // namespace pm
