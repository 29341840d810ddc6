#include "AudioSystem/AudioDevices.h"

#include "AudioSystem/AudioHardware.h"
#include "AudioSystem/CoreAudioError.h"

#include <QCoreApplication>
#include <unistd.h>

namespace pm::AudioDevices {

namespace {

bool hasInputStream(AudioHardware& hardware, GraphObjectID id)
{
    try {
        return !hardware.readObjectIDs(id, AudioProperty::streams, AudioScope::input).isEmpty();
    } catch (const CoreAudioError&) {
        return false;
    }
}

bool madeByThisProcess(AudioHardware& hardware, GraphObjectID id)
{
    try {
        return hardware.readInt32(id, AudioProperty::owningProcessPID) == static_cast<int32_t>(getpid());
    } catch (const CoreAudioError&) {
        return false;
    }
}

// Reads uid, name and transport; nothing without a readable, non-empty uid.
std::optional<AudioDevice> describe(AudioHardware& hardware, GraphObjectID id)
{
    AudioDevice device{id, {}, {}, 0};
    try {
        device.uid = hardware.readString(id, AudioProperty::deviceUID);
    } catch (const CoreAudioError&) {
        return std::nullopt;
    }
    if (device.uid.isEmpty())
        return std::nullopt;
    try {
        device.name = hardware.readString(id, AudioProperty::name);
    } catch (const CoreAudioError&) {
        device.name = device.uid;
    }
    try {
        device.transportType = hardware.readUInt32(id, AudioProperty::transportType);
    } catch (const CoreAudioError&) {
        device.transportType = 0;
    }
    return device;
}

} // namespace

QList<AudioDevice> inputDevices(AudioHardware& hardware)
{
    QList<GraphObjectID> ids;
    try {
        ids = hardware.readObjectIDs(kSystemGraphObject, AudioProperty::devices);
    } catch (const CoreAudioError&) {
        return {};
    }
    QList<AudioDevice> devices;
    for (const GraphObjectID id : ids) {
        if (!hasInputStream(hardware, id))
            continue;
        const auto device = describe(hardware, id);
        if (!device || device->uid.startsWith(QLatin1String(kOwnDevicePrefix)) || madeByThisProcess(hardware, id))
            continue;
        devices.append(*device);
    }
    return devices;
}

std::optional<AudioDevice> device(GraphObjectID id, AudioHardware& hardware)
{
    return describe(hardware, id);
}

std::optional<AudioDevice> device(const QString& uid, AudioHardware& hardware)
{
    for (const AudioDevice& device : inputDevices(hardware)) {
        if (device.uid == uid)
            return device;
    }
    return std::nullopt;
}

std::optional<AudioDevice> defaultInputDevice(AudioHardware& hardware)
{
    GraphObjectID id = kNoGraphObject;
    try {
        id = hardware.readUInt32(kSystemGraphObject, AudioProperty::defaultInputDevice);
    } catch (const CoreAudioError&) {
        return std::nullopt;
    }
    for (const AudioDevice& device : inputDevices(hardware)) {
        if (device.id == id)
            return device;
    }
    return std::nullopt;
}

AudioStreamBasicDescription inputStreamFormat(GraphObjectID device, AudioHardware& hardware)
{
    const QList<GraphObjectID> streams = hardware.readObjectIDs(device, AudioProperty::streams, AudioScope::input);
    if (streams.isEmpty()) {
        //: First part of an audio failure shown in the recorder's warnings. %1 is the number of the device.
        throw CoreAudioError(AudioStatus::kBadDevice,
                             QCoreApplication::translate("AudioDevices", "Finding an input stream on device %1")
                                 .arg(device));
    }
    return hardware.readFormat(streams.first(), AudioProperty::virtualFormat);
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

AudioStreamBasicDescription inputStreamFormat(GraphObjectID device)
{
    return inputStreamFormat(device, AudioHardware::shared());
}

} // namespace pm::AudioDevices
