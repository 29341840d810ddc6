#pragma once
// What one instance of a user-defaults suite shares with the writer thread: its file, its
// values and whether a write is asked, kept alive by the writes on their way. Owns its values,
// guarded by its mutex; the writer it is written on is the store's, or the instance's own when
// no store stood. Any thread; writeIfAsked on the writer thread.

#include "Platform/UserDefaults.h"

#include <QJsonObject>
#include <QString>
#include <memory>
#include <mutex>

namespace pm {

class SerialQueue;

struct UserDefaults::State {
    QString filePath;
    std::shared_ptr<SerialQueue> writer;
    bool ownsWriter = false;  // made for this instance alone, as no store stood
    std::mutex mutex;  // guards the rest
    QJsonObject values;
    bool writeAsked = false;
    bool keepsFile = false;  // the file exists but couldn't be read: never written

    // What the suite holds now goes to disk, if a change asked for it.
    void writeIfAsked();
};

} // namespace pm
