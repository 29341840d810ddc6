/*
 * Checks when a transcription's state changes the model chosen for a recording. A failed state
 * passes its model on, even when it has none, while states of other kinds leave the choice alone;
 * modelChanged is sent just when the value differs from before.
 */
#include "UI/TranscriptionModelChoice.h"

#include "Support/QtPrinters.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace pm;
using Kind = AppModel::TranscriptionState::Kind;

namespace {

const ModelChoice kChosen{Route::openRouter, QStringLiteral("acme/chosen")};
// The same model name as kChosen on another route, so a comparison by name alone would miss the
// change.
const ModelChoice kFailed{Route::gemini, QStringLiteral("acme/chosen")};

// The message is the same for each kind; the tests turn on the kind and the model.
AppModel::TranscriptionState state(Kind kind, std::optional<ModelChoice> model = std::nullopt)
{
    AppModel::TranscriptionState made;
    made.kind = kind;
    made.message = QStringLiteral("It failed.");
    made.model = std::move(model);
    return made;
}

} // namespace

TEST(TranscriptionModelChoice, FollowsOnlyFailuresAndPublishesOnlyChanges)
{
    struct Case {
        const char* what;
        std::optional<AppModel::TranscriptionState> state;
        std::optional<ModelChoice> expected;
        // How many times modelChanged is sent by follow alone.
        int published;
    };
    const Case cases[] = {
        {"no state", std::nullopt, kChosen, 0},
        {"running", state(Kind::running, kFailed), kChosen, 0},
        {"done", state(Kind::done, kFailed), kChosen, 0},
        {"cancelled", state(Kind::cancelled, kFailed), kChosen, 0},
        {"countdown", state(Kind::countdown, kFailed), kChosen, 0},
        {"failed with the same model", state(Kind::failed, kChosen), kChosen, 0},
        {"failed with a model on another route", state(Kind::failed, kFailed), kFailed, 1},
        {"failed without a model", state(Kind::failed), std::nullopt, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        TranscriptionModelChoice choice;
        EXPECT_EQ(choice.model(), std::nullopt);
        choice.setModel(kChosen);
        // Set up after setModel, whose own change would otherwise be counted: the case of another
        // route would then give 2 and not 1.
        QSignalSpy changed(&choice, &TranscriptionModelChoice::modelChanged);
        choice.follow(test.state);
        EXPECT_EQ(choice.model(), test.expected);
        EXPECT_EQ(changed.count(), test.published);
    }
}

TEST(TranscriptionModelChoice, AFailureWithoutAModelLeavesTheDefaultQuiet)
{
    TranscriptionModelChoice choice;
    QSignalSpy changed(&choice, &TranscriptionModelChoice::modelChanged);
    // The choice is empty already, so taking over the missing model changes nothing and the count
    // stays 0. After kChosen the same state counts 1, as in the last case above.
    choice.follow(state(Kind::failed));
    EXPECT_EQ(choice.model(), std::nullopt);
    EXPECT_EQ(changed.count(), 0);
}
