#include "MainWindow/Answers/AnalysisStatusList.h"

#include "MainWindow/Answers/AnswerViewsRig.h"
#include "Support/QtPrinters.h"
#include "Support/Screenshots.h"
#include "UI/Spinner.h"

#include <QProgressBar>
#include <gtest/gtest.h>

using namespace pm;
using namespace pm::test;
using Kind = AppModel::AnalysisState::Kind;

namespace {

const ModelChoice kFailedModel{Route::openRouter, QStringLiteral("mistralai/mistral-small")};

struct ListRig : AnswerViewsRig {
    // The pane's header that stacks the rows.
    QWidget header;
    AnalysisStatusList* list = nullptr;

    ListRig()
    {
        list = new AnalysisStatusList(recording, states, settings(), &commands, panel.services,
                                      [this] { calls.append("askCustomPrompt"); }, &header);
        header.resize(720, 200);
        list->resize(720, 200);
        header.show();
    }
    // Turns the event loop until the list shows a row for each running or failed answer.
    QStringList texts()
    {
        EXPECT_TRUE(spinUntil([this] { return list->layout()->count() == list->rows().size(); }));
        return labelTexts(list) + buttonTexts(list);
    }
    QString modelName(const ModelChoice& choice) const
    {
        return panel.catalog.catalog->displayName(choice, Capability::prompts);
    }
};

} // namespace

TEST(AnalysisStatusList, ListsRunningAndFailedAnswersStoredPromptsFirst)
{
    ListRig rig;
    EXPECT_TRUE(rig.texts().isEmpty());
    EXPECT_FALSE(rig.list->isVisible()) << "no rows, no space";

    rig.set(AnalysisPrompt::custom(), analysisState(Kind::failed, "The model is busy."));
    rig.set(rig.prompt(1), analysisState(Kind::done));
    rig.set(rig.prompt(0), analysisState(Kind::running, {}, kFailedModel));
    const QStringList texts = rig.texts();
    ASSERT_EQ(rig.list->rows().size(), 2);
    EXPECT_EQ(rig.list->rows().at(0).prompt.name, "Summary");
    EXPECT_EQ(rig.list->rows().at(1).prompt.id, AnalysisPrompt::customID());
    EXPECT_EQ(texts.mid(0, 2), (QStringList{rig.modelName(kFailedModel) + " is writing the summary…",
                                            "Answer failed: The model is busy."}))
        << texts.join('|').toStdString();
    EXPECT_EQ(shown<QProgressBar>(rig.list).size(), 1) << "one spinner";
    test::saveScreenshot(*rig.list, "AnalysisStatusList-running-and-failed");

    click(button(rig.list, "Cancel"));
    click(button(rig.list, "Try Again…"));
    click(button(rig.list, "Show in Activity"));
    EXPECT_EQ(rig.calls, (QStringList{"cancelAnalysis " + rig.recording + " " + rig.prompt(0).id.toString(QUuid::WithoutBraces),
                                      "askCustomPrompt", "showActivity 2025-03-04 10.30 Call"}));

    rig.set(rig.prompt(0), analysisState(Kind::cancelled));
    rig.set(AnalysisPrompt::custom(), analysisState(Kind::done));
    EXPECT_TRUE(rig.texts().isEmpty());
    EXPECT_FALSE(rig.list->isVisible());
}

TEST(AnalysisStatusList, AFailedStoredPromptRetriesWithTheFailedModelAndOffersItsFixes)
{
    ListRig rig;
    AppModel::AnalysisState failed = analysisState(Kind::failed, "No key.", kFailedModel);
    failed.settingsTab = SettingsNavigation::Tab::models;
    rig.set(rig.prompt(1), failed);
    ASSERT_TRUE(rig.texts().contains("Follow-up Email failed: No key.")) << rig.texts().join('|').toStdString();
    click(button(rig.list, "Try Again"));
    click(button(rig.list, "Set Up a Model…"));
    EXPECT_EQ(rig.calls, (QStringList{"analyze " + rig.recording + " Follow-up Email mistralai/mistral-small",
                                      "showSettings"}));
    EXPECT_EQ(SettingsNavigation::shared().tab(), SettingsNavigation::Tab::models);
}

TEST(AnalysisStatusList, AnAccountLinkOpensOnlyWebAndProgramAddresses)
{
    const struct {
        QString url;
        bool opens;
    } cases[] = {
        {"https://example.org/account", true},
        {"http://example.org/keys", true},
        {"parleyminder://account", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.url.toStdString());
        ListRig rig;
        AppModel::AnalysisState failed = analysisState(Kind::failed, "Sign in first.");
        failed.accountLink = AccountLink{"Open Account", QUrl(test.url)};
        rig.set(rig.prompt(0), failed);
        rig.texts();
        click(button(rig.list, "Open Account"));
        EXPECT_EQ(rig.calls, test.opens ? QStringList{"openURL " + test.url} : QStringList{});
    }
}
