/*
 * Sets up the window's library, navigation, undo manager and actions without a window, saves a
 * copy through the model and hands it to the actions. After making, undoing and redoing it, the
 * file on disk, the library's list and the shown document are compared. The steps build on each
 * other: Undo needs the step that editMade registers, and Redo needs that Undo.
 */
#include "SelfTests/Edits/EditedCopyUndoChecks.h"

#include "Foundation/FilePaths.h"
#include "Library/RecordingLibrary.h"
#include "MainWindow/State/AnalysisStates.h"
#include "MainWindow/State/InlinePlayer.h"
#include "MainWindow/State/MainWindowNavigation.h"
#include "MainWindow/State/RecordingActions.h"
#include "MainWindow/State/ShownRecordingMemory.h"
#include "MainWindow/EditedCopies/TranscriptEditModel.h"
#include "MainWindow/State/TranscriptionStates.h"
#include "Platform/Files.h"
#include "Platform/UndoManager.h"
#include "SelfTests/Frame/SelfTestOutput.h"
#include "SelfTests/MainWindow/MainWindowChecks.h"
#include "SelfTests/MainWindow/StatesSubject.h"

#include <QFileInfo>

namespace pm {

void EditedCopyUndoChecks::checkUndo()
{
    SelfTest::print(QStringLiteral("\nUndo Make Edited Copy"));
    // Stands for the desktop's Trash, which the suite never reaches.
    const QString trash = pathInFolder(QStringLiteral("Trash"));
    // Made up front, because the trash callback below moves files straight into it.
    Files::makeFolder(trash);
    const QString audioURL = FilePaths::standardized(recordingFile(QStringLiteral(".m4a")));

    RecordingLibrary library(folder(), 0.5);
    library.refresh();
    // The recording has to be in the library before it is selected and its edits are looked up.
    MainWindowChecks::waitUntil(10, [&library, &audioURL] {
        return !library.isRefreshing() && library.item(audioURL);
    });

    MainWindowNavigation navigation(ShownRecordingMemory::inMemory());
    UndoManager undo;
    // Steps aren't grouped by event here; undoStep wraps the one call that is to be undone.
    undo.setGroupsByEvent(false);
    InlinePlayer player;
    StatesSubject<TranscriptionStates::Source> transcriptionTable;
    TranscriptionStates transcriptions(transcriptionTable.source());
    transcriptionTable.send({});
    StatesSubject<AnalysisStates::Source> analysisTable;
    AnalysisStates analyses(analysisTable.source());
    analysisTable.send({});
    // Comes after the objects it works on and the locals its callbacks refer to, so it is
    // destroyed before them.
    RecordingActions actions(
        navigation, library, player, transcriptions, analyses, [&undo] { return &undo; },
        MainWindowChecks::listedRecordings(library),
        [&trash](const QString& path) {
            // Keeps the file's name and gives back its new path as the callback's result.
            const QString moved = trash + u'/' + QFileInfo(path).fileName();
            Files::move(path, moved);
            return moved;
        },
        MainWindowChecks::quietEffects());
    // The recording is selected before the copy is made, so the copy appears as a document of the
    // selected recording.
    navigation.setSelection(MainWindowSelection::recording(audioURL));

    const Model paragraphs = model();
    TranscriptEdit edit = paragraphs->edit();
    edit.paragraphs = true;
    paragraphs->setEdit(edit);
    const std::optional<RecordingLibrary::Edit> saved = paragraphs->save();
    if (!saved) {
        fail(QStringLiteral("saved"), paragraphs->message());
        return;
    }
    MainWindowChecks::undoStep(undo, [&] { actions.editMade(*saved, audioURL); });

    // A recording missing from the library gives an empty list too, so the checks test
    // library.item() as well; otherwise a lost recording would pass as one without copies.
    const auto editNames = [&library, &audioURL] {
        QStringList names;
        if (const std::optional<RecordingLibrary::Item> item = library.item(audioURL)) {
            for (const RecordingLibrary::Edit& listed : item->edits)
                names.append(listed.name);
        }
        return names;
    };
    const QStringList listed{QStringLiteral("Paragraphs")};
    check(library.item(audioURL) && editNames() == listed
              && navigation.shownDocument() == saved->url,
          QStringLiteral("the copy is listed and shown right away"));
    check(undo.undoActionName() == QStringLiteral("Make Edited Copy"), QStringLiteral("Edit › Undo Make Edited Copy"),
          [&undo] { return undo.undoActionName(); });

    undo.undo();
    // Lets the actions finish before the disk and the library are looked at.
    MainWindowChecks::settle(actions);
    // No shown document means that the recording's own transcript is on view.
    check(!Files::exists(saved->url) && library.item(audioURL) && editNames().isEmpty()
              && !navigation.shownDocument(),
          QStringLiteral("Undo moves it to the Trash, and shows the transcript"));
    undo.redo();
    MainWindowChecks::settle(actions);
    check(Files::exists(saved->url) && library.item(audioURL) && editNames() == listed
              && navigation.shownDocument() == saved->url,
          QStringLiteral("Redo puts it back, and shows it"));
}

} // namespace pm
