/*
 * Checks how TranscriptionStates mirrors a table of transcription states: what it holds, when it
 * emits statesChanged and when it calls its finish callback. Three tests put it over the model of
 * an AppModelRig and change the states there; the last gives it a Source, a function returning a
 * table plus a signal announcing changes. In both setups the mirror compares an announced table
 * with the one it holds, so repeating an announcement has no effect. A finish counts only when it
 * arrives after the mirror was built.
 */
#include "App/AppModelRig.h"
#include "MainWindow/State/TranscriptionStates.h"
#include "Support/QtPrinters.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace pm::transcription_states_test {

using State = AppModel::TranscriptionState;

namespace {

const QString kA = QStringLiteral("/r/A.m4a");
const QString kB = QStringLiteral("/r/B.m4a");

// The transcript's path tells one done state from another: going straight from done(a.txt) to
// done(b.txt) counts as a second finish.
State done(const QString& transcript)
{
    State state;
    state.kind = State::Kind::done;
    state.url = transcript;
    return state;
}

State ofKind(State::Kind kind)
{
    State state;
    state.kind = kind;
    return state;
}

} // namespace

TEST(TranscriptionStates, AFinishedTranscriptionIsReportedOncePerTranscript)
{
    test::AppModelRig rig;
    AppModel& model = *rig.model;
    // Done before the mirror exists: taken as it is, never reported.
    rig.states.transcriptions.setTranscription(kB, done(QStringLiteral("/r/B.txt")));
    QStringList finished;
    TranscriptionStates states(model, [&finished](const QString& recording) { finished.append(recording); });
    ASSERT_EQ(states.state(kB), done(QStringLiteral("/r/B.txt")));

    // Each step changes the model, or announces its states again unchanged.
    const struct {
        const char* name;
        std::function<void()> step;
        // What this step alone reports, since the list is emptied before each step. The rows
        // depend on their order: each starts from the states the one before left.
        QStringList finished;
    } steps[] = {
        {"a countdown", [&] { rig.states.transcriptions.setTranscription(kA, ofKind(State::Kind::countdown)); }, {}},
        {"done(a.txt)", [&] { rig.states.transcriptions.setTranscription(kA, done(QStringLiteral("/r/a.txt"))); }, {kA}},
        {"the same states announced again", [&] { Q_EMIT model.transcriptionChanged(kA); }, {}},
        {"another recording's state", [&] { rig.states.transcriptions.setTranscription(kB, ofKind(State::Kind::running)); }, {}},
        {"done(b.txt)", [&] { rig.states.transcriptions.setTranscription(kA, done(QStringLiteral("/r/b.txt"))); }, {kA}},
        {"failed", [&] { rig.states.transcriptions.setTranscription(kA, ofKind(State::Kind::failed)); }, {}},
        {"done(b.txt) after a failure", [&] { rig.states.transcriptions.setTranscription(kA, done(QStringLiteral("/r/b.txt"))); }, {kA}},
    };
    for (const auto& row : steps) {
        SCOPED_TRACE(row.name);
        finished.clear();
        row.step();
        EXPECT_EQ(finished, row.finished);
        // The whole table is compared even after steps that report nothing, so a change that is no
        // finish must still reach the mirror.
        EXPECT_EQ(states.states(), model.transcriptions());
    }
}

TEST(TranscriptionStates, StatesAreFoundHoweverTheRecordingIsSpeltAndAnnouncedOncePerChange)
{
    test::AppModelRig rig;
    TranscriptionStates states(*rig.model);
    QSignalSpy changes(&states, &TranscriptionStates::statesChanged);
    rig.states.transcriptions.setTranscription(kA, ofKind(State::Kind::running));
    // Announces a table the mirror already holds, so the count below stays at 1.
    Q_EMIT rig.model->transcriptionChanged(kA);
    EXPECT_EQ(changes.count(), 1);
    // Both spellings clean up to /r/A.m4a, the path the state was set under.
    EXPECT_EQ(states.state(QStringLiteral("/r/./A.m4a")), ofKind(State::Kind::running));
    EXPECT_EQ(states.state(QStringLiteral("/r/Sub/../A.m4a")), ofKind(State::Kind::running));
    EXPECT_EQ(states.state(kB), std::nullopt);
}

TEST(TranscriptionStates, TheMirrorMayGoBeforeTheModel)
{
    test::AppModelRig rig;
    int calls = 0;
    auto states = std::make_unique<TranscriptionStates>(*rig.model, [&calls](const QString&) { ++calls; });
    // The model lives on in the rig, so the next change is still announced, with the callback's
    // owner gone.
    states.reset();
    rig.states.transcriptions.setTranscription(kA, done(QStringLiteral("/r/a.txt")));
    EXPECT_EQ(calls, 0);
}

TEST(TranscriptionStates, ATableSentInPlaceOfTheModelIsFollowedLikeTheModels)
{
    // The source reads this table by reference, so an insert is there to be read at once but stays
    // unknown to the mirror until the signal fires.
    TranscriptionStates::States sent{{kB, done(QStringLiteral("/r/B.txt"))}};
    ChangeSignal changed;
    QStringList finished;
    auto states = std::make_unique<TranscriptionStates>(
        TranscriptionStates::Source{[&sent] { return sent; }, changed.source()},
        [&finished](const QString& recording) { finished.append(recording); });
    QSignalSpy changes(states.get(), &TranscriptionStates::statesChanged);
    EXPECT_EQ(states->states(), sent) << "the table at hand is taken at once, without a finish call";

    sent.insert(kA, done(QStringLiteral("/r/A.txt")));
    EXPECT_EQ(states->state(kA), std::nullopt) << "a table is read when its change is announced";
    changed.fire();
    EXPECT_EQ(states->states(), sent);
    EXPECT_EQ(finished, QStringList{kA});
    changed.fire();
    EXPECT_EQ(changes.count(), 1) << "the same table announced again is no change";

    // With the mirror gone, this last announcement must reach nothing; the test passes by getting
    // through it.
    states.reset();
    sent.clear();
    changed.fire();
}

} // namespace pm::transcription_states_test
