/*
 * Checks the token estimate of a request, the text sent as the user's message and the limit that
 * will stop the answer first. The two helpers build requests and model descriptions with just the
 * fields a case varies. The estimate is handed to answerLimit as an argument, so the limit cases
 * use round numbers and empty texts.
 */
#include "Analysis/TextRequest.h"

#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pm;

namespace {

TextRequest textRequest(QString system, QString prompt, QString transcript)
{
    return {std::move(system), std::move(prompt), std::move(transcript), QStringLiteral("m"), std::nullopt, std::nullopt};
}

ModelInfo modelWithLimits(std::optional<qint64> context, std::optional<qint64> output)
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
    // Empty texts cost 17. Beyond that the figures fit one token for each scalar outside ASCII and
    // a third of a token for each ASCII one. Three decomposed "é" are three letters and three
    // accents: 17 + 1 + 3 = 21, against 17 + 3 = 20 when precomposed. An emoji takes two code
    // units but counts once, so ten add 10.
    const Case cases[] = {
        {"all texts empty", textRequest({}, {}, {}), 17},
        {"prompt abc", textRequest({}, "abc", {}), 18},
        {"prompt a", textRequest({}, "a", {}), 17},
        {"300 ASCII of system", textRequest(QString(300, u'x'), "a", {}), 117},
        {"301 ASCII of system", textRequest(QString(301, u'x'), "a", {}), 118},
        {"2,000 ideographs", textRequest({}, {}, QString::fromUtf8("会議").repeated(1000)), 2017},
        {"10 emoji, two code units each", textRequest({}, {}, QString::fromUtf8("😀").repeated(10)), 27},
        {"precomposed é", textRequest({}, {}, QString::fromUtf8("é").repeated(3)), 20},
        {"decomposed é", textRequest({}, {}, decomposed), 21},
        {"a lone surrogate is one scalar", textRequest({}, {}, QString(QChar(0xD83D))), 18},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.request.estimatedTokens(), c.estimate) << c.what;
}

TEST(TextRequest, UserTextIsThePromptABlankLineAndTheTranscript)
{
    // The system text stays out, and the transcript keeps its final line end.
    EXPECT_EQ(textRequest("system", "Sum up.", "[00:00:01] A: hi\n").userText(), "Sum up.\n\n[00:00:01] A: hi\n");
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
    // The context limit is what the estimate leaves over: 200000 - 150000 = 50000. At an estimate
    // of 136000 it is 64000, equal to the model's output limit, and context wins; model in turn
    // wins over the longest answer. An estimate beyond the context gives a negative limit, -10000,
    // which is returned as it is and not raised to 0. Unknown limits are left out, and with none
    // known there is no result.
    const Case cases[] = {
        {"longest answer smallest", modelWithLimits(200000, 64000), 16000, 50000, Limit{16000, AnswerLimit::longestAnswer}},
        {"context left smallest", modelWithLimits(200000, 64000), std::nullopt, 150000, Limit{50000, AnswerLimit::context}},
        {"context equals model", modelWithLimits(200000, 64000), std::nullopt, 136000, Limit{64000, AnswerLimit::context}},
        {"model equals longest", modelWithLimits(200000, 64000), 64000, 1000, Limit{64000, AnswerLimit::model}},
        {"estimate beyond context", modelWithLimits(200000, 64000), 16000, 210000, Limit{-10000, AnswerLimit::context}},
        {"only the longest answer", std::nullopt, 8000, 210000, Limit{8000, AnswerLimit::longestAnswer}},
        {"descriptor without limits", modelWithLimits(std::nullopt, std::nullopt), 8000, 10, Limit{8000, AnswerLimit::longestAnswer}},
        {"only the model's output", modelWithLimits(std::nullopt, 4096), std::nullopt, 10, Limit{4096, AnswerLimit::model}},
        {"nothing known", std::nullopt, std::nullopt, 50000, std::nullopt},
        {"descriptor knows nothing", modelWithLimits(std::nullopt, std::nullopt), std::nullopt, 50000, std::nullopt},
    };
    for (const Case& c : cases) {
        TextRequest r = textRequest({}, {}, {});
        r.maxOutputTokens = c.longest;
        EXPECT_EQ(r.answerLimit(c.info, c.estimate), c.limit) << c.what;
    }
}
