/*
 * Takes a recording through the whole transcription and keeps the log in step with it.
 * transcribe() owns what surrounds a run: the working folder, the usage report and the split
 * between cancelled and failed. Inside it, run() measures the audio, fits the options to the
 * engine, plans the slices, hands the plan to a SliceLoop and passes the finished parts to
 * writeTranscript(), which assembles, logs and saves them. The service's own fields aren't changed
 * by a run; what belongs to one run lives in locals passed down by reference. The remaining
 * functions word the log lines and the transcript's header.
 */
#include "Transcription/TranscriptionService.h"

#include "Foundation/AppError.h"
#include "Foundation/Cancellation.h"
#include "Foundation/FilePaths.h"
#include "Foundation/MainQueue.h"
#include "Foundation/QuotedText.h"
#include "Foundation/UUIDText.h"
#include "Models/ModelInfo.h"
#include "Models/Route.h"
#include "Platform/Files.h"
#include "Platform/TextFiles.h"
#include "Transcription/AudioSlicer.h"
#include "Transcription/ProgressRelay.h"
#include "Transcription/SliceLoop.h"
#include "Transcription/SlicePlan.h"
#include "Transcription/TranscriptionError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QScopeGuard>
#include <QSet>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace pm {

namespace {

// Seconds. A floor for a length the user chose; the automatic length isn't raised to it.
constexpr double kShortestChosenSlice = 60;

using Level = ActivityEntry::Level;

// Options the engine can't honour are switched off.
TranscriptionOptions fitted(TranscriptionOptions options, const SpeechLimits& limits)
{
    options.diarization = options.diarization && limits.speakers;
    // Stays on for an engine that times just whole segments, so the option alone doesn't prove
    // that single words will have times. run() therefore checks the engine's word limit again
    // before it lets slices overlap.
    options.wordTimestamps = options.wordTimestamps && (limits.wordTimestamps || limits.segmentTimestamps);
    return options;
}

// Adds a plain "s" for every count but 1, so 0 gives "0 parts". Fits nouns with a regular English
// plural only.
QString plural(qsizetype count, const QString& noun)
{
    return QStringLiteral("%1 %2%3").arg(count).arg(noun, count == 1 ? QString() : QStringLiteral("s"));
}

} // namespace

// The clock is kept as a reference, not a copy, so a clock passed in must outlive the service.
TranscriptionService::TranscriptionService(QString temporaryDirectory, ActivityLogFunction log, UsageReport usageReport,
                                           const Clock& clock)
    : m_temporaryDirectory(std::move(temporaryDirectory)), m_log(std::move(log)), m_usageReport(std::move(usageReport)),
      m_clock(clock)
{
}

void TranscriptionService::log(Level level, const QString& message, const std::optional<QString>& details) const
{
    if (m_log)
        m_log(level, message, details);
}

QString TranscriptionService::transcribe(const QString& audioPath, const TranscriptionOptions& options,
                                         SpeechEngine& engine, const Progress& progress) const
{
    const QString name = FilePaths::nameWithoutExtension(audioPath);
    ProgressRelay relay(progress);
    // A fresh UUID for each call keeps runs that go on at the same time out of each other's
    // folders.
    const QString folder =
        QDir(m_temporaryDirectory).filePath(QStringLiteral("Parleyminder-") + UUIDText::text(QUuid::createUuid()));
    const QDateTime started = m_clock.now();
    // Set before run() creates the folder, so its slices are deleted on success, failure and
    // cancel alike.
    const auto removeFolder = qScopeGuard([&folder] { Files::removeTree(folder); });
    const auto report = [&](std::exception_ptr outcome) {
        if (m_usageReport)
            m_usageReport(options.model, std::move(outcome), audioPath, started);
    };
    try {
        const QString transcript = run(audioPath, options, engine, relay, folder);
        report(nullptr);
        return transcript;
    } catch (const std::exception& error) {
        // Once the task is cancelled, any error counts as the cancel, since work that is cut short
        // can fail in other ways first. The test comes before report() and logEnd(), which keeps a
        // cancel out of the usage report and out of the log's errors.
        if (dynamic_cast<const CancellationError*>(&error) || Cancellation::isCancelled()) {
            log(Level::info, QStringLiteral("Transcription of %1 cancelled").arg(QuotedText::curly(name)));
            throw CancellationError();
        }
        // current_exception() and the bare throw below both keep the error's real type. Copying or
        // throwing `error` itself would cut it down to std::exception.
        report(std::current_exception());
        logEnd(name, error);
        throw;
    }
}

