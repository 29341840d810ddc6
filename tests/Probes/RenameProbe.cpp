// The driver of tests/rename-kill-probe.sh: makes a recordings folder, renames its recordings
// over and over as the main window does (until it is killed), and lists the folder once as the
// main window's library does, then checks what the listing left.
//   rename_probe make <folder> <count>   recordings with a transcript and an edited copy
//   rename_probe rename <folder>         renames until killed; "renaming" once it has begun
//   rename_probe list <folder> <count>   one listing pass, then the check: exit 1 on a fault

#include "Foundation/MainQueue.h"
#include "Library/RecordingFiles.h"
#include "Library/RecordingLibrary.h"
#include "Library/TitleLineNotes.h"
#include "Platform/TextFiles.h"
#include "Platform/Xattr.h"
#include "Recording/RecordingIdentity.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QRandomGenerator>
#include <cstdio>

namespace {

using namespace pm;

// A file that can't be read gives an empty line, so listAndCheck reports it as a wrong title and
// goes on.
QString firstLine(const QString& path)
{
    return TextFiles::readUTF8(path).value_or(QString()).section(QLatin1Char('\n'), 0, 0);
}

void write(const QString& path, const QString& text, const RecordingIdentity& identity)
{
    TextFiles::writeAtomically(path, text);
    RecordingIdentity::write(identity, path);
}

// The three files of a recording share one UUID and differ in role. Both texts open with the base
// name, which is the state listAndCheck later demands: index 0 gets day 01 and "Call 0", index 11
// gets day 12 and "Call 11".
int make(const QString& folder, int count)
{
    QDir().mkpath(folder);
    for (int index = 0; index < count; ++index) {
        const QString base = QStringLiteral("2026-09-%1 10.00 Call %2").arg(index + 1, 2, 10, QLatin1Char('0')).arg(index);
        const QString path = folder + QLatin1Char('/') + base;
        const QUuid id = QUuid::createUuid();
        TextFiles::writeBytesAtomically(path + QStringLiteral(".m4a"), QByteArrayLiteral("mix"));
        RecordingIdentity::write({id, RecordingIdentity::Role::recording()}, path + QStringLiteral(".m4a"));
        write(path + QStringLiteral(".txt"), base + QStringLiteral("\n\n[00:00:01] Ann: Budget first.\n"),
              {id, RecordingIdentity::Role::transcript()});
        write(path + QStringLiteral(" - Short.txt"), base + QStringLiteral("\nEdited: short\n\nAnn: Budget first.\n"),
              {id, RecordingIdentity::Role::edit(QStringLiteral("Short"))});
    }
    return 0;
}

// Leaves only by being killed, or with exit code 2 when the folder lists no recording.
[[noreturn]] void renameForever(const QString& folder)
{
    QRandomGenerator random = QRandomGenerator::securelySeeded();
    bool announced = false;
    for (;;) {
        // Listed anew in each round, because the rename before has changed the paths that older
        // items hold.
        const QList<RecordingLibrary::Item> items = RecordingLibrary::list(folder).items;
        if (items.isEmpty())
            std::_Exit(2);
        const RecordingLibrary::Item& item = items[random.bounded(int(items.size()))];
        const QString title = QStringLiteral("Renamed %1").arg(random.bounded(1000000));
        if (!announced) {
            // Said after a listing has found recordings and just before the first rename. The
            // flush matters: standard output to a pipe is buffered, and a killed process never
            // writes its buffer out.
            std::fputs("renaming\n", stdout);
            std::fflush(stdout);
            announced = true;
        }
        // A rename that throws is only reported; the next round lists the folder again and picks
        // anew.
        try {
            RecordingFiles::rename(item, RecordingFiles::renaming(item, title),
                                   RecordingFiles::TitleLines::transcriptAndEdits);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "rename failed: %s\n", error.what());
        }
    }
}

int listAndCheck(const QString& folder, int count)
{
    // Both counts are taken before the library's pass, which may change what they count. The names
    // sought start with a dot, so the hidden files have to be asked for.
    const QStringList hidden = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    const int leftBefore = int(std::count_if(hidden.begin(), hidden.end(), [](const QString& name) {
        return name.startsWith(QStringLiteral(".writing-"));
    }));
    int notesBefore = 0;
    // Counts files that carry the attribute, whatever its value: an empty one counts too.
    for (const QString& name : QDir(folder).entryList(QDir::Files))
        notesBefore += Xattr::get(folder + QLatin1Char('/') + name, QString::fromLatin1(TitleLineNotes::kAttribute)) ? 1 : 0;

    RecordingLibrary library(folder, 0.5);
    library.setLinksRecordings(true);
    library.refresh();
    const QDeadlineTimer deadline(60000);
    // A count of zero means that no pass has ended yet, and isRefreshing that one is still
    // running, so both are waited for. After 60 seconds the checks run anyway and report what they
    // find.
    while ((library.listingCount() == 0 || library.isRefreshing()) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);

    int faults = 0;
    const auto fault = [&faults](const QString& text) {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        ++faults;
    };
    if (library.listingCount() == 0)
        fault(QStringLiteral("the folder wasn't listed"));
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (name.startsWith(QStringLiteral(".writing-")))
            fault(QStringLiteral("left after the listing: ") + name);
    }
    // Read from the disk again, not taken from the library, so the checks see the folder as the
    // pass left it.
    const QList<RecordingLibrary::Item> items = RecordingLibrary::list(folder).items;
    if (items.size() != count)
        fault(QStringLiteral("%1 recordings listed, %2 made").arg(items.size()).arg(count));
    for (const RecordingLibrary::Item& item : items) {
        // Skipping the item here also keeps edits.first() below from being called on an empty
        // list.
        if (!item.hasTranscript() || item.edits.size() != 1) {
            fault(item.baseName() + QStringLiteral(": its transcript or its edited copy is missing"));
            continue;
        }
        // A kill may leave a recording under its old or its new name, so no particular name is
        // expected, only agreement: when the base name ends in "Call 3", the first line of both
        // texts must be that whole name. The "Edited:" line of the copy comes second and isn't
        // compared.
        for (const QString& text : {item.transcriptURL(), item.edits.first().url}) {
            if (firstLine(text) != item.baseName())
                fault(QStringLiteral("%1: the title line reads “%2”").arg(text, firstLine(text)));
        }
    }
    // The first two numbers only tell what the kill left behind; the faults alone decide the exit
    // code.
    std::printf("left %d noted %d faults %d\n", leftBefore, notesBefore, faults);
    return faults == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    MainQueue::markMainThread();
    const QStringList arguments = app.arguments();
    // A count that isn't a number becomes 0: "make" then creates just the folder, and "list"
    // expects it to hold no recordings.
    if (arguments.size() >= 4 && arguments[1] == QLatin1String("make"))
        return make(arguments[2], arguments[3].toInt());
    // Needs no return, as renameForever never comes back.
    if (arguments.size() >= 3 && arguments[1] == QLatin1String("rename"))
        renameForever(arguments[2]);
    if (arguments.size() >= 4 && arguments[1] == QLatin1String("list"))
        return listAndCheck(arguments[2], arguments[3].toInt());
    std::fputs("usage: rename_probe make|rename|list <folder> [count]\n", stderr);
    return 2;
}
