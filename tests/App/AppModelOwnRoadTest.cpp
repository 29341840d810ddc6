// Two app models in one process, each with a recording road of its own: what goes through one
// model reaches its own road only, and a model whose road has gone reaches none.

#include "RecordingRoadRig.h"
#include "Support/QtPrinters.h"

#include <QDirIterator>
#include <array>
#include <gtest/gtest.h>

namespace pm {
namespace {

using OwnRoadState = AppModel::RecorderState;
using test::RecordingRoadRig;

// Everything a road can change of its rig: the model's state, the session, the scripted starts
// and exports, the log, the notices and the files below the rig's folder.
QStringList roadTrace(const RecordingRoadRig& rig)
{
    // The session's record is written beside the main thread.
    if (rig.road->session())
        rig.road->session()->waitUntilRecordKept();
    const OwnRoadState& state = rig.model->state();
    QStringList trace{QStringLiteral("state %1 %2 %3").arg(int(state.kind)).arg(state.url, state.message),
                      QStringLiteral("session %1").arg(rig.road->session() ? rig.road->session()->directory()
                                                                            : QStringLiteral("none")),
                      QStringLiteral("starts %1 exports %2 notices %3")
                          .arg(rig.starts.size())
                          .arg(rig.exports.size())
                          .arg(rig.recordingsChanges())};
    for (const ActivityEntry& entry : rig.entries)
        trace.append("log " + entry.message);
    const QDir root(rig.folder.path());
    QStringList files;
    QDirIterator found(root.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    while (found.hasNext())
        files.append("file " + root.relativeFilePath(found.next()));
    files.sort();
    return trace + files;
}

TEST(AppModelOwnRoad, StartingAndStoppingThroughAModelLeavesTheOtherModelsRoadAlone)
{
    std::array<RecordingRoadRig, 2> rigs;
    // Each start finds the other rig idle or recording, each stop finds it recording or saved.
    const struct {
        size_t rig;
        bool start;  // else stop
        OwnRoadState::Kind reached;
    } steps[] = {
        {0, true, OwnRoadState::Kind::recording},
        {1, true, OwnRoadState::Kind::recording},
        {0, false, OwnRoadState::Kind::saved},
        {1, false, OwnRoadState::Kind::saved},
    };
    for (const auto& step : steps) {
        RecordingRoadRig& driven = rigs[step.rig];
        const RecordingRoadRig& other = rigs[1 - step.rig];
        const std::string what = (step.start ? "start through model " : "stop through model ") + std::to_string(step.rig);
        const QStringList otherBefore = roadTrace(other);
        if (step.start)
            driven.model->startRecording();
        else
            driven.model->stopRecording();
        ASSERT_TRUE(test::spinUntil([&] { return !driven.model->state().isBusy(); })) << what;

        ASSERT_EQ(driven.model->state().kind, step.reached) << what << ": " << driven.model->state().message.toStdString();
        if (step.start) {
            EXPECT_EQ(driven.starts.size(), 1) << what;
            ASSERT_TRUE(driven.road->session()) << what;
            EXPECT_TRUE(driven.road->session()->directory().startsWith(driven.sessionsDirectory + "/")) << what;
        } else {
            EXPECT_EQ(driven.exports.size(), 1) << what;
            EXPECT_FALSE(driven.road->session()) << what;
            EXPECT_TRUE(driven.model->state().url.startsWith(driven.model->settings().outputFolder() + "/")) << what;
            EXPECT_TRUE(QFileInfo::exists(driven.model->state().url)) << what;
        }
        EXPECT_EQ(roadTrace(other), otherBefore) << what;
    }
}

// The road takes its operations back as it goes: the model must not reach a road that is gone.
TEST(AppModelOwnRoad, AModelWhoseRoadHasGoneRecordsNothing)
{
    RecordingRoadRig rig;
    rig.road.reset();
    rig.model->startRecording();
    rig.model->stopRecording();
    EXPECT_EQ(rig.model->state(), OwnRoadState::idle());
    EXPECT_TRUE(rig.starts.isEmpty());
    EXPECT_TRUE(rig.exports.isEmpty());
}

} // namespace
} // namespace pm
