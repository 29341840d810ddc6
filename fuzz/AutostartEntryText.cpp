// An autostart entry found in the user's autostart folder: any bytes are read without a fault;
// an entry is off only when its text says Hidden or X-GNOME-Autostart-enabled, and the entry
// written for any program path reads as on.

#include "FuzzCheck.h"
#include "Settings/AutostartEntry.h"

#include <cstdint>

using pm::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const bool enabled = pm::AutostartEntry::isEnabled(bytes);
    check(enabled || bytes.contains("Hidden") || bytes.contains("X-GNOME-Autostart-enabled"),
          "only an entry that turns itself off reads as off");
    const QString path = QString::fromUtf8(bytes);
    check(pm::AutostartEntry::isEnabled(pm::AutostartEntry::text(path).toUtf8()),
          "the entry written for any path reads as on");
    check(!pm::AutostartEntry::execValue(path).contains(QLatin1Char('\n')), "the Exec value stays on one line");
    return 0;
}
