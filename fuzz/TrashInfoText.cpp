// A file's name, in the file system's bytes, as the Trash's info file writes it: the text is the
// three lines a reader expects whatever the name holds, and its Path= decodes back to exactly the
// bytes given, keeping only letters, digits, "-._~" and "/" as they are.

#include "FuzzCheck.h"
#include "Platform/TrashInfo.h"

#include <QTimeZone>
#include <cstdint>

namespace {

bool isKeptAsItIs(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_'
        || c == '~' || c == '/';
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

bool isEncoded(const QByteArray& path)
{
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (path[i] == '%') {
            if (i + 2 >= path.size() || !isHexDigit(path[i + 1]) || !isHexDigit(path[i + 2]))
                return false;
            i += 2;
        } else if (!isKeptAsItIs(path[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using pm::fuzz::check;
    const QByteArray name(reinterpret_cast<const char*>(data), qsizetype(size));
    const QDateTime deletion(QDate(2025, 3, 4), QTime(10, 30, 15), QTimeZone::utc());
    const QList<QByteArray> lines = pm::TrashInfo::text(name, deletion).split('\n');
    check(lines.size() == 4 && lines[3].isEmpty(), "an info file is three lines, each ended");
    check(lines[0] == "[Trash Info]", "an info file opens with its group");
    check(lines[1].startsWith("Path=") && lines[2].startsWith("DeletionDate="), "the path comes before the date");
    const QByteArray path = lines[1].mid(5);
    check(isEncoded(path), "only unreserved bytes and \"/\" are written as they are");
    check(QByteArray::fromPercentEncoding(path) == name, "the path decodes to the name's bytes");
    return 0;
}
