// The Mini Recorder's remembered frame, read back from the settings file: a frame is read only
// from text it writes back exactly, with a positive size, and placing it never leaves the
// panel where no screen shows it. Input: the stored text.

#include "FuzzCheck.h"
#include "UI/PanelPlacement.h"

#include <QString>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using pm::fuzz::check;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<QRect> frame = pm::PanelPlacement::frame(text);
    if (!frame)
        return 0;
    check(frame->width() > 0 && frame->height() > 0, "a frame read back has a positive size");
    check(pm::PanelPlacement::frameText(*frame) == text, "a frame is read only from the text it is written as");
    const QList<QRect> screens{QRect(0, 0, 1920, 1080)};
    if (const std::optional<QPoint> topLeft = pm::PanelPlacement::restoredTopLeft(frame, screens))
        check(screens.first().contains(*topLeft), "a restored frame starts on a screen");
    return 0;
}
