#pragma once
// Lists the audio input devices, finds one by object id or uid, follows the default
// input, and reads the format a device's input stream delivers.
// Stateless; any thread (readers of the graph's latest snapshot).

#include "AudioSystem/AudioDevice.h"
#include "Platform/PipeWire/CaptureStream.h"

#include <QList>
#include <optional>

namespace pm {

class AudioHardware;

namespace AudioDevices {

// The program's own devices carry uids with this prefix and are never listed.
inline constexpr char kOwnDevicePrefix[] = "com.northwick.murmurcastle";

// Devices with an input stream, in the graph's order; never ours (by uid prefix or
// because this process made the node). Empty when nothing can be read.
QList<AudioDevice> inputDevices(AudioHardware& hardware);
QList<AudioDevice> inputDevices();

// The device with that id, input or not, ours or not; nothing without a readable uid.
std::optional<AudioDevice> device(GraphObjectID id, AudioHardware& hardware);
std::optional<AudioDevice> device(GraphObjectID id);

// The first listed input device whose uid is exactly this text.
std::optional<AudioDevice> device(const QString& uid, AudioHardware& hardware);
std::optional<AudioDevice> device(const QString& uid);

// The input device that the "default" metadata names, when it is listed.
std::optional<AudioDevice> defaultInputDevice(AudioHardware& hardware);
std::optional<AudioDevice> defaultInputDevice();

// The node name a stream of ours asks for, of any node, empty or not; throws AudioSystemError.
QString uid(GraphObjectID device, AudioHardware& hardware);

// What the device's input stream delivers; throws AudioSystemError.
CaptureStream::Format inputStreamFormat(GraphObjectID device, AudioHardware& hardware);
CaptureStream::Format inputStreamFormat(GraphObjectID device);

} // namespace AudioDevices
} // namespace pm
