#include "MainWindow/EditedCopies/TranscriptEditModel.h"

#include "Activity/ActivityLog.h"
#include "Core/NotificationCenter.h"
#include "Core/Notifications.h"
#include "Foundation/BackgroundRelease.h"
#include "Foundation/FilePaths.h"
#include "Platform/FileDates.h"
#include "Platform/FileError.h"
#include "Platform/TextFiles.h"
#include "Recording/RecordingIdentity.h"
#include "SpeakerNaming/ClipPlayer.h"
#include "Transcription/SpeakerSamples.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>

namespace pm {

namespace {

constexpr QLatin1String kNoTime("00:00:00");

} // namespace

TranscriptEditModel::TranscriptEditModel(QString transcriptURL, QString audioURL,
                                         NotificationCenter& notificationCenter, QTimeZone timeZone,
                                         ActivityLogFunction recordActivity, Playback playback, WriteCopy writeCopy,
                                         Work work, ReadText readText, QObject* parent)
    : TranscriptSheetModel(QStringLiteral("edited copy"), std::move(transcriptURL), std::move(audioURL),
                           std::move(playback), work, std::move(readText), parent)
    , m_start(kNoTime)
    , m_end(kNoTime)
    , m_notificationCenter(notificationCenter)
    , m_recordActivity(std::move(recordActivity))
    , m_writeCopy(std::move(writeCopy))
    , m_timeZone(std::move(timeZone))
{
    m_recordingStart = RecordingLibrary::NameParser().parse(baseName(), FileDates::creationDate(this->audioURL())).date;
    load<Found>(&TranscriptEditModel::find, [this](Found found) { apply(std::move(found)); });
}

TranscriptEditModel::~TranscriptEditModel()
{
    player().stop();
    // A transcript of a hundred thousand speakers, their lines and samples hold the main thread a
    // long turn to free.
    BackgroundRelease::release(std::move(m_loaded));
    BackgroundRelease::release(std::move(m_kept));
}

void TranscriptEditModel::writeNewCopy(const QString& path, const QString& text)
{
    // Never over a file that took the name after it was checked.
    TextFiles::writeNew(path, text);
}

ActivityLogFunction TranscriptEditModel::defaultRecorder()
{
    return ActivityLog::function(ActivityEntry::Category::transcription);
}

QString TranscriptEditModel::baseName() const
{
    return FilePaths::nameWithoutExtension(audioURL());
}

bool TranscriptEditModel::isTimed() const
{
    return m_isTimed;
}

TranscriptEditModel::Found TranscriptEditModel::find(const QString& transcriptURL, const QString& audioURL,
                                                     const ReadText& read, qsizetype sampled)
{
    Found found;
    TranscriptLoad load = TranscriptLoad::load(
        transcriptURL, read,
        [&found, &audioURL](const Transcript& transcript) {
            found.timed = std::any_of(transcript.segments.begin(), transcript.segments.end(),
                                      [](const Transcript::Segment& segment) { return segment.start.has_value(); });
            if (!found.timed)
                return std::optional<double>();
            std::optional<double> duration = RecordingLibrary::readDuration(audioURL);
            if (duration && *duration <= 0)
                duration.reset();
            double latest = 0;
            for (const Transcript::Segment& segment : transcript.segments)
                latest = std::max(latest, segment.start.value_or(0));
            found.end = Transcript::formatTimestamp(std::max(latest, duration.value_or(0)));
            return duration;
        },
        sampled);
    found.loaded = LoadedTranscript<Speaker>::of(std::move(load), &TranscriptEditModel::firstSample);
    return found;
}

std::optional<SpeakerSample> TranscriptEditModel::firstSample(const SpeakerLines& lines, qsizetype speaker)
{
    const QList<SpeakerSample> own = lines.samples(speaker);
    return own.isEmpty() ? std::nullopt : std::optional<SpeakerSample>(own.first());
}

void TranscriptEditModel::apply(Found found)
{
    m_loaded = std::move(found.loaded);
    if (found.end)
        m_end = *found.end;
    m_isTimed = found.timed;
    // Counted after the speakers, in the background, so that they show first.
    recount();
}

void TranscriptEditModel::recount()
{
    if (!m_isSuffixTyped)
        m_suffix = suggestedSuffix();
    if (work() == Work::atOnce || !m_loaded.transcript) {
        m_keptLines = m_loaded.transcript
                        ? int(m_loaded.transcript->applying(chosenEdit(), m_recordingStart, m_timeZone).segments.size())
                        : 0;
        m_isCounted = m_loaded.transcript.has_value();
        Q_EMIT changed();
        return;
    }
    // The whole copy is derived: seconds for a huge transcript. Only the latest count arrives.
    m_counts.discard();
    m_isCounting = true;
    m_counts.start<int>(
        [transcript = *m_loaded.transcript, edit = chosenEdit(), start = m_recordingStart, zone = m_timeZone](
            const std::stop_token&) {
            // Given up part way, with CancellationError, for a later count or the sheet's end.
            return int(transcript.applying(edit, start, zone).segments.size());
        },
        [this](int lines) {
            m_keptLines = lines;
            m_isCounting = false;
            m_isCounted = true;
            Q_EMIT changed();
        });
    Q_EMIT changed();
}

void TranscriptEditModel::workOutTheRest()
{
    if (isWorkedOut())
        return;
    workOut<std::optional<SpeakerSample>>(m_loaded.lines, m_loaded.pendingFrom, &TranscriptEditModel::firstSample,
                                          [this](const QList<std::optional<SpeakerSample>>& samples) { fill(samples); });
}

void TranscriptEditModel::fill(const QList<std::optional<SpeakerSample>>& samples)
{
    // Rows already made show the same samples: each was worked out the same way.
    for (const std::optional<SpeakerSample>& sample : samples)
        m_loaded.speakers[m_loaded.pendingFrom++].sample = sample;
    if (isWorkedOut())
        Q_EMIT workedOut();
}

const TranscriptEditModel::Speaker& TranscriptEditModel::speakerAt(qsizetype index)
{
    Speaker& speaker = m_loaded.speakers[index];
    if (index >= m_loaded.pendingFrom && !speaker.sample)
        speaker.sample = firstSample(m_loaded.lines, index);
    return speaker;
}

void TranscriptEditModel::stopLoading()
{
    TranscriptSheetModel::stopLoading();
    m_counts.discard();
    m_isCounting = false;
}

bool TranscriptEditModel::keeps(const QString& label) const
{
    return !m_edit.keptSpeakers || m_kept.value(m_loaded.lines.place(label));
}

QList<QString> TranscriptEditModel::keptLabels() const
{
    QList<QString> labels;
    labels.reserve(m_keptCount);
    for (qsizetype place = 0; place < m_kept.size(); ++place) {
        if (m_kept.at(place))
            labels.append(m_loaded.lines.labels().at(place));
    }
    return labels;
}

void TranscriptEditModel::setEdit(const TranscriptEdit& edit)
{
    if (edit == m_edit)
        return;
    if (edit.keptSpeakers != m_edit.keptSpeakers) {
        m_kept = QList<bool>(edit.keptSpeakers ? m_loaded.lines.count() : 0, false);
        m_keptCount = 0;
        for (const QString& label : edit.keptSpeakers.value_or(QList<QString>())) {
            if (const qsizetype place = m_loaded.lines.place(label); place >= 0 && !m_kept.at(place)) {
                m_kept[place] = true;
                ++m_keptCount;
            }
        }
    }
    m_edit = edit;
    recount();
}

void TranscriptEditModel::setLimitsRange(bool limitsRange)
{
    if (limitsRange == m_limitsRange)
        return;
    m_limitsRange = limitsRange;
    recount();
}

void TranscriptEditModel::setStart(const QString& start)
{
    if (start == m_start)
        return;
    m_start = start;
    recount();
}

void TranscriptEditModel::setEnd(const QString& end)
{
    if (end == m_end)
        return;
    m_end = end;
    recount();
}

void TranscriptEditModel::typeSuffix(const QString& text)
{
    m_isSuffixTyped = text != suggestedSuffix();
    m_suffix = text;
    m_message.reset();
    Q_EMIT changed();
}

void TranscriptEditModel::setMessage(std::optional<QString> message)
{
    if (message == m_message)
        return;
    m_message = std::move(message);
    Q_EMIT changed();
}

bool TranscriptEditModel::canSave() const
{
    return m_loaded.transcript && !m_isSaved && !isSaving() && !m_isCounting && !problem(m_suffix) && !rangeProblem() && m_keptLines > 0;
}

void TranscriptEditModel::setKept(bool keep, const Speaker& speaker)
{
    const qsizetype place = m_loaded.lines.place(speaker.label);
    if (place < 0 || keeps(speaker.label) == keep)
        return;
    if (!m_edit.keptSpeakers) {
        m_kept = QList<bool>(m_loaded.speakers.size(), true);
        m_keptCount = m_loaded.speakers.size();
    }
    m_kept[place] = keep;
    m_keptCount += keep ? 1 : -1;
    if (m_keptCount == m_loaded.speakers.size()) {
        m_kept.clear();
        m_edit.keptSpeakers.reset();
    } else {
        m_edit.keptSpeakers = keptLabels();
    }
    recount();
}

void TranscriptEditModel::togglePlayback(const Speaker& speaker)
{
    if (!isTimed() || !m_loaded.audioDuration || !speaker.sample)
        return;
    const std::optional<SpeakerSamples::PlaybackWindow> window = SpeakerSamples::playbackWindow(*speaker.sample);
    if (!window)
        return;
    const qsizetype id = speaker.sample->segmentIndex;
    if (player().clip() && player().clip()->id == id) {
        player().stop();
        return;
    }
    try {
        player().play({id, window->start, window->duration});
        setMessage(std::nullopt);
    } catch (const AppError& error) {
        //: %1 = the system's error message
        setMessage(tr("The recording couldn't be played: %1").arg(error.localizedDescription()));
        m_recordActivity(ActivityEntry::Level::warning,
                         QStringLiteral("Couldn't play a sample of ") + QFileInfo(audioURL()).fileName(),
                         error.localizedDescription());
    }
}

std::optional<TranscriptEditModel::Copying> TranscriptEditModel::copying() const
{
    if (!m_loaded.transcript || !canSave())
        return std::nullopt;
    const QString file = fileName();
    return Copying{*m_loaded.transcript,
                   chosenEdit(),
                   m_recordingStart,
                   m_timeZone,
                   transcriptURL(),
                   audioURL(),
                   m_suffix.trimmed(),
                   file,
                   FilePaths::standardized(QFileInfo(audioURL()).dir().filePath(file)),
                   m_writeCopy,
                   readText()};
}

TranscriptEditModel::Copied TranscriptEditModel::copy(const Copying& copying)
{
    using Outcome = Copied::Outcome;
    Copied copied;
    try {
        if (Transcript::parse(copying.read(copying.transcriptURL)) != copying.transcript) {
            copied.outcome = Outcome::changedOnDisk;
            return copied;
        }
    } catch (const FileError&) {
        copied.outcome = Outcome::changedOnDisk;
        return copied;
    }
    const Transcript edited = copying.transcript.applying(copying.edit, copying.recordingStart, copying.timeZone);
    try {
        copying.writeCopy(copying.destination, edited.render());
    } catch (const FileError& error) {
        copied.outcome = error.code() == EEXIST ? Outcome::nameTaken : Outcome::failed;
        copied.failure = error.localizedDescription();
        return copied;
    }
    if (const std::optional<RecordingIdentity> identity = RecordingIdentity::read(copying.audioURL))
        RecordingIdentity::write({identity->id, RecordingIdentity::Role::edit(copying.name)}, copying.destination);
    copied.outcome = Outcome::written;
    copied.editItems = edited.editItems();
    return copied;
}

std::optional<RecordingLibrary::Edit> TranscriptEditModel::save()
{
    const std::optional<Copying> asked = copying();
    return asked ? finishSaving(*asked, copy(*asked)) : std::nullopt;
}

void TranscriptEditModel::saveInBackground()
{
    std::optional<Copying> asked = copying();
    if (!asked || isSaving())
        return;
    if (work() == Work::atOnce) {
        if (const std::optional<RecordingLibrary::Edit> edit = finishSaving(*asked, copy(*asked)))
            Q_EMIT savedCopy(*edit);
        return;
    }
    saveOnItsThread<Copied>([asked = *asked] { return copy(asked); },
                            [this, asked = *asked](const Copied& copied) {
                                if (const std::optional<RecordingLibrary::Edit> edit = finishSaving(asked, copied))
                                    Q_EMIT savedCopy(*edit);
                            });
}

std::optional<RecordingLibrary::Edit> TranscriptEditModel::finishSaving(const Copying& copying, const Copied& copied)
{
    using Outcome = Copied::Outcome;
    switch (copied.outcome) {
    case Outcome::changedOnDisk:
        setMessage(tr("The transcript changed since this sheet opened. Close it and make the copy again."));
        return std::nullopt;
    case Outcome::nameTaken:
        setMessage(RecordingFiles::NameProblem(RecordingFiles::NameProblem::Case::taken, copying.fileName).localizedDescription());
        return std::nullopt;
    case Outcome::failed:
        //: %1 = the system's error message
        setMessage(tr("The copy couldn't be saved: %1").arg(copied.failure));
        m_recordActivity(ActivityEntry::Level::error,
                         QStringLiteral("Couldn't save an edited copy of “%1”").arg(baseName()), copied.failure);
        return std::nullopt;
    case Outcome::written:
        break;
    }
    m_isSaved = true;
    m_message.reset();
    Q_EMIT changed();
    const QString message = copied.editItems.isEmpty()
        ? QStringLiteral("Made a copy of the transcript of “%1”").arg(baseName())
        : QStringLiteral("Made an edited copy of “%1”: %2").arg(baseName(), copied.editItems.join(Transcript::editNoteSeparator));
    m_recordActivity(ActivityEntry::Level::success, message, copying.fileName);
    m_notificationCenter.post(QString::fromLatin1(Notifications::recordingsDidChange));
    player().stop();
    return RecordingLibrary::Edit{copying.name, copying.destination, QDateTime::currentDateTimeUtc()};
}


} // namespace pm
