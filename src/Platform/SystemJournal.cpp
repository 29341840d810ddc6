/*
 * Reads journal entries back by filtering on this process and a subsystem, then polling until a
 * caller's test is met or time runs out. Each journal entry is reduced to a few raw fields, which
 * are parsed separately from the journal handle. Negative results from the journal library become
 * exceptions that name the failed step.
 */
#include "Platform/SystemJournal.h"

#include <QDeadlineTimer>
#include <QFile>
#include <cstring>
#include <memory>
#include <systemd/sd-journal.h>
#include <unistd.h>

namespace pm::SystemJournal {

namespace {

constexpr char kSocket[] = "/run/systemd/journal/socket";

struct JournalCloser {
    void operator()(sd_journal* journal) const { sd_journal_close(journal); }
};
using Journal = std::unique_ptr<sd_journal, JournalCloser>;

// The journal library returns errors as negated errno values, so the sign is turned back for
// strerror.
[[noreturn]] void fail(const char* step, int result)
{
    throw ReadError(QStringLiteral("%1: %2").arg(QLatin1String(step), QString::fromLocal8Bit(std::strerror(-result))));
}

// Zero and positive results pass, since they carry meanings such as "moved to an entry" or "end
// reached".
void check(const char* step, int result)
{
    if (result < 0)
        fail(step, result);
}

constexpr const char* kFields[] = {"PM_CATEGORY", "PRIORITY", "MESSAGE"};

// The fields of the current entry that an Entry is made of, as "NAME=value".
QByteArrayList currentFields(sd_journal* journal)
{
    QByteArrayList fields;
    for (const char* name : kFields) {
        const void* data = nullptr;
        size_t length = 0;
        // The data belongs to the journal and may be invalid after the next call on it, so it is
        // copied at once. A field the entry lacks is skipped.
        if (sd_journal_get_data(journal, name, &data, &length) >= 0)
            fields.append(QByteArray(static_cast<const char*>(data), qsizetype(length)));
    }
    return fields;
}

Journal open(const QString& subsystem, const QDateTime& since)
{
    sd_journal* opened = nullptr;
    check("opening the journal", sd_journal_open(&opened, SD_JOURNAL_LOCAL_ONLY));
    // Owning the handle before the checks closes the journal if one of them throws.
    Journal journal(opened);
    const QByteArray pid = "_PID=" + QByteArray::number(qint64(::getpid()));
    const QByteArray system = "PM_SUBSYSTEM=" + subsystem.toUtf8();
    // Matches on different fields must both hold, so entries of an earlier run with another
    // process ID are left out.
    check("matching the process", sd_journal_add_match(journal.get(), pid.constData(), size_t(pid.size())));
    check("matching the subsystem", sd_journal_add_match(journal.get(), system.constData(), size_t(system.size())));
    // The journal counts in microseconds: 1500 ms becomes 1500000.
    check("seeking", sd_journal_seek_realtime_usec(journal.get(), uint64_t(since.toMSecsSinceEpoch()) * 1000));
    return journal;
}

} // namespace

Entry entryOf(const QByteArrayList& fields)
{
    Entry entry;
    for (const QByteArray& field : fields) {
        // Only the first "=" separates, so "MESSAGE=a=b" gives the message "a=b".
        const qsizetype equals = field.indexOf('=');
        if (equals < 0)
            continue;
        const QByteArrayView name = QByteArrayView(field).first(equals);
        const QByteArray value = field.mid(equals + 1);
        if (name == "PM_CATEGORY")
            entry.category = QString::fromUtf8(value);
        else if (name == "PRIORITY")
            entry.priority = value.toInt();
        else if (name == "MESSAGE")
            entry.message = QString::fromUtf8(value);
    }
    return entry;
}

bool isRunning()
{
    return QFile::exists(QLatin1String(kSocket));
}

QList<Entry> read(const QString& subsystem, const QDateTime& since, double waitSeconds,
                  const std::function<bool(const QList<Entry>&)>& enough)
{
    Journal journal = open(subsystem, since);
    const QDeadlineTimer deadline(qint64(waitSeconds * 1000.0));
    QList<Entry> entries;
    for (;;) {
        int step = 0;
        // Everything available is taken before the test, so the result can hold more entries than
        // the test needed.
        while ((step = sd_journal_next(journal.get())) > 0) {
            entries.append(entryOf(currentFields(journal.get())));
        }
        check("reading", step);
        // The test runs at least once, even on an empty list. Running out of time is no error:
        // what was found is returned.
        if (enough(entries) || deadline.hasExpired())
            return entries;
        // A wake-up may bring no matching entry; the loop then reads nothing and waits for the
        // time left.
        check("waiting", sd_journal_wait(journal.get(), uint64_t(deadline.remainingTime()) * 1000));
    }
}

} // namespace pm::SystemJournal
