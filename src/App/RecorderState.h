#pragma once
// What the recorder is doing: idle, starting, recording since a moment, saving, saved into a
// recording file, or failed with a message. A value; any thread.

#include <QDateTime>
#include <QString>

namespace pm {

struct RecorderState {
    enum class Kind { recording, saved, failed, idle, starting, saving };
    Kind kind = Kind::idle;
    QDateTime since;  // recording
    QString url;      // saved: the recording file
    QString message;  // failed

    static RecorderState recording(QDateTime since) { return {Kind::recording, std::move(since), {}, {}}; }
    static RecorderState saved(QString url) { return {Kind::saved, {}, std::move(url), {}}; }
    static RecorderState failed(QString message) { return {Kind::failed, {}, {}, std::move(message)}; }
    static RecorderState idle() { return {}; }
    static RecorderState starting() { return {Kind::starting, {}, {}, {}}; }
    static RecorderState saving() { return {Kind::saving, {}, {}, {}}; }
    bool isBusy() const { return kind == Kind::starting || kind == Kind::saving; }
    bool operator==(const RecorderState&) const = default;
};

} // namespace pm
