#pragma once
// The Name Speakers sheet's model for one recording: loads the transcript with each speaker's
// talk statistics and samples, measures the recording, suggests names, holds what the user
// types, plays samples and saves the names into the transcript and the recording's other text
// files as one list of revisions. Over the sheet's files, player, load and save
// (TranscriptSheetModel). Main thread only.

#include "Analysis/RecordingAnalysis.h"
#include "Core/ActivityEntry.h"
#include "Core/FileRevision.h"
#include "SpeakerNaming/ClipPlayer.h"
#include "SpeakerNaming/RecentSpeakerNames.h"
#include "SpeakerNaming/TranscriptSheetModel.h"
#include "Transcription/SpeakerLines.h"
#include "Transcription/SpeakerSample.h"
#include "Transcription/SpeakerStats.h"
#include "Transcription/Transcript.h"
#include "Transcription/LoadedTranscript.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace pm {

class NotificationCenter;

class SpeakerNamingModel : public TranscriptSheetModel {
    Q_OBJECT

public:
    struct Speaker {
        QString label;
        SpeakerStats stats;
        QList<SpeakerSample> samples;

        bool operator==(const Speaker&) const = default;
    };

    // A missing recording doesn't prevent loading.
    SpeakerNamingModel(QString transcriptURL, QString audioURL, RecentSpeakerNames recentNames,
                       NotificationCenter& notificationCenter, ActivityLogFunction recordActivity,
                       Playback playback = {}, Work work = Work::atOnce, ReadText readText = {},
                       QObject* parent = nullptr);
    ~SpeakerNamingModel() override;

    // Into the shared activity log under the speakers' category.
    static ActivityLogFunction defaultRecorder();

    const std::optional<QString>& loadError() const { return m_loaded.loadError; }
    const std::optional<QString>& audioProblem() const { return m_audioProblem; }
    const std::optional<Transcript>& transcript() const { return m_loaded.transcript; }
    // Each speaker's samples once isWorkedOut(); before, those of the first kFirstSpeakers.
    const QList<Speaker>& speakers() const { return m_loaded.speakers; }
    // The speaker at that place with its samples, worked out now when they are still to come.
    const Speaker& speakerAt(qsizetype index);
    // Every speaker has its samples.
    bool isWorkedOut() const { return isLoaded() && m_loaded.pendingFrom >= m_loaded.speakers.size(); }
    const QStringList& recentNames() const { return m_recentNames; }
    const QStringList& attendeeNames() const { return m_attendeeNames; }
    std::optional<double> audioDuration() const { return m_loaded.audioDuration; }
    const QList<FileRevision>& revisions() const { return m_revisions; }
    bool isSaved() const { return m_isSaved; }

    const QMap<QString, QString>& names() const { return m_names; }
    void setNames(QMap<QString, QString> names);
    void setName(const QString& label, const QString& name);
    const QMap<QString, int>& sampleIndices() const { return m_sampleIndices; }
    const std::optional<QString>& message() const { return m_message; }

    // Label → cleaned name, for every speaker whose name cleans to something else than its label.
    const QMap<QString, QString>& renames() const { return m_renames; }
    bool canSave() const;
    // A transcript is loaded and at least one of its lines has a start.
    bool isTimed() const;
    // Timed, and the recording's length is known.
    bool canPlaySamples() const;

    std::optional<SpeakerSample> currentSample(const Speaker& speaker) const;
    // Moves to the next sample (after the last, the first); plays it when one of the
    // speaker's samples was playing.
    void showNextSample(const Speaker& speaker);
    bool isPlaying(const Speaker& speaker) const;
    // Plays the sample's window of the recording; a sample without a start is not played.
    void play(const SpeakerSample& sample);
    // Labels of the other speakers that end up with this speaker's name, in speakers' order.
    QStringList speakersSharingName(const Speaker& speaker) const;

    // Writes the names; true on success. A second call returns false.
    bool save();
    // The same on a thread of its own, the model saving meanwhile; the outcome arrives as
    // savedChanged() or a message.
    void saveInBackground();

Q_SIGNALS:
    void namesChanged();
    void sampleIndicesChanged();
    void messageChanged();
    void savedChanged();

private:
    // What loading finds: a plain value, made on any thread.
    struct Found {
        LoadedTranscript<Speaker> loaded;
        std::optional<QString> audioProblem;
        QStringList attendeeNames;
    };

    // What a save did to the files: a plain value, made on any thread.
    struct Written {
        // The activity line of a save that was done.
        struct Saved {
            QString message;
            QString detail;
        };
        bool changedOnDisk = false;
        std::optional<QString> failure;  // the system's description
        FileRevision transcript;
        RecordingAnalysis::SpeakerNamesApplied others;
        Saved saved;
    };
    // What a save reads besides the names, copied for the thread it runs on.
    struct Around {
        SpeakerLines lines;
        RecentSpeakerNames recentNames;
        ReadText read;
    };

    // With the samples of the first `sampled` speakers.
    static Found find(const QString& transcriptURL, const QString& audioURL, const ReadText& read, qsizetype sampled);
    static Written write(const QString& transcriptURL, const QString& audioURL, const Transcript& transcript,
                         const QMap<QString, QString>& renames, const Around& around);
    static bool isTimed(const Transcript& transcript);
    // The recording's length, when the lines can be measured against it; else what is amiss.
    static std::optional<double> readAudioDuration(const QString& audioURL, std::optional<QString>& problem);
    void apply(Found found);
    void workOutTheRest() override;
    static QList<SpeakerSample> samplesOf(const SpeakerLines& lines, qsizetype speaker);
    void fill(const QList<QList<SpeakerSample>>& samples);
    // Ends a save; true when the files were written.
    bool finishSaving(const Written& written);
    // The rename of the speaker at `index` for the name typed, kept in m_renames and m_renamedTo.
    void rename(qsizetype index, const QString& typed);
    void renameAll();
    // The renamed labels in the order of the speakers.
    static QStringList inSpeakersOrder(const SpeakerLines& lines, const QMap<QString, QString>& renames);
    static Written::Saved savedEntry(const QStringList& renamed, const QMap<QString, QString>& renames,
                                     const QList<FileRevision>& others, const QString& transcriptURL);
    void setMessage(std::optional<QString> message);

    std::optional<QString> m_audioProblem;
    LoadedTranscript<Speaker> m_loaded;
    QMap<QString, QString> m_names;
    QMap<QString, QString> m_renames;
    // New name → the renamed speakers' places in speakers, in order.
    QHash<QString, QList<qsizetype>> m_renamedTo;
    QMap<QString, int> m_sampleIndices;
    std::optional<QString> m_message;
    QStringList m_recentNames;
    QStringList m_attendeeNames;
    QList<FileRevision> m_revisions;
    RecentSpeakerNames m_recentNamesStore;
    NotificationCenter& m_notificationCenter;
    ActivityLogFunction m_recordActivity;
    bool m_isSaved = false;
    bool m_isTimed = false;
};

} // namespace pm
