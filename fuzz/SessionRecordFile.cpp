// The bytes of a working folder's session record: read either as nothing or as a record that
// is written back in one form, which reads back as the same record; the folder's file reads
// as the bytes do.

#include "FuzzCheck.h"
#include "Recording/SessionRecord.h"
#include "ScratchFolder.h"

#include <QDir>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<pm::SessionRecord> record = pm::SessionRecord::decoded(bytes);
    const QString folder = pm::fuzz::scratchFolder();
    pm::fuzz::writeFile(QDir(folder).filePath(QLatin1String(pm::SessionRecord::kFileName)), bytes);
    if (QString::fromUtf8(bytes).toUtf8() == bytes)
        pm::fuzz::check(pm::SessionRecord::read(folder) == record, "the folder's record reads as its bytes");
    if (!record)
        return 0;
    const QByteArray written = record->encoded();
    const std::optional<pm::SessionRecord> again = pm::SessionRecord::decoded(written);
    pm::fuzz::check(again == record, "a record written reads back the same");
    pm::fuzz::check(again->encoded() == written, "a record is written in one form");
    return 0;
}
