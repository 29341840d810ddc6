/*
 * Loads a transcript, collects the names typed for its speakers, plays samples of their voices and
 * writes the names into the files. Typed names are kept by label as they are; from them come the
 * renames that would really change something, and an index from each new name to the speakers
 * taking it. Loading and saving run in static functions that get all they need as arguments and
 * return a result, which apply() and finishSaving() then put into the model. After a successful
 * save the model stays saved and refuses another.
 */
#include "SpeakerNaming/SpeakerNamingModel.h"

#include "Activity/ActivityLog.h"
#include "Analysis/RecordingAnalysis.h"
#include "Core/NotificationCenter.h"
#include "Core/Notifications.h"
#include "Foundation/BackgroundRelease.h"
#include "Platform/AudioFile/AudioFile.h"
#include "Platform/FileError.h"
#include "Transcription/SpeakerSamples.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>

namespace pm {

namespace {

QString fileName(const QString& path)
{
    return QFileInfo(path).fileName();
}

} // namespace

// The recent names are there at once, while the transcript arrives later through apply(). Names
// may be set before that: they wait in m_names until their labels can be looked up.
SpeakerNamingModel::SpeakerNamingModel(QString transcriptURL, QString audioURL, RecentSpeakerNames recentNames,
                                       NotificationCenter& notificationCenter, ActivityLogFunction recordActivity,
                                       Playback playback, Work work, ReadText readText, QObject* parent)
    : TranscriptSheetModel(QStringLiteral("speaker naming"), std::move(transcriptURL), std::move(audioURL),
                           std::move(playback), work, std::move(readText), parent)
    , m_recentNamesStore(std::move(recentNames))
    , m_notificationCenter(notificationCenter)
    , m_recordActivity(std::move(recordActivity))
{
    m_recentNames = m_recentNamesStore.load();
    load<Found>(&SpeakerNamingModel::find, [this](Found found) { apply(std::move(found)); });
}

SpeakerNamingModel::~SpeakerNamingModel()
{
    // A transcript of a million speakers, their lines and samples hold the main thread a long
    // turn to free.
    BackgroundRelease::release(std::move(m_loaded));
    BackgroundRelease::release(std::move(m_sampleIndices));
    // As many names typed, renames and holders of each name once every speaker is named.
    BackgroundRelease::release(std::move(m_names));
    BackgroundRelease::release(std::move(m_renames));
    BackgroundRelease::release(std::move(m_renamedTo));
    BackgroundRelease::release(std::move(m_revisions));
}

ActivityLogFunction SpeakerNamingModel::defaultRecorder()
{
    return ActivityLog::function(ActivityEntry::Category::speakers);
}

// Gathers all the sheet shows of the files without touching the model. If the transcript can't be
// loaded, the result returns early with what the load reported and no attendee names.
SpeakerNamingModel::Found SpeakerNamingModel::find(const QString& transcriptURL, const QString& audioURL,
                                                   const ReadText& read, qsizetype sampled)
{
    Found found;
    // Samples are played only from a timed transcript with speakers.
    const auto readDuration = [&found, &audioURL](const Transcript& transcript) {
        const bool labelled = std::any_of(transcript.segments.cbegin(), transcript.segments.cend(),
                                          [](const Transcript::Segment& segment) { return segment.speaker.has_value(); });
        return isTimed(transcript) && labelled ? readAudioDuration(audioURL, found.audioProblem) : std::optional<double>();
    };
    found.loaded = LoadedTranscript<Speaker>::of(
        TranscriptLoad::load(transcriptURL, read, readDuration, sampled),
        &SpeakerNamingModel::samplesOf);
    if (!found.loaded.transcript)
        return found;
    const SpeakerLines& lines = found.loaded.lines;
    for (const CalendarEvent::Attendee& attendee : found.loaded.transcript->attendees()) {
        // An attendee without a name is offered by email address, and one with neither is left
        // out. So is a name that is already a speaker's label here.
        const QString name = !attendee.name.isEmpty() ? attendee.name : attendee.email.value_or(QString());
        if (!name.isEmpty() && lines.place(name) < 0)
            found.attendeeNames.append(name);
    }
    return found;
}

void SpeakerNamingModel::apply(Found found)
{
    m_loaded = std::move(found.loaded);
    m_audioProblem = std::move(found.audioProblem);
    m_attendeeNames = std::move(found.attendeeNames);
    m_isTimed = m_loaded.transcript && isTimed(*m_loaded.transcript);
    // Comes after m_loaded is replaced: the renames refer to speakers by index, and only the new
    // lines can tell the indices of names typed earlier.
    renameAll();
}

// Works out the samples of the speakers from pendingFrom on, which the load left without. Does
// nothing once all are done.
void SpeakerNamingModel::workOutTheRest()
{
    if (isWorkedOut())
        return;
    workOut<QList<SpeakerSample>>(m_loaded.lines, m_loaded.pendingFrom, &SpeakerNamingModel::samplesOf,
                                  [this](const QList<QList<SpeakerSample>>& samples) { fill(samples); });
}

QList<SpeakerSample> SpeakerNamingModel::samplesOf(const SpeakerLines& lines, qsizetype speaker)
{
    return lines.samples(speaker);
}

// Takes the next batch in speaker order and moves pendingFrom past it: from 200, a batch of 50
// fills 200 to 249 and leaves 250. Listeners hear of it once, after the last batch.
void SpeakerNamingModel::fill(const QList<QList<SpeakerSample>>& samples)
{
    // Rows already made show the same samples: each was worked out the same way.
    for (const QList<SpeakerSample>& own : samples)
        m_loaded.speakers[m_loaded.pendingFrom++].samples = own;
    if (!isWorkedOut())
        return;
    Q_EMIT workedOut();
    Q_EMIT changed();
}

// Lets a row be shown before its batch has come: its samples are worked out on the spot and kept
// in the speaker. The index must be that of a loaded speaker.
const SpeakerNamingModel::Speaker& SpeakerNamingModel::speakerAt(qsizetype index)
{
    Speaker& speaker = m_loaded.speakers[index];
    if (index >= m_loaded.pendingFrom && speaker.samples.isEmpty())
        speaker.samples = m_loaded.lines.samples(index);
    return speaker;
}

bool SpeakerNamingModel::isTimed(const Transcript& transcript)
{
    return std::any_of(transcript.segments.cbegin(), transcript.segments.cend(),
                       [](const Transcript::Segment& segment) { return segment.start.has_value(); });
}

// Returns a duration above zero, or nothing with the problem set to a sentence for the user.
// Naming stays possible in each of these cases.
std::optional<double> SpeakerNamingModel::readAudioDuration(const QString& audioURL, std::optional<QString>& problem)
{
    if (!QFileInfo::exists(audioURL)) {
        //: %1 = the recording's file name
        problem
            = QCoreApplication::translate(
                  "SpeakerNamingModel",
                  "The recording “%1” wasn't found, so samples can't be played. You can still name the speakers.")
                  .arg(fileName(audioURL));
        return std::nullopt;
    }
    double length = 0;
    try {
        const AudioFile file = AudioFile::open(audioURL);
        // Frames over frames per second: 441000 at 44100 make 10 seconds.
        length = double(file.frameCount()) / file.sampleRate();
    } catch (const AppError& error) {
        //: %1 = the system's error message
        problem
            = QCoreApplication::translate(
                  "SpeakerNamingModel",
                  "The recording couldn't be opened (%1), so samples can't be played. You can still name the speakers.")
                  .arg(error.localizedDescription());
        return std::nullopt;
    }
    // Written so that a length that is no number, as 0 / 0 gives, fails too and counts as empty.
    if (length > 0)
        return length;
    problem = QCoreApplication::translate(
        "SpeakerNamingModel", "The recording is empty, so samples can't be played. You can still name the speakers.");
    return std::nullopt;
}

void SpeakerNamingModel::setNames(QMap<QString, QString> names)
{
    if (names == m_names)
        return;
    m_names = std::move(names);
    renameAll();
    Q_EMIT namesChanged();
    Q_EMIT changed();
}

// Updates the renames of this one speaker instead of rebuilding them all, which would be slow at
// each keystroke with many speakers. A label without a place in the transcript is only remembered
// in m_names.
void SpeakerNamingModel::setName(const QString& label, const QString& name)
{
    const auto typed = m_names.constFind(label);
    if (typed != m_names.cend() && *typed == name)
        return;
    m_names.insert(label, name);
    if (const qsizetype index = m_loaded.lines.place(label); index >= 0)
        rename(index, name);
    Q_EMIT namesChanged();
    Q_EMIT changed();
}

// Starts from empty maps, because names that are gone from m_names would otherwise leave their
// renames behind.
void SpeakerNamingModel::renameAll()
{
    m_renames.clear();
    m_renamedTo.clear();
    for (auto it = m_names.cbegin(); it != m_names.cend(); ++it) {
        if (const qsizetype index = m_loaded.lines.place(it.key()); index >= 0)
            rename(index, it.value());
    }
}

// Keeps two maps in step: m_renames from label to cleaned name, and m_renamedTo from that name to
// the ascending indices of its holders. It first takes back the speaker's former rename, then
// enters the new one. With "Anna" held by 1 and 6, naming speaker 4 "Anna" gives 1, 4, 6; changing
// it to "Ben" restores 1, 6 and gives "Ben" the holder 4.
void SpeakerNamingModel::rename(qsizetype index, const QString& typed)
{
    const QString& label = m_loaded.speakers[index].label;
    const QString name = Transcript::cleanSpeakerName(typed);
    if (const auto before = m_renames.find(label); before != m_renames.end()) {
        if (*before == name)
            return;
        QList<qsizetype>& holders = m_renamedTo[*before];
        // The search finds the index itself, since a speaker with a rename is in that name's list,
        // which is sorted.
        holders.removeAt(std::lower_bound(holders.cbegin(), holders.cend(), index) - holders.cbegin());
        // Drops a name nobody holds any more, so the map doesn't grow with each half-typed name.
        if (holders.isEmpty())
            m_renamedTo.remove(*before);
        // Erased last, as the former name is read through this iterator until here.
        m_renames.erase(before);
    }
    // An emptied field or the speaker's own label means no rename, so typing either one undoes an
    // earlier name.
    if (name.isEmpty() || name == label)
        return;
    m_renames.insert(label, name);
    QList<qsizetype>& holders = m_renamedTo[name];
    holders.insert(std::lower_bound(holders.cbegin(), holders.cend(), index) - holders.cbegin(), index);
}

// Counts renames, not typed names: a name equal to its label gives nothing to save.
bool SpeakerNamingModel::canSave() const
{
    return !m_isSaved && !renames().isEmpty();
}

bool SpeakerNamingModel::isTimed() const
{
    return m_isTimed;
}

bool SpeakerNamingModel::canPlaySamples() const
{
    return isTimed() && m_loaded.audioDuration.has_value();
}

std::optional<SpeakerSample> SpeakerNamingModel::currentSample(const Speaker& speaker) const
{
    // A speaker not yet stepped through starts at sample 0; one without samples fails the range
    // check and has no current sample.
    const int index = m_sampleIndices.value(speaker.label, 0);
    if (index < 0 || index >= speaker.samples.size())
        return std::nullopt;
    return speaker.samples[index];
}

void SpeakerNamingModel::showNextSample(const Speaker& speaker)
{
    if (speaker.samples.size() < 2)
        return;
    const bool wasPlaying = isPlaying(speaker);
    // Wraps around: with 3 samples, index 2 is followed by 3 % 3 = 0.
    m_sampleIndices.insert(speaker.label, int((m_sampleIndices.value(speaker.label, 0) + 1) % speaker.samples.size()));
    Q_EMIT sampleIndicesChanged();
    Q_EMIT changed();
    // Playback moves on to the new sample only if this speaker was being heard; otherwise just the
    // shown sample changes.
    if (wasPlaying) {
        if (const std::optional<SpeakerSample> sample = currentSample(speaker))
            play(*sample);
    }
}

// A clip's id is the index of its sample's segment, as play() sets it. Any of the speaker's
// samples counts, not only the one shown.
bool SpeakerNamingModel::isPlaying(const Speaker& speaker) const
{
    const std::optional<ClipPlayer::Clip>& clip = player().clip();
    return clip && std::any_of(speaker.samples.cbegin(), speaker.samples.cend(), [&](const SpeakerSample& sample) {
               return sample.segmentIndex == clip->id;
           });
}

// Does nothing without a usable duration or a window to play. A failure to open or start the
// recording ends here as a message and an activity entry; callers see no exception.
void SpeakerNamingModel::play(const SpeakerSample& sample)
{
    if (!canPlaySamples())
        return;
    const std::optional<SpeakerSamples::PlaybackWindow> window = SpeakerSamples::playbackWindow(sample);
    if (!window)
        return;
    try {
        player().play({sample.segmentIndex, window->start, window->duration});
    } catch (const std::exception& error) {
        const QString description = AppError::description(error);
        //: %1 = the system's error message
        setMessage(
            QCoreApplication::translate("SpeakerNamingModel", "The recording couldn't be played: %1").arg(description));
        m_recordActivity(ActivityEntry::Level::warning,
                         QStringLiteral("Couldn't play a sample of ") + fileName(audioURL()), description);
        return;
    }
    // A sample that plays clears the message of an earlier failure.
    setMessage(std::nullopt);
}

// Tells which other speakers would end up with the same name. Say speakers 0 and 5 are renamed to
// "Anna" and speaker 3 is labelled so: asked for 0, the holders 0 and 5 gain 3 in between, and the
// labels of 3 and 5 are returned.
QStringList SpeakerNamingModel::speakersSharingName(const Speaker& speaker) const
{
    // A speaker without a rename is compared under its own label.
    const QString name = m_renames.value(speaker.label, speaker.label);
    QList<qsizetype> holders = m_renamedTo.value(name);
    // The speaker labelled with that name keeps it unless renamed.
    if (const qsizetype bearer = m_loaded.lines.place(name); bearer >= 0 && !m_renames.contains(name))
        holders.insert(std::lower_bound(holders.cbegin(), holders.cend(), bearer) - holders.cbegin(), bearer);
    QStringList labels;
    for (const qsizetype index : std::as_const(holders)) {
        if (m_loaded.speakers[index].label != speaker.label)
            labels.append(m_loaded.speakers[index].label);
    }
    return labels;
}

// Saves before returning; false means nothing was there to save, a save was under way or done, or
// the write failed.
bool SpeakerNamingModel::save()
{
    const QMap<QString, QString> names = m_renames;
    if (!m_loaded.transcript || m_isSaved || isSaving() || names.isEmpty())
        return false;
    return finishSaving(write(transcriptURL(), audioURL(), *m_loaded.transcript, names, {m_loaded.lines, m_recentNamesStore, readText()}));
}

void SpeakerNamingModel::saveInBackground()
{
    const QMap<QString, QString> names = m_renames;
    if (!m_loaded.transcript || m_isSaved || isSaving() || names.isEmpty())
        return;
    // The work captures copies of the transcript, names and surroundings, so it reads nothing of
    // the model while that goes on changing.
    saveOnItsThread<Written>(
        [transcriptURL = transcriptURL(), audioURL = audioURL(), transcript = *m_loaded.transcript, names,
         around = Around{m_loaded.lines, m_recentNamesStore, readText()}] {
            return write(transcriptURL, audioURL, transcript, names, around);
        },
        [this](const Written& written) {
            // setMessage() stays silent when the same failure comes twice, so the end of the
            // attempt is announced here in any case.
            if (!finishSaving(written))
                Q_EMIT changed();
        });
}

// Writes the transcript first and goes on to the recording's other files and the recent names only
// once that has succeeded. A changed or unwritable transcript therefore leaves those as they were.
SpeakerNamingModel::Written SpeakerNamingModel::write(const QString& transcriptURL, const QString& audioURL,
                                                      const Transcript& transcript,
                                                      const QMap<QString, QString>& renames, const Around& around)
{
    Written written;
    const QString rendered = transcript.renamingSpeakers(renames).render();
    try {
        const QString onDisk = around.read(transcriptURL);
        // The file is read again just before writing and compared as a parsed transcript, not as
        // text. If it differs from the loaded one, writing would undo someone else's edit, so the
        // save stops.
        if (Transcript::parse(onDisk) != transcript) {
            written.changedOnDisk = true;
            return written;
        }
        // Keeps the file's extended attributes (the recording's identity) and its mode.
        FileRevision::write(rendered, transcriptURL);
        // Keeps the text before and after the save together with the path.
        written.transcript = {transcriptURL, onDisk, rendered};
    } catch (const FileError& error) {
        written.failure = error.localizedDescription();
        return written;
    }
    written.others = RecordingAnalysis::applySpeakerNames(renames, audioURL);
    // What follows a save is worked out here too: a hundred thousand names take a while.
    const QStringList renamed = inSpeakersOrder(around.lines, renames);
    QStringList newNames;
    // Only names new to this transcript become recent ones. Merging a speaker into one already
    // labelled "Anna" adds nothing.
    for (const QString& label : renamed) {
        if (const QString name = renames.value(label); around.lines.place(name) < 0)
            newNames.append(name);
    }
    around.recentNames.add(newNames);
    written.saved = savedEntry(renamed, renames, written.others.revisions, transcriptURL);
    return written;
}

// Turns the result into the model's state, messages and activity entries. On either failure the
// model stays unsaved and its typed names remain.
bool SpeakerNamingModel::finishSaving(const Written& written)
{
    if (written.changedOnDisk) {
        setMessage(QCoreApplication::translate(
            "SpeakerNamingModel", "The transcript changed since this sheet opened. Close it and name the speakers again."));
        return false;
    }
    if (const std::optional<QString>& failure = written.failure) {
        //: %1 = the system's error message
        setMessage(QCoreApplication::translate("SpeakerNamingModel", "The transcript couldn't be saved: %1").arg(*failure));
        m_recordActivity(ActivityEntry::Level::error,
                         QStringLiteral("Couldn't save the speaker names in ") + fileName(transcriptURL()), *failure);
        return false;
    }
    // Set before the first signal below, so that listeners asking canSave() already get false.
    m_isSaved = true;
    setMessage(std::nullopt);
    // The transcript's own revision comes first, then those of the other files.
    m_revisions = QList<FileRevision>{written.transcript} + written.others.revisions;
    m_recordActivity(ActivityEntry::Level::success, written.saved.message, written.saved.detail);
    // A file left with the old labels is worth a word: the success above would say otherwise.
    for (const RecordingAnalysis::SkippedFile& skipped : written.others.skipped) {
        m_recordActivity(ActivityEntry::Level::warning,
                         QStringLiteral("Couldn't rename the speakers in ") + fileName(skipped.path), skipped.reason);
    }
    // Posted after the files are written, so whoever reloads on it reads the new names.
    m_notificationCenter.post(QString::fromLatin1(Notifications::recordingsDidChange));
    player().stop();
    Q_EMIT savedChanged();
    Q_EMIT changed();
    return true;
}

// The map goes through its labels alphabetically, with "Speaker 10" ahead of "Speaker 2"; sorting
// by place restores the transcript's order. Each label must have a place, which holds for renames
// made by rename().
QStringList SpeakerNamingModel::inSpeakersOrder(const SpeakerLines& lines, const QMap<QString, QString>& renames)
{
    QList<qsizetype> places;
    for (auto it = renames.cbegin(); it != renames.cend(); ++it)
        places.append(lines.place(it.key()));
    std::sort(places.begin(), places.end());
    QStringList labels;
    for (const qsizetype place : std::as_const(places))
        labels.append(lines.labels().at(place));
    return labels;
}

// Makes the activity entry: a headline with the count, and one detail line for each rename and
// each other file changed.
SpeakerNamingModel::Written::Saved SpeakerNamingModel::savedEntry(const QStringList& renamed,
                                                                  const QMap<QString, QString>& renames,
                                                                  const QList<FileRevision>& others,
                                                                  const QString& transcriptURL)
{
    QStringList lines;
    for (const QString& label : renamed)
        lines.append(label + QStringLiteral(" → ") + renames.value(label));
    for (const FileRevision& revision : others)
        lines.append(QStringLiteral("Also renamed in ") + fileName(revision.url));
    const qsizetype count = renames.size();
    // The last two arguments go in together, so a file name containing something like %2 isn't
    // itself filled in.
    const QString message = QStringLiteral("Named %1 speaker%2 in %3")
                                .arg(count)
                                .arg(count == 1 ? QString() : QStringLiteral("s"), fileName(transcriptURL));
    return {message, lines.join(QLatin1Char('\n'))};
}

// Signals only a real change; an empty optional takes the message away.
void SpeakerNamingModel::setMessage(std::optional<QString> message)
{
    if (message == m_message)
        return;
    m_message = std::move(message);
    Q_EMIT messageChanged();
    Q_EMIT changed();
}

} // namespace pm
