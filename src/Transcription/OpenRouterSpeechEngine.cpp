/*
 * Sends one slice to a transcription model and, when the request is refused with status 400, tries
 * again asking for less. Each round of transcribe joins the refusals remembered for the model with
 * those this slice has met, derives the model's abilities from them, and builds the request and
 * its audio to match. handleRefusal prepares the next round or rethrows. An option the provider
 * names is remembered at once; a mere guess is remembered by rememberFallback only after an answer
 * has proved it.
 */
#include "Transcription/OpenRouterSpeechEngine.h"

#include "Foundation/Cancellation.h"
#include "Foundation/FilePaths.h"
#include "Foundation/NameOrder.h"
#include "Models/OpenRouterAPI.h"
#include "Models/OpenRouterError.h"
#include "Models/OpenRouterSliceRefusal.h"
#include "Models/ZeroRetentionRefusal.h"
#include "Transcription/AudioSlicer.h"
#include "Transcription/OpenRouterTranscriptionRequest.h"
#include "Transcription/SpeechAbilities.h"
#include "Transcription/SpeechOptionRefusals.h"
#include "Transcription/TranscriptionError.h"

#include <QCoreApplication>
#include <QFile>
#include <QScopeGuard>

namespace pm {

// What one slice has been through over its rounds. It lives inside a single call of transcribe, so
// slices running side by side don't mix their guesses.
struct OpenRouterSpeechEngine::Attempt {
    // Files written for this slice in another format, removed when transcribe ends, whether by an
    // answer or an exception.
    QStringList converted;
    // Options named by a refusal. Each can be added only once, which limits the rounds they can
    // cause.
    QSet<SpeechOption> dropped;
    // Set by the first refusal that names no new option, and from then on the state of the
    // guessing.
    std::optional<Fallback> fallback;
};

namespace {

// "<model> doesn't …: … instead", for a warning line.
QString refusalMessage(SpeechOption option, const QString& model)
{
    switch (option) {
    case SpeechOption::diarize:
        //: %1 = the model's name
        return QCoreApplication::translate("OpenRouterSpeechEngine", "%1 doesn't tell speakers apart: transcribing without speakers").arg(model);
    case SpeechOption::verboseJSON:
        //: %1 = the model's name
        return QCoreApplication::translate("OpenRouterSpeechEngine", "%1 gives text only, without times or speakers: transcribing without times or speakers").arg(model);
    case SpeechOption::wordTimestamps:
        //: %1 = the model's name
        return QCoreApplication::translate("OpenRouterSpeechEngine", "%1 doesn't time each word: timing each passage instead").arg(model);
    case SpeechOption::keyterms:
        //: %1 = the model's name
        return QCoreApplication::translate("OpenRouterSpeechEngine", "%1 doesn't take a vocabulary: transcribing without the vocabulary").arg(model);
    case SpeechOption::language:
        //: %1 = the model's name
        return QCoreApplication::translate("OpenRouterSpeechEngine", "%1 doesn't take the language: letting it recognize the language").arg(model);
    case SpeechOption::m4a:
        //: %1 = the model's name
        return QCoreApplication::translate("OpenRouterSpeechEngine", "%1 doesn't take M4A audio: sending FLAC instead").arg(model);
    case SpeechOption::flac:
        //: %1 = the model's name
        return QCoreApplication::translate("OpenRouterSpeechEngine", "%1 doesn't take FLAC audio: sending WAV instead").arg(model);
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new option lacks its message.
    return {};
}

std::optional<SpeechOption> formatOption(SliceFormat format)
{
    switch (format) {
    case SliceFormat::aacMono16k: return SpeechOption::m4a;
    case SliceFormat::flacMono16k: return SpeechOption::flac;
    // WAV has no option that rules it out, so the change of formats ends here.
    case SliceFormat::wavMono16k: return std::nullopt;
    }
    return std::nullopt;
}

bool fits(const ModelInfo& model, const TranscriptionOptions& options)
{
    // Only what is stated counts: a model without speech details fits only when neither speakers
    // nor word times are wanted.
    const std::optional<SpeechModel>& speech = model.speech;
    return (!options.diarization || (speech && speech->speakers == true))
        && (!options.wordTimestamps || (speech && speech->timestamps == SpeechModel::Timestamps::word));
}

bool isBetter(const ModelInfo& candidate, const ModelInfo& best, const TranscriptionOptions& options)
{
    // Decided in steps, each only when the one before is a tie: fitting the options, having a
    // known price, the lower price, then the name. A fitting model at 0.40 an hour beats an
    // unfitting one at 0.10.
    if (fits(candidate, options) != fits(best, options))
        return fits(candidate, options);
    const std::optional<double>& price = candidate.price.perHourOfAudio;
    const std::optional<double>& bestPrice = best.price.perHourOfAudio;
    if (price.has_value() != bestPrice.has_value())
        return price.has_value();
    if (price && *price != *bestPrice)
        return *price < *bestPrice;
    return NameOrder::compare(candidate.name, best.name) < 0;
}

} // namespace

// The refusals are kept by address and not copied, so they must outlive the engine, and what one
// slice stores is there for the next.
OpenRouterSpeechEngine::OpenRouterSpeechEngine(EngineConnection connection, Settings settings,
                                               SpeechOptionRefusals& refusals)
    : m_connection(std::move(connection))
    , m_settings(std::move(settings))
    , m_refusals(&refusals)
{
}

SpeechLimits OpenRouterSpeechEngine::limits() const
{
    // Worked out anew on each call, because a refusal remembered since the last one may have
    // changed what the model is asked for.
    return SpeechAbilities::openRouter(m_settings.entry, m_refusals->options(m_settings.model)).limits();
}

SliceTranscription OpenRouterSpeechEngine::transcribe(const QString& slice, const QString&,
                                                      const TranscriptionOptions& options, const SpeechReport& report)
{
    const QString& provider = m_settings.provider;
    const auto onRateLimit = [status = report.status, provider](bool waiting) {
        status(waiting ? SpeechStatus::rateLimited(provider) : SpeechStatus::rateLimitOver());
    };
    const OpenRouterAPI api(m_connection.loggingTo(report.log), provider, OpenRouterAPI::attribution(), onRateLimit);
    report.status(SpeechStatus::transcribing());

    Attempt attempt;
    // Refers to attempt and so must be declared after it: destruction runs backwards, and the list
    // still exists when the files are removed.
    const auto removeConverted = qScopeGuard([&attempt] {
        for (const QString& path : std::as_const(attempt.converted))
            QFile::remove(path);
    });
    const QString name = options.modelDisplayName();
    // Read once for the whole slice: a refusal another slice stores meanwhile, mixed into this
    // slice's own fallback, would make its answer seem to prove what this slice never tried.
    const QSet<SpeechOption> remembered = m_refusals->options(m_settings.model);
    Cancellation::check();
    for (;;) {
        QList<SpeechOption> extra;
        // Once passage times are being tried, that guess stands alone and the avoided formats are
        // allowed again. If M4A, FLAC and WAV were each refused without a reason, the slice goes
        // out as M4A once more, now without word times.
        if (attempt.fallback)
            extra = attempt.fallback->passageTimes ? QList<SpeechOption>{SpeechOption::wordTimestamps}
                                                   : attempt.fallback->avoided;
        QSet<SpeechOption> refused = remembered;
        refused.unite(attempt.dropped).unite(QSet<SpeechOption>(extra.cbegin(), extra.cend()));
        const SpeechAbilities abilities = SpeechAbilities::openRouter(m_settings.entry, refused);
        const OpenRouterTranscriptionRequest request(m_settings.model, abilities.format, options, abilities);
        const QByteArray bytes = audio(slice, request.format, attempt.converted);

        SliceTranscription answer;
        try {
            // Reading the answer sits inside the try as well, so an OpenRouterError from the
            // reading is treated like one from the sending.
            answer = request.read(api.transcription(request.body(bytes), m_connection.idleTimeout), provider);
        } catch (const OpenRouterSliceRefusal& refusal) {
            // Ends the call, since leaving out an option wouldn't make the slice any shorter.
            throw TranscriptionError::sliceTooLong(provider, refusal.reason());
        } catch (const OpenRouterError& error) {
            if (error.kind() == OpenRouterError::Kind::zeroRetention)
                throw ZeroRetentionRefusal(name, Capability::transcription,
                                           zeroRetentionModel(m_settings.model, options, m_connection.alternatives));
            // Only a 400 from the API is taken to mean that something in the request wasn't
            // accepted. Any other error, a 500 for instance, leaves unchanged.
            if (error.kind() != OpenRouterError::Kind::api || error.status() != 400)
                throw;
            // Returns only when the next round will ask for something different, and otherwise
            // throws, which is what ends the loop. The exception pointer keeps this error alive
            // beyond the catch, for a rethrow some rounds later.
            handleRefusal(request, error.text(), std::current_exception(), attempt, name, report);
            Cancellation::check();
            continue;
        }
        // The answer proves the guess this round was sent with, and extra is exactly that guess.
        if (attempt.fallback)
            rememberFallback(*attempt.fallback, extra, name, report);
        const bool untimed = !answer.hasTimedWords();
        // Set whenever the user wanted word times and got none, even if this request had already
        // given up asking. The note below is only for a request that did ask.
        answer.lacksWordTimes = options.wordTimestamps && untimed;
        if (request.wordTimestamps && untimed)
            noteIgnored(answer, name, report);
        return answer;
    }
}

void OpenRouterSpeechEngine::handleRefusal(const OpenRouterTranscriptionRequest& request, const QString& message,
                                           std::exception_ptr error, Attempt& attempt, const QString& displayName,
                                           const SpeechReport& report) const
{
    const std::optional<SpeechOption> option = request.refusedOption(message);
    // An option that was dropped and is named again brings nothing new, so it falls through to the
    // guesses below; returning here would send the same request over and over.
    if (option && !attempt.dropped.contains(*option)) {
        attempt.dropped.insert(*option);
        // Only the warning depends on what remember returns. The option is dropped for this slice
        // either way.
        if (m_refusals->remember(*option, m_settings.model)) {
            //: A warning's details: %1 = the provider, %2 = its message
            report.log(ActivityEntry::Level::warning, refusalMessage(*option, displayName),
                       QCoreApplication::translate("OpenRouterSpeechEngine", "%1 refused it (%2). Remembered for this model: its next transcriptions go without it, "
                          "until you choose Ask Again in Settings → Transcription.")
                           .arg(m_settings.provider, message));
        }
        return;
    }

    std::optional<Fallback>& fallback = attempt.fallback;
    // Carries the error and message of the first unexplained refusal through all the rounds. That
    // is the one reported in the end, since the later ones only answer guesses.
    const Fallback first = fallback.value_or(Fallback{{}, false, error, message});
    const std::optional<SpeechOption> format = formatOption(request.format);
    // The format is the first guess, one new format a round, until there is none left to avoid or
    // passage times are being tried.
    if (!(fallback && fallback->passageTimes) && format && !first.avoided.contains(*format)) {
        fallback = first;
        // Put in front, so the newest comes first: after M4A and then FLAC the list reads FLAC,
        // M4A, and rememberFallback logs its warnings in that order.
        fallback->avoided.prepend(*format);
        return;
    }
    // No guess is left: either word times weren't asked for, or the slice was refused without them
    // too.
    if (!request.wordTimestamps || (fallback && fallback->passageTimes))
        std::rethrow_exception(first.firstError);
    fallback = first;
    fallback->passageTimes = true;
}

void OpenRouterSpeechEngine::rememberFallback(const Fallback& fallback, const QList<SpeechOption>& extra,
                                              const QString& displayName, const SpeechReport& report) const
{
    const QString way = fallback.passageTimes
        //: How a provider took a slice after refusing it, after "took it"
        ? QCoreApplication::translate("OpenRouterSpeechEngine", "with times for passages rather than words")
        //: How a provider took a slice after refusing it, after "took it"
        : QCoreApplication::translate("OpenRouterSpeechEngine", "in another audio format");
    // Goes by what the accepted round left out, not by fallback.avoided. If passage times made the
    // difference, the formats avoided earlier weren't the cause and must not be remembered.
    for (const SpeechOption option : extra) {
        if (!m_refusals->remember(option, m_settings.model))
            continue;
        //: A warning's details: %1 = the provider, %2 = its first message, %3 = how it took the part
        report.log(ActivityEntry::Level::warning, refusalMessage(option, displayName),
                   QCoreApplication::translate("OpenRouterSpeechEngine", "%1 refused the part without saying what was wrong (%2), and took it %3. Remembered for this "
                      "model: its next transcriptions are sent that way, until you choose Ask Again in Settings → "
                      "Transcription.")
                       .arg(m_settings.provider, fallback.firstMessage, way));
    }
}

void OpenRouterSpeechEngine::noteIgnored(const SliceTranscription& answer, const QString& displayName,
                                         const SpeechReport& report) const
{
    // Neither words nor passages means the model gave bare text, so the whole detailed answer is
    // marked as refused. If there are passages, only the word times are, and the passages are
    // still asked for next time.
    const SpeechOption option = answer.words.isEmpty() && answer.segments.isEmpty() ? SpeechOption::verboseJSON
                                                                                     : SpeechOption::wordTimestamps;
    if (!m_refusals->remember(option, m_settings.model))
        return;
    //: A warning's details: %1 = the provider
    report.log(ActivityEntry::Level::warning, refusalMessage(option, displayName),
               QCoreApplication::translate("OpenRouterSpeechEngine", "%1 answered without them, though they were asked for. Remembered for this model: its next "
                  "transcriptions don't ask for them, until you choose Ask Again in Settings → Transcription.")
                   .arg(m_settings.provider));
}

QByteArray OpenRouterSpeechEngine::audio(const QString& slice, SliceFormat format, QStringList& converted)
{
    QString path = slice;
    // The extension decides: a slice already in the wanted format is read as it is, and only
    // another format costs a conversion.
    if (sliceFormat(FilePaths::extension(slice)) != format) {
        // The converted file stands beside the slice under the same name with the new extension,
        // so the slice itself stays untouched for a later round in its own format.
        path = FilePaths::replacingExtension(slice, fileExtension(format));
        AudioFile file = AudioSlicer::openForReading(slice);
        // Listed before it is written, so that a half-written file goes too.
        if (!converted.contains(path))
            converted.append(path);
        // Divided as doubles to keep fractions of a second: 4,800,000 frames at 16,000 a second
        // give 300 seconds. A rate of 0 gives a duration of 0 instead of a division by zero.
        const double duration = file.sampleRate() > 0 ? double(file.frameCount()) / file.sampleRate() : 0;
        AudioSlicer::encode(file, 0, duration, AudioSlicer::settings(format), path);
    }
    QFile read(path);
    if (!read.open(QIODevice::ReadOnly))
        //: What went wrong preparing the audio, a clause: %1 = the system's reason
        throw TranscriptionError::audio(QCoreApplication::translate("OpenRouterSpeechEngine", "a slice couldn't be read (%1)").arg(read.errorString()));
    return read.readAll();
}

std::optional<ModelInfo> OpenRouterSpeechEngine::zeroRetentionModel(const QString& instead,
                                                                    const TranscriptionOptions& options,
                                                                    const QList<ModelInfo>& alternatives)
{
    std::optional<ModelInfo> best;
    for (const ModelInfo& candidate : alternatives) {
        // Passes over models without zero retention, the very model that was refused, and ids with
        // a colon, which OpenRouter uses for variants of a model.
        if (!candidate.zeroRetention || candidate.id == instead || candidate.id.contains(QLatin1Char(':')))
            continue;
        // One pass that keeps the best so far. On a full tie the earlier candidate stays, and if
        // none qualifies the result is empty.
        if (!best || isBetter(candidate, *best, options))
            best = candidate;
    }
    return best;
}

} // namespace pm
