// Checks how the shared activity log ends with the application object: every entry recorded
// while the application existed is in the log file as soon as the object is gone (its writing
// thread is over then, before the process takes down Qt's statics), and an entry recorded
// afterwards reaches no file and holds up no wait.
//   activity_end_probe    exit 0 when all holds, 1 with each fault on standard error

#include "Activity/ActivityEntryCoding.h"
#include "Activity/ActivityLog.h"
#include "Activity/ActivityStore.h"
#include "Foundation/MainQueue.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

namespace {

using namespace pm;

constexpr int kCount = 100;

void record(const QString& message)
{
    ActivityLog::function(ActivityEntry::Category::app)(ActivityEntry::Level::info, message, std::nullopt);
}

QStringList messagesInFile(const QString& path)
{
    QStringList messages;
    for (const QByteArray& line : ActivityStore::lastLines(path, 2 * kCount)) {
        const std::optional<ActivityEntry> entry = ActivityEntryCoding::decode(line);
        messages.append(entry ? entry->message : QStringLiteral("<damaged>"));
    }
    return messages;
}

} // namespace

int main(int argc, char** argv)
{
    QStringList recorded;
    {
        QCoreApplication app(argc, argv);
        MainQueue::markMainThread();
        // The runs of the probe share their state folder.
        QDir(ActivityStore::defaultDirectory()).removeRecursively();
        for (int index = 0; index < kCount; ++index) {
            recorded.append(QStringLiteral("Entry %1").arg(index));
            record(recorded.last());
        }
    }
    int faults = 0;
    const QString path = ActivityLog::shared().store()->currentFilePath();
    const QStringList found = messagesInFile(path);
    if (found != recorded) {
        std::fprintf(stderr, "%d of the %d entries were in the file when the application was gone\n",
                     int(found.size()), kCount);
        ++faults;
    }
    record(QStringLiteral("After the application"));
    ActivityLog::shared().waitUntilWritten();
    if (messagesInFile(path).contains(QStringLiteral("After the application"))) {
        std::fputs("an entry recorded after the application reached the file\n", stderr);
        ++faults;
    }
    return faults == 0 ? 0 : 1;
}
