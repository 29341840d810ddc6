// A desktop entry read by the localization checks: any bytes are read without a fault, and
// every key read is a key without a locale, written on a line of its own.

#include "FuzzCheck.h"
#include "SelfTests/Localization/DesktopEntryFile.h"

#include <cstdint>

using pm::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QMap<QString, QString> texts = pm::DesktopEntryFile::read(bytes);
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        check(!it.key().isEmpty() && !it.key().contains(QLatin1Char('[')), "a key has no locale");
        check(!it.key().contains(QLatin1Char('\n')), "a key sits on one line");
    }
    return 0;
}
