#pragma once
// The named queries of the audio layer: which object, which property, which scope,
// each keeping the four-character code that its errors show, and the statuses the
// layer answers with.
// Constants only; any thread.

#include "AudioSystem/FourCharCode.h"

#include <cstdint>

namespace pm {

using AudioObjectID = uint32_t;
using OSStatus = int32_t;

inline constexpr AudioObjectID kAudioObjectUnknown = 0;
inline constexpr AudioObjectID kAudioObjectSystemObject = 1;

enum class AudioProperty : uint32_t {
    devices = fourCharCode("dev#"),              // system: device ids
    defaultInputDevice = fourCharCode("dIn "),   // system: id of the default input, 0 for none
    processObjectList = fourCharCode("prs#"),    // system: process object ids
    streams = fourCharCode("stm#"),              // device: stream ids of the scope
    deviceUID = fourCharCode("uid "),            // device: node.name
    name = fourCharCode("lnam"),                 // device: node.description; process: application name
    transportType = fourCharCode("tran"),        // device: 'bltn', 'usb ', 'blue', 'virt' or 0
    nominalSampleRate = fourCharCode("nsrt"),    // device: sample rate
    virtualFormat = fourCharCode("sfmt"),        // stream: AudioStreamBasicDescription
    owningProcessPID = fourCharCode("opid"),     // device: pid of the client that made the node
    processPID = fourCharCode("ppid"),           // process: pid
    processBundleID = fourCharCode("pbid"),      // process: application id, "" when none
    processIsRunningInput = fourCharCode("piri"),   // process: 1 while it records
    processIsRunningOutput = fourCharCode("piro"),  // process: 1 while it plays
    processDevices = fourCharCode("pdv#"),  // process, input scope: the sources its running input streams record
};

enum class AudioScope : uint32_t {
    global = fourCharCode("glob"),
    input = fourCharCode("inpt"),
    output = fourCharCode("outp"),
};

namespace AudioStatus {
inline constexpr OSStatus kNoError = 0;
inline constexpr OSStatus kUnspecified = static_cast<OSStatus>(fourCharCode("what"));
inline constexpr OSStatus kBadDevice = static_cast<OSStatus>(fourCharCode("!dev"));
inline constexpr OSStatus kBadObject = static_cast<OSStatus>(fourCharCode("!obj"));
inline constexpr OSStatus kUnknownProperty = static_cast<OSStatus>(fourCharCode("who?"));
inline constexpr OSStatus kNotRunning = static_cast<OSStatus>(fourCharCode("stop"));
inline constexpr OSStatus kUnsupportedOperation = static_cast<OSStatus>(fourCharCode("unop"));
} // namespace AudioStatus

inline constexpr uint32_t kTransportBuiltIn = fourCharCode("bltn");
inline constexpr uint32_t kTransportUSB = fourCharCode("usb ");
inline constexpr uint32_t kTransportBluetooth = fourCharCode("blue");
inline constexpr uint32_t kTransportVirtual = fourCharCode("virt");

} // namespace pm
