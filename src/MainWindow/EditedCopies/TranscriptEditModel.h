#pragma once
// The Make an Edited Copy sheet's model for one recording: loads the transcript with each
// speaker's talk statistics and first sample, holds the choices of the copy, counts the lines
// the copy will have, suggests and checks its name, plays samples and writes the copy beside
// the recording with the recording's identity. The transcript itself never changes. Over the
// sheet's files, player, load and save (TranscriptSheetModel); owns the thread of the counts.
// Main thread only.

#include "Core/ActivityEntry.h"
#include "Foundation/BackgroundWork.h"
#include "Library/RecordingFiles.h"
#include "Library/RecordingLibrary.h"
#include "SpeakerNaming/TranscriptSheetModel.h"
#include "Transcription/SpeakerLines.h"
#include "Transcription/SpeakerSample.h"
#include "Transcription/SpeakerStats.h"
#include "Transcription/Transcript.h"
#include "Transcription/TranscriptEdit.h"
#include "Transcription/LoadedTranscript.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimeZone>
#include <functional>
#include <optional>
#include <utility>

namespace pm {

class NotificationCenter;

class TranscriptEditModel : public TranscriptSheetModel {
    Q_OBJECT

public:
    struct Speaker {
        QString label;
        SpeakerStats stats;
        std::optional<SpeakerSample> sample;   // the first of the speaker's samples

        bool operator==(const Speaker&) const = default;
    };

    // Makes the copy's file; throws FileError, with EEXIST when the name is taken.
    using WriteCopy = std::function<void(const QString& path, const QString& text)>;

    // The production writer: never replaces a file that holds the name.
    static void writeNewCopy(const QString& path, const QString& text);

    // Names tried, after "Edited", when the suggestion can't be used: "Edited 2" up to this.
    static constexpr int kLastEditedNumber = 999;
    static constexpr qsizetype kLongestSuggestion = 60;

    TranscriptEditModel(QString transcriptURL, QString audioURL, NotificationCenter& notificationCenter,
                        QTimeZone timeZone, ActivityLogFunction recordActivity, Playback playback = {},
                        WriteCopy writeCopy = writeNewCopy, Work work = Work::atOnce, ReadText readText = {},
                        QObject* parent = nullptr);
    ~TranscriptEditModel() override;

    // Into the shared activity log under the transcription category.
    static ActivityLogFunction defaultRecorder();

    // The audio file's name without its extension.
    QString baseName() const;
    const std::optional<QDateTime>& recordingStart() const { return m_recordingStart; }
    const std::optional<QString>& loadError() const { return m_loaded.loadError; }
    const std::optional<Transcript>& transcript() const { return m_loaded.transcript; }
    // Each speaker's sample once isWorkedOut(); before, those of the first kFirstSpeakers.
    const QList<Speaker>& speakers() const { return m_loaded.speakers; }
    // The speaker at that place with its sample, worked out now when it is still to come.
    const Speaker& speakerAt(qsizetype index);
    // Every speaker has its sample.
    bool isWorkedOut() const { return isLoaded() && m_loaded.pendingFrom >= m_loaded.speakers.size(); }
    std::optional<double> audioDuration() const { return m_loaded.audioDuration; }
    const QTimeZone& timeZone() const { return m_timeZone; }
    // A transcript is loaded and one of its lines has a start.
    bool isTimed() const;

    const TranscriptEdit& edit() const { return m_edit; }
    // Whether the copy keeps the speaker's lines.
    bool keeps(const QString& label) const;
    void setEdit(const TranscriptEdit& edit);
    bool limitsRange() const { return m_limitsRange; }
    void setLimitsRange(bool limitsRange);
    const QString& start() const { return m_start; }
    void setStart(const QString& start);
    const QString& end() const { return m_end; }
    void setEnd(const QString& end);

    const QString& suffix() const { return m_suffix; }
    bool isSuffixTyped() const { return m_isSuffixTyped; }
    // The name field's edit: the typed name is kept over later suggestions unless it is the
    // suggestion itself; the last failure is cleared.
    void typeSuffix(const QString& text);

