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

    // Nothing is made on disk until run() makes the folder.
    SpeakerNamingChecks();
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

protected:
    // A section's checks share the suite's run, folder and recent names.
    SpeakerNamingChecks(const SpeakerNamingChecks& suite) = default;

private:
    RecentSpeakerNames m_recentNames;
    SelfTest::TemporaryRoot m_root;
};

} // namespace pm
