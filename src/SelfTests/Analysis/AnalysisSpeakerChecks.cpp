/*
 * Runs a table of name maps, texts and expected results through RecordingAnalysis's speaker
 * replacement and counts one check per row, so a new case is just a new row.
 */
#include "SelfTests/Analysis/AnalysisSpeakerChecks.h"

#include "Analysis/RecordingAnalysis.h"

#include <QMap>

namespace pm {

void AnalysisSpeakerChecks::checkSpeakerRenaming()
{
    title(QStringLiteral("Speaker names in analyses"));
    // Has the name at the start, in brackets and before an apostrophe, beside two longer names
    // that begin with the same characters.
    const QString first = QStringLiteral(
        "Speaker 1 agreed. Speaker 10 disagreed; Speaker 12 left. (Speaker 1) \u2014 ask Speaker 1's team.");
    struct Row {
        QMap<QString, QString> names;
        QString text;
        QString expected;
        QString what;
    };
    // The swap row needs all names replaced in one pass: Alice to Bob and then Bob to Alice would
    // end in "Alice asks Alice.". In the "Dr. (Ann)" row the dot and brackets would be pattern
    // characters if they weren't escaped.
    const QList<Row> rows{
        {{{QStringLiteral("Speaker 1"), QStringLiteral("Alice")}},
         first,
         QStringLiteral("Alice agreed. Speaker 10 disagreed; Speaker 12 left. (Alice) \u2014 ask Alice's team."),
         QStringLiteral("whole names only: Speaker 1 but not Speaker 10")},
        {{{QStringLiteral("Alice"), QStringLiteral("Bob")}, {QStringLiteral("Bob"), QStringLiteral("Alice")}},
         QStringLiteral("Alice asks Bob."),
         QStringLiteral("Bob asks Alice."),
         QStringLiteral("names can be swapped")},
        {{{QStringLiteral("Dr. (Ann)"), QStringLiteral("Zo\u00e9")}},
         QStringLiteral("Dr. (Ann) said hi"),
         QStringLiteral("Zo\u00e9 said hi"),
         QStringLiteral("names with punctuation are matched literally")},
        {{{QStringLiteral("Ann"), QStringLiteral("Anna")}},
         QStringLiteral("Annie and Ann"),
         QStringLiteral("Annie and Anna"),
         QStringLiteral("no replacement inside other words")},
        {{}, first, first, QStringLiteral("no names, no change")},
    };
    for (const Row& row : rows)
        check(RecordingAnalysis::replacingSpeakerNames(row.names, row.text) == row.expected, row.what);
}

} // namespace pm