double TranscriptionService::overlap(double partLength)
{
    // Slices up to five minutes re-include 20 s of the previous one, longer ones 10 s.
    constexpr double kLongSlice = 300;
    constexpr double kShortOverlap = 10;
    constexpr double kLongOverlap = 20;
    return partLength <= kLongSlice ? kLongOverlap : kShortOverlap;
}

void TranscriptionService::logEnd(const QString& name, const std::exception& error) const
{
    log(Level::error,
        QStringLiteral("Couldn't transcribe %1: %2").arg(QuotedText::curly(name), AppError::description(error)));
}

QString TranscriptionService::run(const QString& audioPath, const TranscriptionOptions& options, SpeechEngine& engine,
                                  ProgressRelay& relay, const QString& folder) const
{
    // Waiting for the main thread is what makes it sound to capture the relay, a local of
    // transcribe(), by reference.
    MainQueue::runAndWait([&relay] { relay.report(TranscriptionProgress::preparing()); });
    const SpeechLimits limits = engine.limits();
    const TranscriptionOptions effective = fitted(options, limits);
    const double duration = AudioSlicer::duration(audioPath);
    // Written as a negation so that a NaN duration is refused too, not just zero and negative
    // ones. The check comes before any folder is made or any slice planned.
    if (!(duration > 0)) {
        //: In "The recording couldn't be prepared: %1"
        throw TranscriptionError::audio(QCoreApplication::translate("TranscriptionService", "it has no audio"));
    }
    const auto [length, limit] = sliceLength(effective, limits);
    // Needs times for single words, because the overlap exists to match the same words in two
    // neighbouring parts. With segment times alone the parts are cut end to end.
    const bool overlapping = options.wordTimestamps && limits.wordTimestamps;
    // The span leaves room for the overlap within the engine's limit. With length and limit both
    // 1200 s, the overlap is 10 and the span min(1190, 1200) = 1190. With a length of 300 under
    // the same limit, the overlap is 20 and the span stays 300, as 320 still fits.
    const double overlap = overlapping ? TranscriptionService::overlap(length) : 0;
    // An engine whose longest slice is no longer than the lead-in still gets spans a plan can make.
    const double span = std::max(SlicePlan::kShortestSpan, std::min(limit - overlap, length));
    SlicePlan plan(duration, span, overlap);
    // The number planned, for the log and the progress. The transcript's header counts the parts
    // of the finished plan instead.
    const int parts = int(plan.pieces().size());
    // The folder holds meeting audio in the shared temporary folder: the user's alone.
    Files::makePrivateFolder(folder);
    const QString name = FilePaths::nameWithoutExtension(audioPath);
    logStart(name, effective, duration, parts, overlap, limits.slicesAtOnce);

    // At least one slice at a time, even if the engine states 0 or less.
    const int width = std::max(1, limits.slicesAtOnce);
    if (width > 1)
        MainQueue::runAndWait([&relay, parts] { relay.setParts(0, parts); });
    // Carries bare pointers to the engine and the relay, which stay valid because the loop runs to
    // its end within this call. It gets the fitted options, so nothing the engine lacks is asked
    // for.
    const SliceLoop::Setup setup{audioPath, name, effective.modelDisplayName(), folder, effective,
                                 &engine, m_log, &relay, width};
    const SlicePlan finished = SliceLoop(setup, std::move(plan)).run();
    MainQueue::runAndWait([&relay] { relay.report(TranscriptionProgress::finishing()); });
    // Parts and overlap are both read from the plan the loop returns, not from the values worked
    // out above, so the assembler gets a pair that belongs together.
    return writeTranscript(finished.parts(), finished.overlap(), effective, duration, name, audioPath);
}

