#pragma once
// One process that speaks to the PipeWire graph, as one snapshot shows it: the program its
// clients speak for, what it calls itself, whether it records or plays now, and which sources
// its running input streams record.
// A plain value; any thread.

#include "AudioSystem/GraphObject.h"

#include <QList>
#include <QString>

namespace pm {

struct GraphProcess {
    GraphObjectID id = kNoGraphObject;
    int32_t pid = 0;
    QString bundleID;  // the application id, "" when none
    QString name;      // the application name, "" when none
    bool isRunningInput = false;
    bool isRunningOutput = false;
    // One entry per link, in the links' order (a stereo source shows twice).
    QList<GraphObjectID> inputSources;

    bool operator==(const GraphProcess&) const = default;
};

} // namespace pm
