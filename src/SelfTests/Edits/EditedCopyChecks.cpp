/*
 * Runs the suite's sections one after the other on a shared temporary folder and supplies what
 * they work with: the fixture's text, its files, paths in the folder and models over it. Each
 * section is a short-lived object copied from this one, so its checks land in the same run and its
 * files in the same folder. An error thrown by a section leaves the remaining ones out, and the
 * summary is still printed.
 */
#include "SelfTests/Edits/EditedCopyChecks.h"

#include "Core/NotificationCenter.h"
#include "MainWindow/EditedCopies/TranscriptEditModel.h"
#include "Platform/TextFiles.h"
#include "SelfTests/Edits/EditedCopyFindReplaceChecks.h"
#include "SelfTests/Edits/EditedCopyNamesChecks.h"
#include "SelfTests/Edits/EditedCopySavingChecks.h"
#include "SelfTests/Edits/EditedCopySuggestionsChecks.h"
#include "SelfTests/Edits/EditedCopyUndoChecks.h"
#include "SelfTests/Frame/SelfTestOutput.h"
#include "Transcription/Transcript.h"

#include <QTimeZone>

namespace pm {

const QString& EditedCopyChecks::baseName()
{
    static const QString name = QStringLiteral("2026-09-26 14.03 Weekly sync");
    return name;
}

// Other sections count on these lines. The first speaker has two of the six, and the second of
// them, at 36:00, is nothing but a filler word; three lines start between 12:00 and 35:00. A
// change here changes the numbers expected there.
const QString& EditedCopyChecks::transcript()
{
    // Line 2 names the same address as the footer, so that the footer is read as one.
    static const QString text = baseName() + u'\n' + Transcript::signature()
                              + QStringLiteral(" and Gemini 3.5 Transcribe via Google Gemini \u00B7 26 Sep 2026 "
                                               "\u00B7 40 min\n\n"
                                               "[00:00:03] Anna Kessow: Um, hello everyone, thanks for joining.\n"
                                               "[00:05:00] Bob Vey: Hi! I think the the plan is ready.\n"
                                               "[00:12:30] Bob Vey: Let me share my screen.\n"
                                               "[00:20:00] Carol Quint: So what I wanted to say is that we should "
                                               "really move the launch.\n"
                                               "[00:30:00] Dan Sorel: Agreed.\n"
                                               "[00:36:00] Anna Kessow: Uh.\n\n")
                              + Transcript::signature() + u'\n';
    return text;
}

EditedCopyChecks::EditedCopyChecks()
    : SelfTest::Checks(SelfTest::SuiteRun(SelfTest::SuiteRun::DetailForm::inParentheses))
    , m_root(QStringLiteral("edits"))
{
}

int EditedCopyChecks::run()
{
    SelfTest::print(QStringLiteral("Edited copy checks, on synthetic files in ") + m_root.path()
                    + QStringLiteral(" (nothing is played)"));
    // The guard is outside the folder's runWithin(), so an error leaves the folder's scope before
    // it is reported, and finish() below is reached either way.
    suiteRun().guarded(QStringLiteral("writing the synthetic files"), [this] {
        m_root.runWithin([this] {
            // Each section throws the error of a file it couldn't write or remove, which stops the run.
            EditedCopySuggestionsChecks(*this).checkSuggestions();
            // This section makes its model without calling writeRecording(), so the fixture's
            // files have to be in the folder by now; keep it behind the section before it.
            EditedCopyNamesChecks(*this).checkNames();
            EditedCopySavingChecks(*this).checkSaving();
            EditedCopyUndoChecks(*this).checkUndo();
            EditedCopyFindReplaceChecks(*this).checkFindReplace();
        });
    });
    return suiteRun().finish({QStringLiteral("Edited copies: all {passed} checks passed"),
                         QStringLiteral("Edited copies: {failed} of {total} checks failed")});
}


void EditedCopyChecks::fail(const QString& sentence, const std::optional<QString>& details)
{
    // Goes through check() with a condition that is false, so the total and the failed count both
    // include it. Absent details become an empty text.
    check(false, sentence, [&details] { return details.value_or(QString()); });
}

void EditedCopyChecks::writeRecording() const
{
    TextFiles::writeBytesAtomically(recordingFile(QStringLiteral(".m4a")), QByteArrayLiteral("not audio"));
    TextFiles::writeAtomically(recordingFile(QStringLiteral(".txt")), transcript());
}

EditedCopyChecks::Model EditedCopyChecks::model(ActivityLogFunction log, NotificationCenter* centre) const
{
    // With a centre passed in, ownCentre stays null and the caller keeps ownership. Otherwise the
    // new centre is the struct's first member, so it is destroyed after the model that refers to
    // it.
    Model built{centre ? nullptr : std::make_unique<NotificationCenter>(), nullptr};
    if (!log)
        log = [](ActivityEntry::Level, const QString&, const std::optional<QString>&) {};
    // The centre is passed by reference to an object on the heap, so returning or moving the
    // struct doesn't change its address.
    built.model = std::make_unique<TranscriptEditModel>(recordingFile(QStringLiteral(".txt")),
                                                        recordingFile(QStringLiteral(".m4a")),
                                                        centre ? *centre : *built.ownCentre,
                                                        QTimeZone::systemTimeZone(), std::move(log));
    return built;
}

QString EditedCopyChecks::pathInFolder(const QString& name) const
{
    return m_root.pathTo(name);
}

QString EditedCopyChecks::recordingFile(const QString& suffix) const
{
    // The suffix is appended as it stands, so a copy's path needs the whole " - Name.txt".
    return pathInFolder(baseName() + suffix);
}

} // namespace pm
