// The driver of tests/trash-round-trip.sh: moves every recording of a folder to the Trash as
// the main window does (its recording actions over the system's Trash, with the window's undo),
// then waits for a word on its input:
//   trash_probe <folder>   prints "trashed" once every recording is in the Trash; then
//                          "undo" puts them all back with Edit › Undo and prints "put back",
//                          "keep" leaves them in the Trash. A failure is printed; exit 1.

#include "Foundation/MainQueue.h"
#include "Library/RecordingLibrary.h"
#include "MainWindow/State/AnalysisStates.h"
#include "MainWindow/State/InlinePlayer.h"
#include "MainWindow/State/MainWindowNavigation.h"
#include "MainWindow/State/RecordingActions.h"
#include "MainWindow/State/ShownRecordingMemory.h"
#include "MainWindow/State/TranscriptionStates.h"
#include "Platform/UndoManager.h"
#include "Platform/UserDefaultsStore.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <cstdio>
#include <cstring>

namespace {

using namespace pm;

constexpr int kListingLimit = 60000;

// The window's objects that trash and put back, over the folder; nothing is transcribed.
struct Window {
    explicit Window(const QString& folder) : library(folder, 0.5)
    {
        undo.setGroupsByEvent(false);
    }

    RecordingLibrary library;
    MainWindowNavigation navigation{ShownRecordingMemory::inMemory()};
    ChangeSignal noTranscriptions;
    TranscriptionStates transcriptions{{[] { return TranscriptionStates::States(); }, noTranscriptions.source()}};
    AnalysisStates analyses;
    InlinePlayer player;
    UndoManager undo;
    RecordingActions actions{navigation,
                             library,
                             player,
                             transcriptions,
                             analyses,
                             [this] { return &undo; },
                             [this] {
                                 QStringList urls;
                                 for (const RecordingLibrary::Item& item : library.items())
                                     urls.append(item.url);
                                 return urls;
                             },
                             RecordingFiles::systemTrash,
                             {}};
};

bool listed(RecordingLibrary& library)
{
    library.refresh();
    const QDeadlineTimer deadline(kListingLimit);
    while ((library.listingCount() == 0 || library.isRefreshing()) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    return library.listingCount() > 0 && !library.isRefreshing();
}

// The window's alert, when an action raised one, once its files have moved in the background.
bool failed(const RecordingActions& actions, const MainWindowNavigation& navigation)
{
    const QDeadlineTimer deadline(kListingLimit);
    while (actions.isMovingFiles() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    if (actions.isMovingFiles()) {
        std::fputs("the files didn't move in time\n", stderr);
        return true;
    }
    if (!navigation.fileProblem())
        return false;
    std::fprintf(stderr, "%s\n%s\n", qPrintable(navigation.fileProblem()->title),
                 qPrintable(navigation.fileProblem()->message));
    return true;
}

void say(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

int run(const QString& folder)
{
    Window window(folder);
    if (!listed(window.library)) {
        std::fprintf(stderr, "the folder wasn't listed\n");
        return 1;
    }
    const QList<RecordingLibrary::Item> items = window.library.items();
    if (items.isEmpty()) {
        std::fprintf(stderr, "no recording is listed\n");
        return 1;
    }
    for (const RecordingLibrary::Item& item : items) {
        window.actions.moveToTrash(item);
        if (failed(window.actions, window.navigation))
            return 1;
    }
    say("trashed");
    char word[16] = {};
    if (!std::fgets(word, sizeof word, stdin) || std::strcmp(word, "undo\n") != 0)
        return 0;
    while (window.undo.canUndo()) {
        window.undo.undo();
        if (failed(window.actions, window.navigation))
            return 1;
    }
    say("put back");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const pm::UserDefaultsStore defaults;
    MainQueue::markMainThread();
    if (app.arguments().size() != 2) {
        std::fputs("usage: trash_probe <folder>\n", stderr);
        return 2;
    }
    return run(app.arguments()[1]);
}
