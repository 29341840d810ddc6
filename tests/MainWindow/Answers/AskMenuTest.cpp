#include "MainWindow/Answers/AskMenu.h"

#include "MainWindow/Answers/AnswerViewsRig.h"
#include "MainWindow/Answers/AskWithMenu.h"
#include "Support/QtPrinters.h"

#include <QMenu>
#include <gtest/gtest.h>

using namespace pm;
using namespace pm::test;

namespace {

const ModelChoice kOwnModel{Route::openRouter, QStringLiteral("anthropic/claude-3.5-haiku")};

struct MenuRig : AnswerViewsRig {
    std::unique_ptr<AskMenu> button;

    MenuRig()
    {
        button = std::make_unique<AskMenu>(
            recording, settings(), &commands, panel.services,
            [this](const AnalysisPrompt& prompt) { calls.append("browse " + prompt.name); },
            [this] { calls.append("askCustomPrompt"); });
        button->show();
    }
    // Titles as the menu shows them; "—" for a separator, "name ▸" for a submenu.
    static QStringList titles(QMenu* menu)
    {
        Q_EMIT menu->aboutToShow();
        QStringList titles;
        for (QAction* action : menu->actions())
            titles.append(action->isSeparator() ? "—" : action->menu() ? action->text() + " ▸" : action->text());
        return titles;
    }
    static QAction* action(QMenu* menu, const QString& text)
    {
        for (QAction* action : menu->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }
    QMenu* askWith() { return action(button->menu(), "Ask With")->menu(); }
};

} // namespace

TEST(AskMenu, WithoutPromptsOffersTheFreeQuestionAndSettingsOnly)
{
    MenuRig rig;
    rig.settings().setAnalysisPrompts({});
    EXPECT_EQ(MenuRig::titles(rig.button->menu()),
              (QStringList{"Custom Prompt…", "—", "Ask With ▸", "—", "Edit Prompts…"}));
    EXPECT_TRUE(MenuRig::titles(rig.askWith()).isEmpty());
    EXPECT_EQ(rig.button->toolTip(), "Run a prompt on the transcript");
    click(rig.button.get());
    MenuRig::action(rig.button->menu(), "Custom Prompt…")->trigger();
    MenuRig::action(rig.button->menu(), "Edit Prompts…")->trigger();
    EXPECT_EQ(rig.calls, (QStringList{"askCustomPrompt", "showSettings"})) << "the click asked nothing";
    EXPECT_EQ(SettingsNavigation::shared().tab(), SettingsNavigation::Tab::prompts);
    EXPECT_EQ(rig.button->text(), "Ask");
}

TEST(AskMenu, ListsPromptsWithTheirOwnModelsAndAsksThem)
{
    MenuRig rig;
    QList<AnalysisPrompt> prompts = rig.settings().analysisPrompts();
    prompts[0].model = kOwnModel;
    rig.settings().setAnalysisPrompts(prompts);
    const QString ownName = rig.panel.catalog.catalog->displayName(kOwnModel, Capability::prompts);
    EXPECT_EQ(AskMenu::title(prompts[0], *rig.panel.catalog.catalog), "Summary (" + ownName + ")");
    EXPECT_EQ(MenuRig::titles(rig.button->menu()),
              (QStringList{"Summary (" + ownName + ")", "Follow-up Email", "Custom Prompt…", "—", "Ask With ▸", "—",
                           "Edit Prompts…"}));
    EXPECT_EQ(MenuRig::titles(rig.askWith()), (QStringList{"Summary ▸", "Follow-up Email ▸"}));
    EXPECT_EQ(rig.button->toolTip(), "Run Summary on the transcript with " + ownName
                                         + "; the menu has the other prompts, and other models");

    click(rig.button.get());
    MenuRig::action(rig.button->menu(), "Follow-up Email")->trigger();
    QMenu* summaryModels = MenuRig::action(rig.askWith(), "Summary")->menu();
    const QStringList models = MenuRig::titles(summaryModels);
    ASSERT_GE(models.size(), 3) << models.join('|').toStdString();
    EXPECT_TRUE(models.first().startsWith(ownName)) << models.first().toStdString();
    EXPECT_EQ(models.mid(models.size() - 2), (QStringList{"—", "Browse All Models…"}));
    summaryModels->actions().first()->trigger();
    summaryModels->actions().last()->trigger();
    EXPECT_EQ(rig.calls, (QStringList{"analyze " + rig.recording + " Summary default",
                                      "analyze " + rig.recording + " Follow-up Email default",
                                      "analyze " + rig.recording + " Summary " + kOwnModel.model, "browse Summary"}));
}
