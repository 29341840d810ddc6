#pragma once
// The log of the chat sections' answer runs: every line a run logs, in order, kept for the
// checks to read. Owns the lines; used on the one thread that runs the section.

#include "Core/ActivityEntry.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace pm {

class LoggedLines {
public:
    struct Line {
        ActivityEntry::Level level = ActivityEntry::Level::info;
        QString message;
        std::optional<QString> details;
    };

    // Appends every line it is given here; used only while this object lives.
    ActivityLogFunction function();

    const QList<Line>& lines() const { return m_lines; }
    void clear() { m_lines.clear(); }
    // The messages in order, for a failure's detail.
    QStringList messages() const;

private:
    QList<Line> m_lines;
};

} // namespace pm
