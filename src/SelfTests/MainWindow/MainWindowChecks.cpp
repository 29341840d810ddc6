#include "SelfTests/MainWindow/MainWindowChecks.h"

#include "Foundation/AppError.h"
#include "Foundation/RunLoop.h"
#include "Foundation/SelfTestLines.h"
#include "Foundation/SelfTestOutput.h"
#include "Foundation/UUIDText.h"
#include "Library/RecordingLibrary.h"
#include "Platform/Files.h"
#include "Platform/Paths.h"
#include "Platform/TextFiles.h"
#include "Platform/UndoManager.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <algorithm>
#include <QUuid>
#include <cmath>

namespace pm {

namespace {

constexpr int kStepMilliseconds = 10;
constexpr double kListingLimit = 10;

} // namespace

const QString& MainWindowChecks::meet()
{
    static const QString name = QStringLiteral("2026-09-26 14.03 Google Meet");
    return name;
}

const QString& MainWindowChecks::transcript()
{
    static const QString text = meet()
        + QStringLiteral("\nTranscribed with gemini-3.5-transcribe \u00B7 1 min\n"
                         "\n"
                         "[00:00:00] Speaker 1: Hello everyone, thanks for joining.\n"
                         "[00:00:01] Speaker 2: Hi!\n"
                         "[00:00:01] Speaker 1: Let's start.\n");
    return text;
}

int MainWindowChecks::runMainWindowChecks(const QStringList&)
{
    MainWindowChecks checks;
    return checks.run();
}

QList<MainWindowChecks::Group> MainWindowChecks::groups()
{
    return {
        [](MainWindowChecks& checks) { checks.checkNames(); },
        [](MainWindowChecks& checks) { checks.m_recordings = checks.makeRecordings(); },
        [](MainWindowChecks& checks) { checks.checkListing(checks.recordings()); },
        [](MainWindowChecks& checks) { checks.checkDurations(checks.recordings()); },
        [](MainWindowChecks& checks) { checks.checkFolderStates(checks.recordings()); },
        [](MainWindowChecks& checks) { checks.checkWatcher(); },
        [](MainWindowChecks& checks) { checks.checkLiveUpdates(); },
        [](MainWindowChecks& checks) { checks.checkTranscriptLoading(checks.recordings()); },
        [](MainWindowChecks& checks) { checks.checkTranscriptText(); },
        [](MainWindowChecks& checks) { checks.checkSigning(); },
        [](MainWindowChecks& checks) { checks.checkLanguageMenu(); },
        [](MainWindowChecks& checks) { checks.checkQuitReasons(); },
        [](MainWindowChecks& checks) { checks.checkNavigation(checks.recordings()); },
        [](MainWindowChecks& checks) { checks.checkSearch(checks.recordings()); },
        [](MainWindowChecks& checks) { checks.checkMenus(checks.recordings()); },
        [](MainWindowChecks& checks) { checks.checkRenameAndTrash(); },
        [](MainWindowChecks& checks) { checks.checkLinks(); },
        [](MainWindowChecks& checks) { checks.checkEditedCopies(); },
        [](MainWindowChecks& checks) { checks.checkAudioImport(); },
        [](MainWindowChecks& checks) { checks.checkDroppedFiles(); },
        [](MainWindowChecks& checks) { checks.checkFolderMigration(); },
        [](MainWindowChecks& checks) { checks.checkTranscriptionStates(checks.recordings()); },
        [](MainWindowChecks& checks) { checks.checkProgressFraction(); },
        [](MainWindowChecks& checks) { checks.checkPlayer(checks.recordings()); },
    };
}

MainWindowChecks::MainWindowChecks()
    : m_root(Paths::temporaryDirectory() + QStringLiteral("/Parleyminder-main-window-")
             + UUIDText::text(QUuid::createUuid()))
{
}

int MainWindowChecks::run(const QList<Group>& groups)
{
    // A name of its own, made anew: nothing another run or user placed there is taken for it,
    // so only what this run made is removed.
    bool made = false;
    QString description;
    bool threw = false;
    try {
        Files::makePrivateFolder(m_root);
        made = true;
        for (const Group& group : groups)
            group(*this);
    } catch (const std::exception& error) {
        threw = true;
        description = AppError::description(error);
    } catch (...) {
        threw = true;
    }
    if (threw) {
        ++m_failed;
        SelfTest::printCheck(false, QStringLiteral("writing the synthetic files"), [&description] { return description; });
    }
    SelfTest::print(QStringLiteral("\nMain window: %1 passed, %2 failed").arg(m_passed).arg(m_failed));
    const int status = m_failed > 0 ? 1 : 0;
    if (made)
        Files::removeTree(m_root);
    return status;
}

void MainWindowChecks::expect(bool condition, const QString& label, const std::function<QString()>& detail)
{
    ++(condition ? m_passed : m_failed);
    SelfTest::printCheck(condition, label, detail);
}

void MainWindowChecks::fail(const QString& label)
{
    ++m_failed;
    SelfTest::printCheck(false, label, {});
}

void MainWindowChecks::wait(double seconds)
{
    if (!(seconds > 0))
        return;
    const QDeadlineTimer deadline(qint64(std::ceil(seconds * 1000)));
    while (!deadline.hasExpired())
        RunLoop::turn(int(std::min<qint64>(kStepMilliseconds, std::max<qint64>(1, deadline.remainingTime()))));
}

bool MainWindowChecks::waitUntil(double seconds, const std::function<bool()>& condition)
{
    const QDeadlineTimer deadline(qint64(std::ceil(seconds * 1000)));
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        RunLoop::turn(kStepMilliseconds);
    }
    return true;
}

RecordingActions::VisibleRecordings MainWindowChecks::listedRecordings(const RecordingLibrary& library)
{
    return [&library] {
        QStringList urls;
        for (const RecordingLibrary::Item& item : library.items())
            urls.append(item.url);
        return urls;
    };
}

void MainWindowChecks::undoStep(UndoManager& undo, const std::function<void()>& action)
{
    undo.beginUndoGrouping();
    try {
        action();
    } catch (...) {
        undo.endUndoGrouping();
        throw;
    }
    undo.endUndoGrouping();
}

QString MainWindowChecks::fileNames(const QStringList& paths)
{
    QStringList names;
    for (const QString& path : paths)
        names.append(QFileInfo(path).fileName());
    return names.join(QStringLiteral(", "));
}

std::optional<QString> MainWindowChecks::firstLine(const QString& path)
{
    const std::optional<QString> text = TextFiles::readUTF8(path);
    if (!text)
        return std::nullopt;
    return text->section(u'\n', 0, 0);
}

void MainWindowChecks::refresh(RecordingLibrary& library)
{
    library.refresh();
    if (!waitUntil(kListingLimit, [&library] { return !library.isRefreshing(); }))
        fail(QStringLiteral("listing ") + library.folder() + QStringLiteral(" in time"));
}

} // namespace pm
