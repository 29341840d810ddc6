// The catalog suite's harness: a run goes on past failing sections in table order and leaves no
// folder, attempts hold results or errors, and texts are quoted.

#include "SelfTests/Catalog/CatalogChecks.h"

#include "Foundation/AppError.h"
#include "Models/OpenRouterError.h"
#include "Support/CapturedSelfTestOutput.h"

#include <QFileInfo>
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
