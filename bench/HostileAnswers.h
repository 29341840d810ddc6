#pragma once
// The hostile answer files the detail pane's benchmarks open, written a section at a time: 50 MB
// of every kind of block a model writes, and a list nested 100,000 levels deep, once on one line
// as Markdown nests it ("- - - …") and once by indentation, after a staircase of a thousand
// levels; each times the run's scale.

#include "BenchScale.h"

#include <QByteArray>
#include <QIODevice>

namespace pm::bench {

enum class HostileAnswer { huge, nested };

inline void writeHostileAnswer(QIODevice& file, HostileAnswer kind)
{
    switch (kind) {
    case HostileAnswer::huge:
        for (qint64 section = 0; file.size() < scale() * 50'000'000; ++section) {
            const QByteArray n = QByteArray::number(section);
            file.write("## Decision " + n + "\nThe team agreed to *ship* part " + n + " on **Friday** after the `release-"
                       + n + "` checks and [the plan](https://example.org/plan/" + n
                       + "), which everyone read twice before the call ended.\n\n- Dana owns the launch notes of part " + n
                       + "\n  - Sam reviews them before noon\n- [ ] Book the room for the review\n- [x] Send the agenda\n"
                         "1. Freeze the branch\n2) Tag the build " + n + "\n> We can't move the date of part " + n
                       + " again.\n```\nmake release VERSION=" + n + "\n  sign --all\n```\n---\n\n");
        }
        break;
    case HostileAnswer::nested:
        file.write("# A list nested 100,000 levels deep\n\n");
        for (int level = 0; level < 1000; ++level)
            file.write(QByteArray(2 * level, ' ') + "- level " + QByteArray::number(level) + "\n");
        file.write(QByteArray("- ").repeated(scale() * 100'000) + "the innermost item\n");
        file.write(QByteArray(scale() * 200'000, ' ') + "- the same depth by indentation\n\nThe end.\n");
        break;
    }
}

} // namespace pm::bench
