#pragma once
// Texts shown in menus exactly as written: a menu reads "&" as the mark of a shortcut letter,
// so names that come from the user or a model list have theirs doubled. Stateless; any thread.

#include <QString>

namespace pm::MenuText {

inline QString literal(QString text)
{
    text.replace(QLatin1Char('&'), QLatin1String("&&"));
    return text;
}

} // namespace pm::MenuText
