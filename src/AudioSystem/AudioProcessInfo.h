#pragma once
// One process that uses audio: its identity and whether it is recording or playing now.
// Owns only its texts.
// A plain value; any thread.

#include "AudioSystem/GraphObject.h"

#include <QString>

namespace pm {

struct AudioProcessInfo {
    GraphObjectID id = kNoGraphObject;
    int32_t pid = 0;
    QString bundleID;
    QString executablePath;
    QString responsibleBundleID;
    QString responsiblePath;
    QString name;
    bool isRunningInput = false;
    bool isRunningOutput = false;

    bool operator==(const AudioProcessInfo&) const = default;
};

} // namespace pm
