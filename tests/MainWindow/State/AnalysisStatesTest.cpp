/*
 * Checks which answers AnalysisStates reports as pending or running, and that it keeps up with its
 * source. The source is the test rig's AppModel in the first three checks and a plain table with a
 * change signal in the last. Each check fills the source before it builds AnalysisStates, so what
 * is already there has to be taken over on construction, while later changes arrive by signal. A
 * state is keyed by a recording's path together with a prompt's id.
 */
#include "App/AppModelRig.h"
#include "MainWindow/State/AnalysisStates.h"
#include "Support/QtPrinters.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace pm::analysis_states_test {

using State = AppModel::AnalysisState;

namespace {

const QString kX = QStringLiteral("/r/x.m4a");
const QString kY = QStringLiteral("/r/y.m4a");

// The id is left as AnalysisPrompt makes it. The checks use it as part of a key, so two prompts
// made here must not share one, even with the same name.
AnalysisPrompt prompt(const QString& name)
{
    AnalysisPrompt made;
    made.name = name;
    made.text = QStringLiteral("Say what %1 means.").arg(name);
    return made;
}

// Two calls with the same kind give equal states, so an expected value can be built by calling
// this again instead of keeping the one that was stored.
State ofKind(State::Kind kind)
{
    State state;
    state.kind = kind;
    state.model = ModelChoice{Route::claudeCode, QStringLiteral("sonnet")};
    // Only a finished answer has a file and only a failed one a message; a running or cancelled
    // state keeps both at their defaults.
    if (kind == State::Kind::done)
        state.url = QStringLiteral("/r/x - Answer.md");
    if (kind == State::Kind::failed)
        state.message = QStringLiteral("The model refused.");
    return state;
}

} // namespace

TEST(AnalysisStates, PendingListsRunningAndFailedAnswersInThePromptsOrder)
{
    test::AppModelRig rig;
    const AnalysisPrompt a = prompt("A"), b = prompt("B"), c = prompt("C"), d = prompt("D");
    rig.states.analyses.setAnalysis({kX, a.id}, ofKind(State::Kind::done));
    rig.states.analyses.setAnalysis({kX, b.id}, ofKind(State::Kind::failed));
    rig.states.analyses.setAnalysis({kX, c.id}, ofKind(State::Kind::running));
    rig.states.analyses.setAnalysis({kX, d.id}, ofKind(State::Kind::cancelled));
    // Prompt A is done on the first recording but running on the second, so a lookup that went by
    // prompt alone would list A in the wrong cases.
    rig.states.analyses.setAnalysis({kY, a.id}, ofKind(State::Kind::running));
    AnalysisStates states(*rig.model);

    using Pending = AnalysisStates::Pending;
    // Done and cancelled answers are left out: asked for D, C, B, A, the first recording gives C
    // then B. The order comes from the prompts passed in, not from the order in which the states
    // were set.
    const struct {
        const char* name;
        QString recording;
        QList<AnalysisPrompt> prompts;
        QList<Pending> expected;
    } cases[] = {
        {"[A done, B failed, C running]", kX, {a, b, c},
         {{b, ofKind(State::Kind::failed)}, {c, ofKind(State::Kind::running)}}},
        {"in the order given", QStringLiteral("/r/./x.m4a"), {d, c, b, a},
         {{c, ofKind(State::Kind::running)}, {b, ofKind(State::Kind::failed)}}},
        {"only prompts given", kX, {a, c}, {{c, ofKind(State::Kind::running)}}},
        {"another recording", kY, {a, b, c}, {{a, ofKind(State::Kind::running)}}},
        {"a recording without answers", QStringLiteral("/r/z.m4a"), {a, b, c}, {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(states.pending(row.recording, row.prompts), row.expected);
    }
}

TEST(AnalysisStates, OnlyARunningAnswerCountsAsBeingWritten)
{
    test::AppModelRig rig;
    const QUuid running = QUuid::createUuid(), failed = QUuid::createUuid(), elsewhere = QUuid::createUuid();
    rig.states.analyses.setAnalysis({kX, running}, ofKind(State::Kind::running));
    rig.states.analyses.setAnalysis({kX, failed}, ofKind(State::Kind::failed));
    rig.states.analyses.setAnalysis({kY, elsewhere}, ofKind(State::Kind::running));
    AnalysisStates states(*rig.model);

    const struct {
        const char* name;
        std::optional<QUuid> prompt;
        QString recording;
        bool running;
    } cases[] = {
        {"the prompt, spelt with a dot", running, QStringLiteral("/r/./x.m4a"), true},
        {"a failed prompt", failed, kX, false},
        {"a prompt running on another recording", elsewhere, kX, false},
        {"the running prompt on another recording", running, kY, false},
        {"any prompt, spelt with a dot", std::nullopt, QStringLiteral("/r/./x.m4a"), true},
        {"any prompt, spelt with a parent folder", std::nullopt, QStringLiteral("/r/s/../y.m4a"), true},
        {"any prompt of a recording without answers", std::nullopt, QStringLiteral("/r/z.m4a"), false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Without a prompt the question is whether any answer of the recording is running, which
        // is a separate overload.
        const bool running = row.prompt ? states.isRunning(*row.prompt, row.recording) : states.isRunning(row.recording);
        EXPECT_EQ(running, row.running);
    }

    // This leaves a done and a failed answer on the recording, so neither may count. The object
    // built earlier has to learn of it by itself.
    rig.states.analyses.setAnalysis({kX, running}, ofKind(State::Kind::done));
    EXPECT_FALSE(states.isRunning(kX));
}

TEST(AnalysisStates, TheMirrorTakesTheModelsStatesWhenMadeAndFollowsEachChange)
{
    test::AppModelRig rig;
    const QUuid id = QUuid::createUuid();
    rig.states.analyses.setAnalysis({kX, id}, ofKind(State::Kind::running));
    AnalysisStates states(*rig.model);
    EXPECT_TRUE(states.isRunning(id, kX)) << "the states at hand are taken at once";
    QSignalSpy changes(&states, &AnalysisStates::statesChanged);
    rig.states.analyses.setAnalysis({kX, id}, ofKind(State::Kind::failed));
    // Nothing has changed since the line above, so this announcement has to be compared with the
    // states held and swallowed. Passing it on would make the count 2.
    Q_EMIT rig.model->analysisChanged({kX, id});
    EXPECT_FALSE(states.isRunning(kX));
    EXPECT_EQ(changes.count(), 1) << "the same states announced again are no change";
    EXPECT_EQ(states.states(), rig.model->analyses());
}

TEST(AnalysisStates, ATableSentInPlaceOfTheModelIsFollowed)
{
    const QUuid id = QUuid::createUuid();
    AnalysisStates::States sent{{{kX, id}, ofKind(State::Kind::running)}};
    ChangeSignal changed;
    // The lambda reads the local table by reference each time it is called, so the table must
    // outlive its use here.
    AnalysisStates states({[&sent] { return sent; }, changed.source()});
    EXPECT_TRUE(states.isRunning(id, kX)) << "the table at hand is taken at once";

    // Assigning the table announces nothing; the signal does. The new table no longer holds the
    // first recording, so the old states have to be replaced, not merged with the new ones.
    sent = {{{kY, id}, ofKind(State::Kind::running)}};
    changed.fire();
    EXPECT_FALSE(states.isRunning(kX));
    EXPECT_TRUE(states.isRunning(id, kY));
}

} // namespace pm::analysis_states_test
