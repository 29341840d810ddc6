/*
 * Turns symbol names into icons by way of a constant table. The table is scanned from the top for
 * each lookup, and the theme name found there is tried first, with a drawing from the program's
 * resources as the fallback. A name outside the table gets a logged warning and an empty icon,
 * without a look at the resources.
 */
#include "Platform/Symbols/SymbolIcons.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSymbols, "parleyminder.platform.symbols")

namespace pm::SymbolIcons {

namespace {

// Both pointers refer to string literals, which live as long as the program, and are read as
// Latin-1, so entries must stay within it. Several symbols may share a theme name: "pencil" and
// "pencil.line" both give "document-edit". The mapping therefore can't be reversed.
struct Entry {
    const char* name;
    const char* themeName;
};

// Where freedesktop names no icon for the meaning, the name most themes use.
constexpr Entry kTable[] = {
    {"app", "application-x-executable"},
    {"arrow.up.forward.square", "document-open"},
    {"checkmark", "object-select"},
    {"checkmark.circle.fill", "emblem-ok"},
    {"chevron.right", "go-next"},
    {"circle", "radio"},
    {"circle.fill", "media-record"},
    {"clock.arrow.circlepath", "document-open-recent"},
    {"creditcard", "wallet-open"},
    {"doc.on.doc", "edit-copy"},
    {"ellipsis.circle", "view-more"},
    {"exclamationmark.triangle", "dialog-warning"},
    {"exclamationmark.triangle.fill", "dialog-warning"},
    {"folder", "folder"},
    {"gearshape", "preferences-system"},
    {"info.circle.fill", "dialog-information"},
    {"key", "dialog-password"},
    {"line.3.horizontal.decrease.circle", "view-filter"},
    {"link", "insert-link"},
    {"list.bullet.rectangle", "view-list-details"},
    {"lock.shield", "security-high"},
    {"macwindow.on.rectangle", "window-new"},
    {"mic.fill", "audio-input-microphone"},
    {"minus", "list-remove"},
    {"pencil", "document-edit"},
    {"pencil.line", "document-edit"},
    {"person.2", "system-users"},
    {"person.2.wave.2", "call-start"},
    {"person.2.wave.2.fill", "call-start"},
    {"person.crop.circle", "avatar-default"},
    {"person.crop.circle.badge.questionmark", "dialog-question"},
    {"person.wave.2", "system-users"},
    {"pause.fill", "media-playback-pause"},
    {"play.fill", "media-playback-start"},
    {"plus", "list-add"},
    {"plus.square.on.square", "edit-copy"},
    {"record.circle", "media-record"},
    {"record.circle.fill", "media-record"},
    {"sparkles", "tools-wizard"},
    {"speaker.wave.2.fill", "audio-volume-high"},
    {"square.2.layers.3d.bottom.filled", "go-bottom"},
    {"square.and.arrow.down", "document-save"},
    {"star", "non-starred"},
    {"star.fill", "starred"},
    {"stop.fill", "media-playback-stop"},
    {"text.alignleft", "format-justify-left"},
    {"text.bubble", "accessories-text-editor"},
    {"text.quote", "format-text-blockquote"},
    {"timer", "chronometer"},
    {"trash", "user-trash"},
    {"waveform", "audio-x-generic"},
    {"waveform.badge.plus", "list-add"},
    {"waveform.circle.fill", "call-start"},
    {"xmark", "window-close"},
    {"xmark.circle.fill", "process-stop"},
    {"xmark.octagon.fill", "dialog-error"},
};

} // namespace

QStringList names()
{
    QStringList all;
    for (const Entry& entry : kTable)
        all.append(QLatin1String(entry.name));
    return all;
}

// The match is exact and case-sensitive, and the first entry wins, so a second entry with the same
// symbol name would never be reached.
std::optional<QString> themeName(const QString& name)
{
    for (const Entry& entry : kTable)
        if (name == QLatin1String(entry.name))
            return QLatin1String(entry.themeName);
    return std::nullopt;
}

// The path is built from the symbol's own name, not the theme's, so symbols that share a theme
// icon can still have different drawings. The table isn't consulted: an unknown name gets a path
// as well.
QString bundledFile(const QString& name)
{
    return QStringLiteral(":/symbols/%1.svg").arg(name);
}

// For "trash" this asks the theme for "user-trash-symbolic", then "user-trash", and otherwise uses
// ":/symbols/trash.svg". A new table entry therefore needs a drawing named after its symbol.
QIcon icon(const QString& name)
{
    const std::optional<QString> theme = themeName(name);
    if (!theme) {
        qCWarning(lcSymbols) << "no symbol is named" << name;
        return QIcon();
    }
    // The symbolic form is drawn in one colour, as a tint expects; a theme without it falls
    // back to the plain name by itself (the lookup drops the last "-part").
    return QIcon::fromTheme(*theme + QStringLiteral("-symbolic"), QIcon(bundledFile(name)));
}

} // namespace pm::SymbolIcons
