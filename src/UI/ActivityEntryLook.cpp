/*
 * Maps log levels and categories to titles, symbols and colours through plain switches, with no
 * state between calls. The functions differ only in what they look up, so a new level needs a case
 * in filterTitle, in the level's symbolName and in color, and a new category one in the other
 * symbolName.
 */
#include "UI/ActivityEntryLook.h"

#include "Platform/Symbols/SymbolName.h"
#include "UI/SystemColors.h"

#include <QCoreApplication>
#include <QPalette>

namespace pm::ActivityEntryLook {

QString filterTitle(ActivityEntry::Level level)
{
    // No default case, so compilers that check enum switches can point out a level without a
    // title.
    switch (level) {
    case ActivityEntry::Level::info:
        // Free functions have no tr() of their own; the context string is the key translations are
        // looked up under, so it must stay the same in the translation files.
        return QCoreApplication::translate("ActivityEntryLook", "All Entries");
    case ActivityEntry::Level::success:
        return QCoreApplication::translate("ActivityEntryLook", "Successes, Warnings and Errors");
    case ActivityEntry::Level::warning:
        return QCoreApplication::translate("ActivityEntryLook", "Warnings and Errors");
    case ActivityEntry::Level::error:
        return QCoreApplication::translate("ActivityEntryLook", "Errors Only");
    }
    return {};
}

QString symbolName(ActivityEntry::Level level)
{
    switch (level) {
    case ActivityEntry::Level::info:
        return "info.circle.fill"_symbol;
    case ActivityEntry::Level::success:
        return "checkmark.circle.fill"_symbol;
    case ActivityEntry::Level::warning:
        return "exclamationmark.triangle.fill"_symbol;
    case ActivityEntry::Level::error:
        return "xmark.octagon.fill"_symbol;
    }
    return {};
}

QString symbolName(ActivityEntry::Category category)
{
    switch (category) {
    case ActivityEntry::Category::app:
        return "app"_symbol;
    case ActivityEntry::Category::detection:
        return "person.2.wave.2"_symbol;
    case ActivityEntry::Category::recording:
        return "record.circle"_symbol;
    case ActivityEntry::Category::transcription:
        return "text.quote"_symbol;
    case ActivityEntry::Category::speakers:
        return "person.wave.2"_symbol;
    case ActivityEntry::Category::analysis:
        return "sparkles"_symbol;
    }
    // Reached only by a value outside the cases above; the name is then empty.
    return {};
}

QColor color(ActivityEntry::Level level, const QPalette& palette)
{
    switch (level) {
    case ActivityEntry::Level::info:
        // Taken from the caller's palette, so this colour follows the widget being drawn.
        return palette.color(QPalette::PlaceholderText);
    case ActivityEntry::Level::success:
        return SystemColors::green();
    case ActivityEntry::Level::warning:
        return SystemColors::orange();
    case ActivityEntry::Level::error:
        return SystemColors::red();
    }
    // A default QColor, which is invalid; isValid() tells it from a real colour.
    return {};
}

} // namespace pm::ActivityEntryLook
