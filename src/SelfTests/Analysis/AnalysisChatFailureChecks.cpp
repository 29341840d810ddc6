/*
 * Runs the chat failure checks in turn: it handles a transcript too long for the model itself and
 * hands the other kinds of failure to their own check classes. The long case goes through a whole
 * analysis with a tiny model, and must end before a request is sent, with an error that suggests a
 * larger model. The choice of that model and the message without one are then checked directly, on
 * the same list of models.
 */
#include "SelfTests/Analysis/AnalysisChatFailureChecks.h"

#include "Analysis/LargerModel.h"
#include "Analysis/PromptTooLong.h"
#include "Analysis/RecordingAnalysis.h"
#include "Models/ModelChoice.h"
#include "Platform/Files.h"
#include "SelfTests/Analysis/AnalysisBrokenStreamChecks.h"
#include "SelfTests/Analysis/AnalysisCreditChecks.h"
#include "SelfTests/Analysis/AnalysisRefusalChecks.h"
#include "SelfTests/Analysis/AnalysisRetentionChecks.h"
#include "SelfTests/Analysis/CaughtError.h"
#include "SelfTests/Analysis/ChatFailureFixtures.h"
#include "SelfTests/Analysis/ChatRecording.h"
#include "SelfTests/Analysis/SuiteTrash.h"

#include <QUuid>

namespace pm {

namespace {

using ChatFailureFixtures::pricedModel;

// The tiny model first; a cheaper model of another provider, a larger one of the tiny
// model's, its cheaper variant and a free one.
const QList<ModelInfo>& sizeModels()
{
    // The list is built once and returned by reference, so a reference to one of its models stays
    // valid after the call. The tiny model must stay first, as checkTooLong takes it by position.
    const QString acme = QStringLiteral("Acme");
    static const QList<ModelInfo> models{
        pricedModel(QStringLiteral("acme/tiny"), QStringLiteral("Tiny"), acme, 4200, 0.1, 0.1),
        pricedModel(QStringLiteral("other/cheap"), QStringLiteral("Cheap Other"), QStringLiteral("Other"), 200000, 0.05, 0.1),
        pricedModel(QStringLiteral("acme/big"), QStringLiteral("Big"), acme, 128000, 3.0, 15.0),
        pricedModel(QStringLiteral("acme/big:batch"), QStringLiteral("Big (batch)"), acme, 128000, 1.0, 5.0),
        pricedModel(QStringLiteral("acme/free"), QStringLiteral("Free"), acme, 128000, 0, 0),
    };
    return models;
}

} // namespace

void AnalysisChatFailureChecks::checkChatFailures()
{
    // The title comes first, so the results of all five groups fall under it.
    title(QStringLiteral("Chat completions: too long, out of credits, refused, refused for zero data retention, cut off"));
    checkTooLong();
    AnalysisCreditChecks(*this).checkCredits();
    AnalysisRefusalChecks(*this).checkRefusals();
    AnalysisRetentionChecks(*this).checkRetention();
    AnalysisBrokenStreamChecks(*this).checkBrokenStreams();
}

void AnalysisChatFailureChecks::checkTooLong()
{
    ChatRecording recording;
    // The file's name matters: the log message checked below quotes it without its extension.
    recording.audio = ChatRecording::write(folder(), QStringLiteral("2026-09-30 12.00 Long call.m4a"), transcriptText());
    recording.prompt = {QUuid::createUuid(), QStringLiteral("Summary"), QStringLiteral("Summarize."), std::nullopt,
                        std::nullopt};
    const ModelInfo& tiny = sizeModels().first();

    // The script holds a good answer on purpose. If the request were sent after all, the run would
    // succeed and the missing error would fail the check.
    const std::shared_ptr<FakeChatCompletions> transport = ChatFailureFixtures::script({FakeChatCompletions::Reply::stream(
        {stream({chunk(QStringLiteral("ok"), QStringLiteral("stop")), QStringLiteral("[DONE]")})})});
    const std::exception_ptr error = outcome([&] {
        // The engine gets the whole list besides the tiny model, which is where the suggestion
        // comes from.
        ChatCompletionsEngine engine = chatEngine(transport, tiny, sizeModels());
        RecordingAnalysis::run(recording.audio, recording.prompt, ModelChoice{Route::openRouter, tiny.id}, tiny.name,
                               std::nullopt, 16000, engine, recording.log.function(), SuiteTrash::discard(folder()));
    });
    // No error fails the check, PromptTooLong is examined, and another error is thrown on rather
    // than judged here.
    if (!error) {
        check(false, QStringLiteral("a transcript too long for the model isn't sent"));
    } else if (const std::optional<PromptTooLong> tooLong = CaughtError::as<PromptTooLong>(error)) {
        const qsizetype requests = transport->requests().size();
        const std::optional<ModelInfo>& larger = tooLong->larger();
        // The same provider comes before price and size: other/cheap costs less and takes 200,000
        // tokens, yet acme/big with 128,000 is chosen. The cheaper :batch variant and the free
        // model are of the same provider and are passed over too.
        check(requests == 0 && tooLong->contextLength() == 4200 && larger && larger->id == QStringLiteral("acme/big"),
              QStringLiteral("a transcript too long for the model: nothing sent; the larger model suggested is the same "
                             "provider's"),
              QString::number(requests) + QStringLiteral(" sent, ") + (larger ? larger->id : QStringLiteral("none")));

        const QString message = tooLong->localizedDescription();
        // Limits are shown in thousands, 4,200 as 4K and 128,000 as 128K. The text is matched in
        // two parts, which leaves the transcript's own token count open.
        check(message.contains(QStringLiteral(": too many for Tiny, which takes 4K tokens, answer included."))
                  && message.endsWith(QStringLiteral("such as Big (128K tokens). Nothing was sent.")),
              QStringLiteral("the message names the model's limit and the larger one"), message);

        const QList<LoggedLines::Line>& lines = recording.log.lines();
        // The error has to be the last line of the log, and no file may exist where the summary
        // would have been saved.
        check(!lines.isEmpty() && lines.last().level == ActivityEntry::Level::error
                  && lines.last().message
                         == QStringLiteral("Tiny couldn't write the summary of \u201c2026-09-30 12.00 Long call\u201d")
                  && !Files::exists(RecordingAnalysis::url(recording.audio, recording.prompt)),
              QStringLiteral("logged as an error, nothing written"));
    } else {
        std::rethrow_exception(error);
    }

    // 150,000 tokens exceed the 128,000 of each larger Acme model, so the choice falls to the
    // other provider's 200,000. At 300,000 no model in the list is large enough, and the result is
    // empty.
    const std::optional<ModelInfo> forMore = LargerModel::suggestion(150000, tiny, sizeModels());
    check(forMore && forMore->id == QStringLiteral("other/cheap") && !LargerModel::suggestion(300000, tiny, sizeModels()),
          QStringLiteral("else the least expensive that takes it (not a free one, nor a :batch variant); else none"));

    // Built directly with no larger model, to check that the message ends by saying so instead of
    // naming one.
    const QString noLarger = PromptTooLong(QStringLiteral("Tiny"), 400000, 4200, std::nullopt).localizedDescription();
    check(noLarger.endsWith(QStringLiteral("No model in the list takes that much. Nothing was sent.")),
          QStringLiteral("without a larger model, it says so"), noLarger);
}

} // namespace pm
