/*
 * Runs whole analyses and single requests against scripted streams whose finish reason is
 * "length", and checks how the cut is recorded and explained. An answer with some text is saved
 * and marked with the limit that cut it; one with no text fails and writes nothing. The analyses
 * share one recording and prompt, so the order matters: the first run writes the summary that a
 * later, failing run must leave as it was. The limits themselves are then checked on the engine
 * alone, where the smallest of the setting, the model's maximum and the room left in the context
 * names the cause.
 */
#include "SelfTests/Analysis/AnalysisChatCutChecks.h"

#include "Analysis/AnswerAuthor.h"
#include "Analysis/RecordingAnalysis.h"
#include "Analysis/TextRequest.h"
#include "Analysis/TextResult.h"
#include "Models/ModelChoice.h"
#include "Network/FakeChatCompletions.h"
#include "Platform/TextFiles.h"
#include "SelfTests/Analysis/CaughtError.h"
#include "SelfTests/Analysis/ChatRecording.h"
#include "SelfTests/Analysis/SuiteTrash.h"

#include <algorithm>

namespace pm {

namespace {

// What the saved file must hold. The streamed text has no newline at its end; the saved one does.
// It is compared again after the failing run, to show that the file was kept.
const QString kCutText = QStringLiteral("## Summary\nAlice agr\n");

// The price is the same for each model, as these cases turn on the two token limits.
ModelInfo acmeModel(const QString& id, const QString& name, qint64 contextLength, qint64 maxOutputTokens)
{
    ModelInfo info;
    info.route = Route::openRouter;
    info.id = id;
    info.name = name;
    info.provider = QStringLiteral("Acme");
    info.contextLength = contextLength;
    info.price = {std::nullopt, 1.0, 1.0, std::nullopt, QStringLiteral("USD")};
    info.maxOutputTokens = maxOutputTokens;
    return info;
}

// Scripts a single reply, the given events as one stream.
std::shared_ptr<FakeChatCompletions> streaming(const QStringList& events)
{
    return std::make_shared<FakeChatCompletions>(
        QList<FakeChatCompletions::Reply>{FakeChatCompletions::Reply::stream({AnalysisChecks::stream(events)})});
}

// Gives the check's detail something to print when the answer carries no limit at all.
QString limitText(const std::optional<AnswerLimit>& limit)
{
    return limit ? rawValue(*limit) : QStringLiteral("none");
}

} // namespace

// The recording must already have its audio and prompt, and its log is cleared here. An error that
// is neither expected nor absent is thrown on to the caller.
void AnalysisChatCutChecks::checkCutAnswers(ChatRecording& recording)
{
    const ModelChoice sonnetChoice{Route::openRouter, sonnet().id};
    const QString sonnetName = sonnet().name;
    // Each run gets a new transport and engine, while the recording, the prompt and the log are
    // shared. Errors pass through, so a run that should fail has to be wrapped in outcome.
    const auto runWith = [&](const QStringList& events, std::optional<Effort> effort, std::optional<qint64> longestAnswer,
                             const RecordingAnalysis::DiscardFunction& discard) {
        ChatCompletionsEngine engine = chatEngine(streaming(events), sonnet());
        return RecordingAnalysis::run(recording.audio, recording.prompt, sonnetChoice, sonnetName, effort, longestAnswer,
                                      engine, recording.log.function(), discard);
    };
    const QString done = QStringLiteral("[DONE]");
    const QString length = QStringLiteral("length");

    // The check below reads the first line of the log, which has to come from this run.
    recording.log.clear();
    // The finish reason comes in a chunk without text, after the text itself, and is repeated with
    // the usage. The reader has to keep the text and the reason together across the chunks.
    const QString answer = runWith({chunk(QStringLiteral("## Summary\nAlice agr")), chunk({}, length),
                                    chunk({}, length, std::nullopt, usage()), done},
                                   Effort::high, 4000, SuiteTrash::deleteOutright);
    // The author is read back from the saved answer, so the check proves that the mark was stored
    // and not just returned.
    const std::optional<AnswerAuthor> author = AnswerAuthor::read(answer);
    check(TextFiles::readUTF8(answer) == kCutText && author && author->cutShort == AnswerLimit::longestAnswer,
          QStringLiteral("an answer cut by the longest answer (finish_reason length) is saved, marked as cut short by it"));
    const QList<LoggedLines::Line>& lines = recording.log.lines();
    // The warning may stand anywhere in the log, whereas the model and effort are expected in the
    // details of the first line.
    const bool warned = std::any_of(lines.cbegin(), lines.cend(), [](const LoggedLines::Line& line) {
        return line.level == ActivityEntry::Level::warning
               && line.message
                      == QStringLiteral("The summary of \u201c2026-09-30 11.00 Budget call\u201d was cut short: Claude "
                                        "Sonnet 5.5 reached the longest answer");
    });
    check(warned && !lines.isEmpty()
              && lines.first().details == QStringLiteral("OpenRouter \u00b7 anthropic/claude-sonnet-5.5 \u00b7 effort high"),
          QStringLiteral("with a warning in the log"), recording.log.messages().join(QStringLiteral(" | ")));

    // "length" with no text before it means that the whole allowance went into thinking. There is
    // nothing to save, so the run has to throw.
    const std::exception_ptr thinking =
        outcome([&] { runWith({chunk({}, length), done}, Effort::max, 4000, SuiteTrash::discard(folder())); });
    // Three outcomes are kept apart: no error is a failed check, the expected type is compared,
    // and another error is thrown on, so that an unrelated fault isn't reported as a wrong
    // message.
    if (!thinking) {
        check(false, QStringLiteral("an answer spent entirely thinking fails"));
    } else if (const auto failure = CaughtError::as<RecordingAnalysis::Failure>(thinking)) {
        // The summary from the first run must still hold its text, since this run aims at the same
        // file.
        check(*failure == RecordingAnalysis::Failure::cutBeforeAnswering(sonnetName, AnswerLimit::longestAnswer)
                  && failure->localizedDescription().contains(
                      QStringLiteral("Raise Longest answer in Settings \u2192 Prompts"))
                  && TextFiles::readUTF8(answer) == kCutText,
              QStringLiteral("an answer spent entirely thinking fails, saying to raise the longest answer, and replaces "
                             "nothing"),
              failure->localizedDescription());
    } else {
        std::rethrow_exception(thinking);
    }

    checkAnswerLimits();

    // Two spaces with a normal "stop": blank text counts as empty, and because no limit was
    // reached the failure is emptyAnswer rather than cutBeforeAnswering.
    const std::exception_ptr blank = outcome([&] {
        runWith({chunk(QStringLiteral("  "), QStringLiteral("stop")), done}, std::nullopt, std::nullopt,
                SuiteTrash::discard(folder()));
    });
    if (!blank) {
        check(false, QStringLiteral("an empty answer fails"));
    } else if (const auto failure = CaughtError::as<RecordingAnalysis::Failure>(blank)) {
        check(*failure == RecordingAnalysis::Failure::emptyAnswer(sonnetName),
              QStringLiteral("an empty answer fails as before, naming the model"));
    } else {
        std::rethrow_exception(blank);
    }
}

// Which limit an answer cut short is marked with: the model's, Longest answer, or the context.
void AnalysisChatCutChecks::checkAnswerLimits()
{
    // The model writes at most 8,192 tokens, and its context of 200,000 is far too wide to matter
    // for the short request.
    const ModelInfo shortModel = acmeModel(QStringLiteral("acme/short"), QStringLiteral("Short"), 200000, 8192);
    // The three cases and the narrow model below all send through this one transport with its one
    // scripted reply, so the fake has to give that reply again for each request.
    const std::shared_ptr<FakeChatCompletions> shortAnswers =
        streaming({chunk(QStringLiteral("Alice agr"), QStringLiteral("length")), QStringLiteral("[DONE]")});
    TextRequest shortRequest{QStringLiteral("S"), QStringLiteral("P"), QStringLiteral("T"), shortModel.id,
                             std::nullopt, std::nullopt};
    struct Case {
        qint64 longestAnswer;
        AnswerLimit expected;
        QString label;
    };
    // The lower limit is the one named: 16,000 is above 8,192, so the model's; 4,000 is below it,
    // so the setting's. At 8,192 both are equal and the model's wins, because raising the setting
    // would not bring a longer answer.
    const QList<Case> cases{
        {16000, AnswerLimit::model, QStringLiteral("the model's own longest answer")},
        {8192, AnswerLimit::model, QStringLiteral("a tie with the model's longest answer")},
        {4000, AnswerLimit::longestAnswer, QStringLiteral("Longest answer, below the model's")},
    };
    for (const Case& row : cases) {
        // The request is reused, and its limit is all that changes between the cases.
        shortRequest.maxOutputTokens = row.longestAnswer;
        const TextResult result = chatEngine(shortAnswers, shortModel).generate(shortRequest);
        check(result.cutShortBy == row.expected,
              QStringLiteral("cut at ") + row.label + QStringLiteral(": marked as cut by ") + rawValue(row.expected),
              limitText(result.cutShortBy));
    }

    // 17,400 characters: 5,818 tokens by the estimate, which leaves 6,182 of the narrow context.
    shortRequest.transcript = QStringLiteral("Speaker 1: the budget grows. ").repeated(600);
    // Both other limits, 16,000 here and the model's 32,000, lie above the 6,182 tokens left, so
    // the context is the one that cuts.
    shortRequest.maxOutputTokens = 16000;
    const ModelInfo narrow = acmeModel(QStringLiteral("acme/narrow"), QStringLiteral("Narrow"), 12000, 32000);
    check(chatEngine(shortAnswers, narrow).generate(shortRequest).cutShortBy == AnswerLimit::context,
          QStringLiteral("cut where the context ends: marked as cut by the context"));

    // Builds the message without a request. Its advice must differ from the one checked for the
    // longest answer above, as raising that setting doesn't help when the model's own limit is
    // reached.
    const QString atModel =
        RecordingAnalysis::Failure::cutBeforeAnswering(QStringLiteral("Short"), AnswerLimit::model).localizedDescription();
    check(atModel
              == QStringLiteral("Short reached the most it writes in one answer while thinking, and wrote nothing. Choose "
                                "a lower effort, or a model that writes longer answers, in Settings \u2192 Prompts."),
          QStringLiteral("spent thinking at the model's limit: no advice to raise Longest answer"), atModel);
}

} // namespace pm
