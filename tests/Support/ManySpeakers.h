#pragma once
// The text of a hostile transcript that names a great many speakers: a title, then one timed
// line per speaker, a second apart. Header-only; any thread.

#include <QByteArray>
#include <QString>

namespace pm::test {

inline QByteArray manySpeakersTranscript(int speakers)
{
    QByteArray text = "Call\n\n";
    for (int speaker = 0; speaker < speakers; ++speaker)
        text += QStringLiteral("[%1:%2:%3] Speaker %4: Hello.\n")
                    .arg(speaker / 3600, 2, 10, QLatin1Char('0'))
                    .arg(speaker / 60 % 60, 2, 10, QLatin1Char('0'))
                    .arg(speaker % 60, 2, 10, QLatin1Char('0'))
                    .arg(speaker + 1)
                    .toUtf8();
    return text;
}

} // namespace pm::test
