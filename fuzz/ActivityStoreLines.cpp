// An activity file's bytes: the store's reader of its last lines hands back exactly the
// file's last non-empty lines, and every line that decodes as an entry encodes back to a
// line that decodes as the same entry, the same bytes every time.
// Input: one byte for how many lines to read, then the file's bytes.

#include "Activity/ActivityEntryCoding.h"
#include "Activity/ActivityStore.h"
#include "FuzzCheck.h"
#include "ScratchFolder.h"

#include <cstdint>

namespace {

using pm::fuzz::check;

// The last `count` non-empty lines, read the plain way.
QByteArrayList expectedLines(const QByteArray& bytes, int count)
{
    QByteArrayList lines = bytes.split('\n');
    lines.removeAll(QByteArray());
    return lines.mid(std::max<qsizetype>(0, lines.size() - count));
}

// The files hold local times with four-digit years and offsets in whole minutes: a date
// in a zone's local mean time (offsets with seconds, before standard time) or past the year
// 9999 can't be written as the instant it is.
bool isWrittenExactly(const QDateTime& date)
{
    const QDateTime local = date.toLocalTime();
    return local.offsetFromUtc() % 60 == 0 && local.date().year() >= 1 && local.date().year() <= 9999;
}

void checkEntry(const QByteArray& line)
{
    const std::optional<pm::ActivityEntry> entry = pm::ActivityEntryCoding::decode(line);
    if (!entry || !isWrittenExactly(entry->date))
        return;
    const QByteArray encoded = pm::ActivityEntryCoding::encode(*entry);
    check(!encoded.contains('\n'), "an encoded entry is one line");
    const std::optional<pm::ActivityEntry> again = pm::ActivityEntryCoding::decode(encoded);
    check(again.has_value(), "an encoded entry decodes");
    check(*again == *entry, "an encoded entry decodes as the same entry");
    check(pm::ActivityEntryCoding::encode(*again) == encoded, "encoding a decoded entry gives the same bytes");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int count = data[0] % 64;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QString path = pm::fuzz::scratchFolder() + QStringLiteral("/activity.jsonl");
    pm::fuzz::writeFile(path, bytes);

    const QByteArrayList lines = pm::ActivityStore::lastLines(path, count);
    check(lines == expectedLines(bytes, count), "the last lines are the file's last non-empty lines");
    for (const QByteArray& line : lines)
        checkEntry(line);
    return 0;
}
