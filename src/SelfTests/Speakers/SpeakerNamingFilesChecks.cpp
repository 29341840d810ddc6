/*
 * Opens the sheet's model over one unusual file after another and checks what it reports and what
 * can still be done. The caller passes a good transcript and recording, and most cases swap one of
 * them for a file that is missing, damaged or lacking something. Files made for a case are written
 * to the suite's folder before its model is built, since model() loads at once. The last case
 * overwrites the caller's transcript, so it has to stay last, and the caller can't count on the
 * old text afterwards.
 */
#include "SelfTests/Speakers/SpeakerNamingFilesChecks.h"

#include "Platform/TextFiles.h"
#include "SelfTests/Speakers/SpeakerNamingFixtures.h"
#include "SpeakerNaming/SpeakerNamingModel.h"
#include "Transcription/SpeakerSamples.h"

#include <algorithm>

namespace pm {

namespace {

constexpr qsizetype kExcerptLimit = 100;

std::function<QString()> shown(const std::optional<QString>& text)
{
    // The text is copied, so the detail keeps the message as it was at the check, whatever happens
    // to the model later.
    return [text] { return text.value_or(QString()); };
}

bool contains(const std::optional<QString>& text, const QString& part)
{
    return text && text->contains(part);
}

// At least one speaker, and each has a first sample that passes.
bool everyFirstSample(const SpeakerNamingModel& model, const std::function<bool(const SpeakerSample&)>& passes)
{
    const QList<SpeakerNamingModel::Speaker>& speakers = model.speakers();
    // all_of is true for an empty list, so a model without speakers has to be turned down
    // separately. A speaker's samples are tested for emptiness before first(), which needs at
    // least one element.
    return !speakers.isEmpty() && std::all_of(speakers.cbegin(), speakers.cend(), [&](const auto& speaker) {
        return !speaker.samples.isEmpty() && passes(speaker.samples.first());
    });
}

bool hasExcerpt(const SpeakerSample& sample)
{
    return !SpeakerSamples::excerpt(sample.text, kExcerptLimit).isEmpty();
}

Transcript untimed(const QList<QString>& header, const QList<Transcript::Segment>& segments)
{
    // Header and segments with the two remaining fields at nullopt and false. The segments may
    // still carry their own start times, as the unlabeled case's do.
    return {header, segments, std::nullopt, false};
}

} // namespace

void SpeakerNamingFilesChecks::checkUnusualFiles(const QString& transcript, const QString& audio)
{
    const Model missing = model(transcript, pathInFolder(QStringLiteral("Missing.m4a")));
    // The transcript is the good one, so the lost recording may cost playback only: each speaker
    // must still have text to be recognised by.
    check(contains(missing->audioProblem(), QStringLiteral("wasn't found")) && !missing->canPlaySamples()
              && everyFirstSample(*missing, hasExcerpt),
          QStringLiteral("without the recording: no playback, but excerpts and naming"),
          shown(missing->audioProblem()));

    const QString brokenPath = pathInFolder(QStringLiteral("Broken.m4a"));
    // The file exists but holds plain text, so the failure comes from opening it, not from finding
    // it.
    TextFiles::writeBytesAtomically(brokenPath, QByteArrayLiteral("not audio"));
    const Model broken = model(transcript, brokenPath);
    check(contains(broken->audioProblem(), QStringLiteral("couldn't be opened")) && !broken->speakers().isEmpty(),
          QStringLiteral("an unreadable recording is reported, and naming is still possible"),
          shown(broken->audioProblem()));

    const QString plainPath = pathInFolder(QStringLiteral("Plain.txt"));
    SpeakerNamingFixtures::write(untimed({QStringLiteral("Plain")},
                                         {{std::nullopt, QStringLiteral("Speaker 1"), sentences()[0]},
                                          {std::nullopt, QStringLiteral("Speaker 2"), QStringLiteral("Hello.")}}),
                                 plainPath);
    // The recording is the good one here, so playback can be missing only because the lines have
    // no times. An empty audioProblem() tells this case from the two above.
    const Model plain = model(plainPath, audio);
    check(!plain->canPlaySamples() && !plain->audioProblem() && !plain->speakers().isEmpty(),
          QStringLiteral("without timestamps: no playback (the recording isn't even opened)"));
    check(everyFirstSample(*plain, [](const SpeakerSample& sample) { return !sample.start && hasExcerpt(sample); }),
          QStringLiteral("…but a text excerpt for each speaker"));
    check(plain->attendeeNames().isEmpty(), QStringLiteral("no attendees to suggest without the header's line"));

    const QString namedPath = pathInFolder(QStringLiteral("Named.txt"));
    // The first attendee is also the label of a line below and the second is not, so just the
    // second is left to suggest. The comparison is with the whole list, so a leftover speaker
    // would fail it.
    const QList<CalendarEvent::Attendee> attendees{{QStringLiteral("Anna Kessow"), std::nullopt},
                                                   {QStringLiteral("Bob Vey"), QStringLiteral("bob.vey@example.org")}};
    SpeakerNamingFixtures::write(untimed({QStringLiteral("Named"), Transcript::attendeesLine(attendees)},
                                         {{std::nullopt, QStringLiteral("Anna Kessow"), QStringLiteral("Hello.")},
                                          {std::nullopt, QStringLiteral("Speaker 2"), QStringLiteral("Hi.")}}),
                                 namedPath);
    check(model(namedPath, audio)->attendeeNames() == QStringList{QStringLiteral("Bob Vey")},
          QStringLiteral("an attendee who's a speaker already isn't suggested"));

    const QString unlabeledPath = pathInFolder(QStringLiteral("Unlabeled.txt"));
    // The lines have times but no speaker. The file therefore loads without an error, and the
    // empty speaker list, not a failed load, is what keeps canSave() false.
    SpeakerNamingFixtures::write(untimed({QStringLiteral("Unlabeled")},
                                         {{0.0, std::nullopt, QStringLiteral("Hello everyone.")},
                                          {4.0, std::nullopt, QStringLiteral("Hi!")}}),
                                 unlabeledPath);
    const Model unlabeled = model(unlabeledPath, audio);
    check(!unlabeled->loadError() && unlabeled->speakers().isEmpty() && !unlabeled->canSave(),
          QStringLiteral("a transcript without speaker labels has nothing to name"));

    const Model absent = model(pathInFolder(QStringLiteral("Absent.txt")), audio);
    check(contains(absent->loadError(), QStringLiteral("wasn't found")) && absent->speakers().isEmpty(),
          QStringLiteral("a missing transcript is reported"), shown(absent->loadError()));

    const QString binaryPath = pathInFolder(QStringLiteral("Binary.txt"));
    // These bytes aren't valid UTF-8: the file is found, but its text can't be read, which calls
    // for another message than the absent file's.
    TextFiles::writeBytesAtomically(binaryPath, QByteArray::fromHex("FFFE00C328"));
    const Model binary = model(binaryPath, audio);
    check(contains(binary->loadError(), QStringLiteral("couldn't be read")),
          QStringLiteral("an unreadable transcript is reported"), shown(binary->loadError()));

    // The order matters: the model loads the old text, gets a new name to save, and only then is
    // the file replaced beneath it.
    const Model replaced = model(transcript, audio);
    replaced->setNames({{QStringLiteral("Alice"), QStringLiteral("Zoe")}});
    SpeakerNamingFixtures::write(untimed({},
                                         {{0.0, QStringLiteral("Speaker 1"), QStringLiteral("Transcribed again.")}}),
                                 transcript);
    // save() runs first, and the message it leaves is read after it.
    const bool refused = !replaced->save() && contains(replaced->message(), QStringLiteral("changed"));
    const std::optional<QString> kept = TextFiles::readUTF8(transcript);
    // The refusal alone isn't enough: the file is read back, and its one speaker must be the
    // replacement's, which shows that neither the old text nor the new name was written.
    check(refused && kept && Transcript::parse(*kept).speakers() == QList<QString>{QStringLiteral("Speaker 1")},
          QStringLiteral("a transcript replaced while the sheet was open isn't overwritten"),
          shown(replaced->message()));
}

} // namespace pm
