#include "PromptsRig.h"

#include "Settings/PaneHeight.h"
#include "Settings/PromptsSettingsView.h"
#include "Settings/SettingsPane.h"
#include "Support/Screenshots.h"
#include "Support/SpinUntil.h"
#include "UI/StatusLabel.h"

#include "Support/QtPrinters.h"

#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace pm;
using namespace pm::test;

namespace {

struct ViewRig : PromptsRig {
    std::unique_ptr<PromptsSettingsView> view;

    void make()
    {
        view = std::make_unique<PromptsSettingsView>(settings, *catalog, &undo, [] { return false; });
        selecting = &view->editor();
        view->resize(640, view->sizeHint().height());
    }
    void showActive()
    {
        view->show();
        view->activateWindow();
        ASSERT_TRUE(spinUntil([this] { return QApplication::activeWindow() == view.get(); }));
    }
    QToolButton* button(const QString& label) const
    {
        for (QToolButton* button : view->findChildren<QToolButton*>()) {
            if (button->accessibleName() == label)
                return button;
        }
        return nullptr;
    }
    QPushButton* pushButton(const QString& text, const QWidget& in) const
    {
        for (QPushButton* button : in.findChildren<QPushButton*>()) {
            if (button->text() == text)
                return button;
        }
        return nullptr;
    }
    StatusLabel* clash() const { return view->findChild<StatusLabel*>(); }
};

} // namespace

