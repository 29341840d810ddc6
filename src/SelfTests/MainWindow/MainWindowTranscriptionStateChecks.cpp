// "Transcription states" and "Transcription progress": the window's mirror of the states, fed
// from a table the group sends, the model a recording offers to try again with, and when a
// transcription's bar shows a fraction rather than a spinner.

#include "SelfTests/MainWindow/MainWindowTranscriptionStateChecks.h"

#include "Foundation/FilePaths.h"
#include "MainWindow/State/TranscriptionStates.h"
#include "SelfTests/Frame/SelfTestOutput.h"
#include "SelfTests/MainWindow/StatesSubject.h"
#include "Transcription/TranscriptionProgress.h"
#include "UI/TranscriptionModelChoice.h"

#include <algorithm>

namespace pm {

namespace {

using TranscriptionState = AppModel::TranscriptionState;
using StateKind = AppModel::TranscriptionState::Kind;

// A state of that kind, its other fields empty until set.
TranscriptionState stateOf(StateKind kind)
{
    TranscriptionState state;
    state.kind = kind;
    return state;
}

} // namespace

void MainWindowTranscriptionStateChecks::checkTranscriptionStates(const QString& folder)
{
    SelfTest::print(QStringLiteral("\nTranscription states"));
    const QString recording = FilePaths::standardized(folder + u'/' + meet() + QStringLiteral(".m4a"));
    const QString detour = folder + QStringLiteral("/Subfolder/../") + meet() + QStringLiteral(".m4a");
    const QString transcript = FilePaths::standardized(folder + u'/' + meet() + QStringLiteral(".txt"));
    const QDateTime deadline = QDateTime::currentDateTimeUtc().addSecs(60);

    StatesSubject<TranscriptionStates::Source> subject;
    QStringList finished;
    TranscriptionStates states(subject.source(), [&finished](const QString& url) { finished.append(url); });
    const auto send = [&subject, &recording](const TranscriptionState& state) { subject.send({{recording, state}}); };

    TranscriptionState countdown = stateOf(StateKind::countdown);
    countdown.until = deadline;
    send(countdown);
    check(states.state(detour) == countdown, QStringLiteral("a recording's countdown"));
    TranscriptionState running = stateOf(StateKind::running);
    running.progress = TranscriptionProgress::transcribing(2, 3);
    send(running);
    check(states.state(recording) == running, QStringLiteral("then its progress (\"Transcribing part 2 of 3\u2026\")"));
    TranscriptionState done = stateOf(StateKind::done);
    done.url = transcript;
    send(done);
    send(done);
    // Another recording's state changes while this one stays done.
    const QString other = FilePaths::standardized(folder + QStringLiteral("/2026-09-25 09.30 Zoom.m4a"));
    subject.send({{recording, done}, {other, countdown}});
    subject.send({{recording, done}, {other, running}});
    check(finished == QStringList{recording},
           QStringLiteral("a finished transcription is reported once (the library then lists the folder again)"));
    TranscriptionState rejected = stateOf(StateKind::failed);
    rejected.message = QStringLiteral("Gemini rejected the API key. Paste another key in Settings \u2192 Models.");
    send(rejected);
    check(states.state(recording) == rejected && finished.size() == 1, QStringLiteral("a failure"));

    const ModelChoice picked{Route::openRouter, QStringLiteral("openai/whisper-1")};
    TranscriptionModelChoice choice;
    check(!choice.model(), QStringLiteral("next to Transcribe and Try Again: the default model until another is picked"));
    choice.setModel(picked);
    TranscriptionState preparing = stateOf(StateKind::running);
    preparing.progress = TranscriptionProgress::preparing();
    choice.follow(preparing);
    choice.follow(stateOf(StateKind::cancelled));
    check(choice.model() == picked, QStringLiteral("the model picked stays while it transcribes, and once that's cancelled"));
    TranscriptionState noCredits = stateOf(StateKind::failed);
    noCredits.message = QStringLiteral("No credits left");
    choice.follow(noCredits);
    check(!choice.model(),
           QStringLiteral("after the default failed (the countdown's, Transcribe Again\u2026's), the default is the one to try again"));
    noCredits.model = picked;
    choice.follow(noCredits);
    check(choice.model() == picked, QStringLiteral("after a model chosen for the recording failed, it's the one to try again"));
}

void MainWindowTranscriptionStateChecks::checkProgressFraction()
{
    SelfTest::print(QStringLiteral("\nTranscription progress"));
    using Progress = TranscriptionProgress;
    const QList<std::pair<Progress, double>> parts{
        {Progress::uploading(1, 4), 0},         {Progress::uploading(3, 4), 0.5},
        {Progress::transcribing(1, 2), 0.25},   {Progress::transcribing(3, 4), 0.625},
        {Progress::rateLimited(2, 4, QStringLiteral("Gemini")), 0.375},
        {Progress::transcribingParts(1, 4), 0.25}, {Progress::transcribingParts(2, 2), 1},
    };
    check(std::all_of(parts.begin(), parts.end(),
                       [](const auto& part) { return part.first.fraction() == std::optional(part.second); }),
           QStringLiteral("several parts: the bar fills part by part"));
    const QList<Progress> spinners{Progress::uploading(1, 1),  Progress::transcribing(1, 1),
                                   Progress::rateLimited(1, 1, QStringLiteral("Gemini")),
                                   Progress::transcribingParts(1, 1), Progress::preparing(), Progress::finishing()};
    check(std::none_of(spinners.begin(), spinners.end(),
                        [](const Progress& progress) { return progress.fraction().has_value(); }),
           QStringLiteral("one part, preparing, finishing: a spinner"));
}

} // namespace pm
