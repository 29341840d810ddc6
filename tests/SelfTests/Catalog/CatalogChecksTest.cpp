// The catalog suite's frame and harness: what a check and a section print and count, that a run
// goes on past failing sections in table order and leaves no folder, and how a poll turns the
// main loop and gives up.

#include "SelfTests/Catalog/CatalogChecks.h"

#include "Foundation/AppError.h"
#include "Models/OpenRouterError.h"
#include "Support/CapturedSelfTestOutput.h"

#include <QFileInfo>
#include <QTimer>
#include <gtest/gtest.h>

namespace pm {
namespace {

const QString kDash = QStringLiteral(" \u2014 ");

class Broken : public AppError {
public:
    explicit Broken(QString text) : m_text(std::move(text)) {}
    QString localizedDescription() const override { return m_text; }

private:
    QString m_text;
};

TEST(CatalogChecks, ACheckCountsAndPrintsItsLineWorkingOutTheDetailOnlyOnFailure)
{
    test::CapturedSelfTestOutput output;
    CatalogChecks checks;
    int detailsAsked = 0;
    const auto detail = [&](QString text) {
        return [&detailsAsked, text] {
            ++detailsAsked;
            return text;
        };
    };
    checks.check(true, "holds", detail("never shown"));
    checks.check(false, "breaks", detail("found this"));
    checks.check(false, "breaks quietly", detail(QString()));
    checks.check(false, "breaks without a detail");

    EXPECT_EQ(output.lines(), (QStringList{"  ok    holds", "  FAIL  breaks" + kDash + "found this", "  FAIL  breaks quietly",
                                           "  FAIL  breaks without a detail"}));
    EXPECT_EQ(detailsAsked, 2);
    EXPECT_EQ(checks.passed(), 1);
    EXPECT_EQ(checks.failed(), 3);
}

TEST(CatalogChecks, ARunGoesOnPastFailingSectionsInTableOrderAndLeavesNoFolder)
{
    test::CapturedSelfTestOutput output;
    CatalogChecks checks;
    QFileInfo during;
    const QList<CatalogChecks::Section> sections{
        {"First",
         [](CatalogChecks& c) {
             c.check(true, "counted before the error");
             throw Broken("the disk is full");
         }},
        {"Second", [](CatalogChecks&) { throw Broken(QString()); }},
        {"Third",
         [&](CatalogChecks& c) {
             during = QFileInfo(c.folder());
             c.check(during.isDir(), "the folder is there");
         }},
    };
    checks.run(sections);

    EXPECT_EQ(output.lines(), (QStringList{"\nFirst", "  ok    counted before the error",
                                           "  FAIL  runs without error" + kDash + "the disk is full", "\nSecond",
                                           "  FAIL  runs without error", "\nThird", "  ok    the folder is there"}));
    EXPECT_EQ(checks.passed(), 2);
    EXPECT_EQ(checks.failed(), 2);
    EXPECT_TRUE(during.fileName().startsWith("Parleyminder-catalog-checks-"));
    EXPECT_FALSE(QFileInfo::exists(checks.folder()));
    EXPECT_NE(CatalogChecks().folder(), checks.folder()) << "every run has a folder of its own";
}

TEST(CatalogChecks, APollReturnsAtOnceWhenTheConditionHoldsAndSeesWhatTheMainLoopDid)
{
    int evaluations = 0;
    EXPECT_TRUE(CatalogChecks::eventually([&] { return ++evaluations > 0; }));
    EXPECT_EQ(evaluations, 1);

    // Set only by the main loop: a poll that didn't turn it would never see it.
    bool published = false;
    QTimer::singleShot(120, [&] { published = true; });
    evaluations = 0;
    EXPECT_TRUE(CatalogChecks::eventually([&] {
        ++evaluations;
        return published;
    }));
    EXPECT_GT(evaluations, 1);
    EXPECT_LT(evaluations, 101);
}

TEST(CatalogChecks, APollThatNeverHoldsGivesUpAfterItsHundredAndFirstEvaluation)
{
    int evaluations = 0;
    EXPECT_FALSE(CatalogChecks::eventually([&] {
        ++evaluations;
        return false;
    }));
    EXPECT_EQ(evaluations, 101);
}

TEST(CatalogChecks, AnAttemptHoldsTheResultOrTheErrorForTheChecksThatFollow)
{
    const CatalogChecks::Attempt held = CatalogChecks::attempt([] { return false; });
    EXPECT_EQ(held.result, false);
    EXPECT_FALSE(held.error);
    EXPECT_FALSE(held.errorAs<OpenRouterError>());

    const OpenRouterError thrown = OpenRouterError::api("OpenRouter", 503, "Service temporarily unavailable");
    const CatalogChecks::Attempt failed = CatalogChecks::attempt([&]() -> bool { throw thrown; });
    EXPECT_FALSE(failed.result);
    EXPECT_EQ(failed.errorAs<OpenRouterError>(), thrown);
    EXPECT_FALSE(failed.errorAs<Broken>()) << "another type isn't taken for it";
    EXPECT_EQ(failed.message, thrown.localizedDescription());
}

TEST(CatalogChecks, TextsAreQuotedInBrackets)
{
    EXPECT_EQ(CatalogChecks::texts({}), "[]");
    EXPECT_EQ(CatalogChecks::texts({"a", "b c"}), R"(["a", "b c"])");
}

} // namespace
} // namespace pm