std::pair<double, double> TranscriptionService::sliceLength(const TranscriptionOptions& options,
                                                            const SpeechLimits& limits) const
{
    // Either extra puts the request under the engine's annotated limit; the plain limit applies
    // only when both are off.
    const bool annotated = options.wordTimestamps || options.diarization;
    const double limit = annotated ? limits.longestAnnotatedSlice : limits.longestPlainSlice;
    if (!options.sliceDuration)
        return {std::min(limit, limits.automaticSlice), limit};
    const double chosen = *options.sliceDuration;
    // The engine's limit is applied last and so beats the floor. With a limit of 1200, a chosen 30
    // becomes 60 and 3600 becomes 1200; with a limit of 45, both become 45.
    const double length = std::min(limit, std::max(kShortestChosenSlice, chosen));
    // An exact comparison is right here: min and max hand back the chosen value itself unless a
    // bound replaced it.
    if (length != chosen) {
        const QString model = options.modelDisplayName();
        const QString details =
            limits.longestAnnotatedSlice != limits.longestPlainSlice
                ? QStringLiteral("%1 takes up to %2 per request with speaker identification or word timestamps, and %3 without.")
                      .arg(model, format(limits.longestAnnotatedSlice), format(limits.longestPlainSlice))
                : QStringLiteral("%1 takes up to %2 per request.").arg(model, format(limit));
        log(Level::warning, QStringLiteral("Slices of %1 aren't possible, using %2").arg(format(chosen), format(length)),
            details);
    }
    return {length, limit};
}

void TranscriptionService::logStart(const QString& name, const TranscriptionOptions& options, double duration,
                                    int parts, double overlap, int slicesAtOnce) const
{
    QString details = QStringLiteral("%1 via %2").arg(options.modelDisplayName(), title(options.model.route));
    if (parts < 2) {
        log(Level::info, QStringLiteral("Transcribing %1 (%2)").arg(QuotedText::curly(name), format(duration)),
            details);
        return;
    }
    // The average share of the recording, without the overlap: 3600 s in 4 parts reads "parts of
    // 15 min".
    details += QStringLiteral(" \u00B7 parts of %1").arg(format(duration / parts));
    if (overlap > 0)
        details += QStringLiteral(", each re-including the last %1 s of the previous one").arg(std::llround(overlap));
    if (slicesAtOnce >= 2)
        details += QStringLiteral(", %1 at a time").arg(slicesAtOnce);
    log(Level::info,
        QStringLiteral("Transcribing %1 (%2, cut into %3 parts)")
            .arg(QuotedText::curly(name), format(duration))
            .arg(parts),
        details);
}

