/*
 * Takes the naming sheet's model through one full session: open, inspect samples, enter names,
 * save, try to save again. The input is a generated 40 s tone and a six-line transcript, so the
 * expected lengths, sample starts and turns can be worked out by hand. The model reports through a
 * notification centre and a log callback that belong to the check, which compares what they
 * collected with the file and the recent names after the save. The steps build on each other: the
 * sample checks need untouched names, and the checks after the save need exactly the names set
 * before it.
 */
#include "SelfTests/Speakers/SpeakerNamingModelChecks.h"

#include "Core/NotificationCenter.h"
#include "Core/Notifications.h"
#include "Foundation/DebugText.h"
#include "Foundation/MainQueue.h"
#include "Platform/TextFiles.h"
#include "SelfTests/Frame/SelfTestOutput.h"
#include "SelfTests/Speakers/SpeakerNamingFilesChecks.h"
#include "SelfTests/Speakers/SpeakerNamingFixtures.h"
#include "SelfTests/Speakers/ToneRecording.h"
#include "SpeakerNaming/SpeakerNamingModel.h"
#include "Transcription/SpeakerSamples.h"

#include <QScopeGuard>
#include <cmath>
#include <tuple>

namespace pm {

namespace {

using Entry = std::tuple<ActivityEntry::Level, QString, std::optional<QString>>;

// Needs at least five sentences, as it reads sentence[0] to sentence[4] unchecked. Speaker 3's
// line is fixed to one word, which makes the shortest sample.
Transcript call(const QStringList& sentence)
{
    const QString s1 = QStringLiteral("Speaker 1");
    const QString s2 = QStringLiteral("Speaker 2");
    const QList<CalendarEvent::Attendee> attendees{
        {QStringLiteral("Anna Kessow"), QStringLiteral("anna.kessow@example.org")},
        {QStringLiteral("Bob Vey"), std::nullopt},
        {QString(), QStringLiteral("guest@example.org")},
    };
    // Speaker 1 starts at 0, 13 and 33 s, Speaker 2 at 6 and 24 s, Speaker 3 at 21 s. No speaker
    // has two lines in a row, so each line is a turn of its own. Changing a time here changes the
    // starts and durations expected below.
    return {{QStringLiteral("2026-09-26 15.30 Zoom"),
             QStringLiteral("Transcribed with gemini-3.5-transcribe \u00B7 1 min"),
             Transcript::attendeesLine(attendees)},
            {{0.0, s1, sentence[0]},
             {6.0, s2, sentence[1]},
             {13.0, s1, sentence[2]},
             {21.0, QStringLiteral("Speaker 3"), QStringLiteral("Sure.")},
             {24.0, s2, sentence[3]},
             {33.0, s1, sentence[4]}},
            std::nullopt,
            false};
}

// A sample without a start is written with -1, which no real start can be, so it stands out in a
// failure message.
QString writtenSamples(const QList<SpeakerSample>& samples)
{
    return DebugText::list(samples, [](const SpeakerSample& sample) {
        return DebugText::quoted(DebugText::number(sample.start.value_or(-1)) + QStringLiteral(" s for ")
                                 + DebugText::number(sample.duration) + QStringLiteral(" s"));
    });
}

QString writtenEntries(const QList<Entry>& entries)
{
    return DebugText::list(entries, [](const Entry& entry) {
        const auto& [level, message, details] = entry;
        return DebugText::tuple(
            QStringList{rawValue(level), DebugText::quoted(message), DebugText::optional(details, DebugText::quoted)});
    });
}

// Folds "no sample" and "a sample without a start" into one empty value, so a comparison with a
// number fails for both instead of dereferencing nothing.
std::optional<double> startOf(const std::optional<SpeakerSample>& sample)
{
    return sample ? sample->start : std::nullopt;
}

} // namespace

// Returns early when the model doesn't list three speakers, because the later steps index them and
// expect their labels.
void SpeakerNamingModelChecks::checkModel()
{
    SelfTest::print(QStringLiteral("\nNaming sheet model"));
    const QString audio = pathInFolder(QStringLiteral("2026-09-26 15.30 Zoom.m4a"));
    // Derived from the recording's path, so the two share a base name; the log message checked
    // below shows it with the ending .txt.
    const QString transcript = Transcript::textURL(audio);
    ToneRecording::write(audio, 40);
    SpeakerNamingFixtures::write(call(sentences()), transcript);

    // A centre of the check's own, so deliveries holds only what is posted through it.
    NotificationCenter centre;
    QObject observer;
    QList<bool> deliveries;
    const int token = centre.addObserver(QString::fromLatin1(Notifications::recordingsDidChange), &observer,
                                         [&deliveries] { deliveries.append(MainQueue::isMainThread()); });
    // Declared after the centre and the list the callback appends to, so it runs before either is
    // destroyed, on the early return as well.
    const auto unsubscribe = qScopeGuard([&centre, token] { centre.removeObserver(token); });
    // Must outlive the model, whose log callback appends to it by reference; hence declared first.
    QList<Entry> entries;
    SpeakerNamingModel model(transcript, audio, recentNames(), centre,
                             [&entries](ActivityEntry::Level level, const QString& message,
                                        const std::optional<QString>& details) {
                                 entries.append({level, message, details});
                             });

    check(!model.loadError() && !model.audioProblem() && model.canPlaySamples(),
          QStringLiteral("transcript and AAC recording opened"),
          [&model] { return model.loadError().value_or(model.audioProblem().value_or(QString())); });
    const std::optional<double> length = model.audioDuration();
    // AAC stores whole frames, so the length may differ slightly from 40 s; 0.1 s is allowed.
    check(length && std::abs(*length - 40) <= 0.1, QStringLiteral("the recording's length is read from the file"),
          [length] { return DebugText::number(length.value_or(0)) + QStringLiteral(" s"); });
    check(SpeakerNamingFixtures::labels(model)
              == QStringList{QStringLiteral("Speaker 1"), QStringLiteral("Speaker 2"), QStringLiteral("Speaker 3")},
          QStringLiteral("speakers in order of appearance"));
    check(model.attendeeNames()
              == QStringList{QStringLiteral("Anna Kessow"), QStringLiteral("Bob Vey"),
                             QStringLiteral("guest@example.org")},
          QStringLiteral("the event's attendees are suggested, by name, else by address"),
          [&model] { return DebugText::list(model.attendeeNames(), DebugText::quoted); });
    // What follows is about three speakers; with another number, nothing more can be said.
    if (model.speakers().size() != 3)
        return;

    const SpeakerNamingModel::Speaker s1 = model.speakers()[0];
    // Reads speakers()[0] to [2] unchecked, so it must stay after the size test. It sets no names,
    // which keeps the next expectation, Save disabled, meaningful.
    checkModelSamples(model);

    check(!model.canSave(), QStringLiteral("Save is disabled at first"));
    // A label mapped to itself and a name of spaces both count as no change, and Speaker 3 isn't
    // mentioned at all.
    model.setNames({{QStringLiteral("Speaker 1"), QStringLiteral("Speaker 1")},
                    {QStringLiteral("Speaker 2"), QStringLiteral("  ")}});
    check(!model.canSave(), QStringLiteral("…and while names are unchanged or empty"));
    // "Alice: " is cleaned to "Alice" and so meets Speaker 3's name. The comparison below is with
    // the whole map, so an entry for Speaker 2 would fail it.
    model.setNames({{QStringLiteral("Speaker 1"), QStringLiteral("Alice: ")},
                    {QStringLiteral("Speaker 3"), QStringLiteral("Alice")}});
    const QString alice = QStringLiteral("Alice");
    check(model.canSave()
              && model.renames()
                  == QMap<QString, QString>{{QStringLiteral("Speaker 1"), alice}, {QStringLiteral("Speaker 3"), alice}},
          QStringLiteral("…and enabled once a name changes"));
    // s1 was copied before the names were set, so the answer must come from the model's current
    // names. It lists the other speakers' labels, without s1's own.
    check(model.speakersSharingName(s1) == QStringList{QStringLiteral("Speaker 3")},
          QStringLiteral("speakers sharing a name are pointed out"));

    check(model.save(), QStringLiteral("saved"), SpeakerNamingFixtures::message(model));
    const std::optional<QString> written = TextFiles::readUTF8(transcript);
    // Speaker 1 and Speaker 3 now share a name, so the file's three speakers become two, in order
    // of first appearance.
    check(written && Transcript::parse(*written).speakers() == QList<QString>{alice, QStringLiteral("Speaker 2")},
          QStringLiteral("the transcript file has the new names"));
    // The size is tested first, so entries[0] is read only when it exists. The message says 2
    // because two labels were renamed, though both became Alice.
    const bool logged = entries.size() == 1 && std::get<0>(entries[0]) == ActivityEntry::Level::success
        && std::get<1>(entries[0]) == QStringLiteral("Named 2 speakers in 2026-09-26 15.30 Zoom.txt")
        && std::get<2>(entries[0]) && std::get<2>(entries[0])->contains(QStringLiteral("Speaker 1 → Alice"));
    check(logged, QStringLiteral("the activity log gets \"Named 2 speakers in 2026-09-26 15.30 Zoom.txt\""),
          [&entries] { return writtenEntries(entries); });
    // Read as soon as save() returned: a notification that isn't delivered at once fails too.
    check(deliveries == QList<bool>{true}, QStringLiteral("recordingsDidChange is posted once, on the main thread"),
          [&deliveries] { return DebugText::list(deliveries, DebugText::flag); });
    // value(0) gives an empty string for an empty list, so a missing name fails the check without
    // an out-of-range access.
    const QStringList recent = recentNames().load();
    check(recent.value(0) == alice && !recent.contains(QStringLiteral("Speaker 1")),
          QStringLiteral("new names become recent names"),
          [&recent] { return DebugText::list(recent, DebugText::quoted); });
    // The order matters: the second save() is attempted before the entries are counted, so an
    // entry it added would be noticed.
    check(!model.canSave() && !model.save() && entries.size() == 1 && !model.player().clip(),
          QStringLiteral("saving happens once"));

    // Comes after the save, so the transcript handed over already has the new names.
    SpeakerNamingFilesChecks(*this).checkUnusualFiles(transcript, audio);
}

// The three speakers' samples and turns, and the sample shown; nothing is played.
void SpeakerNamingModelChecks::checkModelSamples(SpeakerNamingModel& model)
{
    const SpeakerNamingModel::Speaker s1 = model.speakers()[0];
    const SpeakerNamingModel::Speaker s2 = model.speakers()[1];
    const SpeakerNamingModel::Speaker s3 = model.speakers()[2];
    QList<std::optional<double>> starts;
    for (const SpeakerSample& sample : s1.samples)
        starts.append(sample.start);
    // last() is reached only if the three starts match, so the list can't be empty there. The last
    // line starts at 33 s and the recording ends at 40 s, hence 7 s.
    check(starts == QList<std::optional<double>>{0.0, 13.0, 33.0} && std::abs(s1.samples.last().duration - 7) <= 0.1,
          QStringLiteral("three samples spread over the call, the last one until the recording's end"),
          [&s1] { return writtenSamples(s1.samples); });
    // Stays empty when Speaker 3 has no sample, which fails the check below.
    std::optional<SpeakerSamples::PlaybackWindow> window;
    if (!s3.samples.isEmpty())
        window = SpeakerSamples::playbackWindow(s3.samples.first());
    // The line after Speaker 3's starts 3 s later, at 24 s, yet 1 s is expected for "Sure.", so
    // the gap between lines alone doesn't decide the window.
    check(s2.samples.size() == 2 && window && std::abs(window->duration - 1) <= 0.001,
          QStringLiteral("fewer lines, fewer samples; a one-word speaker still gets 1 s"));
    check(s1.stats.turns == 3 && s2.stats.turns == 2 && s3.stats.turns == 1, QStringLiteral("turns per speaker"));

    model.showNextSample(s1);
    // Kept now, because two more steps follow: from 0 s the sample shown goes to 13, then 33, then
    // back to 0. The absent clip shows that stepping through samples loads nothing into the
    // player.
    const std::optional<double> next = startOf(model.currentSample(s1));
    model.showNextSample(s1);
    model.showNextSample(s1);
    check(next == 13.0 && startOf(model.currentSample(s1)) == 0.0 && !model.player().clip(),
          QStringLiteral("\"next sample\" cycles through the samples, without playing anything"));
}

} // namespace pm
