/*
 * Runs the OpenRouter speech sections in a set order and supplies the fixtures they share: clock
 * recordings, a fake endpoint, an engine over a throw-away refusal store, a service with a
 * recorded log, and readers for what was sent. A section usually takes a recording, a store and a
 * fake, hands them to an engine, transcribes on a worker, then compares the fake's recorded
 * requests, the transcript and the log with literal values. The sections share one folder, which
 * run() has to make before the recordings are written there.
 */
#include "SelfTests/Transcription/OpenRouterSpeechChecks.h"

#include "Foundation/UUIDText.h"
#include "Foundation/WebAddress.h"
#include "Network/HTTPPacing.h"
#include "Platform/Files.h"
#include "Platform/UserDefaults.h"
#include "SelfTests/Transcription/OpenRouterSpeechAnswerChecks.h"
#include "SelfTests/Transcription/OpenRouterSpeechFailureChecks.h"
#include "SelfTests/Transcription/OpenRouterSpeechLinkingChecks.h"
#include "SelfTests/Transcription/OpenRouterSpeechPipelineChecks.h"
#include "SelfTests/Transcription/OpenRouterSpeechRefusalChecks.h"
#include "SelfTests/Transcription/OpenRouterSpeechRequestChecks.h"
#include "SelfTests/Transcription/OpenRouterSpeechSliceChecks.h"
#include "SelfTests/Transcription/OpenRouterSpeechWordTimeChecks.h"
#include "Transcription/ClockRecording.h"
#include "Transcription/OpenRouterSpeechEngine.h"
#include "Transcription/ScriptedSpeech.h"
#include "Transcription/SpeechOptionRefusals.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonValue>
#include <QUuid>
#include <algorithm>
#include <cmath>

