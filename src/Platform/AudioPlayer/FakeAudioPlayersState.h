#pragma once
// What the fake players and the list of fake files share: the files, and the players open now.
// Only the fakes include this. Main thread.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace pm {

class FakeAudioPlayer;

struct FakeAudioPlayersState {
    struct File {
        double duration = 0;
        bool refusesToPlay = false;
    };
    QHash<QString, File> files;
    QString missingReason = QStringLiteral("No such file or directory");
    QList<FakeAudioPlayer*> living;
    QStringList opened;
};

} // namespace pm
