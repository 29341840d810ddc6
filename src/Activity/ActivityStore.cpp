#include "Activity/ActivityStore.h"

#include "Activity/ActivityEntryCoding.h"
#include "Core/Log.h"
#include "Foundation/QuotedText.h"
#include "Platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <sys/resource.h>
#include <system_error>
#include <unistd.h>

namespace pm {

namespace {

std::filesystem::path fsPath(const QString& path)
{
    return std::filesystem::path(path.toStdString());
}

QString reason(const std::error_code& error)
{
    return QString::fromStdString(error.message());
}

QString reason(int code)
{
    return reason(std::error_code(code, std::generic_category()));
}

// Removes the file when it exists; false with a description when that fails.
bool removeIfPresent(const QString& path, QString& failure)
{
    std::error_code error;
    std::filesystem::remove(fsPath(path), error);
    if (!error)
        return true;
    failure = QStringLiteral("The file %1 couldn\u2019t be removed: %2.").arg(QuotedText::curly(path), reason(error));
    return false;
}

// The store's thread does background work, like the platform's utility queues: under load it leaves
// the cores to the main thread (and the threads that record), and its entries wait in memory
// meanwhile. Its share is then small but never nothing. A nice value is the calling thread's own.
constexpr int kBackgroundNice = 10;

void runInTheBackground()
{
    // Refused, it runs at the default priority.
    static_cast<void>(setpriority(PRIO_PROCESS, id_t(gettid()), kBackgroundNice));
}

} // namespace

ActivityStore::ActivityStore(QString directory, qint64 maxFileSize, WriteFunction write)
    : m_directory(QDir::cleanPath(directory))
    , m_maxFileSize(maxFileSize)
    , m_write(write ? std::move(write) : WriteFunction(FileDescriptor::systemWrite))
    , m_queue(QStringLiteral("Parleyminder.ActivityStore"))
{
    m_queue.async(runInTheBackground);
}

ActivityStore::~ActivityStore()
{
    m_queue.stop();
    // Pushed while the store was stopping: never written.
    for (Pending* pending = m_newestPending.exchange(nullptr); pending;)
        delete std::exchange(pending, pending->older);
}

QString ActivityStore::defaultDirectory()
{
    return Paths::logs();
}

QString ActivityStore::currentFilePath() const
{
    return m_directory + QLatin1Char('/') + QLatin1String(kCurrentFileName);
}

QString ActivityStore::previousFilePath() const
{
    return m_directory + QLatin1Char('/') + QLatin1String(kPreviousFileName);
}

void ActivityStore::append(const ActivityEntry& entry)
{
    if (queue(entry))
        startWriting();
}

void ActivityStore::removeAll()
{
    if (queueRemoveAll())
        startWriting();
}

// One write step takes everything that waits; while it is queued, nothing more is queued.
bool ActivityStore::queue(const ActivityEntry& entry)
{
    if (m_isStopped)
        return false;
    push(new Pending{entry});
    return !m_isWriteScheduled.exchange(true);
}

bool ActivityStore::queueRemoveAll()
{
    if (m_isStopped)
        return false;
    push(new Pending{{}, true});
    return !m_isWriteScheduled.exchange(true);
}

void ActivityStore::push(Pending* pending)
{
    pending->older = m_newestPending.load();
    while (!m_newestPending.compare_exchange_weak(pending->older, pending)) {
    }
}

void ActivityStore::startWriting()
{
    m_queue.async([this] { writePending(); });
}

void ActivityStore::loadRecent(int count, std::function<void(QList<ActivityEntry>)> completion)
{
    m_queue.async([this, count, completion = std::move(completion)] { completion(readRecent(count)); });
}

QList<ActivityEntry> ActivityStore::recentEntries(int count)
{
    QList<ActivityEntry> entries;
    m_queue.sync([&] {
        writePending();
        entries = readRecent(count);
    });
    return entries;
}

void ActivityStore::waitUntilWritten()
{
    m_queue.sync([this] { writePending(); });
}

void ActivityStore::stop()
{
    m_isStopped = true;
    // An append just before the flag may not have queued its step yet: this one takes it.
    m_queue.async([this] { writePending(); });
    m_queue.stop();
}

void ActivityStore::writePending()
{
    // Unmarked first: whatever is pushed after the take is sure to queue another step.
    m_isWriteScheduled = false;
    QList<ActivityEntry> entries;
    bool deletesFiles = false;
    QList<Pending*> newestFirst;
    for (Pending* pending = m_newestPending.exchange(nullptr); pending; pending = pending->older)
        newestFirst.append(pending);
    for (auto it = newestFirst.rbegin(); it != newestFirst.rend(); ++it) {
        const std::unique_ptr<Pending> pending(*it);
        if (pending->deletesFiles) {
            entries.clear();  // appended before the clear: never written
            deletesFiles = true;
        } else {
            entries.append(std::move(pending->entry));
        }
    }
    if (deletesFiles) {
        m_unwritten.clear();
        if (!deleteFiles())
            return;
    }
    if (!entries.isEmpty() || !m_unwritten.isEmpty())
        write(entries);
}

bool ActivityStore::deleteFiles()
{
    QString failure;
    if (removeIfPresent(currentFilePath(), failure) && removeIfPresent(previousFilePath(), failure))
        return true;
    reportError(failure);
    return false;
}

void ActivityStore::write(const QList<ActivityEntry>& entries)
{
    QByteArrayList lines = std::exchange(m_unwritten, {});
    for (const ActivityEntry& entry : entries) {
        const QByteArray line = ActivityEntryCoding::encode(entry);
        if (!line.isEmpty())
            lines.append(line + '\n');
    }
    keepUnwritten(lines.sliced(writeLines(lines)));
}

// Appends the lines, rotating before one would take the file past the limit; gives how many
// were written before a failure ended the batch.
qsizetype ActivityStore::writeLines(const QByteArrayList& lines)
{
    std::error_code error;
    std::filesystem::create_directories(fsPath(m_directory), error);
    if (error) {
        reportError(QStringLiteral("The folder %1 couldn\u2019t be created: %2.")
                        .arg(QuotedText::curly(m_directory), reason(error)));
        return 0;
    }
    const QFileInfo current(currentFilePath());
    qint64 size = current.exists() ? current.size() : 0;
    QByteArray buffer;
    qsizetype firstBuffered = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        if (size + buffer.size() > 0 && size + buffer.size() + line.size() > m_maxFileSize) {
            if (!appendToFile(buffer))
                return firstBuffered;
            firstBuffered = i;
            if (!rotate())
                return firstBuffered;
            buffer.clear();
            size = 0;
        }
        buffer.append(line);
    }
    return appendToFile(buffer) ? lines.size() : firstBuffered;
}

