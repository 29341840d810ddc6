#pragma once
// The named queries of the audio layer: which object, which property, which scope,
// each keeping the four-character code that its errors show, and the statuses the
// layer answers with.
// Constants only; any thread.

#include "AudioSystem/AudioCode.h"

#include <cstdint>

namespace pm {

// An object of the audio layer, numbered from the PipeWire graph: a device or stream by its
// node's id, a process by its clients' lowest serial with the top bit set, the system by 1;
// 0 names none.
using GraphObjectID = uint32_t;
using OSStatus = int32_t;

inline constexpr GraphObjectID kNoGraphObject = 0;
inline constexpr GraphObjectID kSystemGraphObject = 1;

enum class AudioProperty : uint32_t {
    devices = AudioCode::of("dev#"),             // system: device ids
    defaultInputDevice = AudioCode::of("dIn "),  // system: id of the default input, 0 for none
    processObjectList = AudioCode::of("prs#"),   // system: process object ids
    streams = AudioCode::of("stm#"),             // device: stream ids of the scope
    deviceUID = AudioCode::of("uid "),           // device: node.name
    name = AudioCode::of("lnam"),                // device: node.description; process: application name
    transportType = AudioCode::of("tran"),       // device: 'bltn', 'usb ', 'blue', 'virt' or 0
    nominalSampleRate = AudioCode::of("nsrt"),   // device: sample rate
    virtualFormat = AudioCode::of("sfmt"),       // stream: AudioStreamBasicDescription
    owningProcessPID = AudioCode::of("opid"),    // device: pid of the client that made the node
    processPID = AudioCode::of("ppid"),          // process: pid
    processBundleID = AudioCode::of("pbid"),     // process: application id, "" when none
    processIsRunningInput = AudioCode::of("piri"),   // process: 1 while it records
    processIsRunningOutput = AudioCode::of("piro"),  // process: 1 while it plays
    processDevices = AudioCode::of("pdv#"),  // process, input scope: the sources its running input streams record
};

enum class AudioScope : uint32_t {
    global = AudioCode::of("glob"),
    input = AudioCode::of("inpt"),
    output = AudioCode::of("outp"),
};

namespace AudioStatus {
inline constexpr OSStatus kNoError = 0;
inline constexpr OSStatus kUnspecified = static_cast<OSStatus>(AudioCode::of("what"));
inline constexpr OSStatus kBadDevice = static_cast<OSStatus>(AudioCode::of("!dev"));
inline constexpr OSStatus kBadObject = static_cast<OSStatus>(AudioCode::of("!obj"));
inline constexpr OSStatus kUnknownProperty = static_cast<OSStatus>(AudioCode::of("who?"));
inline constexpr OSStatus kNotRunning = static_cast<OSStatus>(AudioCode::of("stop"));
inline constexpr OSStatus kUnsupportedOperation = static_cast<OSStatus>(AudioCode::of("unop"));
} // namespace AudioStatus

inline constexpr uint32_t kTransportBuiltIn = AudioCode::of("bltn");
inline constexpr uint32_t kTransportUSB = AudioCode::of("usb ");
inline constexpr uint32_t kTransportBluetooth = AudioCode::of("blue");
inline constexpr uint32_t kTransportVirtual = AudioCode::of("virt");

} // namespace pm
