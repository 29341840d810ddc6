// A journal entry's fields as the journal hands them over: the entry made of them takes each
// named field's value whole, whatever bytes it holds, and ignores every other field.
// Input: the fields separated by NUL bytes ("NAME=value" each).

#include "FuzzCheck.h"
#include "Platform/SystemJournal.h"

#include <cstdint>

namespace {

using pm::fuzz::check;

// The last value of the named field, read the plain way; none when it is absent.
std::optional<QByteArray> lastValue(const QByteArrayList& fields, const QByteArray& name)
{
    std::optional<QByteArray> value;
    for (const QByteArray& field : fields) {
        if (field.startsWith(name + '='))
            value = field.mid(name.size() + 1);
    }
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayList fields = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).split('\0');
    const pm::SystemJournal::Entry entry = pm::SystemJournal::entryOf(fields);
    check(entry.message == QString::fromUtf8(lastValue(fields, "MESSAGE").value_or(QByteArray())),
          "the message is the last MESSAGE field's value whole");
    check(entry.category == QString::fromUtf8(lastValue(fields, "PM_CATEGORY").value_or(QByteArray())),
          "the category is the last PM_CATEGORY field's value whole");
    check(entry.priority == lastValue(fields, "PRIORITY").value_or(QByteArray()).toInt(),
          "the priority is the last PRIORITY field's number, else 0");
    check(entry == pm::SystemJournal::entryOf(fields), "the same fields make the same entry");
    return 0;
}
