// The recorder's standard operations reach the model and road they are given, never another model's.

#include "UI/RecorderOperations.h"

#include "RecordingRoadRig.h"
#include "Support/QtPrinters.h"

#include <gtest/gtest.h>
#include <mutex>

namespace pm {
namespace {

using test::meetingIn;
using test::RecordingRoadRig;

// Two rigs record at the same time, with different meetings, and only the first one's operations
// are used. An operation that reached the wrong model or road would show in the second.
TEST(RecorderOperations, TheRoadsOperationsWorkOnTheGivenRoadAlone)
{
    RecordingRoadRig mine;
    RecordingRoadRig other;
    mine.start(meetingIn("zoom"));
    other.start(meetingIn("slack"));
    ASSERT_EQ(mine.model->state().kind, AppModel::RecorderState::Kind::recording);
    ASSERT_EQ(other.model->state().kind, AppModel::RecorderState::Kind::recording);
    // Noted before any operation runs and compared at the very end.
    const std::optional<QString> otherTitle = other.model->recordingTitle();
    const QString otherSession = other.road->session()->directory();
    const RecorderOperations operations = RecorderOperations::standard(*mine.model, *mine.road);
    // The cast gives the address of the model's RecordingCommands part, which needn't be that of
    // the whole model.
    EXPECT_EQ(operations.commands, static_cast<RecordingCommands*>(mine.model.get())) << "the model runs the jobs";

    EXPECT_EQ(operations.titleToRename(), mine.model->recordingTitle());
    EXPECT_NE(operations.titleToRename(), otherTitle);
    // A lone space counts as an empty name. No value, as for "Standup", means that the name may be
    // used.
    EXPECT_EQ(operations.problemRenamingRecording(QStringLiteral(" ")),
              RecordingFiles::NameProblem(RecordingFiles::NameProblem::Case::empty).localizedDescription());
    EXPECT_EQ(operations.problemRenamingRecording(QStringLiteral("Standup")), std::nullopt);
    operations.renameRecording(QStringLiteral("Standup"), {});
    EXPECT_EQ(mine.model->recordingTitle(), QStringLiteral("Standup"));
    EXPECT_EQ(mine.road->session()->label(), QStringLiteral("Standup"));

    // Guards the list, as the trash function may run on another thread than the test.
    std::mutex trashing;
    QStringList trashed;
    mine.trash = [&trashing, &trashed](const QString& path) {
        const std::lock_guard lock(trashing);
        trashed.append(path);
        return path;
    };
    ASSERT_TRUE(operations.allowsDiscard());
    // Read before the discard, after which the road has no session to ask.
    const QString mySession = mine.road->session()->directory();
    // Counted before the discard too; an entry made earlier than the count would leave the wait
    // below without an end to see. The state and the session are gone at once, the move to the
    // trash follows later.
    const qsizetype logged = mine.entries.size();
    operations.discard();
    EXPECT_EQ(mine.model->state(), AppModel::RecorderState::idle());
    EXPECT_FALSE(mine.road->session());
    ASSERT_TRUE(test::spinUntil([&] { return mine.entries.size() > logged; }));
    EXPECT_EQ(trashed, QStringList{mySession});
    EXPECT_FALSE(operations.allowsDiscard()) << "nothing left to discard";

    EXPECT_EQ(other.model->state().kind, AppModel::RecorderState::Kind::recording);
    EXPECT_EQ(other.model->recordingTitle(), otherTitle);
    ASSERT_TRUE(other.road->session());
    EXPECT_EQ(other.road->session()->directory(), otherSession);
}

} // namespace
} // namespace pm
