/*
 * Runs one whole transcription with a scripted engine that takes short slices, two at a time, and
 * can't label speakers, then examines what came out of it. The transcript file is read back and
 * parsed, and its words and header are checked first. The engine's recorded calls, the progress
 * reports and the log lines are then each judged by a helper, which counts its checks through the
 * suite object passed to it. Those helpers read what the run left behind, so they must come after
 * waitFor has returned.
 */
#include "SelfTests/Transcription/TranscriptionOtherEngineChecks.h"

#include <algorithm>

namespace pm {

namespace {

// One attendee has an address and one has none, so both ways of writing an attendee into the
// header are covered. The list is built once, on the first call.
const QList<CalendarEvent::Attendee>& otherEngineAttendees()
{
    static const QList<CalendarEvent::Attendee> attendees{{QStringLiteral("Ana Ruiz"), QStringLiteral("ana@example.org")},
                                                          {QStringLiteral("Bo"), std::nullopt}};
    return attendees;
}

QString headerLines(const Transcript& transcript)
{
    return QStringList(transcript.header).join(QStringLiteral(" | "));
}

// The parts the engine was asked for, and how many at once.
void checkOtherEngineCalls(TranscriptionChecks& checks, const ScriptedSpeechEngine& engine)
{
    const QList<ScriptedSpeechEngine::Call> calls = engine.calls();
    QStringList names;
    for (const ScriptedSpeechEngine::Call& call : calls)
        names.append(call.name);
    // Two parts run at once, so the order in which their calls are recorded isn't fixed; sorting
    // makes the comparison independent of it. Sorting as text is enough for single-digit parts,
    // but "part 10" would come before "part 2". The failure message keeps the order of the calls.
    QStringList sortedNames = names;
    std::sort(sortedNames.begin(), sortedNames.end());
    checks.check(calls.size() == 3
                      && std::all_of(calls.begin(), calls.end(),
                                     [](const ScriptedSpeechEngine::Call& call) {
                                         return !call.options.diarization && call.options.wordTimestamps;
                                     })
                      && sortedNames == QStringList{QStringLiteral("Other Engine (part 1 of 3)"),
                                                    QStringLiteral("Other Engine (part 2 of 3)"),
                                                    QStringLiteral("Other Engine (part 3 of 3)")},
                  QStringLiteral("3 parts, speakers not asked of a model that can't label them"),
                  [&] { return TranscriptionChecks::listed(names); });
    // Equality checks both sides: 1 would mean the parts went one after another, 3 that the
    // engine's slicesAtOnce was exceeded.
    checks.check(engine.most() == 2, QStringLiteral("two parts at once, as the engine allows"),
                  [&] { return QString::number(engine.most()); });
}

// The progress of parts transcribed without uploads.
void checkOtherEngineProgress(TranscriptionChecks& checks, const QList<TranscriptionProgress>& reports)
{
    using Progress = TranscriptionProgress;
    // The whole list is compared, so a repeated, missing or reordered report fails, and so does
    // any report about uploading. The count starts at 0 of 3, before any part is done.
    checks.check(reports == QList<Progress>{Progress::preparing(), Progress::transcribingParts(0, 3), Progress::transcribingParts(1, 3),
                                             Progress::transcribingParts(2, 3), Progress::transcribingParts(3, 3), Progress::finishing()},
                  QStringLiteral("progress: preparing, the parts done out of 3 (nothing to upload), finishing"),
                  [&] { return TranscriptionChecks::progressList(reports); });
    QStringList labels;
    for (const Progress& report : reports)
        labels.append(report.label());
    checks.check(labels.contains(QStringLiteral("Transcribing: 2 of 3 parts done\u2026"))
                      && labels.contains(QStringLiteral("Transcribing 3 parts\u2026")),
                  QStringLiteral("labelled with the parts done, and a bar that fills as they are"));
}

// What the transcription logged: each part, no upload, the slice clamped, the plan.
void checkOtherEngineLog(TranscriptionChecks& checks, const QList<LogLine>& lines)
{
    // The three parts may be logged in any order; only their presence is checked.
    checks.check(TranscriptionChecks::logged(lines, QStringLiteral("Transcribing part 1 of 3"))
                      && TranscriptionChecks::logged(lines, QStringLiteral("Transcribing part 2 of 3"))
                      && TranscriptionChecks::logged(lines, QStringLiteral("Transcribing part 3 of 3"))
                      && std::none_of(lines.begin(), lines.end(),
                                      [](const LogLine& line) { return line.message.startsWith(QLatin1String("Uploading")); }),
                  QStringLiteral("logs each part's transcription and no upload"));
    // The options ask for 1200 s, which is the 20 min of the message, while the engine takes at
    // most 70 s, which the message gives as 1 min.
    checks.check(std::any_of(lines.begin(), lines.end(),
                              [](const LogLine& line) {
                                  return line.level == ActivityEntry::Level::warning
                                      && line.message == QLatin1String("Slices of 20 min aren't possible, using 1 min");
                              }),
                  QStringLiteral("the engine's longest slice clamps the setting, with a warning"));
    // The 70 s slice is the sum of the two numbers here: 50 s of new audio and the 20 s repeated
    // from the part before.
    const QString plan = QStringLiteral(
        "Fake Model via Google Gemini \u00B7 parts of 50 s, each re-including the last 20 s of the previous one, 2 at a time");
    checks.check(std::any_of(lines.begin(), lines.end(),
                              [&](const LogLine& line) {
                                  return line.message.startsWith(QStringLiteral("Transcribing \u201COther Engine\u201D"))
                                      && line.details == plan;
                              }),
                  QStringLiteral("the log names the model, the route, the parts and how many go at once"), [&] {
                      // Only the opening of the title is matched, quotation mark included. That
                      // passes over the "Transcribing part" lines and still finds the plan's line
                      // when the rest of its message is wrong, so its details can be shown.
                      const auto first = std::find_if(lines.begin(), lines.end(), [](const LogLine& line) {
                          return line.message.startsWith(QStringLiteral("Transcribing \u201COther"));
                      });
                      return first == lines.end() ? QString() : first->details.value_or(QString());
                  });
}

} // namespace

void TranscriptionOtherEngineChecks::checkOtherEngine()
{
    const QString recording = callRecording(QStringLiteral("Other Engine.m4a"));
    // Both slice limits and the automatic length are 70, so the expected parts are the same
    // whichever of them applies.
    const SpeechLimits limits{.longestAnnotatedSlice = 70,
                              .longestPlainSlice = 70,
                              .automaticSlice = 70,
                              .slicesAtOnce = 2,
                              .audioFormat = SliceFormat::aacMono16k,
                              .speakers = false,
                              .wordTimestamps = true,
                              .segmentTimestamps = false};
    const auto engine = fakeEngine(limits, dialogTranscriptions(false));
    // The first part to arrive waits until a second one is under way too: each part's audio is
    // encoded before it is sent, and on a loaded machine that alone could keep the two apart.
    engine->hold();
    // The engine keeps this observer, so a shared pointer captured here would make the engine own
    // itself and never be freed. The weak pointer avoids that, and lock() gives nothing once the
    // engine is gone.
    engine->setObserver([watched = std::weak_ptr(engine)](const QString&, int) {
        if (const std::shared_ptr<ScriptedSpeechEngine> held = watched.lock(); held && held->running() >= 2)
            held->releaseAll();
    });
    const auto log = std::make_shared<Recorder<LogLine>>();
    const auto progress = std::make_shared<Recorder<TranscriptionProgress>>();
    TranscriptionOptions options = geminiOptions(1200);
    options.model.model = QStringLiteral("fake-model");
    options.attendees = otherEngineAttendees();
    // The work runs on another thread, so it holds its own copies and shared pointers instead of
    // references to this function's locals.
    const auto result = waitFor(kTimeout, [service = service(folder(), log), recording, options, engine, progress] {
        return service.transcribe(recording, options, *engine,
                                  [progress](const TranscriptionProgress& report) { progress->append(report); });
    });
    // A failed run is parsed as an empty text, so the checks below still run and fail with the
    // result described.
    const Transcript parsed = Transcript::parse(result.succeeded() ? readText(*result.value) : QString());

    QStringList said;
    for (const Transcript::Segment& segment : parsed.segments)
        said.append(segment.text);
    QStringList script;
    for (const ScriptedSpeech::DialogLine& line : ScriptedSpeech::dialog())
        script.append(line.text);
    // The texts are joined before comparing, because the transcript may divide its segments
    // differently from the script's lines. As neighbouring parts share 20 s of audio, a word kept
    // from both, or dropped from both, would show here. On no segments all_of would be true; the
    // comparison with the script covers that case.
    check(said.join(QLatin1Char(' ')) == script.join(QLatin1Char(' ')) && parsed.speakers().isEmpty()
               && std::all_of(parsed.segments.begin(), parsed.segments.end(),
                              [](const Transcript::Segment& segment) { return segment.start.has_value(); }),
           QStringLiteral("every word once, in order, timed, without speakers"), [&] { return describe(result); });
    // Only the beginning of the header's second line is compared; what follows the last dot is
    // left open. The model id "fake-model" must appear there as "Fake Model".
    const QString source = Transcript::signature() + QStringLiteral(" and Fake Model via Google Gemini \u00B7 ");
    check(parsed.header.size() >= 2 && parsed.header[1].startsWith(source),
           QStringLiteral("the header names the model and the route"), [&] { return headerLines(parsed); });
    // Checked in both directions: the line as written, and the attendees parsed back from it. Bo
    // has no address, so the name must stand without angle brackets and come back without an
    // address.
    check(parsed.header.size() == 3
               && parsed.header[2] == QStringLiteral("Attendees: Ana Ruiz <ana@example.org> \u00B7 Bo")
               && parsed.attendees() == options.attendees,
           QStringLiteral("the header's third line names the event's attendees, as the recording's tags gave them"),
           [&] { return headerLines(parsed); });

    checkOtherEngineCalls(*this, *engine);
    checkOtherEngineProgress(*this, progress->collected());
    checkOtherEngineLog(*this, log->collected());
}

} // namespace pm
