/*
 * Builds the doubles that sections run against: Gemini's client and engine over a transport the
 * caller supplies, a transcription service, and a scripted engine answering from a map. The client
 * and Gemini's engine share one pacing constant, which testPacing also hands out, so attempts and
 * waits are alike whichever of them a section uses. What a request meets depends on the transport
 * passed in.
 */
#include "SelfTests/Transcription/TranscriptionChecks.h"

#include "Core/AppInfo.h"
#include "Models/GeminiModels.h"
#include "Foundation/Clock.h"
#include "Network/HTTPPacing.h"
#include "Transcription/GeminiClient.h"
#include "Transcription/GeminiSpeechEngine.h"
#include "Transcription/TranscriptionError.h"

namespace pm {

namespace {

// Every retry, poll and rate-limit wait takes 10 ms, so failures cost almost no time.
constexpr HTTPPacing kPacing{3, 0.01, 0.01, 0.01, 30};
constexpr double kFirstPartSeconds = 0.4;
constexpr double kOtherPartSeconds = 0.05;

} // namespace

HTTPPacing TranscriptionChecks::testPacing()
{
    return kPacing;
}

std::shared_ptr<GeminiSpeechEngine> TranscriptionChecks::geminiEngine(std::shared_ptr<HTTPTransport> transport)
{
    return std::make_shared<GeminiSpeechEngine>(EngineConnection{
        .baseURL = GeminiModels::origin(), .token = key(), .transport = std::move(transport), .pacing = kPacing});
}

TranscriptionService TranscriptionChecks::service(const QString& temporaryDirectory,
                                                  const std::shared_ptr<Recorder<LogLine>>& log)
{
    return TranscriptionService(temporaryDirectory, log->logger(), {});
}

std::shared_ptr<GeminiClient> TranscriptionChecks::client(std::shared_ptr<HTTPTransport> transport,
                                                          const std::shared_ptr<Recorder<LogLine>>& log)
{
    // The trailing callback, told when a rate-limit wait begins and ends, does nothing here; a
    // check that needs it builds its own client, as checkClientRetries does.
    return std::make_shared<GeminiClient>(EngineConnection{.baseURL = QUrl(QLatin1String(AppInfo::kGeminiOrigin)),
                                                           .token = key(),
                                                           .transport = std::move(transport),
                                                           .pacing = kPacing,
                                                           .log = log->logger()},
                                          SliceFormat::aacMono16k, [](bool) {});
}

std::shared_ptr<ScriptedSpeechEngine> TranscriptionChecks::fakeEngine(SpeechLimits limits,
                                                                      QMap<int, SliceTranscription> answers)
{
    // The closure owns the answers, so work left running after a timed-out wait still has them.
    return std::make_shared<ScriptedSpeechEngine>(std::move(limits), [answers = std::move(answers)](int part) {
        // Slices under way together overlap in time, and the first one ends last.
        Clock::system().sleep(part == 1 ? kFirstPartSeconds : kOtherPartSeconds);
        // Tested after the sleep, so a missing part fails late: without an answer for part 2, the
        // error comes after 0.05 s, while part 1 still has about 0.35 s to go.
        if (!answers.contains(part))
            throw TranscriptionError::invalidResponse(QStringLiteral("Fake"),
                                                      QStringLiteral("no answer for part %1").arg(part));
        return answers.value(part);
    });
}

} // namespace pm
