/*
 * Takes one recording from a new folder to finished tracks. start() opens the system audio tap and
 * the microphone, each with its own recorder and writer, and a source that fails becomes a warning
 * as long as the other one records. Both writers get the same start host time, so the two files
 * share one time line, even when switchMicrophone() adds the microphone later. stop() ends the
 * captures and hands back their tracks. Each change of label or attendees queues a fresh copy of
 * the session's details for the folder.
 */
#include "Recording/RecordingSession.h"

#include "AudioSystem/AudioDevices.h"
#include "AudioSystem/AudioSystemError.h"
#include "Core/Log.h"
#include "Foundation/HostTime.h"
#include "Platform/FileError.h"
#include "Platform/Files.h"
#include "Recording/DeviceTrackRecorder.h"
#include "Recording/SessionError.h"
#include "Recording/SessionRecord.h"
#include "Recording/StreamLayout.h"
#include "Recording/TrackWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <sys/stat.h>

namespace pm {

namespace {

// A folder of its own: a name another session already has gets "-2", "-3", … instead.
QString makeUniqueFolder(const QString& parent, const QString& name)
{
    Files::makeFolder(parent);
    for (int attempt = 1;; ++attempt) {
        const QString path = QDir(parent).filePath(attempt == 1 ? name : QStringLiteral("%1-%2").arg(name).arg(attempt));
        // The mkdir() call is both the test and the claim: of two sessions starting in the same
        // second, one gets 20250314-090507, and the other fails with EEXIST and moves on to
        // 20250314-090507-2.
        if (::mkdir(QFile::encodeName(path).constData(), 0777) == 0)
            return path;
        // Only a taken name is worth another try; a lasting error such as a read-only folder would
        // keep the loop going forever.
        if (errno != EEXIST)
            throw FileError(FileError::Operation::write, path, errno);
    }
}

} // namespace

RecordingSession::WorkingFolder RecordingSession::makeWorkingFolder(const QString& parentDirectory,
                                                                   const QDateTime& startDate)
{
    const QString name = QLocale::c().toString(startDate.toLocalTime(), QStringLiteral("yyyyMMdd-HHmmss"));
    return {makeUniqueFolder(parentDirectory, name), startDate};
}

RecordingSession::RecordingSession(WorkingFolder folder, const QString& label, std::optional<QUuid> meetingID,
                                   AudioHardware& hardware)
    : m_hardware(hardware)
    , m_id(QUuid::createUuid())
    , m_startDate(std::move(folder.startDate))
    , m_directory(std::move(folder.path))
    , m_label(label)
    , m_meetingID(meetingID)
{
    keepRecord();
}

RecordingSession::RecordingSession(const QString& parentDirectory, const QString& label,
                                   std::optional<QUuid> meetingID, AudioHardware& hardware, const Clock& clock)
    : RecordingSession(makeWorkingFolder(parentDirectory, clock.now()), label, meetingID, hardware)
{
}

RecordingSession::~RecordingSession()
{
    // Captures first (they feed the writers and borrow the tap's stream), then the tap.
    m_systemRecorder.reset();
    m_microphoneRecorder.reset();
    m_tap.reset();
}

void RecordingSession::setLabel(const QString& label)
{
    m_label = label;
    keepRecord();
}

void RecordingSession::setAttendees(const QList<CalendarEvent::Attendee>& attendees)
{
    m_attendees = attendees;
    keepRecord();
}

// The task holds copies of the values, so a later setter can't change a record being written, and
// the serial queue keeps the order, so the last values set are the last written. A failure is only
// logged, and the recording goes on.
void RecordingSession::keepRecord() const
{
    // Written in the turn that starts a recording, with an fsync: never on the main thread.
    m_records.async([record = SessionRecord{m_id, m_startDate, m_label, m_meetingID, m_attendees}, folder = m_directory] {
        try {
            record.write(folder);
        } catch (const AppError& error) {
            Log::audio().error(QStringLiteral("Keeping the recording's details failed: %1").arg(error.localizedDescription()));
        }
    });
}

void RecordingSession::start(const std::optional<AudioDevice>& microphone,
                             const std::optional<SystemAudioTap::Target>& systemAudio)
{
    // Set before either source starts, because both writers read it and switchMicrophone() does
    // nothing without it.
    m_startHostTime = HostTime::now();
    if (systemAudio)
        startSystemAudio(*systemAudio);
    if (microphone)
        startMicrophone(*microphone);
    // One working source is enough. The error carries the warnings gathered so far, one a line, or
    // no text when no source was asked for.
    if (!m_systemRecorder && !m_microphoneRecorder)
        throw SessionError::nothingToRecord(m_warnings.join(QLatin1Char('\n')));
}

void RecordingSession::startSystemAudio(const SystemAudioTap::Target& target)
{
    try {
        m_tap = std::make_unique<SystemAudioTap>(target, m_hardware);
        const StreamLayout layout(m_tap->streamFormat());
        auto writer = std::make_unique<TrackWriter>(QDir(m_directory).filePath(QLatin1String(kSystemTrack)),
                                                    layout.sampleRate(), 2, *m_startHostTime);
        auto recorder = std::make_unique<DeviceTrackRecorder>(std::move(writer), *m_tap, layout);
        recorder->start();
        m_systemRecorder = std::move(recorder);
    } catch (const AppError& error) {
        // Unwinding has already destroyed the recorder that borrowed the tap's stream, so the tap
        // can go now. m_systemRecorder isn't set by a failed attempt, as the recorder moves there
        // only after its start.
        m_tap.reset();
        addWarning(systemWarning(error.localizedDescription()));
        return;
    }
    connect(m_systemRecorder.get(), &DeviceTrackRecorder::captureLost, this,
            [this](const QString& error) { addWarning(systemWarning(error)); });
}

void RecordingSession::startMicrophone(const AudioDevice& device)
{
    try {
        m_microphoneRecorder = makeMicrophoneRecorder(device);
        m_microphone = device;
    } catch (const AppError& error) {
        // Kept apart from the list too, so that switchMicrophone() can withdraw exactly this text
        // and leave a system audio warning standing.
        m_microphoneWarning = microphoneWarning(device.name, error.localizedDescription());
        addWarning(*m_microphoneWarning);
    }
}

std::unique_ptr<DeviceTrackRecorder> RecordingSession::makeMicrophoneRecorder(const AudioDevice& device)
{
    const StreamLayout layout(AudioDevices::inputStreamFormat(device.id, m_hardware));
    auto writer = std::make_unique<TrackWriter>(QDir(m_directory).filePath(QLatin1String(kMicrophoneTrack)),
                                                layout.sampleRate(), 1, *m_startHostTime);
    auto recorder = std::make_unique<DeviceTrackRecorder>(std::move(writer), device.id, layout, m_hardware);
    recorder->start();
    // Connected once for the recorder's life, across later device switches, so the lambda looks up
    // the microphone's name when the capture is lost, not now.
    connect(recorder.get(), &DeviceTrackRecorder::captureLost, this, [this](const QString& error) {
        const QString name = m_microphone ? m_microphone->name : QString();
        m_microphoneLost = true;
        m_microphoneWarning = microphoneWarning(name, error);
        addWarning(*m_microphoneWarning);
    });
    return recorder;
}

void RecordingSession::switchMicrophone(const AudioDevice& device)
{
    if (!m_startHostTime)
        return;
    // Asked first: a device whose format can't be read throws here, before the running capture is
    // touched.
    const CaptureStream::Format format = AudioDevices::inputStreamFormat(device.id, m_hardware);
    if (m_microphoneRecorder) {
        try {
            m_microphoneRecorder->switchDevice(device.id, format);
        } catch (const AppError&) {
            // A failed switch may leave the capture running; only when it doesn't is the
            // microphone lost.
            if (!m_microphoneRecorder->isCapturing())
                m_microphoneLost = true;
            throw;
        }
    } else {
        // No microphone has recorded so far: the track file is made now, still on the session's
        // start time.
        m_microphoneRecorder = makeMicrophoneRecorder(device);
    }
    m_microphone = device;
    m_microphoneLost = false;
    if (m_microphoneWarning) {
        m_warnings.removeAll(*m_microphoneWarning);
        m_microphoneWarning.reset();
        Q_EMIT warningsChanged();
    }
}

RecordingSession::Levels RecordingSession::takeLevels()
{
    Levels levels;
    if (m_microphoneRecorder)
        levels.microphone = m_microphoneRecorder->takeRecentPeak();
    if (m_systemRecorder)
        levels.system = m_systemRecorder->takeRecentPeak();
    return levels;
}

QList<RecordedTrack> RecordingSession::stop()
{
    QList<RecordedTrack> tracks;
    // The system recorder stops before the tap whose stream it borrows is invalidated. A second
    // call finds no recorders and returns an empty list.
    if (m_systemRecorder)
        tracks.append({RecordedTrack::Kind::systemAudio, m_systemRecorder->stop()});
    if (m_tap)
        m_tap->invalidate();
    if (m_microphoneRecorder)
        tracks.append({RecordedTrack::Kind::microphone, m_microphoneRecorder->stop()});
    m_systemRecorder.reset();
    m_microphoneRecorder.reset();
    m_tap.reset();
    return tracks;
}

QString RecordingSession::systemWarning(const QString& error) const
{
    //: A warning while recording. %1 = the error
    return QCoreApplication::translate("RecordingSession", "System audio isn't being recorded: %1").arg(error);
}

// Both values go in with one arg() call, so a microphone named "Desk %2" keeps its name; with two
// chained calls the error would land inside it.
QString RecordingSession::microphoneWarning(const QString& name, const QString& error) const
{
    //: A warning while recording. First %1 = the microphone's name, second %2 = the error
    return QCoreApplication::translate("RecordingSession", "Your microphone (%1) isn't being recorded: %2")
        .arg(name, error);
}

void RecordingSession::addWarning(const QString& warning)
{
    m_warnings.append(warning);
    Q_EMIT warningsChanged();
}

} // namespace pm
