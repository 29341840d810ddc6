#pragma once
// The messages of logged entries or lines, in order, for comparing a log with what a test
// expects. Works on any list whose items carry a `message`.

#include <QStringList>

namespace pm::test {

template <typename Entries>
QStringList messagesOf(const Entries& entries)
{
    QStringList texts;
    for (const auto& entry : entries)
        texts.append(entry.message);
    return texts;
}

} // namespace pm::test