QString TranscriptionService::writeTranscript(const QList<TranscriptAssembler::Part>& parts, double overlap,
                                              const TranscriptionOptions& options, double duration, const QString& name,
                                              const QString& audioPath) const
{
    TranscriptAssembler assembler;
    assembler.diarization = options.diarization;
    // Words are matched across parts only while the parts still overlap.
    assembler.wordTimestamps = overlap > 0;
    assembler.overlap = overlap;
    assembler.ownVoice = options.ownVoice;
    const TranscriptAssembler::Result result = assembler.assemble(parts);

    logSpeakers(result, parts.size());
    if (result.ownVoice) {
        const LogLine line = describe(*result.ownVoice, options.modelDisplayName());
        log(line.level, line.message, line.details);
    }
    // Only a warning: a transcript with its header and no segments is still written.
    if (result.segments.isEmpty())
        log(Level::warning, QStringLiteral("No speech was found in %1").arg(QuotedText::curly(name)));
    logCost(parts, name, title(options.model.route));

    QList<QString> header{name, headerLine(options, duration, int(parts.size()), m_clock)};
    if (!options.attendees.isEmpty())
        header.append(Transcript::attendeesLine(options.attendees));
    const Transcript transcript{header, result.segments, Transcript::signature(), false};
    const QString path = Transcript::textURL(audioPath);
    TextFiles::writeAtomically(path, transcript.render());
    // Logged after the write, so an exception from writing leaves no success line and reaches
    // transcribe() as the run's failure.
    log(Level::success, QStringLiteral("Transcript written: %1").arg(QFileInfo(path).fileName()));
    return path;
}

void TranscriptionService::logSpeakers(const TranscriptAssembler::Result& result, qsizetype parts) const
{
    const bool speakers = std::any_of(result.segments.begin(), result.segments.end(),
                                      [](const Transcript::Segment& segment) { return segment.speaker.has_value(); });
    // A single part has no neighbour to match speakers with, and without speaker labels there is
    // nothing to link, so neither case is worth a line.
    if (parts < 2 || !speakers)
        return;
    if (result.linking) {
        log(Level::info, QStringLiteral("Speakers linked across %1 parts").arg(parts), describe(*result.linking, result.segments));
        return;
    }
    log(Level::info, QStringLiteral("Speakers aren't matched across the %1 parts").arg(parts),
        QStringLiteral("Without word timestamps there are no words to match them by: \u201CSpeaker 1\u201D in one part "
                       "may be someone else in the next."));
}

void TranscriptionService::logCost(const QList<TranscriptAssembler::Part>& parts, const QString& name,
                                   const QString& provider) const
{
    double sum = 0;
    qsizetype costed = 0;
    for (const TranscriptAssembler::Part& part : parts) {
        // A part without a cost is skipped and not counted as free. The details name how many
        // parts the sum covers: with costs for 2 of 3 parts, they say "2 parts". A reported cost
        // of 0 still counts.
        if (part.transcription.cost) {
            sum += *part.transcription.cost;
            ++costed;
        }
    }
    if (costed == 0)
        return;
    log(Level::info,
        QStringLiteral("Transcribing %1 cost %2")
            .arg(QuotedText::curly(name), ModelInfo::Price::money(sum, QStringLiteral("USD"))),
        QStringLiteral("As %1 reported it for %2, in US dollars").arg(provider, plural(costed, QStringLiteral("part"))));
}

QString TranscriptionService::describe(const SpeakerLinker::Report& report, const QList<Transcript::Segment>& speakers)
{
    QStringList items;
    for (qsizetype i = 0; i < report.boundaries.size(); ++i) {
        const SpeakerLinker::Report::Boundary& boundary = report.boundaries[i];
        items.append(QStringLiteral("part %1: %2 linked, %3 new (%4 words matched in the overlap)")
                         .arg(i + 2)
                         .arg(boundary.linkedSpeakers)
                         .arg(boundary.newSpeakers)
                         .arg(boundary.matchedWords));
    }
    // A set, because a speaker usually has many segments and should count once.
    QSet<QString> named;
    for (const Transcript::Segment& segment : speakers) {
        if (segment.speaker)
            named.insert(*segment.speaker);
    }
    items.append(plural(named.size(), QStringLiteral("speaker")));
    return items.join(QStringLiteral("; "));
}

