/*
 * Runs the transcription suite and turns its values and errors into text for failure messages.
 * runTranscriptionChecks makes the suite, run goes through the table of sections inside the
 * suite's root folder and prints the totals, and the status of that run is the result. A section's
 * body builds its own checks class from the suite it is given, so the results count towards the
 * same run. The text functions are static helpers that the sections share.
 */
#include "SelfTests/Transcription/TranscriptionChecks.h"

#include "Analysis/EngineFactory.h"
#include "SelfTests/Transcription/OpenRouterSpeechChecks.h"
#include "SelfTests/Transcription/TranscriptionCancellationChecks.h"
#include "SelfTests/Transcription/TranscriptionGeminiClientChecks.h"
#include "SelfTests/Transcription/TranscriptionGeminiPipelineChecks.h"
#include "SelfTests/Transcription/TranscriptionKeyringChecks.h"
#include "SelfTests/Transcription/TranscriptionLinkingChecks.h"
#include "SelfTests/Transcription/TranscriptionLiveChecks.h"
#include "SelfTests/Transcription/TranscriptionOtherEngineChecks.h"
#include "SelfTests/Transcription/TranscriptionOwnVoiceChecks.h"
#include "SelfTests/Transcription/TranscriptionParsingChecks.h"
#include "SelfTests/Transcription/TranscriptionPlainPipelineChecks.h"
#include "SelfTests/Transcription/TranscriptionSegmentChecks.h"
#include "SelfTests/Transcription/TranscriptionSlicerChecks.h"
#include "Transcription/TranscriptionError.h"

#include <algorithm>
#include <cmath>

