/*
 * Speaks a fixed sentence into a sound file, has the real Gemini service transcribe it over the
 * network and looks for one of the spoken words in the result. The key is looked up first, so a
 * run without one ends before any audio is made. The transcription's log lines are printed as part
 * of the test output, and the transcript itself is printed before it is judged.
 */
#include "SelfTests/Transcription/TranscriptionLiveChecks.h"

#include "Core/ActivityEntry.h"
#include "Models/CredentialStore.h"
#include "Models/GeminiModels.h"
#include "Network/CurlTransport.h"
#include "Platform/Processes.h"
#include "SelfTests/Frame/SelfTestOutput.h"
#include "Transcription/GeminiSpeechEngine.h"

#include <QDir>
#include <QStandardPaths>

namespace pm {

namespace {

constexpr double kLiveTimeout = 600;
const QString kSentence = QStringLiteral("Good morning everyone. Today we will review the budget for the next quarter.");

void printLogLine(ActivityEntry::Level level, const QString& message, const std::optional<QString>& details)
{
    SelfTest::print(QStringLiteral("    [") + rawValue(level) + QStringLiteral("] ") + message
                    + (details ? QStringLiteral(" (") + *details + QLatin1Char(')') : QString()));
}

// The sentence spoken into the file by espeak-ng.
void speak(const QString& path)
{
    const QString speaker = QStandardPaths::findExecutable(QStringLiteral("espeak-ng"));
    // Thrown rather than counted as a failed check: checkLive doesn't catch it, so it ends the
    // section.
    if (speaker.isEmpty())
        throw Processes::LaunchFailure(QStringLiteral("espeak-ng isn't installed"));
    Processes::Launch launch;
    launch.executable = speaker;
    launch.arguments = {QStringLiteral("-w"), path, kSentence};
    Processes::run(launch);
}

} // namespace

void TranscriptionLiveChecks::checkLive()
{
    // Found as the application finds it: a key saved in the keyring, else the environment's.
    const std::optional<CredentialStore::Secret> found = CredentialStore::system().secret(Credential::gemini);
    // A missing key adds neither a pass nor a failure.
    if (!found) {
        SelfTest::print(QStringLiteral("  skipped: no key in Settings or in GEMINI_API_KEY"));
        return;
    }
    const QString recording = QDir(folder()).filePath(QStringLiteral("Live Test.wav"));
    speak(recording);

    const TranscriptionService live(folder(), printLogLine, {});
    const auto engine = std::make_shared<GeminiSpeechEngine>(EngineConnection{
        .baseURL = GeminiModels::origin(), .token = found->value, .transport = CurlTransport::sharedTransport()});
    // Everything is captured by value, as the work runs off this thread; the shared pointer keeps
    // the engine alive behind the reference given to transcribe.
    const auto result = waitFor(kLiveTimeout, [live, recording, options = geminiOptions(std::nullopt), engine] {
        return live.transcribe(recording, options, *engine, [](const TranscriptionProgress&) {});
    });
    const QString text = result.succeeded() ? readText(*result.value) : QString();
    QStringList shown;
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        shown.append(QStringLiteral("    | ") + line);
    SelfTest::print(shown.join(QLatin1Char('\n')));
    // A real model's wording can vary, so one word in any letter case is enough. A failed
    // transcription leaves the text empty and fails here, with the result described.
    check(text.toLower().contains(QLatin1String("budget")), QStringLiteral("the transcript has the spoken words"),
           [&] { return describe(result); });
}

} // namespace pm
