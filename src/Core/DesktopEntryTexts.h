#pragma once
// The texts the desktop shows for Parleyminder (Resources/parleyminder.desktop), marked for
// the translation files: their translations are what a translated desktop entry carries. The
// localization checks hold the English file to the entry's own words. Constants; any thread.

#include <QtGlobal>

namespace pm::DesktopEntryTexts {

inline constexpr char kContext[] = "parleyminder.desktop";

struct Text {
    const char* source;
    const char* key;  // the entry's key, the message's comment
};

inline constexpr Text kTexts[] = {
    QT_TRANSLATE_NOOP3("parleyminder.desktop", "Parleyminder", "Name"),
    QT_TRANSLATE_NOOP3("parleyminder.desktop", "Call Recorder", "GenericName"),
    QT_TRANSLATE_NOOP3("parleyminder.desktop", "Records calls and transcribes them", "Comment"),
};

} // namespace pm::DesktopEntryTexts
