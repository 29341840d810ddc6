#pragma once
// PipeWire property names and values that the graph mirror and its readers look at.
// Owns nothing.
// Constants only; any thread.

namespace pm::PipeWireKeys {

inline constexpr char kNodeName[] = "node.name";
inline constexpr char kNodeDescription[] = "node.description";
inline constexpr char kNodeId[] = "node.id";
inline constexpr char kMediaClass[] = "media.class";
inline constexpr char kClientId[] = "client.id";
inline constexpr char kObjectSerial[] = "object.serial";
inline constexpr char kSecurityPid[] = "pipewire.sec.pid";
inline constexpr char kProcessId[] = "application.process.id";
inline constexpr char kApplicationName[] = "application.name";
inline constexpr char kApplicationId[] = "application.id";
inline constexpr char kPortalAppId[] = "pipewire.access.portal.app_id";
inline constexpr char kClientApi[] = "client.api";
inline constexpr char kPortDirection[] = "port.direction";
inline constexpr char kPortMonitor[] = "port.monitor";
inline constexpr char kDeviceBus[] = "device.bus";
inline constexpr char kDeviceApi[] = "device.api";
inline constexpr char kAudioRate[] = "audio.rate";
inline constexpr char kAudioChannels[] = "audio.channels";
inline constexpr char kDefaultClockRate[] = "default.clock.rate";
inline constexpr char kMetadataName[] = "metadata.name";

inline constexpr char kPulseClientApi[] = "pipewire-pulse";
// Executable file names of PipeWire's servers.
inline constexpr char kServerExecutable[] = "pipewire";
inline constexpr char kPulseServerExecutable[] = "pipewire-pulse";

inline constexpr char kDefaultMetadata[] = "default";
inline constexpr char kDefaultAudioSource[] = "default.audio.source";
inline constexpr char kConfiguredAudioSource[] = "default.configured.audio.source";

inline constexpr char kAudioSourceClass[] = "Audio/Source";
inline constexpr char kAudioSinkClass[] = "Audio/Sink";
inline constexpr char kAudioDuplexClass[] = "Audio/Duplex";
inline constexpr char kStreamInputClass[] = "Stream/Input/Audio";
inline constexpr char kStreamOutputClass[] = "Stream/Output/Audio";

} // namespace pm::PipeWireKeys