// Kept for the next step to try again; only the newest that fit in one file, so that a disk
// that stays full costs bounded memory.
void ActivityStore::keepUnwritten(const QByteArrayList& lines)
{
    qsizetype first = lines.size();
    for (qint64 bytes = 0; first > 0 && bytes + lines[first - 1].size() <= m_maxFileSize; --first)
        bytes += lines[first - 1].size();
    m_unwritten = lines.sliced(first);
}

bool ActivityStore::appendToFile(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return true;
    QFile file(currentFilePath());
    const bool creates = !file.exists();
    // Unbuffered: each write reaches the system here, where its failure is seen. A buffer
    // would meet a full disk only at close, and lose the reason.
    const QIODevice::OpenMode mode = QIODevice::Unbuffered
        | (creates ? QIODevice::WriteOnly | QIODevice::NewOnly : QIODevice::ReadWrite | QIODevice::Append | QIODevice::ExistingOnly);
    // The log names recordings and meetings: only the user may read it.
    if (!file.open(mode, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        const QString failed = creates ? QStringLiteral("created") : QStringLiteral("opened");
        reportError(QStringLiteral("The file %1 couldn\u2019t be %2: %3.")
                        .arg(QuotedText::curly(file.fileName()), failed, file.errorString()));
        return false;
    }
    QByteArray out = bytes;
    const qint64 length = file.size();
    // A line cut short (a crash mid-write) must not swallow the first new line.
    if (length > 0 && !m_endsWithLineBreak) {
        char last = 0;
        if (!file.seek(length - 1) || !file.getChar(&last)) {
            reportError(QStringLiteral("The file %1 couldn\u2019t be read: %2.")
                            .arg(QuotedText::curly(file.fileName()), file.errorString()));
            return false;
        }
        if (last != '\n')
            out.prepend('\n');
    }
    QString failure;
    if (const int code = FileDescriptor::writeAllTo(file.handle(), out.constData(), out.size(), m_write))
        failure = reason(code);
    file.close();
    if (failure.isEmpty() && file.error() != QFileDevice::NoError)
        failure = file.errorString();
    if (failure.isEmpty()) {
        m_endsWithLineBreak = true;
        return true;
    }
    // Back to what the file was, so that no part of a line is left to be read as damaged.
    const bool restored = creates ? QFile::remove(file.fileName()) : QFile::resize(file.fileName(), length);
    if (!restored)
        m_endsWithLineBreak = false;  // part of a line may be left: the next append looks
    reportError(
        QStringLiteral("The file %1 couldn\u2019t be written: %2.").arg(QuotedText::curly(file.fileName()), failure));
    return false;
}

bool ActivityStore::rotate()
{
    QString failure;
    if (!removeIfPresent(previousFilePath(), failure)) {
        reportError(failure);
        return false;
    }
    std::error_code error;
    std::filesystem::rename(fsPath(currentFilePath()), fsPath(previousFilePath()), error);
    if (error) {
        reportError(QStringLiteral("The file %1 couldn\u2019t be moved to %2: %3.")
                        .arg(QuotedText::curly(currentFilePath()), QuotedText::curly(previousFilePath()),
                             reason(error)));
        return false;
    }
    return true;
}

QList<ActivityEntry> ActivityStore::readRecent(int count) const
{
    if (count < 1)
        return {};
    QByteArrayList lines = lastLines(currentFilePath(), count);
    if (lines.size() < count)
        lines = lastLines(previousFilePath(), count - int(lines.size())) + lines;
    QList<ActivityEntry> entries;
    for (const QByteArray& line : lines) {
        if (auto entry = ActivityEntryCoding::decode(line))
            entries.append(std::move(*entry));
    }
    return entries;
}

QByteArrayList ActivityStore::lastLines(const QString& path, int count)
{
    if (count < 1)
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray whole;
    qint64 end = file.size();
    const char* data = end > 0 ? reinterpret_cast<const char*>(file.map(0, end)) : nullptr;
    if (!data) {
        whole = file.readAll();
        data = whole.constData();
        end = whole.size();
    }
    QByteArrayList lines;
    while (end > 0 && lines.size() < count) {
        qint64 start = end - 1;
        while (start >= 0 && data[start] != '\n')
            --start;
        if (end - (start + 1) > 0)
            lines.prepend(QByteArray(data + start + 1, end - (start + 1)));
        end = std::max<qint64>(start, 0);
    }
    return lines;
}

void ActivityStore::reportError(const QString& description)
{
    if (std::exchange(m_didLogError, true))
        return;
    Log::app().error(QStringLiteral("Activity log file: ") + description);
}

} // namespace pm
