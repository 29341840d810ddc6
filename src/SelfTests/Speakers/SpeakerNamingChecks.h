#pragma once
// The "--speakers" self-check suite: how transcript lines are timed and sampled, how talk is
// counted, how names are cleaned, written into transcripts, undone and remembered, and what the
// Name Speakers sheet's model shows and saves, on synthetic transcripts and recordings. Owns its
// private temporary folder, removed at the end of every run, its run of checks and the recent names
// its models share. Main thread only; nothing is played.

#include "SelfTests/Frame/Checks.h"
#include "SelfTests/Frame/TemporaryRoot.h"
#include "SpeakerNaming/RecentSpeakerNames.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace pm {

class NotificationCenter;
class SpeakerNamingModel;

class SpeakerNamingChecks : public SelfTest::Checks {
public:
    // A sheet's model with the notification centre it posts to, which lives as long as it.
    struct Model {
        std::unique_ptr<NotificationCenter> centre;
        std::unique_ptr<SpeakerNamingModel> model;

        SpeakerNamingModel* operator->() const { return model.get(); }
        SpeakerNamingModel& operator*() const { return *model; }
    };

    // The suite's entry: 0 when no check failed, else 1.
    static int runSpeakerNamingChecks(const QStringList& arguments);

    // The five sentences the synthetic lines are made of (90, 81, 90, 83 and 85 characters).
    static const QStringList& sentences();

    // AAC stereo at 48 kHz and 128 kb/s: a 220 Hz tone at 0.05 in whole blocks of 4,800 frames,
    // so the length is the seconds raised to the next tenth. Throws the writer's error.
    static void writeRecording(const QString& path, double seconds);

    // Nothing is made on disk until run() makes the folder.
    SpeakerNamingChecks();
    SpeakerNamingChecks(const SpeakerNamingChecks&) = delete;
    SpeakerNamingChecks& operator=(const SpeakerNamingChecks&) = delete;

    // Makes the folder, runs the sections until one throws, prints the summary and removes the
    // folder; 0 when no check failed, else 1.
    int run();


    // The sheet's model over the two files, loaded, with the suite's recent names, a centre of
    // its own and a log that drops every entry.
    Model model(const QString& transcript, const QString& audio) const;

    // "Parleyminder-speakers-<UUID>" in the temporary folder; private to the user.
    const QString& folder() const { return m_root.path(); }
    QString pathInFolder(const QString& name) const;
    const RecentSpeakerNames& recentNames() const { return m_recentNames; }

    // The sections, in run()'s order; those that write files throw the first failing write's error.
    void checkDurations();
    void checkSampleSelection();
    void checkStatsAndText();
    void checkNameCleaning();
    void checkRenamingRoundTrip();
    void checkUndo();
    void checkRecentNames();
    void checkModel();

private:
    // The parts of the sections, in their order.
    void checkPlaybackWindows();
    void checkTranscriptSamples();
    void checkTalkStatistics();
    void checkExcerpts();
    // The model's three speakers: their samples, turns and the sample shown.
    void checkModelSamples(SpeakerNamingModel& model);
    // The model's end: missing, damaged and replaced files.
    void checkUnusualFiles(const QString& transcript, const QString& audio);

    RecentSpeakerNames m_recentNames;
    SelfTest::TemporaryRoot m_root;
};

} // namespace pm
