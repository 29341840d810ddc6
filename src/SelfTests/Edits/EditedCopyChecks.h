#pragma once
// The "--edits" self-check suite: the Make an Edited Copy sheet's model (the name it suggests,
// the names it refuses, the lines it keeps, the part of the call, saving, undo) and Find and
// Replace across a recording's files, on a synthetic recording whose audio is nine bytes of
// text. Owns its private temporary folder, removed at the end of every run, and its run of checks.
// Main thread only; nothing is played.

#include "Core/ActivityEntry.h"
#include "SelfTests/Frame/Checks.h"
#include "SelfTests/Frame/TemporaryRoot.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace pm {

class NotificationCenter;
class TranscriptEditModel;

class EditedCopyChecks : public SelfTest::Checks {
public:
    // A sheet's model with the notification centre it posts to when the suite made that centre
    // for it; the centre lives as long as the model.
    struct Model {
        std::unique_ptr<NotificationCenter> ownCentre;
        std::unique_ptr<TranscriptEditModel> model;

        TranscriptEditModel* operator->() const { return model.get(); }
        TranscriptEditModel& operator*() const { return *model; }
    };

    // The fixture recording's base name, the start its name gives and a title.
    static const QString& baseName();
    // Its transcript: two header lines, six timed lines of four speakers and the footer.
    static const QString& transcript();

    // Nothing is made on disk until run() makes the folder.
    EditedCopyChecks();
    EditedCopyChecks& operator=(const EditedCopyChecks&) = delete;

    // Makes the folder, runs the sections until one throws, prints the summary and removes the
    // folder; 0 when no check failed, else 1.
    int run();

    // A failure without a condition (a section that can't go on, or the error that stopped the
    // run): counted and printed like a failed check.
    void fail(const QString& sentence, const std::optional<QString>& details = std::nullopt);

    // The fixture's audio ("not audio") and transcript files in the folder. Throws the first
    // failing write's FileError.
    void writeRecording() const;

    // The sheet's model over the fixture, loaded, in the process's time zone; by default with a
    // centre of its own and a log that drops every entry.
    Model model(ActivityLogFunction log = {}, NotificationCenter* centre = nullptr) const;

    // "Parleyminder-edits-<UUID>" in the temporary folder; private to the user.
    const QString& folder() const { return m_root.path(); }
    QString pathInFolder(const QString& name) const;
    // The path of the fixture recording's file that ends in `suffix` (".m4a", " - Copy.txt").
    QString recordingFile(const QString& suffix) const;

protected:
    // A section's checks share the suite's run and folder.
    EditedCopyChecks(const EditedCopyChecks& suite) = default;

private:
    SelfTest::TemporaryRoot m_root;
};

} // namespace pm
