#pragma once
// The "--list" self-check command: the audio client processes as the call detector sees them,
// the input devices with their formats, the default input and the two recording permissions,
// read from the real audio graph; and the finding of an input device by a name the user typed.
// Owns the process monitor it starts for as long as it lives. Main thread.

#include "AudioSystem/AudioDevice.h"
#include "AudioSystem/AudioProcessMonitor.h"

#include <QStringList>
#include <optional>

namespace pm {

class DeviceListing {
public:
    // Waits (at most 5 s) for the audio graph's first answer, then starts the monitor, which
    // reads the process list before it returns.
    DeviceListing();

    // Prints the listing; "--verbose" among the arguments adds every process's paths.
    void print(const QStringList& arguments) const;

    // The first input device whose name contains the text in any letter case, else whose uid
    // is exactly the text; for each device the name is tried first.
    static std::optional<AudioDevice> inputDevice(const QString& named);
    // The format of the device's input stream, "1 ch @ 48000.0 Hz"; none when it can't be read.
    static std::optional<QString> formatText(const AudioDevice& device);

private:
    void printProcesses(bool verbose) const;
    static void printDevices();

    AudioProcessMonitor m_monitor;
};

} // namespace pm
