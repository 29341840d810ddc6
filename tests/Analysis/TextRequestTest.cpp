#include "Analysis/TextRequest.h"

#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pm;

namespace {

TextRequest request(QString system, QString prompt, QString transcript)
{
    return {std::move(system), std::move(prompt), std::move(transcript), QStringLiteral("m"), std::nullopt, std::nullopt};
}

ModelInfo model(std::optional<qint64> context, std::optional<qint64> output)
{
    ModelInfo info;
    info.id = QStringLiteral("m");
    info.contextLength = context;
    info.maxOutputTokens = output;
    return info;
}

} // namespace

TEST(TextRequest, EstimateCountsUnicodeScalarsNotCodeUnits)
{
    struct Case {
        const char* what;
        TextRequest request;
        qint64 estimate;
    };
    const QString decomposed = QString::fromUtf8("e\xCC\x81").repeated(3);
    const Case cases[] = {
        {"all texts empty", request({}, {}, {}), 17},
        {"prompt abc", request({}, "abc", {}), 18},
        {"prompt a", request({}, "a", {}), 17},
        {"300 ASCII of system", request(QString(300, u'x'), "a", {}), 117},
        {"301 ASCII of system", request(QString(301, u'x'), "a", {}), 118},
        {"2,000 ideographs", request({}, {}, QString::fromUtf8("会議").repeated(1000)), 2017},
        {"10 emoji, two code units each", request({}, {}, QString::fromUtf8("😀").repeated(10)), 27},
        {"precomposed é", request({}, {}, QString::fromUtf8("é").repeated(3)), 20},
        {"decomposed é", request({}, {}, decomposed), 21},
        {"a lone surrogate is one scalar", request({}, {}, QString(QChar(0xD83D))), 18},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.request.estimatedTokens(), c.estimate) << c.what;
}

TEST(TextRequest, UserTextIsThePromptABlankLineAndTheTranscript)
{
    EXPECT_EQ(request("system", "Sum up.", "[00:00:01] A: hi\n").userText(), "Sum up.\n\n[00:00:01] A: hi\n");
}

TEST(TextRequest, AnswerLimitTakesTheSmallestKnownLimitEarlierOnesWinningTies)
{
    using Limit = TextRequest::Limit;
    struct Case {
        const char* what;
        std::optional<ModelInfo> info;
        std::optional<qint64> longest;
        qint64 estimate;
        std::optional<Limit> limit;
    };
    const Case cases[] = {
        {"longest answer smallest", model(200000, 64000), 16000, 50000, Limit{16000, AnswerLimit::longestAnswer}},
        {"context left smallest", model(200000, 64000), std::nullopt, 150000, Limit{50000, AnswerLimit::context}},
        {"context equals model", model(200000, 64000), std::nullopt, 136000, Limit{64000, AnswerLimit::context}},
        {"model equals longest", model(200000, 64000), 64000, 1000, Limit{64000, AnswerLimit::model}},
        {"estimate beyond context", model(200000, 64000), 16000, 210000, Limit{-10000, AnswerLimit::context}},
        {"only the longest answer", std::nullopt, 8000, 210000, Limit{8000, AnswerLimit::longestAnswer}},
        {"descriptor without limits", model(std::nullopt, std::nullopt), 8000, 10, Limit{8000, AnswerLimit::longestAnswer}},
        {"only the model's output", model(std::nullopt, 4096), std::nullopt, 10, Limit{4096, AnswerLimit::model}},
        {"nothing known", std::nullopt, std::nullopt, 50000, std::nullopt},
        {"descriptor knows nothing", model(std::nullopt, std::nullopt), std::nullopt, 50000, std::nullopt},
    };
    for (const Case& c : cases) {
        TextRequest r = request({}, {}, {});
        r.maxOutputTokens = c.longest;
        EXPECT_EQ(r.answerLimit(c.info, c.estimate), c.limit) << c.what;
    }
}
