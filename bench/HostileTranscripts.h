#pragma once
// The hostile transcript files the detail pane's benchmarks open: 200 MB and 1 GB of lines, one
// line of 10 MB, and 100,000 speakers with a line each, written a line at a time; each but the
// gigabyte times the run's scale (ten gigabytes would need three times that of memory).

#include "BenchScale.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace pm::bench {

enum class HostileTranscript { huge, longLine, speakers, gigabyte };

inline QByteArray hostileStamp(qint64 seconds)
{
    return QStringLiteral("[%1:%2:%3] ")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'))
        .toUtf8();
}

inline void writeHostileTranscript(QIODevice& file, HostileTranscript kind)
{
    file.write("Hostile meeting\n\n");
    switch (kind) {
    case HostileTranscript::huge:
    case HostileTranscript::gigabyte:
        for (qint64 line = 0, size = file.size(); size < (kind == HostileTranscript::huge ? scale() * 200'000'000 : 1'000'000'000);
             ++line)
            size += file.write(hostileStamp(line) + "Speaker " + QByteArray::number(line % 4 + 1) + ": Line "
                       + QByteArray::number(line)
                       + " of a very long meeting, where everyone talks about the budget, the roadmap and the caf\xc3\xa9.\n");
        break;
    case HostileTranscript::longLine:
        file.write(hostileStamp(0) + "Speaker 1: ");
        while (file.size() < scale() * 10'000'000)
            file.write("everyone keeps talking without a break ");
        file.write("\n");
        break;
    case HostileTranscript::speakers:
        for (qint64 speaker = 0; speaker < scale() * 100'000; ++speaker)
            file.write(hostileStamp(speaker) + "Speaker " + QByteArray::number(speaker + 1) + ": Hello from here.\n");
        break;
    }
}

} // namespace pm::bench
