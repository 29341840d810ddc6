// "Navigation" and "Navigation across launches": the main window's navigation state on a
// memory of the shown recording kept in the process; no window, no file touched.

#include "SelfTests/MainWindow/MainWindowNavigationChecks.h"

#include "Foundation/FilePaths.h"
#include "Library/RecordingLibrary.h"
#include "MainWindow/State/MainWindowNavigation.h"
#include "MainWindow/State/ShownRecordingMemory.h"
#include "SelfTests/Frame/SelfTestOutput.h"

namespace pm {

// Drives one navigation object through opening, loading and selecting, and follows a request for
// the naming sheet: open leaves it pending, and transcriptLoaded turns it into an open sheet or
// drops it. Then builds five more on one shared memory, each standing for a launch, where a
// restored recording holds until a listing shows it gone. The folder passed in must hold the Zoom
// recording, or the check that it stays fails.
void MainWindowNavigationChecks::checkNavigation(const QString& folder)
{
    SelfTest::print(QStringLiteral("\nNavigation"));
    const QString meetURL = FilePaths::standardized(folder + u'/' + meet() + QStringLiteral(".m4a"));
    const QString zoom = FilePaths::standardized(folder + QStringLiteral("/2026-09-25 09.30 Zoom.m4a"));
    // Left as joined, unlike the two paths above, and compared later with its standardized form.
    const QString summary = folder + u'/' + meet() + QStringLiteral(" - Summary.md");
    const MainWindowSelection recorder = MainWindowSelection::recorder();

    MainWindowNavigation navigation(ShownRecordingMemory::inMemory());
    check(navigation.selection() == recorder && !navigation.recording(), QStringLiteral("opens on the recorder"));

    // The detour through "Subfolder/.." must come out as meetURL: selections are compared by path,
    // so two spellings of one file would count as two recordings.
    navigation.open(folder + QStringLiteral("/Subfolder/../") + meet() + QStringLiteral(".m4a"), true, std::nullopt);
    check(navigation.selection() == MainWindowSelection::recording(meetURL) && navigation.recording() == meetURL
               && navigation.pendingNaming() == meetURL,
           QStringLiteral("show(recording:nameSpeakers:) selects the recording (standardized) and asks for its naming sheet"));

    navigation.transcriptLoaded(zoom, true);
    check(!navigation.naming() && navigation.pendingNaming() == meetURL,
           QStringLiteral("another recording's transcript doesn't open it"));

    navigation.transcriptLoaded(meetURL, true);
    check(navigation.naming() == MainWindowNavigation::NamingRequest{meetURL} && !navigation.pendingNaming(),
           QStringLiteral("the naming sheet opens once the recording's transcript is loaded"));

    // Closes the sheet. The same transcript loading again, as after a reload, must not bring it
    // back, because opening it used up the pending request.
    navigation.setNaming(std::nullopt);
    navigation.transcriptLoaded(meetURL, true);
    check(!navigation.naming(), QStringLiteral("only once"));

    // Asks anew, since the earlier request is used up, then leaves before any transcript is
    // loaded.
    navigation.open(meetURL, true, std::nullopt);
    navigation.setSelection(MainWindowSelection::recording(zoom));
    check(!navigation.pendingNaming(), QStringLiteral("selecting another recording drops the request"));

    // Sets a pending naming and a shown document together, so the step to the recorder can be seen
    // to clear both.
    navigation.open(meetURL, true, summary);
    check(navigation.shownDocument() == FilePaths::standardized(summary),
           QStringLiteral("show(recording:analysis:) shows that analysis"));

    navigation.setSelection(recorder);
    check(!navigation.pendingNaming() && !navigation.shownDocument(), QStringLiteral("going to the recorder drops both"));

    navigation.open(meetURL, true, std::nullopt);
    // False means there are no speakers: the request is dropped, not kept for a later load.
    navigation.transcriptLoaded(meetURL, false);
    check(!navigation.naming() && !navigation.pendingNaming(),
           QStringLiteral("a transcript without speakers has nothing to name"));

    SelfTest::print(QStringLiteral("\nNavigation across launches"));
    // A listing of everything, and one of nothing: a folder that isn't there.
    RecordingLibrary everything(folder, 0.5);
    // The listings are read before use, since libraryStatusChanged judges a restored recording by
    // what the library lists.
    refresh(everything);
    RecordingLibrary nothing(root() + QStringLiteral("/No recordings"), 0.5);
    refresh(nothing);
    // Each navigation below is built on this memory, so what one launch leaves in it is what the
    // next one opens on.
    const ShownRecordingMemory memory = ShownRecordingMemory::inMemory();

    MainWindowNavigation first(memory);
    check(first.selection() == recorder, QStringLiteral("the first launch opens on the recorder"));
    first.open(zoom, false, std::nullopt);

    MainWindowNavigation second(memory);
    check(second.selection() == MainWindowSelection::recording(zoom),
           QStringLiteral("the recording shown last is shown at the next launch"));
    second.libraryStatusChanged(everything);
    check(second.selection() == MainWindowSelection::recording(zoom), QStringLiteral("still in the folder: it stays"));

    // Restores Zoom from the memory first; the listing without it then sends the window back to
    // the recorder.
    MainWindowNavigation third(memory);
    third.libraryStatusChanged(nothing);
    check(third.selection() == recorder, QStringLiteral("gone from the folder since: the recorder instead"));

    // Given no listing, so opening on the recorder shows that the third launch also cleared the
    // memory.
    MainWindowNavigation fourth(memory);
    check(fourth.selection() == recorder, QStringLiteral("which is where the next launch opens"));
    // Puts Zoom back in the memory for the fifth launch to restore.
    fourth.open(zoom, false, std::nullopt);

    // A launch that restored a recording, then selected another.
    MainWindowNavigation fifth(memory);
    // Read before open, which replaces the selection.
    const MainWindowSelection restored = fifth.selection();
    fifth.open(meetURL, false, std::nullopt);
    // The empty listing lacks meetURL too, yet it must stay: the check against a listing is for a
    // restored recording and ends once another is selected.
    fifth.libraryStatusChanged(nothing);
    check(restored == MainWindowSelection::recording(zoom) && fifth.selection() == MainWindowSelection::recording(meetURL),
           QStringLiteral("a recording selected during this launch isn't checked against a listing"));
}

} // namespace pm