namespace pm {

// The fresh UUID gives two stores made in the same run different suites. m_defaults is declared
// before m_store in the class and so is built first; with the members swapped, the store would be
// built over a null pointer.
OpenRouterSpeechChecks::IsolatedRefusals::IsolatedRefusals()
    : m_defaults(UserDefaults::suite(QLatin1String(kSuitePrefix) + UUIDText::text(QUuid::createUuid())))
    , m_store(std::make_unique<SpeechOptionRefusals>(m_defaults))
{
}

OpenRouterSpeechChecks::IsolatedRefusals::~IsolatedRefusals()
{
    // Runs while both members still exist, since they are destroyed after this body. A section
    // that has already called remove() gets here a second time, so deleting must tolerate a file
    // that is gone.
    remove();
}

void OpenRouterSpeechChecks::IsolatedRefusals::remove()
{
    // Deletes the file but keeps both objects, so references from store() and defaults() stay
    // valid until the value itself goes.
    m_defaults->deleteFile();
}

void OpenRouterSpeechChecks::runWithin(TranscriptionChecks& checks)
{
    OpenRouterSpeechChecks(checks, QDir(checks.folder()).filePath(QStringLiteral("openrouter"))).run();
}

// Keeps a reference to the suite, which must therefore outlive this object and the section objects
// made from it. The folder is just noted here; run() creates it.
OpenRouterSpeechChecks::OpenRouterSpeechChecks(TranscriptionChecks& checks, QString folder)
    : SelfTest::Checks(checks)
    , m_checks(checks)
    , m_folder(std::move(folder))
{
}

void OpenRouterSpeechChecks::run()
{
    // A folder that can't be made fails the sections that write into it.
    QDir().mkpath(m_folder);
    // Building the list checks nothing: the bodies are lambdas, called when the loop below hands
    // them to the suite, in this order. Each makes a check object of its own, so two sections of
    // one class, such as the two on slices, don't inherit each other's members.
    const QList<std::pair<QString, std::function<void()>>> sections{
        {QStringLiteral("OpenRouter: what each model is asked"), [this] { OpenRouterSpeechRequestChecks(*this).checkRequests(); }},
        {QStringLiteral("OpenRouter: reading its answers"), [this] { OpenRouterSpeechAnswerChecks(*this).checkAnswers(); }},
        {QStringLiteral("Slices in FLAC and WAV"), [this] { OpenRouterSpeechSliceChecks(*this).checkFormats(); }},
        {QStringLiteral("Planning the parts again after one was too long"), [this] { OpenRouterSpeechSliceChecks(*this).checkSlicePlan(); }},
        {QStringLiteral("Linking 4 speakers across 12 short slices"), [this] { OpenRouterSpeechLinkingChecks(*this).checkTwelveSlices(); }},
        {QStringLiteral("Transcript headers, before and after model choices"), [this] { OpenRouterSpeechLinkingChecks(*this).checkHeaders(); }},
        {QStringLiteral("OpenRouter pipeline: words with speakers, three parts at once, answered out of order"),
         [this] { OpenRouterSpeechPipelineChecks(*this).checkWordsPipeline(); }},
        {QStringLiteral("OpenRouter pipeline: segments only"), [this] { OpenRouterSpeechPipelineChecks(*this).checkSegmentsPipeline(); }},
        {QStringLiteral("OpenRouter pipeline: text only"), [this] { OpenRouterSpeechPipelineChecks(*this).checkTextPipeline(); }},
        {QStringLiteral("OpenRouter pipeline: refused options, sent again without them and remembered"),
         [this] { OpenRouterSpeechRefusalChecks(*this).checkRefusals(); }},
        {QStringLiteral("OpenRouter pipeline: word times refused while the parts overlap"), [this] { OpenRouterSpeechWordTimeChecks(*this).checkRefusedTimesMidRun(); }},
        {QStringLiteral("OpenRouter pipeline: word times refused without saying why, passages timed instead"),
         [this] { OpenRouterSpeechWordTimeChecks(*this).checkUnexplainedWordTimes(); }},
        {QStringLiteral("OpenRouter pipeline: word times ignored without a 400, remembered for the next time"),
         [this] { OpenRouterSpeechWordTimeChecks(*this).checkIgnoredTimes(); }},
        {QStringLiteral("OpenRouter pipeline: parts too long, then shorter parts"), [this] { OpenRouterSpeechFailureChecks(*this).checkTooLong(); }},
        {QStringLiteral("OpenRouter pipeline: cancelling the parts under way"), [this] { OpenRouterSpeechFailureChecks(*this).checkCancelling(); }},
        {QStringLiteral("OpenRouter pipeline: in OpenRouter's Europe region"), [this] { OpenRouterSpeechFailureChecks(*this).checkRegion(); }},
        {QStringLiteral("OpenRouter pipeline: refused for zero data retention, a model that keeps no data suggested"),
         [this] { OpenRouterSpeechFailureChecks(*this).checkZeroRetention(); }},
    };
    for (const auto& [title, body] : sections)
        m_checks.suiteRun().section(title, body);
}

std::shared_ptr<OpenRouterSpeechChecks::IsolatedRefusals> OpenRouterSpeechChecks::isolatedRefusals()
{
    return std::make_shared<IsolatedRefusals>();
}

QString OpenRouterSpeechChecks::clockRecording(const QString& name, double duration)
{
    const QDir folder(m_folder);
    // The length is the cache key: 150 s becomes "clock-150.m4a". A second section asking for 150
    // s finds that file and pays for a copy, not for writing the sound again.
    const QString written = folder.filePath(QStringLiteral("clock-%1.m4a").arg(duration));
    if (!QFile::exists(written))
        ClockRecording::write(written, duration);
    const QString path = folder.filePath(name);
    // Clears a copy left under this name so that the next line writes to a free path. When there
    // is none, remove() returns false, which is ignored.
    QFile::remove(path);
    Files::copyToNewFile(written, path);
    return path;
}

std::shared_ptr<FakeOpenRouterTransport> OpenRouterSpeechChecks::endpoint(FakeOpenRouter::Behavior behavior, const QUrl& base) const
{
    // Replaces any address the caller set. The behavior came by value, so the caller can change
    // its own copy afterwards and build a second fake without touching the first.
    behavior.address = WebAddress::appendingPath(base, QStringLiteral("audio/transcriptions")).toString();
    return std::make_shared<FakeOpenRouterTransport>(m_folder, std::move(behavior));
}

std::shared_ptr<OpenRouterSpeechEngine> OpenRouterSpeechChecks::engine(const QString& model, std::optional<SpeechModel> entry,
                                                                       const std::shared_ptr<IsolatedRefusals>& refusals,
                                                                       std::shared_ptr<HTTPTransport> transport, const QUrl& base,
                                                                       QList<ModelInfo> alternatives)
{
    // Every retry and wait takes 10 ms, so refusals cost almost no time.
    constexpr HTTPPacing kFastPacing{3, 0.01, 0.01, 0.01, 30};
    EngineConnection connection{.baseURL = base,
                                .token = QLatin1String(FakeOpenRouter::kKey),
                                .alternatives = std::move(alternatives),
                                .transport = std::move(transport),
                                .pacing = kFastPacing};
    // The entry is what the speech table would say about the model. Passing it in lets a section
    // pretend that the table knows more or less about a model than the fake accepts.
    OpenRouterSpeechEngine::Settings settings{model, std::move(entry), QStringLiteral("OpenRouter")};
    // The engine gets a plain reference to the store, so the deleter holds the shared refusals as
    // well. It deletes the engine first and lets go of the refusals afterwards; without the
    // capture, a worker still transcribing after its section ended could use a destroyed store.
    return std::shared_ptr<OpenRouterSpeechEngine>(
        new OpenRouterSpeechEngine(std::move(connection), std::move(settings), refusals->store()),
        [refusals](OpenRouterSpeechEngine* engine) { delete engine; });
}

TranscriptionService OpenRouterSpeechChecks::service(const std::shared_ptr<Recorder<LogLine>>& log) const
{
    // The callback for failures does nothing, so checks learn of a failure from the outcome and
    // from the recorded log.
    return TranscriptionService(m_folder, log->logger(), [](const ModelChoice&, std::exception_ptr, const QString&, const QDateTime&) {});
}

TranscriptionOptions OpenRouterSpeechChecks::options(const QString& model, std::optional<QString> modelName,
                                                     std::optional<double> sliceDuration)
{
    // Without a slice duration the field stays empty. The checks in this suite that do so with 20
    // s recordings expect a single request.
    TranscriptionOptions options;
    options.model = {Route::openRouter, model};
    options.modelName = std::move(modelName);
    options.sliceDuration = sliceDuration;
    options.diarization = true;
    options.wordTimestamps = true;
    return options;
}

OpenRouterSpeechChecks::Run OpenRouterSpeechChecks::transcribe(const TranscriptionService& service, const QString& recording,
                                                               const TranscriptionOptions& options,
                                                               const std::shared_ptr<OpenRouterSpeechEngine>& engine,
                                                               TranscriptionService::Progress progress)
{
    Run run;
    // Captures by value on purpose: the parameters are references, and a worker that outlives the
    // wait goes on using its own copies of the service, paths and options after this function has
    // returned.
    run.result = TranscriptionChecks::waitFor(TranscriptionChecks::kTimeout, [=] {
        return service.transcribe(recording, options, *engine, progress);
    });
    // On success the value is the transcript's path. A file that can't be opened leaves the text
    // empty, so the caller's check of the content fails instead of the whole run.
    if (run.result.succeeded()) {
        QFile file(*run.result.value);
        if (file.open(QIODevice::ReadOnly))
            run.text = QString::fromUtf8(file.readAll());
    }
    return run;
}

SpeechModel OpenRouterSpeechChecks::speechModel(std::optional<bool> speakers, std::optional<SpeechModel::Timestamps> timestamps,
                                                std::optional<bool> keyterms, std::optional<QStringList> formats)
{
    // An absent fact stays nullopt, which is not the same as false or an empty list: the table
    // says nothing about it.
    SpeechModel model;
    model.speakers = speakers;
    model.timestamps = timestamps;
    model.keyterms = keyterms;
    model.formats = std::move(formats);
    return model;
}

SpeechModel OpenRouterSpeechChecks::fullSpeechModel()
{
    return speechModel(true, SpeechModel::Timestamps::word, true, QStringList{"wav", "mp3", "ogg", "flac", "m4a"});
}

QList<FakeOpenRouter::Sent> OpenRouterSpeechChecks::byStart(QList<FakeOpenRouter::Sent> requests)
{
    // Parts sent side by side can be recorded in any order, so starts of 60, 0, 120 become 0, 60,
    // 120. The stable sort keeps requests with the same start, such as a part sent again, in the
    // order they were recorded. The caller's list is untouched, as this one is a copy.
    std::stable_sort(requests.begin(), requests.end(),
                     [](const FakeOpenRouter::Sent& a, const FakeOpenRouter::Sent& b) { return a.audioStart < b.audioStart; });
    return requests;
}

QList<double> OpenRouterSpeechChecks::startsOf(const QList<FakeOpenRouter::Sent>& requests)
{
    QList<double> starts;
    for (const FakeOpenRouter::Sent& sent : requests)
        starts.append(sent.audioStart);
    return starts;
}

QStringList OpenRouterSpeechChecks::formatsOf(const QList<FakeOpenRouter::Sent>& requests)
{
    QStringList formats;
    for (const FakeOpenRouter::Sent& sent : requests)
        formats.append(sent.format);
    return formats;
}

QList<QStringList> OpenRouterSpeechChecks::granularitiesOf(const QList<FakeOpenRouter::Sent>& requests)
{
    QList<QStringList> all;
    for (const FakeOpenRouter::Sent& sent : requests) {
        const QJsonValue value = sent.fields.value(QStringLiteral("timestamp_granularities"));
        const QJsonArray array = value.toArray();
        // One text list per request, so indexes match the requests. ["word", 1] gives an empty
        // list because one entry isn't a text. An empty array passes all_of and gives an empty
        // list too, so the result can't tell it from a missing field.
        const bool texts = value.isArray() && std::all_of(array.begin(), array.end(), [](const QJsonValue& each) { return each.isString(); });
        all.append(texts ? QJsonValue(array).toVariant().toStringList() : QStringList());
    }
    return all;
}

QString OpenRouterSpeechChecks::optionsText(const QSet<SpeechOption>& options)
{
    QStringList names;
    for (const SpeechOption option : options)
        names.append(rawValue(option));
    // A QSet has no dependable order, so the names are sorted to make the text comparable.
    names.sort();
    return TranscriptionChecks::listed(names);
}

QList<double> OpenRouterSpeechChecks::tenths(const QList<double>& values)
{
    QList<double> rounded;
    // Lists of doubles compare exactly, so tiny differences in a start would fail a check. 54.96
    // becomes 55 and 0.30000000000000004 becomes 0.3, equal to the literals.
    for (double value : values)
        rounded.append(std::round(value * 10) / 10);
    return rounded;
}

QStringList OpenRouterSpeechChecks::messages(const QList<LogLine>& lines)
{
    QStringList messages;
    for (const LogLine& line : lines)
        messages.append(line.message);
    return messages;
}

QList<LogLine> OpenRouterSpeechChecks::warnings(const QList<LogLine>& lines)
{
    QList<LogLine> warned;
    // Matches this one level, so errors are left out and need a test of their own.
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(warned),
                 [](const LogLine& line) { return line.level == ActivityEntry::Level::warning; });
    return warned;
}

QString OpenRouterSpeechChecks::segmentText(const Transcript& transcript)
{
    // Leaves out the header, speakers and times. Joined the same way as dialogText(), it shows
    // lost, doubled or swapped speech as a plain inequality.
    QStringList texts;
    for (const Transcript::Segment& segment : transcript.segments)
        texts.append(segment.text);
    return texts.join(QLatin1Char(' '));
}

QStringList OpenRouterSpeechChecks::dialogLines()
{
    QStringList texts;
    for (const ScriptedSpeech::DialogLine& line : ScriptedSpeech::dialog())
        texts.append(line.text);
    return texts;
}

QString OpenRouterSpeechChecks::dialogText()
{
    return dialogLines().join(QLatin1Char(' '));
}

QString OpenRouterSpeechChecks::errorText(const WaitOutcome<QString>& result)
{
    // Returns before the rethrow, because std::rethrow_exception must not be given a null pointer.
    if (result.succeeded())
        return QStringLiteral("success");
    try {
        // Rethrowing is how the stored exception gets its type back, which the handlers below need
        // to choose a description.
        std::rethrow_exception(result.error);
    } catch (const std::exception& error) {
        return AppError::description(error);
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}


} // namespace pm