TEST(PromptsSettingsView, TheListButtonsAddDuplicateAndDeleteWithUndoKeysOutsideTextFields)
{
    ViewRig rig;
    rig.make();
    rig.showActive();
    EXPECT_EQ(rig.selectedName(), "Summary") << "the automatic prompt is selected when shown";
    EXPECT_EQ(rig.button("New Prompt")->toolTip(), "New prompt");
    EXPECT_EQ(rig.button("Duplicate Prompt")->toolTip(), "Duplicate this prompt");
    EXPECT_EQ(rig.button("Delete Prompt")->toolTip(), "Delete this prompt");
    for (const char* label : {"New Prompt", "Duplicate Prompt", "Delete Prompt"})
        EXPECT_FALSE(rig.button(label)->icon().isNull()) << label;

    rig.button("New Prompt")->click();
    EXPECT_EQ(rig.names(), QStringList({"Summary", "Follow-up Email", "New Prompt"}));
    EXPECT_EQ(rig.selectedName(), "New Prompt");
    auto* text = rig.view->findChild<QPlainTextEdit*>();
    ASSERT_TRUE(spinUntil([&] { return text->toPlainText().startsWith("This is the transcript of"); }));
    EXPECT_TRUE(QFontInfo(text->font()).fixedPitch());
    EXPECT_GE(text->minimumHeight(), 170);

    const QList<AnalysisPrompt> three = rig.settings.analysisPrompts();
    QToolButton* remove = rig.button("Delete Prompt");
    remove->click();
    EXPECT_EQ(rig.names(), QStringList({"Summary", "Follow-up Email"}));
    EXPECT_EQ(rig.selectedName(), "Follow-up Email");
    ASSERT_TRUE(spinUntil([&] { return rig.undo.canUndo(); }));
    EXPECT_EQ(rig.undo.undoActionName(), "Delete Prompt");

    // In a text field the keys are the field's own.
    text->setFocus();
    QTest::keyClick(text, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(rig.names(), QStringList({"Summary", "Follow-up Email"}));

    remove->setFocus();
    QTest::keyClick(remove, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(rig.settings.analysisPrompts(), three);
    EXPECT_EQ(rig.selectedName(), "New Prompt");
    QTest::keyClick(remove, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(rig.names(), QStringList({"Summary", "Follow-up Email"}));

    rig.store({"Only"});
    ASSERT_TRUE(spinUntil([&] { return !remove->isEnabled(); }));
}

TEST(PromptsSettingsView, TypingWritesThePromptAtOnceAndClashingNamesWarn)
{
    ViewRig rig;
    rig.make();
    rig.showActive();
    auto* name = rig.view->findChild<QLineEdit*>();
    auto* text = rig.view->findChild<QPlainTextEdit*>();
    ASSERT_TRUE(spinUntil([&] { return name->text() == "Summary"; }));
    EXPECT_FALSE(rig.clash()->isVisible());

    text->setFocus();
    text->moveCursor(QTextCursor::End);
    QTest::keyClicks(text, "Be brief.");
    EXPECT_TRUE(rig.settings.analysisPrompts()[0].text.endsWith("Be brief."));

    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, "follow-up email ");
    EXPECT_EQ(rig.names(), QStringList({"follow-up email ", "Follow-up Email"}));
    ASSERT_TRUE(spinUntil([&] { return rig.clash()->isVisible(); }));
    EXPECT_EQ(rig.clash()->text(), "Two prompts have the same name: their answers would overwrite each other.");
    EXPECT_EQ(name->text(), "follow-up email ");

    auto* pane = new SettingsPane(rig.view.release(), 2000);
    pane->show();
    ASSERT_TRUE(spinUntil([&] { return pane->paneHeight().value().has_value(); }));
    saveScreenshot(*pane, "settings-prompts-clash");
    delete pane;
}

TEST(PromptsSettingsView, RestoreAsksFirstAndReplaceRestoresTheBuiltInPrompts)
{
    ViewRig rig;
    rig.store({"Mine"});
    rig.make();
    rig.showActive();
    const QList<AnalysisPrompt> users = rig.settings.analysisPrompts();

    for (const bool replace : {false, true}) {
        rig.pushButton("Restore Default Prompts…", *rig.view)->click();
        EXPECT_TRUE(rig.view->editor().confirmsRestore());
        QMessageBox* question = rig.view->restoreConfirmation();
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->text(), "Replace your prompts with the default ones?");
        EXPECT_EQ(question->informativeText(),
                  "The prompts you added, and your changes to the default ones, are replaced.");
        if (replace)
            rig.pushButton("Replace", *question)->click();
        else
            question->button(QMessageBox::Cancel)->click();
        ASSERT_TRUE(spinUntil([&] { return !rig.view->restoreConfirmation(); }));
        EXPECT_FALSE(rig.view->editor().confirmsRestore());
        EXPECT_EQ(rig.names(), replace ? QStringList({"Summary", "Follow-up Email"}) : QStringList{"Mine"});
    }
    EXPECT_EQ(rig.settings.autoAnalysisPromptID(), AnalysisPrompt::defaults()[0].id);
    ASSERT_TRUE(spinUntil([&] { return rig.undo.canUndo(); }));
    rig.undo.undo();
    EXPECT_EQ(rig.settings.analysisPrompts(), users);
}

TEST(PromptsSettingsView, TheAnswerSectionFollowsTheDefaultModel)
{
    ViewRig rig;
    rig.settings.setPromptModel(kUnlistedClaudeCode);
    rig.make();
    rig.showActive();
    QLabel* longest = nullptr;
    for (QLabel* label : rig.view->findChildren<QLabel*>()) {
        if (label->text() == "Longest answer")
            longest = label;
    }
    ASSERT_NE(longest, nullptr);
    EXPECT_FALSE(longest->isVisible());
    const QList<QComboBox*> menus = rig.view->findChildren<QComboBox*>();
    const auto effort = std::find_if(menus.begin(), menus.end(), [](QComboBox* menu) { return menu->itemText(0) == "Default"; });
    ASSERT_NE(effort, menus.end());
    EXPECT_EQ((*effort)->count(), 6);

    rig.settings.setPromptModel(kThinker);
    ASSERT_TRUE(spinUntil([&] { return longest->isVisible(); }));
    ASSERT_TRUE(spinUntil([&] { return (*effort)->itemText(0) == "Default (Medium)"; }));
    (*effort)->setCurrentIndex(1);
    Q_EMIT (*effort)->activated(1);
    EXPECT_EQ(rig.settings.promptEffort(), Effort::low);
}
