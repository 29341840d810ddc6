/*
 * Answers questions about input devices from graph snapshots and keeps no state of its own between
 * calls. Each query takes one snapshot and reads everything from it, so the parts of an answer
 * agree even when the graph changes meanwhile. Lookup by uid and the default input go through the
 * filtered list, whereas lookup by id describes the node directly. The overloads without a
 * hardware argument use the shared one.
 */
#include "AudioSystem/AudioDevices.h"

#include "AudioSystem/AudioHardware.h"
#include "AudioSystem/AudioSystemError.h"
#include "AudioSystem/GraphQueries.h"

#include <QCoreApplication>
#include <unistd.h>

namespace pm::AudioDevices {

namespace {

// Reads uid, name and transport; nothing without a non-empty uid.
std::optional<AudioDevice> describe(const GraphSnapshot& graph, GraphObjectID id)
{
    const std::optional<QString> uid = GraphQueries::uid(graph, id);
    if (!uid || uid->isEmpty())
        return std::nullopt;
    // The uid stands in only when the graph gives no name at all; a name that is present but empty
    // is kept.
    return AudioDevice{id, *uid, GraphQueries::name(graph, id).value_or(*uid), GraphQueries::transport(graph, id)};
}

QList<AudioDevice> inputDevices(const GraphSnapshot& graph)
{
    QList<AudioDevice> devices;
    for (const GraphObjectID id : GraphQueries::devices(graph)) {
        if (!GraphQueries::hasInput(graph, id))
            continue;
        const auto device = describe(graph, id);
        // Either test is enough to drop a device: the prefix also catches nodes made by another
        // process, and the pid catches nodes of this process whose uid lacks the prefix.
        if (!device || device->uid.startsWith(QLatin1String(kOwnDevicePrefix))
            || GraphQueries::owningPid(graph, id) == static_cast<int32_t>(getpid()))
            continue;
        devices.append(*device);
    }
    return devices;
}

// The device isn't there to be asked; or, when the graph isn't reached, nothing is.
AudioSystemError missing(const GraphSnapshot& graph, QString operation)
{
    return AudioSystemError(graph.connected ? AudioSystemError::Status::badDevice
                                            : AudioSystemError::Status::notRunning,
                            std::move(operation));
}

} // namespace

QList<AudioDevice> inputDevices(AudioHardware& hardware)
{
    return inputDevices(hardware.snapshot());
}

std::optional<AudioDevice> device(GraphObjectID id, AudioHardware& hardware)
{
    return describe(hardware.snapshot(), id);
}

std::optional<AudioDevice> device(const QString& uid, AudioHardware& hardware)
{
    // Searches the filtered list, so a device of ours or one without input isn't found here,
    // though the overload by id returns it.
    for (const AudioDevice& device : inputDevices(hardware)) {
        if (device.uid == uid)
            return device;
    }
    return std::nullopt;
}

std::optional<AudioDevice> defaultInputDevice(AudioHardware& hardware)
{
    // The default id and the list must come from the same snapshot; taken apart, the id could name
    // a device the list no longer holds.
    const GraphSnapshot graph = hardware.snapshot();
    const std::optional<GraphObjectID> id = GraphQueries::defaultInput(graph);
    if (!id)
        return std::nullopt;
    for (const AudioDevice& device : inputDevices(graph)) {
        // A default that the list leaves out gives nothing, not some other device in its place.
        if (device.id == *id)
            return device;
    }
    return std::nullopt;
}

CaptureStream::Format inputStreamFormat(GraphObjectID device, AudioHardware& hardware)
{
    const GraphSnapshot graph = hardware.snapshot();
    if (const std::optional<CaptureStream::Format> format = GraphQueries::inputFormat(graph, device))
        return *format;
    //: First part of an audio failure shown in the recorder's warnings. %1 is the number of the device.
    throw missing(graph, QCoreApplication::translate("AudioDevices", "Finding an input stream on device %1").arg(device));
}

QString uid(GraphObjectID device, AudioHardware& hardware)
{
    const GraphSnapshot graph = hardware.snapshot();
    if (std::optional<QString> uid = GraphQueries::uid(graph, device))
        return *std::move(uid);
    //: First part of an audio failure shown in the recorder's warnings. %1 is the number of the device.
    throw missing(graph, QCoreApplication::translate("AudioDevices", "Finding audio device %1").arg(device));
}

QList<AudioDevice> inputDevices()
{
    return inputDevices(AudioHardware::shared());
}

std::optional<AudioDevice> device(GraphObjectID id)
{
    return device(id, AudioHardware::shared());
}

std::optional<AudioDevice> device(const QString& uid)
{
    return device(uid, AudioHardware::shared());
}

std::optional<AudioDevice> defaultInputDevice()
{
    return defaultInputDevice(AudioHardware::shared());
}

CaptureStream::Format inputStreamFormat(GraphObjectID device)
{
    return inputStreamFormat(device, AudioHardware::shared());
}

} // namespace pm::AudioDevices
