#pragma once
// What the recorder records from, after the settings: the microphone (the call app's own input,
// the default input or the chosen device) and the system-audio track's processes. Reads the
// settings, the detector's processes and the audio graph; owns nothing. Main thread.

#include "App/AppSettings.h"
#include "App/AppWarning.h"
#include "AudioSystem/AudioDevice.h"
#include "Detection/DetectedMeeting.h"
#include "Recording/SystemAudioTap.h"

#include <optional>

namespace pm {

class AudioHardware;
class MeetingDetector;

class AudioSources {
public:
    AudioSources(const AppSettings& settings, const MeetingDetector& detector, AudioHardware& hardware);

    std::optional<AudioDevice> microphone(const std::optional<DetectedMeeting>& meeting,
                                          const std::optional<AudioDevice>& current) const;
    SystemAudioTap::Target systemAudioTarget(const std::optional<DetectedMeeting>& meeting,
                                             QList<AppWarning>& warnings) const;

private:
    const AppSettings& m_settings;
    const MeetingDetector& m_detector;
    AudioHardware& m_hardware;
};

} // namespace pm