    int keptLines() const { return m_keptLines; }
    // A count of the lines is under way; keptLines() is the last one.
    bool isCounting() const { return m_isCounting; }
    // A count has arrived: before the first, keptLines() counts nothing.
    bool isCounted() const { return m_isCounted; }
    const std::optional<QString>& message() const { return m_message; }
    bool isSaved() const { return m_isSaved; }

    // edit() with the typed part of the call while "Only from" is ticked, else without a part.
    TranscriptEdit chosenEdit() const;
    std::optional<std::pair<double, double>> range() const;
    std::optional<QString> rangeProblem() const;
    QString fileName() const;
    QString suggestedSuffix() const;
    std::optional<RecordingFiles::NameProblem> problem(const QString& name) const;
    bool canSave() const;

    void setKept(bool keep, const Speaker& speaker);
    void togglePlayback(const Speaker& speaker);
    // Writes the copy; nothing when nothing was written.
    std::optional<RecordingLibrary::Edit> save();
    // Writes the copy on a thread of its own (at once when the model works at once): then
    // savedCopy(), or a message. A write once begun is finished: the model's going waits for it.
    void saveInBackground();
    // Stops the count too; what it would hand back is dropped.
    void stopLoading() override;

Q_SIGNALS:
    // A save in the background has written the copy.
    void savedCopy(const pm::RecordingLibrary::Edit& edit);

private:
    // What loading finds: a plain value, made on any thread.
    struct Found {
        LoadedTranscript<Speaker> loaded;
        bool timed = false;
        std::optional<QString> end;
    };

    // What a save is to do, copied for the thread it runs on.
    struct Copying {
        Transcript transcript;
        TranscriptEdit edit;
        std::optional<QDateTime> recordingStart;
        QTimeZone timeZone;
        QString transcriptURL;
        QString audioURL;
        QString name;
        QString fileName;
        QString destination;
        WriteCopy writeCopy;
        ReadText read;
    };
    // What a save did: a plain value, made on any thread.
    struct Copied {
        enum class Outcome { written, changedOnDisk, nameTaken, failed } outcome = Outcome::failed;
        QString failure;  // the system's description
        QList<QString> editItems;
    };

    // With the samples of the first `sampled` speakers.
    static Found find(const QString& transcriptURL, const QString& audioURL, const ReadText& read, qsizetype sampled);
    std::optional<Copying> copying() const;
    static Copied copy(const Copying& copying);
    std::optional<RecordingLibrary::Edit> finishSaving(const Copying& copying, const Copied& copied);
    static std::optional<SpeakerSample> firstSample(const SpeakerLines& lines, qsizetype speaker);
    void apply(Found found);
    void workOutTheRest() override;
    void fill(const QList<std::optional<SpeakerSample>>& samples);
    // The kept speakers' labels in the speakers' order.
    QList<QString> keptLabels() const;
    void recount();
    QStringList suggestionParts(const TranscriptEdit& chosen) const;
    void setMessage(std::optional<QString> message);

    std::optional<QDateTime> m_recordingStart;
    LoadedTranscript<Speaker> m_loaded;
    TranscriptEdit m_edit;
    bool m_limitsRange = false;
    QString m_start;
    QString m_end;
    QString m_suffix;
    int m_keptLines = 0;
    std::optional<QString> m_message;
    NotificationCenter& m_notificationCenter;
    ActivityLogFunction m_recordActivity;
    WriteCopy m_writeCopy;
    QTimeZone m_timeZone;
    bool m_isSuffixTyped = false;
    bool m_isSaved = false;
    bool m_isTimed = false;
    bool m_isCounting = false;
    bool m_isCounted = false;
    // By place among the speakers, whether edit().keptSpeakers holds the speaker, while it is
    // set: a choice among a hundred thousand labels is made one tick at a time.
    QList<bool> m_kept;
    qsizetype m_keptCount = 0;
    // Last: its thread ends first.
    BackgroundWork m_counts{QStringLiteral("edited copy count")};
};

} // namespace pm