TranscriptionService::LogLine TranscriptionService::describe(const OwnVoiceReport& report, const QString& model)
{
    using Kind = OwnVoiceReport::Outcome::Kind;
    const QString lines = plural(report.lines, QStringLiteral("line"));
    const QString user = QuotedText::curly(report.name);
    const OwnVoiceReport::Outcome& outcome = report.outcome;
    switch (outcome.kind) {
    case Kind::speakers:
        return {Level::info, QStringLiteral("Your words labeled from the microphone: %1 as %2").arg(lines, user),
                outcome.matched < 2
                    ? QStringLiteral("Of the %1 %2 told apart, the one who spoke mostly into your microphone is you.")
                          .arg(plural(outcome.of, QStringLiteral("speaker")), model)
                    : QStringLiteral("%1 of the %2 %3 told apart spoke mostly into your microphone: it had split you in "
                                     "%1, and they're all you now.")
                          .arg(QString::number(outcome.matched), plural(outcome.of, QStringLiteral("speaker")), model)};
    case Kind::noSpeakerMatched:
        return {Level::warning,
                QStringLiteral("Your words couldn't be told from the others': none of the %1 %2 found spoke mostly into "
                               "your microphone")
                    .arg(plural(outcome.of, QStringLiteral("speaker")), model),
                QStringLiteral("The microphone track says when you spoke, but no speaker's words fall mostly within those "
                               "moments. Check that the microphone recorded is yours, and that it isn't picking up the "
                               "others through your speakers.")};
    case Kind::times:
        return {Level::info,
                QStringLiteral("Your words labeled from the microphone: %1 as %2, the rest as \u201COthers\u201D").arg(lines, user),
                QStringLiteral("%1 didn't tell speakers apart: what was said while your microphone was loud is yours.")
                    .arg(model)};
    case Kind::noTimes:
        return {Level::warning,
                QStringLiteral("Your words aren't labeled: %1 gave no times to place against your microphone").arg(model),
                QStringLiteral("The microphone track says when you spoke, but without word or passage times there's "
                               "nothing to place against it. Turn on timestamps, or choose a model that times its words.")};
    case Kind::noActivity:
        return {Level::warning, QStringLiteral("Your words aren't labeled: your microphone was never heard speaking"),
                QStringLiteral("Nothing in the microphone track rose above the noise and the sound of the others. Check "
                               "the microphone recorded is yours, and that it isn't muted.")};
    }
    return {};
}

QString TranscriptionService::format(double seconds)
{
    // From here on rounding would give "60 s", so the text changes to minutes: 59.4 reads "59 s"
    // and 59.5 reads "1 min".
    constexpr double kRoundsToAMinute = 59.5;
    constexpr qint64 kMinutesPerHour = 60;
    if (seconds < kRoundsToAMinute)
        return QStringLiteral("%1 s").arg(std::llround(seconds));
    // Rounded to whole minutes before hours are split off, so "60 min" can't appear: 3570 s is
    // 59.5 minutes, rounds to 60 and reads "1 h". 3900 s gives 65, thus "1 h 5 min".
    const qint64 minutes = std::llround(seconds / 60);
    if (minutes < kMinutesPerHour)
        return QStringLiteral("%1 min").arg(minutes);
    const qint64 hours = minutes / kMinutesPerHour;
    const qint64 rest = minutes % kMinutesPerHour;
    if (rest == 0)
        return QStringLiteral("%1 h").arg(hours);
    return QStringLiteral("%1 h %2 min").arg(hours).arg(rest);
}

QString TranscriptionService::headerLine(const TranscriptionOptions& options, double duration, int parts,
                                        const Clock& clock)
{
    // The C locale keeps the month's name in English whatever the user's language, while the day
    // is taken in local time.
    QStringList items{Transcript::signature() + QLatin1String(" and ") + options.modelDisplayName()
                          + QLatin1String(" via ") + title(options.model.route),
                      QLocale::c().toString(clock.now().toLocalTime().date(), QStringLiteral("d MMM yyyy")),
                      format(duration)};
    if (parts > 1)
        items.append(QStringLiteral("%1 parts").arg(parts));
    return items.join(Transcript::editNoteSeparator);
}

} // namespace pm