namespace pm {

namespace {

// Gives the kind together with its detail, for example "api(429, too many requests)", so a check
// can compare an error as one string. The switch has no default, which lets a compiler point out a
// kind that was added but not handled.
QString caseText(const TranscriptionError& error)
{
    switch (error.kind()) {
    case TranscriptionError::Kind::invalidAPIKey:
        return QStringLiteral("invalidAPIKey");
    case TranscriptionError::Kind::audio:
        return QStringLiteral("audio(%1)").arg(error.detail());
    case TranscriptionError::Kind::api:
        return QStringLiteral("api(%1, %2)").arg(error.status()).arg(error.detail());
    case TranscriptionError::Kind::invalidResponse:
        return QStringLiteral("invalidResponse(%1)").arg(error.detail());
    case TranscriptionError::Kind::transcriptionFailed:
        return QStringLiteral("transcriptionFailed(%1)").arg(error.detail());
    case TranscriptionError::Kind::sliceTooLong:
        return QStringLiteral("sliceTooLong(%1)").arg(error.detail());
    }
    return {};
}

// Twelve significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3. A missing value reads
// "nil", which keeps it apart from 0.
QString optionalNumber(const std::optional<double>& value)
{
    return value ? QString::number(*value, 'g', 12) : QStringLiteral("nil");
}

// Serves words and segments alike, as both have text, speaker, start and end. A word may show as
// "(Hello, spk_1, 0.1, 0.45)". The four values go into a single arg call, so a "%2" inside a text
// isn't taken for a placeholder.
template <typename Item>
QString itemList(const QList<Item>& items)
{
    QStringList shown;
    for (const Item& item : items)
        shown.append(QStringLiteral("(%1, %2, %3, %4)")
                         .arg(item.text, item.speaker.value_or(QStringLiteral("nil")), optionalNumber(item.start),
                              optionalNumber(item.end)));
    return TranscriptionChecks::listed(shown);
}

} // namespace

QString TranscriptionChecks::TimedOut::localizedDescription() const
{
    // The fraction is cut, not rounded: 2.9 shows as 2.
    return QStringLiteral("timed out after %1 s").arg(qint64(m_seconds));
}

const QString& TranscriptionChecks::key()
{
    // Static because a reference is returned: the string has to outlive the call, and every caller
    // gets the same one.
    static const QString key = QStringLiteral("lark-brim-quo-7d2x");
    return key;
}

int TranscriptionChecks::runTranscriptionChecks(const QStringList& arguments)
{
    TranscriptionChecks checks;
    checks.run(arguments);
    return checks.suiteRun().status();
}

// The order here is the order of running. An entry holds a title, a body and, if it isn't to run
// by default, the argument that asks for it: the keyring and live sections run only with
// "--keychain" or "--live". The OpenRouter entry has no title because it prints its own.
QList<TranscriptionChecks::Section> TranscriptionChecks::sections()
{
    return {
        {QStringLiteral("Reading Gemini's answers"), [](TranscriptionChecks& checks) { TranscriptionParsingChecks(checks).checkParsing(); }, {}},
        {QStringLiteral("Gemini client against canned HTTP answers"), [](TranscriptionChecks& checks) { TranscriptionGeminiClientChecks(checks).checkClient(); }, {}},
        {QStringLiteral("Aligning words with the punctuated text"), [](TranscriptionChecks& checks) { TranscriptionSegmentChecks(checks).checkAlignment(); }, {}},
        {QStringLiteral("Building segments"), [](TranscriptionChecks& checks) { TranscriptionSegmentChecks(checks).checkSegments(); }, {}},
        {QStringLiteral("Linking speakers across slices"), [](TranscriptionChecks& checks) { TranscriptionLinkingChecks(checks).checkLinking(); }, {}},
        {QStringLiteral("Labeling the person at the microphone"), [](TranscriptionChecks& checks) { TranscriptionOwnVoiceChecks(checks).checkOwnVoice(); }, {}},
        {QStringLiteral("Slicing audio"), [](TranscriptionChecks& checks) { TranscriptionSlicerChecks(checks).checkSlicer(); }, {}},
        {QStringLiteral("Whole pipeline: 3 slices, diarization and timestamps, fake Gemini"), [](TranscriptionChecks& checks) { TranscriptionGeminiPipelineChecks(checks).checkPipeline(); }, {}},
        {QStringLiteral("Whole pipeline: one Gemini part without word annotations"), [](TranscriptionChecks& checks) { TranscriptionGeminiPipelineChecks(checks).checkPartWithoutAnnotations(); }, {}},
        {QStringLiteral("Whole pipeline: one slice, plain text"), [](TranscriptionChecks& checks) { TranscriptionPlainPipelineChecks(checks).checkPlainPipeline(); }, {}},
        {QStringLiteral("Whole pipeline: an engine without uploads or speakers, two parts at once"), [](TranscriptionChecks& checks) { TranscriptionOtherEngineChecks(checks).checkOtherEngine(); }, {}},
        {QStringLiteral("Cancellation"), [](TranscriptionChecks& checks) { TranscriptionCancellationChecks(checks).checkCancellation(); }, {}},
        {{}, &OpenRouterSpeechChecks::runWithin, {}},
        {QStringLiteral("Keyring"), [](TranscriptionChecks& checks) { TranscriptionKeyringChecks(checks).checkKeychain(); }, QStringLiteral("--keychain")},
        {QStringLiteral("Live transcription"), [](TranscriptionChecks& checks) { TranscriptionLiveChecks(checks).checkLive(); }, QStringLiteral("--live")},
    };
}

// Names the root folder for a new suite. The section classes copy an existing suite rather than
// come through here.
TranscriptionChecks::TranscriptionChecks()
    : m_root(QStringLiteral("transcription-checks"))
{
}

void TranscriptionChecks::run(const QStringList& arguments, const QList<Section>& sections)
{
    // All sections run inside this call, and the totals are printed only after it.
    m_root.run([&] {
        for (const Section& each : sections) {
            // A section that names no argument runs every time. One that does is skipped without a
            // word, and isn't counted, unless the argument was given.
            if (!each.onlyWith.isEmpty() && !arguments.contains(each.onlyWith))
                continue;
            // A section without a title prints its own.
            if (each.title.isEmpty())
                each.body(*this);
            else
                suiteRun().section(each.title, [&] { each.body(*this); });
        }
    });
    suiteRun().finish({QStringLiteral("\nTranscription checks: {passed} passed, {failed} failed")});
}

// Throws the error again to find its type, so it must hold an exception: rethrowing a null pointer
// is undefined. Checks compare the result with fixed strings such as "cancelled", so changing one
// of these texts changes what they accept.
QString TranscriptionChecks::describe(const std::exception_ptr& error)
{
    try {
        // Handlers are tried from top to bottom. The specific types must stay above
        // std::exception, which would otherwise take those derived from it and lose their detail.
        std::rethrow_exception(error);
    } catch (const CancellationError&) {
        return QStringLiteral("cancelled");
    } catch (const EngineFactory::NotReady& notReady) {
        return QStringLiteral("notReady(%1)").arg(notReady.readiness().reason());
    } catch (const TranscriptionError& failure) {
        return caseText(failure);
    } catch (const std::exception& other) {
        // typeid looks through the reference to the type actually thrown, so the text names that
        // type rather than std::exception.
        return AppError::typeName(typeid(other)) + QStringLiteral(": ") + AppError::description(other);
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

QString TranscriptionChecks::listed(const QStringList& items)
{
    return QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// The quotes show where a text begins and ends: one text "a, b" gives ["a, b"], two give ["a",
// "b"], and an empty text stays visible as "".
QString TranscriptionChecks::quoted(const QStringList& texts)
{
    QStringList shown;
    for (const QString& text : texts)
        shown.append(QLatin1Char('"') + text + QLatin1Char('"'));
    return listed(shown);
}

QString TranscriptionChecks::items(const QList<TranscribedWord>& words)
{
    return itemList(words);
}

QString TranscriptionChecks::items(const QList<TranscribedSegment>& segments)
{
    return itemList(segments);
}

QString TranscriptionChecks::numbers(const QList<double>& values)
{
    QStringList shown;
    for (double value : values)
        shown.append(QString::number(value, 'g', 12));
    return listed(shown);
}

QString TranscriptionChecks::firstDifference(const QString& produced, const QString& expected)
{
    const QStringList made = produced.split(QLatin1Char('\n'));
    const QStringList wanted = expected.split(QLatin1Char('\n'));
    // Stops at the end of the shorter text, so neither list is read past its end.
    for (qsizetype i = 0; i < std::min(made.size(), wanted.size()); ++i) {
        if (made[i] != wanted[i])
            return QStringLiteral("line %1 is \u201C%2\u201D, expected \u201C%3\u201D").arg(i + 1).arg(made[i], wanted[i]);
    }
    // Reached when one text is the beginning of the other: "a" against "a\nb" gives "1 lines
    // instead of 2". A final line break counts as one more, empty line.
    return QStringLiteral("%1 lines instead of %2").arg(made.size()).arg(wanted.size());
}

// An answer with one text and an annotation for each of its two words. The offsets are strings
// with a trailing "s", not numbers, so whoever reads them has to take off the unit: "0.450s" is
// 0.45 seconds.
const QByteArray& TranscriptionChecks::exampleAnswer()
{
    static const QByteArray answer = R"({"id": "interactions/abc123xyz", "status": "completed", "steps": [{"id": "step_001", "type": "model_output", "content": [
  {"type": "text", "text": "Hello world", "annotations": [
    {"type": "word_info", "text": "Hello", "speaker": "spk_1", "start_offset": "0.100s", "end_offset": "0.450s"},
    {"type": "word_info", "text": "world", "speaker": "spk_1", "start_offset": "0.500s", "end_offset": "0.850s"}]}]}]})";
    return answer;
}

} // namespace pm
