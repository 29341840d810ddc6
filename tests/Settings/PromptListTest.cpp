/*
 * Checks the rules for prompt names and selection, then the actions that change the stored list.
 * PromptList works on plain lists, so its tests are tables of names. PromptListActions changes the
 * settings and the editor's selection together, and deleting and restoring also register one undo
 * step for both. Adding and duplicating register none.
 */
#include "PromptsRig.h"

#include "Settings/PromptList.h"
#include "Settings/PromptListActions.h"

#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pm;
using namespace pm::test;

namespace {

// Builds prompts in the order of the names, leaving duplicates and empty names as they are, which
// the clash cases need.
QList<AnalysisPrompt> named(const QStringList& names)
{
    QList<AnalysisPrompt> prompts;
    for (const QString& name : names)
        prompts.append(PromptsRig::prompt(name));
    return prompts;
}

} // namespace

TEST(PromptList, AFreeNameNumbersFromTwoAndComparesExactly)
{
    // The first free number from 2 is taken, so with "New Prompt" and "New Prompt 3" in use the
    // gap at 2 is filled. Case and trailing spaces count as differences here. The number goes
    // after the whole wanted name: "Summary Copy" becomes "Summary Copy 2".
    const struct {
        QStringList taken;
        const char* wanted;
        const char* name;
    } cases[] = {
        {{}, "New Prompt", "New Prompt"},
        {{"New Prompt"}, "New Prompt", "New Prompt 2"},
        {{"New Prompt", "New Prompt 2"}, "New Prompt", "New Prompt 3"},
        {{"New Prompt", "New Prompt 3"}, "New Prompt", "New Prompt 2"},
        {{"new prompt", "New Prompt "}, "New Prompt", "New Prompt"},
        {{"Summary", "Summary Copy"}, "Summary Copy", "Summary Copy 2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PromptList::uniqueName(named(c.taken), c.wanted), c.name) << c.taken.join("|").toStdString();
}

TEST(PromptList, NamesClashWhenTheirAnswerFilesWouldShareAName)
{
    // Stricter than the free name's comparison, because answers are saved in files named after
    // their prompts. Case and outer spaces don't tell names apart, and a slash, colon or tab
    // counts like a space, so "a:b" clashes with "A\tB". An empty name stands for "Analysis" and
    // clashes with it.
    const struct {
        QStringList names;
        bool clash;
    } cases[] = {
        {{"Summary", "summary "}, true},
        {{"a/b", "a b"}, true},
        {{"a:b", "A\tB"}, true},
        {{"", "  "}, true},
        {{"Analysis", ""}, true},
        {{"Summary", "Summary 2"}, false},
        {{"Summary", "Follow-up Email"}, false},
        {{"Summary"}, false},
        {{}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PromptList::hasDuplicateNames(named(c.names)), c.clash) << c.names.join("|").toStdString();
}

TEST(PromptList, TheSelectionMeansItsPromptElseTheFirst)
{
    const QList<AnalysisPrompt> prompts = named({"A", "B", "C"});
    EXPECT_EQ(PromptList::selectedIndex(prompts, prompts[2].id), 2);
    EXPECT_EQ(PromptList::selectedIndex(prompts, std::nullopt), 0);
    // An id that is no longer in the list is treated like no selection. An empty list has no index
    // to give, even when an id is passed.
    EXPECT_EQ(PromptList::selectedIndex(prompts, QUuid::createUuid()), 0);
    EXPECT_EQ(PromptList::selectedIndex({}, prompts[0].id), std::nullopt);
}

TEST(PromptListActions, AddingNamesTheNewPromptFreelyAndSelectsIt)
{
    PromptsRig rig;
    rig.store({"New Prompt", "Summary", "New Prompt 2"});
    PromptListActions::addPrompt(rig.settings, rig.editor);
    EXPECT_EQ(rig.names(), QStringList({"New Prompt", "Summary", "New Prompt 2", "New Prompt 3"}));
    EXPECT_EQ(rig.selectedName(), "New Prompt 3");
    const AnalysisPrompt& added = rig.settings.analysisPrompts().last();
    EXPECT_EQ(added.text, "This is the transcript of \"{{title}}\" ({{date}}). Speakers: {{speakers}}.\n\n");
    // Without a model or an effort of its own, the new prompt follows the tab's.
    EXPECT_FALSE(added.model);
    EXPECT_FALSE(added.effort);
    EXPECT_FALSE(rig.undo.canUndo());
}

TEST(PromptListActions, DuplicatingInsertsTheCopyRightAfterTheOriginal)
{
    PromptsRig rig;
    rig.store({"Summary", "Follow-up Email"});
    AnalysisPrompt summary = rig.settings.analysisPrompts()[0];
    summary.model = kThinker;
    summary.effort = Effort::low;
    // The prompt above was changed as a copy, so the list has to be stored again before the action
    // can see its model and effort.
    rig.settings.setAnalysisPrompts({summary, rig.settings.analysisPrompts()[1]});
    rig.editor.setSelection(summary.id);

    PromptListActions::duplicatePrompt(rig.settings, rig.editor);
    EXPECT_EQ(rig.names(), QStringList({"Summary", "Summary Copy", "Follow-up Email"}));
    EXPECT_EQ(rig.selectedName(), "Summary Copy");
    const AnalysisPrompt copy = rig.settings.analysisPrompts()[1];
    EXPECT_NE(copy.id, summary.id);
    EXPECT_EQ(copy.text, summary.text);
    EXPECT_EQ(copy.model, summary.model);
    EXPECT_EQ(copy.effort, summary.effort);

    // With "Summary Copy" taken, the second copy gets a 2. It goes right after the original and so
    // before the older copy.
    rig.editor.setSelection(summary.id);
    PromptListActions::duplicatePrompt(rig.settings, rig.editor);
    EXPECT_EQ(rig.names(), QStringList({"Summary", "Summary Copy 2", "Summary Copy", "Follow-up Email"}));
    // A copy of a copy gets another " Copy" added to its full name; the ending already there isn't
    // recognised or counted up.
    rig.editor.setSelection(rig.idOf("Summary Copy"));
    PromptListActions::duplicatePrompt(rig.settings, rig.editor);
    EXPECT_EQ(rig.names(),
              QStringList({"Summary", "Summary Copy 2", "Summary Copy", "Summary Copy Copy", "Follow-up Email"}));
    EXPECT_FALSE(rig.undo.canUndo());
}

TEST(PromptListActions, DeletingSelectsTheFollowerOrTheNewLastAndUndoesAsOne)
{
    PromptsRig rig;
    // The steps follow one another without returning to the event loop, so grouping by event is
    // off and each action is closed as a step of its own.
    rig.undo.setGroupsByEvent(false);
    rig.store({"A", "B", "C"});
    const QUuid automatic = rig.idOf("C");
    // The prompt about to be deleted is also the automatic one, which tests what becomes of the
    // setting that names it.
    rig.settings.setAutoAnalysisPromptID(automatic);
    rig.editor.setSelection(rig.idOf("C"));
    const QList<AnalysisPrompt> before = rig.settings.analysisPrompts();

    PromptListActions::deletePrompt(rig.settings, rig.editor, &rig.undo);
    EXPECT_EQ(rig.names(), QStringList({"A", "B"}));
    // The last prompt has no follower, so the selection moves to the new last one.
    EXPECT_EQ(rig.selectedName(), "B");
    // The setting keeps the deleted prompt's id. After the undo it names an existing prompt again.
    EXPECT_EQ(rig.settings.autoAnalysisPromptID(), automatic);
    EXPECT_EQ(rig.undo.undoActionName(), "Delete Prompt");

    rig.undo.undo();
    EXPECT_EQ(rig.settings.analysisPrompts(), before);
    EXPECT_EQ(rig.settings.autoAnalysisPromptID(), automatic);
    EXPECT_EQ(rig.selectedName(), "C");
    EXPECT_EQ(rig.undo.redoActionName(), "Delete Prompt");

    rig.undo.redo();
    EXPECT_EQ(rig.names(), QStringList({"A", "B"}));
    EXPECT_EQ(rig.selectedName(), "B");
    // Brings back A, B and C for the second case, in which a prompt with a follower is deleted.
    rig.undo.undo();

    rig.editor.setSelection(rig.idOf("A"));
    PromptListActions::deletePrompt(rig.settings, rig.editor, &rig.undo);
    EXPECT_EQ(rig.names(), QStringList({"B", "C"}));
    EXPECT_EQ(rig.selectedName(), "B");
}

TEST(PromptListActions, TheLastPromptStaysAndWithoutAnUndoManagerNothingIsRegistered)
{
    PromptsRig rig;
    rig.store({"Only"});
    // The list must not become empty, so deleting the one prompt left changes nothing and leaves
    // no undo step either.
    PromptListActions::deletePrompt(rig.settings, rig.editor, &rig.undo);
    EXPECT_EQ(rig.names(), QStringList{"Only"});
    EXPECT_FALSE(rig.undo.canUndo());

    rig.store({"A", "B"});
    // A null undo manager is allowed: the prompt is deleted all the same, just without a way back.
    PromptListActions::deletePrompt(rig.settings, rig.editor, nullptr);
    EXPECT_EQ(rig.names(), QStringList{"B"});
    EXPECT_FALSE(rig.undo.canUndo());
}

TEST(PromptListActions, RestoringMakesSummaryAutomaticAndUndoBringsTheUsersListBack)
{
    PromptsRig rig;
    rig.undo.setGroupsByEvent(false);
    rig.store({"Mine", "Also mine"});
    const QUuid mine = rig.idOf("Also mine");
    rig.settings.setAutoAnalysisPromptID(mine);
    rig.editor.setSelection(mine);
    const QList<AnalysisPrompt> users = rig.settings.analysisPrompts();

    PromptListActions::restoreDefaults(rig.settings, rig.editor, &rig.undo);
    EXPECT_EQ(rig.names(), QStringList({"Summary", "Follow-up Email"}));
    EXPECT_EQ(rig.settings.analysisPrompts(), AnalysisPrompt::defaults());
    // The defaults have fixed ids, since two separate calls of defaults() have to agree for this
    // to hold.
    EXPECT_EQ(rig.settings.autoAnalysisPromptID(), AnalysisPrompt::defaults()[0].id);
    EXPECT_EQ(rig.selectedName(), "Summary");
    EXPECT_EQ(rig.undo.undoActionName(), "Restore Default Prompts");

    // One undo brings back the list, the automatic prompt and the selection together.
    rig.undo.undo();
    EXPECT_EQ(rig.settings.analysisPrompts(), users);
    EXPECT_EQ(rig.settings.autoAnalysisPromptID(), mine);
    EXPECT_EQ(rig.selectedName(), "Also mine");
}

TEST(PromptListActions, UndoStillRestoresTheListWhenTheEditorIsGone)
{
    PromptsRig rig;
    rig.undo.setGroupsByEvent(false);
    rig.store({"A", "B"});
    // An editor of its own, not the rig's, so that it can be destroyed while the settings and the
    // undo manager live on.
    auto editor = std::make_unique<PromptEditor>();
    PromptListActions::deletePrompt(rig.settings, *editor, &rig.undo);
    editor.reset();
    // The registered step outlives the editor, so it must do without it: the list comes back, the
    // selection has nowhere to go, and a redo is still offered.
    rig.undo.undo();
    EXPECT_EQ(rig.names(), QStringList({"A", "B"}));
    EXPECT_TRUE(rig.undo.canRedo());
}
